#include "game/movement/SpeedManager.h"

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

} // namespace Orvane
