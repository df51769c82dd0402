/*
 * Describes the tables behind a character's look: the shared values, role materials, clothing and
 * expression weights. Rows are plain data with defaults, and each has a config struct that
 * supplies the inspector title. The clothing row takes its enums from AvatarTypes.h, and their
 * zero values decide what an unfilled column means.
 */
#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/AvatarTypes.h"

namespace Orvane::inline Data
{

/// The values that all characters share.
struct CharacterSOData : DataSOBase
{
    float syncPeriod = 0.02f;
    // The default is far below zero, so a row without this value does not act as if it said 0.
    float findTagY = -99.0f;
    Engine::Vector3 bornOffset{0.0f, 0.0f, 0.0f};
    // The default is a usable name and not an empty text, as with the two weapon bones below; a
    // node renamed in the model must be renamed here or in the data.
    std::string bornNode = "Born";
    Engine::Vector3 weaponLocalPos{0.0f, 0.0f, 0.0f};
    Engine::Vector3 weaponEulerAngle{0.0f, 0.0f, 0.0f};
    std::string weaponLeftBone = "LeftHand";
    std::string weaponRightBone = "RightHand";

    std::string_view JsonFilename() const override { return "Character"; }

    ORVANE_TYPE(CharacterSOData, DataSOBase, syncPeriod, findTagY, bornOffset, bornNode, weaponLocalPos,
                weaponEulerAngle, weaponLeftBone, weaponRightBone)
};

struct CharacterSOConfig : DataSOConfigBase<CharacterSOData>
{
    std::string_view InspectorName() const override { return "人物通用"; }

    ORVANE_TYPE(CharacterSOConfig, DataSOConfigBase)
};

/// The material of a role.
struct RolesSOData : DataSOBase
{
    // Starts at 0, so a row without a material reads the same as one that names material 0.
    int matID = 0;

    std::string_view JsonFilename() const override { return "Roles"; }

    ORVANE_TYPE(RolesSOData, DataSOBase, matID)
};

struct RolesSOConfig : DataSOConfigBase<RolesSOData>
{
    std::string_view InspectorName() const override { return "角色"; }

    ORVANE_TYPE(RolesSOConfig, DataSOConfigBase)
};

/// A piece of clothing.
struct dress_tbdressSOData : DataSOBase
{
    // Head is the zero value; None is -1. A row without a part therefore counts as a head piece.
    CharacterPartType part_name = CharacterPartType::Head;
    std::string item_display_text;
    int currencyType = 0;
    int price = 0;
    Gender gender = Gender::Unknown;
    std::string asset_name;
    std::string asset_name_hd;
    std::string asset_icon;
    int high_heeled_offset = 0;
    int position = 0;
    int uilogo = 0;
    std::string SkuName;
    // Universal is 0 and Unknown is -1, so a row that leaves this out is open to the universal
    // class, while gender above starts as Unknown.
    DressUseType dressType = DressUseType::Universal;
    Engine::OrderedMap<std::string, std::string> description;

    std::string_view JsonFilename() const override { return "dress_tbdress"; }

    ORVANE_TYPE(dress_tbdressSOData, DataSOBase, part_name, item_display_text, currencyType, price, gender,
                asset_name, asset_name_hd, asset_icon, high_heeled_offset, position, uilogo, SkuName,
                dressType, description)
};

struct dress_tbdressSOConfig : DataSOConfigBase<dress_tbdressSOData>
{
    std::string_view InspectorName() const override { return "人物模型部位"; }

    ORVANE_TYPE(dress_tbdressSOConfig, DataSOConfigBase)
};

/// The weight of an expression for each personality type.
struct ExpressionSOData : DataSOBase
{
    // The one weight outside the sixteen four-letter types that follow. Its spelling is repeated
    // in ORVANE_TYPE, so keep both alike.
    int nolmal = 0;
    // Weights are whole numbers from here on; nothing in the row makes them add up to a fixed
    // total, and a type left out weighs 0.
    int INTJ = 0;
    int INTP = 0;
    int ENTJ = 0;
    int ENTP = 0;
    int INFJ = 0;
    int INFP = 0;
    int ENFJ = 0;
    int ENFP = 0;
    int ISTJ = 0;
    int ISFJ = 0;
    int ESTJ = 0;
    int ESFJ = 0;
    int ISTP = 0;
    int ISFP = 0;
    int ESTP = 0;
    int ESFP = 0;

    std::string_view JsonFilename() const override { return "Expression"; }

    ORVANE_TYPE(ExpressionSOData, DataSOBase, nolmal, INTJ, INTP, ENTJ, ENTP, INFJ, INFP, ENFJ, ENFP, ISTJ,
                ISFJ, ESTJ, ESFJ, ISTP, ISFP, ESTP, ESFP)
};

struct ExpressionSOConfig : DataSOConfigBase<ExpressionSOData>
{
    std::string_view InspectorName() const override { return "默认表情权重"; }

    ORVANE_TYPE(ExpressionSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
