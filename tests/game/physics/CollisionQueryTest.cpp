/*
 * Checks the collision queries against small rows of spheres whose hit points can be worked out by
 * hand. Bodies are created first and PhysicsStep makes them visible to queries, so a body changed
 * afterwards is still found in its old state until the next step. Queries come in two forms: one
 * returns its result and throws on failure, the other hands the result to a callback and logs
 * failures to the console. A query that finds nothing still reports a position, such as the ray's
 * end or the middle of a sweep.
 */
#include "game/ground/GameGroups.h"
#include "game/ground/input/InputComponents.h"
#include "tests/game/physics/PhysicsTest.h"

#include <set>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Result = CollisionCommonSystem::Result;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::StartsWith;

// Keeps the order and any duplicates of the results, so callers can check order as well as
// membership.
std::vector<Entity> EntitiesOf(const std::vector<Result>& results)
{
    std::vector<Entity> entities;
    entities.reserve(results.size());
    for (const Result& result : results)
        entities.push_back(result.entity);
    return entities;
}

/// Two spheres of radius 1 on the z axis; only the far one can be clicked.
class CollisionQueryTest : public PhysicsTest
{
protected:
    // The members below are initialised before this body runs, so both spheres already exist when
    // the tag is added and the physics step picks them up.
    CollisionQueryTest()
    {
        Entities().Add<ClickTag>(m_Far);
        PhysicsStep();
    }

    const Entity m_Near = Sphere({0.0f, 0.0f, 5.0f});
    const Entity m_Far = Sphere({0.0f, 0.0f, 10.0f});
    const Ray m_Forward{Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f)};
};

// The sphere surfaces facing the ray lie at z = 4 and z = 9. On a ray of length 20 that gives the
// fractions 4 / 20 = 0.2 and 9 / 20 = 0.45.
TEST_F(CollisionQueryTest, RaysReportTheClosestTheFilteredAndEveryHit)
{
    const SystemGroup* const last = m_World.FindSystem<LastSystemGroup>();
    EXPECT_EQ(m_Queries.Group(), last);

    const RaycastHit nearest = m_Queries.RaycastSingleQuery(m_Forward, 20.0f);
    EXPECT_EQ(nearest.entity, m_Near);
    EXPECT_NEAR(nearest.position.z, 4.0f, 1e-4f);
    EXPECT_NEAR(nearest.fraction, 0.2f, 1e-5f);
    EXPECT_NEAR(nearest.normal.z, -1.0f, 1e-4f);

    // The near sphere has no ClickTag and is passed over, so it does not block the ray.
    const RaycastHit clickable = m_Queries.RaycastSingleQueryAndExist<ClickTag>(m_Forward, 20.0f);
    EXPECT_EQ(clickable.entity, m_Far);
    EXPECT_NEAR(clickable.position.z, 9.0f, 1e-4f);
    EXPECT_NEAR(clickable.fraction, 0.45f, 1e-5f);

    std::vector<RaycastHit> all;
    bool hit = false;
    m_Queries.RaycastMultiQuery(
        m_Forward, 20.0f,
        CollisionCommonSystem::RaycastMultiCallback([&](bool found, std::vector<RaycastHit> hits) {
            hit = found;
            all = std::move(hits);
        }));
    EXPECT_TRUE(hit);
    EXPECT_THAT(all, testing::UnorderedElementsAre(Field(&RaycastHit::entity, m_Near),
                                                   Field(&RaycastHit::entity, m_Far)));

    const RaycastHit miss = m_Queries.RaycastSingleQuery(Ray(Vector3(0.0f), {0.0f, 0.0f, -1.0f}), 20.0f);
    // A miss has no entity but carries the end of the ray as its position, here 20 units along -z.
    EXPECT_EQ(miss, (RaycastHit{.position = {0.0f, 0.0f, -20.0f}}));
}

TEST_F(CollisionQueryTest, ClosestHitModeHidesFartherHitsBehindAFilteredOne)
{
    // The callback form of ExistNonexist looks at the closest hit only, its returning twin at every hit.
    RaycastHit reported;
    m_Queries.RaycastSingleQueryExistNonexist<ClickTag, ClickedTag>(
        m_Forward, 20.0f, CollisionCommonSystem::RaycastSingleCallback([&](bool, RaycastHit hit) {
            reported = std::move(hit);
        }));
    // The closest hit is the near sphere, which lacks ClickTag. The callback form stops there and
    // reports no entity, although the far sphere would match.
    EXPECT_EQ(reported.entity, Entity());
    EXPECT_EQ((m_Queries.RaycastSingleQueryExistNonexist<ClickTag, ClickedTag>(m_Forward, 20.0f).entity),
              m_Far);
    EXPECT_EQ(m_Queries.RaycastSingleQueryNonexist<ClickTag>(m_Forward, 20.0f).entity, m_Near);

    QueryDescription clickable;
    clickable.all.push_back(ComponentType::Of<ClickTag>());
    EXPECT_EQ(m_Queries.RaycastSingleQueryByDesc(m_Forward, 20.0f, clickable).entity, m_Far);
}

