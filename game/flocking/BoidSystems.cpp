#include "game/flocking/BoidSystems.h"

#include "game/flocking/BoidUtils.h"
#include "game/ground/IdentityComponents.h"

#include "engine/ecs/Parallel.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/SynchronizationTimeManager.h"

#include <string>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The school keys present, in the order in which the query meets them.
std::vector<BoidComponent> SchoolsOf(const EntityQuery& boids)
{
    std::vector<BoidComponent> schools;
    boids.ForEach([&schools](const BoidComponent& school) {
        if (std::ranges::find(schools, school) == schools.end())
            schools.push_back(school);
    });
    return schools;
}

/// The target of a school: that of its first boid's target entity, else its end point, else the origin.
Vector3 SchoolTarget(const EntityManager& entities, const EntityQuery& targets, const BoidComponent& school)
{
    const std::vector<TargetComponent> found = targets.Where(school).ToComponents<TargetComponent>();
    if (found.empty())
        return Vector3(0.0f);
    const TargetComponent& first = found.front();
    if (first.entity && entities.Exists(first.entity))
        if (const LocalToWorld* world = entities.Find<LocalToWorld>(first.entity))
            return world->Position();
    return first.terminus;
}

std::vector<BoidUtils::ObstacleData> CarefulObstacles(const BoidObstacleQuery& obstacles,
                                                      std::int32_t classify)
{
    std::vector<BoidUtils::ObstacleData> found;
    obstacles.ForEach([&](const BoidObstacleComponent& obstacle, const LocalToWorld& world) {
        if (BoidUtils::Affects(obstacle, classify))
            found.push_back({.type = obstacle.collisionType,
                             .radiusSqr = obstacle.obstacleSize.x * obstacle.obstacleSize.x,
                             .position = world.Position(),
                             .size = obstacle.obstacleSize});
    });
    return found;
}

std::vector<Vector3> FastObstacles(const BoidObstacleQuery& obstacles, std::int32_t classify)
{
    std::vector<Vector3> found;
    obstacles.ForEach([&](const BoidObstacleComponent& obstacle, const LocalToWorld& world) {
        if (BoidUtils::Affects(obstacle, classify))
            found.push_back(world.Position());
    });
    return found;
}

/// The careful pass of one school; `targets` has one target per boid, or one for all.
void CarefulSchool(const EntityQuery& school, const BoidComponent& key,
                   const BoidObstacleQuery& obstacleQuery, std::span<const Vector3> targets, float deltaTime)
{
    const auto n = static_cast<std::size_t>(school.Count());
    std::vector<BoidUtils::CellData> cellDatas(n);
    school.ForEachParallel([&](int i, const LocalTransform& transform) {
        cellDatas[static_cast<std::size_t>(i)] = {BoidUtils::Flatten(transform.position, key.moveAxis),
                                                  BoidUtils::Flatten(transform.Forward(), key.moveAxis)};
    });
    const std::vector<BoidUtils::ObstacleData> obstacles = CarefulObstacles(obstacleQuery, key.classify);

    std::vector<char> existObstacles(n, 0);
    std::vector<Vector3> cellAvoidances(n, Vector3(0.0f));
    std::vector<Vector3> evaluatesVelocities(n, Vector3(0.0f));
    Parallel::For(static_cast<int>(n), [&](int i) {
        const auto at = static_cast<std::size_t>(i);
        existObstacles[at] = BoidUtils::EvaluateCellVelocity(
            i, cellDatas, obstacles, targets.size() == 1 ? targets[0] : targets[at], key.neighbourDistance,
            key.obstacleForce, key.cohesionScale, cellAvoidances[at], evaluatesVelocities[at]);
    });

    school.ForEachParallel([&](int i, LocalTransform& transform, CellComponent& cell, SpeedComponent& speed) {
        const auto at = static_cast<std::size_t>(i);
        BoidUtils::CarefulSteer(deltaTime, existObstacles[at] != 0, cellAvoidances[at],
                                evaluatesVelocities[at], cellDatas[at], transform, cell, speed);
    });
}

/// The fast pass of one school; `targets` has one target per boid, or one for all.
void FastSchool(const EntityQuery& school, const BoidComponent& key, const BoidObstacleQuery& obstacleQuery,
                std::span<const Vector3> targets, float deltaTime)
{
    const auto n = static_cast<std::size_t>(school.Count());
    BoidUtils::FastCells cells{.cellCount = std::vector<std::int32_t>(n, 1),
                               .cellIndices = std::vector<std::int32_t>(n, 0),
                               .cellVelocities = std::vector<Vector3>(n, Vector3(0.0f)),
                               .cellSeparation = std::vector<Vector3>(n, Vector3(0.0f)),
                               .cellAlignment = std::vector<Vector3>(n, Vector3(0.0f)),
                               .cellObstaclePosIndex = std::vector<std::int32_t>(n, 0),
                               .cellObstacleDistance = std::vector<float>(n, 0.0f)};
    std::vector<std::uint32_t> keys(n, 0);
    const float inverseBoidRadius = 1.0f / key.neighbourDistance;
    school.ForEachParallel([&](int i, const LocalTransform& transform) {
        keys[static_cast<std::size_t>(i)] =
            BoidUtils::InitialCell(cells, i, transform, key.moveAxis, inverseBoidRadius);
    });
    const std::vector<Vector3> obstacles = FastObstacles(obstacleQuery, key.classify);
    BoidUtils::MergeCells(cells, keys, obstacles);

    school.ForEachParallel([&](int i, LocalTransform& transform, SpeedComponent& speed) {
        const Vector3& target = targets.size() == 1 ? targets[0] : targets[static_cast<std::size_t>(i)];
        BoidUtils::FastSteer(deltaTime, key.obstacleDistance, target, i, cells, obstacles, transform, speed);
    });
}

