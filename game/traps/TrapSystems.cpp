/*
 * Compares trap and target positions step by step and works off the mailboxes through which traps
 * are triggered, reported and removed and targets change status. `TrapSystem` holds the pairs of
 * the last step beside those of the current one and turns the difference into events and reports.
 * `TrapDeclineSystem` queues its reports in the same kind of mailbox, which `TrapSendSystem`
 * drains into messages. `TrapTargetStatusSystem` and `TrapRemoveSystem` drain the requests that
 * the public methods of `TrapSystem` push. Commands from `EndOfSimulationCommands` take effect at
 * the end of the simulation, so later code in the same update must not count on them.
 */
#include "game/traps/TrapSystems.h"

#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/traps/TrapUtils.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <algorithm>
#include <boost/unordered/unordered_flat_map.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<TrapRemoveBufElement> trapRemoveMailbox{SharedEntity::Static};
const SharedEntityPart<TrapSendBufElement> trapSendMailbox{SharedEntity::Static};
const SharedEntityPart<TrapTargetStatusBufElement> trapTargetStatusMailbox{SharedEntity::Static};

constexpr std::uint16_t mc_SyncTrapStateID = 11793;

/// The events of one trap in a merged list that is sorted by trap id and entity.
std::span<const EntityTrapEvent> EventsOf(const std::vector<EntityTrapEvent>& events, std::uint32_t uniqueID,
                                          Entity trap)
{
    // The key has to match the sort order of the list, or the binary search lands in the wrong
    // place. The entity is part of it so that two traps under one id do not take each other's
    // events.
    const auto keyOf = [](const EntityTrapEvent& event) { return std::pair(event.uniqueID, event.trap); };
    // With keys (5, a), (7, b), (7, b), (9, c) and the trap (7, b), the search stops at the second
    // event and the loop at the fourth, which gives a run of two. A trap without events gets an
    // empty run.
    const auto first = std::ranges::lower_bound(events, std::pair(uniqueID, trap), {}, keyOf);
    auto last = first;
    while (last != events.end() && keyOf(*last) == std::pair(uniqueID, trap))
        ++last;
    // The span points into the vector, so the list must not change while a run is in use.
    return {first, last};
}

// On an exit the target comes from the stored pair, so its entity may be gone by the time the
// event is read.
TrapEventBufElement EventFor(TrapEventType type, const TrapComponent& trap, const TrapTarget& target)
{
    return {.eventType = type,
            .trapConfigID = trap.configID,
            .trapUniqueID = trap.uniqueID,
            .targetUniqueID = target.uniqueID,
            .targetEntity = target.entity};
}

} // namespace

void TrapSystem::OnCreate()
{
    m_TriggerEvents.AllocateBuffers();
    m_SolveEvents.AllocateBuffers();
}

void TrapSystem::OnDestroy()
{
    m_TriggerEvents.Dispose();
    m_SolveEvents.Dispose();
}

void TrapSystem::RemoveTrap(std::uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return;
    // The request carries no entity, so `TrapRemoveSystem` looks the id up when it drains the
    // mailbox, and the trap that then stands under the id is the one removed.
    if (Buffer<TrapRemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<TrapRemoveBufElement>())
        mailbox->push_back(TrapRemoveBufElement{uniqueID});
}

void TrapSystem::TriggerTrap(std::int32_t trapConfigID, std::uint32_t trapUniqueID,
                             std::uint32_t targetUniqueID) const
{
    if (trapConfigID <= 0 || trapUniqueID == 0 || targetUniqueID == 0)
        return;
    // This bypasses the pair lists. A target triggered this way is not known as being inside, so
    // it sets the trap off again if it later walks into the radius.
    if (Buffer<TrapEventBufElement>* const mailbox = m_ManagerQuery.Singleton<TrapEventBufElement>())
        mailbox->push_back(TrapEventBufElement{.eventType = TrapEventType::Trigger,
                                               .trapConfigID = trapConfigID,
                                               .trapUniqueID = trapUniqueID,
                                               .targetUniqueID = targetUniqueID,
                                               .targetEntity = Entity{}});
}

