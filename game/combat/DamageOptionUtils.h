/*
 * Decides whether a target can take a status and, if so, records the two commands that start it. A
 * lookup bundle answers the question from the target's present components, and the two generic
 * functions act on the answer, one for a plain command buffer and one for parallel jobs. The named
 * functions below bind these to one status each. Nothing changes on the target until the buffer
 * plays back, so the lookups do not see commands that are still waiting in it.
 */
#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "game/ground/combat/KnockComponents.h"
#include "game/ground/movement/StatusComponents.h"

namespace Orvane
{

/// What a hit's status payload needs to know of its target: whether it is immune, and whether it can take the
/// status at all. Read only, so that jobs may share one.
template <class Event, class Tag, class IgnoreTag>
struct DispenseLookups
{
    // All three lookups come from the same entity manager. DamageSystem builds its bundles once
    // per update, before its parallel pass, and every entity in that pass reads the same ones.
    explicit DispenseLookups(Engine::EntityManager& entities)
        : event(entities), tag(entities), ignore(entities)
    {
    }

    /// False for a target that ignores the status, and for one that lacks its event record or its tag: such a
    /// target gets nothing.
    bool Accepts(Engine::Entity entity) const
    {
        // An ignore tag protects its owner only while switched on; one that is present but off
        // lets the check go on. Has comes first so that the enabled state is asked only of an
        // entity that carries the tag.
        if (ignore.Has(entity) && ignore.IsEnabled(entity))
            return false;
        // Presence is what counts here, not whether the status tag is on. A target already under
        // the status therefore accepts another payload, which replaces the one it holds. Both
        // components must exist because the commands recorded afterwards set one and switch the
        // other, and neither command adds what is absent.
        return event.Has(entity) && tag.Has(entity);
    }

    // The const element types request read access, which is what lets parallel jobs use one bundle
    // together.
    Engine::Lookup<const Event> event;
    Engine::Lookup<const Tag> tag;
    Engine::Lookup<const IgnoreTag> ignore;
};

using ChangeSpeedLookups = DispenseLookups<ChangeSpeedEventComponent, ChangeSpeedTag, IgnoreChangeSpeedTag>;
using DizzinessLookups = DispenseLookups<DizzinessEventComponent, DizzinessTag, IgnoreDizzinessTag>;
using KnockbackLookups = DispenseLookups<KnockEventComponent, KnockbackTag, IgnoreKnockbackTag>;
using SilenceLookups = DispenseLookups<SilenceEventComponent, SilenceTag, IgnoreSilenceTag>;
using SustainedLookups = DispenseLookups<SustainedEventComponent, SustainedTag, IgnoreSustainedTag>;
using TurnedLookups = DispenseLookups<TurnedEventComponent, TurnedTag, IgnoreTurnedTag>;

/// Hands a hit's status payload to its target: unless the target ignores the status, its event record is
/// replaced by the payload and its status tag switched on. Both take effect at the playback of the buffer.
class DamageOptionUtils final
{
public:
    DamageOptionUtils() = delete;

    template <class Event, class Tag, class IgnoreTag>
    static void Dispense(const DispenseLookups<Event, Tag, IgnoreTag>& lookups,
                         const Engine::CommandBuffer& commands, Engine::Entity entity, const Event& component)
    {
        if (!lookups.Accepts(entity))
            return;
        // Payload and tag belong together: switching the tag on without the new record would start
        // the status with the values of an earlier hit. If two hits bring the same status before
        // one playback, the record is overwritten and not summed.
        commands.Set(entity, component);
        commands.SetEnabled<Tag>(entity, true);
    }

    /// The same, recorded under `entityIndexInQuery`; for jobs.
    template <class Event, class Tag, class IgnoreTag>
    static void ParallelDispense(const DispenseLookups<Event, Tag, IgnoreTag>& lookups,
                                 const Engine::ParallelCommands& commands, int entityIndexInQuery,
                                 Engine::Entity entity, const Event& component)
    {
        if (!lookups.Accepts(entity))
            return;
        // Both commands carry the same index, so they stay in one group at playback. Callers
        // should pass the index that the query gave for this entity, as DamageSystem does.
        commands.Set(entityIndexInQuery, entity, component);
        commands.SetEnabled<Tag>(entityIndexInQuery, entity, true);
    }

