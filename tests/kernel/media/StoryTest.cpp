/*
 * Runs small flowcharts in a window and checks what a story shows: typed lines in a say dialog, a
 * cut scene with a speech bubble, character lookup, portraits and the camera hand-over. Scene
 * objects mostly start as JSON, are instantiated and then found again by path or component.
 * `Execute` starts the first command; stepped frames, a click or an event move the story on, and
 * the tests read dialog, timeline and flowchart state between those steps. Texts come from keys
 * through a word table that the fixture swaps in for the length of a test.
 */
#include "engine/animation/Timeline.h"
#include "engine/base/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Window.h"
#include "engine/story/Flowchart.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/story/PlayTimeline.h"
#include "kernel/media/story/RoleCharacter.h"
#include "kernel/media/story/RoleSay.h"
#include "kernel/media/story/RoleSayDialog.h"
#include "kernel/media/story/TimeLineAssistant.h"
#include "kernel/ui/widgets/UIBubbleTrack.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TestContent.h"
#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::Flowchart;
using Engine::Timeline;
using Engine::TimelinePlayer;

// Answers from a fixed map. The `{$place}` in a word is left as it stands here; the flowchart's
// variables fill it in later.
class StoryWords final : public LanguageUtils::Table
{
public:
    std::string Get(const Key& key) override
    {
        static const std::map<std::string, std::string> words = {
            {"name.lin", "Lin"}, {"story.garden", "Welcome to the {$place}!"}, {"bubble.hi", "Hi!"}};
        // A key may hold something other than a string. `get_if` then gives null, and the lookup
        // ends in the same empty text as an unknown word.
        const auto* text = std::get_if<std::string>(&key);
        const auto found = text ? words.find(*text) : words.end();
        return found == words.end() ? std::string() : found->second;
    }

    // Calls back before it returns, so no frame has to pass for a text to arrive.
    void AsyncGet(const Key& key, LanguageUtils::Callback callback) override { callback(Get(key)); }
};

/// A flowchart on an object of its own; its commands are given as JSON components.
constexpr char mc_Story[] = R"({
  "name": "Story",
  "components": [
    {"$type": "Flowchart", "localizationId": "garden", "variables": {"place": "garden"}},
    {"$type": "RoleSay", "character": "#lin", "storyKey": "story.garden"},
    {"$type": "PlayTimeline", "timeline": "#cut"}
  ],
  "children": [
    {"name": "Lin", "id": "lin", "components": [{"$type": "RoleCharacter", "nameKey": "name.lin"}]},
    {"name": "Cut", "id": "cut", "components": [{"$type": "TimelinePlayer"}]}
  ]
})";

// The target for the first track of `BubbleTimeline`. The tests read its scale to follow the clip
// and its label to see the text.
constexpr char mc_Bubble[] = R"({
  "name": "Bubble",
  "components": [{"$type": "UiRect"}, {"$type": "TextLabel"}, {"$type": "UIBubbleDialog"}]
})";

class StoryTest : public KernelTest
{
protected:
    // The table that `SetTable` returns is kept in `m_Words`, and the destructor sets it again, so
    // the words of this fixture do not leak into other tests.
    StoryTest() : m_Words(LanguageUtils::SetTable(std::make_shared<StoryWords>()))
    {
        // The say dialog's prefab comes from the sample content. Stories here that name no dialog
        // of their own depend on it.
        TestContent()
            .AddResource(
                "UI/UIRoleSayDialog.prefab",
                FileUtils::LoadFileText(std::string(SAMPLE_CONTENT) + "/resources/UI/UIRoleSayDialog.prefab"))
            .Install(m_Content.Path());
        EventDispatcher::Initialize();
        SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }

    // Builds the described object and returns an instance of it. The copy takes the original's
    // name because tests look objects up by path, such as `Story/Cut`.
    static Ref<SceneObject> Make(std::string_view json)
    {
        const Ref<SceneObject> original = Template(json);
        const Ref<SceneObject> copy = Instantiate(original);
        copy->SetName(original->Name());
        return copy;
    }

