/*
 * Describes the tables for character animations, standing and moving states, the scenes of
 * actions, and keyboard keys. Each table is a pair: a row struct that names its JSON file, and a
 * config struct that ties the row type to DataSOConfigBase and gives the inspector title. Every
 * field of a row is also listed in its ORVANE_TYPE, so a change to one needs the same change in
 * the other. Member initialisers are what a new row starts with.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// How many characters take part.
enum class AnimHumanMode
{
    // Counts from 1, so a zero in the data is none of these modes.
    Single = 1,
    Double = 2,
    Multi = 3,
};
// Repeats the names above; a new enumerator has to be added here as well.
ORVANE_ENUM(AnimHumanMode, Single, Double, Multi)

enum class AnimHumanLayer
{
    Upper = 1,
    Lower = 2,
    // The number 3 equals 1 | 2, yet the values are plain choices and are not declared as flags.
    Full = 3,
};
ORVANE_ENUM(AnimHumanLayer, Upper, Lower, Full)

enum class AnimHumanPlayMode
{
    Once = 1,
    Loop = 2,
    Pause = 3,
};
ORVANE_ENUM(AnimHumanPlayMode, Once, Loop, Pause)

enum class AnimHumanClassify
{
    // Starts at 0, unlike the three enums before it, so a zeroed value is Base.
    Base = 0,
    Social = 1,
    Wedding = 2,
    Farming = 3,
    Pose = 4,
};
ORVANE_ENUM(AnimHumanClassify, Base, Social, Wedding, Farming, Pose)

/// An animation of a character.
struct AnimHumanSOData : DataSOBase
{
    int uiShowTag = 0;
    int uiLayer = 0;
    std::string animNameID;
    AnimHumanMode animMode = AnimHumanMode::Single;
    AnimHumanLayer animLayer = AnimHumanLayer::Full;
    AnimHumanPlayMode playMode = AnimHumanPlayMode::Once;
    AnimHumanClassify animClassify = AnimHumanClassify::Base;
    // Starts at -1, as soundID does, so an unset value differs from a 0 in the data; actionID has
    // no such mark, as it starts at 0.
    int expression = -1;
    int actionID = 0;
    int soundID = -1;
    float soundDelay = 0.0f;
    float animCD = 1.0f;
    float distance = 0.0f;
    std::string assetIcon;
    std::string assetMale;
    std::string assetFemale;
    std::string handBone;
    std::string pointBone;
    int avatorSli = 0;
    int avatorBreak = 0;
    int audioclub = 0;
    int chat = 0;
    int photoclub = 0;

    std::string_view JsonFilename() const override { return "AnimHuman"; }

    ORVANE_TYPE(AnimHumanSOData, DataSOBase, uiShowTag, uiLayer, animNameID, animMode, animLayer, playMode,
                animClassify, expression, actionID, soundID, soundDelay, animCD, distance, assetIcon,
                assetMale, assetFemale, handBone, pointBone, avatorSli, avatorBreak, audioclub, chat,
                photoclub)
};

struct AnimHumanSOConfig : DataSOConfigBase<AnimHumanSOData>
{
    std::string_view InspectorName() const override { return "人型动画"; }

    ORVANE_TYPE(AnimHumanSOConfig, DataSOConfigBase)
};

enum class AnimHumanBaseState
{
    // The numbers run from 1 to 9 and then jump to 11, 21 and 99. Do not use them as array indexes
    // or loop from the first to the last.
    StandIdle = 1,
    WalkFwd = 2,
    WalkBwd = 3,
    WalkLeft = 4,
    WalkRight = 5,
    RunFwd = 6,
    RunBwd = 7,
    RunLeft = 8,
    // The spelling is shared with the ORVANE_ENUM list below, so a rename must touch both.
    RunRigt = 9,
    SquatIdle = 11,
    CrawlIdle = 21,
    Skill = 99,
};
ORVANE_ENUM(AnimHumanBaseState, StandIdle, WalkFwd, WalkBwd, WalkLeft, WalkRight, RunFwd, RunBwd, RunLeft,
            RunRigt, SquatIdle, CrawlIdle, Skill)

/// The animations of one way to stand or move.
struct AnimBaseStateSOData : DataSOBase
{
    int valid = 0;
    // Empty braces give 0, which is no enumerator: a row without a state matches none of them,
    // whereas animMode above falls back to a real mode.
    AnimHumanBaseState acttype{};
    std::string assetIconnan;
    std::string assetIconnv;
    std::string assetKeyman;
    std::string assetKeywoman;
    int uiTag = 0;

    std::string_view JsonFilename() const override { return "AnimBaseState"; }

    ORVANE_TYPE(AnimBaseStateSOData, DataSOBase, valid, acttype, assetIconnan, assetIconnv, assetKeyman,
                assetKeywoman, uiTag)
};

struct AnimBaseStateSOConfig : DataSOConfigBase<AnimBaseStateSOData>
{
    std::string_view InspectorName() const override { return "人型动画基础状态库"; }

    ORVANE_TYPE(AnimBaseStateSOConfig, DataSOConfigBase)
};

/// The scenes in which an action applies.
struct ActSencesSOData : DataSOBase
{
    std::string actName;
    // The scenes are four fixed columns and not a list, so a row can name at most four; unused
    // ones stay 0.
    int sence1 = 0;
    int sence2 = 0;
    int sence3 = 0;
    int sence4 = 0;

    std::string_view JsonFilename() const override { return "ActSences"; }

    ORVANE_TYPE(ActSencesSOData, DataSOBase, actName, sence1, sence2, sence3, sence4)
};

struct ActSencesSOConfig : DataSOConfigBase<ActSencesSOData>
{
    std::string_view InspectorName() const override { return "动作场景应用"; }

    ORVANE_TYPE(ActSencesSOConfig, DataSOConfigBase)
};

/// A key of the action keyboard.
struct keyboardSOData : DataSOBase
{
    std::string mingcheng;
    std::string xiaoguo;
    std::string gongnengjian;
    int laiyuan = 0;
    std::string jianopanmingcheng;
    std::string gongnengtubiao;
    std::string xiaoguotu;
    int actionid = 0;

    // The row's file name and the config's inspector title are the same text here, but they are
    // separate strings and can change apart.
    std::string_view JsonFilename() const override { return "keyboard"; }

    ORVANE_TYPE(keyboardSOData, DataSOBase, mingcheng, xiaoguo, gongnengjian, laiyuan, jianopanmingcheng,
                gongnengtubiao, xiaoguotu, actionid)
};

struct keyboardSOConfig : DataSOConfigBase<keyboardSOData>
{
    std::string_view InspectorName() const override { return "keyboard"; }

    ORVANE_TYPE(keyboardSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
