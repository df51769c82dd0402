/*
 * Drives the input and mouse systems through whole frames and checks the tags, singletons and
 * click data they leave behind. The fixture sets up a screen, a camera and the core world; tests
 * place bodies, aim the pointer by projecting world points with ScreenOf, send events to Input and
 * then step a Frame, which is when the events take effect. Bodies get a Frame of their own before
 * the first pointer event. Other tests write the pick result by hand to drive the spring alone, or
 * question MouseClickManager directly.
 */
#include "engine/input/Input.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/input/InputSystems.h"
#include "game/input/MouseClickManager.h"
#include "game/input/MouseSystems.h"
#include "kernel/core/render/LayerUtils.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

// The camera stands at z -10 and looks along positive z, so a smaller z is nearer to it. The
// expected hit points and depths follow from that.
class InputTest : public GameWorldTest
{
protected:
    void SetUp() override
    {
        // Fixes the pixel space for the projections; the centre is at 400, 300.
        Screen::SetResolution(800, 600);
        Layers::SetName(17, "Floor");
        const Ref<SceneObject> object = SceneObject::Create("Camera");
        object->SetTag(std::string(Camera::mc_MainTag));
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        m_Camera = object->AddComponent<Camera>();
        // Made last, when the screen, the layer name and the camera are in place.
        CoreWorld();
    }

    // A body without velocity and mass is static. A dynamic one weighs 1, so an impulse on it
    // equals its change of speed.
    static Entity Body(const Vector3& position, const ColliderGeometry& geometry, bool dynamic)
    {
        const ColliderBlob shape = ColliderShape::Create(geometry);
        const Entity entity =
            Entities().Create(LocalTransform{.position = position}, LocalToWorld{}, BodyCollider{shape});
        if (dynamic)
        {
            Entities().Add(entity, BodyVelocity{});
            Entities().Add(entity, BodyMass::Dynamic(*shape, 1.0f));
            // Without gravity the body stays where the test put it, however many frames pass.
            Entities().Add(entity, BodyGravityFactor{0.0f});
        }
        return entity;
    }

    // The box is 1 deep and centred on the position, so its face towards the camera lies 0.5
    // nearer: a floor at z 3.5 is hit at z 3.
    static void Floor(const Vector3& position)
    {
        const Ref<SceneObject> floor = SceneObject::Create("Floor");
        floor->SetLayer(LayerUtils::FloorLayer());
        floor->GetTransform().SetPosition(position);
        floor->AddComponent<BoxCollider>()->size = {20.0f, 20.0f, 1.0f};
    }

    // Drops the depth, which the spring test needs and therefore takes from the camera itself.
    Vector2 ScreenOf(const Vector3& point) const { return Vector2(m_Camera->WorldToScreenPoint(point)); }

    // The singleton must exist, as the pointer is dereferenced unchecked; the core systems have to
    // be in the world first.
    static MouseStateComponent& MouseState() { return *Entities().Singleton<MouseStateComponent>(); }
    template <class T>
    static T& Static()
    {
        return *Entities().Singleton<T>();
    }

    Ref<Camera> m_Camera;
};