/// Advances each scatter boid's path point and returns the points, by index in the school.
std::vector<Vector3> PathTargets(const EntityQuery& school, float realTime)
{
    std::vector<Vector3> targets(static_cast<std::size_t>(school.Count()), Vector3(0.0f));
    school.ForEachParallel([&](int i, BoidLinearComponent& linear, const SpeedComponent& speed) {
        BoidUtils::FillTarget(linear, speed, realTime);
        targets[static_cast<std::size_t>(i)] = linear.position;
    });
    return targets;
}

/// The school-by-school frame of the steering systems.
template <class Pass>
void SteerSchools(const EntityQuery& boids, float worldDeltaTime, const Pass& pass)
{
    const float deltaTime = BoidUtils::StepTime(worldDeltaTime);
    for (const BoidComponent& key : SchoolsOf(boids))
    {
        const EntityQuery school = boids.Where(key);
        if (school.Count() == 0)
            continue;
        pass(school, key, deltaTime);
    }
}

} // namespace

void BoidGroupSystem::OnUpdate()
{
    EntityManager& entities = Entities();
    std::vector<Entity> consumed;
    for (const Entity group : m_Groups.ToEntities())
    {
        // Reads by value: the structural changes below move the group's components.
        const BoidLeaderComponent leader = entities.Get<BoidLeaderComponent>(group);
        BoidGroupComponent& groupData = entities.Get<BoidGroupComponent>(group);
        const BoidGroupComponent setup = groupData;
        // This pass is the group's holder of its properties; its cleanup component may hold another share.
        groupData.blob.reset();
        consumed.push_back(group);

        const Entity prototype = setup.cellEntity;
        const bool hasPrototype = prototype && entities.Exists(prototype);
        if (hasPrototype && std::ranges::find(consumed, prototype) == consumed.end())
            consumed.push_back(prototype);

        const int n = setup.cellCount;
        const std::size_t identifiesCount = setup.blob ? setup.blob->identifies.size() : 0;
        const std::size_t valuesCount = setup.blob ? setup.blob->values.size() : 0;
        if (n < 0 || identifiesCount != static_cast<std::size_t>(n) ||
            valuesCount != static_cast<std::size_t>(n))
        {
            LogManager::Error("Boid group is invalid: cell count " + std::to_string(n) + " with " +
                              std::to_string(identifiesCount) + " ids and " + std::to_string(valuesCount) +
                              " values");
            continue;
        }
        if (!hasPrototype)
        {
            LogManager::Error("Boid group has no cell prototype: " + ToString(group));
            continue;
        }

        const Entity leadEntity =
            leader.leadEntity && entities.Exists(leader.leadEntity) ? leader.leadEntity : Entity{};
        if (leadEntity)
        {
            entities.Add(leadEntity, LocalTransform{.position = setup.initialPosition});
            SpeedComponent speed;
            speed.currentMove = leader.speed;
            speed.currentTurn = 1.0f;
            speed.currentRate = 1.0f;
            speed.baseMove = leader.speed;
            speed.baseTurn = 1.0f;
            entities.Add(leadEntity, speed);
        }

        const BoidCellComponent* const ranges = entities.Find<BoidCellComponent>(prototype);
        const BoidMode mode = ranges ? ranges->boidMode : BoidMode::FocusTarget;
        switch (mode)
        {
        case BoidMode::FocusTargetFast:
            entities.Add<BoidFocusFastTag>(prototype);
            break;
        case BoidMode::ScatterTarget:
            entities.Add<BoidScatterTag>(prototype);
            break;
        case BoidMode::ScatterTargetFast:
            entities.Add<BoidScatterFastTag>(prototype);
            break;
        default:
            entities.Add<BoidFocusTag>(prototype);
            break;
        }
        entities.Add(prototype, UniqueIDComponent{});
        entities.Add(prototype, CellComponent{});
        entities.Add(prototype, LocalTransform{.position = setup.initialPosition});
        entities.Add(prototype, TimeToLiveComponent{.overTime = setup.overTime});
        if (mode == BoidMode::ScatterTarget || mode == BoidMode::ScatterTargetFast)
            entities.Add(prototype, BoidLinearComponent{.index = leader.index,
                                                        .time = leader.time,
                                                        .position = setup.initialPosition,
                                                        .blob = leader.blob});
        else
            entities.Add(prototype, TargetComponent{.entity = leadEntity, .terminus = leader.endPosition});

        const std::vector<Entity> cells = entities.Instantiate(prototype, n);
        const float serverTime = SynchronizationTimeManager::GetServerTime();
        const BoidGroupProperties& properties = *setup.blob;
        Parallel::For(n, [&](int i) {
            const Entity cell = cells[static_cast<std::size_t>(i)];
            const BoidCellComponent* const found = entities.Find<BoidCellComponent>(cell);
            const BoidCellComponent source = found ? *found : BoidCellComponent{};
            TimeToLiveComponent& life = entities.Get<TimeToLiveComponent>(cell);

            BoidRandom random(
                BoidRandom::Seed(static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(cell.index)));
            const Vector3 direction = random.Direction();
            const float animOffset = random.Range(source.animOffset);
            const float moveTime = random.Range(source.moveTimeLimit);
            const float scale = random.Range(source.scale);
            const float timeOffset = random.Range(source.timeOffset);

            BoidUtils::Place(entities.Get<LocalTransform>(cell), setup.initialPosition, setup.initialRadius,
                             direction, scale, source.initDirection);
            entities.Get<UniqueIDComponent>(cell).identify =
                properties.identifies[static_cast<std::size_t>(i)];
            life.overTime -= timeOffset;
            entities.Get<CellComponent>(cell) = CellComponent{.moveTimeLimit = serverTime + moveTime,
                                                              .animFactor = source.animFactor,
                                                              .animOffset = animOffset,
                                                              .scale = scale};
        });
    }
    entities.Destroy(consumed);
}

