/*
 * Checks the creation of textured 2D entities, singly and in groups, from the request to the
 * release of what they share. Requests with a plain material ID finish within the call, while
 * those that name a texture wait for it and then hand the made entities to a callback. The
 * callback also gets a command buffer, played back once it returns. The tests follow the meshes
 * shared by size, the materials and textures held by a group, the template behind a group and the
 * bars added to its members.
 */
#include "game/root/creators/Entity2DCreator.h"
#include "game/draw/bars/HealthBarSystems.h"
#include "game/draw/systems/DirectionComponents.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/ground/LifecycleTags.h"
#include "kernel/core/render/ShaderUtils.h"
#include "tests/game/draw/MeshBarTest.h"
#include "tests/support/ConsoleCapture.h"

#include <set>
#include <stdexcept>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::IsEmpty;
using testing::SizeIs;
using BarType = HealthBarEntityCreator::BarType;
using Parameter = Entity2DCreator::Parameter;

// A component that exists only here, so finding it on an entity proves that the callback's
// commands were played back.
struct Marked
{
    int value = 0;
};

class Entity2DCreatorTest : public MeshBarTest
{
protected:
    void SetUp() override
    {
        MeshBarTest::SetUp();
        // The creator starts after the base fixture has set everything up and, in TearDown, exits
        // before that is taken down.
        Entity2DCreator::Initialize();
    }

    void TearDown() override
    {
        Entity2DCreator::Exit();
        MeshBarTest::TearDown();
    }

    // The tests use fill mode 0 for a disc and 1 for a ring around the position.
    static Parameter At(const Vector3& position, std::int32_t fillMode = 0)
    {
        return {.fillMode = fillMode, .matrixParam = {.scale = 1.0f, .position = position}};
    }

    static Vector3 LocalPosition(Entity entity) { return Entities().Get<LocalTransform>(entity).position; }

    static int CountWith(ComponentType type)
    {
        return EntityQuery(Entities(), QueryDescription{.present = {type}}).Count();
    }

    // Marks the entity and runs two frames, after which the tests count on it being gone.
    static void RemoveNow(Entity entity)
    {
        Entities().SetEnabled<RemoveTag>(entity, true);
        Frame();
        Frame();
    }

    // Naming a texture makes the request wait for loading and gives its entities a material copy
    // of their own in place of the shared one.
    const Entity2DCreator::StaticParameter mc_Unit{.materialID = 1, .mainTex = "Pictures/Unit.png"};
};

TEST_F(Entity2DCreatorTest, TexturedGroupWaitsForItsTextureAndGivesItBackWithTheLastEntity)
{
    const ConsoleCapture console;
    std::vector<Entity> group;
    int calls = 0;
    // The group is a ring of radius 2 around (0, 0, 5).
    Entity2DCreator::CreateEntities({100, 50}, 4, 2.0f, mc_Unit, At({0.0f, 0.0f, 5.0f}, 1),
                                    [&](const CommandBuffer&, std::span<const Entity> made) {
                                        ++calls;
                                        group.assign(made.begin(), made.end());
                                    });
    // The callback must not run inside the call, since the texture has yet to load.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CountWith(ComponentType::Of<EntityMesh>()), 0) << "nothing before the texture";
    PumpUntil([&] { return calls > 0; });
    ASSERT_EQ(calls, 1);
    ASSERT_THAT(group, SizeIs(4));

    // Four places a quarter turn apart, starting on the right and going counterclockwise.
    const Vector3 expected[] = {{2, 0, 5}, {0, 2, 5}, {-2, 0, 5}, {0, -2, 5}};
    std::set<std::uint32_t> ids;
    // A copy, so that the material can still be tested after the entity it came from is gone.
    const EntityMesh look = Entities().Get<EntityMesh>(group[0]);
    for (std::size_t index = 0; index < group.size(); ++index)
    {
        EXPECT_LT(glm::distance(LocalPosition(group[index]), expected[index]), 1e-5f) << index;
        EXPECT_EQ(Entities().Get<EntityMesh>(group[index]).mesh, look.mesh);
        EXPECT_EQ(Entities().Get<EntityMesh>(group[index]).material, look.material);
        // The tag marks entities whose material and texture must be given back; those on a shared
        // material go without it.
        EXPECT_TRUE(Entities().Has<AddressReleaseTag>(group[index]));
        EXPECT_FALSE(Entities().IsEnabled<RemoveTag>(group[index]));
        ids.insert(Entities().Get<UniqueIDComponent>(group[index]).identify);
    }
    EXPECT_THAT(ids, SizeIs(4));
    EXPECT_EQ(CountWith(ComponentType::Of<EntityMesh>()), 4) << "the template is gone";
    // A size is logged only when it is first given an index, and a group of four counts as one
    // request.
    EXPECT_EQ(console.Count("Entity2DCreator add index: 0-(100,50)"), 1);
    EXPECT_EQ(console.Count("Entity2DCreator add index: "), 1);

    const Ref<Texture> texture = look.material->GetTexture(ShaderUtils::MainTex);
    ASSERT_TRUE(texture);
    // Removing three of the four must not release what the last one still uses.
    for (std::size_t index = 0; index < 3; ++index)
        RemoveNow(group[index]);
    EXPECT_FALSE(Entities().Exists(group[0]));
    EXPECT_TRUE(look.material && texture) << "kept by the last entity";
    RemoveNow(group[3]);
    Frame();
    // This reference still points to the material, so it turns false because the copy was
    // destroyed, not for want of a holder.
    EXPECT_FALSE(look.material) << "the copy goes with the last entity";
    EXPECT_FALSE(texture) << "and the texture is released";
}

