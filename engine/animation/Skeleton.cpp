/*
 * Plays named animations on the transforms below an object, on several tracks with queues and
 * cross-fades. `Initialize` turns the animations of the asset into one `Bone` per animated number,
 * each with its resting value and the curves that move it. `SkeletonAnimationState` only keeps
 * time: `Update` advances the entries, ends fades and brings in queued entries. `LateUpdate` then
 * works out each number from its resting value up through the tracks and writes it. Bones point
 * into the asset, so the component drops them and the state once the asset is gone.
 */
#include "engine/animation/Skeleton.h"

#include "engine/base/Console.h"
#include "engine/base/Text.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Orvane::Engine
{

/// One number of one bone's transform, with its value in the setup pose.
struct SkeletonComponent::Bone
{
    // May be gone before the bone is, so `Initialize` and `LateUpdate` test it before they write.
    Ref<Transform> transform;
    int vector = 0; ///< 0 position, 1 rotation, 2 scale.
    int axis = 0;
    float setup = 0.0f;
    /// What each animation that moves this number does to it.
    std::map<const SkeletonAnimationClip*, const Curve*> curves;

    Vector3 Read() const
    {
        switch (vector)
        {
        case 0:
            return transform->LocalPosition();
        case 1:
            return transform->LocalEulerAngles();
        default:
            return transform->LocalScale();
        }
    }

    // A transform takes whole vectors, so the other two axes are read and written back as they
    // are.
    void Write(float value) const
    {
        Vector3 values = Read();
        values[axis] = value;
        if (vector == 0)
            transform->SetLocalPosition(values);
        else if (vector == 1)
            transform->SetLocalEulerAngles(values);
        else
            transform->SetLocalScale(values);
    }
};

namespace
{

int VectorOf(std::string_view name)
{
    if (name == "position")
        return 0;
    if (name == "rotation")
        return 1;
    return name == "scale" ? 2 : -1;
}

} // namespace

float SkeletonAnimationClip::Duration() const
{
    return DurationOf(length, tracks, {});
}

// The result points into `animations` and also serves as the key of `Bone::curves`, so the list
// must not change while a component is bound to it.
const SkeletonAnimationClip* SkeletonData::FindAnimation(std::string_view name) const
{
    const auto found =
        std::find_if(animations.begin(), animations.end(),
                     [&](const SkeletonAnimationClip& animation) { return animation.name == name; });
    return found == animations.end() ? nullptr : &*found;
}

float TrackEntry::AnimationTime() const
{
    if (!m_Animation)
        return 0.0f;
    const float duration = m_Animation->Duration();
    // Written as a negation so that a duration that is not a number ends here too, and not only 0.
    if (!(duration > 0.0f))
        return 0.0f;
    if (m_Loop)
    {
        const float wrapped = std::fmod(m_TrackTime, duration);
        // `fmod` keeps the sign of the time: at -0.5 in an animation of 2 seconds it gives -0.5,
        // which becomes 1.5.
        return wrapped < 0.0f ? wrapped + duration : wrapped;
    }
    return std::clamp(m_TrackTime, 0.0f, duration);
}

// Takes over the track at once, adding tracks up to that number if needed. The entry that was
// playing becomes the source of the fade.
std::shared_ptr<TrackEntry> SkeletonAnimationState::Set(int track, const SkeletonAnimationClip* animation,
                                                        bool loop, float mix)
{
    if (track < 0)
        return nullptr;
    if (m_Tracks.size() <= std::size_t(track))
        m_Tracks.resize(std::size_t(track) + 1);
    auto entry = std::make_shared<TrackEntry>();
    entry->m_Animation = animation;
    entry->m_Loop = loop;
    entry->m_MixDuration = mix;
    std::shared_ptr<TrackEntry>& current = m_Tracks[std::size_t(track)];
    if (current)
    {
        // Drops what was queued behind the old entry; `Update` follows `m_Next` only from the
        // entry in front.
        current->m_Next = nullptr;
        entry->m_MixingFrom = current;
    }
    current = entry;
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::Add(int track, const SkeletonAnimationClip* animation,
                                                        bool loop, float delay, float mix)
{
    std::shared_ptr<TrackEntry> last = GetCurrent(track);
    // With nothing to wait for, the entry starts at once and `delay` has no effect.
    if (!last)
        return Set(track, animation, loop, mix);
    while (last->m_Next)
        last = last->m_Next;
    auto entry = std::make_shared<TrackEntry>();
    entry->m_Animation = animation;
    entry->m_Loop = loop;
    entry->m_MixDuration = mix;
    const float previous = last->m_Animation ? last->m_Animation->Duration() : 0.0f;
    // Counted in the track time of the entry before. Above 0 it is taken as it is; otherwise it
    // counts from the end of that animation: after 2 seconds of animation, 0 gives 2, -0.5 gives
    // 1.5 and -3 gives 0.
    entry->m_Delay = delay > 0.0f ? delay : std::max(0.0f, previous + delay);
    last->m_Next = entry;
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::SetAnimation(int track, std::string_view name, bool loop)
{
    const SkeletonAnimationClip* animation = m_Data ? m_Data->FindAnimation(name) : nullptr;
    // An unknown name leaves the track as it was.
    if (!animation)
    {
        Console::Error(fmt::format("The skeleton has no animation \"{}\".", name));
        return nullptr;
    }
    return Set(track, animation, loop, m_Data->defaultMix);
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                                 float delay)
{
    const SkeletonAnimationClip* animation = m_Data ? m_Data->FindAnimation(name) : nullptr;
    if (!animation)
    {
        Console::Error(fmt::format("The skeleton has no animation \"{}\".", name));
        return nullptr;
    }
    return Add(track, animation, loop, delay, m_Data->defaultMix);
}

// An entry without an animation moves nothing, so the track fades to what the tracks below it
// give, or to the setup pose.
std::shared_ptr<TrackEntry> SkeletonAnimationState::SetEmptyAnimation(int track, float mixDuration)
{
    return Set(track, nullptr, false, mixDuration);
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::AddEmptyAnimation(int track, float mixDuration,
                                                                      float delay)
{
    return Add(track, nullptr, false, delay, mixDuration);
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::GetCurrent(int track) const
{
    // The sign is tested first, because a negative number would turn into a huge index.
    return track >= 0 && std::size_t(track) < m_Tracks.size() ? m_Tracks[std::size_t(track)] : nullptr;
}

void SkeletonAnimationState::Update(float seconds)
{
    for (std::shared_ptr<TrackEntry>& current : m_Tracks)
    {
        if (!current)
            continue;
        const float step = seconds * current->m_TimeScale;
        current->m_TrackTime += step;
        // Entries that are fading out keep running, each at its own speed.
        for (TrackEntry* from = current->m_MixingFrom.get(); from; from = from->m_MixingFrom.get())
            from->m_TrackTime += seconds * from->m_TimeScale;
        // Fades run in the time given to `Update`; the entry's own time scale does not change
        // their length.
        current->m_MixTime += seconds;
        if (current->m_MixingFrom && current->m_MixTime >= current->m_MixDuration)
            current->m_MixingFrom = nullptr;

        const std::shared_ptr<TrackEntry> next = current->m_Next;
        if (next && current->m_TrackTime >= next->m_Delay)
        {
            // The time past the start is handed on, so that no time is lost between entries. With
            // a delay of 2 and the track at 2.25, the next entry begins 0.25 into its fade and, at
            // a time scale of 1, 0.25 into its animation.
            const float over = current->m_TrackTime - next->m_Delay;
            next->m_TrackTime += over * next->m_TimeScale;
            next->m_MixTime = over;
            next->m_MixingFrom = current;
            current->m_Next = nullptr;
            current = next;
        }
    }
}

void SkeletonComponent::Initialize(bool overwrite)
{
    if (!overwrite && m_State && m_BoundData == skeletonDataAsset)
        return;
    // The old numbers go back to their resting values first, or the pose of the moment would be
    // read as the new setup pose below.
    for (const std::shared_ptr<Bone>& bone : m_Bones)
    {
        if (bone->transform)
            bone->Write(bone->setup);
    }
    m_Bones.clear();
    m_State = nullptr;
    m_BoundData = skeletonDataAsset;
    if (!skeletonDataAsset)
        return;

    // Lets all animations that move the same number share one bone. The key joins vector and axis,
    // so "rotation.y" is 1 * 3 + 1 = 4.
    std::map<std::pair<const Transform*, int>, std::shared_ptr<Bone>> bound;
    for (const SkeletonAnimationClip& animation : skeletonDataAsset->animations)
    {
        for (const AnimationTrack& track : animation.tracks)
        {
            const std::vector<std::string> field = Split(track.field, '.');
            const Ref<Transform> transform =
                track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
            const int vector = field.size() == 2 ? VectorOf(field[0]) : -1;
            const bool axisKnown =
                field.size() == 2 && field[1].size() == 1 && field[1] >= "x" && field[1] <= "z";
            // A track that fits no bone is reported and left out; the others still play.
            if (!transform || track.component != "Transform" || vector < 0 || !axisKnown)
            {
                Console::Error(fmt::format("{} has no bone field {} at \"{}\" to animate.",
                                           GetTransform().Path(), track.field, track.path));
                continue;
            }
            const int axis = field[1][0] - 'x';
            auto& bone = bound[{transform.Get(), vector * 3 + axis}];
            if (!bone)
            {
                bone = std::make_shared<Bone>(Bone{transform, vector, axis, 0.0f, {}});
                bone->setup = bone->Read()[axis];
                m_Bones.push_back(bone);
            }
            // Both pointers lead into the asset. A second track of the same animation for the same
            // number replaces the first.
            bone->curves[&animation] = &track.curve;
        }
    }
    m_State = std::make_unique<SkeletonAnimationState>(skeletonDataAsset);
}

// Null before `Initialize`, without an asset and after the asset is gone. A rebuild replaces the
// state, so the pointer should not be kept.
SkeletonAnimationState* SkeletonComponent::AnimationState()
{
    DropWhenDataIsGone();
    return m_State.get();
}

// Has to run before the state or the bones are used, as they would otherwise read curves of an
// asset that no longer exists. The transforms keep their last pose.
void SkeletonComponent::DropWhenDataIsGone()
{
    if (m_State && !m_BoundData)
    {
        m_State = nullptr;
        m_Bones.clear();
    }
}

void SkeletonComponent::OnUpdate()
{
    Update(unscaledTime ? FrameTime::UnscaledDelta() : FrameTime::Delta());
}

void SkeletonComponent::Update(float seconds)
{
    DropWhenDataIsGone();
    if (m_State)
        m_State->Update(seconds * timeScale);
}

void SkeletonComponent::LateUpdate()
{
    DropWhenDataIsGone();
    if (!m_State)
        return;
    for (const std::shared_ptr<Bone>& bone : m_Bones)
    {
        if (!bone->transform)
            continue;
        const auto valueIn = [&](const TrackEntry* entry, float below) {
            // An entry that does not move this number, or has no animation, passes on the value
            // from below.
            const auto found = entry ? bone->curves.find(entry->Animation()) : bone->curves.end();
            return found == bone->curves.end() ? below : found->second->Evaluate(entry->AnimationTime());
        };
        // Begins at the resting value in each frame, not at the present one, so nothing adds up
        // over time and a number that no entry moves returns to rest. Later tracks override
        // earlier ones.
        float value = bone->setup;
        for (const std::shared_ptr<TrackEntry>& entry : m_State->Tracks())
        {
            if (!entry)
                continue;
            const float to = valueIn(entry.get(), value);
            if (!entry->IsMixing())
            {
                value = to;
                continue;
            }
            const float from = valueIn(entry->m_MixingFrom.get(), value);
            // A fade without length counts as finished, which also avoids a division by 0.
            const float alpha = entry->MixDuration() > 0.0f
                                    ? std::clamp(entry->m_MixTime / entry->MixDuration(), 0.0f, 1.0f)
                                    : 1.0f;
            // From 10 to 20, after 0.1 of 0.4 seconds, alpha is 0.25 and the value 12.5.
            value = from + (to - from) * alpha;
        }
        bone->Write(value);
    }
}

} // namespace Orvane::Engine
