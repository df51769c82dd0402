#include "sample/module/FieldSchool.h"
#include "engine/base/Files.h"
#include "engine/ecs/World.h"
#include "engine/math/Random.h"
#include "engine/render/Gpu.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "game/ground/GameGroups.h"
#include "tests/support/KernelTest.h"
#include "tests/support/RenderTest.h"

#include <algorithm>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

std::string ShaderText(std::string_view file)
{
    return Files::Read(std::string(SHADER_FOLDER "/") + std::string(file));
}

BoidSOData Row(BoidMovementAxis axis)
{
    BoidSOData row;
    row.moveAxis = axis;
    row.initRadius = 1.5f;
    row.neighbourDistance = 0.8f;
    row.obstacleForce = 2.0f;
    row.followSpeed = 1.0f;
    row.animFactor = 1.0f;
    row.animOffset = Vector2(0.0f, 1.0f);
    row.boidScale = Vector2(0.8f, 1.0f);
    row.cohesionScale = Vector3(1.0f);
    return row;
}

Ref<Material> FishMaterial()
{
    const Ref<Material> material =
        Asset::Create<Material>(Asset::Create<Shader>("SchoolFish", ShaderText("DrawSchoolFish.glsl")));
    // Broad and without a swinging tail, so that a fish covers the pixels about its centre.
    material->SetVector("_FishSize", Vector4(1.0f, 0.6f, 0.0f, 0.0f));
    return material;
}

constexpr Vector2 mc_Speed{1.0f, 1.0f};
constexpr Vector2 mc_Turn{4.0f, 4.0f};
constexpr int mc_Side = 200;
const Color mc_Water(0.1f, 0.1f, 0.1f, 1.0f);

/// The school's driver with the kernel and the fish material of the sample, on the software renderer.
class FishSchoolTest : public KernelTest, public testing::WithParamInterface<BoidMovementAxis>
{
protected:
    void SetUp() override
    {
        if (!Gpu::CanCompute())
            GTEST_SKIP() << "the graphics device does not run compute shaders";
        m_Shader = Compute::Current().LoadShader("Boids", ShaderText("Boids.compute"));
        ASSERT_TRUE(m_Shader);
    }

    void TearDown() override
    {
        m_School.Exit();
        KernelTest::TearDown();
    }

    /// Looks straight at the plane of the school from its front: 40 pixels to a unit.
    Ref<Camera> FacingCamera(BoidMovementAxis axis) const
    {
        const Vector3 normal = FishSchool::PlaneNormal(axis);
        const Ref<SceneObject> object = SceneObject::Create("Camera");
        object->SetTag(std::string(Camera::mc_MainTag));
        object->GetTransform().SetPosition(-10.0f * normal);
        const Vector3 up =
            axis == BoidMovementAxis::XY ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
        object->GetTransform().SetRotation(LookRotation(normal, up));
        const Ref<Camera> camera = object->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 2.5f;
        camera->backgroundColor = mc_Water;
        return camera;
    }

    /// How many of the fish show at the pixel of their own centre, in the frame just drawn.
    static int ShownAtTheirPlaces(const Camera& camera, const std::vector<FishData>& fish)
    {
        return static_cast<int>(std::ranges::count_if(fish, [&](const FishData& one) {
            const Vector3 pixel = camera.WorldToScreenPoint(one.position);
            const Color shown = ScreenPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
            constexpr float Step = 2.0f / 255.0f;
            return std::abs(shown.r - mc_Water.r) > Step || std::abs(shown.g - mc_Water.g) > Step ||
                   std::abs(shown.b - mc_Water.b) > Step;
        }));
    }

    Window m_Window{"School", mc_Side, mc_Side};
    Ref<ComputeShader> m_Shader;
    FishSchool m_School;
};

TEST_P(FishSchoolTest, TheFishAreDrawnFromTheBufferWhereTheKernelMovesThem)
{
    const BoidMovementAxis axis = GetParam();
    const Ref<Camera> camera = FacingCamera(axis);
    // Each fish starts a little turned at random; a fixed seed makes the swim the same in every run.
    Random::Seed(7u);
    ASSERT_TRUE(
        m_School.Start(Row(axis), 12, Vector3(0.0f), 0.0f, mc_Speed, mc_Turn, m_Shader, FishMaterial(), 7u));
    ASSERT_TRUE(m_School.Tick(0.05f, Vector3(0.0f)));
    m_School.Draw();
    StepFrames();
    const std::vector<FishData> before = m_School.ReadBack();
    ASSERT_EQ(before.size(), 12U);
    for (const FishData& fish : before)
        EXPECT_EQ(Dot(fish.position, FishSchool::PlaneNormal(axis)), 0.0f);
    EXPECT_EQ(ShownAtTheirPlaces(*camera, before), 12);
    // Far from every fish the water shows.
    EXPECT_THAT(ScreenPixel(2, 2), Shows(mc_Water));

    // They swim after a target at the right edge, and are drawn where they have got to.
    const Vector3 target = FishSchool::OnPlane(axis, 2.0f, 0.0f);
    for (int frame = 0; frame < 20; ++frame)
        ASSERT_TRUE(m_School.Tick(0.05f, target));
    m_School.Draw();
    StepFrames();
    const std::vector<FishData> after = m_School.ReadBack();
    EXPECT_EQ(ShownAtTheirPlaces(*camera, after), 12);
    // At one unit a second for a second, each fish swims at most a unit, and the school draws nearer.
    Vector3 centreBefore(0.0f);
    Vector3 centreAfter(0.0f);
    for (std::size_t index = 0; index < after.size(); ++index)
    {
        EXPECT_GT(Length(after[index].position - before[index].position), 0.0f);
        EXPECT_LE(Length(after[index].position - before[index].position), 1.001f);
        centreBefore += before[index].position / 12.0f;
        centreAfter += after[index].position / 12.0f;
    }
    EXPECT_LT(Length(target - centreAfter), Length(target - centreBefore) - 0.3f);
    EXPECT_TRUE(m_Console.Errors().empty()) << m_Console.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Planes, FishSchoolTest, testing::Values(BoidMovementAxis::XY, BoidMovementAxis::XZ));

