/*
 * Tests which scene areas are wanted for a position, and how wanted areas are loaded, kept and
 * dropped as a followed object moves. Refresh decides what is wanted, while Tick or the stepped
 * frames do the loading, so the tests look at wanted, loading and loaded separately. Area tables
 * and templates come from content written for the test, and a local server supplies one bundle
 * under the control of a gate.
 */
#include "kernel/boot/scenes/SceneAreaManager.h"

#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/data/tables/SceneAreasSOConfig.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <future>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

// Carries the routines that RoutineHost is asked to run.
class Host final : public Component
{
    ORVANE_TYPE(Host, Component)
};

/// Three boxes of edge 10 along x: 1 at 0 (next to 2), 2 at 10, 3 at 40, whose bundle comes from a server
/// that holds its answer back; area 4 has no template. The load distance is 13.
class SceneAreaTest : public KernelTest
{
protected:
    void SetUp() override
    {
        TestTables content;
        content
            .Table<SceneAreasSOConfig>(R"([
                {"id": 1, "center": [0, 0, 0], "size": [10, 10, 10], "prefab": "Areas/One.prefab", "adjacentIDs": [2]},
                {"id": 2, "center": [10, 0, 0], "size": [10, 10, 10], "prefab": "Areas/Two.prefab"},
                {"id": 3, "center": [40, 0, 0], "size": [10, 10, 10], "prefab": "Areas/Three.prefab"},
                {"id": 4, "center": [100, 0, 0], "size": [10, 10, 10], "prefab": ""}])")
            .Table<GlobalSOConfig>(R"([{"id": 1, "areaLoadDistance": 13}])");
        content.Settings(R"({"url": "http://host/x/"})")
            .Add("Areas/One.prefab", R"({"position": [0, 1, 0]})")
            .Add("Areas/Two.prefab", R"({"position": [10, 1, 0]})")
            .Add("Areas/Three.prefab", R"({"position": [40, 1, 0]})", "far")
            .Install(m_Content.Path());
        // The content is installed before the configuration and the address manager are
        // initialized, and the area table has to be readable before a test begins.
        SystemConfig::Initialize();
        AddressManager::Initialize();
        ASSERT_TRUE(DataSOManager::Get<SceneAreasSOConfig>());

        m_Server.ServeFolder("/files/", m_Content.Path("streaming/bundles"));
        // The handler waits on a shared future, which can be copied and waited on more than once.
        // Until the gate opens, the request for area 3 stays unanswered and its load stays in
        // progress; after that it gets a 404.
        m_Server.Route("/files/far.bundle",
                       [gate = m_Gate.get_future().share()](const Sample::ServedRequest&) {
                           gate.wait();
                           return Sample::HttpReply{.status = 404};
                       });
        AddressManager::SetUpgrade(true);
        AddressManager::SetLoadUrl(m_Server.Url("/files/"));
        RoutineHost::SetHost(SceneObject::Create("Driver")->AddComponent<Host>());
    }

    void TearDown() override
    {
        // The gate opens first, so that a handler still waiting in it can return before the server
        // is destroyed.
        m_Gate.set_value();
        KernelTest::TearDown();
    }

    // Asks for the four ids of the table, so an id outside it, such as 42, does not show up in the
    // result.
    static std::vector<int> Wanted()
    {
        std::vector<int> wanted;
        for (int areaID = 1; areaID <= 4; ++areaID)
            if (SceneAreaManager::IsWanted(areaID))
                wanted.push_back(areaID);
        return wanted;
    }

    std::promise<void> m_Gate;
    Sample::LoopbackHttpServer m_Server;
};

TEST_F(SceneAreaTest, RefreshWantsTheContainingAreaItsNeighboursAndThoseWithinTheLoadDistance)
{
    // The square is 100 until the table has arrived and 13 * 13 = 169 afterwards, which is why the
    // test waits for the value to change before it refreshes.
    EXPECT_EQ(SceneAreaManager::LoadDistanceSq(), 100.0f);
    SceneAreaManager::Initialize();
    PumpUntil([] { return SceneAreaManager::LoadDistanceSq() != 100.0f; });
    EXPECT_EQ(SceneAreaManager::LoadDistanceSq(), 169.0f);

    // Seen from x = 22, the centre of area 2 is 12 away, and 144 is below 169; the centre of area
    // 1 is 22 away, and 484 is above it.
    const struct
    {
        Vector3 position;
        int current; ///< 0: none.
        std::vector<int> wanted;
    } cases[] = {
        {{5, 5, -5}, 1, {1, 2}}, // on the faces of 1 and 2: the first row holds it
        {{-2, 0, 0}, 1, {1, 2}}, // 2 is the neighbour of 1, though 12 away
        {{10, 0, 0}, 2, {1, 2}}, // 1 is within the load distance
        {{22, 0, 0}, 0, {2}},    // in no box; only 2 is near enough
        {{40, 0, 0}, 3, {3}},    {{70, 0, 0}, 0, {}},
    };
    // The rows build on each other: a refresh must also drop what the row before wanted, as area 1
    // at x = 22.
    for (const auto& [position, current, wanted] : cases)
    {
        SceneAreaManager::Refresh(position);
        const SceneAreasSOData* area = SceneAreaManager::GetCurrentArea(position);
        EXPECT_EQ(area ? area->id : 0, current) << position.x;
        EXPECT_EQ(Wanted(), wanted) << position.x;
    }
}

