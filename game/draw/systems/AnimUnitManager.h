#pragma once

#include "engine/base/Type.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <string_view>

namespace Orvane
{

/// The names and constants of sprite animation units, and the eight directions that a unit can face.
class AnimUnitManager
{
public:
    /// The eight facings, counter-clockwise from the right.
    enum class Direction : std::int32_t
    {
        Right = 0,
        RightUp = 1,
        Up = 2,
        LeftUp = 3,
        Left = 4,
        LeftDown = 5,
        Down = 6,
        RightDown = 7,
    };

    enum class DataLocation : std::int32_t
    {
        Assets = 0,
        Resources = 1,
    };

    /// The characters allowed in a unit's name.
    static constexpr std::string_view VALID_NAME =
        "abcdefghijklmnopqrstuvxywzABCDEFGHIJKLMNOPQRSTUVXYWZ0123456789_";
    static constexpr std::string_view ANIM_EXTENSION = "hka";
    static constexpr std::string_view ANIM_TYPE_EXTENSION = "hkt";
    static constexpr DataLocation DATA_LOCATION = DataLocation::Resources;
    static constexpr float mc_RadToDeg = 57.29578f;

    AnimUnitManager() = delete;
};
ORVANE_ENUM(AnimUnitManager::Direction, Right, RightUp, Up, LeftUp, Left, LeftDown, Down, RightDown)
ORVANE_ENUM(AnimUnitManager::DataLocation, Assets, Resources)

} // namespace Orvane
