#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/SkillOptions.h"

#include <array>
#include <cstdint>

namespace Orvane
{

/// One skill that the entity owns, and where it stands in its sequence.
struct SkillBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    int skillID = 0;
    SkillOptions options = SkillOptions::None;
    SkillProcess process = SkillProcess::DetectionCD;
    float time = 0.0f; ///< In the present stage.
    float generalCD = 0.0f;
    float anticipation = 0.0f;
    float recovery = 0.0f;
    float putDist = 0.0f;
};

/// A skill that was taken from the entity.
struct SkillRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    int skillID = 0;
};

struct SkillManualBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    int skillID = 0;
};

/// The skill being presented, or -1.
struct SkillPresentComponent
{
    int skillID = -1;
    float anticipation = 0.0f;
    float recovery = 0.0f;
    Engine::Entity target;
    Engine::Vector3 targetPos{0.0f};

    template <class Visit>
    void VisitEntities(Visit visit)
    {
        visit(target);
    }
};

/// The entity's modifiers of skill timings: a rate multiplies, a fix adds.
struct SkillCommonComponent
{
    float generalCDRate = 1.0f;
    float generalCDFix = 0.0f;
    float anticipationRate = 1.0f;
    float anticipationFix = 0.0f;
    float recoveryRate = 1.0f;
    float recoveryFix = 0.0f;
    float putDistRate = 1.0f;
    float putDistFix = 0.0f;
};

/// The skill kind of one stage: at most one.
template <class Self>
struct SkillStageOptions
{
    SkillOptions options = SkillOptions::None;

    bool Contains(SkillOptions option) const { return options == option; }
    void On(SkillOptions option) { options = option; }
    void Off(SkillOptions option)
    {
        if (options == option)
            options = SkillOptions::None;
    }
};

struct SkillBeginOptions : SkillStageOptions<SkillBeginOptions>
{
};

struct SkillPutOptions : SkillStageOptions<SkillPutOptions>
{
};

struct SkillEndOptions : SkillStageOptions<SkillEndOptions>
{
};

struct AttackBehaviorComponent
{
    bool once = true;
};

struct SkillAnimComponent
{
    std::uint8_t animID = 0;
};

struct SkillManualComponent
{
    std::uint8_t animID = 3;
};

/// The radius that the debug drawing shows.
struct SkillDebugComponent
{
    float putDist = 0.0f;
};

/// The entity's skill state is to be reset.
struct SkillRefreshTag
{
};

struct SkillControlTag
{
};

/// The component of a skill kind that carries only its animation.
template <class Self>
struct SkillKindComponent
{
    std::uint8_t animID = 0;
};

struct SkillHealComponent : SkillKindComponent<SkillHealComponent>
{
};

struct SkillPointComponent : SkillKindComponent<SkillPointComponent>
{
};

struct SkillLinearComponent : SkillKindComponent<SkillLinearComponent>
{
};

struct SkillGuidedComponent : SkillKindComponent<SkillGuidedComponent>
{
};

struct SkillPopupComponent : SkillKindComponent<SkillPopupComponent>
{
};

struct SkillCenteredComponent : SkillKindComponent<SkillCenteredComponent>
{
};

struct SkillAroundComponent : SkillKindComponent<SkillAroundComponent>
{
};

/// The rush clock, from its preparation, and the speed change it asks for (0: none).
struct SkillRushComponent
{
    std::uint8_t animID = 0;
    float time = 0.0f;
    float accelRate = 0.0f;
};

struct SkillStrikeComponent
{
    std::uint8_t animID = 0;
    float accelRate = 0.0f;
    float outsideDelay = 0.0f;
};

struct SkillOnrushComponent
{
    std::uint8_t animID = 0;
    float duration = 0.0f;
    float stopDistance = 0.0f;
};

struct SkillLaserComponent
{
    std::uint8_t animID = 0;
    float launchSpeed = 0.0f;
    Engine::Vector2 lengthRange{0.0f};
    Engine::Vector2 oscillateRange{0.0f};
    Engine::Vector2 centerRange{0.0f};
    Engine::Vector3 putCenter{0.0f};
};

/// Up to seven effect ids.
struct SkillStrafeEffects
{
    static constexpr int mc_Capacity = 7;

    std::array<std::int32_t, mc_Capacity> ids{};
    int count = 0;

    bool Add(std::int32_t id)
    {
        if (count >= mc_Capacity)
            return false;
        ids[static_cast<std::size_t>(count++)] = id;
        return true;
    }
};

struct SkillStrafeComponent
{
    std::uint8_t animID = 0;
    float interval = 0.0f;
    float orientProb = 0.0f;
    SkillStrafeEffects strafeEffects;
};

/// A rush is asked for or runs.
struct RushTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The rush has been prepared and runs.
struct RushingTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The way of a rush, used as stored: its length scales the speed.
struct RushDirectionComponent
{
    Engine::Vector3 direction{0.0f};
};

/// Seconds from the start of a rush before it moves, and to its end.
struct RushEventComponent
{
    float delay = 0.0f;
    float duration = 0.0f;
};

} // namespace Orvane
