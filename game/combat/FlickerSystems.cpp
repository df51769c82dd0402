/*
 * Runs the flicker as a small state machine stored in FlickerComponent. FlickerHitSystem turns a
 * hit tag into the Hit state, and FlickerSystem advances the state each frame, swapping the
 * entity's position with the parking point and keeping the way back in lastPosition.
 */
#include "game/combat/FlickerSystems.h"

#include "game/ground/SceneMapOrigin.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::uint8_t StateOf(FlickerState state)
{
    return static_cast<std::uint8_t>(state);
}

} // namespace

void FlickerHitSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel(
        [&](Entity entity, int queryIndex, const LocalToWorld&, FlickerComponent& flicker) {
            // A hit during recovery lands here too and starts the recover time over.
            flicker.time = 0.0f;
            flicker.state = StateOf(FlickerState::Hit);
            commands.SetEnabled<FlickerHitTag>(queryIndex, entity, false);
        });
}

void FlickerSystem::Step(FlickerComponent& flicker, Vector3& position, float deltaTime)
{
    // Saves the way back before overwriting the position; the caller sets the new state.
    const auto hide = [&] {
        flicker.lastPosition = position;
        position = SceneMapOriginPos;
        flicker.time = 0.0f;
    };
    const auto show = [&] {
        position = flicker.lastPosition;
        flicker.time = 0.0f;
        flicker.state = StateOf(FlickerState::Shown);
    };
    switch (static_cast<FlickerState>(flicker.state))
    {
    case FlickerState::Shown:
        flicker.time += deltaTime;
        // Time beyond the threshold is dropped, not carried over: with prepareTime 1.0 and steps
        // of 0.4, the entity hides on the third step at 1.2 and the next phase starts from 0.
        if (flicker.time >= flicker.prepareTime)
        {
            hide();
            flicker.state = StateOf(FlickerState::Hidden);
        }
        break;
    case FlickerState::Hidden:
        flicker.time += deltaTime;
        if (flicker.time >= flicker.backTime)
            show();
        break;
    case FlickerState::Hit:
        // Hit while hidden: the way back is the one saved when it vanished, not the parking point.
        if (position != SceneMapOriginPos)
            flicker.lastPosition = position;
        position = SceneMapOriginPos;
        // This step adds no time: with recoverTime 0.5 and steps of 0.25, the entity reappears on
        // the second step after this one.
        flicker.time = 0.0f;
        flicker.state = StateOf(FlickerState::Recovering);
        break;
    case FlickerState::Recovering:
        flicker.time += deltaTime;
        if (flicker.time >= flicker.recoverTime)
            show();
        break;
    }
}

void FlickerSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f))
        return;
    m_Query.ForEachParallel([deltaTime](Entity, int, FlickerComponent& flicker, LocalTransform& transform) {
        Step(flicker, transform.position, deltaTime);
    });
}

} // namespace Orvane
