/*
 * Checks that mesh entities are culled, grouped into batches and drawn, but only after the draw
 * table, material and mesh have loaded. The fixture installs a single draw row, places a camera
 * and builds the world; the test fills the view with entities and compares the batch sizes of
 * whole frames before and after loading.
 */
#include "engine/base/Files.h"
#include "engine/ecs/Transforms.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/Transform.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/data/tables/MaterialSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

class DrawMeshTest : public GameWorldTest
{
protected:
    void SetUp() override
    {
        // The content has to be in place before the config and the address manager below start up
        // from it.
        TestTables()
            .Table<MaterialSOConfig>(R"([{"id": 5, "assetKey": "Red.mat"}])")
            .Table<MeshesSOConfig>(R"([{"id": 1, "resKey": "Cube.gltf"}])")
            .Table<DrawSOConfig>(R"([{"id": 1, "meshID": 1, "matID": 5}])")
            .Add("Red.mat", R"({"shader": "Orvane/Unlit", "colors": {"_Color": [1, 0, 0, 1]}})")
            .Add("Cube.gltf", Files::Read(CUBE_FILE))
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();

        const Ref<SceneObject> object = SceneObject::Create("Camera");
        object->SetTag(std::string(Camera::mc_MainTag));
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        const Ref<Camera> camera = object->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6.0f;
        CoreWorld();
    }

    void TearDown() override
    {
        // The draw manager is shut down before the base fixture takes the world apart.
        DrawManager::Exit();
        GameWorldTest::TearDown();
    }

    static void Born(const Vector3& position)
    {
        const Entity entity = Entities().Create(LocalTransform{.position = position}, LocalToWorld{});
        DrawMeshManager::Born(Entities(), entity, {.drawID = 1, .boundSize = Vector3(0.2f)});
    }

    // Runs one frame and returns the number of instances in each draw call, so an empty list means
    // that nothing was drawn at all.
    static std::vector<std::size_t> Drawn()
    {
        Frame();
        std::vector<std::size_t> counts;
        for (const DrawCall& draw : Graphics::LastDraws())
            counts.push_back(draw.matrices.size());
        return counts;
    }

    Window m_Window{"Test", 100, 100};
};

TEST_F(DrawMeshTest, VisibleMeshesAreDrawnInBatchesOnceTheirAssetsHaveLoaded)
{
    // The 2500 positions run from -4.9 to 4.9 on both axes, inside the camera's reach of 6 units
    // each way.
    for (int row = 0; row < 50; ++row)
    {
        for (int column = 0; column < 50; ++column)
            Born({-4.9f + 0.2f * static_cast<float>(column), -4.9f + 0.2f * static_cast<float>(row), 0.0f});
    }
    // These ten lie far to the right of the view and must not be counted.
    for (int far = 0; far < 10; ++far)
        Born({100.0f + static_cast<float>(far), 0.0f, 0.0f});

    // The assets are not loaded yet, so the frame must pass without a draw.
    EXPECT_THAT(Drawn(), IsEmpty());
    // The draw table comes in on its own: its callbacks run in the order of asking, so once this one has run,
    // the draw manager has taken the table too.
    bool drawTable = false;
    DataSOManager::AsyncGet<DrawSOConfig>([&drawTable](const DrawSOConfig&) { drawTable = true; });
    // Asks again on each round, since Get fills the reference only once the asset is there. All
    // three parts must have arrived, or the next frame could still be empty.
    PumpUntil([&drawTable] {
        Ref<Material> material;
        Ref<Mesh> mesh;
        MaterialManager::Get(5, material);
        MeshManager::Get(1, mesh);
        return drawTable && material && mesh;
    });
    // 2500 entities split into full batches of 1000 and a rest of 500; a far one slipping through
    // would raise the rest. The second frame shows that the batches do not pile up from one frame
    // to the next.
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_THAT(Drawn(), ElementsAre(1000u, 1000u, 500u));
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Red));
}

} // namespace
} // namespace Orvane::Tests
