/*
 * Tests the loading of whole scenes by table row, by name and through a scene state, both at once
 * and over several frames. SceneLoadManager passes requests to a SceneAddressLoader that sits on a
 * driver object, and the outcome returns through callbacks or the state's SceneLoaded. While one
 * asynchronous load runs, another is refused, so much of the checking is about when the loader is
 * free again and which callback belongs to which load. The last test drives SceneLoader, a
 * separate component for built-in scenes.
 */
#include "kernel/boot/scenes/SceneLoadManager.h"
#include "kernel/boot/scenes/SceneLoader.h"
#include "kernel/boot/scenes/SceneStateBase.h"

#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using Loaded = std::pair<bool, int>;

/// The state with id 3, whose row names scene 5 as its default. It records what reaches it.
struct LobbyState : SceneStateBase
{
    int ID() const override { return 3; }

    // Notes the result first and then lets the base class handle it as usual.
    void SceneLoaded(bool result, int sceneID) override
    {
        loads.emplace_back(result, sceneID);
        SceneStateBase::SceneLoaded(result, sceneID);
    }

    std::vector<Loaded> loads;

    ORVANE_TYPE(LobbyState, SceneStateBase)
};

// The part of the refusal that does not depend on the scenes; the rest is added where a test knows
// them.
constexpr char mc_Busy[] = "SceneAddressLoader are busy loading scene ";

/// Scenes 5 and 6 come with the application; scene 7 is downloaded, and its server breaks off halfway. "Logo"
/// and "Lobby", which holds the interface root, are built in.
class SceneLoadingTest : public KernelTest
{
protected:
    void SetUp() override
    {
        TestTables content;
        content
            .Table<ScenesSOConfig>(R"([{"id": 5, "assetScene": "Park"}, {"id": 6, "assetScene": "Lake"},
                                          {"id": 7, "assetScene": "Far"}, {"id": 8, "assetScene": ""},
                                          {"id": 9, "assetScene": "Logo"}])")
            .Table<SceneStatesSOConfig>(R"([{"id": 3, "sceneID": 5}])");
        // Far is put into a bundle of its own, named "far", which makes it the one scene that the
        // cut answer below affects.
        content.Settings(R"({"url": "http://host/x/"})")
            .Add("Park.scene", R"({"objects": [{"name": "Tree"}]})")
            .Add("Lake.scene", R"({"objects": [{"name": "Boat"}]})")
            .Add("Far.scene", R"({"objects": [{"name": "Hill"}]})", "far")
            .AddResource("Scenes/Logo.scene", R"({"objects": [{"name": "Mark"}]})")
            .AddResource("Scenes/Lobby.scene", R"({"objects": [{"name": "Desk"}, {"name": "UIRoot"}]})")
            .Install(m_Content.Path());
        // The content is installed before the managers are initialized, and both tables must be
        // readable before a scene is asked for.
        SystemConfig::Initialize();
        AddressManager::Initialize();
        ASSERT_TRUE(DataSOManager::Get<ScenesSOConfig>() && DataSOManager::Get<SceneStatesSOConfig>());

        const std::string bundles = m_Content.Path("streaming/bundles");
        m_Server.ServeFolder("/files/", bundles);
        const std::string far = m_Content.Read("streaming/bundles/far.bundle");
        // The answer stops after half of the bundle's bytes, so the download starts well and fails
        // midway.
        m_Server.Serve("/files/far.bundle", {.body = far, .cutAfter = far.size() / 2});
        AddressManager::SetUpgrade(true);
        AddressManager::SetLoadUrl(m_Server.Url("/files/"));

        // The loader lives on this object, which must therefore outlast the scenes that the loader
        // replaces. The component is added before SceneLoadManager is initialized.
        m_Driver = SceneObject::Create("~Driver");
        SceneManager::KeepAcrossScenes(*m_Driver);
        m_Driver->AddComponent<SceneAddressLoader>();
        SceneLoadManager::Initialize();
        m_State = std::make_shared<LobbyState>();
        // Drops the lines of the setup, so the tests count what they cause themselves.
        m_Console.Clear();
    }

    [[nodiscard]] static bool RunUntilIdle()
    {
        return StepUntil([] { return !SceneAddressLoader::IsLoading(); });
    }

