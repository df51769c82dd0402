#include "engine/audio/Mixer.h"
#include "engine/device/Java.h"
#include "engine/device/WebView.h"
#include "engine/ui/UiRect.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/services/speech/STTManager.h"
#include "kernel/services/web/WebViewManager.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::JavaCall;
using Engine::JavaStandIn;
using testing::ElementsAre;

class WebTest : public KernelTest
{
protected:
    WebTest() { EventDispatcher::Initialize(); }
    ~WebTest() override { WebViewManager::Exit(); }

    /// A holder on a UI object of its own, with the number `id`.
    static Ref<WebViewAssistor> Holder(int id)
    {
        const Ref<SceneObject> object = SceneObject::Create("Page", nullptr);
        object->AddComponent<Engine::UiRect>();
        // The object is inactive while the component is added and numbered, so the number is
        // already in place when activation starts the holder.
        object->SetActive(false);
        const Ref<WebViewAssistor> holder = object->AddComponent<WebViewAssistor>();
        holder->SetID(id);
        object->SetActive(true);
        return holder;
    }
};

TEST_F(WebTest, HoldersAreReachedByNumberAndADuplicateLeavesTheFirstInPlace)
{
    const Ref<WebViewAssistor> first = Holder(3);
    const Ref<WebViewAssistor> second = Holder(3);
    const Ref<WebViewAssistor> unnumbered = Holder(-1);
    StepFrames();
    // The second holder with number 3 is refused with one message; the one numbered -1 causes
    // none.
    EXPECT_EQ(m_Console.Count("WebViewManager repeat register assistor: 3"), 1);
    EXPECT_EQ(WebViewManager::Find(3), first);
    // Holder() left the object active, so the holder has hidden its own rectangle by now.
    EXPECT_FALSE(first->Owner().IsActiveSelf());

    // The refused holder's end does not unregister the first.
    DestroyNow(&second->Owner());
    EXPECT_EQ(WebViewManager::Find(3), first);

    // The desktop's view answers every load with an error: the rectangle stays as it was.
    WebViewManager::LoadPage(3, "https://example.invalid/page");
    WebViewManager::LoadPage(9, "https://example.invalid/page");
    // Two loads were asked for but only one is logged, because number 9 is unknown and never
    // reaches a view.
    EXPECT_EQ(m_Console.Count("Web view load page: https://example.invalid/page"), 1);
    EXPECT_EQ(m_Console.Count("WebViewManager can't find the assistor: 9"), 1);

    // A page that finishes, whatever its status, shows the rectangle; the close event hides every holder.
    first->View()->events.pageFinished.Raise(404, "https://example.invalid/missing");
    unnumbered->View()->events.pageFinished.Raise(200, "https://example.invalid/");
    EXPECT_TRUE(first->Owner().IsActiveSelf());
    EventDispatcher::TriggerEvent(Events::WebEvent::WebViewClose);
    EXPECT_FALSE(first->Owner().IsActiveSelf());
    EXPECT_FALSE(unnumbered->Owner().IsActiveSelf());
    // Closing also cleans the cache once in each view, including that of the holder which has no
    // usable number.
    EXPECT_EQ(first->View()->CacheCleanings(), 1);
    EXPECT_EQ(unnumbered->View()->CacheCleanings(), 1);

    DestroyNow(&first->Owner());
    EXPECT_FALSE(WebViewManager::Find(3));
}

TEST_F(WebTest, SpeechResultsReachTheListenersAndRestoreTheSound)
{
    const auto java = std::make_shared<JavaStandIn>();
    JavaSide::SetCurrent(java);
    Engine::Mixer::SetAudible(true);
    const Ref<STTManager> manager = STTManager::Instance();
    EXPECT_EQ(STTManager::Instance(), manager);
    EXPECT_EQ(manager->Owner().Name(), "STTManager");
    manager->StartListening();
    // Java is given the object's name and the method's name to answer to, so both must match the
    // object and handler that receive the message below.
    EXPECT_EQ(java->Calls().back(),
              (JavaCall{{STTManager::mc_JavaClass}, "startListening", {"STTManager", "OnVoiceResult"}}));

    std::vector<std::string> heard;
    manager->OnVoiceResultReceived.Add([&](const std::string& text) { heard.push_back(text); });
    // Sound is switched off first, so that finding it audible afterwards shows the result handler
    // turned it on.
    Engine::Mixer::SetAudible(false);
    // Takes the place of Java's answer. It is asserted because without a receiver the checks below
    // would mean nothing.
    ASSERT_TRUE(manager->Owner().SendMessage("OnVoiceResult", std::string("你好")));
    EXPECT_THAT(heard, ElementsAre("你好"));
    EXPECT_TRUE(Engine::Mixer::IsAudible());

    // A second one destroys its own object.
    const Ref<SceneObject> other = SceneObject::Create("Other");
    other->AddComponent<STTManager>();
    StepFrames();
    // A reference to a destroyed object tests false.
    EXPECT_FALSE(other);
    EXPECT_EQ(STTManager::Instance(), manager);
    EXPECT_FALSE(FlashlightManager::HasFlashlight());
    JavaSide::SetCurrent(nullptr);
}

} // namespace
} // namespace Orvane::Tests