    // One pair of forms for each status.

    static void DispenseChangeSpeed(const ChangeSpeedLookups& lookups, const Engine::CommandBuffer& commands,
                                    Engine::Entity entity, const ChangeSpeedEventComponent& component)
    {
        // The lookup alias fixes all three template arguments, so the payload, the tag and the
        // ignore tag of different statuses cannot be mixed up in a call. The other named forms
        // work the same way.
        Dispense(lookups, commands, entity, component);
    }
    static void ParallelDispenseChangeSpeed(const ChangeSpeedLookups& lookups,
                                            const Engine::ParallelCommands& commands, int entityIndexInQuery,
                                            Engine::Entity entity, const ChangeSpeedEventComponent& component)
    {
        ParallelDispense(lookups, commands, entityIndexInQuery, entity, component);
    }

    static void DispenseDizziness(const DizzinessLookups& lookups, const Engine::CommandBuffer& commands,
                                  Engine::Entity entity, const DizzinessEventComponent& component)
    {
        Dispense(lookups, commands, entity, component);
    }
    static void ParallelDispenseDizziness(const DizzinessLookups& lookups,
                                          const Engine::ParallelCommands& commands, int entityIndexInQuery,
                                          Engine::Entity entity, const DizzinessEventComponent& component)
    {
        ParallelDispense(lookups, commands, entityIndexInQuery, entity, component);
    }

    static void DispenseKnockback(const KnockbackLookups& lookups, const Engine::CommandBuffer& commands,
                                  Engine::Entity entity, const KnockEventComponent& component)
    {
        Dispense(lookups, commands, entity, component);
    }
    static void ParallelDispenseKnockback(const KnockbackLookups& lookups,
                                          const Engine::ParallelCommands& commands, int entityIndexInQuery,
                                          Engine::Entity entity, const KnockEventComponent& component)
    {
        // The record is passed on unchanged. A knock that depends on where the hit landed must
        // have its position filled in beforehand, as DispenseStatuses does.
        ParallelDispense(lookups, commands, entityIndexInQuery, entity, component);
    }

    static void DispenseSilence(const SilenceLookups& lookups, const Engine::CommandBuffer& commands,
                                Engine::Entity entity, const SilenceEventComponent& component)
    {
        Dispense(lookups, commands, entity, component);
    }
    static void ParallelDispenseSilence(const SilenceLookups& lookups,
                                        const Engine::ParallelCommands& commands, int entityIndexInQuery,
                                        Engine::Entity entity, const SilenceEventComponent& component)
    {
        ParallelDispense(lookups, commands, entityIndexInQuery, entity, component);
    }

    static void DispenseSustained(const SustainedLookups& lookups, const Engine::CommandBuffer& commands,
                                  Engine::Entity entity, const SustainedEventComponent& component)
    {
        Dispense(lookups, commands, entity, component);
    }
    static void ParallelDispenseSustained(const SustainedLookups& lookups,
                                          const Engine::ParallelCommands& commands, int entityIndexInQuery,
                                          Engine::Entity entity, const SustainedEventComponent& component)
    {
        // The user, config and origin fields are not filled in here either; DispenseStatuses
        // copies them from the hit first.
        ParallelDispense(lookups, commands, entityIndexInQuery, entity, component);
    }

    static void DispenseTurned(const TurnedLookups& lookups, const Engine::CommandBuffer& commands,
                               Engine::Entity entity, const TurnedEventComponent& component)
    {
        Dispense(lookups, commands, entity, component);
    }
    static void ParallelDispenseTurned(const TurnedLookups& lookups, const Engine::ParallelCommands& commands,
                                       int entityIndexInQuery, Engine::Entity entity,
                                       const TurnedEventComponent& component)
    {
        ParallelDispense(lookups, commands, entityIndexInQuery, entity, component);
    }
};

} // namespace Orvane
