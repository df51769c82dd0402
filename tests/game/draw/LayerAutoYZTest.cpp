/*
 * Checks the system that sets an entity's depth from its layer settings, either in every update or
 * just once, after which the settings component is removed. A test creates an entity with Born,
 * runs Frame and reads the depth from the world matrix, so it also sees whether the new depth
 * arrived in time for the transforms of the same frame. Ignored layers, a stopped clock and an
 * enabled RemoveTag each hold the adjustment back. The last test turns to the authoring components
 * and what they bake into entities.
 */
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/draw/systems/Material2DAssistor.h"
#include "game/ground/StaticComponents.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class LayerAutoYZTest : public GameWorldTest
{
protected:
    void SetUp() override
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        EntityWorldManager::GetWorld().GetOrCreateSystem<LayerAutoYZSystem>();
    }

    // RemoveTag is present but switched off, so a test can mark the entity as removed later by
    // enabling it. The depth starts at 7, which tells an untouched entity from an adjusted one.
    static Entity Born(float y, const LayerAutoYZComponent& layer)
    {
        const Entity entity = Entities().Create(LocalTransform{.position = {2.0f, y, 7.0f}}, LocalToWorld{},
                                                RemoveTag{}, layer);
        Entities().SetEnabled<RemoveTag>(entity, false);
        return entity;
    }

    // Changes only the height and keeps the current z, so a depth set by the system survives the
    // move.
    static void MoveTo(Entity entity, float y)
    {
        LocalTransform transform = Entities().Get<LocalTransform>(entity);
        transform.position.y = y;
        Entities().Set(entity, transform);
    }

    // Reads the world matrix, which is computed during a frame, so a move shows up here only after
    // the next Frame.
    static float DrawnZ(Entity entity) { return Entities().Get<LocalToWorld>(entity).Position().z; }

    static void SetIgnoreLayer(bool ignore)
    {
        Entities().Singleton<StaticParamComponent>()->ignoreLayer = ignore;
    }
};

TEST_F(LayerAutoYZTest, DepthFollowsHeightInTheFrameOfTheMoveUntilLayersAreIgnored)
{
    const Entity entity = Born(30.0f, {.autoMode = LayerAutoMode::Always,
                                       .adjustMode = LayerAdjustMode::OffsetYZ,
                                       .offset = 0.1f,
                                       .fix = -2.0f});
    Frame();
    // The depth is height times offset plus fix: 30 * 0.1 - 2 = 1, and for the second height -20 *
    // 0.1 - 2 = -4.
    EXPECT_FLOAT_EQ(DrawnZ(entity), 1.0f);
    MoveTo(entity, -20.0f);
    Frame();
    EXPECT_FLOAT_EQ(DrawnZ(entity), -4.0f);

    SetIgnoreLayer(true);
    // Back at 30 the depth would be 1 again, so staying at -4 shows that the system left it alone.
    MoveTo(entity, 30.0f);
    Frame();
    EXPECT_FLOAT_EQ(DrawnZ(entity), -4.0f);
}

TEST_F(LayerAutoYZTest, OnceAdjustsInOneUpdateAndThenLeavesTheComponent)
{
    // FixedZ takes z as it is, OffsetYZ gives 10 * 0.1 - 2 = -1, and a mode outside the enum
    // leaves the depth of 7. The component is removed in all three cases.
    const struct
    {
        LayerAdjustMode mode;
        float z;
    } cases[] = {{LayerAdjustMode::FixedZ, 3.5f},
                 {LayerAdjustMode::OffsetYZ, -1.0f},
                 {static_cast<LayerAdjustMode>(7), 7.0f}};
    for (const auto& [mode, z] : cases)
    {
        const Entity entity = Born(
            10.0f,
            {.autoMode = LayerAutoMode::Once, .adjustMode = mode, .offset = 0.1f, .fix = -2.0f, .z = 3.5f});
        Frame();
        EXPECT_FLOAT_EQ(DrawnZ(entity), z);
        EXPECT_FALSE(Entities().Has<LayerAutoYZComponent>(entity));
        // At a height of 50 another OffsetYZ pass would give 3, so an unchanged depth shows that
        // there was no second one.
        MoveTo(entity, 50.0f);
        Frame();
        EXPECT_FLOAT_EQ(DrawnZ(entity), z);
    }
}

TEST_F(LayerAutoYZTest, RemovedEntitiesAStoppedClockAndIgnoredLayersKeepOnceComponents)
{
    // Keeps the removed entity in the world, so that what it was spared can be seen.
    EntityWorldManager::GetWorld().FindSystem<EntityRemoveSystem>()->SetEnabled(false);
    const LayerAutoYZComponent once{
        .autoMode = LayerAutoMode::Once, .adjustMode = LayerAdjustMode::FixedZ, .z = 3.0f};
    const Entity removed = Born(0.0f, once);
    Entities().SetEnabled<RemoveTag>(removed, true);
    const Entity waiting = Born(0.0f, once);

    SetIgnoreLayer(true);
    // Neither a running nor a stopped frame may use up the component while layers are ignored, or
    // the single adjustment would be lost.
    Frame();
    Frame(0.0);
    EXPECT_TRUE(Entities().Has<LayerAutoYZComponent>(waiting));
    EXPECT_FLOAT_EQ(DrawnZ(waiting), 7.0f);

    SetIgnoreLayer(false);
    // Layers count again, but no time passes, so the stopped clock alone holds the adjustment
    // back.
    Frame(0.0);
    EXPECT_TRUE(Entities().Has<LayerAutoYZComponent>(waiting));
    Frame();
    EXPECT_FLOAT_EQ(DrawnZ(waiting), 3.0f);
    EXPECT_FALSE(Entities().Has<LayerAutoYZComponent>(waiting));
    // The removed entity went through the same frames and kept its component, so it was never
    // adjusted.
    EXPECT_TRUE(Entities().Has<LayerAutoYZComponent>(removed));
}

TEST_F(LayerAutoYZTest, RemovingThePreTransformMembersDestroysTheSystem)
{
    // Makes sure that the system exists first, since the null check after the removal would
    // otherwise prove nothing.
    ASSERT_NE(EntityWorldManager::TryGetSystem<LayerAutoYZSystem>(), nullptr);
    SystemGroupManager::RemoveSystem(SystemGroupManager::Classify::Battle);
    EXPECT_EQ(EntityWorldManager::TryGetSystem<LayerAutoYZSystem>(), nullptr);
}

TEST_F(LayerAutoYZTest, AuthoredMarkersAreBakedIntoTheirEntities)
{
    const Ref<SceneObject> layered = SceneObject::Create("Layered");
    layered->AddComponent<InterlayerAuthoring>();
    layered->AddComponent<MaterialInitializeAuthoring>();
    const Ref<SceneObject> plain = SceneObject::Create("Plain");
    // With its only marker switched off, this object has nothing to bake, so Convert returns one
    // entity for the two objects.
    plain->AddComponent<MaterialInitializeAuthoring>()->InitOff();

    const std::vector<Entity> baked = BakerBase::Convert(SceneManager::ActiveScene(), Entities());
    ASSERT_EQ(baked.size(), 1u);
    EXPECT_TRUE(Entities().Has<InterlayerTag>(baked[0]));
    EXPECT_TRUE(Entities().Has<MaterialInitializeTag>(baked[0]));
    EXPECT_TRUE(Entities().Has<LocalTransform>(baked[0]));
}

} // namespace
} // namespace Orvane::Tests
