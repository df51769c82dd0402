/*
 * Times one simulation step for ten thousand moving entities in two ways: through the ECS world
 * with its movement systems, and through loops over plain arrays that call the systems' jobs or
 * short hand-written steps. Both start from the same seeded Layout and builder functions, so a
 * changed speed, range or start value has to reach both sides or the figures stop being
 * comparable. An entity's index picks its kind by remainder, which also settles that a leader is
 * made just before its follower. The array version moves each kind in turn, then writes all
 * matrices, which followers read one step later.
 */
#include "engine/ecs/Parallel.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/GameGroups.h"
#include "game/ground/StaticComponents.h"
#include "game/movement/MoveManager.h"
#include "game/movement/MoveSystems.h"
#include "game/movement/MoveUtils.h"
#include "game/movement/OscillationManager.h"
#include "game/movement/OscillationSystems.h"
#include "game/movement/SpeedManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace Orvane
{

using namespace Engine;

namespace
{

// This does not divide evenly by the 18 kinds: 18 * 555 is 9,990, so the first ten kinds,
// Direction to Swing, get 556 entities and the others 555.
constexpr int EntityCount = 10'000;
constexpr float Step = 1.0f / 60.0f;

/// The kinds that are measured; each gets the same share of the entities.
enum class Kind
{
    // The order matters: KindOf deals the kinds out in it, and KindsBaseline lays out its matrices
    // in it. Leader has to stand before Follower, because Kinds hands a new follower the leader
    // created last.
    Direction,
    Planar,
    Forward,
    Linear,
    Arc,
    Flight,
    Bounce,
    Orbit,
    Sinusoidal,
    Swing,
    Turn,
    Oscillation,
    RandomPoint,
    Guide,
    Target,
    Leader,
    Follower,
    RandomLinear,
    Count,
};

constexpr int KindCount = static_cast<int>(Kind::Count);

// Deals the kinds out in turn: index 0 is Direction, 15 is Leader, 16 is Follower, and 18 starts
// again at Direction. A negative index would give a negative remainder, which matches no kind.
Kind KindOf(int index)
{
    return static_cast<Kind>(index % KindCount);
}

/// The same start for both benchmarks: a position, a heading and a speed for each entity.
struct Layout
{
    // The fixed seed makes each construction draw the same numbers, so both benchmarks move the
    // same crowd. Positions stay within 4 units of the origin on each axis, inside the -5 to 5
    // bounds used further down, and z is 0 throughout.
    Layout()
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> spread(-4.0f, 4.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int index = 0; index < EntityCount; ++index)
        {
            positions.push_back({spread(random), spread(random), 0.0f});
            headings.push_back(NormalizeSafe(Vector3(unit(random), unit(random), 0.0f)));
        }
    }

    std::vector<Vector3> positions;
    std::vector<Vector3> headings;
};

CameraComponent Camera()
{
    CameraComponent camera;
    camera.orthographic = true;
    camera.forward = {0.0f, 0.0f, 1.0f};
    camera.right = {1.0f, 0.0f, 0.0f};
    camera.up = {0.0f, 1.0f, 0.0f};
    camera.position = {0.0f, 0.0f, -10.0f};
    return camera;
}

// Times the 800 pixels of the screen, 0.0125 gives 10, the same span as the -5 to 5 range that the
// baseline writes out for its wanderers.
constexpr CameraOrthoComponent Ortho{0.0125f, 0.0125f};
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 800;

// The absolute value strips the signs from the heading, and direction is the same for every
// entity: heading (-0.6, 0.8, 0) gives velocity (1.2, 1.6, 0) with direction (1, -1).
MoveBounceComponent Bounce(const Vector3& heading)
{
    return {.boundaryX = {-5.0f, 5.0f},
            .boundaryY = {-5.0f, 5.0f},
            .direction = {1.0f, -1.0f},
            .velocity = glm::abs(heading) * 2.0f};
}

MoveOrbitComponent Orbit(const Vector3& position)
{
    return {.speed = 0.01f, .radius = 1.0f, .center = position};
}

MoveSinusoidalComponent Sinusoidal(const Vector3& position, const Vector3& heading)
{
    return {.amplitude = 0.5f, .frequency = 2.0f, .velocity = Vector2(heading), .initialPos = position};
}

MoveSwingComponent Swing()
{
    return {.limitAngle = 0.5f, .speed = 1.0f, .baseRot = Quaternion(1.0f, 0.0f, 0.0f, 0.0f)};
}

// Fifty units off the plane in z, so a pursuer starting at z = 0 has a direction to look in. At 2
// units a second even a straight run takes at least 25 seconds, or 1,500 steps.
const Vector3 Beacon{0.0f, 0.0f, 50.0f};

// The end is the start mirrored through the origin. At a speed of 0.001 a start at (3, 0, 0) has 6
// units to cover, which takes 6,000 seconds or 360,000 steps of 1/60, so a path lasts far longer
// than a short run.
MoveManager::LeaderParameter Leader(const Vector3& position)
{
    return {.mode = MovePathMode::HoverSinusoidal,
            .speed = 1e-3f,
            .hoverStartTime = 0.5f,
            .amplitude = 0.5f,
            .frequency = 1.0f,
            .startPos = position,
            .endPos = -position};
}

MoveManager::RandomLinearParameter Wanderer()
{
    return {.findAxis = MovementAxis::XY, .idleInterval = 0.5f, .turnInterval = 0.2f, .move = true};
}

// The ends lie one unit to either side in x: a start at (2, 3, 0) gives (3, 3, 0) and (1, 3, 0),
// with the start itself in the middle.
OscillationComponent Oscillation(const Vector3& position)
{
    return {0, position + Vector3(1.0f, 0.0f, 0.0f), position - Vector3(1.0f, 0.0f, 0.0f)};
}

/// The movement systems of each kind over their components, and the transform step.
void Kinds(benchmark::State& state)
{
    const Layout layout;
    World world("Bench");
    // A new kind needs a system here that steps it, its components in the switch below, and a case
    // in KindsBaseline. Without the system its entities would be created and counted, but nothing
    // would move them.
    world.AddSystem<MoveDirectionSystem, PreTransformGroup>();
    world.AddSystem<Move2DDirectionSystem, PreTransformGroup>();
    world.AddSystem<MoveForwardSystem, PreTransformGroup>();
    world.AddSystem<MoveLinearSystem, PreTransformGroup>();
    world.AddSystem<MoveArcSystem, PreTransformGroup>();
    world.AddSystem<MoveFlightSystem, PreTransformGroup>();
    world.AddSystem<MoveBounceSystem, PreTransformGroup>();
    world.AddSystem<MoveOrbitSystem, PreTransformGroup>();
    world.AddSystem<MoveSinusoidalSystem, PreTransformGroup>();
    world.AddSystem<MoveSwingSystem, PreTransformGroup>();
    world.AddSystem<MoveTurnSystem, PreTransformGroup>();
    world.AddSystem<OscillationSystem, PreTransformGroup>();
    world.AddSystem<MoveRandomPointSystem, PreTransformGroup>();
    world.AddSystem<MoveGuideSystem, PreTransformGroup>();
    world.AddSystem<MoveTargetSystem, PreTransformGroup>();
    world.AddSystem<MovePathSystem, PreTransformGroup>();
    world.AddSystem<MoveRandomLinearSystem, PreTransformGroup>();
    EntityManager& entities = world.Entities();
    // What the pursuers pursue: a beacon that stands still.
    const Entity beacon = entities.Create(LocalTransform{.position = Beacon}, LocalToWorld{});
    // Holds the leader made last. Index 15 sets it and index 16 reads it, then 33 and 34, so each
    // follower gets a leader of its own, created just before it.
    Entity leader;
    entities.Create(Camera(), Ortho,
                    StaticParamComponent{.screenWidth = ScreenWidth,
                                         .screenHeight = ScreenHeight,
                                         .screenCenter = {ScreenWidth * 0.5f, ScreenHeight * 0.5f, 0.0f}});

    for (int index = 0; index < EntityCount; ++index)
    {
        const Vector3& position = layout.positions[static_cast<std::size_t>(index)];
        const Vector3& heading = layout.headings[static_cast<std::size_t>(index)];
        const Entity entity = entities.Create(LocalTransform{.position = position}, LocalToWorld{});
        SpeedManager::SimpleBorn(entities, entity, {2.0f, 1.0f});
        switch (KindOf(index))
        {
        case Kind::Direction:
            MoveManager::BornDirection(entities, entity, heading);
            break;
        case Kind::Planar:
            MoveManager::BornDirection(entities, entity, Vector2(heading));
            break;
        case Kind::Forward:
            entities.Add<MoveForwardTag>(entity);
            break;
        case Kind::Linear:
            entities.Add(entity, MoveLinearComponent{0.0f});
            break;
        case Kind::Arc:
            // The arc and flight numbers appear again in the baseline's arrays and have to be
            // changed in both places.
            MoveManager::BornArc(entities, entity, MoveArcMode::Vertical, 1.0f, 1e9f, position, -position);
            break;
        case Kind::Flight:
            MoveManager::BornFlight(entities, entity, 1.0f, 1e-9f, position, -position);
            break;
        case Kind::Bounce:
            entities.Add(entity, Bounce(heading));
            entities.Add<MoveBounceTag>(entity);
            break;
        case Kind::Orbit:
            entities.Add(entity, Orbit(position));
            break;
        case Kind::Sinusoidal:
            entities.Add(entity, Sinusoidal(position, heading));
            break;
        case Kind::Swing:
            entities.Add(entity, Swing());
            break;
        case Kind::Turn:
            entities.Add(entity, MoveTurnComponent{heading});
            break;
        case Kind::Oscillation:
            entities.Add(entity, Oscillation(position));
            entities.Add<OscillationTag>(entity);
            break;
        case Kind::RandomPoint:
            MoveManager::BornRandomPoint(entities, entity, 0.5f, true);
            break;
        case Kind::Guide:
            entities.Add(entity, MoveGuideComponent{});
            entities.Add(entity, TargetComponent{.entity = beacon});
            break;
        case Kind::Target:
            MoveManager::Born(entities, entity);
            entities.Set(entity, MovableComponent{true});
            MoveManager::BornTarget(entities, entity, 0.0f, true, true);
            entities.Add(entity, TargetComponent{.entity = beacon});
            break;
        case Kind::Leader:
            MoveManager::BornLeader(entities, entity, Leader(position));
            leader = entity;
            break;
        case Kind::Follower:
            MoveManager::BornFollower(entities, entity, leader, heading);
            break;
        case Kind::RandomLinear:
            entities.Add<AnimBufElement>(entity);
            MoveManager::BornRandomLinear(entities, entity, Wanderer());
            break;
        case Kind::Count:
            break;
        }
    }

    // This step lies outside the timed loop, so work that is done just once, on the first step,
    // does not weigh on the figure.
    world.Step(Step);
    // The world is not reset between iterations: each one carries on from the last, as the arrays
    // in the baseline do.
    for ([[maybe_unused]] auto _ : state)
        world.Step(Step);
}

/// The same steps by hand: each kind's per-entity step over arrays of its components, with as many threads as
/// the systems may use, then every world matrix.
void KindsBaseline(benchmark::State& state)
{
    const Layout layout;
    struct Arrays
    {
        // Every array gets an entry for each entity of the kind, even where the kind's step never
        // reads it. That costs memory but keeps index i the same entity in all of them.
        std::vector<LocalTransform> transforms;
        std::vector<SpeedComponent> speeds;
        std::vector<MoveDirectionComponent> directions;
        std::vector<Move2DDirectionComponent> planars;
        std::vector<MoveLinearComponent> linears;
        std::vector<MoveArcComponent> arcs;
        std::vector<MoveFlightComponent> flights;
        std::vector<MoveBounceComponent> bounces;
        std::vector<MoveOrbitComponent> orbits;
        std::vector<MoveSinusoidalComponent> waves;
        std::vector<MoveSwingComponent> swings;
        std::vector<MoveTurnComponent> turns;
        std::vector<OscillationComponent> oscillations;
        std::vector<MoveRandomPointComponent> points;
        std::vector<MovePathComponent> paths;
        std::vector<MoveRandomLinearComponent> wanderers;
        // Whole bytes, so threads can write neighbouring entries at the same time, which packed
        // bits would not allow.
        std::vector<std::uint8_t> anims;
    };
    std::vector<Arrays> kinds(KindCount);
    for (int index = 0; index < EntityCount; ++index)
    {
        const Vector3& position = layout.positions[static_cast<std::size_t>(index)];
        const Vector3& heading = layout.headings[static_cast<std::size_t>(index)];
        Arrays& arrays = kinds[static_cast<std::size_t>(KindOf(index))];
        arrays.transforms.push_back(LocalTransform{.position = position});
        SpeedComponent speed;
        // No system fills in the current speeds here, so they are set together with the base ones;
        // the hand-written steps below read the current ones.
        speed.currentMove = speed.baseMove = 2.0f;
        speed.currentTurn = speed.baseTurn = 1.0f;
        arrays.speeds.push_back(speed);
        arrays.directions.push_back({heading});
        arrays.planars.push_back({Vector2(heading)});
        arrays.linears.push_back({0.0f});
        arrays.arcs.push_back({false, MoveArcMode::Vertical, 1.0f, 1e9f, 0.0f, position, -position});
        arrays.flights.push_back({1.0f, 0.0f, 1e-9f, position, -position});
        arrays.bounces.push_back(Bounce(heading));
        arrays.orbits.push_back(Orbit(position));
        arrays.waves.push_back(Sinusoidal(position, heading));
        arrays.swings.push_back(Swing());
        arrays.turns.push_back({heading});
        arrays.oscillations.push_back(Oscillation(position));
        arrays.points.push_back({0.0f, 0.5f, Vector3(0.0f)});
        const MoveManager::LeaderParameter leader = Leader(position);
        // The path is put together by hand, total time included: distance over speed, so the speed
        // must not be zero.
        arrays.paths.push_back({.mode = leader.mode,
                                .speed = leader.speed,
                                .totalTime = Engine::Distance(leader.startPos, leader.endPos) / leader.speed,
                                .hoverStartTime = leader.hoverStartTime,
                                .amplitude = leader.amplitude,
                                .frequency = leader.frequency,
                                .startPos = leader.startPos,
                                .endPos = leader.endPos});
        const Vector4 bound(-5.0f, 5.0f, -5.0f, 5.0f);
        const MoveManager::RandomLinearParameter wanderer = Wanderer();
        arrays.wanderers.push_back({.findAxis = wanderer.findAxis,
                                    .idleInterval = wanderer.idleInterval,
                                    .turnInterval = wanderer.turnInterval,
                                    .findRangeX = {bound.x, bound.y},
                                    .findRangeY = {bound.z, bound.w}});
        arrays.anims.push_back(0);
    }
    // One matrix for each entity, kind after kind in enum order: Direction fills 0 to 555, Planar
    // 556 to 1,111, and so on. The size relies on the kinds together holding EntityCount
    // transforms.
    std::vector<Matrix4> worlds(static_cast<std::size_t>(EntityCount));
    // Where the leaders' matrices begin: ten kinds of 556 and five of 555 come before them, which
    // makes 8,335.
    std::size_t leaderOffset = 0;
    for (int kind = 0; kind < static_cast<int>(Kind::Leader); ++kind)
        leaderOffset += kinds[static_cast<std::size_t>(kind)].transforms.size();

    // These jobs hold only constants, so one of each serves the whole run; the two that take a
    // seed are built inside the loop. The initializers are positional, and step and axes change
    // places between orbit and wave.
    const MoveDirectionSystem::MoveJob direction{Step};
    const Move2DDirectionSystem::MoveJob planar{Step};
    const MoveForwardSystem::MoveJob forward{Step};
    const MoveLinearSystem::MoveJob linear{Step};
    const MoveArcSystem::MoveJob arc{Step};
    const MoveFlightSystem::MoveJob flight{Step};
    const MoveBounceSystem::MoveJob bounce{Step};
    const MoveOrbitSystem::MoveJob orbit{Step, AxisPair::XY};
    const MoveSinusoidalSystem::MoveJob wave{AxisPair::XY, Step};
    const MoveSwingSystem::SwingJob swing{AxisPair::XY, Step};
    const MoveTurnSystem::TurnJob turn{Step};
    const OscillationSystem::MoveJob oscillation{Step};
    // Pursuit by hand: turn towards the beacon, then forward; or straight at it in the plane.
    const auto pursue = [](LocalTransform& t, const SpeedComponent& speed) {
        const Vector3 aim = Beacon - t.position;
        if (LengthSquared(aim) > 0.0f && speed.currentTurn > 0.0f)
            t.rotation = SlerpUnclamped(t.rotation, LookRotation(aim), speed.currentTurn * Step);
        t.position += Step * (speed.currentMove * (t.rotation * Vector3(0.0f, 0.0f, 1.0f)));
    };
    const auto approach = [](LocalTransform& t, const SpeedComponent& speed) {
        // Taking the entity's own z keeps the offset in the plane, so the beacon's z of 50 plays
        // no part and the goal is (0, 0).
        const Vector3 goal(Beacon.x, Beacon.y, t.position.z);
        const Vector3 offset = goal - t.position;
        const float distanceSq = LengthSquared(offset);
        // At the goal the division below would be by zero and put NaN into the transform. Written
        // as a negation, the test also returns when the distance is already NaN.
        if (!(distanceSq > 0.0f))
            return;
        const Vector3 direction = offset / std::sqrt(distanceSq);
        t.position += direction * speed.currentMove * Step;
        t.rotation = SlerpUnclamped(t.rotation, LookRotation(direction), speed.currentTurn * Step);
    };
    double elapsed = 0.0;
    for ([[maybe_unused]] auto _ : state)
    {
        // Advanced before the seeded jobs are built, so the first seed comes from 1/60 and each
        // later iteration passes a new time.
        elapsed += Step;
        const MoveRandomPointSystem::MoveJob point{
            Camera(), Ortho, Step, 1.0f, ScreenWidth, ScreenHeight, Engine::Xorshift::SeedFromTime(elapsed)};
        for (int kind = 0; kind < KindCount; ++kind)
        {
            Arrays& a = kinds[static_cast<std::size_t>(kind)];
            // Runs one kind's step over its entities in parallel. Each call writes only to entry i
            // of the kind's arrays, which is why there are no locks; a new step has to keep to
            // this.
            const auto run = [&](const auto& body) {
                Parallel::For(static_cast<int>(a.transforms.size()), [&](int i) {
                    body(a.transforms[static_cast<std::size_t>(i)], static_cast<std::size_t>(i));
                });
            };
            switch (static_cast<Kind>(kind))
            {
            case Kind::Direction:
                run([&](LocalTransform& t, std::size_t i) {
                    direction.Execute(t, a.directions[i], nullptr, a.speeds[i]);
                });
                break;
            case Kind::Planar:
                run([&](LocalTransform& t, std::size_t i) {
                    planar.Execute(t, a.planars[i], nullptr, a.speeds[i]);
                });
                break;
            case Kind::Forward:
                run([&](LocalTransform& t, std::size_t i) { forward.Execute(t, a.speeds[i]); });
                break;
            case Kind::Linear:
                run([&](LocalTransform& t, std::size_t i) { linear.Execute(t, a.speeds[i], a.linears[i]); });
                break;
            case Kind::Arc:
                run([&](LocalTransform& t, std::size_t i) { arc.Execute(t, a.arcs[i], a.speeds[i]); });
                break;
            case Kind::Flight:
                run([&](LocalTransform& t, std::size_t i) {
                    benchmark::DoNotOptimize(flight.Execute(t, a.flights[i]));
                });
                break;
            case Kind::Bounce:
                run([&](LocalTransform& t, std::size_t i) { bounce.Execute(t, a.bounces[i]); });
                break;
            case Kind::Orbit:
                run([&](LocalTransform& t, std::size_t i) { orbit.Execute(t, a.orbits[i], a.speeds[i]); });
                break;
            case Kind::Sinusoidal:
                run([&](LocalTransform& t, std::size_t i) { wave.Execute(a.waves[i], t); });
                break;
            case Kind::Swing:
                run([&](LocalTransform& t, std::size_t i) { swing.Execute(t, a.swings[i]); });
                break;
            case Kind::Turn:
                run([&](LocalTransform& t, std::size_t i) { turn.Execute(t, a.turns[i], a.speeds[i]); });
                break;
            case Kind::Oscillation:
                run([&](LocalTransform& t, std::size_t i) {
                    oscillation.Execute(t, a.oscillations[i], a.speeds[i]);
                });
                break;
            case Kind::RandomPoint:
                run([&](LocalTransform& t, std::size_t i) {
                    // There is no world here, so the entity is made from the array index, which
                    // gives each call of one step a different index.
                    point.Execute(Entity{static_cast<std::int32_t>(i), 1}, t, a.points[i], a.speeds[i]);
                });
                break;
            case Kind::Guide:
                run([&](LocalTransform& t, std::size_t i) { pursue(t, a.speeds[i]); });
                break;
            case Kind::Target:
                run([&](LocalTransform& t, std::size_t i) { approach(t, a.speeds[i]); });
                break;
            case Kind::Leader:
                run([&](LocalTransform& t, std::size_t i) {
                    MovePathComponent& path = a.paths[i];
                    path.time += Step;
                    t.position = MoveUtils::CalculatePathPosition(path, path.time);
                });
                break;
            case Kind::Follower:
            {
                // Followers read matrices, not transforms, and those were written at the end of
                // the previous iteration, so they trail their leader by one step. The minimum
                // keeps the index within the leaders' part; with 555 of each kind it changes
                // nothing.
                const Arrays& leaders = kinds[static_cast<std::size_t>(Kind::Leader)];
                run([&](LocalTransform& t, std::size_t i) {
                    t.position =
                        PositionOf(worlds[leaderOffset + std::min(i, leaders.transforms.size() - 1)]) +
                        Vector3(1.0f);
                });
                break;
            }
            case Kind::RandomLinear:
            {
                const MoveRandomLinearSystem::MoveJob wander{Step, Engine::Xorshift::SeedFromTime(elapsed)};
                run([&](LocalTransform& t, std::size_t i) {
                    if (const std::optional<std::uint8_t> anim = wander.Execute(
                            Entity{static_cast<std::int32_t>(i), 1}, t, a.wanderers[i], a.speeds[i]))
                        a.anims[i] = *anim;
                });
                break;
            }
            case Kind::Count:
                break;
            }
        }
        // A separate pass after every kind has moved. It walks the kinds in the order in which
        // leaderOffset was summed; if the two differed, followers would read other entities'
        // matrices.
        std::size_t offset = 0;
        for (const Arrays& a : kinds)
        {
            Parallel::For(static_cast<int>(a.transforms.size()), [&](int i) {
                worlds[offset + static_cast<std::size_t>(i)] =
                    a.transforms[static_cast<std::size_t>(i)].ToMatrix();
            });
            offset += a.transforms.size();
        }
        benchmark::DoNotOptimize(worlds.data());
    }
}

BENCHMARK(KindsBaseline)->Name("Move/Kinds/Baseline");
BENCHMARK(Kinds)->Name("Move/Kinds");

} // namespace
} // namespace Orvane
