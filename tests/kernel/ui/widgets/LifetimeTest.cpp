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

    const Ref<SceneObject> root = Show(R"(
{"name": "Root", "components": [{"$type": "FillRect"}], "children": [
  {"name": "Press", "components": [{"$type": "UiRect", "position": [-150, 0]}, {"$type": "Image"}, {"$type": "UIClickEffector"}]},
  {"name": "Wheel", "components": [{"$type": "UiRect", "position": [150, 0]}, {"$type": "UITurntableAssistor", "node": "#disc"}],
   "children": [{"name": "Disc", "id": "disc", "components": [{"$type": "UiRect"}]}]},
  {"name": "Text", "components": [{"$type": "TextLabel", "text": "before"}, {"$type": "UILoadTextContent", "text": "#text", "filename": "Texts/Notice.txt"}],
   "id": "text"},
  {"name": "Ping", "components": [{"$type": "TextLabel"}, {"$type": "UIPingAssistor", "enable": true, "iP": "no-such-host.invalid"}]},
  {"name": "List", "components": [{"$type": "UiRect"}, {"$type": "ScrollView", "vertical": true}, {"$type": "UIScrollRectAssistor"}]}]})");

    User::Press(User::CenterOf(SceneObject::Find("Root/Press")));
    User::Release();
    EventDispatcher::TriggerEvent(Events::UIEvent::TurntableTurning, UITurntableAssistor::Result{1, 2, 0});
    StepFrames();

    DestroyNow(root);
    StepFrames(10, 0.5);
    EventDispatcher::TriggerEvent(Events::UIEvent::TurntableTurning, UITurntableAssistor::Result{1, 2, 0});
    StepFrames(10, 0.5);
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Orvane::Tests
