#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Orvane::Engine
{

class Transform;

/// One animation of a skeleton: the local position, rotation (Euler angles) and scale of its bones over
/// time. Each track names a bone by its path below the skeleton's object and a field of its transform, as
/// "rotation.z".
struct SkeletonAnimationClip
{
    std::string name;
    /// In seconds. The animation lasts at least up to its last key.
    float length = 0.0f;
    std::vector<AnimationTrack> tracks;

    float Duration() const;

    ORVANE_TYPE(SkeletonAnimationClip, void, name, length, tracks)
};

/// The animations of a skeleton and the mix between two of them; a data asset.
class SkeletonData final : public Asset
{
public:
    std::vector<SkeletonAnimationClip> animations;
    /// Seconds over which one animation gives way to the next on a track, unless the entry says otherwise.
    float defaultMix = 0.2f;

    /// Null for a name that no animation has.
    const SkeletonAnimationClip* FindAnimation(std::string_view name) const;

    ORVANE_TYPE(SkeletonData, Asset, animations, defaultMix)
};

/// One animation of one skeleton's data, named where content needs it.
struct AnimationReference
{
    Ref<SkeletonData> skeletonData;
    std::string animationName;

    /// Null when the data or the animation is missing.
    const SkeletonAnimationClip* Animation() const
    {
        return skeletonData ? skeletonData->FindAnimation(animationName) : nullptr;
    }

    ORVANE_TYPE(AnimationReference, void, skeletonData, animationName)
};

/// An animation set on a track of an animation state, or the empty animation, which gives the bones back
/// their setup pose.
class TrackEntry
{
public:
    /// Null for the empty animation.
    const SkeletonAnimationClip* Animation() const { return m_Animation; }
    bool Loop() const { return m_Loop; }

    /// Seconds since the entry began, times its time scale.
    float TrackTime() const { return m_TrackTime; }
    void SetTrackTime(float seconds) { m_TrackTime = seconds; }
    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale; }
    /// Seconds over which it takes over from the entry before it.
    float MixDuration() const { return m_MixDuration; }
    void SetMixDuration(float seconds) { m_MixDuration = seconds; }

    /// The time within the animation: wrapped when it loops, else held at its end.
    float AnimationTime() const;
    /// Whether the entry it takes over from still shows.
    bool IsMixing() const { return static_cast<bool>(m_MixingFrom); }

private:
    friend class SkeletonAnimationState;
    friend class SkeletonComponent;

    const SkeletonAnimationClip* m_Animation = nullptr;
    bool m_Loop = false;
    float m_TrackTime = 0.0f;
    float m_TimeScale = 1.0f;
    float m_MixDuration = 0.0f;
    float m_MixTime = 0.0f;
    float m_Delay = 0.0f;
    std::shared_ptr<TrackEntry> m_MixingFrom;
    std::shared_ptr<TrackEntry> m_Next;
};

/// The entries of a skeleton's tracks. A higher track overrides what a lower one does to the same bone.
class SkeletonAnimationState
{
public:
    explicit SkeletonAnimationState(Ref<SkeletonData> data) : m_Data(data) {}

    Ref<SkeletonData> Data() const { return m_Data; }

    /// Replaces the track's entries by the animation, mixed in from the current one; null, and no change,
    /// for a name that the data lacks.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    /// Queues the animation after the last entry of the track: `delay` seconds after that entry began, or,
    /// for 0 and below, at its end plus `delay`. On an empty track it begins at once.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
    std::shared_ptr<TrackEntry> AddEmptyAnimation(int track, float mixDuration, float delay);

    /// Null for a track without an entry.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTracks() { m_Tracks.clear(); }

    /// Moves every entry on by `seconds` times its time scale, and begins the queued ones that are due.
    void Update(float seconds);

    /// Each track's current entry, by track, null where a track has none.
    const std::vector<std::shared_ptr<TrackEntry>>& Tracks() const { return m_Tracks; }

private:
    std::shared_ptr<TrackEntry> Set(int track, const SkeletonAnimationClip* animation, bool loop, float mix);
    std::shared_ptr<TrackEntry> Add(int track, const SkeletonAnimationClip* animation, bool loop, float delay,
                                    float mix);

    Ref<SkeletonData> m_Data;
    std::vector<std::shared_ptr<TrackEntry>> m_Tracks;
};

/// A skeleton: the bones below its object, posed by the animations of its data. Each update moves the
/// animation state on by the frame's time, in game time or, with `unscaledTime`, without the time scale; each
/// late update applies the pose. `Update(0)` and `LateUpdate()` show the pose of the moment at once.
class SkeletonComponent : public Component
{
public:
    Ref<SkeletonData> skeletonDataAsset;
    bool unscaledTime = false;
    float timeScale = 1.0f;

    /// Null without data, also once the data has been destroyed.
    SkeletonAnimationState* AnimationState();

    /// Binds the bones that the data's animations name and starts a new animation state with the bones in
    /// the pose they have now as the setup pose. Without `overwrite` it keeps a state for the same data.
    void Initialize(bool overwrite);

    void Update(float seconds);
    void LateUpdate();

protected:
    void OnCreate() override { Initialize(false); }
    void OnUpdate() override;
    void OnLateUpdate() override { LateUpdate(); }

private:
    struct Bone;

    /// Forgets the state and the bones once their data is gone, since both point into it.
    void DropWhenDataIsGone();

    std::unique_ptr<SkeletonAnimationState> m_State;
    std::vector<std::shared_ptr<Bone>> m_Bones;
    Ref<SkeletonData> m_BoundData;

    ORVANE_TYPE(SkeletonComponent, Component, skeletonDataAsset, unscaledTime, timeScale)
};

/// A skeleton in the world.
class SkeletonAnimation final : public SkeletonComponent
{
    ORVANE_TYPE(SkeletonAnimation, SkeletonComponent)
};

/// A skeleton shown on a canvas.
class SkeletonGraphic final : public SkeletonComponent
{
    ORVANE_TYPE(SkeletonGraphic, SkeletonComponent)
};

} // namespace Orvane::Engine
