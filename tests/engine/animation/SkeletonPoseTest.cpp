/*
 * Plays skeleton animations on a small body and compares the arm's angle with values worked out by
 * hand. The fixture fills the SkeletonData, builds the Arm and Head children that its tracks name
 * by path, and initializes the component last. Tests then queue or set entries on numbered tracks
 * through State() and move time on, either directly with Arm() or with whole frames.
 */
#include "engine/animation/Skeleton.h"
#include "engine/base/Json.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Transform.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Engine
{
namespace
{

/// A skeleton whose arm rests at 10 degrees: "Raise" turns it from 0 to 90 in a second, "Lower" holds it at
/// -30, and "Nod" moves only the head.
class SkeletonPoseTest : public Tests::SceneTest
{
protected:
    SkeletonPoseTest()
    {
        // The slopes of 90 at both keys make "Raise" a straight line of 90 degrees a second. It
        // gets its length from its last key, while the two animations with a single key at 0 need
        // a length of their own.
        ReadJsonText(R"({"defaultMix": 1, "animations": [
            {"name": "Raise", "tracks": [{"path": "Arm", "field": "rotation.z", "curve": {"keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}}]},
            {"name": "Lower", "length": 1, "tracks": [{"path": "Arm", "field": "rotation.z", "curve": {"keys": [[0, -30, 0, 0]]}}]},
            {"name": "Nod", "length": 1, "tracks": [{"path": "Head", "field": "position.y", "curve": {"keys": [[0, 2, 0, 0]]}}]}]})",
                     "Body.asset", TypedPointer::To(*m_Data), {});
        SceneObject::Create("Arm", m_Body->GetTransform())->GetTransform().SetLocalEulerAngles({0, 0, 10});
        SceneObject::Create("Head", m_Body->GetTransform());
        m_Skeleton->skeletonDataAsset = m_Data;
        m_Skeleton->Initialize(true);
    }

    // Moves the skeleton on by the given seconds and returns the arm's angle, with readings above
    // 180 turned negative: 330 comes back as -30.
    float Arm(float seconds)
    {
        m_Skeleton->Update(seconds);
        m_Skeleton->LateUpdate();
        const float angle = m_Body->GetTransform().Find("Arm")->LocalEulerAngles().z;
        return angle > 180.0f ? angle - 360.0f : angle;
    }

    SkeletonAnimationState& State() { return *m_Skeleton->AnimationState(); }

    Ref<SkeletonData> m_Data = Asset::Create<SkeletonData>();
    Ref<SceneObject> m_Body = SceneObject::Create("Body");
    Ref<SkeletonAnimation> m_Skeleton = m_Body->AddComponent<SkeletonAnimation>();
};

TEST_F(SkeletonPoseTest, AnAnimationMixesFromTheOneBeforeAndTheEmptyAnimationBackToTheSetupPose)
{
    EXPECT_NEAR(Arm(0.0f), 10.0f, 1e-3f);
    State().SetAnimation(0, "Raise", false)->SetMixDuration(0.0f);
    const struct
    {
        const char* then;
        float seconds;
        float angle;
    } steps[] = {{nullptr, 0.5f, 45.0f}, {"Lower", 0.5f, 30.0f}, {nullptr, 0.5f, -30.0f},
                 {"", 0.5f, -10.0f},     {nullptr, 0.5f, 10.0f}, {nullptr, 2.0f, 10.0f}};
    // A null name starts nothing and lets the current entry run on. When "Lower" has mixed for 0.5
    // of its 1 second, "Raise" has gone on to 90, so the arm stands halfway between 90 and -30, at
    // 30. Halfway from -30 back to the resting 10 it stands at -10.
    for (const auto& [then, seconds, angle] : steps)
    {
        if (then && *then)
            State().SetAnimation(0, then, false);
        else if (then)
            State().SetEmptyAnimation(0, 1.0f);
        EXPECT_NEAR(Arm(seconds), angle, 1e-3f) << (then ? then : "-") << " " << seconds;
    }
}

TEST_F(SkeletonPoseTest, QueuedEntriesLoopsAndHigherTracksFollowTheirRules)
{
    m_Data->defaultMix = 0.0f;
    State().SetAnimation(0, "Raise", false);
    // With a delay of 0 the entry waits for the end of "Raise" at 1 second. The two steps add up
    // to 1.25, which leaves "Lower" at 0.25.
    const std::shared_ptr<TrackEntry> lower = State().AddAnimation(0, "Lower", false, 0.0f);
    EXPECT_NEAR(Arm(0.75f), 67.5f, 1e-3f);
    EXPECT_NEAR(Arm(0.5f), -30.0f, 1e-3f) << "begins where the one before ends";
    EXPECT_EQ(State().GetCurrent(0), lower);
    EXPECT_NEAR(lower->TrackTime(), 0.25f, 1e-5f);

    State().SetAnimation(0, "Raise", true);
    EXPECT_NEAR(Arm(1.25f), 22.5f, 1e-3f) << "a loop wraps";
    State().SetAnimation(1, "Nod", true);
    EXPECT_NEAR(Arm(0.25f), 45.0f, 1e-3f) << "a track that leaves the arm alone";
    EXPECT_EQ(m_Body->GetTransform().Find("Head")->LocalPosition().y, 2.0f);
    State().SetAnimation(1, "Lower", true);
    EXPECT_NEAR(Arm(0.25f), -30.0f, 1e-3f) << "the higher track wins";

    Tests::ConsoleCapture console;
    EXPECT_FALSE(State().SetAnimation(0, "Dance", false));
    EXPECT_EQ(console.Count("The skeleton has no animation \"Dance\"."), 1);
    EXPECT_EQ(State().GetCurrent(1)->Animation()->name, "Lower");
}

TEST_F(SkeletonPoseTest, TheSkeletonMovesOnInGameOrUnscaledTime)
{
    for (const bool unscaled : {false, true})
    {
        m_Skeleton->unscaledTime = unscaled;
        // No mixing, or the second round would blend with the pose of the first. One frame of 0.5
        // at scale 0.5 is 0.25 seconds of game time, so 22.5 degrees, against 45 on the unscaled
        // clock.
        State().SetAnimation(0, "Raise", false)->SetMixDuration(0.0f);
        FrameTime::SetScale(0.5f);
        StepFrames(1, 0.5);
        // The scale is shared by the whole process, so it goes back to 1 before anything else
        // runs.
        FrameTime::SetScale(1.0f);
        EXPECT_NEAR(m_Body->GetTransform().Find("Arm")->LocalEulerAngles().z, unscaled ? 45.0f : 22.5f, 1e-3f)
            << unscaled;
    }
}

} // namespace
} // namespace Orvane::Engine
