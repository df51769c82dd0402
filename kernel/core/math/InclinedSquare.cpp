/*
 * Tests turned rectangles against each other by plain range checks. `Refresh` works out the
 * corners, then turns them about the origin until the edges follow the axes, and the tests read
 * only those. The origin is shared, so corners of different rectangles can be compared.
 */
#include "kernel/core/math/InclinedSquare.h"

namespace Orvane
{

using namespace Engine;

void InclinedSquare::Refresh(const Vector2& worldPos, const Vector2& size)
{
    const Vector2 right = Vector2(1.0f, -1.0f) * (size.x * 0.5f * mc_Sin45);
    const Vector2 up(size.y * 0.5f * mc_Sin45);
    m_WorldCorners = {worldPos + up - right, worldPos + up + right, worldPos - up + right,
                      worldPos - up - right};
    std::ranges::transform(m_WorldCorners, m_LocalCorners.begin(), [](const Vector2& corner) {
        return mc_Sin45 * Vector2(corner.x + corner.y, corner.y - corner.x);
    });
}

bool InclinedSquare::IsOverlaps(const InclinedSquare& lhs, const InclinedSquare& rhs)
{
    return std::ranges::any_of(rhs.m_LocalCorners,
                               [&](const Vector2& corner) { return lhs.HoldsLocal(corner); });
}

bool InclinedSquare::Contains(const InclinedSquare& square) const
{
    return std::ranges::all_of(square.m_LocalCorners,
                               [&](const Vector2& corner) { return HoldsLocal(corner); });
}

bool InclinedSquare::HoldsLocal(const Vector2& point) const
{
    // Corner 2 holds both minima, corners 1 and 0 the maxima: a size of 4 by 2 at the origin spans
    // about -1 to 1 in x and -2 to 2 in y.
    return point.x >= m_LocalCorners[2].x && point.x <= m_LocalCorners[1].x &&
           point.y >= m_LocalCorners[2].y && point.y <= m_LocalCorners[0].y;
}

} // namespace Orvane