TEST_F(InputTest, PressDragAndReleaseOverAClickableEntity)
{
    // Puts the camera straight in front of the target, so the click ray runs along z.
    m_Camera->GetTransform().SetPosition({1.0f, 0.0f, -10.0f});
    const Entity target = Body({1.0f, 0.0f, 2.0f}, SphereGeometry{.radius = 0.5f}, true);
    Entities().Add(target, ClickTag{});
    Floor({1.0f, 0.0f, 3.5f});
    Frame();

    const Vector2 over = ScreenOf({1.0f, 0.0f, 2.0f});
    Input::SendPointerMove(over);
    Input::SendButton(PointerButton::Primary, true);
    Frame();
    ASSERT_TRUE(Entities().Has<ClickedTag>(target));
    const Vector3 offset = Entities().Get<ClickedTag>(target).offset;
    // The offset runs from the floor point under the pointer to the target: z 2 less z 3 gives -1.
    // The point hit on the sphere, at z 1.5, plays no part.
    EXPECT_NEAR(glm::distance(offset, Vector3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(MouseState().lastHit.entity, target);

    // A point on the near face of the floor, so the world position of the pointer must come out as
    // the same point.
    Input::SendPointerMove(ScreenOf({2.0f, 0.0f, 3.0f}));
    Frame();
    EXPECT_NEAR(glm::distance(MouseState().worldPosition, Vector3(2.0f, 0.0f, 3.0f)), 0.0f, 1e-3f);

    Input::SendPointerMove(over);
    Frame();
    Input::SendButton(PointerButton::Primary, false);
    Frame();
    EXPECT_FALSE(Entities().Has<ClickedTag>(target));
    EXPECT_TRUE(Entities().Has<ClickUpTag>(target));
    EXPECT_EQ(MouseState().lastHit, RaycastHit());
}

TEST_F(InputTest, APressEndsAPressThatWasNeverReleased)
{
    const Entity target = Body({1.0f, 0.0f, 2.0f}, SphereGeometry{.radius = 0.5f}, true);
    Entities().Add(target, ClickTag{});
    Floor({1.0f, 0.0f, 3.5f});
    Frame();
    Input::SendPointerMove(ScreenOf({1.0f, 0.0f, 2.0f}));
    Input::SendButton(PointerButton::Primary, true);
    Frame();
    ASSERT_TRUE(Entities().Has<ClickedTag>(target));

    // As after a release over the interface: the tag and the last hit stay.
    Input::SendButton(PointerButton::Primary, false);
    Frame();
    // The release above was a complete one, so the state of an unfinished press is put together by
    // hand: the tag and the last hit come back, and the mark of the release goes.
    Entities().Add(target, ClickedTag{});
    MouseState().lastHit.entity = target;
    Entities().Remove<ClickUpTag>(target);

    // Still over the floor, which reaches from x -9 to 11, but well away from the target.
    Input::SendPointerMove(ScreenOf({-3.0f, 0.0f, 3.0f}));
    Input::SendButton(PointerButton::Primary, true);
    Frame();
    EXPECT_FALSE(Entities().Has<ClickedTag>(target));
    // The old press is dropped without counting as a release on the target.
    EXPECT_FALSE(Entities().Has<ClickUpTag>(target));
}

TEST_F(InputTest, TouchClicksAndPicksTheDynamicBodyBehindAStaticOne)
{
    const Entity cube = Body({0.0f, 0.0f, 0.0f}, BoxGeometry{.size = Vector3(1.0f)}, true);
    // Stands between the camera and the cube, so a ray that stopped at the first body would miss
    // the cube.
    Body({0.0f, 0.0f, -5.0f}, BoxGeometry{.size = Vector3(1.0f)}, false);
    Frame();

    const Vector2 centre = Screen::Size() / 2.0f;
    Input::SendTouch(0, TouchPhase::Began, centre);
    Frame();
    const InputStateComponent& input = Static<InputStateComponent>();
    // A single finger acts as the primary button.
    EXPECT_EQ(input.mouseButtonDown, 1);
    const MouseClickResult click = Static<MouseClickResultComponent>().result;
    EXPECT_EQ(click.hit, MouseClickResultType::Hit);
    EXPECT_EQ(click.entity, cube);
    EXPECT_NEAR(glm::distance(click.worldPos, Vector3(0.0f, 0.0f, -0.5f)), 0.0f, 1e-4f);
    const MousePickResult pick = Static<MousePickResultComponent>().result;
    EXPECT_EQ(pick.dragging, 1);
    EXPECT_EQ(pick.entity, cube);
    EXPECT_NEAR(glm::distance(pick.pointOnBody, Vector3(0.0f, 0.0f, -0.5f)), 0.0f, 1e-4f);
    // From the camera at z -10 to the near face of the cube at z -0.5.
    EXPECT_NEAR(pick.mouseDepth, 9.5f, 1e-4f);

    Input::SendTouch(0, TouchPhase::Ended, centre);
    Frame();
    EXPECT_EQ(Static<MouseClickResultComponent>().result.hit, MouseClickResultType::Ignore);
    EXPECT_EQ(Static<MousePickResultComponent>().result.dragging, 0);
}

// A second finger clears the position as well as the buttons, so neither touch point leaks
// through.
TEST_F(InputTest, TwoFingersCountAsNone)
{
    Input::SendTouch(0, TouchPhase::Began, {10.0f, 10.0f});
    Input::SendTouch(1, TouchPhase::Began, {20.0f, 20.0f});
    Frame();
    const InputStateComponent& input = Static<InputStateComponent>();
    EXPECT_EQ(input.mousePosition, Vector2(0.0f));
    EXPECT_EQ(input.mouseButtonDown + input.mouseButton + input.mouseButtonUp, 0);
}

TEST_F(InputTest, SpringPullsAPickedBodyWithACappedImpulse)
{
    World& world = EntityWorldManager::GetWorld();
    // Equal to the frame length used below, so that frames and fixed steps keep pace.
    world.FindSystem<FixedStepSystemGroup>()->SetTimeStep(0.02f);
    world.GetOrCreateSystem<CommonLogicGroup>().Add<MouseSpringSystem>();
    const Entity body = Body({0.0f, 0.0f, 0.0f}, SphereGeometry{.radius = 0.5f}, true);
    const Entity fixed = Body({0.0f, 3.0f, 0.0f}, SphereGeometry{.radius = 0.5f}, false);
    // Velocity with a kinematic mass makes a third kind of body, which Body does not offer: it can
    // move, but no impulse changes its speed.
    Entities().Add(fixed, BodyVelocity{});
    Entities().Add(fixed, BodyMass::Kinematic());

    // At 0.5 away the speed is 2.5, five times the distance. At 10 the same ratio would give 50,
    // but the cap holds it at 5.
    const struct
    {
        float away;
        float speed;
    } cases[] = {{0.5f, 2.5f}, {10.0f, 5.0f}};
    for (const auto& [away, speed] : cases)
    {
        // Back to rest at the origin, since the case before left the body moving.
        Entities().Set(body, LocalTransform{});
        Entities().Set(body, BodyVelocity{});
        const Vector3 pointer = m_Camera->WorldToScreenPoint({away, 0.0f, 0.0f});
        Input::SendPointerMove(Vector2(pointer));
        // Written directly, with no button pressed. The depth comes from the same projection as
        // the pointer, so both together lead back to the point that was aimed at.
        Static<MousePickResultComponent>().result = {.dragging = 1, .mouseDepth = pointer.z, .entity = body};
        Frame(0.02);
        const BodyVelocity velocity = Entities().Get<BodyVelocity>(body);
        EXPECT_NEAR(glm::distance(velocity.linear, Vector3(speed, 0.0f, 0.0f)), 0.0f, 1e-3f) << away;
        EXPECT_NEAR(glm::length(velocity.angular), 0.0f, 1e-5f) << away;
    }
    Frame(0.02);
    EXPECT_GT(Entities().Get<LocalTransform>(body).position.x, 0.0f);

    Static<MousePickResultComponent>().result = {.dragging = 1, .mouseDepth = 10.0f, .entity = fixed};
    Frame(0.02);
    EXPECT_EQ(Entities().Get<BodyVelocity>(fixed).linear, Vector3(0.0f));

    // With no drag and no gravity nothing may act on the body, so the speed must stay exactly
    // equal.
    const Vector3 before = Entities().Get<BodyVelocity>(body).linear;
    Static<MousePickResultComponent>().result = {.dragging = 0, .entity = body};
    Frame(0.02);
    EXPECT_EQ(Entities().Get<BodyVelocity>(body).linear, before);
}

TEST_F(InputTest, ClickManagerKeepsTheRockerAndThePointer)
{
    using ClickData = MouseClickManager::ClickData;
    EXPECT_FALSE(ClickData::Null.ExistTarget());
    const ClickData data{.uniqueID = 2, .entity = {3, 1}, .position = {1, 0, 0}, .normal = {0, 0, 0}};
    const std::uint32_t one = 0x3F800000u;
    // The hash starts at 17 and multiplies by 23 before it adds each part: 279841, 12167 and 529
    // are the fourth, third and second powers of 23. The position adds the bits of 1.0f, and the
    // zero normal adds nothing. Unsigned arithmetic lets the sum wrap around.
    EXPECT_EQ(static_cast<std::uint32_t>(data.Hash()), 17u * 279841u + 2u * 12167u + 3u * 529u + one * 23u);
    // Differs only in the second number of the entity, which the hash above leaves out but
    // equality must see.
    EXPECT_NE(data, (ClickData{.uniqueID = 2, .entity = {3, 2}, .position = {1, 0, 0}}));

    MouseClickManager::RockerOn();
    EXPECT_TRUE(MouseClickManager::IsRocker());
    MouseClickManager::Initialize();
    EXPECT_FALSE(MouseClickManager::IsRocker());
    ClickData last;
    EXPECT_FALSE(MouseClickManager::LastClickData(last));
    EXPECT_EQ(last, ClickData::Null);

    Vector3 screen;
    EXPECT_FALSE(MouseClickManager::GetClickScreenPosition(screen));
    Input::SendPointerMove({30.0f, 40.0f});
    Input::SendButton(PointerButton::Primary, true);
    Frame();
    // After the second frame the button is held and no longer newly pressed, and the position must
    // still be given.
    Frame();
    EXPECT_TRUE(MouseClickManager::GetClickScreenPosition(screen));
    EXPECT_EQ(screen, Vector3(30.0f, 40.0f, 0.0f));
}

TEST_F(InputTest, ClickDataComesFromTheClickRayWhileTheButtonIsDown)
{
    // Lies in front of the clickable body on the same ray, so the tag decides which one is found.
    const Entity plain = Body({0.0f, 0.0f, 0.0f}, SphereGeometry{.radius = 0.5f}, true);
    Entities().Add(plain, VerifyIDComponent{});
    const Entity clickable = Body({0.0f, 0.0f, 4.0f}, SphereGeometry{.radius = 0.5f}, true);
    Entities().Add(clickable, ClickTag{});
    Entities().Add(clickable, UniqueIDComponent{33});
    Frame();

    MouseClickManager::ClickData data;
    Input::SendPointerMove(ScreenOf({0.0f, 0.0f, 0.0f}));
    Frame();
    EXPECT_FALSE(MouseClickManager::GetClickData<ClickTag>(data)) << "the button is up";
    EXPECT_EQ(data, MouseClickManager::ClickData::Null);

    Input::SendButton(PointerButton::Primary, true);
    Frame();
    EXPECT_TRUE(MouseClickManager::GetClickData<ClickTag>(data));
    EXPECT_EQ(data.entity, clickable) << "the nearer body lacks the tag";
    EXPECT_EQ(data.uniqueID, 33u);
    // The near side of the sphere: 4 less its radius of 0.5.
    EXPECT_NEAR(data.position.z, 3.5f, 1e-4f);
    MouseClickManager::QueryData<UniqueIDComponent>(data);
    EXPECT_EQ(data.entity, clickable);

    Vector3 position;
    // Asks for the other component, so the nearer body is found this time, and the click is kept
    // for LastClickData.
    EXPECT_TRUE(MouseClickManager::RecordClickData<VerifyIDComponent>(position));
    EXPECT_TRUE(MouseClickManager::LastClickData(data));
    EXPECT_EQ(data.entity, plain);
    // The body carries no UniqueIDComponent, which reads as 0.
    EXPECT_EQ(data.uniqueID, 0u);
    EXPECT_EQ(position, data.position);
}

} // namespace
} // namespace Orvane::Tests
