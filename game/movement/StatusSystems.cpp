/*
 * Carries out status requests on entities visited in parallel. Tag switches, component removals
 * and appends to the request buffers and the shared mailbox are recorded and played back at the
 * end of the simulation; a handled request is cleared whether or not it was valid. Slows, strikes
 * and dizziness become `SpeedAdjustBufElement` requests for the speed systems, sustained damage
 * becomes hits in the entity's own buffer, and effects and sounds go to the mailbox. An early
 * return leaves the tags on, so requests wait for a frame with a positive time step and, where one
 * is needed, a mailbox.
 */
#include "game/movement/StatusSystems.h"

#include "engine/math/Random.h"
#include "game/ground/effects/EffectBufElements.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// A request for one effect on `parent`, shown at `position` for `duration` seconds.
EffectSimpleBufElement EffectRequest(std::int32_t effectID, float duration, const Engine::Vector3& position,
                                     Entity parent)
{
    return {EffectSimpleBorrow{effectID, 1, duration, 1.0f, position, parent}};
}

AudioBufElement SoundRequest(std::int32_t audioID)
{
    return {AudioType::Sound, audioID};
}

} // namespace

void ChangeSpeedSystem::OnUpdate()
{
    const Entity mailbox = m_MailboxQuery.SingletonEntity();
    if (!(Time().deltaTime > 0.0f) || m_Query.Count() < 1 || mailbox == Entity{})
        return;

    const auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const ChangeSpeedComponent& show,
                                const ChangeSpeedEventComponent& change) {
        // Only the two rate modes pass; a fixed move or turn request is dropped here, though its
        // tag is still cleared below.
        const bool accel = change.mode == SpeedAdjustMode::AccelRate;
        const bool decel = change.mode == SpeedAdjustMode::DecelRate;
        if (change.rate > 0.0f && (accel || decel))
        {
            // The speed systems see this request only after playback, so the speed does not change
            // at once.
            commands.Append(queryIndex, entity,
                            SpeedAdjustBufElement{change.mode, change.valid, change.rate, change.duration});
            const std::int32_t effectID = decel ? show.decelEffectID : show.accelEffectID;
            const std::int32_t audioID = decel ? show.decelAudioID : show.accelAudioID;
            if (effectID > 0)
                commands.Append(queryIndex, mailbox,
                                EffectRequest(effectID, change.duration, show.effectPos, entity));
            if (audioID > 0)
                commands.Append(queryIndex, mailbox, SoundRequest(audioID));
        }
        commands.SetEnabled<ChangeSpeedTag>(queryIndex, entity, false);
    });
}

// Needs no mailbox, as a strike shows no effect or sound here. An `accelRate` of 0 queues nothing
// but still ends the strike.
void StrikeSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f) || m_Query.Count() < 1)
        return;

    const auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const SkillStrikeComponent& strike,
                                const Buffer<SpeedAdjustBufElement>* requests) {
        // Without the request buffer the request could not be played back; the strike still ends.
        if (strike.accelRate != 0.0f && requests)
        {
            const SpeedAdjustMode mode =
                strike.accelRate > 0.0f ? SpeedAdjustMode::AccelRate : SpeedAdjustMode::DecelRate;
            commands.Append(queryIndex, entity,
                            SpeedAdjustBufElement{mode, SpeedAdjustValid::Permanent, strike.accelRate, 0.0f});
        }
        commands.SetEnabled<StrikeTag>(queryIndex, entity, false);
    });
}

void DizzinessSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const int arrivals = m_ArrivalQuery.Count();
    const int dizzy = m_DizzyQuery.Count();
    const Entity mailbox = m_MailboxQuery.SingletonEntity();
    // Without a mailbox the timers of running dizziness stand still as well, not only the
    // arrivals.
    if (!(deltaTime > 0.0f) || (arrivals == 0 && dizzy == 0) || mailbox == Entity{})
        return;

    const auto commands = EndOfSimulationCommands().Parallel();
    if (arrivals > 0)
    {
        m_ArrivalQuery.ForEachParallel([&](Entity entity, int queryIndex,
                                           const DizzinessEventComponent& arrival,
                                           const DizzinessDefComponent& resistance,
                                           DizzinessComponent& dizziness,
                                           const Buffer<SpeedAdjustBufElement>* requests) {
            // A resistance of 1 or more blocks the arrival; a dizziness already running then goes
            // on untouched.
            if (resistance.def < 1.0f && arrival.duration > 0.0f)
            {
                // Resistance takes its share off the duration: 0.25 against 4 s leaves 3 s. A
                // negative one lengthens it.
                const float duration = (1.0f - resistance.def) * arrival.duration;
                // Without the request buffer the stop could not be played back; the rest still happens.
                if (requests)
                    commands.Append(queryIndex, entity,
                                    SpeedAdjustBufElement{SpeedAdjustMode::DecelRate, SpeedAdjustValid::Time,
                                                          1.0f, duration});
                if (dizziness.effectID > 0)
                    commands.Append(queryIndex, mailbox,
                                    EffectRequest(dizziness.effectID, duration, dizziness.effectPos, entity));
                if (dizziness.audioID > 0)
                    commands.Append(queryIndex, mailbox, SoundRequest(dizziness.audioID));
                // A new arrival restarts the timer with its own duration instead of adding to what
                // is left. The tag switch below is played back later, so an entity not yet dizzy
                // starts counting after that.
                dizziness.time = 0.0f;
                dizziness.duration = duration;
                commands.SetEnabled<DizzyingTag>(queryIndex, entity, true);
            }
            commands.SetEnabled<DizzinessTag>(queryIndex, entity, false);
        });
    }
    if (dizzy > 0)
    {
        // A timer that an arrival restarts advances by this frame as well.
        m_DizzyQuery.ForEachParallel([&](Entity entity, int queryIndex, DizzinessComponent& dizziness) {
            // The test comes before the step, so the tag goes off one run after the time is used
            // up: with 1 s and steps of 0.5 s, the third run ends it.
            if (dizziness.time < dizziness.duration)
                dizziness.time += deltaTime;
            else
                commands.SetEnabled<DizzyingTag>(queryIndex, entity, false);
        });
    }
}

Engine::Vector3 RandomDestinationSystem::Offset(int entityIndex, int queryIndex, float radius)
{
    // The same indices and radius give the same offset again. The added 1 keeps the seed from
    // being 0 when both indices are 0, a state a xorshift generator cannot leave.
    const std::uint32_t seed =
        (static_cast<std::uint32_t>(entityIndex) + static_cast<std::uint32_t>(queryIndex) + 1u) * 167160769u;
    Engine::Xorshift random(seed);
    const float x = random.NextFloat();
    const float y = random.NextFloat();
    const float z = random.NextFloat();
    // Scales each axis by itself: draws of 0.25, 0.5 and 0.75 with radius 2 give (0.5, 1, 1.5).
    return Engine::Vector3(x, y, z) * radius;
}

void RandomDestinationSystem::OnUpdate()
{
    const auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, DestinationComponent& destination,
                                const RandomDestinationComponent& request) {
        if (request.radius > 0.0f)
        {
            // The ignored axis is put back from this copy, which restores it exactly; any other
            // `ignoreAxis` value keeps the offset on all three.
            const Engine::Vector3 old = destination.position;
            destination.position += Offset(static_cast<int>(entity.index), queryIndex, request.radius);
            if (request.ignoreAxis == RandomIgnoreAxis::Z)
                destination.position.z = old.z;
            else if (request.ignoreAxis == RandomIgnoreAxis::Y)
                destination.position.y = old.y;
            else if (request.ignoreAxis == RandomIgnoreAxis::X)
                destination.position.x = old.x;
        }
        // Removed even when the radius is not above 0, so a request without effect does not stay
        // on the entity.
        commands.Remove<RandomDestinationComponent>(queryIndex, entity);
    });
}

