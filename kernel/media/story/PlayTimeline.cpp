/*
 * Starts a timeline from a story command and decides when the story moves on. OnEnter wakes the
 * director, adds the stop handlers and binds the camera track before it plays. When waiting,
 * Stopped continues the story; otherwise OnEnter does so right after Play.
 */
#include "kernel/media/story/PlayTimeline.h"

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kernel/media/camera/CameraFollow.h"

namespace Orvane
{
using namespace Engine;

std::string PlayTimeline::GetSummary() const
{
    return m_Timeline ? m_Timeline->Owner().Name() : "Error: No timeline selected";
}

Color PlayTimeline::GetButtonColor() const
{
    return Color(44.0f / 255.0f, 215.0f / 255.0f, 1.0f, 1.0f);
}

void PlayTimeline::OnEnter()
{
    const Ref<TimelinePlayer> director = m_Timeline;
    if (!director)
        return Continue();
    if (!director->Owner().IsActiveInHierarchy())
        director->Owner().SetActive(true);

    // Removing first keeps a single registration when the same director is played again, also by
    // another command, since the handler is static.
    director->Stopped().Remove(&PlayTimeline::HandOverCamera);
    director->Stopped().Add(&PlayTimeline::HandOverCamera);

    const Ref<Camera> main = Camera::Main();
    const Ref<CameraBrain> brain = main ? main->Owner().GetComponent<CameraBrain>() : nullptr;
    if (const Ref<Timeline> timeline = director->GetTimeline())
    {
        for (std::size_t track = 0; track < timeline->clipTracks.size(); ++track)
        {
            if (timeline->clipTracks[track].name == mc_CameraTrackName)
            {
                // Only the first track with the name is bound.
                director->SetGenericBinding(int(track), brain);
                break;
            }
        }
    }

    director->Stopped().Remove({this, &PlayTimeline::Stopped});
    if (m_WaitUntilStopped)
        director->Stopped().Add({this, &PlayTimeline::Stopped});
    director->Play();
    if (!m_WaitUntilStopped)
        Continue();
}

void PlayTimeline::Stopped()
{
    // Unsubscribes first, so a later stop of the same director does not continue this command
    // again.
    if (m_Timeline)
        m_Timeline->Stopped().Remove({this, &PlayTimeline::Stopped});
    Continue();
}

void PlayTimeline::HandOverCamera()
{
    const Ref<Camera> main = Camera::Main();
    const Ref<VirtualCamera> live = VirtualCamera::Live();
    if (!main || !main->Owner().GetComponent<CameraBrain>() || !live)
        return;
    const Ref<VirtualCamera> held = CameraController::Instance()->GetVirtualCamera();
    if (!held || held == live)
        return;
    // Only the position and the orthographic size are carried over; the held camera keeps its
    // rotation.
    held->GetTransform().SetPosition(live->GetTransform().Position());
    held->lens.orthographicSize = live->lens.orthographicSize;
}

} // namespace Orvane
