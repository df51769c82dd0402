#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"

namespace Orvane::Engine
{

/// One of nine places in a rectangle.
enum class Alignment
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
ORVANE_ENUM(Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight)

enum class LineAlignment
{
    Left,
    Center,
    Right,
};
ORVANE_ENUM(LineAlignment, Left, Center, Right)

/// The share of the spare room that goes to the left (x) and above (y): 0, 0.5 or 1.
inline Vector2 LeadingShare(Alignment alignment)
{
    const int place = static_cast<int>(alignment);
    return Vector2(place % 3, place / 3) * 0.5f;
}

} // namespace Orvane::Engine
