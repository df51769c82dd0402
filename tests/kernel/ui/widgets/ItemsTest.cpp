/*
 * Builds small widget trees from inline JSON and drives them as a player would, with key presses,
 * clicks, events and stepped frames, then checks what the widgets show, report or destroy. In most
 * tests Show instantiates the tree, a UIData record carries texts and callbacks into the widget
 * through InitData, and a simulated click sends the answer back through a lambda. References held
 * by a test double as life checks, because a Ref turns false once its object is destroyed. The
 * image tests use this to pin down which textures and sprites a widget owns.
 */
#include "engine/render/Picture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/MainLoop.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/download/HttpDownloader.h"
#include "kernel/ui/widgets/UIListItems.h"
#include "kernel/ui/widgets/UIScreenWidgets.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class ItemsTest : public WidgetTest
{
protected:
    // GoogleTest constructs a new fixture for each test, so the dispatcher is initialised before a
    // test shows a widget or adds a listener.
    ItemsTest() { EventDispatcher::Initialize(); }
};

TEST_F(ItemsTest, TheBackKeyTwiceWithinTheTipTimeQuits)
{
    // An expired press is not simply dropped: it opens a new waiting time. The second press comes
    // 3.5 seconds after the first, too late to quit, yet it logs the prompt again, hence the count
    // of 2. The third comes 2 seconds after the second and quits. If the late press did not
    // restart the wait, the third would be 5.5 seconds after the first and could not quit.
    Show(R"({"name": "Exit", "components": [{"$type": "UILeftSlideExit"}]})");
    User::Hit(Key::Escape);
    StepFrames(1, 3.5);
    User::Hit(Key::Escape);
    EXPECT_FALSE(MainLoop::IsQuitRequested()) << "the first press had expired";
    EXPECT_EQ(m_Console.Count("Prepare exit: 3"), 2);
    StepFrames(1, 2.0);
    User::Hit(Key::Escape);
    EXPECT_TRUE(MainLoop::IsQuitRequested());
}

TEST_F(ItemsTest, TheInvisibleCatcherShowsOnItsEventAndHidesOnAClick)
{
    // The image has alpha 0 and still has to receive the click, so full transparency must not take
    // it out of hit testing. FillRect gives it an area that covers the clicked point.
    const Ref<SceneObject> go = Show(R"(
{"name": "Catcher", "components": [{"$type": "FillRect"}, {"$type": "Image", "color": [0, 0, 0, 0]}, {"$type": "UIInvisibilityBackground"}]})");
    int off = 0;
    // Added before the click, so the one Off event sent while hiding is counted. A count of 1 also
    // shows that neither the initial hidden state nor the On event sends Off.
    EventDispatcher::AddEventListener(Events::UIEvent::InvisibilityOff, Action<>([&] { ++off; }));
    EXPECT_FALSE(go->IsActiveSelf());
    EventDispatcher::TriggerEvent(Events::UIEvent::InvisibilityOn);
    EXPECT_TRUE(go->IsActiveSelf());
    User::Click(Vector2{100, 100});
    EXPECT_FALSE(go->IsActiveSelf());
    EXPECT_EQ(off, 1);
}

TEST_F(ItemsTest, ALocationItemReportsItsIdAndName)
{
    // The entries of "nodes" carry no names, so their order is what ties them to roles: button,
    // name, info, distance. The button sits at y 200, away from the labels that stay at the
    // default position, so the click lands on it.
    const Ref<SceneObject> go = Show(R"(
{"name": "Place", "components": [{"$type": "UiRect"},
    {"$type": "UILocationAssistor", "nodes": [{"go": "#button"}, {"go": "#name"}, {"go": "#info"}, {"go": "#distance"}]}],
 "children": [
  {"name": "Button", "id": "button", "components": [{"$type": "UiRect", "position": [0, 200]}, {"$type": "Image"}, {"$type": "Button"}]},
  {"name": "Name", "id": "name", "components": [{"$type": "TextLabel"}]},
  {"name": "Info", "id": "info", "components": [{"$type": "TextLabel"}]},
  {"name": "Distance", "id": "distance", "components": [{"$type": "TextLabel"}]}]})");
    std::vector<std::pair<int, std::string>> clicks;
    UILocationAssistor::UIData data;
    data.id = 8;
    data.name = "Harbour";
    data.distance = "120";
    data.click = [&](int id, const std::string& name) { clicks.emplace_back(id, name); };
    go->GetComponent<UILocationAssistor>()->InitData(data);
    // The item adds the unit itself: the data holds "120" and the label reads "120m".
    EXPECT_EQ(Find<TextLabel>("Place/Distance")->Text(), "120m");
    User::Click(SceneObject::Find("Place/Button"));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, std::string>>{{8, "Harbour"}}));
}

