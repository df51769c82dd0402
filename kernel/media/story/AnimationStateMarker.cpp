/*
 * Plays the state named by a timeline marker on the receiver's animator, ignoring markers of other
 * types.
 */
#include "kernel/media/story/AnimationStateMarker.h"

namespace Orvane
{
using namespace Engine;

void AnimationStateReceiver::OnNotify(TimelinePlayer& /*origin*/, const TimelineMarker& marker)
{
    const auto* state = dynamic_cast<const AnimationStateMarker*>(&marker);
    if (state && m_Animator)
        m_Animator->Play(state->TriggerName());
}

} // namespace Orvane
