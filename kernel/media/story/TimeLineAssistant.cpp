/*
 * Drives a timeline player through pause, play and stop, and does nothing where there is no
 * player.
 */
#include "kernel/media/story/TimeLineAssistant.h"

#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{
using namespace Engine;

void TimeLineAssistant::OnCreate()
{
    // A player assigned beforehand wins over one on the same object.
    if (!m_Director)
        m_Director = Owner().GetComponent<TimelinePlayer>();
    if (!m_Director)
        return;
    m_Director->Pause();
    if (m_RealTime)
        m_Director->SetTimeUpdateMode(TimelineClock::Unscaled);
}

void TimeLineAssistant::Play(double time)
{
    if (!m_Director)
        return;
    try
    {
        // The time is set before playing, so playback starts from there. An exception here skips
        // Play and is logged.
        m_Director->SetTime(time);
        m_Director->Play();
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("TimeLineAssistant play time line exception: ") + error.what());
    }
}

void TimeLineAssistant::Stop()
{
    if (!m_Director)
        return;
    try
    {
        // Exceptions not derived from std::exception still reach the caller.
        m_Director->Stop();
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("TimeLineAssistant stop time line exception: ") + error.what());
    }
}

} // namespace Orvane