TEST_F(ItemsTest, AnInfoItemWithoutACallbackHidesItsButton)
{
    // Here the parts are bound by named fields instead of a "nodes" list. The first InitData
    // passes no click callback, and that alone hides the button.
    const Ref<SceneObject> go = Show(R"(
{"name": "Info", "components": [{"$type": "UiRect"}, {"$type": "UIRawImageInfoAssistor", "textName": "#name", "buttonClick": "#button"}],
 "children": [
  {"name": "Name", "id": "name", "components": [{"$type": "TextLabel"}]},
  {"name": "Button", "id": "button", "components": [{"$type": "Image"}, {"$type": "Button"}]}]})");
    const Ref<UIRawImageInfoAssistor> view = go->GetComponent<UIRawImageInfoAssistor>();
    UIRawImageInfoAssistor::UIData data;
    data.name = "Stone";
    view->InitData(data);
    EXPECT_EQ(Find<TextLabel>("Info/Name")->Text(), "Stone");
    EXPECT_FALSE(IsShown("Info/Button"));

    int clicks = 0;
    data.click = [&](int) { ++clicks; };
    view->InitData(data);
    // The button is the last child, so back() reaches it; adding a child after it in the JSON
    // would break this. It is activated by hand so that the next click can reach it whether or not
    // InitData shows a hidden button again. That way a count of 0 comes from the id and not from a
    // hidden button.
    SceneObject::Find("Info")->GetTransform().Children().back()->Owner().SetActive(true);
    User::Click(SceneObject::Find("Info/Button"));
    EXPECT_EQ(clicks, 0) << "the id 0 reports nothing";
    // The callback is still in data from the step before, so the id is the only thing that
    // changes: 0 reported nothing, 3 reports once.
    data.id = 3;
    view->InitData(data);
    User::Click(SceneObject::Find("Info/Button"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ItemsTest, RemovingAnImageEntryCallsBackThenDestroysItAndItsPicture)
{
    const Ref<SceneObject> go = Show(R"(
{"name": "Entry", "components": [{"$type": "UiRect"}, {"$type": "UIImageEntryAssistor", "nodes": [{"go": "#preview"}, {"go": "#remove"}]}],
 "children": [
  {"name": "Preview", "id": "preview", "components": [{"$type": "RawImage"}]},
  {"name": "Remove", "id": "remove", "components": [{"$type": "Image"}, {"$type": "Button"}]}]})");
    const Ref<Texture> picture = Asset::Create<Texture>(TextureLayout{.width = 4, .height = 4});
    bool entryAliveAtCallback = false;
    UIImageEntryAssistor::UIData data;
    data.texture = picture;
    // Records whether the entry still exists while the callback runs. The order matters to
    // callers, who may need the entry or its picture one last time before both are destroyed.
    data.remove = [&] { entryAliveAtCallback = bool(go); };
    go->GetComponent<UIImageEntryAssistor>()->InitData(data);
    User::Click(SceneObject::Find("Entry/Remove"));
    // The click only has to start the removal; a frame is stepped before the entry and its picture
    // are expected to be gone. The texture was made by the test and handed over in the data, so a
    // caller must not pass one that something else still uses.
    StepFrames();
    EXPECT_TRUE(entryAliveAtCallback);
    EXPECT_FALSE(go);
    EXPECT_FALSE(picture);
}

TEST_F(ItemsTest, ButtonsSwitchOtherObjectsOnAndOff)
{
    // The two clicks build on each other. Swap shows Other and hides Gone, and Self then brings
    // Gone back while hiding its own object. Without the first click, the check that Gone is shown
    // would hold from the start and prove nothing. The buttons stand at -100 and 100 so that each
    // click meets just one of them.
    Show(R"(
{"name": "Panel", "components": [{"$type": "FillRect"}], "children": [
  {"name": "Other", "id": "other", "active": false, "components": [{"$type": "UiRect"}]},
  {"name": "Gone", "id": "gone", "components": [{"$type": "UiRect"}]},
  {"name": "Swap", "components": [{"$type": "UiRect", "position": [-100, 0]}, {"$type": "Image"}, {"$type": "Button"},
      {"$type": "UIHideShowOther", "showGo": "#other", "hideGo": "#gone", "selfButton": "#swap"}], "id": "swap"},
  {"name": "Self", "id": "self", "components": [{"$type": "UiRect", "position": [100, 0]}, {"$type": "Image"}, {"$type": "Button"},
      {"$type": "UIHideSelfShowOther", "otherGo": "#gone", "selfButton": "#self"}]}]})");
    User::Click(SceneObject::Find("Panel/Swap"));
    EXPECT_TRUE(IsShown("Panel/Other"));
    EXPECT_FALSE(IsShown("Panel/Gone"));
    User::Click(SceneObject::Find("Panel/Self"));
    EXPECT_TRUE(IsShown("Panel/Gone"));
    EXPECT_FALSE(IsShown("Panel/Self"));
}

TEST_F(ItemsTest, TheCameraFinderLogsAMissingTagAndKeepsItsTagForAnEmptyOne)
{
    // The tag matches no camera, so showing the finder logs the first message.
    Show(
        R"({"name": "Finder", "components": [{"$type": "UICameraFinder", "cameraTag": "Nowhere", "canvas": "#self"}, {"$type": "Canvas"}], "id": "self"})");
    EXPECT_EQ(m_Console.Count("Don't find the camera with tag: Nowhere"), 1);
    // Together the two calls add exactly one message, and it still names Nowhere. An empty tag
    // therefore leaves the stored one in place, and OnBorrow searches with it again.
    Find<UICameraFinder>("Finder")->Find("");
    Find<UICameraFinder>("Finder")->OnBorrow();
    EXPECT_EQ(m_Console.Count("Don't find the camera with tag: Nowhere"), 2);
}

TEST_F(ItemsTest, AUrlImageDestroysOnlyTheSpritesItMade)
{
    // The buffer must hold width times height times 4 bytes, here 4 * 2 * 4 = 32.
    Picture picture{
        .width = 4, .height = 2, .pixels = std::vector<std::uint8_t>(std::size_t{4} * 2 * 4, 200)};
    const std::vector<std::uint8_t> png = picture.EncodePng();
    Sample::LoopbackHttpServer server;
    server.Serve("/pic.png", {.body = std::string(png.begin(), png.end())});
    // The downloader is a component, so it needs an object in the scene before the first
    // LoadTexture asks for the picture.
    SceneObject::Create("~Driver")->AddComponent<HttpDownloader>();

    const Ref<SceneObject> go = Show(R"(
{"name": "Url", "id": "url", "components": [{"$type": "Image"}, {"$type": "UIUrlImage", "image": "#url"}]})");
    const Ref<Sprite> shared = Asset::Create<Sprite>();
    // Stands for a sprite that came with the template: it is on the Image before the widget loads
    // anything, so the widget must replace it without destroying it.
    go->GetComponent<Image>()->SetSprite(shared);
    const Ref<UIUrlImage> url = go->GetComponent<UIUrlImage>();
    url->LoadTexture(server.Url("/pic.png"));
    // The first load goes through the local server and needs frames to finish. The assertion stops
    // the test on a timeout, since first would otherwise be the shared sprite and the later checks
    // would mislead.
    ASSERT_TRUE(StepUntil([&] { return go->GetComponent<Image>()->GetSprite() != shared; }));
    const Ref<Sprite> first = go->GetComponent<Image>()->GetSprite();
    EXPECT_TRUE(shared) << "the template's sprite is not the widget's";

    // No frame is stepped after this call, so both the new sprite and the end of the old one must
    // be in place when it returns.
    url->LoadTexture(server.Url("/pic.png"));
    const Ref<Sprite> second = go->GetComponent<Image>()->GetSprite();
    EXPECT_NE(second, first) << "a cached picture arrives in the same call";
    EXPECT_FALSE(first) << "a replaced sprite of its own is destroyed";

    DestroyNow(go);
    EXPECT_FALSE(second);
    EXPECT_TRUE(shared);
}

} // namespace
} // namespace Orvane::Tests