    /// A timeline of one speech-bubble clip of a second.
    static Ref<Timeline> BubbleTimeline()
    {
        // The clip sits on the first track, so tests bind its target at index 0. Its key
        // `bubble.hi` is looked up in the word table and shows as "Hi!".
        const Ref<Timeline> timeline = Engine::Asset::Create<Timeline>();
        ReadJsonText(R"({"clipTracks": [{"name": "Bubble", "clips": [{"start": 0, "duration": 1,
                         "asset": {"$type": "UIBubbleClip", "templatePlayable": {"contentKey": "bubble.hi"}}}]}]})",
                     "Cut.asset", Engine::TypedPointer::To(*timeline), {});
        return timeline;
    }

    ~StoryTest() override { LanguageUtils::SetTable(m_Words); }

    std::shared_ptr<LanguageUtils::Table> m_Words;
    // As a member it is open before the constructor's body creates any scene object, and it closes
    // only after the destructor's body has run.
    Engine::Window m_Window{"Test", 540, 960};
};

// Follows one story from end to end: the line is typed, waits for a click, gives way to the
// timeline, and the flowchart completes when the timeline does.
TEST_F(StoryTest, ALineIsTypedIntoTheSayDialogAndTheStoryGoesOnAfterTheClickAndTheCutScene)
{
    const Ref<SceneObject> story = Make(mc_Story);
    const Ref<SceneObject> bubble = Make(mc_Bubble);
    const Ref<TimelinePlayer> director = SceneObject::Find("Story/Cut")->GetComponent<TimelinePlayer>();
    director->SetTimeline(BubbleTimeline());
    // The clip scales and fills whatever dialog is bound to its track, so the bubble has to be
    // bound before the flowchart reaches the timeline.
    director->SetGenericBinding(0, bubble->GetComponent<UIBubbleDialog>());
    bool completed = false;
    const Ref<Flowchart> flowchart = story->GetComponent<Flowchart>();
    flowchart->Completed().Add([&] { completed = true; });

    flowchart->Execute();
    // The scene holds no dialog, yet one is active as soon as `Execute` returns: the first command
    // runs inside that call.
    const Ref<RoleSayDialog> dialog = RoleSayDialog::ActiveSayDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Owner().Name(), "RoleSayDialog");
    // The writer waits for input only once the whole line is typed, so the text can be compared in
    // full from here on. `{$place}` has become the flowchart's variable `garden`.
    ASSERT_TRUE(StepUntil([&] { return dialog->GetWriter()->IsWaitingForInput(); }));
    EXPECT_EQ(dialog->StoryText(), "Welcome to the garden!");
    EXPECT_EQ(dialog->NameText(), "Lin");
    EXPECT_GT(dialog->Alpha(), 0.9f);
    KeepScreenshot("story-say-dialog");

    // Time alone must not move the story on: after 30 more frames the line is still the running
    // command and the cut scene has not begun.
    StepFrames(30);
    EXPECT_EQ(flowchart->RunningCommand().Get(), story->GetComponent<RoleSay>().Get());
    EXPECT_FALSE(director->IsPlaying());

    User::Click(SceneObject::Find("RoleSayDialog/Panel"));
    EXPECT_EQ(flowchart->RunningCommand().Get(), story->GetComponent<PlayTimeline>().Get());
    ASSERT_TRUE(director->IsPlaying());
    const auto scale = [&] { return bubble->GetTransform().LocalScale().x; };
    // The bubble grows over the first 0.2 s of its clip and shrinks over the last 0.2 s. At 0.1 it
    // is at 0.1 / 0.2 = 0.5, at 0.85 it is at (1 - 0.85) / 0.2 = 0.75, and in between it stays at
    // 1.
    const struct
    {
        double time;
        float scale;
    } moments[] = {{0.1, 0.5f}, {0.5, 1.0f}, {0.85, 0.75f}, {0.9, 0.5f}};
    for (const auto& [time, expected] : moments)
    {
        // One frame as long as the distance to the next moment, for example 0.5 - 0.1 = 0.4 s.
        // Taking it from the director's own time keeps rounding from adding up.
        StepFrames(1, time - director->Time());
        EXPECT_NEAR(scale(), expected, 1e-4f) << "at " << time;
    }
    EXPECT_EQ(bubble->GetComponent<Engine::TextLabel>()->Text(), "Hi!");
    // At 0.9 s the clip of one second is still running, so the last command has not finished.
    EXPECT_FALSE(completed);

    // Goes from 0.9 to 1.1 s, past the end of the timeline. The bubble is gone, and since no
    // command follows, the flowchart completes in the same frame.
    StepFrames(1, 0.2);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(flowchart->IsExecuting());
}

