/*
 * Tests how the rooms of a scene are rebuilt during a story: by a timeline clip, by timeline
 * markers, and by a panel in which the player chooses. These ways remove or add nodes in the scene
 * controller and record the result in the node database, so the tests look at both. The fixture
 * shows a scene with one placed node and builds animated figures and timelines in code. The last
 * test covers a minigame that holds up a story in the same manner as the panel.
 */
#include "engine/animation/Animator.h"
#include "engine/base/Json.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/scenes/SceneController.h"
#include "kernel/boot/story/RenovatePanel.h"
#include "kernel/boot/story/RenovateTrack.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/SceneNodes.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/tables/SceneNodesSOConfig.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/story/AnimationStateMarker.h"
#include "kernel/media/story/Minigame.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::ClipTrack;
using Engine::Flowchart;
using Engine::SkeletonAnimation;
using Engine::SkeletonData;
using Engine::Timeline;
using Engine::TimelineClip;
using Engine::TimelinePlayer;
using Engine::TrackEntry;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

/// Scene 1, Home, is on show. Node 10, the sofa, stands in it; 11 and 12, a lamp and a chair, can be added.
class RenovateTest : public KernelTest
{
protected:
    void SetUp() override
    {
        TestTables content;
        content.Table<ScenesSOConfig>(R"([{"id": 1, "assetScene": "Home"}])")
            .Table<SceneNodesSOConfig>(R"([{"id": 10, "scene": 1, "nodeName": "Sofa", "prefab": "Sofa"},
                {"id": 11, "scene": 1, "nodeName": "Lamp", "prefab": "Lamp"},
                {"id": 12, "scene": 1, "nodeName": "Chair", "prefab": "Chair"}])")
            .Table<SceneStatesSOConfig>(R"([{"id": 3}])");
        // The scene and node templates are minimal, as the tests ask whether a node is there and
        // active, not what it looks like.
        content.Add("Scene/Home.prefab", R"({"children": [{"name": "Floor"}]})");
        for (const char* node : {"Sofa", "Lamp", "Chair"})
            content.Add(fmt::format("SceneNode/{}.prefab", node), "{}");
        // The panel's template is the one from the sample content, so the tests can find its real
        // buttons by their paths.
        content
            .AddResource(
                "UI/UIRenovatePanel.prefab",
                FileUtils::LoadFileText(std::string(SAMPLE_CONTENT) + "/resources/UI/UIRenovatePanel.prefab"))
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        EventDispatcher::Initialize();
        CoreDatabase::Initialize();
        SceneNodes::Initialize();
        // Stored before the scene is loaded, so the sofa appears together with Home.
        CoreDatabase::Get<SceneNodeDatabase>().AddNode(1, {10, 0});

