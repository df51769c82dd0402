/*
 * Checks how entities keep the side they face and what follows from a change of side: forced
 * flips, resets of the aiming target and the depth of child entities. Facing and Child build
 * entities in a chosen state, and one or more calls of Frame let the Battle systems act on them.
 * Much of the work hangs on tags that are switched on and off rather than added and removed, so
 * the tests look at whether a tag is enabled as well as whether it exists.
 */
#include "engine/ecs/Transforms.h"
#include "game/draw/systems/DirectionSystems.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Direction = DirectionFacing::Direction;

class DirectionTest : public GameWorldTest
{
protected:
    void SetUp() override
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    // RemoveTag and DieTag are present but switched off, which makes the entity count as alive.
    // The two directions are written after Born2D because that call provides the component, and
    // they may differ so that a test can start in the middle of a turn.
    static Entity Facing(Direction current, Direction last)
    {
        const Entity entity = Entities().Create(LocalTransform{}, LocalToWorld{}, RemoveTag{}, DieTag{});
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().SetEnabled<DieTag>(entity, false);
        DirectionManager::Born2D(Entities(), entity, {.flipInterval = 0.5f});
        Direction2DComponent& facing = Entities().Get<Direction2DComponent>(entity);
        facing.currentDirection = current;
        facing.lastDirection = last;
        return entity;
    }

    // The depth starts at 0, so any other z read later was written by a system. Passing Entity{}
    // as the parent leaves the child without a Parent component.
    static Entity Child(Entity parent, float zFix)
    {
        const Entity child =
            Entities().Create(LocalTransform{.position = {1.0f, 2.0f, 0.0f}}, LocalToWorld{}, RemoveTag{});
        Entities().SetEnabled<RemoveTag>(child, false);
        if (parent != Entity{})
            Entities().Add(child, Parent{parent});
        DirectionManager::BornOrigin(Entities(), child, zFix);
        return child;
    }

    static float Depth(Entity entity) { return Entities().Get<LocalTransform>(entity).position.z; }
};

TEST_F(DirectionTest, ASideChangeIsDirtyOnlyBetweenLeftAndRight)
{
    // Both directions need a side, and the sides must differ. Right to Up is not dirty because Up
    // has no side, and Up to Left is not because the last one had none. The value 9, made by a
    // cast, counts as having no side either.
    const struct
    {
        Direction last;
        Direction current;
        bool dirty;
    } cases[] = {
        {Direction::Right, Direction::RightUp, false}, {Direction::Right, Direction::Up, false},
        {Direction::Up, Direction::Left, false},       {Direction::LeftUp, Direction::RightDown, true},
        {Direction::Right, Direction::Left, true},     {static_cast<Direction>(9), Direction::Left, false}};
    for (const auto& [last, current, dirty] : cases)
    {
        Direction2DComponent facing;
        facing.lastDirection = last;
        facing.currentDirection = current;
        EXPECT_EQ(facing.IsDirtyDirection(), dirty)
            << static_cast<int>(last) << " " << static_cast<int>(current);
        facing.RefreshDirection();
        EXPECT_FALSE(facing.IsDirtyDirection());
    }
    Direction3DComponent facing;
    // CheckLeft gives 1 for left, -1 for right and 0 for a direction without a side, including the
    // cast value 12.
    const struct
    {
        Direction direction;
        int side;
    } sides[] = {{Direction::Down, 0},
                 {static_cast<Direction>(12), 0},
                 {Direction::LeftDown, 1},
                 {Direction::RightDown, -1}};
    for (const auto& [direction, side] : sides)
    {
        facing.currentDirection = direction;
        EXPECT_EQ(facing.CheckLeft(), side) << static_cast<int>(direction);
    }
}

