/*
 * Checks health bars that are child entities with a mesh of their own, from the registration of
 * the bar types to the pixels on the screen. A unit's health becomes a progress and a show flag on
 * the unit, and the bar receives the same two values, which its draw call passes on as _Health and
 * _Show. The bar types have to be registered before a bar is added, because a bar of an
 * unregistered type gets no mesh. The last test follows a server message all the way to both the
 * instanced and the mesh bars.
 */
#include "engine/render/EntityMesh.h"
#include "engine/render/Shader.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HealthSystems.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/draw/bars/HealthBarEntityCreator.h"
#include "game/draw/bars/HealthBarSystems.h"
#include "game/draw/systems/Material2DAssistor.h"
#include "game/ground/GhostTag.h"
#include "game/ground/IdentityComponents.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/draw/MeshBarTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using BarType = HealthBarEntityCreator::BarType;

class HealthBarMeshTest : public MeshBarTest
{
};

TEST_F(HealthBarMeshTest, MeshBarFollowsItsOwnerAndShowsTheHealthOfTheFrameBefore)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 2.0f);
    InitializeBars();
    EntityWorldManager::GetWorld().GetOrCreateSystem<HealthUISystem>();
    const Entity unit = Unit({0.0f, -0.5f, 0.0f});
    const Entity bar =
        HealthBarEntityCreator::AddHealthBarEntity(unit, {BarType::General, {0.0f, 1.5f, 0.0f}});
    EXPECT_TRUE(Entities().Has<HealthUITag>(unit));
    EXPECT_THAT(BarValues(bar), testing::Pair(1.0f, 0.0f)) << "a new bar is full and hidden";
    EXPECT_EQ(Entities().Get<EntityMesh>(bar).mesh, HealthBarEntityCreator::Meshes()[1]);
    // Extents are half sizes, so this quad is 2 wide and 1 high. The pixel positions further down
    // rest on that.
    EXPECT_EQ(Entities().Get<EntityMeshBounds>(bar).value.extents, Vector3(1.0f, 0.5f, 0.0f));

    Frame();
    EXPECT_THAT(BarValues(bar), testing::Pair(1.0f, 0.0f)) << "full health shows no bar";
    const Buffer<Child>& children = Entities().Get<Buffer<Child>>(unit);
    ASSERT_THAT(children, SizeIs(1));
    EXPECT_EQ(children[0].value, bar);
    // The bar's offset is relative to its owner: -0.5 + 1.5 = 1.
    EXPECT_EQ(Entities().Get<LocalToWorld>(bar).Position(), Vector3(0.0f, 1.0f, 0.0f));

    // The unit's limit is 200, so 50 gives a progress of 0.25, and being below the limit turns the
    // show value to 1.
    SetHealth(unit, 50);
    Frame();
    EXPECT_THAT(BarValues(bar), testing::Pair(0.25f, 1.0f));
    const std::vector<DrawCall> draws = BarDraws(6);
    ASSERT_THAT(draws, SizeIs(1));
    EXPECT_THAT(draws[0].properties.GetVectorArray("_Health"), ElementsAre(Vector4(0.25f, 0.0f, 0.0f, 0.0f)));
    EXPECT_THAT(draws[0].properties.GetVectorArray("_Show"), ElementsAre(Vector4(1.0f, 0.0f, 0.0f, 0.0f)));
    KeepScreenshot("HealthBarMeshOverUnit");

    // 50 pixels a unit: the bar is 100 wide from x = 50, a quarter of its height thick around y = 150.
    EXPECT_THAT(ScreenPixel(62, 150), Shows(Color(0.2f, 0.85f, 0.3f)));
    // A quarter of the 100 pixels is filled, from x = 50 to 75. The sample at 62 above is
    // therefore in the green part and this one in the dark rest.
    EXPECT_THAT(ScreenPixel(120, 150), Shows(Color(0.085f, 0.085f, 0.085f)));
    // The quad covers y = 125 to 175, but the visible strip is only about 12 pixels thick and ends
    // near 156. This sample is inside the quad and outside the strip.
    EXPECT_THAT(ScreenPixel(100, 162), Shows(Color::Black)) << "thinner than its quad";
    // The unit's centre at -0.5 lies 25 pixels below the middle of the screen at 100.
    EXPECT_THAT(ScreenPixel(100, 75), Shows(Color(0.2f, 0.3f, 0.9f))) << "the unit below";

    // The owner's scale applies to the offset as well: -1 + 0.5 * 1.5 = -0.25.
    Entities().Set(unit, LocalTransform{.position = {0.0f, -1.0f, 0.0f}, .scale = 0.5f});
    Frame();
    EXPECT_EQ(Entities().Get<LocalToWorld>(bar).Position(), Vector3(0.0f, -0.25f, 0.0f))
        << "moved and scaled";
}

