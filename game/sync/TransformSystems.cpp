/*
 * Carries transforms between the network and the entities in both directions. Received ones wait
 * in a mailbox buffer, become the targets of their agents at the end of the simulation, and are
 * then approached a fraction per frame. Going out, each local entity is compared at intervals with
 * what it last queued, and the changes collect in a send buffer that leaves as one message. Apart
 * from that flow, one system returns entities to their initial position and another keeps a cached
 * lookup of world positions.
 */
#include "game/sync/TransformSystems.h"

#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/SystemGroups.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <functional>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<TransformBufElement> transformMailbox{SharedEntity::Static};
const SharedEntityPart<TransformSendBufElement> transformSendMailbox{SharedEntity::SendMailbox};

// Exact, with no tolerance: a position 0.001 away from its target still counts as different and
// keeps moving.
bool SamePosition(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameRotation(const Quaternion& a, const Quaternion& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The running seed is mixed into each step, so the order of the values matters: x 1, y 2 and x 2,
// y 1 generally hash apart.
void HashInto(std::size_t& seed, float value)
{
    seed ^= std::hash<float>{}(value) + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
}

} // namespace

// Covers the last queued values only. `time` and `interval` take no part, so checks that differ
// just in those hash alike.
std::size_t TransformCheckComponent::Hash() const
{
    std::size_t seed = 0;
    for (const float value :
         {lastScale, lastPos.x, lastPos.y, lastPos.z, lastRot.x, lastRot.y, lastRot.z, lastRot.w})
        HashInto(seed, value);
    return seed;
}

void TransformAgentSystem::SyncTransform(std::uint32_t uniqueID, const Vector3& position,
                                         const Quaternion& rotation, float scale)
{
    if (uniqueID == 0)
        return;
    if (Buffer<TransformBufElement>* const mailbox = m_SyncQuery.Singleton<TransformBufElement>())
        mailbox->push_back({uniqueID, scale, position, rotation});
}

TransformAgentSystem::TransformAgentSystem() = default;

TransformAgentSystem::~TransformAgentSystem() = default;

void TransformAgentSystem::OnUpdate()
{
    const Buffer<TransformBufElement>* const mailbox = m_SyncQuery.Singleton<TransformBufElement>();
    if (!mailbox || mailbox->empty())
        return;

    const std::vector<Entity> mailboxes = m_SyncQuery.ToEntities();
    // Filled before the drain, because the ids to look up are read from entries that the drain
    // takes out of the mailbox.
    m_Agents.Fill<TransformBufElement>(
        Entities(), mailboxes, m_AgentQuery,
        [](const TransformBufElement& transform) { return transform.uniqueID; });

    const CommandBuffer commands = EndOfSimulationCommands();
    for (const Entity mailbox : mailboxes)
    {
        Drain<TransformBufElement>(
            m_Due, Entities(), mailbox, "transform", [&](const TransformBufElement& transform) {
                // An id without an agent yields the null entity and its entry is dropped. Each
                // match records a whole new target, so a later entry for the same id overwrites
                // the earlier one.
                if (const Entity agent = m_Agents[transform.uniqueID])
                    commands.Set(agent, TransformSyncComponent{transform.scale, transform.position,
                                                               transform.rotation});
            });
    }
}

// Each step covers a fraction of what remains, not a fixed distance. With `currentMove` 5 and a
// time step of 0.02 the factor is 0.1, so a target at x 10 takes the agent from 0 to 1, then to
// 1.9. A factor of 1.5 would carry it from 0 to 15.
void TransformSyncSystem::SyncJob::Run(LocalTransform& current, const TransformSyncComponent& target,
                                       const SpeedComponent& speed) const
{
    const float factor = speed.currentMove * deltaTime;
    if (!SamePosition(current.position, target.position))
        current.position += (target.position - current.position) * factor;
    if (!SameRotation(current.rotation, target.rotation))
        current.rotation = SlerpUnclamped(current.rotation, target.rotation, deltaTime * speed.currentTurn);
    // Scale goes by the movement rate, not the turning rate: at factor 0.1, a scale of 1 with
    // target 2 becomes 1.1.
    if (!SameFloat(current.scale, target.scale))
        current.scale += factor * (target.scale - current.scale);
}

TransformSyncSystem::TransformSyncSystem()
{
    // The agent system only records its targets for the end of the simulation, so even in this
    // order a transform handed over now is first approached in the next frame.
    UpdateAfter<TransformAgentSystem>();
}

void TransformSyncSystem::OnUpdate()
{
    const SyncJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;
    m_Query.ForEachParallel([&](const TransformSyncComponent& target, const SpeedComponent& speed,
                                LocalTransform& current) { job.Run(current, target, speed); });
}

TransformResetSystem::TransformResetSystem()
{
    // Running last lets the initial position override the step that `TransformSyncSystem` may have
    // just made for the same entity.
    UpdateLast();
}

void TransformResetSystem::OnUpdate()
{
    auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const TransformInitialComponent& initial,
                                LocalTransform& transform) {
        // Restores the position alone; rotation and scale keep their current values.
        RecoverJob{}.Run(initial, transform);
        commands.SetEnabled<TransformResetTag>(queryIndex, entity, false);
    });
}

