/*
 * Follows the scene controller from a load request to the shown scene, with its stored nodes, its
 * show and hide hooks, its delayed callback and its navigation data. The fixture writes small
 * scene and node templates, puts one node into the database and records the hooks as text in
 * m_Hooks. Loads finish over later frames, so the tests step frames and timers together until a
 * condition holds. One test destroys the controller while its scene is still on the way.
 */
#include "kernel/boot/scenes/SceneController.h"

#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/SceneNodes.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/tables/SceneNodesSOConfig.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/world/NavMeshController.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

/// Scenes 1 (Home) and 2 (Garden); node 10, the sofa, belongs to Home and is stored as placed there.
class SceneControllerTest : public KernelTest
{
protected:
    void SetUp() override
    {
        TestTables content;
        content
            .Table<ScenesSOConfig>(R"([{"id": 1, "assetScene": "Home"}, {"id": 2, "assetScene": "Garden"}])")
            .Table<SceneNodesSOConfig>(R"([{"id": 10, "scene": 1, "nodeName": "Sofa", "prefab": "Sofa"}])")
            .Table<SceneStatesSOConfig>(R"([{"id": 3}])");
        // The sofa's template is inactive, so a sofa that is active later shows that the
        // controller switched it on.
        content.Add("Scene/Home.prefab", R"({"children": [{"name": "Floor"}]})")
            .Add("Scene/Garden.prefab", R"({"children": [{"name": "Lawn"}]})")
            .Add("SceneNode/Sofa.prefab", R"({"active": false})")
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        EventDispatcher::Initialize();
        CoreDatabase::Initialize();
        // The two tables must be readable before the scene nodes are initialized and the first
        // node is stored.
        ASSERT_TRUE(DataSOManager::Get<ScenesSOConfig>() && DataSOManager::Get<SceneNodesSOConfig>());
        SceneNodes::Initialize();
        // The node is stored before a load begins, so the controller finds it when Home is shown.
        CoreDatabase::Get<SceneNodeDatabase>().AddNode(1, {10, 0});

        m_Parent = SceneObject::Create("Scenes")->GetTransform();
        m_Controller = SceneController::Instance();
        m_Controller->RegisterNode(m_Parent);
        // Both hooks write into one list, which makes their order checkable.
        SceneController::SetShowUI(
            [this](int sceneID) { m_Hooks.push_back(fmt::format("show {}", sceneID)); });
        SceneController::SetHideUI(
            [this](int sceneID) { m_Hooks.push_back(fmt::format("hide {}", sceneID)); });
    }

    /// Frames that also run the frame-time timers, as the driver's frame tick does.
    [[nodiscard]] static bool Run(const std::function<bool()>& done)
    {
        // The timers tick before the condition is asked, so what a timer does in a frame counts in
        // the same check.
        return StepUntil([&] {
            TimerManager::FrameTick();
            return done();
        });
    }

    Ref<Transform> m_Parent;
    Ref<SceneController> m_Controller;
    std::vector<std::string> m_Hooks;
};

TEST_F(SceneControllerTest, SceneIsShownWithItsStoredNodesBetweenTheHooks)
{
    // The two callbacks add different amounts: 1 for the accepted load, 100 for the one refused
    // while Home is loading. The value of 1 at the end proves that the refused callback was
    // dropped and not kept for later.
    int loaded = 0;
    m_Controller->LoadScene(3, 1, [&] { ++loaded; });
    m_Controller->LoadScene(3, 2, [&] { loaded += 100; });
    EXPECT_EQ(m_Console.Count("SceneController are busy loading scene Home, cannot load the scene: 2"), 1);

    // The callback and the stored node are both awaited, since either may come first.
    ASSERT_TRUE(Run([&] { return loaded > 0 && m_Controller->FindSceneNode(10) ? true : false; }));
    const Ref<SceneObject> home = m_Controller->CurrentScene();
    EXPECT_EQ(home->Name(), "Home");
    EXPECT_EQ(home->GetTransform().Parent(), m_Parent);
    EXPECT_TRUE(m_Controller->FindSceneNode(10)->IsActiveSelf());
    EXPECT_EQ(m_Controller->CurrentID(), 1);
    EXPECT_THAT(m_Hooks, ElementsAre("show 1", "hide 1"));

    // Scene 1 is current, so a node for scene 2 is refused with a message.
    m_Controller->AddSceneNode(2, {10, 0}, {});
    EXPECT_EQ(
        m_Console.Count("SceneController add scene node sceneID( 2 ) does not match the current scene( 1 )"),
        1);

    m_Controller->RemoveSceneNode(1, {10, 0});
    // The removal is checked after a frame has passed.
    StepFrames(1);
    EXPECT_FALSE(m_Controller->FindSceneNode(10));

    // An empty callback is accepted. When Garden has taken over, the reference to Home reads as
    // empty because the old scene was destroyed.
    m_Controller->LoadScene(3, 2, {});
    ASSERT_TRUE(Run([&] { return m_Controller->CurrentID() == 2 && !m_Controller->Loading(); }));
    EXPECT_FALSE(home);
    EXPECT_EQ(loaded, 1);
}

