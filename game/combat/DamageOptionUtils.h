#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "game/combat/KnockComponents.h"
#include "game/movement/StatusComponents.h"

namespace Orvane
{

/// What a hit's status payload needs to know of its target: whether it is immune, and whether it can take the
/// status at all. Read only, so that jobs may share one.
template <class Event, class Tag, class IgnoreTag>
struct DispenseLookups
{
    explicit DispenseLookups(Engine::EntityManager& entities)
        : event(entities), tag(entities), ignore(entities)
    {
    }

    /// False for a target that ignores the status, and for one that lacks its event record or its tag: such a
    /// target gets nothing.
    bool Accepts(Engine::Entity entity) const
    {
        if (ignore.Has(entity) && ignore.IsEnabled(entity))
            return false;
        return event.Has(entity) && tag.Has(entity);
    }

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
        commands.Set(entityIndexInQuery, entity, component);
        commands.SetEnabled<Tag>(entityIndexInQuery, entity, true);
    }

#define ORVANE_DISPENSE_FORMS(Name)                                                                          \
    template <class Lookups, class Event>                                                                    \
    static void Dispense##Name(const Lookups& lookups, const Engine::CommandBuffer& commands,                \
                               Engine::Entity entity,                                                        \
                               const Event& component) requires std::is_same_v<Lookups, Name##Lookups>       \
    {                                                                                                        \
        Dispense(lookups, commands, entity, component);                                                      \
    }                                                                                                        \
    template <class Lookups, class Event>                                                                    \
    static void ParallelDispense##Name(                                                                      \
        const Lookups& lookups, const Engine::ParallelCommands& commands, int entityIndexInQuery,            \
        Engine::Entity entity, const Event& component) requires std::is_same_v<Lookups, Name##Lookups>       \
    {                                                                                                        \
        ParallelDispense(lookups, commands, entityIndexInQuery, entity, component);                          \
    }

    ORVANE_DISPENSE_FORMS(ChangeSpeed)
    ORVANE_DISPENSE_FORMS(Dizziness)
    ORVANE_DISPENSE_FORMS(Knockback)
    ORVANE_DISPENSE_FORMS(Silence)
    ORVANE_DISPENSE_FORMS(Sustained)
    ORVANE_DISPENSE_FORMS(Turned)

#undef ORVANE_DISPENSE_FORMS
};

} // namespace Orvane