        m_Controller = SceneController::Instance();
        m_Controller->RegisterNode(SceneObject::Create("Scenes")->GetTransform());
        m_Controller->LoadScene(3, 1, {});
        // A test begins when the load is over and the sofa stands in the scene, as later changes
        // need a current scene.
        ASSERT_TRUE(Run([&] { return m_Controller->FindSceneNode(10) && !m_Controller->Loading(); }));
    }

    [[nodiscard]] static bool Run(const std::function<bool()>& done)
    {
        // Ticks the timers ahead of the check, so work that a timer finishes is seen in the same
        // frame.
        return StepUntil([&] {
            TimerManager::FrameTick();
            return done();
        });
    }

    // Steps frames of a fixed length and ticks the timers before each, so a test can tell where a
    // timeline stands: 8 frames of 0.25 s move it by 2 s.
    static void Frames(int count, double seconds)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            TimerManager::FrameTick();
            StepFrames(1, seconds);
        }
    }

    /// The nodes of scene 1 in the database, once what is queued has been applied.
    static std::vector<int> Placed()
    {
        std::vector<int> nodes;
        // Changes to the database are queued, so they are applied before the nodes are read.
        CoreDatabase::Get<SceneNodeDatabase>().SynchronousCache();
        CoreDatabase::Get<SceneNodeDatabase>().ForEach(
            1, [&](PlacedNode node) { nodes.push_back(node.nodeID); });
        return nodes;
    }

    /// A builder whose arm turns through 90 degrees in a second.
    Ref<SkeletonAnimation> Builder()
    {
        const Ref<SceneObject> builder = SceneObject::Create("Builder");
        SceneObject::Create("Arm", builder->GetTransform());
        const auto data = Engine::Asset::Create<SkeletonData>();
        // The animation drives the child named "Arm" by its path, so that child must exist under
        // this name. A default mix of 0 lets a pose take effect without blending.
        Engine::ReadJsonText(R"({"defaultMix": 0, "animations": [{"name": "Build", "tracks": [{"path": "Arm",
                "field": "rotation.z", "curve": {"keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}}]}]})",
                             "Builder.asset", Engine::TypedPointer::To(*data), {});
        const Ref<SkeletonAnimation> skeleton = builder->AddComponent<SkeletonAnimation>();
        skeleton->skeletonDataAsset = data;
        // The data asset is assigned before the skeleton is initialized from it.
        skeleton->Initialize(true);
        return skeleton;
    }

    /// A director with one renovate clip of a second over the builder.
    static Ref<TimelinePlayer> Director(const RenovatePlayable& playable, Ref<SkeletonAnimation> builder)
    {
        // The playable is copied into the clip, so a test can build its own and hand it over.
        auto clip = std::make_shared<RenovateClip>();
        clip->templatePlayable = playable;
        const Ref<Timeline> timeline = Engine::Asset::Create<Timeline>();
        timeline->clipTracks.push_back(ClipTrack{"Renovate", {TimelineClip{.duration = 1.0, .asset = clip}}});
        const Ref<TimelinePlayer> director = SceneObject::Create("Cut")->AddComponent<TimelinePlayer>();
        director->SetTimeline(timeline);
        // The binding belongs to track 0, the one track of the timeline set just before, and names
        // the skeleton that the clip plays on.
        director->SetGenericBinding(0, builder);
        return director;
    }

    // The turn about z in degrees, read from the transform that the animation moves.
    static float ArmAngle(const Ref<SkeletonAnimation>& builder)
    {
        return builder->GetTransform().Find("Arm")->LocalEulerAngles().z;
    }

    Ref<SceneController> m_Controller;
};

TEST_F(RenovateTest, ARenovationRemovesItsNodesPlaysOnTheSkeletonAndSwapsInTheAddedNodesAtTheEnd)
{
    const Ref<SkeletonAnimation> builder = Builder();
    // Hidden on purpose: the clip has to show the builder when it begins and hide it again at its
    // end.
    builder->Owner().SetActive(false);
    RenovatePlayable renovation;
    renovation.animReference = {builder->skeletonDataAsset, "Build"};
    // The 0 here and the -1 below name no node and must be passed over; the final check for
    // exactly 11 and 12 would fail otherwise.
    renovation.removeNodes = {10, 0};
    renovation.addNodes = {11, 12, -1};
    const Ref<TimelinePlayer> director = Director(renovation, builder);
    EXPECT_EQ(director->GetTimeline()->Duration(), 1.0f);

    director->Play();
    // One frame of 0.25 s into a turn of 90 degrees a second gives 22.5. An animation that lagged
    // a frame behind would still stand at 0.
    Frames(1, 0.25);
    EXPECT_TRUE(builder->Owner().IsActiveSelf());
    EXPECT_FALSE(m_Controller->FindSceneNode(10));
    EXPECT_NEAR(ArmAngle(builder), 22.5f, 1e-3f)
        << "the pose of the clip's own time, without a frame of delay";
    // The added nodes are instantiated over several frames while the clip goes on, so the test
    // waits for both and then checks that the director is still playing.
    ASSERT_TRUE(Run([&] { return m_Controller->FindSceneNode(11) && m_Controller->FindSceneNode(12); }));
    EXPECT_FALSE(m_Controller->FindSceneNode(11)->IsActiveSelf()) << "added nodes wait hidden";
    EXPECT_TRUE(director->IsPlaying());

    // Two seconds are well past the end of a clip of one second.
    Frames(8, 0.25);
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_FALSE(builder->Owner().IsActiveSelf());
    EXPECT_TRUE(m_Controller->FindSceneNode(11)->IsActiveSelf());
    EXPECT_TRUE(m_Controller->FindSceneNode(12)->IsActiveSelf());
    // The database has lost the sofa and gained the two new nodes; their order is left open.
    EXPECT_THAT(Placed(), UnorderedElementsAre(11, 12));
    const std::shared_ptr<TrackEntry> entry = builder->AnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Animation(), nullptr) << "the clip's end mixes out to the empty animation";
}

