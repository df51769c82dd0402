/*
 * Keeps an entity's permanent speed modifiers and eases the obstacle multiplier that scales its
 * move speed. Adjustments are stored without touching the current speeds, while asking for the
 * speed with a time step advances the multiplier, so repeated calls in a frame ease it further.
 */
#include "game/ground/movement/SpeedComponent.h"

#include <algorithm>

namespace Orvane
{

SpeedComponent SpeedComponent::Birth(float moveSpeed, float turnSpeed)
{
    SpeedComponent speed;
    speed.currentMove = moveSpeed;
    speed.baseMove = moveSpeed;
    speed.currentTurn = turnSpeed;
    speed.baseTurn = turnSpeed;
    return speed;
}

void SpeedComponent::PermanentAdjust(SpeedAdjustMode adjustMode, float adjustValue)
{
    switch (adjustMode)
    {
    case SpeedAdjustMode::AccelRate:
        if (adjustValue > 0.0f)
            accelRate += adjustValue;
        break;
    case SpeedAdjustMode::DecelRate:
        // The strongest wins: 0.2 and then 0.1 leaves 0.2. Zero and negative values are ignored.
        if (adjustValue > 0.0f)
            decelRate = std::max(decelRate, adjustValue);
        break;
    case SpeedAdjustMode::MoveFix:
        fixMove = adjustValue;
        break;
    case SpeedAdjustMode::TurnFix:
        fixTurn = adjustValue;
        break;
    }
}

float SpeedComponent::MoveSpeed(bool obstacle, float deltaTime)
{
    const float target = obstacle ? obstacleRate : 1.0f;
    if (currentRate == target)
        return obstacle ? currentMove * currentRate : currentMove;

    // With `obstacleRate` 2, `obstacleAccel` 4 and a step of 0.1, easing is 0.4 and the multiplier
    // goes from 1 to 1.4.
    const float easing = (obstacle ? obstacleAccel : obstacleDecel) * deltaTime;
    currentRate += (target - currentRate) * easing;
    ClampRate();
    return currentMove * currentRate;
}

void SpeedComponent::ClampRate()
{
    // A long step can overshoot the target. The floor of 1 is applied last, so it wins over a
    // smaller `obstacleRate`.
    currentRate = std::max(std::min(currentRate, obstacleRate), 1.0f);
}

} // namespace Orvane
