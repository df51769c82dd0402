#pragma once

#include "engine/ecs/Entity.h"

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

} // namespace Orvane