TEST_F(Entity2DCreatorTest, EntitiesOfASizeShareOneMeshAndBadRequestsMakeNothing)
{
    const ConsoleCapture console;
    const Parameter parameter{.matrixParam = {.scale = 2.0f, .position = {1.0f, 2.0f, 3.0f}},
                              .layerParam = {.addLayer = true, .fix = -2.0f},
                              .barParam = {.addBar = true, .barType = BarType::Elite, .barPos = {0, 1, 0}}};
    int calls = 0;
    // With a material ID there is no texture to wait for, so the entity exists when the call
    // returns.
    const Entity first = Entity2DCreator::CreateEntity({100, 50}, 1, parameter);
    const Entity second = Entity2DCreator::CreateEntity({100, 50}, 1, parameter,
                                                        [&](const CommandBuffer& commands, Entity entity) {
                                                            ++calls;
                                                            commands.Add(entity, Marked{3});
                                                        });
    ASSERT_TRUE(Entities().Exists(first));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Entities().Get<Marked>(second).value, 3) << "played back at the end of the call";
    EXPECT_EQ(Entities().Get<EntityMesh>(first).mesh, Entities().Get<EntityMesh>(second).mesh);
    // Unlike a textured group, these entities use the registered material itself, which is why it
    // must not be released with them.
    EXPECT_EQ(Entities().Get<EntityMesh>(first).material, Material2DAssistor::GetMaterial(1));
    EXPECT_EQ(console.Count("Entity2DCreator add index: "), 1);
    // Extents are half the size: 100 by 50 gives 50 by 25.
    EXPECT_EQ(Entities().Get<EntityMeshBounds>(first).value.extents, Vector3(50.0f, 25.0f, 0.0f));
    EXPECT_EQ(Entities().Get<LocalTransform>(first),
              (LocalTransform{{1.0f, 2.0f, 3.0f}, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 2.0f}));
    EXPECT_NE(Entities().Get<UniqueIDComponent>(first).identify,
              Entities().Get<UniqueIDComponent>(second).identify);
    const LayerAutoYZComponent& layer = Entities().Get<LayerAutoYZComponent>(first);
    EXPECT_EQ(layer.offset, 0.1f);
    EXPECT_EQ(layer.fix, -2.0f);
    EXPECT_EQ(layer.adjustMode, LayerAdjustMode::OffsetYZ);
    EXPECT_TRUE(Entities().Has<HealthUITag>(first));
    EXPECT_FALSE(Entities().Has<AddressReleaseTag>(first)) << "the shared material is not released";
    EXPECT_EQ(Entity2DCreator::GetIndex({100, 50}), 0);
    // Asking for an unknown size registers it under the next free index, so (3, 4) becomes 1.
    EXPECT_EQ(Entity2DCreator::GetIndex({3, 4}), 1);
    EXPECT_EQ(console.Count("Entity2DCreator add index: 1-(3,4)"), 1);
    // The extents stay half the size even with the second argument off centre.
    EXPECT_EQ(Entity2DCreator::CreateBounds({3, 4}, {0.3f, 0.7f}).extents, Vector3(1.5f, 2.0f, 0.0f));
    Frame();
    EXPECT_TRUE(Entities().Has<ForceFlipTag>(first)) << "through the facade";

    // A width or height of zero, a negative one and an unknown material are each refused.
    const struct
    {
        Entity2DCreator::Key key;
        int materialID;
    } refused[] = {{{0, 10}, 1}, {{10, 0}, 1}, {{-1, 5}, 1}, {{10, 10}, 99}};
    for (const auto& [key, materialID] : refused)
    {
        // A refused single request returns the null entity.
        EXPECT_EQ(Entity2DCreator::CreateEntity(key, materialID, parameter), Entity{}) << key.Log();
        Entity2DCreator::CreateEntities(key, 3, 1.0f, materialID, parameter,
                                        [&](const CommandBuffer&, std::span<const Entity>) { ++calls; });
        Entity2DCreator::CreateEntitiesBK(key, 3, 1.0f, materialID, parameter,
                                          [&](const CommandBuffer&, std::span<const Entity>) { ++calls; });
    }
    // A count of zero and a missing callback also make nothing, although size and material are
    // valid here.
    Entity2DCreator::CreateEntities({1, 1}, 0, 1.0f, 1, parameter,
                                    [&](const CommandBuffer&, std::span<const Entity>) { ++calls; });
    Entity2DCreator::CreateEntities({1, 1}, 3, 1.0f, 1, parameter, nullptr);
    // Still the one call from the second entity above, so no refused request reached its callback.
    EXPECT_EQ(calls, 1);
    // Only (100, 50) and (3, 4) have a mesh; none of the refused requests left one behind.
    EXPECT_EQ(Entity2DCreator::Meshes().size(), 2u);

    // Clearing drops the creator's own record of meshes, not the meshes that live entities refer
    // to.
    Entity2DCreator::ClearMeshs();
    EXPECT_THAT(Entity2DCreator::Meshes(), IsEmpty());
    EXPECT_TRUE(Entities().Get<EntityMesh>(first).mesh) << "made entities keep their mesh";
}

