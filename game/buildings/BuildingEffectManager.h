#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// Keeps one effect of the default effect pool at each building that has one, by the building's unique id.
class BuildingEffectManager
{
public:
    BuildingEffectManager() = delete;

    static void Initialize() {}

    /// Borrows effect `effectID` for the building and places it; nothing for id 0 or an effect id below 1.
    /// A second effect for the same building is refused with an error.
    static void AddEffect(std::uint32_t uniqueID, std::int32_t effectID, const Engine::Vector3& position,
                          const Engine::Quaternion& rotation);

    /// Returns the building's effect to the pool.
    static void RemoveEffect(std::uint32_t uniqueID);

    /// Returns every effect to the pool.
    static void Exit();

    /// Whether the building has an effect, or one on its way from the pool.
    static bool HasEffect(std::uint32_t uniqueID);
};

} // namespace Orvane
