/*
 * Checks how a scene camera reaches the entity world: the camera data copied for it, the draw
 * flags that culling sets from that data, and the conversions between screen and world points.
 * Each test creates its camera with MainCamera before CoreWorld sets up the world, then spawns
 * entities and steps time with Frame. Draw flags and camera data are written by systems, so they
 * mean something only once a frame has run.
 */
#include "engine/ecs/Transforms.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "game/core/camera/EntityCameraManager.h"
#include "game/draw/render/CameraMainSystem.h"
#include "game/draw/render/DrawCheckSystem.h"
#include "game/draw/render/DrawParamManager.h"
#include "game/ground/GameGroups.h"
#include "game/ground/StaticComponents.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/camera/CameraManager.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class CameraCullingTest : public GameWorldTest
{
protected:
    // The camera stands 10 units before the plane z = 0 that holds the drawables. The size of 5 is
    // half the view height, so at 1200 by 800 an orthographic view spans x from -7.5 to 7.5.
    static Ref<Camera> MainCamera(bool orthographic)
    {
        const Ref<SceneObject> object = SceneObject::Create("Camera");
        object->SetTag(std::string(Camera::mc_MainTag));
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        const Ref<Camera> camera = object->AddComponent<Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 5.0f;
        return camera;
    }

    static Entity Drawable(const Vector3& position, float size = 1.0f)
    {
        const Entity entity = Entities().Create(LocalTransform{.position = position}, LocalToWorld{});
        DrawParamManager::Born(Entities(), entity, {.drawID = 1, .boundSize = Vector3(size)});
        return entity;
    }

    static bool Drawn(Entity entity) { return Entities().Get<DrawCheckComponent>(entity).draw; }
};

TEST_F(CameraCullingTest, OrthographicCameraMapsPixelsAndCullsByTheBox)
{
    Screen::SetResolution(1200, 800);
    MainCamera(true);
    CoreWorld();
    // With a box of edge 1 the centre may lie up to 7.5 + 0.5 = 8.0. At 7.9 the box still reaches
    // in to 7.4; at 8.1 it ends at 7.6, outside the view.
    const Entity inside = Drawable({7.9f, 0.0f, 0.0f});
    const Entity outside = Drawable({8.1f, 0.0f, 0.0f});
    EXPECT_FALSE(Drawn(inside));
    Frame();

    CameraComponent camera;
    CameraOrthoComponent ortho;
    ASSERT_TRUE(EntityCameraManager::TryGetCameraData(camera));
    ASSERT_TRUE(EntityCameraManager::TryGetOrthoData(ortho));
    // Ten world units over 800 pixels give 0.0125, and so do 15 units over 1200.
    EXPECT_FLOAT_EQ(ortho.pixelToWorldX, 0.0125f);
    EXPECT_FLOAT_EQ(ortho.pixelToWorldY, 0.0125f);
    const Vector3 corner = EntityCameraManager::ScreenToWorld(1200, 800, 0.0f, 1200, 800, camera, ortho);
    EXPECT_FLOAT_EQ(corner.x, 7.5f);
    EXPECT_FLOAT_EQ(corner.y, 5.0f);
    EXPECT_FLOAT_EQ(corner.z, 0.0f);
    EXPECT_TRUE(Drawn(inside));
    EXPECT_FALSE(Drawn(outside));
}

TEST_F(CameraCullingTest, DebugViewOutlinesTheScreenOnTheGround)
{
    Screen::SetResolution(1200, 800);
    MainCamera(true);
    World& world = CoreWorld();
    world.GetOrCreateSystem<DebugLogicGroup>().Add<CameraDebugSystem>();
    StaticParamComponent& param = *Entities().Singleton<StaticParamComponent>();
    param.screenWidth = 1200;
    param.screenHeight = 800;
    Frame();
    Frame();
    const auto lines = Graphics::LastDebugLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_LT(glm::distance(lines[1].to, Vector3(7.5f, 5.0f, 0.0f)), 1e-4f);
    // The last line has to end where the first began, so the four form a closed loop.
    EXPECT_LT(glm::distance(lines[3].to, lines[0].from), 1e-6f);
}

TEST_F(CameraCullingTest, SceneCameraFollowsTheMarkedEntity)
{
    const Ref<Camera> camera = MainCamera(false);
    camera->Owner().AddComponent<CameraFollow>();
    CameraFollow::On();
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    Frame();
    const float before = camera->GetTransform().Position().x;

    const Entity target = Entities().Create(LocalTransform{.position = {3.0f, 0.0f, 0.0f}}, LocalToWorld{});
    EntityCameraManager::BornFollow(Entities(), target, {0.0f, 0.0f, 0.0f});
    // Three seconds of small steps give a gradual follow time to pass x = 1 on the way to 3,
    // without fixing its exact speed.
    for (int frame = 0; frame < 30; ++frame)
        Frame(0.1);
    EXPECT_EQ(before, 0.0f);
    EXPECT_GT(camera->GetTransform().Position().x, 1.0f);
}

TEST_F(CameraCullingTest, TwoCameraSingletonsHideEverythingDrawn)
{
    Screen::SetResolution(1200, 800);
    MainCamera(true);
    CoreWorld();
    const Entity entity = Drawable({0.0f, 0.0f, 0.0f});
    Frame();
    ASSERT_TRUE(Drawn(entity));

    // With two CameraComponents there is no single camera to cull against. The flag must then be
    // cleared rather than keep its last value, even for an entity in the middle of the view.
    Entities().Create(CameraComponent{});
    Frame();
    EXPECT_FALSE(Drawn(entity));
}

