#pragma once

#include "engine/base/Numeric.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace Orvane::Sample
{

/// The sample field as the module and the sample server both see it: a square of `mc_HalfSide` around the
/// origin in the ground plane (x and z, y up), and units with the unique ids 1 to the unit count. Unit 1 is
/// the local player; odd ids play for team 1 on the left (towards -x), even ids for team 2 on the right.
/// Things placed by cell stand on the field's grid, row `mc_GridID` of the grid table: `mc_GridCells` cells
/// of one unit along x and along z, cell (0, 0) at the corner (`mc_GridCorner`, `mc_GridCorner`).
struct FieldLayout
{
    static constexpr float mc_HalfSide = 18.0f;
    static constexpr std::uint32_t mc_PlayerID = 1;
    static constexpr int mc_DefaultUnits = 200;
    /// The largest field that the sample server and the client are measured for.
    static constexpr int mc_MostUnits = 10000;
    static constexpr std::int32_t mc_HealthLimit = 200;
    /// A unit that falls stands up again this long after, whole, at its start: the server revives it then,
    /// and the client lets it lie as long.
    static constexpr float mc_ReviveSeconds = 5.0f;

    /// The middle of a unit's body above its feet, where bullets fly and strike.
    static constexpr float mc_BodyHeight = 0.5f;

    static constexpr int mc_GridID = 1;
    static constexpr std::int32_t mc_GridCells = 40;
    static constexpr float mc_GridCorner = -20.0f;

    /// A capture flag that the module lays out: where it stands on the ground, and the team that holds it
    /// when the field opens (0 for none). The flags take their unique ids in this order, from the first flag
    /// id of the content; who holds one later is the server's to say.
    struct Flag
    {
        float x = 0.0f;
        float z = 0.0f;
        std::uint8_t team = 0;

        constexpr Engine::Vector3 Position() const { return {x, 0.0f, z}; }
    };
    static constexpr std::array<Flag, 3> mc_Flags{{
        {.x = -3.5f, .z = -3.0f, .team = 1},
        {.x = 0.0f, .z = -4.5f, .team = 0},
        {.x = 3.5f, .z = -3.0f, .team = 2},
    }};

    static constexpr std::uint8_t TeamOf(std::uint32_t uniqueID) { return uniqueID % 2 == 1 ? 1 : 2; }

    /// The cell column (of x) or row (of z) that a field coordinate lies in; the nearest limit of the type
    /// for one beyond its range, and 0 for NaN.
    static constexpr std::int32_t CellOf(float coordinate)
    {
        const float offset = coordinate - mc_GridCorner;
        const auto cell = Engine::Saturate<std::int32_t>(offset);
        const bool below =
            static_cast<float>(cell) > offset && cell > std::numeric_limits<std::int32_t>::min();
        return below ? cell - 1 : cell;
    }

    /// How far from the middle, along any axis, a position from the wire may lie: things fly a little beyond
    /// the field, never this far.
    static constexpr float mc_FarthestFromTheMiddle = 10.0f * mc_HalfSide;

    /// Whether a position that a server sends can be on the field: finite and not far outside it, or not
    /// farther than `beyond` past that.
    static bool IsNearTheField(const Engine::Vector3& position, float beyond = 0.0f)
    {
        const float farthest = mc_FarthestFromTheMiddle + beyond;
        const auto near = [farthest](float coordinate) { return std::abs(coordinate) <= farthest; };
        return near(position.x) && near(position.y) && near(position.z);
    }

    /// The middle of cell (`column`, `row`) on the ground.
    static constexpr Engine::Vector3 CellCentre(std::int32_t column, std::int32_t row)
    {
        return {mc_GridCorner + static_cast<float>(column) + 0.5f, 0.0f,
                mc_GridCorner + static_cast<float>(row) + 0.5f};
    }

    /// Where something that is to stand at `position` stands, when `blocked(column, row)` tells the cells of
    /// the grid that nothing stands on: there when its cell is free, else at the centre of the nearest free
    /// cell, found in rings of cells outward. The module and the sample server both place by this rule.
    template <class Blocked>
    static Engine::Vector3 FreePlace(const Engine::Vector3& position, const Blocked& blocked)
    {
        const std::int32_t column = CellOf(position.x);
        const std::int32_t row = CellOf(position.z);
        const auto free = [&blocked](std::int32_t x, std::int32_t y) {
            return x >= 0 && x < mc_GridCells && y >= 0 && y < mc_GridCells && !blocked(x, y);
        };
        if (free(column, row) || column < 0 || column >= mc_GridCells || row < 0 || row >= mc_GridCells)
            return position;
        for (std::int32_t ring = 1; ring < mc_GridCells; ++ring)
        {
            std::optional<Engine::Vector3> nearest;
            for (std::int32_t dx = -ring; dx <= ring; ++dx)
            {
                for (std::int32_t dy = -ring; dy <= ring; ++dy)
                {
                    const bool onRing = dx == -ring || dx == ring || dy == -ring || dy == ring;
                    if (!onRing || !free(column + dx, row + dy))
                        continue;
                    const Engine::Vector3 centre = CellCentre(column + dx, row + dy);
                    if (!nearest || glm::distance(centre, position) < glm::distance(*nearest, position))
                        nearest = centre;
                }
            }
            if (nearest)
                return *nearest;
        }
        return position;
    }

    /// Where a unit stands when the field opens: the player in the middle, the others scattered over their
    /// team's half, the same on every machine.
    static Engine::Vector3 StartOf(std::uint32_t uniqueID)
    {
        if (uniqueID == mc_PlayerID)
            return Engine::Vector3(0.0f);
        Engine::Xorshift random(uniqueID * 2654435761u);
        const float side = TeamOf(uniqueID) == 1 ? -1.0f : 1.0f;
        const float x = side * random.NextFloat(1.5f, mc_HalfSide - 1.0f);
        const float z = random.NextFloat(-mc_HalfSide + 1.0f, mc_HalfSide - 1.0f);
        return Engine::Vector3(x, 0.0f, z);
    }
};

} // namespace Orvane::Sample
