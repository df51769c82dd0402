#include "engine/device/Launcher.h"
#include "kernel/core/platform/ApplicationPack.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/core/platform/DontDestroyAssistor.h"
#include "kernel/core/platform/SystemProcessUtils.h"
#include "kernel/data/tables/SwitchDataSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/services/device/JavaBridge.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestTables.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tests
{

using namespace Engine;

using testing::ElementsAre;
using testing::StartsWith;

class PlatformTest : public KernelTest
{
protected:
    PlatformTest() { JavaSide::SetCurrent(m_Java); }

    void MakeFail(std::string_view method)
    {
        m_Java->SetScript(method, [](const JavaCall&) -> JavaValue { throw JavaError("refused"); });
    }

    const std::shared_ptr<JavaStandIn> m_Java = std::make_shared<JavaStandIn>();
};

TEST_F(PlatformTest, PhoneCallsItsActivity)
{
    Device::SetPlatform(Platform::Android);
    MakeFail("InitSDK");
    ApplicationPackManager::HideLogo();
    ApplicationPackManager::Initialize(SceneObject::Create("~Driver"));
    ApplicationPackManager::InitSDK();
    ApplicationPackManager::CallFunction("");
    ApplicationPackManager::CallFunction("Vibrate", {3, true});
    ApplicationPackManager::InstallApplicationPack("");
    ApplicationPackManager::InstallApplicationPack("a.apk");
    ApplicationPackManager::RestartApplication(1.5f);

    const JavaHandle activity = ApplicationPackManager::CurrentActivity().value();
    const std::vector<JavaCall> expected = {{activity, "Initialize", {"~Driver", "NativeCallback"}},
                                            {activity, "InitSDK"},
                                            {activity, "Vibrate", {3, true}},
                                            {activity, "InstallApplicationPack", {"a.apk"}},
                                            {activity, "RestartApplication", {1.5f}}};
    EXPECT_EQ(m_Java->Calls(), expected);
    EXPECT_THAT(m_Console.Errors(), ElementsAre("AndroidPack exception: refused"));
}

TEST_F(PlatformTest, DesktopOnlyLogs)
{
    ApplicationPackManager::Initialize(SceneObject::Create("~Driver"));
    ApplicationPackManager::Exit();
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre("ApplicationPackBase initialize: ~Driver", "ApplicationPackBase exit"));
    EXPECT_TRUE(m_Java->Calls().empty());
}

TEST_F(PlatformTest, StandInAnswersOnlyAsScripted)
{
    const JavaHandle payment = m_Java->Create("Payment");
    EXPECT_THROW(m_Java->Ask<bool>(payment, "IsInstalled"), JavaError);
    m_Java->SetScript("IsInstalled", [](const JavaCall&) { return true; });
    EXPECT_TRUE(m_Java->Ask<bool>(payment, "IsInstalled"));
}

TEST_F(PlatformTest, WindowsPackOpensTheInstallerAndQuits)
{
    struct OpenerOnly : Launcher
    {
        bool Open(std::string_view) override { return true; }
    };
    Launcher::SetCurrent(std::make_unique<OpenerOnly>());

    WindowsPack().InstallApplicationPack("Pack.ZIP");
    EXPECT_TRUE(MainLoop::IsQuitRequested());
    WindowsPack().InstallApplicationPack("/bin/true");
    SystemProcessUtils::OpenExternalApp("/bin/true; /bin/true");
    EXPECT_EQ(m_Console.Count("External file open succeed: Pack.ZIP"), 1);
    EXPECT_EQ(m_Console.Count("External application open succeed: /bin/true"), 1);
    EXPECT_THAT(m_Console.Errors(), ElementsAre("Failed to open external application: /bin/true; /bin/true"));
}

TEST_F(PlatformTest, BridgeIntroducesItselfOnceEvenAfterAFailure)
{
    MakeFail("Initialize");
    const Ref<JavaBridge> bridge = SceneObject::Create("JavaBridge")->AddComponent<JavaBridge>();
    const TemporaryFolder content;
    TestTables().Table<SwitchDataSOConfig>(R"([{"bridgeDebug": true}])").Install(content.Path());
    DataSOManager::Get<SwitchDataSOConfig>();
    JavaBridge::Initialize();
    JavaBridge::Initialize();
    DestroyNow(bridge);
    JavaBridge::Exit();

    const JavaHandle utilities{"com.corvistane.plugin.MobileUtils"};
    const std::vector<JavaCall> expected = {
        {utilities, "Initialize", {R"({"object":"JavaBridge","receiver":"OnDataReceive","debug":true})"}},
        {utilities, "Destroy"}};
    EXPECT_EQ(m_Java->Calls(), expected);
    EXPECT_THAT(m_Console.Errors(), ElementsAre("refused"));
}

TEST_F(PlatformTest, BridgeRaisesDataAndLogsTheRest)
{
    std::vector<std::string> raised;
    EventDispatcher::Initialize();
    EventDispatcher::AddEventListener(
        Events::BridgeEvent::HandleData,
        Action<const Json&>([&](const Json& data) { raised.push_back(data.dump()); }));
    const Ref<SceneObject> receiver = SceneObject::Create("JavaBridge");
    receiver->AddComponent<JavaBridge>();
    for (const char* message : {"", R"({"error":1})", R"({"data":"x"})", "{", "[1]"})
        receiver->SendMessage("OnDataReceive", message);

    EXPECT_THAT(raised, ElementsAre(R"({"data":"x"})"));
    const auto unreadable = StartsWith("Bridge receive data exception: ");
    EXPECT_THAT(m_Console.Errors(), ElementsAre("{\n  \"error\": 1\n}", unreadable, unreadable));
}

TEST_F(PlatformTest, AssistorKeepsItsObjectWhenTheSceneGoes)
{
    const Ref<SceneObject> plain = SceneObject::Create("plain");
    const Ref<SceneObject> kept = SceneObject::Create("kept");
    kept->AddComponent<KeepObjectAssistor>();
    DestroyNow(plain->GetScene());
    EXPECT_FALSE(plain);
    EXPECT_TRUE(kept);
}

} // namespace Orvane::Tests
