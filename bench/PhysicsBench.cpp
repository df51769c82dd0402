/*
 * Holds two pairs of physics benchmarks. The first moves a crowd of spheres through the engine's
 * physics step and, for comparison, through Bullet's collision detection with the motion done by
 * hand. The second sends sweeps and rays into a grid of static spheres, once through the query
 * service and once as direct casts with the filtering written out. Each pair shares its start
 * data, and the counters let a reader check how much work each side found.
 */
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/PhysicsSystems.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/physics/CollisionCommonSystem.h"
#include "game/ground/GameGroups.h"
#include "game/ground/input/InputComponents.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace Orvane::Engine
{
namespace
{

constexpr int BodyCount = 4'000;
constexpr float Radius = 0.5f;
constexpr float FieldSize = 100.0f;
constexpr float TopSpeed = 5.0f;
constexpr float DeltaTime = 0.02f;

/// All turn round this often, so that the crowd stays as dense however long the run is.
constexpr int StepsPerLeg = 50;

// Step unpacks this by position with a structured binding, so the order of the two fields matters.
struct Walker
{
    Vector3 position;
    Vector3 velocity;
};

// The fixed seed gives Step and BulletPass the same crowd. y is 0 for both position and velocity,
// so bodies start and head within one plane and the field stays dense enough for contacts.
std::vector<Walker> Crowd()
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> place(0.0f, FieldSize);
    std::uniform_real_distribution<float> speed(-TopSpeed, TopSpeed);
    std::vector<Walker> crowd(BodyCount);
    for (Walker& walker : crowd)
        walker = {{place(random), 0.0f, place(random)}, {speed(random), 0.0f, speed(random)}};
    return crowd;
}

void Step(benchmark::State& state)
{
    // One collider is made and shared by all bodies. It asks for collision events, which the
    // counter at the end reads.
    const ColliderBlob sphere = ColliderShape::Create(SphereGeometry{.radius = Radius}, {},
                                                      {CollisionResponse::CollideAndRaiseEvents});
    EntityManager entities;
    std::vector<Entity> bodies;
    for (const auto& [position, velocity] : Crowd())
        bodies.push_back(
            entities.Create(BodyCollider{sphere}, LocalTransform{position}, BodyVelocity{velocity}));

    PhysicsWorld physics(entities);
    int steps = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        physics.Step(DeltaTime);
        // Fifty steps of 0.02 make one second, so at 5 units a second a body covers at most 5
        // units on an axis before it turns back. The turn itself is part of the timed work, as it
        // is in BulletPass.
        if (++steps % StepsPerLeg != 0)
            continue;
        for (const Entity body : bodies)
            entities.Get<BodyVelocity>(body).linear *= -1.0f;
    }
    // Read after the loop, so this is the number of events of the last step, not a sum over the
    // run.
    state.counters["events"] = static_cast<double>(physics.CollisionEvents().size());
}

void BulletPass(benchmark::State& state)
{
    std::vector<Walker> crowd = Crowd();
    btSphereShape sphere(Radius);
    // Sized once and never grown, because the world keeps pointers to the elements. It is declared
    // ahead of the world and so destroyed after it, as are the dispatcher, broadphase and
    // configuration that the world refers to.
    std::vector<btCollisionObject> objects(BodyCount);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);

    // Copies a walker's position into its Bullet object. Bullet moves nothing here, so this has to
    // follow each change of position.
    const auto place = [&](int index) {
        const Vector3& position = crowd[index].position;
        objects[index].getWorldTransform().setOrigin({position.x, position.y, position.z});
    };
    for (int index = 0; index < BodyCount; ++index)
    {
        place(index);
        objects[index].setCollisionShape(&sphere);
        objects[index].setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        world.addCollisionObject(&objects[index]);
    }

    int steps = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        // Only finds contacts and solves nothing; the motion is the plain addition below.
        // Detection comes first, so the first iteration tests the start positions.
        world.performDiscreteCollisionDetection();
        // True on iterations 50, 100 and so on. The position is advanced before the velocity
        // flips, so the last step of a leg still goes the old way, as in Step.
        const bool turns = ++steps % StepsPerLeg == 0;
        for (int index = 0; index < BodyCount; ++index)
        {
            crowd[index].position += crowd[index].velocity * DeltaTime;
            crowd[index].velocity *= turns ? -1.0f : 1.0f;
            place(index);
        }
    }
    state.counters["manifolds"] = dispatcher.getNumManifolds();
}

