/*
 * Drives a speech bubble from a timeline clip. The first frame after play binds the dialog and
 * sets its text; later frames only write scale and position. Pausing hides the bubble and clears
 * the flag, so the next frame binds again.
 */
#include "kernel/ui/widgets/UIBubbleTrack.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr double mc_RampTime = 0.2;

} // namespace

float UIBubblePlayable::ScaleAt(double time, double duration)
{
    // In a clip of 1 second, time 0.05 gives 0.25, 0.5 gives 1 and 0.9 gives 0.5; times outside
    // the clip clamp to 0.
    if (time < mc_RampTime)
        return static_cast<float>(std::max(time, 0.0) / mc_RampTime);
    if (time > duration - mc_RampTime)
        return static_cast<float>(std::max(duration - time, 0.0) / mc_RampTime);
    return 1.0f;
}

void UIBubblePlayable::OnBehaviourPlay(const ClipPlayable& playable)
{
    m_ClipPlayed = false;
    m_Duration = playable.Duration();
}

void UIBubblePlayable::OnBehaviourPause(const ClipPlayable& /*playable*/)
{
    if (m_UI)
        m_UI->UpdateScale(0.0f);
    m_ClipPlayed = false;
}

void UIBubblePlayable::ProcessFrame(const ClipPlayable& playable, Ref<Object> binding)
{
    if (!m_ClipPlayed)
    {
        m_UI = dynamic_cast<UIBubbleDialog*>(binding.Get());
        if (m_UI)
        {
            m_UI->SetContent(contentKey);
            m_UI->UpdateScale(0.0f);
        }
        else
        {
            LogManager::Error("UIBubblePlayable player data is not UIBubbleDialog!");
        }
        // Set on failure too, so a wrong binding is logged once per play.
        m_ClipPlayed = true;
    }
    if (!m_UI)
        return;
    m_UI->UpdateScale(ScaleAt(playable.localTime, m_Duration));
    m_UI->UpdatePosition(false);
}

} // namespace Orvane
