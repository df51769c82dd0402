#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// Where to aim so that a projectile of a given speed meets a moving target. Weapons register where each
/// target was and when, in game time; in single-target mode a new target makes the predictor forget the
/// others. Main thread only.
class MovePredictor
{
public:
    /// The last two samples of one target; `lastTime` is −1 until a second one arrives.
    struct Element
    {
        std::uint32_t uniqueID = 0;
        float currentTime = 0.0f;
        float lastTime = -1.0f;
        Engine::Vector3 currentPosition{0.0f};
        Engine::Vector3 lastPosition{0.0f};

        void RefreshPosition(float time, const Engine::Vector3& position);

        /// See `MovePredictor::PredictPosition`.
        bool PredictPosition(const Engine::Vector3& origin, float speed, float offset,
                             Engine::Vector3& resultPos) const;
    };

    MovePredictor() = delete;

    static void Initialize() {}
    static void Exit();
    static void SingleOn();
    static void SingleOff();

    static void Register(std::uint32_t uniqueID, float time, const Engine::Vector3& position);
    static void Unregister(std::uint32_t uniqueID);

    /// False and zero without two samples in time order. A target standing still, or one that cannot be met,
    /// gives its current position; otherwise the meeting point, led on by `offset` seconds.
    static bool PredictPosition(std::uint32_t uniqueID, const Engine::Vector3& origin, float speed,
                                float offset, Engine::Vector3& resultPos);

    static bool Contains(std::uint32_t uniqueID);
};

} // namespace Orvane