TEST_F(HealthBarMeshTest, BarsKeepTheirValuesWhilePausedRemovedOrGhostly)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 2.0f);
    InitializeBars();
    EntityWorldManager::GetWorld().GetOrCreateSystem<HealthUISystem>();
    const Entity unit = Unit({0.0f, 0.0f, 0.0f});
    const Entity bar =
        HealthBarEntityCreator::AddHealthBarEntity(unit, {BarType::Player, {0.0f, 1.0f, 0.0f}});
    // A child that isn't a bar, to show that the system doesn't write bar values to whatever is
    // parented to the unit.
    const Entity plain = Entities().Create(LocalTransform{}, LocalToWorld{}, Parent{unit});
    Frame();
    SetHealth(unit, 100);
    Frame();
    ASSERT_THAT(BarValues(bar), testing::Pair(0.5f, 1.0f));
    EXPECT_FALSE(Entities().Has<HPropertyHealthComponent>(plain)) << "other children are left alone";

    // 20 of 200 would give 0.1, so a progress that stays at 0.5 shows that a frame with no elapsed
    // time updates neither the unit's component nor the bar.
    SetHealth(unit, 20);
    Frame(0.0);
    EXPECT_THAT(BarValues(bar), testing::Pair(0.5f, 1.0f)) << "paused";
    EXPECT_EQ(Entities().Get<DrawHealthBarComponent>(unit).progress, 0.5f) << "paused";
    // The clock runs again in this frame, so only the ghost tag can be what holds the values back.
    Entities().Add<GhostTag>(unit);
    Frame();
    EXPECT_THAT(BarValues(bar), testing::Pair(0.5f, 1.0f)) << "ghost";
    EXPECT_EQ(Entities().Get<DrawHealthBarComponent>(unit).progress, 0.5f) << "ghost";
    Entities().Remove<GhostTag>(unit);
    // Only the owner is marked for removal; the bar has to go with it through the parent link.
    Entities().SetEnabled<RemoveTag>(unit, true);
    MainLoop::Step(1.0 / 60.0);
    EXPECT_FALSE(Entities().Exists(bar)) << "removed with its owner";
}