    Sample::LoopbackHttpServer m_Server;
    Ref<SceneObject> m_Driver;
    std::shared_ptr<LobbyState> m_State;
};

TEST_F(SceneLoadingTest, StateEnteredWithZeroLoadsItsRowsSceneOnceAndRefusesALoadMeanwhile)
{
    IntStateFactory<SceneStateBase>::Instance().Register(m_State);
    IntStateMachine<SceneStateBase, int> scenes;
    // Zero stands for the default of the state's row: state 3 names scene 5, so Park is loaded.
    scenes.ChangeState(3, 0);
    ASSERT_TRUE(SceneAddressLoader::IsLoading());

    std::vector<bool> refused;
    // This callback must stay silent for good. The refusal is logged, and the callback is not even
    // told false.
    SceneLoadManager::LoadSceneAsync(6, [&](bool result) { refused.push_back(result); });
    EXPECT_EQ(m_Console.Count(std::string(mc_Busy) + "Park, cannot load the scene: 6"), 1);

    ASSERT_TRUE(RunUntilIdle());
    // Three more frames would reveal a second report for the same load.
    StepFrames(3);
    EXPECT_THAT(m_State->loads, ElementsAre(Loaded{true, 5}));
    EXPECT_THAT(refused, IsEmpty());
    EXPECT_TRUE(SceneObject::Find("Tree"));
    EXPECT_FALSE(SceneObject::Find("Boat"));
    // The target name is emptied when the load is over.
    EXPECT_EQ(SceneAddressLoader::Instance()->TargetScene(), "");
}

TEST_F(SceneLoadingTest, DownloadBrokenOffMidwayEndsWithFalseAndTheNextLoadIsAccepted)
{
    // Scene 7 is asked for directly. The broken download ends the load with false, and the state
    // is told the id that failed.
    m_State->Enter(7);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_THAT(m_State->loads, ElementsAre(Loaded{false, 7}));
    EXPECT_EQ(m_Console.Count("SceneAddressLoader async load scene( Far )exception: "), 1);
    EXPECT_FALSE(SceneObject::Find("Hill"));

    // A loader left busy by the failure would refuse this one. It takes the default, scene 5, and
    // the second entry in the list shows that it arrives.
    m_State->Enter(0);
    EXPECT_EQ(m_Console.Count(mc_Busy), 0);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_THAT(m_State->loads, ElementsAre(Loaded{false, 7}, Loaded{true, 5}));
    EXPECT_TRUE(SceneObject::Find("Tree"));
}

TEST_F(SceneLoadingTest, EndCallbackThatStartsTheNextLoadKeepsThatLoadsCallbackAndTarget)
{
    std::vector<std::string> ends;
    // The end callback starts the next load from within itself, while the loader is still
    // finishing Park. What the loader clears for Park must not wipe out the callback and the
    // target that Lake has just set.
    SceneLoadManager::RegisterEnd([&](bool result) {
        ends.push_back(fmt::format("Park {}", result));
        SceneLoadManager::LoadSceneAsync(6, [&](bool next) { ends.push_back(fmt::format("Lake {}", next)); });
    });
    // With false the scene is loaded before the call returns, so the first end is there without a
    // frame being stepped.
    SceneLoadManager::ManualLoadScene("Park", false);
    EXPECT_THAT(ends, ElementsAre("Park true"));
    // Lake is loaded over several frames, so it is still the target here.
    EXPECT_EQ(SceneAddressLoader::Instance()->TargetScene(), "Lake");

    ASSERT_TRUE(RunUntilIdle());
    StepFrames(2);
    EXPECT_THAT(ends, ElementsAre("Park true", "Lake true"));
    EXPECT_TRUE(SceneObject::Find("Boat"));
    EXPECT_EQ(m_Console.Count("Scene loaded: Lake Target=Lake"), 1);
}

TEST_F(SceneLoadingTest, EndCallbackFiresOnceAndASynchronousLoadNeverMakesTheLoaderBusy)
{
    int ends = 0;
    // Success adds 1 and failure 100, so the sum tells both how often and how the loads ended.
    SceneLoadManager::RegisterEnd([&](bool result) { ends += result ? 1 : 100; });
    SceneLoadManager::LoadScene(5, false);
    EXPECT_FALSE(SceneAddressLoader::IsLoading());
    EXPECT_TRUE(SceneObject::Find("Tree"));

    // The registration was used up by the first load, so this one ends without a callback and the
    // sum stays at 1.
    SceneLoadManager::LoadScene(6, false);
    EXPECT_TRUE(SceneObject::Find("Boat"));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(m_Console.Count(mc_Busy), 0);
}