TEST_F(RenovateTest, TheClipEndFreezesOrMixesOutAndAClipWithoutAnimationClearsTheTrack)
{
    // A mix-out of 0.1 leaves the empty animation on the track. A negative one keeps "Build" there
    // with a time scale of 0, so the last pose stands still. Without an animation the track is
    // cleared from the beginning.
    const struct
    {
        const char* animation;
        float endMixOut;
        const char* endAnimation;
        float endTimeScale;
    } cases[] = {{"Build", 0.1f, "", 1.0f}, {"Build", -1.0f, "Build", 0.0f}, {"", 0.1f, "", 1.0f}};
    for (const auto& [animation, endMixOut, endAnimation, endTimeScale] : cases)
    {
        const Ref<SkeletonAnimation> builder = Builder();
        // Something is already playing before the clip starts, so the row with the empty name
        // shows that the clip really clears it.
        builder->AnimationState()->SetAnimation(0, "Build", true);
        RenovatePlayable renovation;
        renovation.animReference = {builder->skeletonDataAsset, animation};
        renovation.endMixOutDuration = endMixOut;
        const Ref<TimelinePlayer> director = Director(renovation, builder);
        director->Play();
        // Half a second lies inside the clip of one second, and the two frames further down bring
        // the time to 1.5 s, beyond its end.
        Frames(1, 0.5);
        const std::shared_ptr<TrackEntry> playing = builder->AnimationState()->GetCurrent(0);
        ASSERT_TRUE(playing);
        // An entry without an animation is read as an empty name, to match the table.
        EXPECT_EQ(playing->Animation() ? playing->Animation()->name : "", animation) << animation;
        Frames(2, 0.5);
        const std::shared_ptr<TrackEntry> last = builder->AnimationState()->GetCurrent(0);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->Animation() ? last->Animation()->name : "", endAnimation)
            << animation << " " << endMixOut;
        EXPECT_EQ(last->TimeScale(), endTimeScale) << animation << " " << endMixOut;
    }
}

TEST_F(RenovateTest, MarkersRemoveAndAddNodesAndPlayAnimatorStates)
{
    // The markers lie at 0.2, 0.4 and 0.6 s, and the frames below step across them one after
    // another. The 0 in the first marker's removeNode and the 0 in the last one's addNodes stand
    // for no node.
    const Ref<Timeline> timeline = Engine::Asset::Create<Timeline>();
    Engine::ReadJsonText(R"({"markers": [
            {"$type": "RenovateMarker", "time": 0.2, "removeNode": 0, "addNodes": [11]},
            {"$type": "AnimationStateMarker", "time": 0.4, "triggerName": "Cheer"},
            {"$type": "RenovateMarker", "time": 0.6, "removeNode": 10, "addNodes": [0, 12]}]})",
                         "Cut.asset", Engine::TypedPointer::To(*timeline), {});
    const Ref<SceneObject> cut = Template(R"({"name": "Cut", "components": [{"$type": "TimelinePlayer"},
        {"$type": "RenovateReceiver"}, {"$type": "AnimationStateReceiver", "animator": "#dancer"}],
        "children": [{"name": "Dancer", "id": "dancer", "components": [{"$type": "Animator"}]}]})");
    // The receivers sit on the same object as the player, and the animator reference "#dancer"
    // points at the child, so the copy's own dancer has to react.
    const Ref<SceneObject> copy = Instantiate(cut);
    const Ref<Engine::Animator> dancer = copy->GetComponentInChildren<Engine::Animator>();
    const auto controller = Engine::Asset::Create<Engine::AnimatorController>();
    // "Cheer" is named by the second marker, and "Idle" is there to be left.
    controller->states = {{.name = "Idle", .loop = true, .length = 1},
                          {.name = "Cheer", .loop = true, .length = 1}};
    dancer->SetController(controller);
    const Ref<TimelinePlayer> director = copy->GetComponent<TimelinePlayer>();
    director->SetTimeline(timeline);

    director->Play();
    // 0.3 s: past the first marker and short of the second.
    Frames(3, 0.1);
    // The node is instantiated over later frames, so its arrival is awaited rather than expected
    // at once.
    ASSERT_TRUE(Run([&] { return m_Controller->FindSceneNode(11).Get() != nullptr; }));
    EXPECT_TRUE(m_Controller->FindSceneNode(10)) << "a marker without a node to remove only adds";
    Frames(2, 0.1);
    EXPECT_EQ(dancer->StateName(), "Cheer");
    // Three more frames carry the time past 0.6 s, where the sofa is exchanged for the chair.
    Frames(3, 0.1);
    ASSERT_TRUE(Run([&] { return m_Controller->FindSceneNode(12).Get() != nullptr; }));
    EXPECT_FALSE(m_Controller->FindSceneNode(10));
}