bool TransformCheckSystem::CheckJob::Run(TransformCheckComponent& check,
                                         const LocalTransform& transform) const
{
    // The timer restarts from 0 and drops the excess: with an interval of 0.5 and steps of 0.2,
    // the check comes due at 0.6 and next at 1.2.
    check.time += deltaTime;
    if (check.time < check.interval)
        return false;
    // Reset before the comparison, so an unchanged entity also waits a full interval for its next
    // check.
    check.time = 0.0f;
    if (check == transform)
        return false;
    check.lastScale = transform.scale;
    check.lastPos = transform.position;
    check.lastRot = transform.rotation;
    return true;
}

void TransformCheckSystem::OnUpdate()
{
    const CheckJob job{Time().deltaTime};
    // Leaving before the jobs matters when the send buffer is missing: `CheckJob` would otherwise
    // mark transforms as queued that had nowhere to go, and they would not be reported until they
    // changed again.
    const Entity managerEntity = m_SendQuery.SingletonEntity();
    if (!(job.deltaTime > 0.0f) || !managerEntity)
        return;

    auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](int queryIndex, const UniqueIDComponent& uniqueID,
                                const LocalTransform& transform, TransformCheckComponent& check) {
        if (job.Run(check, transform))
            commands.Append(queryIndex, managerEntity,
                            TransformSendBufElement{uniqueID.identify, transform.scale, transform.position,
                                                    transform.rotation});
    });
}

void TransformSendSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    // Returning ahead of the drain keeps the reports in the buffer, to leave with the first
    // message after the pause.
    if (!param || param->worldPause)
        return;
    // The queued transforms leave in one message.
    msg::SyncTransforms_C2S message;
    Drain<TransformSendBufElement>(Entities(), m_SendQuery.SingletonEntity(), "transform report",
                                   [&](const TransformSendBufElement& element) {
                                       // The message owns this entry and its nested position and
                                       // rotation; the references point into it and nothing here
                                       // is freed.
                                       msg::NetTransform& transform = *message.add_transforms();
                                       transform.set_uniqueid(element.uniqueID);
                                       msg::NetVector3& position = *transform.mutable_position();
                                       position.set_x(element.position.x);
                                       position.set_y(element.position.y);
                                       position.set_z(element.position.z);
                                       msg::NetQuaternion& rotation = *transform.mutable_rotation();
                                       rotation.set_x(element.rotation.x);
                                       rotation.set_y(element.rotation.y);
                                       rotation.set_z(element.rotation.z);
                                       rotation.set_w(element.rotation.w);
                                       transform.set_scale(element.scale);
                                   });
    if (message.transforms_size() > 0)
        NetworkConnectors::Send(msg::ID_SyncTransforms_C2S, message);
}

bool TransformManageSystem::ms_Dirty = true;
std::optional<Lookup<const LocalToWorld>> TransformManageSystem::ms_Lookup;

TransformManageSystem::TransformManageSystem()
{
    // Raising the flag ahead of the group's other systems gives them a fresh lookup in the same
    // frame.
    UpdateFirst();
}

bool TransformManageSystem::FindPosition(Entity entity, Vector3& position)
{
    position = Vector3(0.0f);
    if (!entity)
        return false;
    // The first call after the flag was raised fetches the lookup; later calls reuse it until
    // `OnUpdate` raises the flag again.
    if (ms_Dirty || !ms_Lookup)
    {
        ms_Lookup = EntityWorldManager::GetComponentLookup<const LocalToWorld>();
        ms_Dirty = false;
    }
    const LocalToWorld* const world = ms_Lookup->Find(entity);
    if (!world)
        return false;
    position = world->Position();
    return true;
}

// Fetched anew on each call and writable, unlike the cached read-only lookup behind
// `FindPosition`.
Lookup<LocalTransform> TransformManageSystem::GetLocalTransformLookup()
{
    return EntityWorldManager::GetComponentLookup<LocalTransform>();
}

Lookup<LocalToWorld> TransformManageSystem::GetLocalToWorldLookup()
{
    return EntityWorldManager::GetComponentLookup<LocalToWorld>();
}

} // namespace Orvane
