/*
 * Turns a choice of skill kind into a row class, by two routes that share the type objects of the
 * kinds. `AddData` creates a row of the type held in `skillType` and appends it to `datas`;
 * `ParseSubtype` maps the "skillOptions" number of a JSON row to a type and leaves creating the
 * row to its caller.
 */
#include "game/data/SkillSOConfig.h"

#include "engine/base/Json.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/AssembliesUtils.h"

#include <nlohmann/json.hpp>

namespace Orvane::inline Data
{

using namespace Engine;

void SkillSOConfig::AddData()
{
    if (!skillType)
        return;
    std::unique_ptr<SkillSOData> row = skillType->Create<SkillSOData>();
    // A type that cannot be created as a `SkillSOData` adds nothing, so no null row enters
    // `datas`.
    if (!row)
        return;
    row->assetName = skillType->name;
    datas.push_back(std::move(row));
}

const Type* SkillSOConfig::ParseSubtype(const nlohmann::ordered_json& token) const
{
    try
    {
        // A number that no int holds, or that is no whole number, is no kind of skill.
        std::int32_t options = 0;
        // A missing "skillOptions" makes `at` throw, which ends in the same logged exception and
        // null return as an unreadable number.
        ReadJson(token.at("skillOptions"), TypedPointer::To(options));
        switch (static_cast<SkillOptions>(options))
        {
        case SkillOptions::Heal:
            return &TypeOf<SkillHealData>();
        case SkillOptions::Point:
            return &TypeOf<SkillPointData>();
        case SkillOptions::Linear:
            return &TypeOf<SkillLinearData>();
        case SkillOptions::Guided:
            return &TypeOf<SkillGuidedData>();
        case SkillOptions::Popup:
            return &TypeOf<SkillPopupData>();
        case SkillOptions::Centered:
            return &TypeOf<SkillCenteredData>();
        case SkillOptions::Around:
            return &TypeOf<SkillAroundData>();
        case SkillOptions::Rush:
            return &TypeOf<SkillRushData>();
        case SkillOptions::Strike:
            return &TypeOf<SkillStrikeData>();
        case SkillOptions::Onrush:
            return &TypeOf<SkillOnrushData>();
        case SkillOptions::Laser:
            return &TypeOf<SkillLaserData>();
        case SkillOptions::Strafe:
            return &TypeOf<SkillStrafeData>();
        // Goes on to the error below, as does a value that matches no case, so a new kind needs
        // its own case here.
        case SkillOptions::None:
            break;
        }
        LogManager::Error("Skill config subtype is none( skillOptions == 0 )!");
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("Skill config parse subtype exception: ") + error.what());
    }
    return nullptr;
}

std::vector<const Type*> SkillSOConfig::GetSkillClasses()
{
    return AssembliesUtils::GetSubclassTypes<SkillSOData>();
}

} // namespace Orvane::inline Data