TEST_F(RenovateTest, TheStoryWaitsForTheConfirmedRenovationWhichIsRecordedForTheScene)
{
    const Ref<SceneObject> story =
        Instantiate(Template(R"({"name": "Story", "components": [{"$type": "Flowchart"},
        {"$type": "ChooseRenovate", "renovateID": 5}]})"));
    const Ref<Flowchart> flowchart = story->GetComponent<Flowchart>();
    // Executing the chart opens the panel at once; no frame is stepped before it is looked up.
    flowchart->Execute();
    const Ref<RenovatePanel> panel = RenovatePanel::ActiveRenovatePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Owner().Name(), "RenovatePanel");
    EXPECT_TRUE(panel->IsChart());
    // In a story the player has to confirm, so the button that would leave the choice is hidden.
    EXPECT_FALSE(panel->Owner().GetTransform().Find("Bar/Close")->Owner().IsActiveSelf());
    const Ref<SceneObject> lamp = SceneObject::Create("Lamp candidate");
    const Ref<SceneObject> chair = SceneObject::Create("Chair candidate");
    // The cache maps node ids to the candidates on show. The test fills it by hand, as if the
    // player had tried the lamp and then the chair.
    panel->Cache() = {{11, lamp}, {12, chair}};
    panel->SetCurrentNodeID(12);
    StepFrames(1);
    // A frame passes and the chart still waits, since opening the panel does not complete the
    // command.
    EXPECT_TRUE(flowchart->IsExecuting());

    // The click lets the chart go on immediately, but the panel and the rejected candidate are
    // checked after a frame.
    panel->Owner().GetTransform().Find("Bar/Confirm")->Owner().GetComponent<Engine::Button>()->Click();
    EXPECT_FALSE(flowchart->IsExecuting());
    StepFrames(1);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(lamp) << "the candidates that were not chosen go";
    EXPECT_TRUE(chair);
    // The choice is added beside the sofa that the setup placed; nothing is replaced in this mode.
    EXPECT_THAT(Placed(), ElementsAre(10, 12));
    EXPECT_FALSE(RenovatePanel::ActiveRenovatePanel());
}