// With `showAlways` off, the flowchart remembers that the line was shown, and only `Reset` forgets
// it.
TEST_F(StoryTest, ALineShownOnlyOnceIsSkippedUntilTheFlowchartIsReset)
{
    const Ref<SceneObject> story = Make(R"({"name": "Story", "components": [{"$type": "Flowchart"},
        {"$type": "RoleSay", "storyKey": "story.garden", "showAlways": false, "waitForClick": false}]})");
    const Ref<Flowchart> flowchart = story->GetComponent<Flowchart>();
    // Returns whether the line was shown. A shown line keeps the flowchart busy after `Execute`,
    // while a skipped one lets it finish inside the call. Waiting for the end lets the next run
    // start from the first command.
    const auto run = [&] {
        flowchart->Execute();
        const bool shown = flowchart->IsExecuting();
        EXPECT_TRUE(StepUntil([&] { return !flowchart->IsExecuting(); }));
        return shown;
    };
    EXPECT_TRUE(run());
    // This flowchart has no variable `place`, so the placeholder stays in the text as written.
    EXPECT_EQ(RoleSayDialog::ActiveSayDialog()->StoryText(), "Welcome to the {$place}!");
    EXPECT_FALSE(run());
    flowchart->Reset();
    EXPECT_TRUE(run());
}

/// A dialog of the bare parts that a line needs: a story text with its writer.
std::string BareDialog(std::string_view id)
{
    // Doubled braces stand for single ones in the result. For the id `own` the dialog points at
    // `#ownText`, the id of its child, so two dialogs can share one JSON text without their ids
    // clashing.
    return fmt::format(R"({{"name": "{0}", "id": "{0}", "components": [{{"$type": "UiRect"}},
        {{"$type": "RoleSayDialog", "storyText": "#{0}Text"}}], "children": [{{"name": "Text", "id": "{0}Text",
        "components": [{{"$type": "UiRect"}}, {{"$type": "TextLabel"}}, {{"$type": "Writer", "writingSpeed": 0}}]}}]}})",
                       id);
}

TEST_F(StoryTest, TheCommandsOwnDialogWinsOverTheCharactersAndExtendingKeepsThePreviousText)
{
    // The first command could use two dialogs, `own` by itself and `theirs` through Lin. The
    // second names neither a dialog nor a character, so it has to go on in the one used before it.
    const Ref<SceneObject> story =
        Make(fmt::format(R"({{"name": "Story", "components": [{{"$type": "Flowchart"}},
        {{"$type": "RoleSay", "storyKey": "name.lin", "waitForClick": false, "character": "#lin", "sayDialog": "#own"}},
        {{"$type": "RoleSay", "storyKey": "bubble.hi", "waitForClick": false, "extendPrevious": true}}],
      "children": [{}, {}, {{"name": "Lin", "id": "lin", "components": [{{"$type": "RoleCharacter",
                    "nameKey": "name.lin", "sayDialog": "#theirs"}}]}}]}})",
                         BareDialog("own"), BareDialog("theirs")));
    const Ref<Flowchart> flowchart = story->GetComponent<Flowchart>();
    flowchart->Execute();
    ASSERT_TRUE(StepUntil([&] { return !flowchart->IsExecuting(); }));

    // Reads the labels by path instead of asking for the active dialog, so the dialog that was
    // passed over can be checked too.
    const auto textOf = [](std::string_view path) {
        return SceneObject::Find(path)->GetComponent<Engine::TextLabel>()->Text();
    };
    // "Lin" from the first command and "Hi!" added by the second, with nothing put between them.
    EXPECT_EQ(textOf("Story/own/Text"), "LinHi!");
    EXPECT_EQ(textOf("Story/theirs/Text"), "");
}

// `fadeWhenDone` is off, so the flowchart does not wait for the fade. The dialog still fades by
// itself once its cool-down is over.
TEST_F(StoryTest, SkippingEndsTheLineAndTheDialogFadesOutAfterItsCoolDown)
{
    const Ref<SceneObject> story = Make(R"({"name": "Story", "components": [{"$type": "Flowchart"},
        {"$type": "RoleSay", "storyKey": "bubble.hi", "fadeWhenDone": false}]})");
    const Ref<Flowchart> flowchart = story->GetComponent<Flowchart>();
    flowchart->Execute();
    const Ref<RoleSayDialog> dialog = RoleSayDialog::ActiveSayDialog();
    ASSERT_TRUE(StepUntil([&] { return dialog->GetWriter()->IsWaitingForInput(); }));
    StepFrames(20);
    EXPECT_EQ(dialog->Alpha(), 1.0f) << "no fading while the line waits";

    // Ends the line that waits for a click, without any click.
    EventDispatcher::TriggerEvent(Events::StoryEvent::SkipSayDialog);
    // Frames of 1/16 s: two to run down the cool-down of 0.1 s, then a quarter of the way each.
    const struct
    {
        float alpha;
        bool shown;
    } frames[] = {{1.0f, true}, {1.0f, true}, {0.75f, true}, {0.5f, true}, {0.25f, true}, {0.0f, false}};
    for (std::size_t frame = 0; frame < std::size(frames); ++frame)
    {
        // 1/16 s is exact in binary, so the steps do not drift. Two frames make 0.125 s, more than
        // the cool-down, and the four that follow make up a fade of 0.25 s.
        StepFrames(1, 0.0625);
        EXPECT_FLOAT_EQ(dialog->Alpha(), frames[frame].alpha) << "frame " << frame;
        // The object is switched off in the very frame in which its alpha reaches 0, not one
        // later.
        EXPECT_EQ(dialog->Owner().IsActiveSelf(), frames[frame].shown) << "frame " << frame;
    }
    EXPECT_FALSE(flowchart->IsExecuting());
    // Fading hides the dialog but does not empty it; the last text stays readable.
    EXPECT_EQ(dialog->StoryText(), "Hi!");
}

TEST_F(StoryTest, ABubbleTrackBoundToAnythingElseLogsAndShowsNothing)
{
    const Ref<SceneObject> cut = SceneObject::Create("Cut");
    const Ref<TimelinePlayer> director = cut->AddComponent<TimelinePlayer>();
    director->SetTimeline(BubbleTimeline());
    // Binds a plain scene object where the track needs a `UIBubbleDialog`.
    director->SetGenericBinding(0, cut);
    // Starts before `Play`, so a message logged while the timeline starts is caught as well.
    ConsoleCapture console;
    director->Play();
    // Three frames inside the clip and still one message: the wrong binding is reported once, not
    // in every frame.
    StepFrames(3, 0.1);
    EXPECT_EQ(console.Count("UIBubblePlayable player data is not UIBubbleDialog!"), 1);
}

