/*
 * Equips entities for the status effects and lets other code start or stop them. Each `Born` adds
 * the status's tags switched off and, for every status but the strike, an event record for the
 * incoming request and a component for the status's own data. A status starts when its event
 * record is filled and its tag switched on, as `SustainedOn` does. The `Reset` functions only
 * switch tags off; the records and the ignore tags keep their state.
 */
#include "game/movement/StatusManagers.h"

#include "game/core/access/EntityCommonSystem.h"

#include <limits>

namespace Orvane
{

using namespace Engine;

void ChangeSpeedManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    // The tag marks a request waiting for `ChangeSpeedSystem`, so it must start disabled: the
    // event added below is still empty.
    writer.Add<ChangeSpeedTag>(entity);
    writer.Add<IgnoreChangeSpeedTag>(entity);
    writer.SetEnabled<ChangeSpeedTag>(entity, false);
    writer.SetEnabled<IgnoreChangeSpeedTag>(entity, false);
    writer.Add(entity, ChangeSpeedEventComponent{});
    writer.Add(entity,
               ChangeSpeedComponent{parameter.accelAudioID, parameter.decelAudioID, parameter.accelEffectID,
                                    parameter.decelEffectID, parameter.effectPos});
}

void ChangeSpeedManager::Reset(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<ChangeSpeedTag>(entity, false);
}

void StrikeManager::Born(EntityWriterRef writer, Entity entity)
{
    writer.Add<StrikeTag>(entity);
    writer.SetEnabled<StrikeTag>(entity, false);
}

void StrikeManager::Reset(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<StrikeTag>(entity, false);
}

void DizzinessManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add<DizzinessTag>(entity);
    writer.Add<DizzyingTag>(entity);
    writer.Add<IgnoreDizzinessTag>(entity);
    writer.SetEnabled<DizzinessTag>(entity, false);
    writer.SetEnabled<DizzyingTag>(entity, false);
    writer.SetEnabled<IgnoreDizzinessTag>(entity, false);
    writer.Add(entity, DizzinessDefComponent{parameter.def});
    writer.Add(entity, DizzinessEventComponent{});
    // The two zeros are the running time and the duration; `DizzinessSystem` sets both when a
    // dizziness arrives.
    writer.Add(entity,
               DizzinessComponent{parameter.audioID, parameter.effectID, 0.0f, 0.0f, parameter.effectPos});
}

// Both tags go: one stands for an arrival not yet handled, the other for a dizziness that is
// running.
void DizzinessManager::Reset(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<DizzinessTag>(entity, false);
    EntityCommonSystem::SetComponentEnabled<DizzyingTag>(entity, false);
}

void TurnedManager::Born(EntityWriterRef writer, Entity entity, const Parameter& /*parameter*/)
{
    writer.Add<TurnedTag>(entity);
    writer.Add<IgnoreTurnedTag>(entity);
    writer.SetEnabled<TurnedTag>(entity, false);
    writer.SetEnabled<IgnoreTurnedTag>(entity, false);
    writer.Add(entity, TurnedEventComponent{});
    writer.Add(entity, TurnedComponent{});
}

void TurnedManager::Reset(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<TurnedTag>(entity, false);
}

void SilenceManager::Born(EntityWriterRef writer, Entity entity, const Parameter& /*parameter*/)
{
    writer.Add<SilenceTag>(entity);
    writer.Add<IgnoreSilenceTag>(entity);
    writer.SetEnabled<SilenceTag>(entity, false);
    writer.SetEnabled<IgnoreSilenceTag>(entity, false);
    writer.Add(entity, SilenceEventComponent{});
    writer.Add(entity, SilenceComponent{});
}

void SilenceManager::Reset(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<SilenceTag>(entity, false);
}

void SustainedManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add<SustainedTag>(entity);
    writer.Add<SustainingTag>(entity);
    writer.Add<IgnoreSustainedTag>(entity);
    writer.SetEnabled<SustainedTag>(entity, false);
    writer.SetEnabled<SustainingTag>(entity, false);
    writer.SetEnabled<IgnoreSustainedTag>(entity, false);
    writer.Add(entity, SustainedEventComponent{});
    writer.Add(entity,
               SustainedComponent{parameter.audioID, parameter.effectID, 0.0f, 0.0f, parameter.effectPos});
}

// An entity has one event record, so a second call replaces the first status instead of adding to
// it. If damage or interval is not above 0, `SustainedSystem` turns the request down and ends a
// status that is already running.
void SustainedManager::SustainedOn(Entity entity, std::uint32_t userID, std::uint32_t uniqueID,
                                   std::int32_t configID, std::int32_t classifyID, float damageAtk,
                                   float interval, DamageOrigin originType)
{
    // Elapsed time does not reach the largest float in practice, so the status runs until
    // `SustainedOff`, or until the system finds the entity's `HealthZeroTag` enabled at a tick.
    EntityCommonSystem::SetComponent(
        entity, SustainedEventComponent{userID, uniqueID, configID, classifyID, damageAtk, interval,
                                        std::numeric_limits<float>::max(), originType});
    EntityCommonSystem::SetComponentEnabled<SustainedTag>(entity, true);
}

// Clearing the running tag alone is not enough: a request still waiting would switch it on again.
void SustainedManager::SustainedOff(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<SustainedTag>(entity, false);
    EntityCommonSystem::SetComponentEnabled<SustainingTag>(entity, false);
}

} // namespace Orvane
