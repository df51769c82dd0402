#include "game/movement/SpeedManager.h"

#include "game/root/access/EntityCommonManager.h"

namespace Orvane
{

void SpeedManager::Born(const CommandBuffer& commands, Entity entity, const Parameter& parameter)
{
    commands.Add<SpeedAdjustBufElement, SpeedAccelBufElement, SpeedDecelBufElement, SpeedFixMoveBufElement,
                 SpeedFixTurnBufElement>(entity);
    commands.Add(entity, VelocityComponent{});
    SimpleBorn(commands, entity, parameter);
}

void SpeedManager::Born(EntityManager& entities, Entity entity, const Parameter& parameter)
{
    entities.Add<SpeedAdjustBufElement, SpeedAccelBufElement, SpeedDecelBufElement, SpeedFixMoveBufElement,
                 SpeedFixTurnBufElement>(entity);
    entities.Add(entity, VelocityComponent{});
    SimpleBorn(entities, entity, parameter);
}

void SpeedManager::SimpleBorn(const CommandBuffer& commands, Entity entity, const Parameter& parameter)
{
    commands.Add(entity, SpeedComponent::Birth(parameter.moveSpeed, parameter.turnSpeed));
}

void SpeedManager::SimpleBorn(EntityManager& entities, Entity entity, const Parameter& parameter)
{
    entities.Add(entity, SpeedComponent::Birth(parameter.moveSpeed, parameter.turnSpeed));
}

void SpeedManager::ToolAddData(Entity entity, const Parameter& parameter)
{
    EntityCommonManager::AddComponent(entity,
                                      SpeedComponent::Birth(parameter.moveSpeed, parameter.turnSpeed));
}

void SpeedManager::ToolRemoveData(Entity entity)
{
    EntityCommonManager::RemoveComponent<SpeedComponent>(entity);
}

void SpeedManager::Reset(Entity entity)
{
    EntityCommonManager::ClearBufferElement<SpeedAdjustBufElement>(entity);
    EntityCommonManager::ClearBufferElement<SpeedAccelBufElement>(entity);
    EntityCommonManager::ClearBufferElement<SpeedDecelBufElement>(entity);
    EntityCommonManager::ClearBufferElement<SpeedFixMoveBufElement>(entity);
    EntityCommonManager::ClearBufferElement<SpeedFixTurnBufElement>(entity);
    EntityCommonManager::ClearSpeed(entity);
    EntityCommonManager::AddComponent(entity, VelocityComponent{});
}

void SpeedManager::Adjust(Entity entity, const AdjustParameter& parameter)
{
    EntityCommonManager::AddBufferElement(entity, Request(parameter));
}

} // namespace Orvane
