/*
 * Drives MinimapManager with a small icon table, one prefab and a view, and checks icon ids, icon
 * scale, late loads and the zoom view. A request hands back its id at once while the object turns
 * up some frames later, so the tests poll with FrameUntil before they look at it. Destruction also
 * shows only after a further frame. The manager's state is static, so the fixture initializes it
 * once the data is installed and exits it after each test.
 */
#include "engine/render/Camera.h"
#include "kernel/data/tables/MinimapSOConfig.h"
#include "kernel/media/camera/CameraComponents.h"
#include "kernel/world/MinimapManager.h"
#include "tests/kernel/media/MediaTest.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

// The entries of "nodes" point at the children through their ids, so "#close" is the child named
// Close. An id has to change together with its entry there, and a name together with the Find
// calls in the tests.
constexpr const char* mc_View = R"({"name": "UIMinimap", "components": [{"$type": "UiRect"},
    {"$type": "UIMinimap", "nodes": [{"go": "#close"}, {"go": "#in"}, {"go": "#out"}]}],
 "children": [
  {"name": "Close", "id": "close", "components": [{"$type": "UiRect"}, {"$type": "Button"}]},
  {"name": "In", "id": "in", "components": [{"$type": "UiRect"}, {"$type": "Button"}]},
  {"name": "Out", "id": "out", "components": [{"$type": "UiRect"}, {"$type": "Button"}]}]})";

class MinimapTest : public MediaTest
{
protected:
    MinimapTest()
    {
        // Row 1 is an ordinary icon, row 2 has no asset to load and row 3 has factor 0. The
        // prefab's uneven scale shows that scaling multiplies each axis instead of overwriting it
        // with one value.
        Install(TestTables()
                    .Table<MinimapSOConfig>(R"([{"id": 1, "factor": 2, "assetKey": "Icons/Dot.prefab"},
                                                {"id": 2, "factor": 0, "assetKey": ""},
                                                {"id": 3, "factor": 0, "assetKey": "Icons/Dot.prefab"}])")
                    .Add("Icons/Dot.prefab", R"({"name": "Dot", "scale": [0.5, 1, 2]})")
                    .AddResource("UI/UIMinimap.prefab", mc_View));
        MinimapManager::Initialize();
    }

    ~MinimapTest() override { MinimapManager::Exit(); }

    /// A minimap camera of orthographic size `size`, with the default zoom steps.
    static Ref<Camera> MinimapCamera(float size)
    {
        const Ref<SceneObject> minimap = SceneObject::Create("Minimap");
        const Ref<Camera> camera = minimap->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = size;
        // The size is already set when this component is added, and one frame runs before the
        // camera is handed out.
        minimap->AddComponent<CameraMinimap>();
        Frame();
        return camera;
    }

    static Ref<SceneObject> Icon(std::uint32_t uniqueID)
    {
        // Gives null while the icon is still loading, which is what lets the tests use it as a
        // polling condition.
        const Ref<MinimapIcon> icon = MinimapManager::GetIcon(uniqueID);
        return icon ? Ref<SceneObject>(&icon->Owner()) : nullptr;
    }
};

TEST_F(MinimapTest, IconsKeepTheirScreenSizeWhileTheCameraZoomsAndTheViewSwitchesTheCamera)
{
    const Ref<Camera> camera = MinimapCamera(20.0f);
    const std::uint32_t id = MinimapManager::AddIcon(1, {4.0f, 0.0f, 6.0f});
    EXPECT_EQ(id, 1u);
    ASSERT_TRUE(FrameUntil([id] { return static_cast<bool>(Icon(id)); }));
    const Ref<SceneObject> icon = Icon(id);
    EXPECT_EQ(icon->Name(), "1");
    EXPECT_EQ(icon->GetTransform().Parent(), &MinimapManager::Root()->GetTransform());
    EXPECT_EQ(MinimapManager::Root()->Name(), "MinimapRoot");
    EXPECT_EQ(icon->GetTransform().Position(), Vector3(4.0f, 0.0f, 6.0f));
    Frame();
    // The factor is the orthographic size divided by the row's factor: 20 / 2 = 10, so (0.5, 1, 2)
    // becomes (5, 10, 20).
    EXPECT_EQ(icon->GetTransform().LocalScale(), Vector3(5.0f, 10.0f, 20.0f))
        << "ten times the authored scale";

    MinimapManager::Synchronization(id, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(icon->GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));

    MinimapManager::MapShow(3);
    EXPECT_TRUE(camera->IsEnabled());
    const Ref<SceneObject> view = SceneObject::Find("UIMinimap");
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->IsActiveSelf());
    // One click takes the size from 20 to 10. The icon's scale is expected to follow without
    // another frame: 10 / 2 = 5 times the authored scale.
    view->GetTransform().Find("In")->Owner().GetComponent<Button>()->Click();
    EXPECT_EQ(camera->orthographicSize, 10.0f);
    EXPECT_EQ(icon->GetTransform().LocalScale(), Vector3(2.5f, 5.0f, 10.0f));
    view->GetTransform().Find("Close")->Owner().GetComponent<Button>()->Click();
    Frame();
    EXPECT_FALSE(camera->IsEnabled());
    EXPECT_FALSE(view) << "closing destroys the view";

    // The view is already destroyed here, so hiding has to cope with no open view and leave none
    // behind.
    MinimapManager::MapHide();
    Frame();
    EXPECT_FALSE(SceneObject::Find("UIMinimap")) << "made and closed again";
    EXPECT_TRUE(m_Console.Errors().empty());
}