TEST_F(Entity2DCreatorTest, GroupsFillTheirDiscOrGoToTheOriginAndAFailingCallbackPlaysNothingBack)
{
    std::vector<Entity> disc;
    Entity2DCreator::CreateEntities(
        {1, 1}, 20, 2.0f, 1, At({1.0f, 1.0f, 3.0f}, 0),
        [&](const CommandBuffer&, std::span<const Entity> made) { disc.assign(made.begin(), made.end()); });
    ASSERT_THAT(disc, SizeIs(20));
    std::set<std::pair<float, float>> places;
    for (const Entity entity : disc)
    {
        const Vector3 position = LocalPosition(entity);
        // The places vary, so only the limit can be checked: no farther than the radius of 2 from
        // the centre, with a little room for rounding.
        EXPECT_LE(glm::distance(Vector2(position), Vector2(1.0f, 1.0f)), 2.0f + 1e-5f);
        EXPECT_EQ(position.z, 3.0f);
        // The world matrix still holds the centre of the group, since only the local transform was
        // given the new place.
        EXPECT_EQ(Entities().Get<LocalToWorld>(entity).Position(), Vector3(1.0f, 1.0f, 3.0f))
            << "until the transforms run";
        places.emplace(position.x, position.y);
    }
    // A few places may coincide, so the test does not ask for 20 different ones.
    EXPECT_GT(places.size(), 15u) << "drawn apart";

    std::vector<Entity> elsewhere;
    // Fill mode 7 is not a known one, and the group then goes to the world's origin and not to the
    // given position.
    Entity2DCreator::CreateEntities({1, 1}, 3, 2.0f, 1, At({1.0f, 1.0f, 3.0f}, 7),
                                    [&](const CommandBuffer&, std::span<const Entity> made) {
                                        elsewhere.assign(made.begin(), made.end());
                                    });
    for (const Entity entity : elsewhere)
        EXPECT_EQ(LocalPosition(entity), Vector3(0.0f));

    // Counted beforehand, because the groups made above are still in the world.
    const int before = CountWith(ComponentType::Of<EntityMesh>());
    EXPECT_THROW(
        Entity2DCreator::CreateEntities({1, 1}, 2, 1.0f, 1, At({}),
                                        [](const CommandBuffer& commands, std::span<const Entity> made) {
                                            // Recorded before the throw, so the command would take
                                            // effect if the buffer were played back after all.
                                            commands.Add(made[0], Marked{1});
                                            throw std::runtime_error("refused");
                                        }),
        std::runtime_error);
    // The entities are made before the callback runs and survive its exception, while the template
    // is cleaned up on that path too.
    EXPECT_EQ(CountWith(ComponentType::Of<EntityMesh>()), before + 2) << "those made stay, the template goes";
    EXPECT_EQ(CountWith(ComponentType::Of<Marked>()), 0) << "the buffer was dropped";
}

