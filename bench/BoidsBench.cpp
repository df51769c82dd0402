/*
 * Times one 1/60 s step of flocking for 10,000 boids in ten schools, through a boid system in an
 * ECS world and by hand over plain arrays, each in a fast and a careful variant. Both sides build
 * the same Layout, take one step before the clock starts, and then take one step per iteration.
 * The flock is not put back between iterations, so each step carries on from the result of the
 * last.
 */
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "game/flocking/BoidSystems.h"
#include "game/flocking/BoidUtils.h"
#include "game/ground/GameGroups.h"

#include <benchmark/benchmark.h>
#include <random>
#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int BoidCount = 10'000;
constexpr int SchoolCount = 10;
constexpr int ObstacleCount = 10;
constexpr float Step = 1.0f / 60.0f;

/// The same start for every benchmark: boids spread over a cube, each school with its own target.
struct Layout
{
    Layout()
    {
        // The fixed seed gives each Layout the same numbers, but only while the draws keep their
        // order: one more boid, or one more draw per boid, would shift every target and obstacle
        // that follows.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
        for (int index = 0; index < BoidCount; ++index)
        {
            positions.push_back({spread(random), spread(random), spread(random)});
            rotations.push_back(LookRotation(Vector3(spread(random), spread(random), spread(random))));
        }
        for (int school = 0; school < SchoolCount; ++school)
            targets.push_back({spread(random), spread(random), spread(random)});
        for (int obstacle = 0; obstacle < ObstacleCount; ++obstacle)
            obstacles.push_back({spread(random), spread(random), spread(random)});
    }

    static BoidComponent School(int index)
    {
        // Boids are dealt out to the schools in turn, so boid 1,234 has classify 4. FocusBaseline
        // passes a school number instead of a boid index, which gives the same key because 4 % 10
        // is still 4.
        return {.classify = index % SchoolCount,
                .obstacleDistance = 2.0f,
                .obstacleForce = 1.0f,
                .neighbourDistance = 2.0f,
                .cohesionScale = Vector3(0.5f)};
    }

    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    std::vector<Vector3> targets;
    std::vector<Vector3> obstacles;
};

SpeedComponent Speed()
{
    // Focus calls this for each boid, while FocusBaseline calls it once and copies the result, so
    // equal starting speeds rely on Birth giving the same result on every call.
    SpeedComponent speed = SpeedComponent::Birth(2.0f, 4.0f);
    speed.currentRate = 1.0f;
    speed.obstacleRate = 1.0f;
    return speed;
}

// System and ModeTag belong together: the tag goes onto every boid, and the registrations at the
// end pair each system with its own tag.
template <class System, class ModeTag>
void Focus(benchmark::State& state)
{
    const Layout layout;
    World world("Bench");
    world.AddSystem<System, PreTransformGroup>();
    EntityManager& entities = world.Entities();
    // Holds 0 to 9, the classify values of all ten schools, so that each obstacle's blob lists
    // every school.
    std::vector<std::int32_t> everyKind(SchoolCount);
    for (int kind = 0; kind < SchoolCount; ++kind)
        everyKind[static_cast<std::size_t>(kind)] = kind;
    for (const Vector3& position : layout.obstacles)
    {
        const Entity obstacle = entities.Create(LocalTransform{.position = position}, LocalToWorld{},
                                                BoidObstacleComponent{BoidObstacleType::Sphere, Vector3(3.0f),
                                                                      MakeBlob(ObstacleIDBlob{everyKind})});
        entities.Add<BoidObstacleTag>(obstacle);
    }
    for (int index = 0; index < BoidCount; ++index)
    {
        const auto at = static_cast<std::size_t>(index);
        const Entity boid = entities.Create(
            LocalTransform{.position = layout.positions[at], .rotation = layout.rotations[at]},
            LocalToWorld{}, Layout::School(index), Speed(), CellComponent{},
            TargetComponent{.terminus = layout.targets[static_cast<std::size_t>(index % SchoolCount)]});
        entities.Add<ModeTag>(boid);
    }
    // This step stays out of the timing, along with whatever only a first step has to do.
    world.Step(Step);
    for ([[maybe_unused]] auto _ : state)
        world.Step(Step);
}