// The children stand in the order Zed, amy, Bob. Sorting ignores case; a comparison by character
// code would put amy last.
TEST_F(StoryTest, CharactersSortByNameAndCommandsDescribeThemselves)
{
    const Ref<SceneObject> story = Make(R"({"name": "Story", "components": [
        {"$type": "Flowchart", "localizationId": "garden"},
        {"$type": "RoleSay", "storyKey": "story.garden", "character": "#zed"},
        {"$type": "RoleSay", "storyKey": "story.garden", "character": "#zed", "extendPrevious": true},
        {"$type": "RoleSay", "storyKey": "bubble.hi"}, {"$type": "PlayTimeline"}],
      "children": [{"name": "Zed", "id": "zed", "components": [{"$type": "RoleCharacter", "nameKey": "name.z"}]},
        {"name": "amy", "components": [{"$type": "RoleCharacter", "nameKey": "name.lin"}]},
        {"name": "Bob", "components": [{"$type": "RoleCharacter"}]}]})");
    std::vector<std::string> names;
    for (const Ref<RoleCharacter>& character : RoleCharacter::ActiveCharacters())
        names.push_back(character->GetObjectName());
    EXPECT_EQ(names, (std::vector<std::string>{"amy", "Bob", "Zed"}));

    const Ref<RoleCharacter> amy = RoleCharacter::ActiveCharacters().front();
    // A name matches as a whole and without regard to case, against the object's name or the name
    // key. "am" is only the start of a name, so it fails below.
    EXPECT_TRUE(amy->NameMatch("AMY"));
    EXPECT_TRUE(amy->NameMatch("Name.Lin"));
    EXPECT_TRUE(amy->NameStartsWith("NAME.L"));
    EXPECT_FALSE(amy->NameMatch("am"));
    EXPECT_EQ(amy->NameText(), "Lin");
    // Bob has no name key, which gives an empty name and no error.
    EXPECT_EQ(RoleCharacter::ActiveCharacters()[1]->NameText(), "");
    EXPECT_EQ(RoleCharacter::ActiveCharacters()[2]->GetStringId(), "ROLECHARACTER.name.z");

    const std::vector<Ref<RoleSay>> lines = story->GetComponents<RoleSay>();
    // Summaries show the keys themselves, not the words behind them, and an extending line shows
    // `EXTEND` in place of its character.
    EXPECT_EQ(lines[0]->GetSummary(), "name.z: \"story.garden\"");
    EXPECT_EQ(lines[1]->GetSummary(), "EXTEND: \"story.garden\"");
    EXPECT_EQ(lines[2]->GetSummary(), "\"bubble.hi\"");
    // The id joins the localization id, the line's number and the character's name key. The first
    // line has number 1, the third number 3; without a character the id simply ends in the dot.
    EXPECT_EQ(lines[0]->GetStringId(), "ROLESAY.garden.1.name.z");
    EXPECT_EQ(lines[2]->GetStringId(), "ROLESAY.garden.3.");
    EXPECT_EQ(story->GetComponent<PlayTimeline>()->GetSummary(), "Error: No timeline selected");
}