TEST_F(Entity2DCreatorTest, CopiesOfATemplateBecomeRealAtPlaybackAndGetBarsOfTheirOwn)
{
    // In this variant the callback sees only placeholders, which stand for the copies inside its
    // command buffer and cannot be looked up in the world afterwards.
    std::vector<Entity> placeholders;
    Entity2DCreator::CreateEntitiesBK(
        {2, 2}, 3, 1.0f, 1,
        {.matrixParam = {.scale = 0.5f, .position = {0.0f, 0.0f, 4.0f}},
         .barParam = {.addBar = true, .barType = BarType::General, .barPos = {0.0f, 1.5f, 0.0f}}},
        [&](const CommandBuffer& commands, std::span<const Entity> made) {
            placeholders.assign(made.begin(), made.end());
            for (const Entity entity : made)
                commands.Add(entity, Marked{7});
        });
    ASSERT_THAT(placeholders, SizeIs(3));
    // The real entities are found by the marker that the buffer added to them.
    const std::vector<Entity> group =
        EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<Marked>()}}).ToEntities();
    ASSERT_THAT(group, SizeIs(3));
    std::set<std::uint32_t> ids;
    for (const Entity entity : group)
    {
        const LocalTransform& local = Entities().Get<LocalTransform>(entity);
        // The default fill mode is the disc, here of radius 1 around the origin.
        EXPECT_LE(glm::distance(Vector2(local.position), Vector2(0.0f)), 1.0f + 1e-5f);
        EXPECT_EQ(local.position.z, 4.0f);
        EXPECT_EQ(local.scale, 0.5f);
        // Here the world matrix already has the new place at playback, unlike with CreateEntities,
        // where it waits for the transforms.
        EXPECT_EQ(Entities().Get<LocalToWorld>(entity).Position(), local.position);
        EXPECT_TRUE(Entities().Has<HealthUITag>(entity));
        ids.insert(Entities().Get<UniqueIDComponent>(entity).identify);
    }
    EXPECT_THAT(ids, SizeIs(3));
    // Three copies and three bars carry a mesh; a seventh would be a template left behind.
    EXPECT_EQ(CountWith(ComponentType::Of<EntityMesh>()), 6) << "three copies and their bars, no template";
    EXPECT_EQ(CountWith(ComponentType::Of<HPropertyHealthComponent>()), 3);
    Frame();
    for (const Entity entity : group)
    {
        EXPECT_TRUE(Entities().Has<ForceFlipTag>(entity));
        // The single child of each copy is its bar.
        EXPECT_THAT(Entities().Get<Buffer<Child>>(entity), SizeIs(1));
    }
}

