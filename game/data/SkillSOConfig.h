/*
 * Describes skills as rows of data whose class carries the behaviour. `SkillSOData` holds the
 * values common to the kinds and three virtual hooks that do nothing; each derived struct
 * overrides the hooks, and some add fields of their own. `SkillSOConfig` settles the class of a
 * row: `ParseSubtype` from a number in the source, `AddData` from `skillType`. Code that holds a
 * row can then equip an entity, start its effect or take the skill away through the base class,
 * without testing `skillOptions`.
 */
#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/math/Vector.h"
#include "game/ground/DamageOptions.h"
#include "game/ground/SkillOptions.h"
#include "game/ground/SpeedAdjustMode.h"
#include "game/ground/StaticComponents.h"
#include "kernel/data/DataSOConfigBase.h"

#include <vector>

namespace Orvane::inline Data
{

/// What sets a skill's effect entity in motion.
struct SkillEffectModule
{
    AxisPair axis = AxisPair::XY;
    Engine::Vector3 direction{0.0f};
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Entity entity;
};

/// A skill of players, wandering monsters and buildings. The row's class is its kind, which equips an
/// entity with the skill and takes it away again.
struct SkillSOData : DataSOBase
{
    // `ParseSubtype` picks the row's class from the value of this name in the source. Changing the
    // field on a finished row leaves the class, and so the overrides that run, as they were.
    SkillOptions skillOptions = SkillOptions::None;
    float generalCD = 3.0f;
    float anticipation = 1.0f;
    float recovery = 2.0f;
    float putDist = 5.0f;
    std::string skillIcon;
    std::string skillName;
    std::string skillDescription;
    // Holds 0 to 255; a larger number assigned here wraps, 256 becoming 0.
    std::uint8_t animID = 3;
    std::int32_t audioID = -1;
    bool turn2D = false;
    bool centerRot = false;
    std::int32_t effectID = -1;
    std::int32_t effectCount = 1;
    std::int32_t effectPierce = 2;
    // Whole and unsigned, unlike the float durations nearby, so a subtraction that goes below zero
    // wraps to a huge number.
    std::uint32_t collisionDelay = 200;
    float orbitRadius = 5.0f;
    float predictiveFactor = 0.5f;
    float effectDuration = 5.0f;
    float moveDistance = 10.0f;
    float moveSpeed = 1.0f;
    float turnSpeed = 1.0f;
    Engine::Vector3 offsetPos{0.0f};
    Engine::Vector3 offsetRot{0.0f};
    Engine::Vector3 guidedDirection{0.0f, 1.0f, 0.0f};
    std::vector<std::int32_t> effectList;
    std::vector<DamageOptions> damageOptions;
    SpeedAdjustMode speedMode = SpeedAdjustMode::DecelRate;
    SpeedAdjustValid speedValid = SpeedAdjustValid::Time;
    float speedRate = 1.5f;
    float speedDuration = 1.0f;
    float dizzinessDuration = 1.5f;
    std::uint8_t knockDynamic = 0;
    float knockDuration = 1.5f;
    float knockForce = 0.3f;
    float silenceDuration = 1.5f;
    float sustainedDamage = 1.0f;
    float sustainedInterval = 1.0f;
    float sustainedDuration = 5.0f;
    float turnedDuration = 3.0f;

    // No kind overrides this name, so they all name the same source, and the "skillOptions" of a
    // row is what tells them apart.
    std::string_view JsonFilename() const override { return "Skills"; }

    /// Sets the skill's effect entity moving, at once.
    virtual void AddEffectComponents(Engine::EntityManager& /*entities*/, Engine::Entity /*entity*/,
                                     const SkillEffectModule& /*parameter*/) const
    {
    }

    /// Records what equips `entity` with the skill; `position` is where it stands.
    virtual void AddComponents(const Engine::CommandBuffer& /*commands*/, Engine::Entity /*entity*/,
                               const Engine::Vector3& /*position*/) const
    {
    }

    /// Takes the skill away through the entity access facade.
    virtual void RemoveComponents(Engine::Entity /*entity*/) const {}

