#pragma once

#include "engine/animation/Skeleton.h"
#include "engine/animation/Timeline.h"

#include <memory>
#include <vector>

namespace Orvane
{

/// Plays the animation of a renovation on the skeleton bound to its track: the nodes in `removeNodes` leave
/// the scene when the clip begins, the nodes in `addNodes` arrive hidden when the playing starts, and when
/// the clip ends the skeleton is hidden and the added nodes shown in its place. The skeleton's entry mixes
/// out at the clip's end, over `endMixOutDuration`, or freezes where that is negative.
class RenovatePlayable final : public Engine::ClipBehaviour
{
public:
    bool dontEndWithClip = false;
    bool dontPauseWithDirector = false;
    bool customDuration = false;
    bool useBlendDuration = true;
    bool unscaledTime = false;
    bool animLoop = false;
    int trackIndex = 0;
    float mixDuration = 0.1f;
    float endMixOutDuration = 0.1f;
    float alpha = 1.0f;
    /// The clip whose blend and ease durations give the custom mix; the clip of this behaviour once the
    /// playing has started.
    const Engine::TimelineClip* timelineClip = nullptr;
    /// None clears the track.
    Engine::AnimationReference animReference;
    std::vector<int> removeNodes;
    std::vector<int> addNodes;

    void OnGraphStart(const Engine::ClipPlayable& playable) override;
    void OnBehaviourPlay(const Engine::ClipPlayable& playable) override;
    void OnBehaviourPause(const Engine::ClipPlayable& playable) override;
    void ProcessFrame(const Engine::ClipPlayable& playable, Engine::Ref<Engine::Object> binding) override;

    static float GetRootPlayableSpeed(const Engine::ClipPlayable& playable) { return playable.RootSpeed(); }
    float GetCustomMixDuration() const;

    /// The node objects that arrived for this playing.
    const std::vector<Engine::Ref<Engine::SceneObject>>& AddedNodes() const { return *m_AddedObjs; }

private:
    void HandlePause();
    void HandleResume();
    void HandleClipEnd();
    void StartAnimation(Engine::SkeletonComponent& skeleton, const Engine::ClipPlayable& playable);

    bool m_PauseWithDirector = true;
    bool m_EndAtClipEnd = true;
    bool m_IsPaused = false;
    bool m_ClipStarted = true;
    float m_RootPlayableSpeed = 1.0f;
    float m_PreviousTimeScale = 1.0f;
    Engine::Ref<Engine::SkeletonComponent> m_AnimStateComponent;
    Engine::Ref<Engine::SkeletonAnimation> m_TrackBinding;
    std::shared_ptr<Engine::TrackEntry> m_PausedTrackEntry;
    std::shared_ptr<Engine::TrackEntry> m_TimelineStartedTrackEntry;
    /// Shared with the node loads, which may arrive after this behaviour is gone.
    std::shared_ptr<std::vector<Engine::Ref<Engine::SceneObject>>> m_AddedObjs =
        std::make_shared<std::vector<Engine::Ref<Engine::SceneObject>>>();

    ORVANE_TYPE(RenovatePlayable, void, dontEndWithClip, dontPauseWithDirector, customDuration,
                useBlendDuration, unscaledTime, animLoop, trackIndex, mixDuration, endMixOutDuration, alpha,
                animReference, removeNodes, addNodes)
};

/// A clip of the renovate track: a copy of its template plays it, for as long as the referenced animation.
class RenovateClip final : public Engine::ClipAsset
{
public:
    RenovatePlayable templatePlayable;

    std::shared_ptr<Engine::ClipBehaviour> CreateBehaviour() const override
    {
        return std::make_shared<RenovatePlayable>(templatePlayable);
    }
    double Duration() const override;

    ORVANE_TYPE(RenovateClip, Engine::ClipAsset, templatePlayable)
};

/// At its time, takes one node out of the scene and puts others in.
class RenovateMarker final : public Engine::TimelineMarker
{
public:
    int RemoveNode() const { return m_RemoveNode; }
    const std::vector<int>& AddNodes() const { return m_AddNodes; }

private:
    int m_RemoveNode = 0;
    std::vector<int> m_AddNodes;

    ORVANE_TYPE(RenovateMarker, Engine::TimelineMarker, m_RemoveNode, m_AddNodes)
};

/// Hears the renovate markers of the timeline on its object.
class RenovateReceiver final : public Engine::Component, public Engine::NotificationReceiver
{
public:
    void OnNotify(Engine::TimelinePlayer& origin, const Engine::TimelineMarker& marker) override;

    ORVANE_TYPE(RenovateReceiver, Engine::Component)
};

} // namespace Orvane