// Tested on arrival and again at each tick, as the record can be overwritten while the status
// runs. The comparisons also fail for NaN.
bool SustainedSystem::IsValid(const SustainedEventComponent& eventData)
{
    return eventData.damageAtk > 0.0f && eventData.interval > 0.0f && eventData.duration > 0.0f;
}

void SustainedSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const int requests = m_RequestQuery.Count();
    const int running = m_RunningQuery.Count();
    const Entity mailbox = m_MailboxQuery.SingletonEntity();
    if (!(deltaTime > 0.0f) || (requests == 0 && running == 0) || mailbox == Entity{})
        return;

    const auto commands = EndOfSimulationCommands().Parallel();
    if (requests > 0)
    {
        m_RequestQuery.ForEachParallel([&](Entity entity, int queryIndex,
                                           const SustainedEventComponent& request,
                                           SustainedComponent& sustained) {
            if (IsValid(request))
            {
                if (sustained.effectID > 0)
                    commands.Append(
                        queryIndex, mailbox,
                        EffectRequest(sustained.effectID, request.duration, sustained.effectPos, entity));
                if (sustained.audioID > 0)
                    commands.Append(queryIndex, mailbox, SoundRequest(sustained.audioID));
                // With both timers at 0 the first hit comes a full interval after the start, and a
                // repeated request restarts a running status.
                sustained.time = 0.0f;
                sustained.elapsedTime = 0.0f;
                commands.SetEnabled<SustainingTag>(queryIndex, entity, true);
            }
            else
            {
                // The bad record has replaced the running one's values, so a running status ends with it.
                commands.SetEnabled<SustainingTag>(queryIndex, entity, false);
            }
            commands.SetEnabled<SustainedTag>(queryIndex, entity, false);
        });
    }
    if (running > 0)
    {
        const Engine::Lookup<const HealthZeroTag> zeroLookup{Entities()};
        m_RunningQuery.ForEachParallel([&](Entity entity, int queryIndex,
                                           const SustainedEventComponent& status,
                                           SustainedComponent& sustained, Buffer<HitBufElement>& hits) {
            const auto end = [&] {
                commands.SetEnabled<SustainingTag>(queryIndex, entity, false);
                commands.SetEnabled<SustainedTag>(queryIndex, entity, false);
            };
            // `time` counts from the last tick, `elapsedTime` from the start of the status.
            sustained.time += deltaTime;
            sustained.elapsedTime += deltaTime;
            // The end is tested before the tick, so a hit due in the same frame is not made: with
            // interval 1, duration 3 and steps of 0.5, hits fall at 1 and 2 only.
            if (sustained.elapsedTime >= status.duration)
            {
                end();
                return;
            }
            if (sustained.time < status.interval)
                return;
            // Starting again from 0 drops the overshoot: with interval 1 and steps of 0.4, hits
            // come at 1.2 and 2.4. One run makes at most one hit per entity, however long the
            // step.
            sustained.time = 0.0f;
            // An entity may lack the tag, so `Has` comes before `IsEnabled`. Zero health is looked
            // at only when a tick is due.
            if (!IsValid(status) || (zeroLookup.Has(entity) && zeroLookup.IsEnabled(entity)))
            {
                end();
                return;
            }
            // The hit carries the IDs from the event record, so it counts for the attacker who
            // caused the status. It goes straight into the visited entity's own buffer, without
            // waiting for playback.
            DamageResult hit;
            hit.ownerID = status.userID;
            hit.uniqueID = status.uniqueID;
            hit.configID = status.configID;
            hit.classifyID = status.classifyID;
            hit.options = DamageOptions::Damage;
            hit.originType = status.originType;
            hit.paramData = {status.damageAtk, 0.0f, 0.0f, 1.0f};
            hits.push_back({hit});
        });
    }
}

} // namespace Orvane
