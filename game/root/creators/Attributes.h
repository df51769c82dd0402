#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// Stays on the blob's entity after its destruction, until the blob is freed.
struct AttributeBlobCleanupComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Cleanup;

    Engine::Blob<AttributeBlob> blob;

    void Dispose() { blob.reset(); }
};

/// Gives entities their attribute.
class AttributeManager
{
public:
    AttributeManager() = delete;

    /// Loads the attribute table ahead of the system that reads it.
    static void Perch();

    /// Nothing for 0.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, std::uint8_t attributeID)
    {
        if (attributeID != 0)
            writer.Add(entity, AttributeComponent{attributeID});
    }
};

/// Turns the attribute table into the world's blob when it is created, unless one exists; no work per frame.
class AttributeSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnCreate() override;
};

/// Frees the blob of a destroyed blob entity at the next presentation phase.
class AttributeCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = CleanupSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<AttributeBlobCleanupComponent, Engine::Absent<BaseTag, AttributeBlobComponent>> m_Destroyed{
        *this, Engine::Required};
};

} // namespace Orvane
