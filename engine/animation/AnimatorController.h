#pragma once

#include "engine/math/Curve.h"
#include "engine/scene/Asset.h"

#include <map>
#include <span>

namespace Orvane::Engine
{

/// One number over time.
struct AnimationTrack
{
    /// From the animator's object to the one that is animated; empty for that object itself.
    std::string path;
    /// The class of the component. "SceneObject" has the one field "active".
    std::string component = "Transform";
    /// A stored field, or a part of one: "alpha", "color.a". A transform has "position", "rotation" (Euler
    /// angles) and "scale", each with ".x", ".y" and ".z". A bool is true from 0.5.
    std::string field;
    Curve curve;

    ORVANE_TYPE(AnimationTrack, void, path, component, field, curve)
};

/// Sends a message to the animator's object when its state passes that time.
struct AnimationEvent
{
    float time = 0.0f;
    std::string method;

    ORVANE_TYPE(AnimationEvent, void, time, method)
};

/// How long tracks and events run: at least `length` seconds, and up to the last key and event.
float DurationOf(float length, std::span<const AnimationTrack> tracks,
                 std::span<const AnimationEvent> events);

struct AnimatorCondition
{
    enum class Test
    {
        /// For a trigger or a bool.
        IsSet,
        Equals,
        Differs,
        Greater,
        Less,
    };

    std::string parameter;
    Test test = Test::IsSet;
    float value = 0.0f;

    ORVANE_TYPE(AnimatorCondition, void, parameter, test, value)
};
ORVANE_ENUM(AnimatorCondition::Test, IsSet, Equals, Differs, Greater, Less)

/// Is taken when all its conditions hold, and uses up their triggers. Without conditions it is taken when the
/// state has run to its end.
struct AnimatorTransition
{
    /// Empty for any state. Only a trigger leads from there to the state that is already playing.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;

    ORVANE_TYPE(AnimatorTransition, void, from, to, conditions)
};

struct AnimatorState
{
    std::string name;
    bool loop = false;
    /// In seconds. The state lasts at least up to its last key and event.
    float length = 0.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    float Duration() const;

    ORVANE_TYPE(AnimatorState, void, name, loop, length, tracks, events)
};

/// The state machine that animators share; a data asset. It begins in its first state.
class AnimatorController final : public Asset
{
public:
    std::vector<std::string> triggers;
    /// The bool, integer and float parameters with their first values.
    std::map<std::string, double> parameters;
    std::vector<AnimatorState> states;
    /// The first that can be taken wins.
    std::vector<AnimatorTransition> transitions;

    ORVANE_TYPE(AnimatorController, Asset, triggers, parameters, states, transitions)
};

} // namespace Orvane::Engine