// Each case gives a portrait a running tween, stops it, and looks at where and in which color the
// portrait comes to rest.
TEST_F(StoryTest, StoppingPortraitTweensCompletesThemAndRestsEachPortraitLitOrDimmed)
{
    const struct
    {
        bool dimmed;
        Engine::Color color;
    } cases[] = {{true, {0.5f, 0.5f, 0.5f, 1.0f}}, {false, {1.0f, 1.0f, 1.0f, 1.0f}}};
    for (const auto& [dimmed, color] : cases)
    {
        const Ref<SceneObject> stage = CreateTestCanvas();
        const Ref<SceneObject> spot = SceneObject::Create("Spot", stage->GetTransform());
        // Moves the spot away from the portrait, so the comparison of positions below can hold
        // only if the portrait was really put there.
        spot->AddComponent<Engine::UiRect>()->SetAnchoredPosition({120, 40});
        const Ref<SceneObject> portrait = SceneObject::Create("Portrait", stage->GetTransform());
        const Ref<Engine::Image> image = portrait->AddComponent<Engine::Image>();
        Engine::PortraitState& state = portrait->AddComponent<Engine::Character>()->State();
        state.portraitImage = image;
        state.position = spot->GetComponent<Engine::UiRect>();
        state.dimmed = dimmed;
        bool completed = false;
        // Runs for 5 s and no frame is stepped before the stop, so only `StopPortraitTweens` can
        // have completed it.
        state.tween = Engine::Tween::Run(image, 5.0f, [](float) {}).OnComplete([&] { completed = true; });

        RoleSayDialog::StopPortraitTweens();
        EXPECT_TRUE(completed) << dimmed;
        EXPECT_FALSE(state.tween.IsRunning());
        EXPECT_EQ(image->GetColor(), color) << dimmed;
        EXPECT_EQ(portrait->GetTransform().Position(), spot->GetTransform().Position());
        // The stage goes before the next case builds its own, so the next stop does not meet this
        // portrait again.
        Destroy(stage);
        StepFrames(1);
    }
}

// Two virtual cameras compete: the shot of the cut scene with priority 20 and the following one
// with priority 1. When the timeline ends, the following camera takes over the shot's position and
// lens size.
TEST_F(StoryTest, WhenTheCutSceneStopsTheFollowingCameraTakesOverWhereTheCutScenesCameraStood)
{
    const Ref<SceneObject> main = SceneObject::Create("Main Camera");
    main->SetTag(std::string(Engine::Camera::mc_MainTag));
    main->AddComponent<Engine::Camera>();
    const Ref<Engine::CameraBrain> brain = main->AddComponent<Engine::CameraBrain>();
    const Ref<Engine::VirtualCamera> follow =
        SceneObject::Create("Follow")->AddComponent<Engine::VirtualCamera>();
    follow->priority = 1;
    CameraController::Instance()->m_VirtualCamera = follow;
    const Ref<Engine::VirtualCamera> shot =
        SceneObject::Create("Shot")->AddComponent<Engine::VirtualCamera>();
    shot->priority = 20;
    shot->lens.orthographicSize = 3.0f;
    // Away from where the following camera stands, so that the hand-over shows in its position.
    shot->GetTransform().SetPosition({4, 5, -10});

    const Ref<SceneObject> story = Make(mc_Story);
    const Ref<TimelinePlayer> director =
        story->GetTransform().Find("Cut")->Owner().GetComponent<TimelinePlayer>();
    const Ref<Timeline> timeline = Engine::Asset::Create<Timeline>();
    // The command finds the camera track by its name. The brain is therefore bound to index 1, and
    // the track `Dialog` at index 0 stays unbound.
    timeline->clipTracks = {{"Dialog", {}}, {std::string(PlayTimeline::mc_CameraTrackName), {}}};
    // The tracks hold no clips, so the length is given directly.
    timeline->length = 0.5f;
    director->SetTimeline(timeline);
    // Without this the flowchart would stop at the line and wait for a click before it reached the
    // timeline.
    story->GetComponent<RoleSay>()->SetEnabled(false);

    const Ref<Flowchart> flowchart = story->GetComponent<Flowchart>();
    flowchart->Execute();
    EXPECT_EQ(director->GetGenericBinding(1), Ref<Object>(brain));
    EXPECT_FALSE(director->GetGenericBinding(0));
    // While the cut scene runs the two cameras still differ; the position moves over only when it
    // stops.
    EXPECT_NE(follow->GetTransform().Position(), shot->GetTransform().Position());
    ASSERT_TRUE(StepUntil([&] { return !flowchart->IsExecuting(); }, 0.1));
    EXPECT_EQ(follow->GetTransform().Position(), shot->GetTransform().Position());
    EXPECT_EQ(follow->lens.orthographicSize, 3.0f);
}

} // namespace
} // namespace Orvane::Tests
