#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Transforms.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <random>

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

struct Walker
{
    Vector3 position;
    Vector3 velocity;
};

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
        if (++steps % StepsPerLeg != 0)
            continue;
        for (const Entity body : bodies)
            entities.Get<BodyVelocity>(body).linear *= -1.0f;
    }
    state.counters["events"] = static_cast<double>(physics.CollisionEvents().size());
}

void BulletPass(benchmark::State& state)
{
    std::vector<Walker> crowd = Crowd();
    btSphereShape sphere(Radius);
    std::vector<btCollisionObject> objects(BodyCount);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);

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
        world.performDiscreteCollisionDetection();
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
