#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A category of the scene editor's items.
struct EdiCategorySOData : DataSOBase
{
    std::string name;
    std::string name_cn;

    std::string_view JsonFilename() const override { return "EdiCategory"; }

    ORVANE_TYPE(EdiCategorySOData, DataSOBase, name, name_cn)
};

struct EdiCategorySOConfig : DataSOConfigBase<EdiCategorySOData>
{
    std::string_view InspectorName() const override { return "EdiCategory"; }

    ORVANE_TYPE(EdiCategorySOConfig, DataSOConfigBase)
};

/// Something that an item can do.
struct EdiFunctionSOData : DataSOBase
{
    std::string name;
    std::string note;

    std::string_view JsonFilename() const override { return "EdiFunction"; }

    ORVANE_TYPE(EdiFunctionSOData, DataSOBase, name, note)
};

struct EdiFunctionSOConfig : DataSOConfigBase<EdiFunctionSOData>
{
    std::string_view InspectorName() const override { return "EdiFunction"; }

    ORVANE_TYPE(EdiFunctionSOConfig, DataSOConfigBase)
};

/// A way to hold an item.
struct EdiHoldTypeSOData : DataSOBase
{
    int sizeType = 0;
    std::string nick;
    std::string doLs;

    std::string_view JsonFilename() const override { return "EdiHoldType"; }

    ORVANE_TYPE(EdiHoldTypeSOData, DataSOBase, sizeType, nick, doLs)
};

struct EdiHoldTypeSOConfig : DataSOConfigBase<EdiHoldTypeSOData>
{
    std::string_view InspectorName() const override { return "EdiHoldType"; }

    ORVANE_TYPE(EdiHoldTypeSOConfig, DataSOConfigBase)
};

/// A way to use an item.
struct EdiUseTypeSOData : DataSOBase
{
    int category = 0;
    std::string name;

    std::string_view JsonFilename() const override { return "EdiUseType"; }

    ORVANE_TYPE(EdiUseTypeSOData, DataSOBase, category, name)
};

struct EdiUseTypeSOConfig : DataSOConfigBase<EdiUseTypeSOData>
{
    std::string_view InspectorName() const override { return "EdiUseType"; }

    ORVANE_TYPE(EdiUseTypeSOConfig, DataSOConfigBase)
};

/// An item that scripts can use.
struct tbcfg_iteminscriptSOData : DataSOBase
{
    std::string Name;
    int Type = 0;
    std::string Group;
    int Grand = 0;
    int mainCategory = 0;
    int subCategory = 0;
    int thirdCategory = 0;
    int fourthCategory = 0;
    int editorCategory = 0;
    int sizeType = 0;
    int sex = 0;
    std::string Icon;
    std::string Model;
    int Stacks = 0;
    std::string Desc;
    int IsPick = 0;
    std::vector<int> PickType;
    int IsHold = 0;
    std::vector<int> HoldType;
    int IsUse = 0;
    std::vector<int> UseType;
    std::vector<int> function;
    std::string specialInteration;
    int IsInteraction = 0;
    std::string Association;
    std::vector<int> actionLink;

    std::string_view JsonFilename() const override { return "tbcfg_iteminscript"; }

    ORVANE_TYPE(tbcfg_iteminscriptSOData, DataSOBase, Name, Type, Group, Grand, mainCategory, subCategory,
                thirdCategory, fourthCategory, editorCategory, sizeType, sex, Icon, Model, Stacks, Desc,
                IsPick, PickType, IsHold, HoldType, IsUse, UseType, function, specialInteration,
                IsInteraction, Association, actionLink)
};

struct tbcfg_iteminscriptSOConfig : DataSOConfigBase<tbcfg_iteminscriptSOData>
{
    std::string_view InspectorName() const override { return "tbcfg_iteminscript"; }

    ORVANE_TYPE(tbcfg_iteminscriptSOConfig, DataSOConfigBase)
};

/// The name that a kind of script is shown under.
struct tbcfg_scripttypedisplaynameSOData : DataSOBase
{
    std::string name;
    int module = 0;

    std::string_view JsonFilename() const override { return "tbcfg_scripttypedisplayname"; }

    ORVANE_TYPE(tbcfg_scripttypedisplaynameSOData, DataSOBase, name, module)
};

struct tbcfg_scripttypedisplaynameSOConfig : DataSOConfigBase<tbcfg_scripttypedisplaynameSOData>
{
    std::string_view InspectorName() const override { return "tbcfg_scripttypedisplayname"; }

    ORVANE_TYPE(tbcfg_scripttypedisplaynameSOConfig, DataSOConfigBase)
};

/// A trigger with its actions. The game-logic module holds the table.
struct TriggerSOData : DataSOBase
{
    std::vector<int> actiontype;

    std::string_view JsonFilename() const override { return "Trigger"; }

    ORVANE_TYPE(TriggerSOData, DataSOBase, actiontype)
};

enum class EditorUiType
{
    Input = 0,
    Toggle = 1,
    ToggleGroup = 2,
    Button = 3,
};
ORVANE_ENUM(EditorUiType, Input, Toggle, ToggleGroup, Button)

/// A setting of a trigger. The game-logic module holds the table.
struct TriggerChildSOData : DataSOBase
{
    EditorUiType uitype = EditorUiType::Input;

    std::string_view JsonFilename() const override { return "TriggerChild"; }

    ORVANE_TYPE(TriggerChildSOData, DataSOBase, uitype)
};

} // namespace Orvane::inline Data
