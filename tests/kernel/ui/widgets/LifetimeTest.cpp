#include "kernel/assets/AddressManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/widgets/UIClickWidgets.h"
#include "kernel/ui/widgets/UIListItems.h"
#include "kernel/ui/widgets/UIMotionWidgets.h"
#include "kernel/ui/widgets/UIStatusWidgets.h"
#include "kernel/ui/widgets/UITextWidgets.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class LifetimeTest : public WidgetTest
{
protected:
    LifetimeTest() { EventDispatcher::Initialize(); }
};

TEST_F(LifetimeTest, WidgetsDestroyedWithWorkPendingStayQuiet)
{
    TestContent().Add("Texts/Notice.txt", "通知 Notice").Install(m_Content.Path());
    SystemConfig::Initialize();
    AddressManager::Initialize();

    const Ref<SceneObject> original = Template(R"(
{"name": "Root", "components": [{"$type": "FillRect"}], "children": [
  {"name": "Press", "components": [{"$type": "UiRect", "position": [-150, 0]}, {"$type": "Image"}, {"$type": "UIClickEffector"}]},
  {"name": "Wheel", "components": [{"$type": "UiRect", "position": [150, 0]}, {"$type": "UITurntableAssistor", "node": "#disc"}],
   "children": [{"name": "Disc", "id": "disc", "components": [{"$type": "UiRect"}]}]},
  {"name": "Text", "components": [{"$type": "TextLabel", "text": "before"}, {"$type": "UILoadTextContent", "text": "#text", "filename": "Texts/Notice.txt"}],
   "id": "text"},
  {"name": "Ping", "components": [{"$type": "TextLabel"}, {"$type": "UIPingAssistor", "enable": true, "iP": "no-such-host.invalid"}]},
  {"name": "List", "components": [{"$type": "UiRect"}, {"$type": "ScrollView", "vertical": true}, {"$type": "UIScrollRectAssistor"}]}]})");

    const auto cycle = [this, &original](int frames) {
        const Ref<SceneObject> root = Instantiate(original, m_Canvas->GetTransform());
        root->SetName("Root");
        User::Press(User::CenterOf(SceneObject::Find("Root/Press")));
        EventDispatcher::TriggerEvent(Events::UIEvent::TurntableTurning,
                                      UITurntableAssistor::Result{1, 2, 0});
        StepFrames(frames);
        User::Release();

        DestroyNow(root);
        StepFrames(10, 0.5);
        EventDispatcher::TriggerEvent(Events::UIEvent::TurntableTurning,
                                      UITurntableAssistor::Result{1, 2, 0});
        StepFrames(10, 0.5);
    };
    // The first round makes what the framework keeps for later ones.
    cycle(30);

    // The widgets go in the frame they were made, while their work is under way, and once it has finished.
    // A text load that was under way ends on its own thread, whenever that gets its turn, so a count may
    // still include it when it is read; what a round leaves behind never goes.
    std::size_t held = Operation::HeldCount();
    for (const int frames : {0, 1, 30})
    {
        SCOPED_TRACE(fmt::format("destroyed after {} frames", frames));
        const std::size_t live = Objects::LiveCount();
        cycle(frames);
        EXPECT_TRUE(StepUntil([held] { return Operation::HeldCount() <= held; }))
            << Operation::HeldCount() << " operations held, " << held << " before";
        held = Operation::HeldCount();
        EXPECT_EQ(Objects::LiveCount(), live);
    }
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Orvane::Tests