// Cast takes a shape, a filter and a collector separately, and the named queries have their
// counterparts among these combinations. The test picks pairs whose results differ visibly.
TEST_F(CollisionQueryTest, CastCombinesAnyShapeFilterAndCollector)
{
    using Queries = CollisionCommonSystem;
    const Queries::RayCast ray = Queries::RayCast::Along(m_Forward, 20.0f);

    // Closest-hit mode casts before `self` is dropped, so the ray then misses; every other mode looks past
    // it.
    EXPECT_EQ(m_Queries.Cast(ray, Queries::NoFilter(false, m_Near), Queries::ClosestHit{}),
              (RaycastHit{.position = {0.0f, 0.0f, 20.0f}}));
    EXPECT_EQ(m_Queries.Cast(ray, Queries::NoFilter(false, m_Near), Queries::LastHit{}).entity, m_Far);

    const Queries::SphereSweep sweep{0.5f, Vector3(0.0f), {0.0f, 0.0f, 20.0f}};
    EXPECT_EQ(m_Queries.Cast(sweep, Queries::NonexistFilter<ClickTag>(), Queries::NearestResult{}).entity,
              m_Near);
    // Only the far sphere has ClickTag, and it is excluded as the querying entity itself. With no
    // candidate left, the result is the middle of the sweep from z = 0 to z = 20.
    EXPECT_EQ(m_Queries.Cast(sweep, Queries::ExistFilter<ClickTag>(false, m_Far), Queries::RandomResult{}),
              (Result{Entity(), {0.0f, 0.0f, 10.0f}, Vector3(0.0f)}));

    std::vector<Result> reported;
    bool found = true;
    const Queries::MultiQueryCallback collect([&](bool hit, std::vector<Result> results) {
        found = hit;
        reported = std::move(results);
    });
    m_Queries.Cast(Queries::BoxSweep{Vector3(1.0f), Vector3(0.0f), {0.0f, 0.0f, 20.0f}}, Queries::NoFilter(),
                   Queries::Report{Queries::SomeResults{1, m_Far}, collect});
    EXPECT_TRUE(found);
    EXPECT_THAT(reported, ElementsAre(Result{m_Far, Vector3(0.0f), Vector3(0.0f)}));

    const Queries::SingleQueryCallback failing([](bool, const Result&) { throw std::runtime_error("box"); });
    m_Queries.Cast(Queries::BoxSweep{Vector3(1.0f), Vector3(0.0f), {0.0f, 0.0f, 20.0f}}, Queries::NoFilter(),
                   Queries::Report{Queries::RandomResult{}, failing});
    // The log text names the kind of shape and the single or multi form, followed by the message
    // of the exception.
    EXPECT_EQ(m_Console.Count("Cube single query callback exception: box"), 1);
}