void TrapSystem::ChangeTargetStatus(std::uint32_t uniqueID, std::uint8_t influence,
                                    TrapTargetStatus status) const
{
    if (uniqueID == 0)
        return;
    if (Buffer<TrapTargetStatusBufElement>* const mailbox =
            m_StatusQuery.Singleton<TrapTargetStatusBufElement>())
        mailbox->push_back(TrapTargetStatusBufElement{influence, uniqueID, status});
}

void TrapSystem::OnUpdate()
{
    // With no target or no trap the frame has no pairs; those of the last frame still end in exits.
    if (!(Time().deltaTime > 0.0f) || ((m_TargetQuery.IsEmpty() || m_TrapQuery.IsEmpty()) &&
                                       m_TriggerEvents.current.empty() && m_SolveEvents.current.empty()))
        return;
    // The early returns stand before the buffer swap. A step without time thus leaves the pairs as
    // they are, and targets that stayed inside do not enter a second time when time runs again.
    const Entity managerEntity = m_ManagerQuery.SingletonEntity();
    if (!managerEntity)
        return;
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();

    // Has to come before the search: the pairs found last step become the previous list, against
    // which those added below are compared.
    m_TriggerEvents.SwapBuffers();
    m_SolveEvents.SwapBuffers();

    // The targets are copied out once, so that the trap loop below runs over a plain list instead
    // of starting a target query for each trap. The cost is traps times targets: 20 traps and 50
    // targets make 1000 distance checks.
    std::vector<TrapTarget> targets;
    targets.reserve(static_cast<std::size_t>(m_TargetQuery.Count()));
    m_TargetQuery.ForEach([&](Entity entity, const InfluenceTag& influence, const TrapTargetComponent& target,
                              const UniqueIDComponent& uniqueID, const LocalToWorld& world) {
        targets.push_back(TrapTarget{.influence = influence.team,
                                     .uniqueID = uniqueID.identify,
                                     .status = target.status,
                                     .entity = entity,
                                     .position = world.Position()});
    });

    m_TrapQuery.ForEach([&](Entity entity, const InfluenceTag& influence, const TrapComponent& trap,
                            const LocalToWorld& world) {
        const Vector3 center = world.Position();
        // Squared radii spare the square root. With radius 3 the bound is 9: an offset of (2, 0,
        // 2) gives 8 and is inside, (3, 0, 1) gives 10 and is outside. With radius 0 a target
        // exactly on the centre still counts.
        const float triggerBound = trap.triggerRadius * trap.triggerRadius;
        const float solveBound = trap.solveRadius * trap.solveRadius;
        for (const TrapTarget& target : targets)
        {
            const Vector3 d = target.position - center;
            // A distance that is not a number is inside neither radius.
            const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
            if (d2 <= triggerBound &&
                TrapUtils::CanTrigger(trap.triggerMode, target.status, influence.team, target.influence))
                m_TriggerEvents.current.emplace_back(trap.uniqueID, entity, target);
            // Tested apart from the trigger, so one target can be in both lists, in one of them or
            // in neither.
            if (d2 <= solveBound &&
                TrapUtils::CanSolve(trap.solveMode, target.status, influence.team, target.influence))
                m_SolveEvents.current.emplace_back(trap.uniqueID, entity, target);
        }
    });

    // One merge per list serves every trap: the events come in ascending trap key, so each trap takes its
    // run.
    std::vector<EntityTrapEvent> triggers;
    std::vector<EntityTrapEvent> solves;
    if (!m_TriggerEvents.previous.empty() || !m_TriggerEvents.current.empty())
    {
        // Just a first guess at the size. Previous pairs A and B with current pairs C and D make
        // two exits and two enters, four events for a reserve of two, and the vector grows.
        triggers.reserve(std::max(m_TriggerEvents.previous.size(), m_TriggerEvents.current.size()));
        m_TriggerEvents.GetStateEvents(triggers);
    }
    if (!m_SolveEvents.previous.empty() || !m_SolveEvents.current.empty())
    {
        solves.reserve(std::max(m_SolveEvents.previous.size(), m_SolveEvents.current.size()));
        m_SolveEvents.GetStateEvents(solves);
    }
    if (triggers.empty() && solves.empty())
        return;

    // The query leaves out traps with `RemoveTag`, so the remaining exits of a trap that has been
    // tagged since the last step find no trap here and are not sent.
    m_TrapQuery.ForEach([&](Entity entity, int queryIndex, const InfluenceTag&, const TrapComponent& trap,
                            const LocalToWorld&) {
        for (const EntityTrapEvent& event : EventsOf(triggers, trap.uniqueID, entity))
        {
            // A target that stays inside does not set the trap off again; it has to leave the
            // radius and come back.
            if (event.state != EntityEventState::Enter)
                continue;
            commands.Append(queryIndex, managerEntity, EventFor(TrapEventType::Trigger, trap, event.target));
            // The step reported depends on the restart interval: 5 seconds gives `Hide`, 0 gives
            // `Remove`. The trap's own state component is not touched here. Two targets that enter
            // in the same step cause two events and two reports.
            commands.Append(
                queryIndex, managerEntity,
                TrapSendBufElement{.trapStep = trap.restartInterval > 0.0f ? TrapStateStep::Hide
                                                                           : TrapStateStep::Remove,
                                   .trapConfigID = trap.configID,
                                   .trapUniqueID = trap.uniqueID,
                                   .targetUserID = static_cast<std::int64_t>(event.target.uniqueID)});
        }
        for (const EntityTrapEvent& event : EventsOf(solves, trap.uniqueID, entity))
        {
            // Unlike the trigger, solving also needs the exit. Pairs that merely persist match
            // neither branch and queue nothing.
            if (event.state == EntityEventState::Enter)
                commands.Append(queryIndex, managerEntity,
                                EventFor(TrapEventType::SolveEnter, trap, event.target));
            else if (event.state == EntityEventState::Exit)
                commands.Append(queryIndex, managerEntity,
                                EventFor(TrapEventType::SolveExit, trap, event.target));
        }
    });
}

