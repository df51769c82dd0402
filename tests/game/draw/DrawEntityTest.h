#pragma once

#include "engine/base/Files.h"
#include "engine/ecs/Transforms.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Transform.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/data/tables/MaterialSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

/// The play field's world with a main camera, a real window and the draw rows of the sample's entity shaders:
/// 1 the animated cube, 2 the health bar, 3 the shadow, 4 a cube whose shader shows the bits of "_DrawDatas".
class DrawEntityTest : public GameWorldTest
{
protected:
    static constexpr int mc_AnimRow = 1;
    static constexpr int mc_BarRow = 2;
    static constexpr int mc_ShadowRow = 3;
    static constexpr int mc_BitsRow = 4;

    explicit DrawEntityTest(int size = 100) : m_Window("Test", size, size) {}

    void SetUp() override
    {
        TestTables content;
        content
            .Table<MaterialSOConfig>(R"([{"id": 1, "assetKey": "Anim.mat"}, {"id": 2, "assetKey": "Bar.mat"},
                                        {"id": 3, "assetKey": "Shadow.mat"}, {"id": 4, "assetKey": "Bits.mat"}])")
            .Table<MeshesSOConfig>(R"([{"id": 1, "resKey": "Cube.gltf"}, {"id": 2, "resKey": "Quad.gltf"}])")
            .Table<DrawSOConfig>(R"([{"id": 1, "meshID": 1, "matID": 1}, {"id": 2, "meshID": 2, "matID": 2},
                                    {"id": 3, "meshID": 2, "matID": 3}, {"id": 4, "meshID": 2, "matID": 4}])")
            .Table<UIGlobalSOConfig>(R"([{"id": 0, "healthBarScale": 2}])")
            .Add("Anim.mat",
                 R"({"shader": "Shaders/DrawAnimUnlit.glsl", "colors": {"_Color": [0, 0, 1, 1]}})")
            .Add("Bar.mat", R"({"shader": "Shaders/DrawHealthBar.glsl"})")
            .Add("Shadow.mat", R"({"shader": "Shaders/DrawShadow.glsl"})")
            .Add("Bits.mat", R"({"shader": "Shaders/DrawDataBits.glsl"})")
            .Add("Shaders/DrawAnimUnlit.glsl", Engine::Files::Read(SHADER_FOLDER "/DrawAnimUnlit.glsl"))
            .Add("Shaders/DrawHealthBar.glsl", Engine::Files::Read(SHADER_FOLDER "/DrawHealthBar.glsl"))
            .Add("Shaders/DrawShadow.glsl", Engine::Files::Read(SHADER_FOLDER "/DrawShadow.glsl"))
            .Add("Shaders/DrawDataBits.glsl", std::string(mc_BitsShader))
            .Add("Cube.gltf", Engine::Files::Read(MESH_FOLDER "/Cube.gltf"))
            .Add("Quad.gltf", Engine::Files::Read(MESH_FOLDER "/Quad.gltf"));
        AddContent(content);
        content.Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    /// What a test adds to the content before it is installed.
    virtual void AddContent(TestTables&) const {}

    void TearDown() override
    {
        DrawManager::Exit();
        GameWorldTest::TearDown();
    }

    /// An orthographic main camera `size` units high, at `position` and turned by `euler`.
    static Engine::Ref<Engine::Camera> MainCamera(const Engine::Vector3& position, float size,
                                                  const Engine::Vector3& euler = Engine::Vector3(0.0f),
                                                  const Engine::Color& background = Engine::Color::Black)
    {
        const Engine::Ref<Engine::SceneObject> object = Engine::SceneObject::Create("Camera");
        object->SetTag(std::string(Engine::Camera::mc_MainTag));
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(euler);
        const Engine::Ref<Engine::Camera> camera = object->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = size;
        camera->backgroundColor = background;
        return camera;
    }

    /// Frames enough for the culling, which checks about ten times a second while the camera rests, to see
    /// what changed.
    static void CullingFrames()
    {
        for (int frame = 0; frame < 8; ++frame)
            Frame();
    }

    /// Waits until every row's mesh and material have loaded.
    static void LoadRows()
    {
        // With the tables there, each id is filed once however often it is asked for before it arrives.
        DataSOManager::Get<MaterialSOConfig>();
        DataSOManager::Get<MeshesSOConfig>();
        DataSOManager::Get<DrawSOConfig>();
        PumpUntil([] {
            for (const int id : {1, 2, 3, 4})
            {
                Engine::Ref<Engine::Material> material;
                if (!MaterialManager::Get(id, material))
                    return false;
            }
            Engine::Ref<Engine::Mesh> cube;
            Engine::Ref<Engine::Mesh> quad;
            return MeshManager::Get(1, cube) && MeshManager::Get(2, quad);
        });
    }

    /// The draws of the last frame whose material is that of the row.
    static std::vector<Engine::DrawCall> DrawsOf(int materialID)
    {
        Engine::Ref<Engine::Material> material;
        MaterialManager::Get(materialID, material);
        std::vector<Engine::DrawCall> draws;
        for (const Engine::DrawCall& draw : Engine::Graphics::LastDraws())
        {
            if (draw.material == material)
                draws.push_back(draw);
        }
        return draws;
    }

    /// The 32 bits of a pixel of the last frame, red in the lowest byte.
    static std::uint32_t PixelBits(int x, int y)
    {
        const Engine::Picture picture = Engine::Screen::Target().ReadPicture();
        std::uint32_t bits = 0;
        std::memcpy(&bits, picture.pixels.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4, 4);
        return bits;
    }

    /// Shows the bits of x, y and z of "_DrawDatas" in the left, middle and right third of a screen 100 wide.
    static constexpr std::string_view mc_BitsShader =
        R"(/*{"name": "Test/DrawDataBits", "state": {"cull": "None"}}*/
flat VARYING uvec4 v_Bits;
#ifdef VERTEX
in uvec4 _DrawDatas;
void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
    v_Bits = _DrawDatas;
}
#else
void main()
{
    float third = gl_FragCoord.x / 100.0 * 3.0;
    uint word = third < 1.0 ? v_Bits.x : third < 2.0 ? v_Bits.y : v_Bits.z;
    o_Color = unpackUnorm4x8(word);
}
#endif
)";

    Engine::Window m_Window;
};

} // namespace Orvane::Tests