TEST_F(MinimapTest, IconsThatArriveAfterTheirRemovalOrAClearAreDestroyed)
{
    EXPECT_EQ(MinimapManager::AddIcon(0, Vector3(0.0f)), 0u);
    EXPECT_FALSE(MinimapManager::Root()) << "no root for row 0";

    // Neither this request nor the next gets a frame to load before it is withdrawn, one by
    // RemoveIcon and the other by Clear. The position sent in between reaches an id that has no
    // object yet.
    const std::uint32_t removed = MinimapManager::AddIcon(1, Vector3(0.0f));
    MinimapManager::RemoveIcon(removed);
    const std::uint32_t beforeClear = MinimapManager::AddIcon(1, Vector3(0.0f));
    MinimapManager::Synchronization(beforeClear, Vector3(9.0f));
    MinimapManager::Clear();
    // The new icon gets id 1 again, the number the removed request had, so a late load cannot be
    // matched to its request by the id alone.
    const std::uint32_t afterClear = MinimapManager::AddIcon(1, Vector3(0.0f));
    EXPECT_EQ(afterClear, 1u) << "ids start again";
    EXPECT_EQ(MinimapManager::AddIcon(2, Vector3(0.0f)), 2u);
    ASSERT_TRUE(FrameUntil([&] { return static_cast<bool>(Icon(afterClear)); }));
    // Gives the loads of the two withdrawn requests time to arrive before the children are
    // counted.
    Frame(5);
    int dots = 0;
    for (const Ref<Transform>& child : MinimapManager::Root()->GetTransform().Children())
        dots += child ? 1 : 0;
    EXPECT_EQ(dots, 1) << "only the icon requested after the clear";
    EXPECT_EQ(m_Console.Count("MinimapManager add icon asset key is null: 2"), 1);
    EXPECT_TRUE(MinimapManager::HasIcon(2)) << "stays reserved";
    EXPECT_FALSE(MinimapManager::GetIcon(2));

    const Ref<SceneObject> icon = Icon(afterClear);
    EXPECT_EQ(icon->GetTransform().LocalScale(), Vector3(0.5f, 1.0f, 2.0f)) << "no camera: authored scale";
    MinimapManager::RemoveIcon(afterClear);
    Frame();
    EXPECT_FALSE(icon);
}

TEST_F(MinimapTest, AnAttachedIconSitsOnItsParent)
{
    MinimapCamera(10.0f);
    const Ref<SceneObject> parent = SceneObject::Create("Mine");
    parent->GetTransform().SetPosition({7.0f, 0.0f, 7.0f});
    Ref<SceneObject> loaded;
    // This overload takes a parent transform and reports the object through a callback. The object
    // keeps its prefab name, while an icon with an id is named "1" in the first test.
    MinimapManager::AddIcon(3, &parent->GetTransform(), [&](Ref<SceneObject> icon) { loaded = icon; });
    ASSERT_TRUE(FrameUntil([&] { return static_cast<bool>(loaded); }));
    EXPECT_EQ(loaded->Name(), "Dot");
    EXPECT_EQ(loaded->GetTransform().Position(), Vector3(7.0f, 0.0f, 7.0f));
    Frame();
    EXPECT_EQ(loaded->GetTransform().LocalScale(), Vector3(5.0f, 10.0f, 20.0f)) << "factor 0 keeps 1";
    // The size 10 over a divisor of 1 gave the factor 10 above. Clearing must leave this object
    // alone, because whoever attached it holds it.
    MinimapManager::Clear();
    Frame();
    EXPECT_TRUE(loaded) << "Clear does not know it";
}

} // namespace
} // namespace Orvane::Tests
