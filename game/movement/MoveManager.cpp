#include "game/movement/MoveManager.h"

namespace Orvane
{

void MoveManager::Born(const CommandBuffer& commands, Entity entity)
{
    commands.Add(entity, MovableComponent{false});
}

void MoveManager::Born(EntityManager& entities, Entity entity)
{
    entities.Add(entity, MovableComponent{false});
}

void MoveManager::BornCommon(const CommandBuffer& commands, Entity entity, const Engine::Vector3& direction)
{
    commands.Add(entity, MoveCommonComponent{direction});
}

void MoveManager::BornCommon(EntityManager& entities, Entity entity, const Engine::Vector3& direction)
{
    entities.Add(entity, MoveCommonComponent{direction});
}

void MoveManager::BornDirection(const CommandBuffer& commands, Entity entity,
                                const Engine::Vector3& direction)
{
    commands.Add(entity, MoveDirectionComponent{Engine::NormalizeSafe(direction)});
}

void MoveManager::BornDirection(EntityManager& entities, Entity entity, const Engine::Vector3& direction)
{
    entities.Add(entity, MoveDirectionComponent{Engine::NormalizeSafe(direction)});
}

void MoveManager::BornDirection(const CommandBuffer& commands, Entity entity,
                                const Engine::Vector2& direction)
{
    commands.Add(entity, Move2DDirectionComponent{Engine::NormalizeSafe(direction)});
}

void MoveManager::BornDirection(EntityManager& entities, Entity entity, const Engine::Vector2& direction)
{
    entities.Add(entity, Move2DDirectionComponent{Engine::NormalizeSafe(direction)});
}

} // namespace Orvane
