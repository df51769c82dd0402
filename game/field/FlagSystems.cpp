/*
 * Works out who occupies which flag and carries the result to the event bus. FlagSystem collects
 * the pairs of flag and player for the step, compares them with those of the step before, and
 * records the differences as commands for the event mailbox. FlagEventSystem later empties that
 * mailbox onto the bus. State requests take another mailbox to FlagStateSystem, whose changes
 * decide which flags the next test treats as open.
 */
#include "game/field/FlagSystems.h"

#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

#include <algorithm>
#include <boost/unordered/unordered_flat_map.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<FlagEventBufElement> flagEventMailbox{SharedEntity::Static};
const SharedEntityPart<FlagRemoveBufElement> flagRemoveMailbox{SharedEntity::Static};
const SharedEntityPart<FlagStateBufElement> flagStateMailbox{SharedEntity::Static};

} // namespace

void FlagSystem::RemoveFlag(std::uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return;
    // The entity member keeps its null default, so the request means whichever flag carries the id
    // when it is served.
    if (Buffer<FlagRemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<FlagRemoveBufElement>())
        mailbox->push_back(FlagRemoveBufElement{uniqueID});
}

void FlagSystem::ChangeFlag(std::uint32_t uniqueID, std::uint8_t state) const
{
    if (uniqueID == 0)
        return;
    if (Buffer<FlagStateBufElement>* const mailbox = m_StateQuery.Singleton<FlagStateBufElement>())
        mailbox->push_back(FlagStateBufElement{uniqueID, state});
}

void FlagSystem::OnUpdate()
{
    // Returning before the buffers are swapped leaves the recorded occupations as they were, so a
    // step without elapsed time produces neither enters nor exits. The negated comparison also
    // stops on a delta time that is not a number.
    if (!(Time().deltaTime > 0.0f) || m_TargetQuery.IsEmpty() || m_FlagQuery.IsEmpty())
        return;
    // The receiver of the events is looked up before the swap, so that no change is worked out
    // while there is nowhere to put it.
    const Entity managerEntity = m_ManagerQuery.SingletonEntity();
    if (!managerEntity)
        return;
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();

    // From here on the last step's occupations are in previous, and this step's are collected in
    // current.
    m_Events.SwapBuffers();

    std::vector<FlagTarget> targets;
    targets.reserve(static_cast<std::size_t>(m_TargetQuery.Count()));
    m_TargetQuery.ForEach([&](const PlayerIDComponent& player, const LocalToWorld& world) {
        targets.push_back(FlagTarget{.userID = player.userID, .position = world.Position()});
    });

    m_FlagQuery.ForEach([&](const UniqueIDComponent& uniqueID, const FlagComponent& flag,
                            const LocalToWorld& world) {
        // A closed flag adds no occupations, so players who stood in it during the last step come
        // out of the comparison as exits. Closing a flag needs no exit handling of its own.
        if (targets.empty() || flag.state != 0)
            return;
        const Vector3 center = world.Position();
        // Squared lengths are compared to avoid a root. With a radius of 3 the bound is 9, and a
        // player at offset (2, 2, 1) gives 4 + 4 + 1 = 9, which still counts as inside.
        const float bound = flag.radius * flag.radius;
        for (const FlagTarget& target : targets)
        {
            if (target.userID == flag.ownerID)
                continue;
            const Vector3 d = target.position - center;
            // A distance that is not a number fails the test.
            if (d.x * d.x + d.y * d.y + d.z * d.z <= bound)
                m_Events.current.push_back(EntityFlagEvent{.uniqueID = uniqueID.identify, .target = target});
        }
    });

    // Both sets must be empty to stop here. An empty current set with a filled previous one still
    // has exits to report.
    if (m_Events.previous.empty() && m_Events.current.empty())
        return;
    // One merge serves every flag: the events come in ascending flag id, so each flag takes its own run.
    std::vector<EntityFlagEvent> events;
    // This is a starting size and not a limit: two old and two new occupations with no pair in
    // common give four events, and the vector then grows.
    events.reserve(std::max(m_Events.previous.size(), m_Events.current.size()));
    m_Events.GetStateEvents(events);
    m_FlagQuery.ForEach([&](Entity, int queryIndex, const UniqueIDComponent& uniqueID, const FlagComponent&,
                            const LocalToWorld&) {
        // The binary search relies on the ascending ids. With events for flags 3, 3 and 7, flag 3
        // takes the first two, while flag 5 lands on the event of 7 and its loop ends at once.
        const auto first =
            std::ranges::lower_bound(events, uniqueID.identify, {}, &EntityFlagEvent::uniqueID);
        for (auto event = first; event != events.end() && event->uniqueID == uniqueID.identify; ++event)
        {
            // An unchanged occupation would otherwise be announced again in each step.
            if (event->state == EntityEventState::Stay)
                continue;
            const FlagEventType type =
                event->state == EntityEventState::Enter ? FlagEventType::Enter : FlagEventType::Exit;
            // The append is only recorded here and reaches the mailbox when the end-of-simulation
            // commands are played back, so FlagEventSystem sees it in a later update.
            commands.Append(queryIndex, managerEntity,
                            FlagEventBufElement{.eventType = type,
                                                .flagUniqueID = uniqueID.identify,
                                                .userID = event->target.userID});
        }
    });
}

void FlagStateSystem::OnUpdate()
{
    // The first request of an id in the frame is the one that holds.
    boost::unordered_flat_map<std::uint32_t, std::uint8_t> states;
    for (const Entity mailbox : m_StateQuery.ToEntities())
    {
        // try_emplace leaves an existing entry alone: requests (5, 1) and then (5, 2) set flag 5
        // to state 1.
        Drain<FlagStateBufElement>(
            Entities(), mailbox, "flag state",
            [&](const FlagStateBufElement& request) { states.try_emplace(request.uniqueID, request.state); });
    }
    if (states.empty())
        return;
    // The parallel calls need no lock, since each writes only its own flag and the map is only
    // read.
    m_FlagQuery.ForEachParallel([&](const UniqueIDComponent& uniqueID, FlagComponent& flag) {
        if (const auto state = states.find(uniqueID.identify); state != states.end())
            flag.state = state->second;
    });
}

void FlagEventSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    // The check comes before the drain, so events stay queued while the world is paused or the
    // parameters are absent.
    if (!param || param->worldPause)
        return;
    for (const Entity mailbox : m_Query.ToEntities())
    {
        DrainQueued<FlagEventBufElement>(
            Entities(), mailbox, "flag event", [](const FlagEventBufElement& event) {
                if (event.eventType == FlagEventType::Enter)
                    EventDispatcher::TriggerEvent(Events::FlagEvent::ShowOccupy, event.flagUniqueID,
                                                  event.userID);
                else if (event.eventType == FlagEventType::Exit)
                    EventDispatcher::TriggerEvent(Events::FlagEvent::HideOccupy, event.flagUniqueID,
                                                  event.userID);
            });
    }
}

void FlagDebugSystem::OnUpdate()
{
    // The sphere uses the same centre and radius as the test in FlagSystem, so it shows the area
    // that counts as occupied.
    m_Query.ForEach([](const FlagComponent& flag, const LocalToWorld& world) {
        if (flag.state == 0)
            DrawUtils::Sphere(world.Position(), flag.radius, Color(0.5f, 0.5f, 0.5f, 1.0f), 12);
    });
}

} // namespace Orvane
