/*
 * Gives an entity the data the speed systems work on and changes it later from outside them.
 * `Born` adds the full set, while `SimpleBorn` and `ToolAddData` give the record alone, which the
 * queries that need the buffers pass over. Later changes go through `EntityCommonSystem`: `Adjust`
 * queues a request for `SpeedAdjustSystem`, and `Reset` takes the adjustments off again.
 */
#include "game/movement/SpeedManager.h"

#include "game/core/access/EntityCommonSystem.h"

namespace Orvane
{

using namespace Engine;

void SpeedManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add<SpeedAdjustBufElement, SpeedAccelBufElement, SpeedDecelBufElement, SpeedFixMoveBufElement,
               SpeedFixTurnBufElement>(entity);
    writer.Add(entity, VelocityComponent{});
    SimpleBorn(writer, entity, parameter);
}

void SpeedManager::SimpleBorn(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add(entity, SpeedComponent::Birth(parameter.moveSpeed, parameter.turnSpeed));
}

void SpeedManager::ToolAddData(Entity entity, const Parameter& parameter)
{
    EntityCommonSystem::AddComponent(entity, SpeedComponent::Birth(parameter.moveSpeed, parameter.turnSpeed));
}

void SpeedManager::ToolRemoveData(Entity entity)
{
    EntityCommonSystem::RemoveComponent<SpeedComponent>(entity);
}

// `ClearSpeed` alone would not do: a leftover request or timed element would go back into the
// speeds at the next run.
void SpeedManager::Reset(Entity entity)
{
    EntityCommonSystem::ClearBufferElement<SpeedAdjustBufElement>(entity);
    EntityCommonSystem::ClearBufferElement<SpeedAccelBufElement>(entity);
    EntityCommonSystem::ClearBufferElement<SpeedDecelBufElement>(entity);
    EntityCommonSystem::ClearBufferElement<SpeedFixMoveBufElement>(entity);
    EntityCommonSystem::ClearBufferElement<SpeedFixTurnBufElement>(entity);
    ClearSpeed(entity);
    EntityCommonSystem::AddComponent(entity, VelocityComponent{});
}

void SpeedManager::ClearSpeed(Entity entity)
{
    // Works on a copy, so nothing changes until it is written back; an entity without the record
    // is left alone.
    SpeedComponent speed;
    if (!EntityCommonSystem::QueryComponent(entity, speed))
        return;
    speed.accelRate = 0.0f;
    speed.decelRate = 0.0f;
    speed.fixMove = 0.0f;
    speed.fixTurn = 0.0f;
    EntityCommonSystem::SetComponentImmediate(entity, speed);
}

void SpeedManager::Adjust(Entity entity, const AdjustParameter& parameter)
{
    EntityCommonSystem::AddBufferElement(entity, Request(parameter));
}

} // namespace Orvane