// Here the panel is opened for a node that already stands in the scene, and the shown object may
// be exchanged, kept or put back.
TEST_F(RenovateTest, ChooseModeSwapsConfirmsOrRestoresTheShownNode)
{
    enum class Act
    {
        ConfirmOther,
        ConfirmShown,
        Close,
        Invalid,
    };
    // Confirming another node replaces 10 by 11 in the database and removes the sofa; confirming
    // the shown one keeps it and still counts as completed. Closing keeps it as well, but without
    // the callback.
    const struct
    {
        std::vector<int> placed;
        Act act;
        bool sofaShown;
        bool completed;
    } cases[] = {{{11}, Act::ConfirmOther, false, true},
                 {{10}, Act::ConfirmShown, true, true},
                 {{10}, Act::Close, true, false},
                 {{10}, Act::Invalid, false, false}};
    for (const auto& [placed, act, sofaShown, completed] : cases)
    {
        // Starts each round from the same single node, whatever the round before has recorded.
        CoreDatabase::Get<SceneNodeDatabase>().Clear();
        CoreDatabase::Get<SceneNodeDatabase>().AddNode(1, {10, 5});
        // The panel of the round before is gone by now, so a new one is fetched.
        const Ref<RenovatePanel> panel = RenovatePanel::GetRenovatePanel();
        bool called = false;
        panel->Initialize(5, true, [&] { called = true; });
        const Ref<SceneObject> sofa = SceneObject::Create("Sofa shown");
        // Hidden beforehand, so a sofa that is visible at the end was switched on by the panel.
        sofa->SetActive(false);
        const Ref<SceneObject> lamp = SceneObject::Create("Lamp candidate");
        panel->ShowChoose(5, act == Act::Invalid ? 0 : 10, sofa);
        if (act == Act::Invalid)
        {
            // An id of 0 makes the panel close by itself. The round ends here, and the remaining
            // columns of this row are not read.
            StepFrames(1);
            EXPECT_FALSE(panel);
            continue;
        }
        EXPECT_FALSE(panel->IsChart());
        EXPECT_TRUE(panel->Owner().GetTransform().Find("Bar/Close")->Owner().IsActiveSelf());
        panel->Cache()[11] = lamp;
        // Without this step the current node stays the one passed to ShowChoose, which is what
        // confirming the shown node means.
        if (act == Act::ConfirmOther)
            panel->SetCurrentNodeID(11);
        panel->RefreshChoose();
        if (act == Act::Close)
            panel->CloseChoose();
        else
            panel->ConfirmChoose();
        StepFrames(1);
        EXPECT_FALSE(panel) << int(act);
        EXPECT_EQ(Placed(), placed) << int(act);
        // The sofa may have been destroyed, so the reference is tested before it is used.
        EXPECT_EQ(sofa && sofa->IsActiveSelf(), sofaShown) << int(act);
        EXPECT_EQ(called, completed) << int(act);
    }
}

TEST_F(RenovateTest, AMinigameIsPlayedFromItsTemplateAndGoneBeforeTheStoryGoesOn)
{
    const Ref<SceneObject> story =
        Instantiate(Template(R"({"name": "Story", "components": [{"$type": "Flowchart"},
        {"$type": "PlayMinigame"}]})"));
    const Ref<Flowchart> flowchart = story->GetComponent<Flowchart>();
    // The command has no minigame set and must not hold up the chart.
    flowchart->Execute();
    EXPECT_FALSE(flowchart->IsExecuting()) << "no minigame: the story goes on at once";

    // The minigame is an inactive child that serves as the template, so what is played has to be
    // found through ActiveMinigame.
    const Ref<SceneObject> played =
        Instantiate(Template(R"({"name": "Story", "components": [{"$type": "Flowchart"},
        {"$type": "PlayMinigame", "minigame": "#game"}], "children": [{"name": "Fishing", "id": "game",
        "active": false, "components": [{"$type": "Minigame"}]}]})"));
    const Ref<Flowchart> second = played->GetComponent<Flowchart>();
    second->Execute();
    const Ref<Minigame> minigame = Minigame::ActiveMinigame();
    ASSERT_TRUE(minigame);
    EXPECT_EQ(minigame->Owner().Name(), "Fishing");
    EXPECT_TRUE(minigame->IsPlaying());
    // Ten frames of 0.05 s give the fade-in half a second, after which the alpha is above 0.9 and
    // the story is still waiting.
    StepFrames(10, 0.05);
    EXPECT_GT(minigame->Alpha(), 0.9f);
    EXPECT_TRUE(second->IsExecuting());

    bool goneFirst = false;
    // The callback looks at the reference at the very moment the chart completes. Checked after
    // GameComplete, it could not tell whether the minigame went before the story moved on or
    // after.
    second->Completed().Add([&] { goneFirst = !minigame; });
    minigame->GameComplete();
    EXPECT_TRUE(goneFirst);
    EXPECT_FALSE(second->IsExecuting());
}

} // namespace
} // namespace Orvane::Tests
