/*
 * Forwards range calls to the steering detection system, which is looked up anew on each call, so
 * no stored pointer can outlive it. Making an entity steerable needs no system: it only adds a
 * component through the caller's writer.
 */
#include "game/movement/SteerManager.h"

#include "game/ground/movement/SteerComponents.h"
#include "game/movement/SteerSystems.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// Null while the system does not exist, so each caller tests the result first.
SteerDetectionSystem* DetectionSystem()
{
    return EntityWorldManager::TryGetSystem<SteerDetectionSystem>();
}

} // namespace

void SteerManager::Born(EntityWriterRef writer, Entity entity)
{
    writer.Add(entity, DirectionalSteerComponent{});
}

void SteerManager::AddDetection(int id, const ObstacleManager::Range& detection)
{
    if (SteerDetectionSystem* system = DetectionSystem())
        system->AddDetection(id, detection);
}

void SteerManager::RemoveDetection(int id)
{
    if (SteerDetectionSystem* system = DetectionSystem())
        system->RemoveDetection(id);
}

void SteerManager::ClearDetection()
{
    if (SteerDetectionSystem* system = DetectionSystem())
        system->ClearDetectionBuffer();
}

} // namespace Orvane
