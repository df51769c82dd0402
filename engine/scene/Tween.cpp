/*
 * Advances all running tweens once per frame in the animation phase. `Run` puts a shared state
 * into the one `Tweens` list and returns a handle that refers to it weakly, so the setters do
 * nothing once the state has been dropped. Stopping only sets a flag; the states are erased after
 * the next pass, which lets callbacks start and stop tweens.
 */
#include "engine/scene/Tween.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"

#include <numbers>

namespace Orvane::Engine
{

struct Tween::State
{
    bool IsRunning() const { return !over && target; }

    void Advance()
    {
        // Absorbs rounding in the summed frame times, which could otherwise cost an extra frame at
        // the end.
        constexpr double tolerance = 1e-6;
        elapsed += unscaled ? FrameTime::UnscaledDelta() : FrameTime::Delta();
        if (elapsed < delay)
            return;

        // A duration of 0 is over at once, so the division below never sees it. With delay 0.2,
        // duration 0.5 and elapsed 0.45 the progress is 0.5, which `OutQuad` turns into 0.75.
        over = !(elapsed + tolerance < delay + duration);
        if (!over)
            return apply(ApplyEase(ease, static_cast<float>((elapsed - delay) / duration)));
        apply(1.0f);
        // The last `apply` may have destroyed the target, and then the completion must not run.
        if (target)
            completed();
    }

    // `Run` fills the first three fields by position, so their order matters.
    Ref<Object> target;
    Action<float> apply;
    double duration = 0;
    int startFrame = FrameTime::Count();
    Action<> completed;
    Ease ease = Ease::OutQuad;
    double delay = 0;
    double elapsed = 0;
    bool unscaled = false;
    bool over = false;
};

namespace
{

struct Tweens
{
    Tweens() { MainLoop::On(Phase::Animation).Add({this, &Tweens::Advance}); }

    void Advance()
    {
        // The size is read anew each time. A tween started by a callback is reached but skipped,
        // because its start frame is the current one.
        for (std::size_t i = 0; i < states.size(); ++i)
        {
            Tween::State& state = *states[i];
            if (state.IsRunning() && state.startFrame != FrameTime::Count())
                RunGuarded(&Tween::State::Advance, state);
        }
        std::erase_if(states, [](const auto& state) { return !state->IsRunning(); });
    }

    std::vector<std::shared_ptr<Tween::State>> states;
};

// `Field` is deduced from the member pointer alone, so `SetDelay` can pass a float for a double.
template <class Field>
void Set(const std::weak_ptr<Tween::State>& state, Field Tween::State::*field,
         std::type_identity_t<Field> value)
{
    if (const auto held = state.lock())
        (*held).*field = std::move(value);
}

// Dips below 0 before rising: t = 0.5 with overshoot 1.70158 gives about -0.088.
float InBack(float t, float overshoot)
{
    return t * t * ((overshoot + 1.0f) * t - overshoot);
}

} // namespace

float ApplyEase(Ease ease, float t)
{
    // Each of these overshoots by a tenth of the way.
    constexpr float overshoot = 1.70158f;
    // `InOutBack` halves the curve, so each half needs a dip twice as deep to still overshoot by a
    // tenth.
    constexpr float halfwayOvershoot = overshoot * 1.525f;
    switch (ease)
    {
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::OutCubic:
        return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Ease::InOutSine:
        return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    case Ease::OutBack:
        // `InBack` mirrored in time and value, which moves the dip past the end.
        return 1.0f - InBack(1.0f - t, overshoot);
    case Ease::InOutBack:
        return t < 0.5f ? 0.5f * InBack(2.0f * t, halfwayOvershoot)
                        : 1.0f - 0.5f * InBack(2.0f - 2.0f * t, halfwayOvershoot);
    default:
        return t;
    }
}

Tween Tween::Run(Ref<Object> target, float duration, Action<float> apply)
{
    Tween tween;
    tween.m_State = Immortal<Tweens>().states.emplace_back(new State{target, std::move(apply), duration});
    return tween;
}

void Tween::StopAll(Ref<Object> target)
{
    for (const auto& state : Immortal<Tweens>().states)
        state->over |= state->target == target;
}

Tween Tween::SetEase(Ease ease) const
{
    Set(m_State, &State::ease, ease);
    return *this;
}

Tween Tween::SetDelay(float seconds) const
{
    Set(m_State, &State::delay, seconds);
    return *this;
}

Tween Tween::UseUnscaledTime() const
{
    Set(m_State, &State::unscaled, true);
    return *this;
}

Tween Tween::OnComplete(Action<> completed) const
{
    Set(m_State, &State::completed, std::move(completed));
    return *this;
}

bool Tween::IsRunning() const
{
    const auto state = m_State.lock();
    return state && state->IsRunning();
}

void Tween::Stop() const
{
    Set(m_State, &State::over, true);
}

void Tween::Complete() const
{
    const auto state = m_State.lock();
    if (!state || !state->IsRunning())
        return;
    // Set before the callbacks, so that a `Complete` from within them returns early.
    state->over = true;
    state->apply(1.0f);
    if (state->target)
        state->completed();
}

} // namespace Orvane::Engine
