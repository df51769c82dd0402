#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/draw/systems/DirectionComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Gives entities their facing. Each operation records into a command buffer or changes the entity at once.
class DirectionManager
{
public:
    struct Parameter
    {
        float flipInterval = 0.0f;
        Engine::Vector3 position{0.0f};
    };

    DirectionManager() = delete;

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity);
    static void Born2D(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);
    /// The same as `Born2D` with `Direction3DComponent`, and a forced flip at the first update.
    static void Born3D(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);
    /// A child's depth `zFix` from its parent, set from the parent's side at the next update.
    static void BornOrigin(Engine::EntityWriterRef writer, Engine::Entity entity, float zFix);

    /// Stops following a target.
    static void Reset(Engine::Entity entity);
};

/// Has the entities with `ForceFlipTag` apply their side again at their next facing evaluation: the applied
/// side becomes the opposite one and the timer stands at its full interval.
class DirectionForceFlipSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// The same for both kinds of facing.
    template <class Facing>
    struct ForceJob
    {
        Engine::ParallelCommands commands;

        void Execute(int entityIndexInQuery, Engine::Entity entity, Facing& facing) const;
    };
    using Force2DJob = ForceJob<Direction2DComponent>;
    using Force3DJob = ForceJob<Direction3DComponent>;

private:
    void OnCreate() override { Require<ForceFlipTag>(); }
    void OnUpdate() override;

    Engine::Query<ForceFlipTag, Direction2DComponent, InPlay> m_Query2D{*this};
    Engine::Query<ForceFlipTag, Direction3DComponent, InPlay> m_Query3D{*this};
};

/// Sets the depth of a child entity from the side its parent faces, once each time `DirectionOriginTag` is
/// switched on. Runs after every other member of its group.
class DirectionOriginSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    DirectionOriginSystem();

    /// The child's z: +`z` while the parent faces right or has no 2D facing, -`z` while it faces left.
    static float DepthOf(float z, const Direction2DComponent* parentFacing);

private:
    void OnUpdate() override;

    Engine::Query<DirectionOriginTag, DirectionOriginComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreFlipTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
