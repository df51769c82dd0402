/*
 * Adds the components that decide how an entity takes part in transform syncing, and passes
 * received transforms on to the agent system. BornTeam picks between the two roles by owner, while
 * Born separately prepares an entity for resets.
 */
#include "game/sync/EntityTransformManager.h"

#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/sync/TransformSystems.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

void EntityTransformManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add(entity, TransformInitialComponent{parameter.position});
    // The tag is added first and then switched off, so the entity carries it from birth without
    // asking for a reset; enabling it later needs no new component.
    writer.Add<TransformResetTag>(entity);
    writer.SetEnabled<TransformResetTag>(entity, false);
}

void EntityTransformManager::BornAgent(EntityWriterRef writer, Entity entity, const Vector3& position,
                                       const Quaternion& rotation, float scale)
{
    writer.Add<TransformAgentTag>(entity);
    writer.Add(entity, TransformSyncComponent{scale, position, rotation});
}

void EntityTransformManager::BornCheck(EntityWriterRef writer, Entity entity, float interval)
{
    // Starts from the null value so that every field but the interval holds its defined empty
    // state.
    TransformCheckComponent check = TransformCheckComponent::Null();
    check.interval = interval;
    writer.Add(entity, check);
}

void EntityTransformManager::BornTeam(EntityWriterRef writer, Entity entity, std::uint32_t ownerID,
                                      float interval, const Vector3& position, const Quaternion& rotation,
                                      float scale)
{
    if (PlayerSelfDatabase::IsPlayer(ownerID))
        BornCheck(writer, entity, interval);
    else
        BornAgent(writer, entity, position, rotation, scale);
}

void EntityTransformManager::SyncTransform(std::uint32_t uniqueID, const Vector3& position,
                                           const Quaternion& rotation, float scale)
{
    if (uniqueID == 0)
        return;
    // The system is looked up on each call because the world may not exist when a message arrives;
    // the transform is then dropped, not kept for later.
    if (TransformAgentSystem* const agents = EntityWorldManager::TryGetSystem<TransformAgentSystem>())
        agents->SyncTransform(uniqueID, position, rotation, scale);
}

} // namespace Orvane