TEST_F(CollisionQueryTest, SweptShapesReportWhatTheyTouch)
{
    std::vector<Result> swept;
    // Asks for five results where only two bodies lie on the path, so the count is an upper limit
    // and not a requirement.
    m_Queries.SphereMultiQuery(Vector3(0.0f), {0.0f, 0.0f, 20.0f}, 0.5f, 5,
                               CollisionCommonSystem::MultiQueryCallback(
                                   [&](bool, std::vector<Result> results) { swept = std::move(results); }));
    EXPECT_THAT(EntitiesOf(swept), testing::UnorderedElementsAre(m_Near, m_Far));

    // Closeness is not measured from the start of the sweep, or the near sphere would win. The
    // surfaces at z = 4 and z = 9 make the far sphere the closer one to both the middle at 10 and
    // the end at 20.
    const Result closest = m_Queries.ClosestQuery(Vector3(0.0f), {0.0f, 0.0f, 20.0f}, 0.5f);
    EXPECT_EQ(closest.entity, m_Far);
    Result closestByCallback;
    m_Queries.ClosestQuery(Vector3(0.0f), {0.0f, 0.0f, 20.0f}, 0.5f,
                           CollisionCommonSystem::SingleQueryCallback(
                               [&](bool, Result result) { closestByCallback = std::move(result); }));
    EXPECT_EQ(closestByCallback.entity, m_Far);

    const ColliderBlob probe = ColliderShape::Create(SphereGeometry{.radius = 0.5f});
    std::vector<ColliderCastHit> overlaps;
    // Start and end are the same point, which turns the cast into an overlap test. The probe
    // covers z from 3.5 to 4.5, so it reaches the near sphere, which begins at 4, and stays clear
    // of the far one.
    m_Queries.ColliderCastMultiQuery(
        probe, {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 4.0f},
        CollisionCommonSystem::ColliderCastMultiCallback(
            [&](bool, std::vector<ColliderCastHit> hits) { overlaps = std::move(hits); }));
    EXPECT_THAT(overlaps, ElementsAre(Field(&ColliderCastHit::entity, m_Near)));

    // The gap is the distance from the sweep's axis to the face of the wall. A cube of full size 2
    // reaches 1 to each side, so it touches at 0.9 and passes at 1.1. Taking the size for a half
    // extent would make both cases touch.
    for (const auto& [gap, touches] : {std::pair{0.9f, true}, std::pair{1.1f, false}})
    {
        // The wall is 1 thick, so adding 0.5 to its centre puts the near face exactly at the gap.
        const Entity wall = StaticBody({5.0f, 0.0f, gap + 0.5f}, BoxGeometry{.size = {6.0f, 1.0f, 1.0f}});
        PhysicsStep();
        const Result result = m_Queries.CubeSingleQuery(Vector3(0.0f), {10.0f, 0.0f, 0.0f}, Vector3(2.0f));
        EXPECT_EQ(result.entity == wall, touches) << gap;
        if (!touches)
        {
            EXPECT_EQ(result, (Result{Entity(), {5.0f, 0.0f, 0.0f}, Vector3(0.0f)}));
        }
        // The wall has to go before the next round, or the closer one would be touched again.
        Entities().Destroy(wall);
    }
}

TEST_F(CollisionQueryTest, RaySphereReportsTheRayHitOrLooksAroundTheRaysEnd)
{
    Result single;
    // The ray ends at z = 3, short of the near sphere's surface at 4, so it hits nothing itself.
    // The search around its end reaches 1.5 further, to 4.5, and finds the sphere there.
    m_Queries.RaySphereSingleQuery(
        m_Forward, 3.0f, 1.5f,
        CollisionCommonSystem::SingleQueryCallback([&](bool, Result result) { single = std::move(result); }));
    EXPECT_EQ(single.entity, m_Near);

    std::vector<Result> multi;
    m_Queries.RaySphereMultiQueryAndExist<ClickTag>(
        m_Forward, 20.0f, 0.5f, 1,
        CollisionCommonSystem::MultiQueryCallback(
            [&](bool, std::vector<Result> results) { multi = std::move(results); }));
    ASSERT_EQ(multi.size(), 1u);
    // A search of radius 0.5 around the ray's end at z = 20 could not reach the far sphere, which
    // ends at 11, so this result comes from the ray. Its normal is still reported as zero.
    EXPECT_EQ(multi[0].entity, m_Far);
    EXPECT_EQ(multi[0].normal, Vector3(0.0f));
}

/// Bodies in a row along +x, each its own entity.
class MultiQueryTest : public PhysicsTest
{
protected:
    // Spheres of radius 1 stand 3 apart, so they never touch. The sweeps below end at x = 30,
    // which takes in rows of up to ten.
    void Row(int count)
    {
        for (int index = 0; index < count; ++index)
            m_Row.push_back(Sphere({static_cast<float>(index) * 3.0f, 0.0f, 0.0f}));
        PhysicsStep();
    }

    std::vector<Entity> Multi(int queryNumber)
    {
        std::vector<Entity> entities;
        m_Queries.SphereMultiQuery(
            Vector3(0.0f), {30.0f, 0.0f, 0.0f}, 0.5f, queryNumber,
            CollisionCommonSystem::MultiQueryCallback([&](bool, const std::vector<Result>& results) {
                for (const Result& result : results)
                    entities.push_back(result.entity);
            }));
        return entities;
    }

    // Runs the same sweep directly on the physics world. The order of hits there is not fixed by
    // the tests, so they compare against this list instead of the order in the row.
    std::vector<Entity> HitList() const
    {
        std::vector<ColliderCastHit> hits;
        PhysicsWorld::Of(m_World)->All(
            ColliderCastInput{.collider = ColliderShape::Create(SphereGeometry{.radius = 0.5f}),
                              .end = {30.0f, 0.0f, 0.0f}},
            hits);
        std::vector<Entity> entities;
        entities.reserve(hits.size());
        for (const ColliderCastHit& hit : hits)
            entities.push_back(hit.entity);
        return entities;
    }

