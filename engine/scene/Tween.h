#pragma once

#include "engine/base/Action.h"
#include "engine/scene/Object.h"

namespace Orvane::Engine
{

enum class Ease
{
    Linear,
    OutQuad,
    OutCubic,
    InOutSine,
    OutBack, ///< Overshoots the end a little.
    InOutBack,
};

float ApplyEase(Ease ease, float t);

/// A change over time that belongs to an object and ends, without completing, when that is destroyed.
///
///     Tween::Run(transform, from, to, 0.5f, Action(&transform, &Transform::SetLocalScale))
///         .SetEase(Ease::OutBack)
///         .OnComplete({this, &Popup::Opened});
///
/// It moves once a frame, for the first time in the frame after its start. The handle owns nothing.
class Tween
{
public:
    Tween() = default;

    /// `apply` gets the eased progress, and exactly 1 in its last call. It may use `target` unchecked.
    static Tween Run(Ref<Object> target, float duration, Action<float> apply);

    /// `apply` gets values from `from` to `to`.
    template <class T, class Apply>
    static Tween Run(Ref<Object> target, T from, T to, float duration, Apply apply)
    {
        return Run(target, duration, [=](float t) { apply(from * (1.0f - t) + to * t); });
    }

    /// Stops, without completing them, all tweens of the object.
    static void StopAll(Ref<Object> target);

    /// `OutQuad` unless set.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    Tween UseUnscaledTime() const;
    Tween OnComplete(Action<> completed) const;

    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    void Stop() const;
    /// Jumps to the end and runs the completion, as if the time had run out; nothing once it is over.
    void Complete() const;

    struct State;

private:
    std::weak_ptr<State> m_State;
};

} // namespace Orvane::Engine
