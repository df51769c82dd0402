#pragma once

#include <cstdint>

namespace Orvane::Engine
{

/// Decides who may touch whom. The default touches everything.
struct CollisionFilter
{
    std::uint32_t belongsTo = ~0u;
    std::uint32_t collidesWith = ~0u;
    /// Overrules the masks between two that share it: above 0 they always touch, below 0 never.
    std::int32_t groupIndex = 0;

    /// Each side must list a layer of the other.
    constexpr bool Accepts(const CollisionFilter& other) const
    {
        if (groupIndex != 0 && groupIndex == other.groupIndex)
            return groupIndex > 0;
        return (belongsTo & other.collidesWith) != 0 && (other.belongsTo & collidesWith) != 0;
    }

    bool operator==(const CollisionFilter&) const = default;
};

} // namespace Orvane::Engine
