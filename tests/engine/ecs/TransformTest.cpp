/*
 * Builds small trees of entities, steps the world and checks the matrices and child lists that the
 * step derives from LocalTransform and Parent. Changes to either show in LocalToWorld and Child
 * only after the next Step, so each test steps before it checks them. Positions are compared with
 * a tolerance, except in the test that wants identical bits.
 */
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "tests/support/ConsoleCapture.h"

#include <bit>
#include <cstdint>
#include <gmock/gmock.h>

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

/// Puts an entity into an archetype of its own.
struct Weight
{
    float value = 0.0f;
};

class EntityTransformTest : public testing::Test
{
protected:
    Entity Spawn(LocalTransform local, Entity parent = {})
    {
        const Entity entity = entities.Create(std::move(local), LocalToWorld{});
        // A default Entity converts to false and leaves the new entity a root.
        if (parent)
            entities.Add(entity, Parent{parent});
        return entity;
    }

    bool IsAt(Entity entity, Vector3 position)
    {
        return Distance(entities.Get<LocalToWorld>(entity).Position(), position) < 1e-4f;
    }

    std::vector<Entity> ChildrenOf(Entity parent)
    {
        std::vector<Entity> children;
        // An entity without a Child buffer counts as having no children.
        for (const Child child : entities.Has<Child>(parent) ? entities.Get<Child>(parent) : Buffer<Child>{})
            children.push_back(child.value);
        return children;
    }

    World world{"Test"};
    EntityManager& entities = world.Entities();
};

TEST_F(EntityTransformTest, MatricesComposeDownTheTreeAndALoneMatrixIsLeftAlone)
{
    const Entity root = Spawn({{1, 0, 0}, FromEuler(0, 90, 0), 2.0f});
    const Entity child = Spawn({{0, 0, 1}}, root);
    const Entity grandchild = Spawn({{0, 3, 0}}, child);
    // Has no LocalTransform, so its matrix stays at (7, 0, 0) in spite of the parent, and onFixed
    // builds on it.
    const Entity fixed = entities.Create(LocalToWorld{LocalTransform{{7, 0, 0}}.ToMatrix()}, Parent{root});
    const Entity onFixed = Spawn({{0, 1, 0}}, fixed);
    world.Step(0.0f);

    EXPECT_TRUE(IsAt(root, {1, 0, 0}));
    // The offset (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about y to (2, 0, 0) and
    // moved by 1 to (3, 0, 0). The grandchild's 3 along y doubles to 6 in the same way.
    EXPECT_TRUE(IsAt(child, {3, 0, 0}));
    EXPECT_TRUE(IsAt(grandchild, {3, 6, 0}));
    EXPECT_TRUE(IsAt(fixed, {7, 0, 0}));
    EXPECT_TRUE(IsAt(onFixed, {7, 1, 0}));
}

TEST_F(EntityTransformTest, LooseMatricesHaveTheBitsOfTheTransformsOwnMatrix)
{
    // Runs of every length around the four that the step derives at once, of poses that round differently; a
    // third of the entities lie in an archetype of their own, a second run.
    const std::vector<LocalTransform> poses = {
        {{1.5f, -2.25f, 3.0f}, FromEuler(10, 20, 30), 1.0f},
        {{-0.1f, 0.2f, 1e6f}, Quaternion(0.3f, -0.5f, 0.7f, 0.1f), -2.5f},
        {{1e-3f, 7.0f, -9.5f}, FromEuler(-45, 135, 5), 0.333f},
        {{0.0f, -0.0f, 0.0f}, Quaternion(1e-20f, 2.0f, -3.0f, 4.0f), 1e-20f},
        {{3.0f, 1.0f, 2.0f}, FromEuler(89, -1, 179), 7.0f},
    };
    for (int count = 1; count <= 11; ++count)
    {
        std::vector<Entity> spawned;
        for (int index = 0; index < count; ++index)
        {
            // The stride of 3 walks the poses in the order 0, 3, 1, 4, 2 and then starts again.
            spawned.push_back(Spawn(poses[static_cast<std::size_t>(index * 3 % 5)]));
            if (index % 3 == 2)
                entities.Add(spawned.back(), Weight{1.0f});
        }
        world.Step(0.0f);
        for (int index = 0; index < count; ++index)
        {
            const Entity entity = spawned[static_cast<std::size_t>(index)];
            const Matrix4 expected = entities.Get<LocalTransform>(entity).ToMatrix();
            const Matrix4& derived = entities.Get<LocalToWorld>(entity).value;
            for (int element = 0; element < 16; ++element)
            {
                // Compares bits because == takes 0.0 and -0.0 for equal.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(derived[element / 4][element % 4]),
                          std::bit_cast<std::uint32_t>(expected[element / 4][element % 4]))
                    << count << " entities, entity " << index << ", element " << element;
            }
        }
        // Leaves the world empty, so the next count gets runs of just its own entities.
        for (const Entity entity : spawned)
            entities.Destroy(entity);
    }
}

TEST_F(EntityTransformTest, ChildListsKeepTheirOrderAndFollowEveryChange)
{
    const Entity first = Spawn({});
    const Entity second = Spawn({{5, 0, 0}});
    const Entity a = Spawn({}, first), b = Spawn({}, first), c = Spawn({{1, 0, 0}}, first);
    const Entity d = Spawn({}, first);
    world.Step(0.0f);
    EXPECT_THAT(ChildrenOf(first), ElementsAre(a, b, c, d));
    // A copy of a parent doesn't take over the children.
    EXPECT_THAT(ChildrenOf(entities.Instantiate(first)), IsEmpty());

    entities.Destroy(a);
    entities.Set(c, Parent{second});
    const Entity e = Spawn({}, first);
    world.Step(0.0f);
    // b and d keep their places after a is destroyed and c moves away, and e joins at the end.
    EXPECT_THAT(ChildrenOf(first), ElementsAre(b, d, e));
    EXPECT_TRUE(IsAt(c, {6, 0, 0}));

    entities.Destroy(second);
    entities.Destroy(std::vector{b, d, e});
    world.Step(0.0f);
    // Losing the last child removes the buffer itself. c loses its link to the destroyed parent
    // and falls back to its own offset, (1, 0, 0).
    EXPECT_FALSE(entities.Has<Child>(first));
    EXPECT_FALSE(entities.Has<Parent>(c));
    EXPECT_TRUE(IsAt(c, {1, 0, 0}));
}

TEST_F(EntityTransformTest, LinkThatClosesACircleIsRefused)
{
    const Tests::ConsoleCapture console;
    const Entity root = Spawn({{1, 0, 0}});
    const Entity child = Spawn({{1, 0, 0}}, root);
    world.Step(0.0f);
    entities.Add(root, Parent{child});
    world.Step(0.0f);

    // The step removes the new link, not the older one, so the child still stands at 1 + 1 = 2.
    EXPECT_FALSE(entities.Has<Parent>(root));
    EXPECT_TRUE(IsAt(child, {2, 0, 0}));
    EXPECT_EQ(console.Count("its own ancestor"), 1);
}

} // namespace
} // namespace Orvane::Engine