class FishSchoolRecordTest : public KernelTest
{
protected:
    FishSchoolRecordTest() { Compute::SetCurrent(m_Compute); }
    ~FishSchoolRecordTest() override
    {
        m_School.Exit();
        Compute::SetCurrent(nullptr);
    }

    std::shared_ptr<ComputeRecorder> m_Compute = std::make_shared<ComputeRecorder>();
    Ref<ComputeShader> m_Shader = m_Compute->LoadShader("Boids", ShaderText("Boids.compute"));
    FishSchool m_School;
};

TEST_F(FishSchoolRecordTest, TheFishKeepClearOfTheLatestPlaceOnly)
{
    ASSERT_TRUE(m_School.Start(Row(BoidMovementAxis::XY), 3, Vector3(0.0f), 0.5f, mc_Speed, mc_Turn, m_Shader,
                               FishMaterial(), 7u));
    m_School.Avoid(Vector3(1.0f, 0.0f, 0.0f), 1.2f);
    m_School.Avoid(Vector3(2.0f, 3.0f, 0.0f), 1.2f);
    ASSERT_TRUE(m_School.Tick(0.05f, Vector3(0.0f)));

    ASSERT_EQ(m_Compute->Buffers().size(), 2U);
    const std::vector<CollisionArea> areas = m_Compute->Buffers()[1]->ContentAs<CollisionArea>();
    ASSERT_EQ(areas.size(), 1U);
    EXPECT_EQ(areas[0].position, Vector3(2.0f, 3.0f, 0.0f));
    EXPECT_EQ(areas[0].size.x, 1.2f);
    EXPECT_EQ(m_Compute->Dispatches().back().inputs.GetInt("collisionCount"), 1);

    // Each fish is an instance of the quad, lifted off the plane towards its normal.
    m_School.Draw();
    StepFrames();
    const auto draw = std::ranges::find_if(Graphics::LastDraws(),
                                           [](const DrawCall& call) { return call.mesh == &Mesh::Quad(); });
    ASSERT_NE(draw, Graphics::LastDraws().end());
    ASSERT_EQ(draw->matrices.size(), 3U);
    EXPECT_EQ(Vector3(draw->matrices[2][3]), Vector3(0.0f, 0.0f, 0.5f));
    EXPECT_EQ(draw->properties.GetBuffer("fishBuffer"), m_Compute->Buffers()[0]);
    EXPECT_EQ(draw->properties.GetVector("_PlaneNormal"), Vector4(0.0f, 0.0f, 1.0f, 0.0f));
}

TEST_F(FishSchoolRecordTest, ASchoolWithoutFishOrWithoutItsAssetsDoesNotStart)
{
    const struct
    {
        int count;
        bool shader;
        bool material;
    } cases[] = {{0, true, true}, {3, false, true}, {3, true, false}};
    for (const auto& [count, shader, material] : cases)
    {
        EXPECT_FALSE(m_School.Start(Row(BoidMovementAxis::XY), count, Vector3(0.0f), 0.0f, mc_Speed, mc_Turn,
                                    shader ? m_Shader : Ref<ComputeShader>(),
                                    material ? FishMaterial() : Ref<Material>(), 7u));
        EXPECT_FALSE(m_School.Started());
        EXPECT_FALSE(m_School.Tick(0.05f, Vector3(0.0f)));
    }
    EXPECT_EQ(m_Console.Errors().size(), 3U);
    EXPECT_TRUE(m_Compute->Dispatches().empty());
}

/// The module's system of the school, on a device that runs compute shaders.
class FieldSchoolSystemTest : public KernelTest
{
protected:
    void SetUp() override
    {
        if (!Gpu::CanCompute())
            GTEST_SKIP() << "the graphics device does not run compute shaders";
    }

    Window m_Window{"School", 16, 16};
};

TEST_F(FieldSchoolSystemTest, ASystemWhoseAssetsDoNotLoadStopsAndGivesTheirHandlesBackOnce)
{
    // No catalog holds the kernel or the material: both loads fail, the system stops, and then it goes.
    {
        World world("School");
        world.GetOrCreateSystem<FieldSchoolSystem>();
        world.UpdateInitialization(0.05f);
        world.UpdateSimulation();
        world.UpdatePresentation();
    }
    EXPECT_EQ(m_Console.Count("its kernel or its material did not load"), 1);
    EXPECT_THAT(m_Console.Errors(), testing::Not(testing::Contains(testing::HasSubstr("once too often"))));
}

} // namespace
} // namespace Orvane::Tests