TEST_F(SceneControllerTest, EnteringASceneActivatesItsNavigationData)
{
    const Ref<NavMeshData> garden = Asset::Create<NavMeshData>();
    // A square of 8 by 8 around the origin, split into two triangles along one diagonal.
    garden->vertices = {{-4, 0, -4}, {-4, 0, 4}, {4, 0, 4}, {4, 0, -4}};
    garden->triangles = {0, 1, 2, 0, 2, 3};
    const Ref<SceneObject> holder = SceneObject::Create("Navigation");
    // The holder is inactive while the component is added and its list filled, so the data is
    // there when the component becomes active.
    holder->SetActive(false);
    holder->AddComponent<NavMeshController>()->m_NavMeshs = {{2, garden}};
    holder->SetActive(true);

    m_Controller->LoadScene(3, 1, {});
    ASSERT_TRUE(Run([&] { return m_Controller->CurrentID() == 1 && !m_Controller->Loading(); }));
    EXPECT_FALSE(NavMeshController::Handle().IsValid()) << "the first scene has no data";
    m_Controller->LoadScene(3, 2, {});
    ASSERT_TRUE(Run([&] { return m_Controller->CurrentID() == 2 && !m_Controller->Loading(); }));
    EXPECT_EQ(m_Console.Count("NavMeshController add data: 2"), 1);
    EXPECT_TRUE(NavMeshController::Handle().IsValid());
    // The handle is reached through static functions and does not belong to the fixture, so the
    // test takes its data out again.
    NavMeshController::Remove();
}

TEST_F(SceneControllerTest, DelayedLoadCallbackRunsOnceAfterItsFrameTime)
{
    SceneController::SetDelayTime(500);
    int loaded = 0;
    m_Controller->LoadScene(3, 1, [&] { ++loaded; });
    // The four frames below are counted from the moment the scene is there.
    ASSERT_TRUE(Run([&] { return static_cast<bool>(m_Controller->CurrentScene()); }));
    // Four frames of 0.1 s make 400 ms, short of the delay of 500, so the callback must still be
    // waiting.
    for (int frame = 0; frame < 4; ++frame)
    {
        TimerManager::FrameTick();
        StepFrames(1, 0.1);
    }
    EXPECT_EQ(loaded, 0);
    ASSERT_TRUE(Run([&] { return loaded > 0; }));
    // Another second, twice the delay, would bring out a timer that repeats.
    for (int frame = 0; frame < 10; ++frame)
    {
        TimerManager::FrameTick();
        StepFrames(1, 0.1);
    }
    EXPECT_EQ(loaded, 1);
}

TEST_F(SceneControllerTest, SceneThatArrivesForAGoneControllerIsDestroyed)
{
    int loaded = 0;
    m_Controller->LoadScene(3, 1, [&] { ++loaded; });
    ASSERT_TRUE(m_Controller->Loading());
    // The controller goes while its request is still open, so the scene arrives with nobody to
    // take it.
    DestroyNow(&m_Controller->Owner());

    // Instantiations of one template arrive in the order in which they were asked for.
    Ref<SceneObject> probe;
    // The probe asks for the same template after the controller did. Once it is there, the
    // controller's scene must have arrived too, and a single child under the parent means that the
    // other one was destroyed.
    AddressManager::InstantiateAsync(
        "Scene/Home.prefab", [&](Ref<SceneObject> made) { probe = made; }, m_Parent);
    ASSERT_TRUE(Run([&] { return static_cast<bool>(probe); }));
    StepFrames(1);
    EXPECT_EQ(m_Parent->ChildCount(), 1);
    EXPECT_EQ(loaded, 0);
    // The load was announced, but its end is not, as the controller was gone by then.
    EXPECT_THAT(m_Hooks, ElementsAre("show 1"));
}

} // namespace
} // namespace Orvane::Tests
