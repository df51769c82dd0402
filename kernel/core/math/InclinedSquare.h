#pragma once

#include "engine/math/Vector.h"

#include <array>

namespace Orvane
{

/// A rectangle that is turned 45 degrees clockwise about its centre. Its edges belong to it.
class InclinedSquare
{
public:
    static constexpr float mc_Sin45 = 0.70721f;

    InclinedSquare(const Engine::Vector2& worldPos, const Engine::Vector2& size) { Refresh(worldPos, size); }

    void Refresh(const Engine::Vector2& worldPos, const Engine::Vector2& size);

    /// The turned top left, top right, bottom right and bottom left.
    const std::array<Engine::Vector2, 4>& Corners() const { return m_WorldCorners; }

    /// Whether either holds a corner of the other; two that cross like a plus sign do not overlap.
    bool Overlaps(const InclinedSquare& square) const
    {
        return IsOverlaps(*this, square) || IsOverlaps(square, *this);
    }

    /// Whether `lhs` holds a corner of `rhs`.
    static bool IsOverlaps(const InclinedSquare& lhs, const InclinedSquare& rhs);

    bool Contains(const InclinedSquare& square) const;

private:
    bool HoldsLocal(const Engine::Vector2& point) const;

    std::array<Engine::Vector2, 4> m_WorldCorners;
    /// Turned 45 degrees further, about the origin, where the edges run along the axes.
    std::array<Engine::Vector2, 4> m_LocalCorners;
};

} // namespace Orvane
