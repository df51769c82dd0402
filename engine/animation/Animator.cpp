/*
 * Plays the states of a controller on one object: it moves time forward, writes the track values
 * and sends the events. All enabled animators share one list and one listener on the animation
 * phase, and `AdvanceAll` steps each of them from there. A step enters the first state if none is
 * playing, takes at most one transition, writes the tracks and only then sends the events that the
 * step has passed. What is playing lives in a `Playback`, which every `Enter` replaces as a whole.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/TrackBinding.h"
#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/math/Scalar.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"

#include <boost/crc.hpp>

namespace Orvane::Engine
{
namespace
{

struct State
{
    std::vector<Ref<Animator>> enabled;
    // Set by the first animator that is enabled and not cleared here, so `AdvanceAll` is
    // registered once.
    bool isListening = false;
};

/// Whether a step over the times above `from` and up to `to` passes the event, in any round of a loop.
bool Passes(const AnimationEvent& event, double from, double to, double loopLength)
{
    // Finds the last round in which the event is due by `to`. With an event at 0.25, a loop of 1
    // and a step from 2 to 3.5, that is round 3 and the moment 3.25, which is passed. A step over
    // several rounds still sends the event once.
    const double rounds =
        loopLength > 0.0 && to > event.time ? std::floor((to - event.time) / loopLength) : 0.0;
    const double moment = event.time + rounds * loopLength;
    return from < moment && moment <= to;
}

} // namespace

struct Animator::Playback
{
    // Points into the controller's `states`, so it holds only while that list stays as it is.
    const AnimatorState& state;
    float duration = 0.0f;
    // One for each track of the state, in the same order, as `Advance` pairs them by index.
    std::vector<Action<float>> writers;
    /// Absent until the first step, which also passes the events at 0.
    std::optional<double> time;
};

AnimatorParameter::AnimatorParameter(std::string_view name)
{
    boost::crc_32_type crc;
    crc.process_bytes(name.data(), name.size());
    // The shift leaves 31 bits, which fit an `int` without touching its sign.
    hash = int(crc.checksum() >> 1);
}

// Starts over even with the same controller, but keeps the parameter values that were set.
void Animator::SetController(Ref<AnimatorController> controller)
{
    m_Controller = controller;
    m_Playback.reset();
}

int Animator::GetInteger(AnimatorParameter id) const
{
    return Saturate<int>(ValueOf(id));
}

// A value that was set wins over the controller's first value; a parameter known to neither reads
// as 0.
double Animator::ValueOf(AnimatorParameter id) const
{
    if (const auto found = m_Values.find(id.hash); found != m_Values.end())
        return found->second;
    if (!m_Controller)
        return 0.0;
    for (const auto& [name, value] : m_Controller->parameters)
    {
        if (Hash(name) == id.hash)
            return value;
    }
    return 0.0;
}

std::string Animator::StateName() const
{
    return m_Playback && m_Controller ? m_Playback->state.name : std::string();
}

void Animator::OnEnable()
{
    State& state = Immortal<State>();
    if (!std::exchange(state.isListening, true))
        MainLoop::On(Phase::Animation).Add(&Animator::AdvanceAll);
    state.enabled.push_back(this);
}

void Animator::OnDisable()
{
    std::erase(Immortal<State>().enabled, this);
    // With the object still active, only the component was switched off: state and parameters
    // stay, and it goes on from there.
    if (Owner().IsActiveInHierarchy())
        return;
    m_Playback.reset();
    m_Values.clear();
}

void Animator::AdvanceAll()
{
    // Walks a copy, because an event may enable or disable animators during the loop. Each one is
    // therefore checked again before its turn.
    for (const Ref<Animator>& animator : std::vector(Immortal<State>().enabled))
    {
        if (animator && animator->IsActiveAndEnabled())
            RunGuarded(&Animator::Advance, *animator, FrameTime::Delta());
    }
}

void Animator::Advance(float seconds)
{
    if (!m_Controller || m_Controller->states.empty())
        return;
    if (!m_Playback)
        Enter(m_Controller->states.front());
    TakeTransition();

    // Keeps the playback alive to the end of the step, even if an event calls `Play` or
    // `SetController`.
    const std::shared_ptr<Playback> playback = m_Playback;
    const AnimatorState& state = playback->state;
    // -1 lies before every event at 0, so the first step passes those too. Time itself still
    // counts from 0.
    const double from = playback->time.value_or(-1.0);
    const double to = std::max(from, 0.0) + (m_Speed > 0.0f ? seconds * m_Speed : 0.0f);
    const double loopLength = state.loop ? playback->duration : 0.0;
    playback->time = to;

    const auto time = float(loopLength > 0.0 ? std::fmod(to, loopLength) : to);
    for (std::size_t index = 0; index < state.tracks.size(); ++index)
        playback->writers[index](state.tracks[index].curve.Evaluate(time));
    for (const AnimationEvent& event : state.events)
    {
        // Once an event has led to another state, the remaining events of the old one are dropped.
        if (m_Playback == playback && Passes(event, from, to, loopLength))
            Owner().SendMessage(event.method);
    }
}

void Animator::TakeTransition()
{
    const auto& transitions = m_Controller->transitions;
    const auto transition = std::ranges::find_if(transitions, std::bind_front(&Animator::CanTake, this));
    if (transition == transitions.end())
        return;

    const auto target = std::ranges::find(m_Controller->states, transition->to, &AnimatorState::name);
    if (target == m_Controller->states.end())
    {
        // Switching off keeps the same error from coming back every frame.
        SetEnabled(false);
        return Console::Error(fmt::format("{} has no state \"{}\".", m_Controller->Name(), transition->to));
    }
    for (const AnimatorCondition& condition : transition->conditions)
    {
        if (IsTrigger(condition))
            ResetTrigger(condition.parameter);
    }
    Enter(*target);
}

bool Animator::CanTake(const AnimatorTransition& transition) const
{
    const std::string& present = m_Playback->state.name;
    const auto& conditions = transition.conditions;
    if (!transition.from.empty() && transition.from != present)
        return false;
    // Without a trigger to use up, such a transition would restart its own state in each frame in
    // which its conditions hold.
    if (transition.from.empty() && transition.to == present &&
        std::ranges::none_of(conditions, std::bind_front(&Animator::IsTrigger, this)))
        return false;
    // A missing time compares as less than any number, so a state gets at least one step before it
    // can end. Time is not wrapped for loops, so a looping state may leave after its first round.
    if (conditions.empty())
        return m_Playback->time >= double(m_Playback->duration);
    return std::ranges::all_of(conditions, std::bind_front(&Animator::Holds, this));
}

bool Animator::IsTrigger(const AnimatorCondition& condition) const
{
    return std::ranges::count(m_Controller->triggers, condition.parameter) > 0;
}

bool Animator::Holds(const AnimatorCondition& condition) const
{
    const float value = GetFloat(condition.parameter);
    switch (condition.test)
    {
    case AnimatorCondition::Test::IsSet:
        return value != 0.0f;
    case AnimatorCondition::Test::Equals:
        return value == condition.value;
    case AnimatorCondition::Test::Differs:
        return value != condition.value;
    case AnimatorCondition::Test::Greater:
        return value > condition.value;
    case AnimatorCondition::Test::Less:
        return value < condition.value;
    }
    return false;
}

bool Animator::Play(std::string_view stateName)
{
    if (!m_Controller)
        return false;
    for (const AnimatorState& state : m_Controller->states)
    {
        if (state.name == stateName)
        {
            Enter(state);
            return true;
        }
    }
    return false;
}

void Animator::Enter(const AnimatorState& state)
{
    // The tracks are bound to their targets here, once per entry, and not again in each step.
    m_Playback =
        std::make_shared<Playback>(state, state.Duration(), BindTracks(state.tracks, GetTransform()));
}

} // namespace Orvane::Engine
