/*
 * Combines nothing itself, but supplies the two signals behind `Pause`: a stored flag, false until
 * it is set, and the engine's current time scale.
 */
#include "kernel/core/runtime/PauseState.h"

#include "engine/base/Immortal.h"
#include "engine/scene/FrameTime.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    bool pause = false;
};

} // namespace

bool PauseState::TimeScalePause()
{
    return FrameTime::Scale() <= mc_TSPause;
}

bool PauseState::ApplicationPause()
{
    return Immortal<State>().pause;
}

void PauseState::SetApplicationPause(bool pause)
{
    Immortal<State>().pause = pause;
}

} // namespace Orvane