TEST_F(CameraCullingTest, CameraFrustumCheckRunsEveryFrame)
{
    Screen::SetResolution(1200, 800);
    MainCamera(true);
    World& world = CoreWorld();
    // The regular check is removed so that the flags seen below come from DrawCheckCameraSystem.
    world.DestroySystem(*world.FindSystem<DrawCheckSystem>());
    world.GetOrCreateSystem<DrawRenderGroup>().Add<DrawCheckCameraSystem>();
    const Entity entity = Drawable({7.9f, 0.0f, 0.0f});
    Frame();
    EXPECT_TRUE(Drawn(entity));
    Entities().Get<LocalTransform>(entity).position.x = 8.1f;
    Frame();
    EXPECT_FALSE(Drawn(entity));
}

TEST_F(CameraCullingTest, PerspectiveProjectionsRoundTrip)
{
    Screen::SetResolution(1000, 500);
    MainCamera(false);
    CoreWorld();
    Frame();
    CameraComponent camera;
    ASSERT_TRUE(EntityCameraManager::TryGetCameraData(camera));

    const Vector3 ahead(0.0f, 0.0f, 5.0f);
    const Vector2 screen = EntityCameraManager::WorldToScreenPoint(camera, ahead);
    EXPECT_NEAR(screen.x, 500.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 250.0f, 1e-3f);
    // View-space z is taken with its sign, since ScreenToWorldPoint is given the same value back
    // as its depth.
    const float depth = (camera.viewMatrix * Vector4(ahead, 1.0f)).z;
    const Vector3 back = EntityCameraManager::ScreenToWorldPoint(camera, screen, depth);
    EXPECT_NEAR(glm::distance(back, ahead), 0.0f, 1e-4f);

    // The factor 0.9 moves the left border in by 0.9 of the half width, 0.9 * 500 = 450 pixels.
    // With -1 the vertical range stays the full height, so w matches pixel row 500.
    const Vector4 bound = EntityCameraManager::LocateBoundary(camera, ahead, 0.9f, -1.0f);
    EXPECT_NEAR(bound.x, EntityCameraManager::ScreenToWorldPoint(camera, {450, 0}, depth).x, 1e-4f);
    EXPECT_NEAR(bound.w, EntityCameraManager::ScreenToWorldPoint(camera, {550, 500}, depth).y, 1e-4f);

    // A point at z -20 lies behind the camera at z -10 and comes back unchanged.
    EXPECT_EQ(EntityCameraManager::LocatePosition(camera, {0, 0, -20}, 1.0f, OutsideLocateMode::Right),
              Vector3(0, 0, -20));
    const Vector3 left(-1.0f, 0.0f, 5.0f);
    const Vector3 beyond = EntityCameraManager::LocatePosition(camera, left, 10.0f, OutsideLocateMode::Right);
    // The margin counts in pixels: 1000 + 10 = 1010, with the row and the depth kept.
    const Vector3 expected = EntityCameraManager::ScreenToWorldPoint(camera, {1010, 250}, depth);
    EXPECT_NEAR(glm::distance(beyond, expected), 0.0f, 1e-4f);

    const Vector3 centre(0.0f, 0.0f, 5.0f);
    // A centred point has no nearer side, so one has to be picked, and the same input must give
    // the same pick.
    const Vector3 side =
        EntityCameraManager::LocatePosition(camera, centre, 1.0f, OutsideLocateMode::Horizontal);
    EXPECT_EQ(side, EntityCameraManager::LocatePosition(camera, centre, 1.0f, OutsideLocateMode::Horizontal));
    EXPECT_GT(std::abs(side.x), 0.0f);
}

TEST_F(CameraCullingTest, RestingCameraChecksAboutTenTimesASecond)
{
    Screen::SetResolution(1200, 800);
    MainCamera(true);
    CoreWorld();
    const Entity entity = Drawable({0.0f, 0.0f, 0.0f});
    Frame(0.25);
    ASSERT_TRUE(Drawn(entity));

    Entities().Get<LocalTransform>(entity).position = {50.0f, 0.0f, 0.0f};
    int checks = 0;
    // At most 20 frames of 0.02 seconds wait for the next check, which at ten a second is due
    // after about five. The loop stops at the first hidden frame, so checks ends as 0 or 1.
    for (int frame = 0; frame < 20 && !checks; ++frame)
    {
        Frame(0.02);
        checks += Drawn(entity) ? 0 : 1;
    }
    EXPECT_EQ(checks, 1);

    // A second Born on a living entity replaces its values and, given a shadowDrawID, provides the
    // shadow component too.
    DrawParamManager::Born(Entities(), entity, {.drawID = 2, .shadowDrawID = 7, .boundSize = Vector3(2.0f)});
    EXPECT_EQ(Entities().Get<DrawShadowComponent>(entity).drawID, 7);
    DrawParamManager::BornCheck(Entities(), entity, 2.5f);
    EXPECT_EQ(Entities().Get<DrawCheckComponent>(entity).boundSize, Vector3(2.5f));
}

} // namespace
} // namespace Orvane::Tests
