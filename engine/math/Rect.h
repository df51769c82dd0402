#pragma once

#include "engine/math/Vector.h"

namespace Orvane::Engine
{

/// An upright rectangle, given by its lowest corner and its size.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect FromMinMax(const Vector2& min, const Vector2& max)
    {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {XMax(), YMax()}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return Min() + Size() / 2.0f; }

    /// The lower edges belong to the rectangle, the upper ones do not.
    bool Contains(const Vector2& point) const
    {
        return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
    }

    /// Rectangles that only touch do not overlap.
    bool Overlaps(const Rect& other) const
    {
        return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
    }

    /// The common part, which has no area when there is none.
    Rect Intersection(const Rect& other) const
    {
        const Vector2 min = glm::max(Min(), other.Min());
        return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
    }

    bool operator==(const Rect&) const = default;
};

ORVANE_EXTERNAL_TYPE(Rect, x, y, width, height)

} // namespace Orvane::Engine