TEST_F(Entity2DCreatorTest, TexturesThatNeverArriveOrArriveAfterTheWorldMakeNothing)
{
    int calls = 0;
    // The texture does not exist, so the callback must never run; the request below fails on its
    // zero width.
    Entity2DCreator::CreateEntityAsync(
        {1, 1}, Entity2DCreator::StaticParameter{.materialID = 1, .mainTex = "Pictures/Missing.png"}, At({}),
        Entity2DCreator::EntityCallback([&](Entity) { ++calls; }));
    Entity2DCreator::CreateEntityAsync({0, 1}, mc_Unit, At({}),
                                       Entity2DCreator::EntityCallback([&](Entity) { ++calls; }));
    // A good request made after the bad ones shows when loading has moved on, and the ten further
    // frames give the others time to answer wrongly.
    Entity made;
    Entity2DCreator::CreateEntityAsync(
        {1, 1}, mc_Unit, At({}), Entity2DCreator::EntityCallback([&](Entity entity) { made = entity; }));
    PumpUntil([&] { return made != Entity{}; });
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Entities().Has<AddressReleaseTag>(made));

    Entity2DCreator::CreateEntities(
        {1, 1}, 2, 1.0f, Entity2DCreator::StaticParameter{.materialID = 1, .mainTex = "Pictures/Other.png"},
        At({}), [&](const CommandBuffer&, std::span<const Entity>) { ++calls; });
    EXPECT_EQ(calls, 0);
    Ref<Texture> other;
    // The test loads the same texture to learn when it arrives. It releases its own handle at
    // once, so from then on only the creator could keep the texture alive.
    AddressManager::LoadAssetAsync<Texture>("Pictures/Other.png",
                                            [&](Ref<Texture> texture, const AssetHandle<Texture>& handle) {
                                                other = texture;
                                                AddressManager::Release(handle);
                                            });
    // The world goes while the creator's request is still waiting, so the texture arrives with
    // nowhere to make the entities.
    EntityWorldManager::Exit();
    PumpUntil([&] { return static_cast<bool>(other); });
    Frame();
    EXPECT_EQ(calls, 0) << "the world exited before the texture came";
    // The texture must be released even though no entity was made to carry it.
    EXPECT_FALSE(other) << "and the creator gave it back";
}

TEST_F(Entity2DCreatorTest, UnitsWithBarsLookRight)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 2.0f);
    EntityWorldManager::GetWorld().GetOrCreateSystem<HealthUISystem>();
    std::vector<Entity> units;
    // A ring of radius 1.2 puts the first unit at (1.2, -0.2), which is pixel (160, 90).
    Entity2DCreator::CreateEntities(
        {1, 1}, 4, 1.2f, mc_Unit,
        {.fillMode = 1,
         .matrixParam = {.scale = 0.8f, .position = {0.0f, -0.2f, 0.0f}},
         .barParam = {.addBar = true, .barType = BarType::General, .barPos = {0.0f, 0.7f, 0.0f}}},
        [&](const CommandBuffer& commands, std::span<const Entity> made) {
            units.assign(made.begin(), made.end());
            for (const Entity entity : made)
                HealthManager::Born(commands, entity, {.limit = 100});
        });
    // The units have to exist before their health can be set.
    PumpUntil([&] { return !units.empty(); });
    ASSERT_THAT(units, SizeIs(4));
    // The units get 20, 40, 60 and 80 of 100, so the right one, the first, is a fifth full.
    for (std::size_t index = 0; index < units.size(); ++index)
        SetHealth(units[index], 20 + 20 * static_cast<int>(index), 100);
    Frame();
    Frame();
    KeepScreenshot("Entity2DUnitsWithBars");

    // 50 pixels a unit: the right unit stands around (160, 90), its bar, 0.8 × 2 units wide, at y = 118.
    EXPECT_THAT(ScreenPixel(160, 90), Shows(Color(240 / 255.0f, 150 / 255.0f, 40 / 255.0f)));
    // The bar's offset shrinks with the unit: -0.2 + 0.7 × 0.8 = 0.36, or 18 pixels above the
    // middle. It is 80 pixels wide from x = 120, so its fill ends at 136, with 127 inside it and
    // 170 beyond.
    EXPECT_THAT(ScreenPixel(127, 118), Shows(Color(0.2f, 0.85f, 0.3f))) << "a fifth full";
    EXPECT_THAT(ScreenPixel(170, 118), Shows(Color(0.085f, 0.085f, 0.085f)));
}

} // namespace
} // namespace Orvane::Tests
