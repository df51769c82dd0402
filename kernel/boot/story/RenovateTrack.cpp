/*
 * Swaps scene nodes in step with a timeline while a skeleton plays the renovation between them.
 * For a clip, OnGraphStart requests the new nodes hidden, OnBehaviourPlay shows the skeleton and
 * removes the old nodes, ProcessFrame starts and poses the animation, and OnBehaviourPause ends it
 * and reveals the new nodes. The track entry made by StartAnimation is remembered so that the
 * clip's end touches only that entry. Markers take a shorter way: RenovateReceiver removes and
 * adds their nodes directly. Without a current scene, no node is added or removed.
 */
#include "kernel/boot/story/RenovateTrack.h"

#include "engine/scene/SceneObject.h"
#include "kernel/boot/scenes/SceneController.h"

namespace Orvane
{
using namespace Engine;

namespace
{

/// The scene on show, 0 or below while there is none.
int CurrentScene()
{
    return SceneController::Instance()->CurrentID();
}

} // namespace

void RenovatePlayable::OnGraphStart(const ClipPlayable& playable)
{
    timelineClip = &playable.clip;
    // Copying a template copies the pointer to its list, so each playing needs a list of its own;
    // otherwise behaviours made from one template would collect nodes together.
    m_AddedObjs = std::make_shared<std::vector<Ref<SceneObject>>>();
    const int sceneID = CurrentScene();
    if (sceneID <= 0)
        return;
    for (const int id : addNodes)
    {
        if (id <= 0)
            continue;
        // The callback holds the list rather than this behaviour, so a late node can still be
        // hidden and stored.
        SceneController::Instance()->AddSceneNode(sceneID, {id, 0},
                                                  [added = m_AddedObjs](Ref<SceneObject> node) {
                                                      if (!node)
                                                          return;
                                                      node->SetActive(false);
                                                      added->push_back(node);
                                                  });
    }
}

void RenovatePlayable::OnBehaviourPlay(const ClipPlayable& playable)
{
    if (m_IsPaused)
        HandleResume();
    m_IsPaused = false;
    // A binding of another type gives null, and the skeleton is then neither shown nor hidden,
    // while the nodes are still removed.
    m_TrackBinding = dynamic_cast<SkeletonAnimation*>(playable.binding.Get());
    if (m_TrackBinding)
        m_TrackBinding->Owner().SetActive(true);
    const int sceneID = CurrentScene();
    if (sceneID < 1)
        return;
    for (const int id : removeNodes)
    {
        if (id > 0)
            SceneController::Instance()->RemoveSceneNode(sceneID, {id, 0});
    }
}

void RenovatePlayable::OnBehaviourPause(const ClipPlayable& playable)
{
    // Comes before the early return, so the animation is ended even when the clip does not pause
    // with the director.
    if (playable.ended)
        HandleClipEnd();
    if (!m_PauseWithDirector)
        return;
    // Repeated pause calls do the swap once; OnBehaviourPlay clears the flag.
    if (!m_IsPaused)
        HandlePause();
    m_IsPaused = true;
}

void RenovatePlayable::HandlePause()
{
    if (m_TrackBinding)
        m_TrackBinding->Owner().SetActive(false);
    for (const Ref<SceneObject>& node : *m_AddedObjs)
    {
        if (node)
            node->SetActive(true);
    }
}

void RenovatePlayable::HandleResume()
{
    SkeletonAnimationState* state = m_AnimStateComponent ? m_AnimStateComponent->AnimationState() : nullptr;
    if (state && m_PausedTrackEntry && state->GetCurrent(trackIndex) == m_PausedTrackEntry)
        m_PausedTrackEntry->SetTimeScale(m_PreviousTimeScale);
}

void RenovatePlayable::HandleClipEnd()
{
    SkeletonAnimationState* state = m_AnimStateComponent ? m_AnimStateComponent->AnimationState() : nullptr;
    // If another animation has taken over the track since, it is left alone.
    if (!state || !m_EndAtClipEnd || !m_TimelineStartedTrackEntry ||
        state->GetCurrent(trackIndex) != m_TimelineStartedTrackEntry)
        return;
    // A duration of 0.1 mixes out to an empty animation over 0.1, while -1 keeps the entry and
    // stops its time, holding the last pose.
    if (endMixOutDuration >= 0.0f)
        state->SetEmptyAnimation(trackIndex, endMixOutDuration);
    else
        m_TimelineStartedTrackEntry->SetTimeScale(0.0f);
    m_TimelineStartedTrackEntry = nullptr;
}

float RenovatePlayable::GetCustomMixDuration() const
{
    if (!useBlendDuration)
        return mixDuration;
    // The longer of the two wins: a blend-in of 0.25 and an ease-in of 0.4 give 0.4.
    return timelineClip
               ? static_cast<float>(std::max(timelineClip->blendInDuration, timelineClip->easeInDuration))
               : 0.0f;
}

void RenovatePlayable::ProcessFrame(const ClipPlayable& playable, Ref<Object> binding)
{
    const Ref<SkeletonComponent> skeleton = dynamic_cast<SkeletonComponent*>(binding.Get());
    if (!skeleton || !skeleton->AnimationState())
        return;
    m_AnimStateComponent = skeleton;
    m_RootPlayableSpeed = GetRootPlayableSpeed(playable);
    m_PauseWithDirector = !dontPauseWithDirector;
    m_EndAtClipEnd = !dontEndWithClip;
    // The flag is used up only on a frame that has a usable skeleton, so the start waits for one
    // and then happens once.
    if (std::exchange(m_ClipStarted, false))
        StartAnimation(*skeleton, playable);
    // The step is 0, so this refreshes the pose without adding time of its own.
    skeleton->Update(0.0f);
    skeleton->LateUpdate();
}

void RenovatePlayable::StartAnimation(SkeletonComponent& skeleton, const ClipPlayable& playable)
{
    SkeletonAnimationState& state = *skeleton.AnimationState();
    const float customMix = GetCustomMixDuration();
    if (animReference.animationName.empty())
    {
        state.SetEmptyAnimation(trackIndex, customDuration ? customMix : state.Data()->defaultMix);
        return;
    }
    // A named animation that cannot be found leaves the track as it is, unlike an empty name,
    // which clears it.
    if (!animReference.Animation())
        return;
    skeleton.unscaledTime = unscaledTime;
    std::shared_ptr<TrackEntry> entry;
    if (customDuration && !state.GetCurrent(trackIndex) && customMix > 0.0f)
    {
        // An idle track has nothing to mix from, so an empty animation goes in first and the real
        // one is queued behind it with the custom mix.
        state.SetEmptyAnimation(trackIndex, 0.0f);
        entry = state.AddAnimation(trackIndex, animReference.animationName, animLoop, 0.0f);
    }
    else
    {
        entry = state.SetAnimation(trackIndex, animReference.animationName, animLoop);
    }
    if (!entry)
        return;
    if (customDuration)
        entry->SetMixDuration(customMix);
    // Starting partway into the clip also starts partway into the animation: a local time of 0.8
    // begins at 0.8. A root speed of 2 and a clip speed of 0.5 give a time scale of 1.
    entry->SetTrackTime(static_cast<float>(playable.localTime));
    entry->SetTimeScale(m_RootPlayableSpeed * static_cast<float>(playable.Speed()));
    m_TimelineStartedTrackEntry = entry;
}

double RenovateClip::Duration() const
{
    const SkeletonAnimationClip* animation = templatePlayable.animReference.Animation();
    return animation ? animation->Duration() : 0.0;
}

void RenovateReceiver::OnNotify(TimelinePlayer& /*origin*/, const TimelineMarker& marker)
{
    const auto* renovate = dynamic_cast<const RenovateMarker*>(&marker);
    // Any other marker yields scene 0 and returns below, so `renovate` is not null past that
    // check.
    const int sceneID = renovate ? CurrentScene() : 0;
    if (sceneID < 1)
        return;
    if (renovate->RemoveNode() > 0)
        SceneController::Instance()->RemoveSceneNode(sceneID, {renovate->RemoveNode(), 0});
    for (const int id : renovate->AddNodes())
    {
        if (id > 0)
            SceneController::Instance()->AddSceneNode(sceneID, {id, 0}, nullptr);
    }
}

} // namespace Orvane
