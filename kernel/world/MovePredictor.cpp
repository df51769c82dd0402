/*
 * Estimates where a moving target can be met, from the last two timed positions registered for it.
 * `Register` shifts the samples of a known target or starts a new element, and `PredictPosition`
 * derives a velocity from them and asks `TrajectoryUtils` for the meeting time. All elements live
 * in one shared map, which single-target mode empties whenever an unknown id is registered.
 */
#include "kernel/world/MovePredictor.h"

#include "engine/base/Immortal.h"
#include "kernel/core/math/TrajectoryUtils.h"

#include <unordered_map>

namespace Orvane
{
namespace
{

// Compared with a squared length, so the distance it stands for is 1e-5.
constexpr float mc_StillSquared = 1e-5f * 1e-5f;

struct PredictorState
{
    bool single = true;
    std::unordered_map<std::uint32_t, MovePredictor::Element> elements;
};

PredictorState& State()
{
    return Engine::Immortal<PredictorState>();
}

} // namespace

// The current sample must move to the last one before it is overwritten.
void MovePredictor::Element::RefreshPosition(float time, const Engine::Vector3& position)
{
    lastTime = currentTime;
    lastPosition = currentPosition;
    currentTime = time;
    currentPosition = position;
}

bool MovePredictor::Element::PredictPosition(const Engine::Vector3& origin, float speed, float offset,
                                             Engine::Vector3& resultPos) const
{
    // Rejects the initial −1 as well as equal or reversed times, so the division below has a
    // positive divisor. Written with negations so that NaN fails too.
    if (!(lastTime > 0.0f) || !(lastTime < currentTime))
    {
        resultPos = Engine::Vector3(0.0f);
        return false;
    }
    const Engine::Vector3 moved = currentPosition - lastPosition;
    if (Engine::LengthSquared(moved) < mc_StillSquared)
    {
        resultPos = currentPosition;
        return true;
    }
    const Engine::Vector3 velocity = moved / (currentTime - lastTime);
    const float time = TrajectoryUtils::CalculateMoveTime(currentPosition - origin, velocity, speed);
    // For samples x = 0 at 10 s and x = 1 at 10.5 s the velocity is 2; with a meeting time of 3
    // and an offset of 0.2 the result is 1 + 2 × 3.2 = 7.4.
    resultPos = time > 0.0f ? currentPosition + velocity * (time + offset) : currentPosition;
    return true;
}

void MovePredictor::Exit()
{
    State().elements.clear();
}

void MovePredictor::SingleOn()
{
    State().single = true;
}

void MovePredictor::SingleOff()
{
    State().single = false;
}

void MovePredictor::Register(std::uint32_t uniqueID, float time, const Engine::Vector3& position)
{
    PredictorState& state = State();
    // Known targets are handled before the single-mode clear, which would otherwise wipe the
    // sample the velocity needs.
    if (const auto known = state.elements.find(uniqueID); known != state.elements.end())
    {
        known->second.RefreshPosition(time, position);
        return;
    }
    if (state.single)
        state.elements.clear();
    state.elements.emplace(uniqueID, Element{uniqueID, time, -1.0f, position, position});
}

void MovePredictor::Unregister(std::uint32_t uniqueID)
{
    State().elements.erase(uniqueID);
}

bool MovePredictor::PredictPosition(std::uint32_t uniqueID, const Engine::Vector3& origin, float speed,
                                    float offset, Engine::Vector3& resultPos)
{
    const auto known = State().elements.find(uniqueID);
    if (known == State().elements.end())
    {
        resultPos = Engine::Vector3(0.0f);
        return false;
    }
    return known->second.PredictPosition(origin, speed, offset, resultPos);
}

bool MovePredictor::Contains(std::uint32_t uniqueID)
{
    return State().elements.contains(uniqueID);
}

} // namespace Orvane