TEST_F(SceneLoadingTest, LogoIsLoadedFromTheBuiltInScenesAtOnceEvenWhenAsked)
{
    bool ended = false;
    // Scene 9 is named Logo, which is loaded synchronously even through the asynchronous call: the
    // callback has run and the object exists before a frame is stepped.
    SceneLoadManager::LoadSceneAsync(9, [&](bool result) { ended = result; });
    EXPECT_TRUE(ended);
    EXPECT_FALSE(SceneAddressLoader::IsLoading());
    EXPECT_TRUE(SceneObject::Find("Mark"));
    EXPECT_EQ(m_Console.Count("SceneAddressLoader sync load scene begin: Logo"), 1);
}

TEST_F(SceneLoadingTest, BadRowsAndNamesAreRefusedWithTheirMessages)
{
    // These rows ask for an asynchronous load, so one that was wrongly accepted would show as a
    // busy loader. Id 42 has no row and is passed over in silence, while id 8 has a row with an
    // empty name and is logged.
    const struct
    {
        std::function<void()> load;
        const char* message; ///< Empty: nothing at all is logged.
    } cases[] = {
        {[] { SceneLoadManager::LoadScene(42, true); }, ""},
        {[] { SceneLoadManager::LoadScene(8, true); }, "SceneAddressLoader load scene name is null: 8"},
        {[] { SceneLoadManager::ManualLoadScene("", true); },
         "SceneAddressLoader manual load scene name is null!"},
    };
    for (const auto& [load, message] : cases)
    {
        // Cleared for each row, so that the silent case can demand an empty console.
        m_Console.Clear();
        load();
        EXPECT_FALSE(SceneAddressLoader::IsLoading()) << message;
        if (*message)
            EXPECT_EQ(m_Console.Count(message), 1);
        else
            EXPECT_THAT(m_Console.Lines(), IsEmpty());
    }
}

TEST_F(SceneLoadingTest, StateRefusesToChangeToAnInvalidSceneEvenWithADefault)
{
    // Enter takes 0 as the default scene, but ChangeScene does not: it logs the refusal, and the
    // state hears of no load.
    m_State->ChangeScene(0);
    EXPECT_EQ(m_Console.Count("SceneState( 3 ) change an invalid scene: 0"), 1);
    EXPECT_FALSE(SceneAddressLoader::IsLoading());
    EXPECT_THAT(m_State->loads, IsEmpty());
}

TEST_F(SceneLoadingTest, BuiltInLoaderReportsItsProgressAndEndsEachLoadOnce)
{
    const Ref<SceneLoader> loader = m_Driver->AddComponent<SceneLoader>();
    // The loader is initialized before its callbacks are registered.
    loader->Initialize();
    std::vector<float> progress;
    std::vector<bool> ends;
    loader->RegisterProgress([&](float value) { progress.push_back(value); });
    loader->RegisterEnd([&](bool result) { ends.push_back(result); });

    loader->ManualLoadScene("Lobby", true);
    EXPECT_TRUE(SceneLoader::IsLoading());
    ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }));
    // Two more frames would show an end that is reported twice.
    StepFrames(2);
    EXPECT_THAT(ends, ElementsAre(true));
    EXPECT_TRUE(SceneObject::Find("Desk"));
    // The loader switches itself off when its work is done.
    EXPECT_FALSE(SceneLoader::IsLoading() || loader->IsEnabled());
    for (const float value : progress)
        EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << value;

    // The callback is registered anew for the second load. A single false is expected, so the
    // first registration must not report again.
    loader->RegisterEnd([&](bool result) { ends.push_back(result); });
    loader->ManualLoadScene("Nowhere", true);
    ASSERT_TRUE(StepUntil([] { return !SceneLoader::IsLoading(); }));
    EXPECT_THAT(ends, ElementsAre(true, false));
    // The failed load leaves the scene before it standing.
    EXPECT_TRUE(SceneObject::Find("Desk"));
}

} // namespace
} // namespace Orvane::Tests
