/*
 * Equips entities with the components that track which way they face, and runs two systems on
 * them. One makes the current side count as not yet applied, by setting the last facing to the
 * opposite side; the other mirrors a child's depth when its 2D parent faces left. Both skip
 * updates in which no time passes, and both record their tag changes as commands instead of making
 * them inside the parallel loops.
 */
#include "game/draw/systems/DirectionSystems.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/draw/systems/AnimUnitManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using Direction = AnimUnitManager::Direction;

template <class Target>
void BornIn(Target& target, Entity entity)
{
    target.Add(entity, DirectionComponent{});
}

template <class Facing, class Target>
void BornFacingIn(Target& target, Entity entity, const DirectionManager::Parameter& parameter)
{
    // The tag has to be added before it can be switched off.
    target.Add(entity, DirectionTargetTag{});
    target.template SetEnabled<DirectionTargetTag>(entity, false);
    Facing facing;
    facing.interval = parameter.flipInterval;
    // Starts at the birth place instead of the default zero.
    facing.lastPosition = parameter.position;
    target.Add(entity, facing);
}

template <class Target>
void BornOriginIn(Target& target, Entity entity, float zFix)
{
    target.Add(entity, DirectionOriginComponent{zFix});
    target.Add(entity, DirectionOriginTag{});
    // Starts switched on; `DirectionOriginSystem` switches it off after writing the depth.
    target.template SetEnabled<DirectionOriginTag>(entity, true);
}

template <class Target>
void Born2DIn(Target& target, Entity entity, const DirectionManager::Parameter& parameter)
{
    BornIn(target, entity);
    BornFacingIn<Direction2DComponent>(target, entity, parameter);
}

template <class Target>
void Born3DIn(Target& target, Entity entity, const DirectionManager::Parameter& parameter)
{
    BornIn(target, entity);
    // Both facings start as `Right`, which doesn't count as a change of side. The tag makes
    // `ForceJob` set the last one to `Left`, so that the first side gets applied.
    target.Add(entity, ForceFlipTag{});
    BornFacingIn<Direction3DComponent>(target, entity, parameter);
}

} // namespace

void DirectionManager::Born(EntityWriterRef writer, Entity entity)
{
    BornIn(writer, entity);
}

void DirectionManager::Born2D(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    Born2DIn(writer, entity, parameter);
}

void DirectionManager::Born3D(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    Born3DIn(writer, entity, parameter);
}

void DirectionManager::BornOrigin(EntityWriterRef writer, Entity entity, float zFix)
{
    BornOriginIn(writer, entity, zFix);
}

void DirectionManager::Reset(Entity entity)
{
    // The facing itself, its timer and its last position stay as they are.
    EntityCommonSystem::SetComponentEnabled<DirectionTargetTag>(entity, false);
}

template <class Facing>
void DirectionForceFlipSystem::ForceJob<Facing>::Execute(int entityIndexInQuery, Entity entity,
                                                         Facing& facing) const
{
    // `IsDirtyDirection` needs two different sides, so a right facing gets `Left` as its last one
    // and a left facing gets `Right`. Straight up or down has no side to apply: the last facing
    // stays, yet the tag is removed all the same.
    switch (DirectionFacing::SideOf(facing.currentDirection))
    {
    case -1:
        facing.lastDirection = Direction::Left;
        break;
    case 1:
        facing.lastDirection = Direction::Right;
        break;
    default:
        break;
    }
    facing.time = facing.interval;
    commands.Remove<ForceFlipTag>(entityIndexInQuery, entity);
}

void DirectionForceFlipSystem::OnUpdate()
{
    // The tags remain in place, so the request is met once time runs again.
    if (!(Time().deltaTime > 0.0f))
        return;

    const CommandBuffer commands = EndOfSimulationCommands();
    // One buffer for both: the 3D entities are keyed after the 2D ones, so the playback order stays fixed.
    const Force2DJob job2D{commands.Parallel()};
    const Force3DJob job3D{commands.Parallel()};
    // With ten 2D entities, the 3D entity at index 2 records under key 12, clear of the keys 0 to
    // 9.
    const int offset = m_Query2D.Count();
    m_Query2D.ForEachParallel([&job2D](Entity entity, int index, Direction2DComponent& facing) {
        job2D.Execute(index, entity, facing);
    });
    m_Query3D.ForEachParallel([&job3D, offset](Entity entity, int index, Direction3DComponent& facing) {
        job3D.Execute(offset + index, entity, facing);
    });
}

// The body of `Execute` stands in this source file, so other files can link only to the instances
// made here; a further facing type needs its own line.
template struct DirectionForceFlipSystem::ForceJob<Direction2DComponent>;
template struct DirectionForceFlipSystem::ForceJob<Direction3DComponent>;

DirectionOriginSystem::DirectionOriginSystem()
{
    UpdateLast();
}

float DirectionOriginSystem::DepthOf(float z, const Direction2DComponent* parentFacing)
{
    if (!parentFacing)
        return z;
    std::int32_t side = parentFacing->CheckLeft();
    const bool straight =
        parentFacing->currentDirection == Direction::Up || parentFacing->currentDirection == Direction::Down;
    // Up and down have no side, so the one last applied decides: a child with depth 0.1 keeps -0.1
    // when its parent turns from left to up. If that has no side either, the depth stays positive.
    if (straight)
        side = DirectionFacing::SideOf(parentFacing->lastDirection);
    return side == 1 ? -z : z;
}

void DirectionOriginSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    const Lookup<const Parent> parents(Entities());
    const Lookup<const Direction2DComponent> facings(Entities());
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel(
        [&](Entity entity, int index, const DirectionOriginComponent& origin, LocalTransform& transform) {
            // A parent without a `Direction2DComponent`, such as a 3D one, counts like no parent.
            const Parent* const parent = parents.Find(entity);
            // Derived from the stored origin and not from the current depth, so that repeated
            // updates don't flip the sign back and forth.
            transform.position.z = DepthOf(origin.z, parent ? facings.Find(parent->value) : nullptr);
            commands.SetEnabled<DirectionOriginTag>(index, entity, false);
        });
}

} // namespace Orvane