    // The kinds name this struct as their base and list just the fields they add, so a field
    // shared by the kinds belongs in this list and not in theirs.
    ORVANE_TYPE(SkillSOData, DataSOBase, skillOptions, generalCD, anticipation, recovery, putDist, skillIcon,
                skillName, skillDescription, animID, audioID, turn2D, centerRot, effectID, effectCount,
                effectPierce, collisionDelay, orbitRadius, predictiveFactor, effectDuration, moveDistance,
                moveSpeed, turnSpeed, offsetPos, offsetRot, guidedDirection, effectList, damageOptions,
                speedMode, speedValid, speedRate, speedDuration, dizzinessDuration, knockDynamic,
                knockDuration, knockForce, silenceDuration, sustainedDamage, sustainedInterval,
                sustainedDuration, turnedDuration)
};

// Declares what sets a kind apart: its three overrides and its enumerator, so
// `ORVANE_SKILL_KIND(Heal)` gives `mc_Options = SkillOptions::Heal`. `Kind` must therefore be an
// enumerator of `SkillOptions`. The overrides are declared without bodies, so a new kind has to
// define all three elsewhere or the program will not link. The last declaration has no semicolon;
// the place of use supplies it.
#define ORVANE_SKILL_KIND(Kind)                                                                              \
    void AddEffectComponents(Engine::EntityManager& entities, Engine::Entity entity,                         \
                             const SkillEffectModule& parameter) const override;                             \
    void AddComponents(const Engine::CommandBuffer& commands, Engine::Entity entity,                         \
                       const Engine::Vector3& position) const override;                                      \
    void RemoveComponents(Engine::Entity entity) const override;                                             \
    static constexpr SkillOptions mc_Options = SkillOptions::Kind

// Adds no fields, like several of the kinds below. The separate type is still needed, because it
// is what leads the virtual calls to this kind's own bodies and what `ParseSubtype` returns for
// `SkillOptions::Heal`.
struct SkillHealData : SkillSOData
{
    ORVANE_SKILL_KIND(Heal);
    ORVANE_TYPE(SkillHealData, SkillSOData)
};

struct SkillPointData : SkillSOData
{
    ORVANE_SKILL_KIND(Point);
    ORVANE_TYPE(SkillPointData, SkillSOData)
};

struct SkillLinearData : SkillSOData
{
    ORVANE_SKILL_KIND(Linear);
    ORVANE_TYPE(SkillLinearData, SkillSOData)
};

struct SkillGuidedData : SkillSOData
{
    ORVANE_SKILL_KIND(Guided);
    ORVANE_TYPE(SkillGuidedData, SkillSOData)
};

struct SkillPopupData : SkillSOData
{
    ORVANE_SKILL_KIND(Popup);
    ORVANE_TYPE(SkillPopupData, SkillSOData)
};

struct SkillCenteredData : SkillSOData
{
    ORVANE_SKILL_KIND(Centered);
    ORVANE_TYPE(SkillCenteredData, SkillSOData)
};

struct SkillAroundData : SkillSOData
{
    ORVANE_SKILL_KIND(Around);
    ORVANE_TYPE(SkillAroundData, SkillSOData)
};

struct SkillRushData : SkillSOData
{
    ORVANE_SKILL_KIND(Rush);
    ORVANE_TYPE(SkillRushData, SkillSOData)
};

/// Heads from where it is equipped towards the local player.
struct SkillStrikeData : SkillSOData
{
    float outsideDelay = 10.0f;

    ORVANE_SKILL_KIND(Strike);
    ORVANE_TYPE(SkillStrikeData, SkillSOData, outsideDelay)
};

struct SkillOnrushData : SkillSOData
{
    float onrushStopDistance = 0.5f;

    ORVANE_SKILL_KIND(Onrush);
    ORVANE_TYPE(SkillOnrushData, SkillSOData, onrushStopDistance)
};

// Adds five fields of its own, which need a `SkillLaserData` to be read; a new one has to go into
// the `ORVANE_TYPE` list below as well.
struct SkillLaserData : SkillSOData
{
    Engine::Vector3 putCenter{1.0f, 1.0f, 1.0f};
    Engine::Vector2 centerRange{1.0f, 1.0f};
    Engine::Vector2 lengthRange{1.0f, 1.0f};
    Engine::Vector2 oscillateRange{1.0f, 1.0f};
    float launchSpeed = 2.0f;

    ORVANE_SKILL_KIND(Laser);
    ORVANE_TYPE(SkillLaserData, SkillSOData, putCenter, centerRange, lengthRange, oscillateRange, launchSpeed)
};

/// Keeps the first seven effect ids of `effectList`.
struct SkillStrafeData : SkillSOData
{
    float strafeInterval = 0.6f;
    float orientInterval = 0.8f;
    float orientProb = 0.2f;

    ORVANE_SKILL_KIND(Strafe);
    ORVANE_TYPE(SkillStrafeData, SkillSOData, strafeInterval, orientInterval, orientProb)
};

#undef ORVANE_SKILL_KIND

// Holds rows of mixed kinds through pointers to their base. The element type alone cannot tell
// which class a source row needs, so `ParseSubtype` has to name it before the row is created.
struct SkillSOConfig : DataSOConfigBase<SkillSOData>
{
    /// The kind that `AddData` appends next; an editor's choice, not stored.
    const Engine::Type* skillType = nullptr;

    std::string_view InspectorName() const override { return "技能"; }

    // Takes the kind from `skillType`, so set that first; while it is null the call changes
    // nothing.
    void AddData() override;

    /// The kind that the source row's "skillOptions" names; null, with an error logged, for none.
    const Engine::Type* ParseSubtype(const nlohmann::ordered_json& token) const override;

    /// The kinds on offer for `skillType`.
    static std::vector<const Engine::Type*> GetSkillClasses();

    ORVANE_TYPE(SkillSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