TEST_F(SceneAreaTest, FollowedObjectKeepsItsAreasInstantiatedUnderTheRoot)
{
    SceneAreaManager::GenerateRootNode();
    const Ref<Transform> root = SceneAreaManager::RootNode();
    ASSERT_TRUE(root);
    const Ref<SceneObject> player = SceneObject::Create("Player");
    player->GetTransform().SetPosition({-2, 0, 0});
    player->AddComponent<SceneAreaSynchronizer>();

    ASSERT_TRUE(StepUntil([] { return SceneAreaManager::IsLoaded(1) && SceneAreaManager::IsLoaded(2); }));
    const Ref<SceneObject> one = SceneAreaManager::LoadedInstance(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetTransform().Parent(), root);
    // The position from the template is kept under the root.
    EXPECT_EQ(one->GetTransform().Position(), Vector3(0, 1, 0));

    // Loading an area that is already loaded and unloading one that was not wanted both leave the
    // wanted set as it is.
    SceneAreaManager::LoadArea(1);
    SceneAreaManager::UnloadArea(4);
    EXPECT_EQ(Wanted(), (std::vector<int>{1, 2}));

    // The step of 0.0005 is too small for a refresh, so nothing asks for area 1 again after it is
    // unloaded by hand, and its instance is gone two frames later.
    player->GetTransform().SetPosition({-2.0005f, 0, 0});
    SceneAreaManager::UnloadArea(1);
    StepFrames(2);
    EXPECT_FALSE(SceneAreaManager::IsLoaded(1)) << "a move below 0.001 refreshes nothing";
    EXPECT_FALSE(one);

    // This step is large enough: the refresh drops area 1 and keeps area 2, whose instance must
    // survive.
    player->GetTransform().SetPosition({22, 0, 0});
    ASSERT_TRUE(StepUntil([] { return SceneAreaManager::IsLoaded(2) && !SceneAreaManager::IsWanted(1); }));
    // One more frame lets the pass that follows the refresh run.
    StepFrames(1);
    EXPECT_FALSE(SceneAreaManager::IsLoaded(1));
    EXPECT_TRUE(SceneAreaManager::LoadedInstance(2));
}

TEST_F(SceneAreaTest, UnusableAreaIsLoggedAndTriedAgainInEveryPass)
{
    // Area 42 has no row and area 4 has an empty template name. Neither is given up after the
    // first failure, so the counts rise with the passes, to 1 and then 2.
    SceneAreaManager::LoadArea(42);
    SceneAreaManager::LoadArea(4);
    for (int pass = 1; pass <= 2; ++pass)
    {
        SceneAreaManager::Tick();
        EXPECT_EQ(m_Console.Count("The config data of the scene area cannot be found: 42"), pass);
        EXPECT_EQ(m_Console.Count("The scene area prefab is null: 4"), pass);
    }
    EXPECT_EQ(Wanted(), (std::vector<int>{4}));
}

TEST_F(SceneAreaTest, ClearStopsTheRunningInstantiations)
{
    int reports = 0;
    SceneAreaManager::RegisterLoadProgress([&](float) { ++reports; });
    SceneAreaManager::LoadArea(3);
    // The pass starts the load of area 3, which the closed gate then holds open, so there is a
    // running instantiation to stop.
    SceneAreaManager::Tick();
    ASSERT_TRUE(SceneAreaManager::IsLoading(3));
    StepFrames(2);
    ASSERT_GT(reports, 0);

    SceneAreaManager::Clear();
    const int before = reports;
    // Five frames give a progress callback that survived Clear the chance to be counted.
    StepFrames(5);
    EXPECT_EQ(reports, before);
    EXPECT_FALSE(SceneAreaManager::IsLoading(3) || SceneAreaManager::IsWanted(3));
}

} // namespace
} // namespace Orvane::Tests
