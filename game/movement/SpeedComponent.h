#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// What a speed request changes. There is no value 0; any other value changes nothing.
enum class SpeedAdjustMode : std::int32_t
{
    AccelRate = 1,
    DecelRate = 2,
    MoveFix = 3,
    TurnFix = 4,
};
ORVANE_ENUM(SpeedAdjustMode, AccelRate, DecelRate, MoveFix, TurnFix)

/// Whether a speed request is folded into the record or kept for a time.
enum class SpeedAdjustValid : std::int32_t
{
    Permanent = 0,
    Time = 1,
};
ORVANE_ENUM(SpeedAdjustValid, Permanent, Time)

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
