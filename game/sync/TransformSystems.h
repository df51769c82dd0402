#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/movement/SpeedComponent.h"
#include "game/sync/TransformComponents.h"
#include "kernel/Kernel.h"

#include <optional>

namespace Orvane
{

/// Hands the received transforms of the mailbox to the agents with those unique ids, at the end of the
/// simulation; of several for one id the last wins. Ids without an agent are dropped. While no agent exists
/// the mailbox keeps its transforms.
class TransformAgentSystem final : public System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// Appends one received transform to the mailbox; dropped for id 0 and while the mailbox is missing.
    void SyncTransform(std::uint32_t uniqueID, const Vector3& position, const Quaternion& rotation,
                       float scale);

private:
    void OnUpdate() override;

    Query<TransformAgentTag, TransformSyncComponent, LocalTransform, UniqueIDComponent,
          Without<RemoveTag, DieTag>>
        m_AgentQuery{*this, Required};
    Query<TransformBufElement> m_SyncQuery{*this, Required};
};

/// Moves every agent toward its received transform, by its movement and turning rates. The factors are
/// not clamped, so a long step passes beyond the target.
class TransformSyncSystem final : public System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct SyncJob
    {
        float deltaTime = 0.0f;

        void Run(LocalTransform& current, const TransformSyncComponent& target,
                 const SpeedComponent& speed) const;
    };

    TransformSyncSystem();

private:
    void OnUpdate() override;

    Query<TransformAgentTag, const TransformSyncComponent, const UniqueIDComponent, const SpeedComponent,
          LocalTransform, Without<RemoveTag, DieTag>>
        m_Query{*this, Required};
};

/// Puts each entity whose `TransformResetTag` is on back at its initial position, after every other
/// member of its group, and switches the tag off at the end of the simulation.
class TransformResetSystem final : public System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct RecoverJob
    {
        void Run(const TransformInitialComponent& initial, LocalTransform& transform) const
        {
            transform.position = initial.position;
        }
    };

    TransformResetSystem();

private:
    void OnUpdate() override;

    Query<TransformResetTag, TransformInitialComponent, LocalTransform, Without<RemoveTag>> m_Query{*this,
                                                                                                    Required};
};

/// Queues the transform of each locally owned entity for sending, at most once per its interval and only
/// when it changed since it was last queued.
class TransformCheckSystem final : public System
{
public:
    using UpdateInGroup = PostTransformGroup;

    /// Whether the entity is due and changed; then it takes the transform as the last queued.
    struct CheckJob
    {
        float deltaTime = 0.0f;

        bool Run(TransformCheckComponent& check, const LocalTransform& transform) const;
    };

private:
    void OnUpdate() override;

    Query<const UniqueIDComponent, const LocalTransform, TransformCheckComponent, Without<RemoveTag, DieTag>>
        m_Query{*this, Required};
    Query<TransformSendBufElement> m_SendQuery{*this, Required};
};

/// Sends the queued transforms of the local entities to the server, in one message per step. Waits while
/// the world is paused.
class TransformSendSystem final : public System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Query<StaticParamComponent> m_ParamQuery{*this, Required};
    Query<TransformSendBufElement> m_SendQuery{*this, Required};
};

/// First in `LastSystemGroup`: looks up entity positions for the main thread, through a lookup of the
/// world matrices that it refreshes at most once a frame. The game-logic module creates it.
class TransformManageSystem final : public System
{
public:
    using UpdateInGroup = LastSystemGroup;

    TransformManageSystem();

    /// False, with (0, 0, 0), for the null entity and for one without a world matrix.
    static bool FindPosition(Entity entity, Vector3& position);

    static Lookup<LocalTransform> GetLocalTransformLookup();
    static Lookup<LocalToWorld> GetLocalToWorldLookup();

private:
    void OnCreate() override { Require<LocalToWorld>(); }
    void OnUpdate() override { ms_Dirty = true; }
    void OnDestroy() override { ms_Dirty = true; }

    static bool ms_Dirty;
    static std::optional<Lookup<const LocalToWorld>> ms_Lookup;
};

} // namespace Orvane