void TrapTargetStatusSystem::OnUpdate()
{
    // The first request of an id in the frame is the one that holds.
    boost::unordered_flat_map<std::uint32_t, TrapTargetStatusBufElement> requests;
    for (const Entity mailbox : m_ManagerQuery.ToEntities())
    {
        // The mailbox is emptied even of ids that match no target. If id 9 is queued with team 2
        // and then with team 3, it gets team 2, and the second request is dropped, not kept for
        // the next step.
        Drain<TrapTargetStatusBufElement>(Entities(), mailbox, "trap target status",
                                          [&](const TrapTargetStatusBufElement& request) {
                                              requests.try_emplace(request.uniqueID, request);
                                          });
    }
    if (requests.empty())
        return;
    // The map is finished before this point and is only read inside the parallel loop, while each
    // call writes the components of its own entity. Adding to the map in here would be a data
    // race.
    m_TargetQuery.ForEachParallel(
        [&](const UniqueIDComponent& uniqueID, InfluenceTag& influence, TrapTargetComponent& target) {
            const auto request = requests.find(uniqueID.identify);
            if (request == requests.end())
                return;
            influence.team = request->second.influence;
            target.status = request->second.status;
        });
}

void TrapDeclineSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f) || m_Query.IsEmpty())
        return;
    // Checked before time advances, so that without a mailbox no trap changes its step unreported.
    const Entity sendEntity = m_SendQuery.SingletonEntity();
    if (!sendEntity)
        return;
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel(
        [&](Entity entity, int queryIndex, const TrapComponent& trap, TrapStateComponent& state) {
            // The target is 0 because these steps come from elapsed time and not from a target.
            const auto report = [&](TrapStateStep step) {
                commands.Append(queryIndex, sendEntity,
                                TrapSendBufElement{.trapStep = step,
                                                   .trapConfigID = trap.configID,
                                                   .trapUniqueID = trap.uniqueID,
                                                   .targetUserID = 0});
            };
            state.time += deltaTime;
            switch (state.step)
            {
            case TrapStateStep::Decline:
                // With a duration of 1.0 and steps of 0.4 the time reads 0.4, 0.8, 1.2, so the
                // change comes on the third step. The surplus of 0.2 is dropped.
                if (state.time >= trap.triggerDuration)
                {
                    state.time = 0.0f;
                    state.step = trap.restartInterval > 0.0f ? TrapStateStep::Hide : TrapStateStep::Remove;
                    report(state.step);
                }
                break;
            // A hidden trap rests here without further reports; its time merely runs on.
            case TrapStateStep::Hide:
                break;
            case TrapStateStep::Remove:
                // Reached on the update after the one that chose `Remove`, so that step goes out
                // once more. Switching the tag off then takes the trap out of `m_Query`, which
                // ends the reports.
                report(TrapStateStep::Remove);
                commands.SetEnabled<TrapDeclineTag>(queryIndex, entity, false);
                break;
            default:
                // Any other step, such as `Await`, starts the countdown. Time begins at 0 here, so
                // the first share of the duration is counted on the next update, and nothing is
                // reported yet.
                state.step = TrapStateStep::Decline;
                state.time = 0.0f;
            }
        });
}

void TrapSendSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    // Returning before the drain leaves the reports in the mailbox, so they go out after the pause
    // instead of being lost.
    if (!param || param->worldPause)
        return;
    DrainQueued<TrapSendBufElement>(Entities(), m_SendQuery.SingletonEntity(), "trap report",
                                    [](const TrapSendBufElement& element) {
                                        msg::SyncTrapState_C2S message;
                                        message.set_trapstep(static_cast<std::int32_t>(element.trapStep));
                                        message.set_trapconfigid(element.trapConfigID);
                                        message.set_trapuniqueid(element.trapUniqueID);
                                        message.set_targetuserid(element.targetUserID);
                                        NetworkConnectors::Send(mc_SyncTrapStateID, message);
                                    });
}

TrapRemoveSystem::TrapRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

void TrapRemoveSystem::OnUpdate()
{
    const int count = m_TrapQuery.Count();
    // Leaving before the drain is what makes requests wait while there is no trap.
    if (count < 1 || m_RemoveQuery.Count() != 1)
        return;
    Buffer<TrapRemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<TrapRemoveBufElement>();
    if (!mailbox || mailbox->empty())
        return;
    // A first pass that reads without emptying: the id table below must know which traps are
    // already taken by entity.
    std::unordered_set<Entity> named;
    for (const TrapRemoveBufElement& request : *mailbox)
    {
        if (request.entity)
            named.insert(request.entity);
    }
    // Named traps stay out of this table. If A and B both carry id 7, a request naming A removes
    // A, and a request with the bare id 7 removes B. Among unnamed traps that share an id, the
    // first one visited is found.
    std::unordered_map<std::uint32_t, Entity> traps;
    traps.reserve(static_cast<std::size_t>(count));
    const CommandBuffer commands = EndOfSimulationCommands();
    m_TrapQuery.ForEach([&](Entity entity, const UniqueIDComponent& uniqueID) {
        if (named.contains(entity))
            commands.SetEnabled<RemoveTag>(entity, true);
        else
            traps.try_emplace(uniqueID.identify, entity);
    });
    Drain<TrapRemoveBufElement>(Entities(), m_RemoveQuery.SingletonEntity(), "trap removal",
                                [&](const TrapRemoveBufElement& request) {
                                    // Requests with an entity were settled in the loop above, so
                                    // here they are merely drained. They must not fall back to the
                                    // id, which may belong to a newer trap.
                                    const auto found =
                                        request.entity ? traps.end() : traps.find(request.uniqueID);
                                    if (found != traps.end())
                                        commands.SetEnabled<RemoveTag>(found->second, true);
                                });
}

} // namespace Orvane