/// The same steering by hand over plain arrays: the boids of each school gathered by index, a hand-written
/// spatial hash for the fast variant or the pairwise pass for the careful one, the same per-boid formulas,
/// with as many threads as the systems may use, then every world matrix.
template <bool Fast>
void FocusBaseline(benchmark::State& state)
{
    const Layout layout;
    std::vector<LocalTransform> transforms(BoidCount);
    std::vector<SpeedComponent> speeds(BoidCount, Speed());
    std::vector<CellComponent> cells(BoidCount);
    std::vector<Matrix4> worlds(BoidCount);
    for (std::size_t at = 0; at < static_cast<std::size_t>(BoidCount); ++at)
        transforms[at] = {.position = layout.positions[at], .rotation = layout.rotations[at]};
    // Lists the boids by school: boid 23 becomes entry 2 of school 3. Each school gets 1,000
    // entries, and no boid is in two lists.
    std::vector<std::vector<int>> schools(SchoolCount);
    for (int index = 0; index < BoidCount; ++index)
        schools[static_cast<std::size_t>(index % SchoolCount)].push_back(index);

    // Works on the outer arrays by reference, so positions and speeds carry over from one call to
    // the next.
    const auto frame = [&] {
        for (int school = 0; school < SchoolCount; ++school)
        {
            const BoidComponent key = Layout::School(school);
            const std::vector<int>& members = schools[static_cast<std::size_t>(school)];
            // Arrays made per school have n slots and are indexed by place in members, while
            // transforms, speeds and cells are indexed by boid. Mixing the two would steer the
            // wrong boid.
            const auto n = members.size();
            const Vector3 target = layout.targets[static_cast<std::size_t>(school)];
            if constexpr (Fast)
            {
                // Every boid starts as a cell of its own, with a count of 1 and an obstacle index
                // of -1, which no obstacle has. The vectors are made anew for each school and
                // frame, so their allocation is part of the measured time.
                BoidUtils::FastCells hashed{.cellCount = std::vector<std::int32_t>(n, 1),
                                            .cellIndices = std::vector<std::int32_t>(n, 0),
                                            .cellVelocities = std::vector<Vector3>(n),
                                            .cellSeparation = std::vector<Vector3>(n),
                                            .cellAlignment = std::vector<Vector3>(n),
                                            .cellObstaclePosIndex = std::vector<std::int32_t>(n, -1),
                                            .cellObstacleDistance = std::vector<float>(n, 0.0f)};
                std::vector<std::uint32_t> keys(n);
                const float inverse = 1.0f / key.neighbourDistance;
                // Each call writes only to slot i of the arrays, so the threads need no lock.
                Parallel::For(static_cast<int>(n), [&](int i) {
                    const LocalTransform& transform =
                        transforms[static_cast<std::size_t>(members[static_cast<std::size_t>(i)])];
                    const Vector3 forward = transform.Forward();
                    const auto at = static_cast<std::size_t>(i);
                    hashed.cellAlignment[at] = forward;
                    hashed.cellVelocities[at] = forward;
                    hashed.cellSeparation[at] = transform.position;
                    keys[at] = BoidUtils::CellKey(transform.position, inverse);
                });
                // Has to stand between the two loops: it takes the keys and values of all members,
                // and the steering reads hashed afterwards.
                BoidUtils::MergeCells(hashed, keys, layout.obstacles);
                Parallel::For(static_cast<int>(n), [&](int i) {
                    const auto boid = static_cast<std::size_t>(members[static_cast<std::size_t>(i)]);
                    // Here i selects the slot in hashed and boid the transform to change. Members
                    // are distinct, so no two calls are given the same boid.
                    BoidUtils::FastSteer(BoidUtils::StepTime(Step), key.obstacleDistance, target, i, hashed,
                                         layout.obstacles, transforms[boid], speeds[boid]);
                });
            }
            else
            {
                std::vector<BoidUtils::CellData> datas(n);
                std::vector<BoidUtils::ObstacleData> obstacles;
                obstacles.reserve(layout.obstacles.size());
                for (const Vector3& position : layout.obstacles)
                    obstacles.push_back({BoidObstacleType::Sphere, 9.0f, position, Vector3(3.0f)});
                // Copies every position and heading before anything in the school moves, so all
                // members are judged by the same moment.
                Parallel::For(static_cast<int>(n), [&](int i) {
                    const LocalTransform& transform =
                        transforms[static_cast<std::size_t>(members[static_cast<std::size_t>(i)])];
                    datas[static_cast<std::size_t>(i)] = {transform.position, transform.Forward()};
                });
                // Holds char because std::vector<bool> packs several flags into one byte, and
                // threads writing neighbouring flags would then race.
                std::vector<char> inside(n);
                std::vector<Vector3> avoidances(n);
                std::vector<Vector3> velocities(n);
                Parallel::For(static_cast<int>(n), [&](int i) {
                    const auto at = static_cast<std::size_t>(i);
                    inside[at] = BoidUtils::EvaluateCellVelocity(
                        i, datas, obstacles, target, key.neighbourDistance, key.obstacleForce,
                        key.cohesionScale, avoidances[at], velocities[at]);
                });
                // Starts once all velocities of the school are known, as a separate pass from the
                // one that works them out.
                Parallel::For(static_cast<int>(n), [&](int i) {
                    const auto at = static_cast<std::size_t>(i);
                    const auto boid = static_cast<std::size_t>(members[at]);
                    BoidUtils::CarefulSteer(BoidUtils::StepTime(Step), inside[at] != 0, avoidances[at],
                                            velocities[at], datas[at], transforms[boid], cells[boid],
                                            speeds[boid]);
                });
            }
        }
        // Runs once after all schools are steered, since each matrix is built from the boid's
        // final transform of the frame.
        Parallel::For(BoidCount, [&](int i) {
            worlds[static_cast<std::size_t>(i)] = transforms[static_cast<std::size_t>(i)].ToMatrix();
        });
    };
    frame();
    for ([[maybe_unused]] auto _ : state)
    {
        frame();
        // Makes the matrices count as used, so the compiler can't drop the work that fills them.
        benchmark::DoNotOptimize(worlds.data());
    }
}

} // namespace

BENCHMARK(FocusBaseline<true>)->Name("Boids/Focus/Baseline");
BENCHMARK(Focus<FocusFastBoidSystem, BoidFocusFastTag>)->Name("Boids/Focus");
// A baseline's name extends that of its counterpart, so a filter on Boids/Focus/Careful runs just
// the careful pair.
BENCHMARK(FocusBaseline<false>)->Name("Boids/Focus/Careful/Baseline");
BENCHMARK(Focus<FocusBoidSystem, BoidFocusTag>)->Name("Boids/Focus/Careful");

} // namespace Orvane