BENCHMARK(Step)->Name("Physics/Step");
BENCHMARK(BulletPass)->Name("Physics/Step/Baseline");

} // namespace
} // namespace Orvane::Engine

namespace Orvane
{
namespace
{

using namespace Engine;

// 50 by 50 gives 2,500 bodies, and each iteration sends one sweep and one ray for each of them.
constexpr int QueryRows = 50;
constexpr float QuerySpacing = 2.0f;
constexpr int QueryNumber = 3;

/// A grid of static spheres a spacing apart, every other one clickable, stepped once so that queries see
/// them.
class QueryField
{
public:
    /// The service's group comes first, so that the service is made as its member.
    QueryField()
        : m_Queries((m_World.GetOrCreateSystem<LastSystemGroup>(),
                     m_World.GetOrCreateSystem<CollisionCommonSystem>()))
    {
        const ColliderBlob sphere = ColliderShape::Create(SphereGeometry{.radius = Radius});
        EntityManager& entities = m_World.Entities();
        for (int row = 0; row < QueryRows; ++row)
            for (int column = 0; column < QueryRows; ++column)
            {
                // No BodyVelocity is given, unlike the crowd in Step, so these bodies stay where
                // they are.
                const Entity body = entities.Create(LocalTransform{.position = Corner(row, column)},
                                                    LocalToWorld{}, BodyCollider{sphere});
                if ((row + column) % 2 == 0)
                    entities.Add<ClickTag>(body);
            }
        // The time has to be set before the update, since the physics group is run directly here
        // and not through a step of the whole world.
        m_World.SetTime({.elapsedTime = DeltaTime, .deltaTime = DeltaTime});
        m_World.GetOrCreateSystem<PhysicsSystemGroup>().Update();
    }

    static Vector3 Corner(int row, int column)
    {
        // Columns run along x and rows along z. Corner(1, 3) is (6, 0, 2), so its sweep goes from
        // (5, 0, 2) to (12, 0, 2) past bodies at x = 6, 8, 10 and 12, of which 6 and 10 are
        // clickable. Near the end of a row fewer bodies lie ahead.
        return {static_cast<float>(column) * QuerySpacing, 0.0f, static_cast<float>(row) * QuerySpacing};
    }

    /// From just before a body, a sweep along its row over four bodies, two of them clickable, and a ray
    /// across the rows.
    static Vector3 SweepStart(int row, int column) { return Corner(row, column) - Vector3(1.0f, 0.0f, 0.0f); }
    static Vector3 SweepEnd(const Vector3& start) { return start + Vector3(7.0f, 0.0f, 0.0f); }
    static Vector3 RayStart(int row, int column) { return Corner(row, column) - Vector3(0.0f, 0.0f, 1.0f); }
    static Vector3 RayEnd(const Vector3& start) { return start + Vector3(0.0f, 0.0f, 7.0f); }

