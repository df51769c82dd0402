#pragma once

namespace Orvane::Engine
{

/// For a component that must react when an animation has written to its fields behind its setters.
struct AnimationTarget
{
    virtual ~AnimationTarget() = default;
    virtual void OnAnimated() = 0;
};

} // namespace Orvane::Engine
