#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "game/ground/sync/TransformComponents.h"

namespace Orvane
{

/// Makes entities networked: the local user's own entities report their transforms, every other one follows
/// the transforms that the server sends. Each born operation records into a command buffer or changes the
/// entity at once; none adds the unique id or the transform that the systems also need.
class EntityTransformManager
{
public:
    struct Parameter
    {
        Engine::Vector3 position{0.0f};
    };

    /// Records the position to return to on a reset.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    static void BornAgent(Engine::EntityWriterRef writer, Engine::Entity entity,
                          const Engine::Vector3& position, const Engine::Quaternion& rotation, float scale);

    static void BornCheck(Engine::EntityWriterRef writer, Engine::Entity entity, float interval);

    /// Born as a reporting entity when `ownerID` is the local user, else as an agent of the given transform.
    /// An entity without an owner (0) is always an agent.
    static void BornTeam(Engine::EntityWriterRef writer, Engine::Entity entity, std::uint32_t ownerID,
                         float interval, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                         float scale);

    /// Hands a transform received for `uniqueID` to its agent at the next update of the agents. Dropped for
    /// id 0, and while the world or the mailbox is missing.
    static void SyncTransform(std::uint32_t uniqueID, const Engine::Vector3& position,
                              const Engine::Quaternion& rotation, float scale);
};

} // namespace Orvane