TEST_F(DirectionTest, AForcedFlipLeavesTheOppositeSideAppliedAndTheTimerFull)
{
    const Entity left = Facing(Direction::LeftDown, Direction::LeftDown);
    // Facing up gives no side to turn from, so lastDirection stays Right, while the timer is still
    // filled and the tag still removed.
    const Entity up = Facing(Direction::Up, Direction::Right);
    const Entity dying = Facing(Direction::Left, Direction::Left);
    // An enabled DieTag keeps the entity out of the flip: its request stays in place and its timer
    // stays at 0.
    Entities().SetEnabled<DieTag>(dying, true);
    const Entity born3D = Entities().Create(LocalTransform{}, LocalToWorld{});
    DirectionManager::Born3D(Entities(), born3D, {.flipInterval = 0.25f});
    // The 3D entity gets no tag here, yet it too must end the frame with a side applied and its
    // timer at its own interval, 0.25.
    for (const Entity entity : {left, up, dying})
        Entities().Add(entity, ForceFlipTag{});

    Frame(0.0);
    EXPECT_TRUE(Entities().Has<ForceFlipTag>(left)) << "a stopped clock waits";
    Frame();
    const Direction2DComponent& flipped = Entities().Get<Direction2DComponent>(left);
    EXPECT_EQ(flipped.lastDirection, Direction::Right);
    EXPECT_TRUE(flipped.IsDirtyDirection());
    EXPECT_EQ(flipped.time, 0.5f);
    EXPECT_FALSE(Entities().Has<ForceFlipTag>(left));

    EXPECT_EQ(Entities().Get<Direction2DComponent>(up).lastDirection, Direction::Right);
    EXPECT_EQ(Entities().Get<Direction2DComponent>(up).time, 0.5f);
    EXPECT_FALSE(Entities().Has<ForceFlipTag>(up));

    EXPECT_TRUE(Entities().Has<ForceFlipTag>(dying));
    EXPECT_EQ(Entities().Get<Direction2DComponent>(dying).time, 0.0f);

    EXPECT_EQ(Entities().Get<Direction3DComponent>(born3D).lastDirection, Direction::Left);
    EXPECT_EQ(Entities().Get<Direction3DComponent>(born3D).time, 0.25f);
    EXPECT_FALSE(Entities().Has<ForceFlipTag>(born3D));
}

TEST_F(DirectionTest, AResetSwitchesTheTargetOffAtTheNextPlaybackAndAddsItWhereMissing)
{
    const Entity aiming = Facing(Direction::Left, Direction::Left);
    Entities().SetEnabled<DirectionTargetTag>(aiming, true);
    const Entity bare = Entities().Create(LocalTransform{});
    DirectionManager::Reset(aiming);
    DirectionManager::Reset(bare);
    // Resetting the null entity must pass without disturbing the two requests before it. Both of
    // those are deferred, so the tags are unchanged until the next frame.
    DirectionManager::Reset(Entity{});
    EXPECT_TRUE(Entities().IsEnabled<DirectionTargetTag>(aiming));
    EXPECT_FALSE(Entities().Has<DirectionTargetTag>(bare));

    Frame();
    EXPECT_FALSE(Entities().IsEnabled<DirectionTargetTag>(aiming));
    ASSERT_TRUE(Entities().Has<DirectionTargetTag>(bare));
    EXPECT_FALSE(Entities().IsEnabled<DirectionTargetTag>(bare));
}

TEST_F(DirectionTest, AChildTakesItsDepthOnceFromTheSideItsParentFaces)
{
    const Entity leftParent = Facing(Direction::Left, Direction::Left);
    const Entity downParent = Facing(Direction::Down, Direction::LeftUp);
    const Entity rightParent = Facing(Direction::RightUp, Direction::RightUp);
    const Entity plainParent = Entities().Create(LocalTransform{}, LocalToWorld{});
    // A left-facing parent turns the fix of 0.5 into -0.5. The parent facing Down has no current
    // side, so its last one, LeftUp, decides. A parent without a direction component, or no parent
    // at all, leaves the fix as it is.
    const struct
    {
        Entity parent;
        float z;
    } cases[] = {
        {leftParent, -0.5f}, {downParent, -0.5f}, {rightParent, 0.5f}, {plainParent, 0.5f}, {{}, 0.5f}};
    std::vector<Entity> children;
    for (const auto& testCase : cases)
        children.push_back(Child(testCase.parent, 0.5f));
    const Entity ignored = Child(leftParent, 0.5f);
    Entities().Add(ignored, IgnoreFlipTag{});

    Frame();
    for (std::size_t index = 0; index < children.size(); ++index)
    {
        EXPECT_EQ(Depth(children[index]), cases[index].z) << index;
        EXPECT_EQ(Entities().Get<LocalTransform>(children[index]).position.x, 1.0f);
        EXPECT_FALSE(Entities().IsEnabled<DirectionOriginTag>(children[index]));
    }
    EXPECT_EQ(Depth(ignored), 0.0f);
    // The tag stays enabled on an ignored child, so its depth is still waiting to be set.
    EXPECT_TRUE(Entities().IsEnabled<DirectionOriginTag>(ignored));

    Entities().Get<Direction2DComponent>(leftParent).currentDirection = Direction::Right;
    Frame();
    EXPECT_EQ(Depth(children[0]), -0.5f) << "once per switch";
    // Setting the depth switches DirectionOriginTag off, so a later turn of the parent goes
    // unnoticed until the tag is enabled again.
    Entities().SetEnabled<DirectionOriginTag>(children[0], true);
    Frame();
    EXPECT_EQ(Depth(children[0]), 0.5f);
}

} // namespace
} // namespace Orvane::Tests
