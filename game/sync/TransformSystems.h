#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/core/identity/UniqueIDLookup.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/ground/sync/TransformComponents.h"

#include <memory>
#include <optional>
#include <vector>

namespace Orvane
{

/// Hands the received transforms of the mailbox to the agents with those unique ids, at the end of the
/// simulation; of several for one id the last wins. While no agent exists the mailbox keeps its transforms,
/// in order, for the first frame that has one; then those of ids without an agent are dropped.
class TransformAgentSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    TransformAgentSystem();
    ~TransformAgentSystem() override;

    /// Appends one received transform to the mailbox; dropped for id 0 and while the mailbox is missing.
    void SyncTransform(std::uint32_t uniqueID, const Engine::Vector3& position,
                       const Engine::Quaternion& rotation, float scale);

private:
    void OnUpdate() override;

    Engine::Query<TransformAgentTag, TransformSyncComponent, Engine::LocalTransform, UniqueIDComponent,
                  InPlay>
        m_AgentQuery{*this, Engine::Required};
    Engine::Query<TransformBufElement> m_SyncQuery{*this, Engine::Required};
    /// The agents of the frame's transforms.
    UniqueIDLookup m_Agents;
    /// The storage that the mailbox hands its entries over in, kept from one frame to the next.
    std::vector<TransformBufElement> m_Due;
};

/// Moves every agent toward its received transform, by its movement and turning rates. The factors are
/// not clamped, so a long step passes beyond the target.
class TransformSyncSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct SyncJob
    {
        float deltaTime = 0.0f;

        void Run(Engine::LocalTransform& current, const TransformSyncComponent& target,
                 const SpeedComponent& speed) const;
    };

    TransformSyncSystem();

private:
    void OnUpdate() override;

    Engine::Query<TransformAgentTag, const TransformSyncComponent, const UniqueIDComponent,
                  const SpeedComponent, Engine::LocalTransform, InPlay>
        m_Query{*this, Engine::Required};
};

/// Puts each entity whose `TransformResetTag` is on back at its initial position, after every other
/// member of its group, and switches the tag off at the end of the simulation.
class TransformResetSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct RecoverJob
    {
        void Run(const TransformInitialComponent& initial, Engine::LocalTransform& transform) const
        {
            transform.position = initial.position;
        }
    };

    TransformResetSystem();

private:
    void OnUpdate() override;

    Engine::Query<TransformResetTag, TransformInitialComponent, Engine::LocalTransform,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Queues the transform of each locally owned entity for sending, at most once per its interval and only
/// when it changed since it was last queued.
class TransformCheckSystem final : public Engine::System
{
public:
    using UpdateInGroup = PostTransformGroup;

    /// Whether the entity is due and changed; then it takes the transform as the last queued.
    struct CheckJob
    {
        float deltaTime = 0.0f;

        bool Run(TransformCheckComponent& check, const Engine::LocalTransform& transform) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<const UniqueIDComponent, const Engine::LocalTransform, TransformCheckComponent, InPlay>
        m_Query{*this, Engine::Required};
    Engine::Query<TransformSendBufElement> m_SendQuery{*this, Engine::Required};
};

/// Sends the queued transforms of the local entities to the server, in one message per step. Waits while
/// the world is paused.
class TransformSendSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<StaticParamComponent> m_ParamQuery{*this, Engine::Required};
    Engine::Query<TransformSendBufElement> m_SendQuery{*this, Engine::Required};
};

/// First in `LastSystemGroup`: looks up entity positions for the main thread, through a lookup of the
/// world matrices that it refreshes at most once a frame. The game-logic module creates it.
class TransformManageSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    TransformManageSystem();

    /// False, with (0, 0, 0), for the null entity and for one without a world matrix.
    static bool FindPosition(Engine::Entity entity, Engine::Vector3& position);

    static Engine::Lookup<Engine::LocalTransform> GetLocalTransformLookup();
    static Engine::Lookup<Engine::LocalToWorld> GetLocalToWorldLookup();

private:
    void OnCreate() override { Require<Engine::LocalToWorld>(); }
    void OnUpdate() override { ms_Dirty = true; }
    void OnDestroy() override { ms_Dirty = true; }

    static bool ms_Dirty;
    static std::optional<Engine::Lookup<const Engine::LocalToWorld>> ms_Lookup;
};

} // namespace Orvane
