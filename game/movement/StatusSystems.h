#pragma once

#include "engine/ecs/System.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/DieTag.h"
#include "game/ground/GhostTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/movement/SpeedComponents.h"
#include "game/ground/movement/StatusComponents.h"
#include "game/movement/SkillComponents.h"

namespace Orvane
{

/// Turns each pending change of speed into one speed request, asks once for its effect and sound, and
/// switches the change off. The game-logic module creates it.
class ChangeSpeedSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<ChangeSpeedTag, const ChangeSpeedComponent, const ChangeSpeedEventComponent,
                  const SpeedComponent, SpeedAdjustBufElement, InPlay, Engine::Without<IgnoreChangeSpeedTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<AudioBufElement> m_MailboxQuery{*this};
};

/// Turns each pending strike into one permanent speed request and switches it off. The game-logic module
/// creates it.
class StrikeSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<StrikeTag, const SkillStrikeComponent, InPlay> m_Query{*this, Engine::Required};
};

/// Starts each arrived dizziness, which stops the entity for its effective duration, and ends it when the
/// time is up. The game-logic module creates it.
class DizzinessSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnCreate() override { Require<DizzinessComponent>(); }
    void OnUpdate() override;

    Engine::Query<DizzinessTag, const DizzinessEventComponent, const DizzinessDefComponent,
                  DizzinessComponent, InPlay, Engine::Without<IgnoreDizzinessTag>>
        m_ArrivalQuery{*this};
    Engine::Query<DizzyingTag, DizzinessComponent, InPlay, Engine::Without<IgnoreDizzinessTag>> m_DizzyQuery{
        *this};
    Engine::Query<AudioBufElement> m_MailboxQuery{*this};
};

/// The place of the turned status; it does nothing. The game-logic module creates it.
class TurnedSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;
};

/// The place of the silence status; it does nothing. The game-logic module creates it.
class SilenceSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;
};

/// Moves each requested destination by a random offset within the request's radius, once, and takes the
/// request away.
class RandomDestinationSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// The offset of a request of `radius` for the entity of that index at that place in the selection.
    static Engine::Vector3 Offset(int entityIndex, int queryIndex, float radius);

private:
    void OnUpdate() override;

    Engine::Query<DestinationComponent, const RandomDestinationComponent, InPlay, Engine::Absent<GhostTag>>
        m_Query{*this, Engine::Required};
};

/// Starts requested damage over time and makes its ticks: a hit in the entity's own hit buffer every
/// interval, until the duration has passed or the entity's health is gone.
class SustainedSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Whether the record can start or go on: a positive attack, interval and duration.
    static bool IsValid(const SustainedEventComponent& eventData);

private:
    void OnCreate() override { Require<SustainedComponent>(); }
    void OnUpdate() override;

    Engine::Query<SustainedTag, const SustainedEventComponent, SustainedComponent, InPlay,
                  Engine::Without<IgnoreSustainedTag>>
        m_RequestQuery{*this};
    Engine::Query<SustainingTag, const SustainedEventComponent, SustainedComponent, HitBufElement, InPlay,
                  Engine::Without<IgnoreSustainedTag>>
        m_RunningQuery{*this};
    Engine::Query<AudioBufElement> m_MailboxQuery{*this};
};

} // namespace Orvane
