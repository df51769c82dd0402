#include "game/sync/EntityTransformManager.h"

#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/sync/TransformSystems.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

void EntityTransformManager::Born(const CommandBuffer& commands, Entity entity, const Parameter& parameter)
{
    commands.Add(entity, TransformInitialComponent{parameter.position});
    commands.Add<TransformResetTag>(entity);
    commands.SetEnabled<TransformResetTag>(entity, false);
}

void EntityTransformManager::Born(EntityManager& entities, Entity entity, const Parameter& parameter)
{
    entities.Add(entity, TransformInitialComponent{parameter.position});
    entities.Add<TransformResetTag>(entity);
    entities.SetEnabled<TransformResetTag>(entity, false);
}

void EntityTransformManager::BornAgent(const CommandBuffer& commands, Entity entity, const Vector3& position,
                                       const Quaternion& rotation, float scale)
{
    commands.Add<TransformAgentTag>(entity);
    commands.Add(entity, TransformSyncComponent{scale, position, rotation});
}

void EntityTransformManager::BornAgent(EntityManager& entities, Entity entity, const Vector3& position,
                                       const Quaternion& rotation, float scale)
{
    entities.Add<TransformAgentTag>(entity);
    entities.Add(entity, TransformSyncComponent{scale, position, rotation});
}

void EntityTransformManager::BornCheck(const CommandBuffer& commands, Entity entity, float interval)
{
    TransformCheckComponent check = TransformCheckComponent::Null();
    check.interval = interval;
    commands.Add(entity, check);
}

void EntityTransformManager::BornCheck(EntityManager& entities, Entity entity, float interval)
{
    TransformCheckComponent check = TransformCheckComponent::Null();
    check.interval = interval;
    entities.Add(entity, check);
}

void EntityTransformManager::BornTeam(const CommandBuffer& commands, Entity entity, std::uint32_t ownerID,
                                      float interval, const Vector3& position, const Quaternion& rotation,
                                      float scale)
{
    if (PlayerSelfDatabase::IsPlayer(ownerID))
        BornCheck(commands, entity, interval);
    else
        BornAgent(commands, entity, position, rotation, scale);
}

void EntityTransformManager::BornTeam(EntityManager& entities, Entity entity, std::uint32_t ownerID,
                                      float interval, const Vector3& position, const Quaternion& rotation,
                                      float scale)
{
    if (PlayerSelfDatabase::IsPlayer(ownerID))
        BornCheck(entities, entity, interval);
    else
        BornAgent(entities, entity, position, rotation, scale);
}

void EntityTransformManager::SyncTransform(std::uint32_t uniqueID, const Vector3& position,
                                           const Quaternion& rotation, float scale)
{
    if (uniqueID == 0)
        return;
    if (TransformAgentSystem* const agents = EntityWorldManager::TryGetSystem<TransformAgentSystem>())
        agents->SyncTransform(uniqueID, position, rotation, scale);
}

} // namespace Orvane
