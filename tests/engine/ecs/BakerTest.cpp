/*
 * Converts a small authored scene into entities and checks which appear, where they are and when
 * they go. The baker turns each authoring component into a Health entity, and a query over the
 * world sees the result. The scene is loaded before the world is made the default one, so its
 * conversion has to catch up when the main loop steps.
 */
#include "engine/ecs/Baker.h"

#include "engine/ecs/DefaultWorld.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/Scene.h"
#include "tests/engine/ecs/TestComponents.h"
#include "tests/support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Orvane::Engine
{

struct HealthAuthoring final : Component
{
    int health = 0;
    bool moves = true;

    ORVANE_TYPE(HealthAuthoring, Component, health, moves)
};

class HealthBaker final : public Baker<HealthAuthoring>
{
    void Bake(const HealthAuthoring& authoring) override
    {
        // The exception must cost only this object its entity: it is logged, and the objects
        // around and below it are still converted.
        if (authoring.health < 0)
            throw std::invalid_argument("negative health");
        // A dynamic entity gets a LocalTransform, while a renderable one has only its LocalToWorld
        // matrix.
        const Entity entity =
            GetEntity(authoring.moves ? TransformUsage::Dynamic : TransformUsage::Renderable);
        Entities().Add(entity, Health{authoring.health});
    }

    ORVANE_TYPE(HealthBaker, BakerBase)
};

namespace
{

/// One unit further along x than its parent.
Ref<SceneObject> Author(Ref<SceneObject> parent, int health, bool moves = true)
{
    const Ref<SceneObject> object = SceneObject::Create("Authored", &parent->GetTransform());
    object->GetTransform().SetLocalPosition({1, 0, 0});
    const auto authoring = object->AddComponent<HealthAuthoring>();
    authoring->health = health;
    authoring->moves = moves;
    return object;
}

TEST(BakerTest, ScenesAreConvertedOnceAndTakeTheirEntitiesAlong)
{
    const Ref<SceneObject> content = SceneObject::CreateTemplate("Scene");
    // The root stands at x 1, its children at 2 and the grandchild with health 3 at 3. The child
    // with health 9 is inactive and must give no entity.
    const Ref<SceneObject> root = Author(content, 1);
    Author(Author(root, -1), 3);
    Author(root, 2, false);
    Author(root, 9)->SetActive(false);
    const Ref<SceneAsset> asset = Asset::Create<SceneAsset>(content);

    const Tests::ConsoleCapture console;
    const auto world = std::make_shared<World>("Default");
    const Query<Health, LocalToWorld> baked(world->Entities());
    const Ref<Scene> early = SceneManager::Load(*asset);
    DefaultWorld::Set(world);
    MainLoop::Step(0.1);

    std::set<std::string> seen;
    // The pointer parameters are optional: they are null for entities without that component, and
    // -1 then stands for the missing position.
    baked.ForEach(
        [&](const Health& health, const LocalToWorld& matrix, LocalTransform* local, Parent* parent) {
            seen.insert(fmt::format("{} at {}, local {}, parent {}", health.value, matrix.Position().x,
                                    local ? local->position.x : -1.0f, parent != nullptr));
        });
    // The parent of the third object failed to bake, so it hangs from the root instead, and its
    // local x is 3 - 1 = 2.
    EXPECT_EQ(seen, (std::set<std::string>{"1 at 1, local 1, parent false", "2 at 2, local -1, parent false",
                                           "3 at 3, local 2, parent true"}));
    EXPECT_EQ(console.Count("negative health"), 1);

    // With the world set, the second load converts at once without a step, giving 3 + 3 = 6.
    // Destroying the first scene takes only its own three along.
    SceneManager::Load(*asset, SceneLoadMode::Additive);
    EXPECT_EQ(baked.Count(), 6);
    DestroyNow(early);
    EXPECT_EQ(baked.Count(), 3);
}

} // namespace
} // namespace Orvane::Engine
