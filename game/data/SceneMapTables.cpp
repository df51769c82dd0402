/*
 * Picks a spawn node's offset from its threshold table by camera size.
 */
#include "game/data/SceneMapTables.h"

#include "kernel/core/log/LogManager.h"

#include <cmath>
#include <fmt/format.h>

namespace Orvane::inline Data
{

Engine::Vector2 SpawnNodeSOData::GetOffset(float oSize) const
{
    if (offset.empty() || !std::isfinite(oSize))
        return Engine::Vector2(0.0f);
    // Halfway values go to the even neighbour.
    const double nearest = std::nearbyint(static_cast<double>(oSize));
    for (const auto& [key, value] : offset)
    {
        // The first match in table order wins, so keys must ascend. With keys 5 and 10, size 5.4
        // rounds to 5 and takes the value of 10.
        if (static_cast<double>(key) > nearest)
        {
            LogManager::Debug(fmt::format("SpawnNodeSOData find offset: {} ->[ {} - ({}, {}) ]", oSize, key,
                                          value.x, value.y));
            return value;
        }
    }
    return Engine::Vector2(0.0f);
}

} // namespace Orvane::inline Data
