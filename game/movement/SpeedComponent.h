#pragma once

#include "engine/ecs/Entity.h"

namespace Orvane
{

/// An entity's speeds of moving and turning, their bases and what adjusts them.
struct SpeedComponent
{
    float currentMove = 0.0f;
    float currentTurn = 0.0f;
    float currentRate = 0.0f;
    float baseMove = 0.0f;
    float baseTurn = 0.0f;
    float accelRate = 0.0f;
    float decelRate = 0.0f;
    float fixMove = 0.0f;
    float fixTurn = 0.0f;
    float obstacleRate = 0.0f;
    float obstacleAccel = 0.0f;
    float obstacleDecel = 0.0f;
};

} // namespace Orvane