TEST_F(HealthBarMeshTest, TypesRegisterOnceAndAnUnknownTypeGivesAnEmptyParentedBar)
{
    const ConsoleCapture console;
    InitializeBars();
    // The second call finds the three types already registered. It logs one message for each and
    // adds no further meshes.
    InitializeBars();
    EXPECT_EQ(console.Count("HealthBarEntityCreator repeat add parameter: "), 3);
    EXPECT_EQ(console.Count("HealthBarEntityCreator repeat add parameter: Elite"), 1);
    ASSERT_THAT(HealthBarEntityCreator::Meshes(), SizeIs(3));
    EXPECT_EQ(HealthBarEntityCreator::Meshes()[0]->GetBounds().extents, Vector3(1.5f, 0.5f, 0.0f));
    // Points into the registered parameters, so it is read only before Exit drops them.
    const HealthBarEntityCreator::BarParameter* const player =
        HealthBarEntityCreator::FindParameter(BarType::Player);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->materialID, 5);
    EXPECT_EQ(player->meshIndex, 0);
    EXPECT_EQ(HealthBarEntityCreator::FindParameter(BarType::Elite)->meshIndex, 2);

    const Entity unit = Unit({0.0f, 0.0f, 0.0f});
    // A value outside the enum has no parameter. The entity is still created, parented and its
    // unit tagged, only without a mesh, so callers get a valid entity back.
    const Entity unknown = HealthBarEntityCreator::AddHealthBarEntity(unit, {static_cast<BarType>(7), {}});
    EXPECT_EQ(console.Count("HealthBarEntityCreator get a nonexistent parameter: 7"), 1);
    EXPECT_EQ(Entities().Get<Parent>(unknown).value, unit);
    EXPECT_FALSE(Entities().Has<EntityMesh>(unknown));
    EXPECT_TRUE(Entities().Has<HealthUITag>(unit));

    HealthBarEntityCreator::Exit();
    EXPECT_THAT(HealthBarEntityCreator::Meshes(), IsEmpty());
    // Exit forgets the parameters along with the meshes, so even a known type is now reported as
    // nonexistent.
    const Entity afterExit = HealthBarEntityCreator::CreateHealthBarEntity({BarType::Player, {}});
    EXPECT_EQ(console.Count("HealthBarEntityCreator get a nonexistent parameter: Player"), 1);
    EXPECT_FALSE(Entities().Has<HPropertyShowComponent>(afterExit));

    // The type is registered this time, but its material can't be found. That too leaves an entity
    // without a mesh.
    HealthBarEntityCreator::Initialize({.playerMatID = 9, .playerKey = {3, 1}});
    const Entity noMaterial = HealthBarEntityCreator::CreateHealthBarEntity({BarType::Player, {}});
    EXPECT_TRUE(Entities().Exists(noMaterial));
    EXPECT_FALSE(Entities().Has<EntityMesh>(noMaterial)) << "the material table has no id 9";
}

TEST_F(HealthBarMeshTest, ServerSnapshotReachesTheInstancedAndTheMeshBarsOneFrameAfterTheHealth)
{
    MainCamera({0.0f, 0.0f, -10.0f}, 2.0f);
    LoadRows();
    InitializeBars();
    EntityWorldManager::GetWorld().GetOrCreateSystem<HealthUISystem>();
    const Entity unit = Unit({0.0f, 0.0f, 0.0f}, 7);
    Entities().Add(unit, DrawCheckComponent{.draw = false, .boundSize = Vector3(1.0f)});
    const Entity bar =
        HealthBarEntityCreator::AddHealthBarEntity(unit, {BarType::General, {0.0f, -0.8f, 0.0f}});
    CullingFrames();

    msg::SyncHealths_S2C snapshot;
    // The entry belongs to the message, as protobuf's add functions return a pointer to an element
    // inside it, so it isn't freed here.
    msg::NetMsgHealth* entry = snapshot.add_healths();
    entry->set_uniqueid(7);
    entry->set_current(40);
    entry->set_limit(200);
    HealthManager::SyncHealths(&snapshot);
    // This frame only brings the message's health into the unit whose unique id is 7. The bars
    // still work from the earlier value, so no bar row is drawn yet.
    Frame();
    EXPECT_EQ(Entities().Get<HealthComponent>(unit).current, 40);
    EXPECT_THAT(DrawsOf(mc_BarRow), IsEmpty()) << "the bars follow in the next frame";

    // Now the bars see 40 of 200, which is 0.2 and below the limit.
    Frame();
    EXPECT_EQ(Entities().Get<DrawHealthBarComponent>(unit).show, 1);
    EXPECT_FLOAT_EQ(Entities().Get<DrawHealthBarComponent>(unit).progress, 0.2f);
    const std::vector<DrawCall> instanced = DrawsOf(mc_BarRow);
    ASSERT_THAT(instanced, SizeIs(1));
    const std::span<const Vector4> datas = instanced[0].properties.GetVectorArray(ShaderUtils::DrawDatas);
    ASSERT_THAT(datas, SizeIs(1));
    // The instanced data holds the show flag in x and the progress in y, the reverse of the order
    // in which BarValues returns them.
    EXPECT_EQ(datas[0].x, 1.0f);
    EXPECT_EQ(datas[0].y, 0.2f);
    EXPECT_THAT(BarValues(bar), testing::Pair(0.2f, 1.0f));
    KeepScreenshot("HealthBarsAfterSnapshot");
}

} // namespace
} // namespace Orvane::Tests
