#pragma once

#include "engine/math/Random.h"
#include "game/ground/movement/MoveComponents.h"

#include <string>

namespace Orvane
{

/// Positions of formation flights and paths, usable inside jobs.
class MoveUtils final
{
public:
    /// The rectangle of a formation flight, in world coordinates, and how far outside it members enter and
    /// leave.
    struct Formation
    {
        float topBound = 0.0f;
        float bottomBound = 0.0f;
        float leftBound = 0.0f;
        float rightBound = 0.0f;
        float offset = 0.0f;

        std::string Log() const;
    };

    /// A random point on the entry side, one draw; zero for an unknown side.
    static Engine::Vector3 CalculateEntryPosition(Engine::Xorshift& random, const Formation& formation,
                                                  MoveEntryDirection direction);
    static Engine::Vector3 CalculateExitPosition(Engine::Xorshift& random, const Formation& formation,
                                                 MoveExitDirection direction);

    /// The position `elapsed` seconds along the path, hover included, with the side wave of the sinusoidal
    /// modes. `elapsed` is not clamped.
    static Engine::Vector3 CalculatePathPosition(const MovePathComponent& pathData, float elapsed);
};

} // namespace Orvane
