#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The entity's attribute, a row and column of the damage multipliers; entities without one lack it.
struct AttributeComponent
{
    std::uint8_t id = 0;
};

/// The damage multipliers of the attribute table: entry n × i + j is attribute i attacking attribute j.
struct AttributeBlob
{
    std::int32_t attributeCount = 0;
    std::vector<float> multipliers;

    /// 1 where the index falls outside the grid.
    float Multiplier(std::uint8_t attacker, std::uint8_t target) const
    {
        const std::int64_t index = std::int64_t{attributeCount} * attacker + target;
        return index >= 0 && index < static_cast<std::int64_t>(multipliers.size())
                   ? multipliers[static_cast<std::size_t>(index)]
                   : 1.0f;
    }
};

/// The world's one blob of multipliers.
struct AttributeBlobComponent
{
    Engine::Blob<AttributeBlob> blob;
};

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
