/*
 * Checks the static query functions of EntityCommonManager against spheres placed along the z
 * axis. Bodies are made first, a physics step follows, and then rays and shapes are cast and the
 * hit entity and position compared with values worked out by hand. A query that runs and misses
 * gives a position on its path, while one with meaningless arguments gives an empty result or
 * leaves its callback uncalled. The last test removes the system behind the queries and expects it
 * to return on demand.
 */
#include "game/core/physics/StatefulUtils.h"
#include "game/ground/input/InputComponents.h"
#include "game/root/access/EntityCommonManager.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "tests/game/physics/PhysicsTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::IsEmpty;

class PhysicsFacadeTest : public PhysicsTest
{
protected:
    // Starts at the origin and runs along z, so a hit on a body centred on that axis lies at the
    // body's z less its radius.
    static Ray Forward() { return Ray{Vector3(0.0f), Vector3(0, 0, 1)}; }
};

TEST_F(PhysicsFacadeTest, ACreatedBodyIsFoundByItsTeamFilterAndGivesItsUniqueID)
{
    auto cells = std::make_shared<std::vector<EntityNoDrawCreator::Cell>>();
    // The 3 is the team, 42 the unique ID and the last triple the position, as the queries below
    // confirm.
    cells->push_back({InfluenceMode::Tag, InfluenceFlag::None, 3, 0, 42, 1.0f, {0, 0, 5}});
    const StatefulUtils::SCollider sphere{CollisionMode::Sphere, 1.0f};
    std::vector<Entity> made;
    EntityNoDrawCreator::CreateEntities(
        sphere, *cells,
        EntityNoDrawCreator::EntitiesFunc(
            [&](const CommandBuffer&, std::span<const Entity> e) { made.assign(e.begin(), e.end()); }));
    ASSERT_EQ(made.size(), 1u);
    PhysicsStep();

    const RaycastHit hit = EntityCommonManager::RaycastSingleQuery(Forward(), 20.0f, false,
                                                                   StatefulUtils::ConvertTeamEffectFilter(5));
    // The body is of team 3 and the filter is that of team 5, so it is hit. Its centre is at z 5
    // and its radius 1, which puts the near surface at z 4.
    EXPECT_EQ(hit.entity, made[0]);
    EXPECT_NEAR(glm::distance(hit.position, Vector3(0, 0, 4)), 0.0f, 1e-4f);
    std::uint32_t id = 0;
    EXPECT_TRUE(EntityCommonManager::QueryUniqueID(hit.entity, id));
    EXPECT_EQ(id, 42u);

    // The filter of the body's own team passes through it. A miss reports no entity and the end of
    // the ray, here z 20.
    const RaycastHit own = EntityCommonManager::RaycastSingleQuery(Forward(), 20.0f, false,
                                                                   StatefulUtils::ConvertTeamEffectFilter(3));
    EXPECT_EQ(own.entity, Entity{});
    EXPECT_EQ(own.position, Vector3(0, 0, 20));

    // A length of 0 is refused rather than cast, so the result stays at its zero values and does
    // not look like a miss.
    const RaycastHit refused = EntityCommonManager::RaycastSingleQuery(
        Forward(), 0.0f, false, StatefulUtils::ConvertTeamEffectFilter(5));
    EXPECT_EQ(refused.entity, Entity{});
    EXPECT_EQ(refused.position, Vector3(0.0f));
    EXPECT_EQ(refused.fraction, 0.0f);
}

TEST_F(PhysicsFacadeTest, MeaninglessArgumentsAreRefusedSilently)
{
    const Entity near = Sphere({0, 0, 5});
    Entities().Add<ClickTag>(Sphere({0, 0, 10}));
    PhysicsStep();

    int calls = 0;
    // Counts calls whether or not something was hit, so a count of 0 means that the query was
    // never carried out.
    const CollisionCommonSystem::RaycastSingleCallback count([&](bool, const RaycastHit&) { ++calls; });
    EntityCommonManager::RaycastSingleQuery(Forward(), -1.0f, count);
    EntityCommonManager::RaycastSingleQuery(Forward(), std::nanf(""), count);
    EntityCommonManager::RaycastSingleQuery(Forward(), 20.0f, CollisionCommonSystem::RaycastSingleCallback());
    EXPECT_EQ(calls, 0);
    // The same callback with valid arguments is called once, which shows that the zero before it
    // came from the refusals.
    EntityCommonManager::RaycastSingleQuery(Forward(), 20.0f, count);
    EXPECT_EQ(calls, 1);

    // The nearer sphere has no ClickTag and is passed over; the tagged one at z 10 is met at its
    // surface, z 9.
    EXPECT_EQ(EntityCommonManager::RaycastSingleQueryAndExist<ClickTag>(Forward(), 20.0f).position.z, 9.0f);
    EXPECT_EQ(EntityCommonManager::SphereSingleQuery(Vector3(0.0f), Vector3(0, 0, 20), 0.0f),
              CollisionCommonSystem::Result::Null);
    EXPECT_EQ(EntityCommonManager::SphereSingleQuery(Vector3(0, 9, 0), Vector3(0, 9, 20), 1.0f).position,
              Vector3(0, 9, 10))
        << "a miss reports the middle";
    EXPECT_EQ(
        EntityCommonManager::CubeSingleQuery(Vector3(0.0f), Vector3(0, 0, 20), Vector3(0.000001f, 0, 0)),
        CollisionCommonSystem::Result::Null);
    EXPECT_EQ(EntityCommonManager::CubeSingleQuery(Vector3(0.0f), Vector3(0, 0, 7), Vector3(1, 1, 1)).entity,
              near);

    int multiCalls = 0;
    const CollisionCommonSystem::MultiQueryCallback countMulti(
        [&](bool, const std::vector<CollisionCommonSystem::Result>&) { ++multiCalls; });
    // The number before the callback must be positive: 0 and -1 are refused, while 5 below is
    // accepted.
    EntityCommonManager::CubeMultiQuery(Vector3(0.0f), Vector3(0, 0, 20), Vector3(1, 1, 1), 0, countMulti);
    EntityCommonManager::RaySphereMultiQuery(Forward(), 20.0f, 0.5f, -1, countMulti);
    EXPECT_EQ(multiCalls, 0);
    EntityCommonManager::SphereMultiQuery(Vector3(0.0f), Vector3(0, 0, 20), 0.5f, 5, countMulti);
    EXPECT_EQ(multiCalls, 1);

    EXPECT_EQ(
        EntityCommonManager::ColliderCastSingleQuery(ColliderBlob(), Vector3(0.0f), Vector3(0, 0, 20)).entity,
        Entity{});
}

TEST_F(PhysicsFacadeTest, TheServiceIsResolvedAgainAfterExit)
{
    // Exit comes before the system is destroyed, so that the manager has let go of it and looks it
    // up afresh at the next query.
    EntityCommonManager::Exit();
    m_World.DestroySystem(m_Queries);
    EXPECT_EQ(m_World.FindSystem<CollisionCommonSystem>(), nullptr);
    EntityCommonManager::RaycastSingleQuery(Forward(), 0.0f);
    EXPECT_EQ(m_World.FindSystem<CollisionCommonSystem>(), nullptr) << "a refused query resolves nothing";
    // The first query worth running brings the system back and is answered at once; with no bodies
    // made in this test, it is a miss at the ray's end.
    EXPECT_EQ(EntityCommonManager::RaycastSingleQuery(Forward(), 20.0f).position, Vector3(0, 0, 20));
    EXPECT_NE(m_World.FindSystem<CollisionCommonSystem>(), nullptr);
}

} // namespace
} // namespace Orvane::Tests
