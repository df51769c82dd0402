#pragma once

#include "game/ground/SpeedAdjustMode.h"

#include <cstdint>

namespace Orvane
{

/// An entity's speeds, per second, and the permanent modifiers they are computed from. Readers take
/// `currentMove` and `currentTurn`; changes arrive as `SpeedAdjustBufElement` requests.
struct SpeedComponent
{
    float currentMove = 0.0f;
    float currentTurn = 0.0f;
    float currentRate = 0.0f; ///< The obstacle multiplier, between 1 and `obstacleRate` once eased.
    float baseMove = 0.0f;
    float baseTurn = 0.0f;
    float accelRate = 0.0f; ///< Permanent accelerations add up.
    float decelRate = 0.0f; ///< Only the strongest permanent deceleration remains.
    float fixMove = 0.0f;
    float fixTurn = 0.0f;
    float obstacleRate = 0.0f;
    float obstacleAccel = 0.0f;
    float obstacleDecel = 0.0f;

    /// The record as `SpeedManager` makes it: current and base speeds given, everything else 0.
    static SpeedComponent Birth(float moveSpeed, float turnSpeed);

    void PermanentAdjust(SpeedAdjustMode adjustMode, float adjustValue);

    /// The move speed with the obstacle multiplier, easing the multiplier towards `obstacleRate` while
    /// `obstacle` is set and back towards 1 otherwise.
    float MoveSpeed(bool obstacle, float deltaTime);
    float MoveSpeed() const { return currentMove; }
    float TurnSpeed() const { return currentTurn; }

private:
    void ClampRate();
};

} // namespace Orvane