    // Has to stay declared before m_Queries, whose initializer creates systems in this world.
    World m_World{"Bench"};
    CollisionCommonSystem& m_Queries;
};

/// For each body of the grid, a clickable-only sphere sweep that reports up to three results to a callback,
/// and a ray that returns its closest hit, through the named query forms.
void Queries(benchmark::State& state)
{
    QueryField field;
    const CollisionCommonSystem& queries = field.m_Queries;
    std::size_t reported = 0;
    // Ignores the flag and counts the results alone, so a miss that is passed on as one
    // placeholder result counts too.
    const CollisionCommonSystem::MultiQueryCallback count(
        [&](bool, const std::vector<CollisionCommonSystem::Result>& results) { reported += results.size(); });
    for ([[maybe_unused]] auto _ : state)
        for (int row = 0; row < QueryRows; ++row)
            for (int column = 0; column < QueryRows; ++column)
            {
                const Vector3 start = QueryField::SweepStart(row, column);
                queries.SphereMultiQueryAndExist<ClickTag>(start, QueryField::SweepEnd(start), Radius,
                                                           QueryNumber, count);
                // Direction and length here describe the same segment as RayStart to RayEnd, which
                // the version by hand uses.
                const RaycastHit hit = queries.RaycastSingleQuery(
                    Ray(QueryField::RayStart(row, column), {0.0f, 0.0f, 1.0f}), 7.0f);
                reported += hit.entity ? 1 : 0;
            }
    // Divided by the iterations, so the figure does not depend on the length of the run and can be
    // compared with that of QueriesByHand.
    state.counters["reported"] = static_cast<double>(reported) / static_cast<double>(state.iterations());
}

/// The same casts into the same world, with the same checks and picks written out by hand.
void QueriesByHand(benchmark::State& state)
{
    QueryField field;
    const EntityManager& entities = field.m_World.Entities();
    const PhysicsWorld& physics = *PhysicsWorld::Of(field.m_World);
    std::size_t reported = 0;
    const CollisionCommonSystem::MultiQueryCallback count(
        [&](bool, const std::vector<CollisionCommonSystem::Result>& results) { reported += results.size(); });
    // The null test comes first, so Exists is asked only about a real entity.
    const auto invalid = [&](const auto& hit) {
        return !hit.entity || !entities.Exists(hit.entity) || !std::isfinite(hit.position.x);
    };
    for ([[maybe_unused]] auto _ : state)
        for (int row = 0; row < QueryRows; ++row)
            for (int column = 0; column < QueryRows; ++column)
            {
                const Vector3 start = QueryField::SweepStart(row, column);
                const Vector3 end = QueryField::SweepEnd(start);
                std::vector<ColliderCastHit> hits;
                physics.All(
                    ColliderCastInput{.collider = ColliderShape::Create(SphereGeometry{.radius = Radius}),
                                      .start = start,
                                      .end = end},
                    hits);
                // Invalid hits go first, so the tag is looked up only on entities that exist. Both
                // filters come before the limit of three; otherwise hits without the tag would use
                // up places.
                std::erase_if(hits, invalid);
                std::erase_if(
                    hits, [&](const ColliderCastHit& hit) { return !entities.Has<ClickTag>(hit.entity); });
                std::vector<CollisionCommonSystem::Result> results;
                const int n = std::min(QueryNumber, static_cast<int>(hits.size()));
                // Takes the first n hits but stores them back to front: hits A and B come out as
                // B, A.
                for (int index = n - 1; index >= 0; --index)
                {
                    const ColliderCastHit& picked = hits[static_cast<std::size_t>(index)];
                    results.push_back({picked.entity, picked.position, picked.normal});
                }
                // A miss still calls back, with a null entity, a zero normal and the middle of the
                // sweep: from (5, 0, 2) to (12, 0, 2) that is (8.5, 0, 2).
                if (results.empty())
                    count(false, {{Entity(), (start + end) * 0.5f, Vector3(0.0f)}});
                else
                    count(true, std::move(results));

                const std::optional<RaycastHit> hit =
                    physics.Closest(RaycastInput{QueryField::RayStart(row, column),
                                                 QueryField::RayEnd(QueryField::RayStart(row, column))});
                // The conditional binds last, so this adds 1 only when there is a hit and it is
                // valid; an empty optional is never dereferenced.
                reported += hit && !invalid(*hit) ? 1 : 0;
            }
    state.counters["reported"] = static_cast<double>(reported) / static_cast<double>(state.iterations());
}

BENCHMARK(Queries)->Name("Physics/Queries")->Unit(benchmark::kMillisecond);
BENCHMARK(QueriesByHand)->Name("Physics/Queries/Baseline")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvane
