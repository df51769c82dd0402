#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "kernel/world/ObstacleManager.h"

namespace Orvane
{

/// Makes entities steerable and registers the ranges they are steered inside. Main thread only; the range
/// operations do nothing until the game-logic module has created `SteerDetectionSystem`.
class SteerManager final
{
public:
    /// Steering moves the entity only if it also has a transform and a speed record.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity);

    static void AddDetection(int id, const ObstacleManager::Range& detection);
    static void RemoveDetection(int id);
    static void ClearDetection();
};

} // namespace Orvane