    std::vector<Entity> m_Row;
    const Ray m_Ray{Vector3(-5.0f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f}};
};

// Nine hits for three places leave six spare, one more than the limit of five, so the choice
// becomes random. Each draw still has to hold three different entities.
TEST_F(MultiQueryTest, MoreThanFiveSpareHitsAreDrawnAtRandom)
{
    Row(9);
    std::set<std::vector<Entity>> seen;
    // Stops as soon as two draws differ, in content or in order. The 200 tries make it practically
    // impossible for random draws to agree throughout.
    for (int call = 0; call < 200 && seen.size() < 2; ++call)
    {
        const std::vector<Entity> drawn = Multi(3);
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(std::set<Entity>(drawn.begin(), drawn.end()).size(), 3u);
        seen.insert(drawn);
    }
    EXPECT_GE(seen.size(), 2u);
}

// Eight hits for three places leave exactly five spare, which is not yet more than five. The first
// three hits are then taken in reverse order, and twenty calls in a row must agree.
TEST_F(MultiQueryTest, FewerSpareHitsGiveTheFirstOnesReversed)
{
    Row(8);
    const std::vector<Entity> list = HitList();
    ASSERT_EQ(list.size(), 8u);
    for (int call = 0; call < 20; ++call)
        EXPECT_THAT(Multi(3), ElementsAre(list[2], list[1], list[0]));
    EXPECT_THAT(Multi(0), testing::IsEmpty());
}

TEST_F(MultiQueryTest, DestroyedAndOutOfViewHitsNeverCount)
{
    Row(2);
    // No physics step follows, so the physics world still holds the destroyed body and casts still
    // hit it. The queries have to drop it themselves.
    Entities().Destroy(m_Row[0]);
    // The sweep looks past the destroyed sphere to the living one. The ray query below considers
    // only its closest hit, which is the destroyed sphere, and so reports no entity.
    EXPECT_THAT(Multi(5), ElementsAre(m_Row[1]));
    EXPECT_EQ(m_Queries.RaycastSingleQuery(Ray(Vector3(-5.0f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f}), 20.0f).entity,
              Entity());

    // There is no main camera, so nothing is in view.
    EXPECT_EQ(m_Queries.SphereSingleQuery(Vector3(0.0f), {30.0f, 0.0f, 0.0f}, 0.5f, true).entity, Entity());
    EXPECT_EQ(
        m_Queries.RaycastSingleQuery(Ray(Vector3(-5.0f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f}), 20.0f, true).entity,
        Entity());
}

// An exception in a callback must not escape from the query or leave it unusable. It is logged
// once, and the next query has to work as usual.
TEST_F(MultiQueryTest, FailuresOfCallbackFormsAreLoggedAndTheNextQueryWorks)
{
    Row(1);
    int calls = 0;
    m_Queries.SphereSingleQuery(Vector3(0.0f), {30.0f, 0.0f, 0.0f}, 0.5f,
                                CollisionCommonSystem::SingleQueryCallback([&](bool, const Result&) {
                                    ++calls;
                                    throw std::runtime_error("boom");
                                }));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(m_Console.Errors().size(), 1u);
    EXPECT_THAT(m_Console.Errors()[0], StartsWith("Sphere single query callback exception: "));
    EXPECT_THAT(m_Console.Errors()[0], HasSubstr("boom"));
    EXPECT_EQ(m_Queries.SphereSingleQuery(Vector3(0.0f), {30.0f, 0.0f, 0.0f}, 0.5f).entity, m_Row[0]);

    // The caller's collider is held by nobody else once a throwing callback has been logged.
    const ColliderBlob probe = ColliderShape::Create(SphereGeometry{.radius = 0.5f});
    m_Queries.ColliderCastMultiQuery(
        probe, Vector3(0.0f), Vector3(0.0f),
        CollisionCommonSystem::ColliderCastMultiCallback(
            [](bool, const std::vector<ColliderCastHit>&) { throw std::runtime_error("again"); }));
    // A count of 1 means that the query gave up its shared ownership of the collider even though
    // the callback threw.
    EXPECT_EQ(probe.use_count(), 1);
    EXPECT_EQ(m_Console.Count("ColliderCast multi query callback exception: again"), 1);

    // A negative count, a missing callback and a missing collider are errors of the same kind.
    m_Queries.CubeMultiQuery(
        Vector3(0.0f), {30.0f, 0.0f, 0.0f}, Vector3(1.0f), -1,
        CollisionCommonSystem::MultiQueryCallback([&](bool, const std::vector<Result>&) { ++calls; }));
    m_Queries.RaycastSingleQuery(Ray(Vector3(-5.0f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f}), 20.0f,
                                 CollisionCommonSystem::RaycastSingleCallback());
    m_Queries.ColliderCastSingleQuery(
        nullptr, Vector3(0.0f), Vector3(0.0f),
        CollisionCommonSystem::ColliderCastSingleCallback([&](bool, const ColliderCastHit&) { ++calls; }));
    // Still 1 from the first query: neither the negative count nor the missing collider got as far
    // as calling its callback.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_Console.Count("Cube multi query callback exception: "), 1);
    EXPECT_EQ(m_Console.Count("Raycast single query callback exception: "), 1);
    EXPECT_EQ(m_Console.Count("ColliderCast single query callback exception: "), 1);
    // The returning form has no callback to shield, so the same missing collider reaches the
    // caller as an exception.
    EXPECT_THROW(m_Queries.ColliderCastSingleQuery(nullptr, Vector3(0.0f), Vector3(0.0f)),
                 std::invalid_argument);
}