BoidAssistSystem::BoidAssistSystem()
{
    UpdateAfter<BoidGroupSystem>();
}

void BoidAssistSystem::OnUpdate()
{
    for (const Entity cell : m_Cells.ToEntities())
        Entities().Remove<BoidCellComponent>(cell);
}

void OtherCellSystem::OnUpdate()
{
    const float serverTime = SynchronizationTimeManager::GetServerTime();
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Replace.ForEachParallel([&](Entity entity, int queryIndex, const BoidCellComponent& source,
                                  LocalTransform& transform, TimeToLiveComponent& life) {
        BoidRandom random(BoidRandom::Seed(static_cast<std::uint32_t>(queryIndex) +
                                           static_cast<std::uint32_t>(entity.index)));
        const float animOffset = random.Range(source.animOffset);
        const float moveTime = random.Range(source.moveTimeLimit);
        const float scale = random.Range(source.scale);
        const float timeOffset = random.Range(source.timeOffset);
        commands.Add(queryIndex, entity,
                     CellComponent{.moveTimeLimit = serverTime + moveTime,
                                   .animFactor = source.animFactor,
                                   .animOffset = animOffset,
                                   .scale = scale});
        transform.scale = scale;
        life.overTime -= timeOffset;
        commands.Remove<BoidCellComponent>(queryIndex, entity);
    });
    m_Remove.ForEachParallel(
        [&](Entity entity, int queryIndex) { commands.Remove<BoidComponent>(queryIndex, entity); });
}

void FocusBoidSystem::OnUpdate()
{
    SteerSchools(m_BoidQuery, Time().deltaTime,
                 [this](const EntityQuery& school, const BoidComponent& key, float dt) {
                     const Vector3 target = SchoolTarget(Entities(), m_TargetQuery, key);
                     CarefulSchool(school, key, m_ObstacleQuery, std::span(&target, 1), dt);
                 });
}

void FocusFastBoidSystem::OnUpdate()
{
    SteerSchools(m_BoidQuery, Time().deltaTime,
                 [this](const EntityQuery& school, const BoidComponent& key, float dt) {
                     const Vector3 target = SchoolTarget(Entities(), m_TargetQuery, key);
                     FastSchool(school, key, m_ObstacleQuery, std::span(&target, 1), dt);
                 });
}

void ScatterBoidSystem::OnUpdate()
{
    const float realTime = FrameTime::UnscaledNow();
    SteerSchools(m_BoidQuery, Time().deltaTime,
                 [this, realTime](const EntityQuery& school, const BoidComponent& key, float dt) {
                     const std::vector<Vector3> targets = PathTargets(school, realTime);
                     CarefulSchool(school, key, m_ObstacleQuery, targets, dt);
                 });
}

void ScatterFastBoidSystem::OnUpdate()
{
    const float realTime = FrameTime::UnscaledNow();
    SteerSchools(m_BoidQuery, Time().deltaTime,
                 [this, realTime](const EntityQuery& school, const BoidComponent& key, float dt) {
                     const std::vector<Vector3> targets = PathTargets(school, realTime);
                     FastSchool(school, key, m_ObstacleQuery, targets, dt);
                 });
}

} // namespace Orvane