// A world without physics is an error and not a miss. The callback form logs it without calling
// back, and the returning form throws.
TEST_F(MultiQueryTest, AWorldWithoutPhysicsFailsEachQuery)
{
    const auto bare = std::make_shared<World>("Bare");
    CollisionCommonSystem& queries = bare->GetOrCreateSystem<CollisionCommonSystem>();
    bool called = false;
    queries.SphereMultiQuery(
        Vector3(0.0f), Vector3(1.0f), 0.5f, 3,
        CollisionCommonSystem::MultiQueryCallback([&](bool, const std::vector<Result>&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(m_Console.Count("Sphere multi query callback exception: The world has no physics."), 1);
    EXPECT_THROW(queries.RaycastSingleQuery(m_Ray, 1.0f), std::logic_error);
}

// Covers the static helpers, which need neither a world nor physics, so the test uses no fixture
// and makes up its entities.
TEST(CollisionResultTest, SelectionAndComparison)
{
    const std::vector<RaycastHit> hits{{.entity = {1, 1}}, {.entity = {2, 1}}};
    // A count of 0 gives an empty list even when a first entity is supplied, so that entity takes
    // up one of the places and is not an extra.
    EXPECT_TRUE(CollisionCommonSystem::GetMultiHitResult(0, Entity{7, 1}, Vector3(1.0f), hits).empty());
    EXPECT_THROW(CollisionCommonSystem::GetMultiHitResult(-1, hits), std::invalid_argument);
    const std::vector<Result> first =
        CollisionCommonSystem::GetMultiHitResult(1, Entity{7, 1}, Vector3(1.0f), hits);
    EXPECT_THAT(first, ElementsAre(Result{Entity{7, 1}, Vector3(1.0f), Vector3(0.0f)}));
    // When the count exceeds the number of hits, all of them are returned, again in reverse order.
    EXPECT_THAT(EntitiesOf(CollisionCommonSystem::GetMultiHitResult(10, hits)),
                ElementsAre(Entity{2, 1}, Entity{1, 1}));

    EXPECT_EQ(CollisionCommonSystem::DefaultData(Vector3(0.0f), {2.0f, 4.0f, 6.0f}),
              (Result{Entity(), {1.0f, 2.0f, 3.0f}, Vector3(0.0f)}));
    EXPECT_EQ(Result::Null, (Result{Entity(), Vector3(0.0f), Vector3(0.0f)}));
    const Result notANumber{Entity(), Vector3(std::nanf("")), Vector3(0.0f)};
    // Comparison follows floating-point rules, so a result containing a NaN is not equal even to
    // itself.
    EXPECT_NE(notANumber, notANumber);
    // 0.0 and -0.0 compare equal, so they must also hash alike, or equal results could land in
    // different places of a hash table.
    EXPECT_EQ(Result{}.Hash(), (Result{Entity(), Vector3(-0.0f), Vector3(0.0f)}.Hash()));

    // The distances from the origin are 3, 1 and 2, which makes the second candidate the closest.
    // Comparing the signed z values would wrongly pick the third, at -2.
    const std::vector<Result> candidates{{Entity{1, 1}, {0.0f, 0.0f, 3.0f}, {}},
                                         {Entity{2, 1}, {0.0f, 0.0f, 1.0f}, {}},
                                         {Entity{3, 1}, {0.0f, 0.0f, -2.0f}, {}}};
    EXPECT_EQ(
        CollisionCommonSystem::FindClosestResult(Vector3(0.0f), Vector3(0.0f), candidates, false).entity,
        (Entity{2, 1}));
}

} // namespace
} // namespace Orvane::Tests
