#include "game/flocking/BoidSystems.h"

#include "game/flocking/BoidUtils.h"
#include "game/ground/IdentityComponents.h"

#include "engine/ecs/Parallel.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/SynchronizationTimeManager.h"

#include <algorithm>
#include <boost/unordered/unordered_flat_map.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

// The keys of two filings are compared byte for byte.
static_assert(sizeof(BoidComponent) == 12 * sizeof(float), "no padding between the fields");

/// A school's key by value, equal where the keys are equal (a zero of either sign hashes alike).
struct SchoolHash
{
    std::size_t operator()(const BoidComponent& key) const
    {
        std::size_t hash = std::hash<std::int32_t>{}(key.classify);
        const auto mix = [&hash](std::size_t value) {
            hash ^= value + 0x9e3779b97f4a7c15u + (hash << 6) + (hash >> 2);
        };
        mix(std::hash<int>{}(static_cast<int>(key.moveAxis)));
        for (const float value :
             {key.obstacleDistance, key.obstacleForce, key.neighbourDistance, key.followSpeed,
              key.cohesionScale.x, key.cohesionScale.y, key.cohesionScale.z, key.initialPosition.x,
              key.initialPosition.y, key.initialPosition.z})
            mix(std::hash<float>{}(value));
        return hash;
    }
};

/// The schools of one frame: each boid's school and its index within it, by index in the boid query. The
/// order within a school is the query's, as a query narrowed to the school would give it; the schools are
/// numbered in the order of their first boids.
struct Schools
{
    std::vector<BoidComponent> keys;
    std::vector<int> counts;
    std::vector<int> schoolOf;
    std::vector<int> indexIn;
    boost::unordered_flat_map<BoidComponent, std::size_t, SchoolHash> numbers;
    /// The key of each boid of the last filing, by index in the query, and whether the schools are still
    /// those filed from them.
    std::vector<BoidComponent> boidKeys;
    bool filed = false;
    /// Counts the filings, so that what was looked up in one can be known to hold in the next.
    std::uint64_t filings = 0;

    /// Whether `boids` have the keys of the last filing, equal and in the same order: the filing is a
    /// function of those alone, as the schools' map compares them, so it would come out the same.
    bool AsFiled(const EntityQuery& boids) const
    {
        if (!filed || boidKeys.size() != static_cast<std::size_t>(boids.Count()))
            return false;
        bool same = true;
        boids.ForEach([this, &same](int queryIndex, const BoidComponent& key) {
            same = same && key == boidKeys[static_cast<std::size_t>(queryIndex)];
        });
        return same;
    }

    /// Files the boids of the frame, in the storage of the frames before. A frame whose boids have the keys
    /// of the last keeps its schools.
    void Fill(const EntityQuery& boids)
    {
        if (AsFiled(boids))
            return;
        filed = false;
        ++filings;
        keys.clear();
        counts.clear();
        numbers.clear();
        schoolOf.resize(static_cast<std::size_t>(boids.Count()));
        indexIn.resize(schoolOf.size());
        boidKeys.resize(schoolOf.size());
        // Every boid may have a school of its own, so the keys are found by hash, not by a search of the
        // list.
        // Boids of one school mostly come one after another: the last boid's school is tried before the hash.
        std::size_t last = 0;
        boids.ForEach([this, &last](int queryIndex, const BoidComponent& key) {
            // A key with a NaN equals no other, not even itself: its boid is a school of its own.
            std::size_t school = 0;
            if (!keys.empty() && key == keys[last])
            {
                school = last;
            }
            else
            {
                const bool comparable = key == key;
                const auto [found, added] =
                    comparable ? numbers.try_emplace(key, keys.size()) : std::pair(numbers.end(), true);
                school = comparable ? found->second : keys.size();
                if (added)
                {
                    keys.push_back(key);
                    counts.push_back(0);
                }
                last = school;
            }
            schoolOf[static_cast<std::size_t>(queryIndex)] = static_cast<int>(school);
            indexIn[static_cast<std::size_t>(queryIndex)] = counts[school]++;
            boidKeys[static_cast<std::size_t>(queryIndex)] = key;
        });
        filed = true;
    }

    std::size_t Count() const { return keys.size(); }
    /// The school of that key, if a boid has it.
    std::optional<std::size_t> Find(const BoidComponent& key) const
    {
        const auto found = numbers.find(key);
        return key == key && found != numbers.end() ? std::optional(found->second) : std::nullopt;
    }
    std::size_t Size(std::size_t school) const { return static_cast<std::size_t>(counts[school]); }
    std::size_t SchoolOf(int queryIndex) const
    {
        return static_cast<std::size_t>(schoolOf[static_cast<std::size_t>(queryIndex)]);
    }
    std::size_t IndexIn(int queryIndex) const
    {
        return static_cast<std::size_t>(indexIn[static_cast<std::size_t>(queryIndex)]);
    }
};

/// The target of a school: that of its first boid's target entity, else its end point, else the origin.
Vector3 SchoolTarget(const EntityManager& entities, const std::optional<TargetComponent>& first)
{
    if (!first)
        return Vector3(0.0f);
    if (first->entity && entities.Exists(first->entity))
        if (const LocalToWorld* world = entities.Find<LocalToWorld>(first->entity))
            return world->Position();
    return first->terminus;
}

void CarefulObstacles(const BoidObstacleQuery& obstacles, std::int32_t classify,
                      std::vector<BoidUtils::ObstacleData>& found)
{
    found.clear();
    obstacles.ForEach([&](const BoidObstacleComponent& obstacle, const LocalToWorld& world) {
        if (BoidUtils::Affects(obstacle, classify))
            found.push_back({.type = obstacle.collisionType,
                             .radiusSqr = obstacle.obstacleSize.x * obstacle.obstacleSize.x,
                             .position = world.Position(),
                             .size = obstacle.obstacleSize});
    });
}

void FastObstacles(const BoidObstacleQuery& obstacles, std::int32_t classify, std::vector<Vector3>& found)
{
    found.clear();
    obstacles.ForEach([&](const BoidObstacleComponent& obstacle, const LocalToWorld& world) {
        if (BoidUtils::Affects(obstacle, classify))
            found.push_back(world.Position());
    });
}

/// Per school, one target for all its boids, or one for each.
using SchoolTargets = std::vector<std::vector<Vector3>>;

const Vector3& TargetOf(const SchoolTargets& targets, std::size_t school, std::size_t index)
{
    const std::vector<Vector3>& own = targets[school];
    return own.size() == 1 ? own[0] : own[index];
}

/// What the careful passes of a frame work on. Each school's boids take one stretch of the lists, in the
/// order of the schools, so that a frame of many small schools keeps its data together; schools of one
/// classification share the list of their obstacles.
struct CarefulPasses
{
    /// Where each school's stretch begins, and after them where the last one ends.
    std::vector<std::size_t> firsts;
    /// Each place's school.
    std::vector<std::size_t> schoolAt;
    /// Each school's list of obstacles, the list of each classification of the frame, and the lists.
    std::vector<std::size_t> obstaclesOf;
    boost::unordered_flat_map<std::int32_t, std::size_t> listOf;
    std::vector<std::vector<BoidUtils::ObstacleData>> obstacles;
    std::vector<BoidUtils::CellData> cellDatas;
    std::vector<char> existObstacles;
    std::vector<Vector3> cellAvoidances;
    std::vector<Vector3> evaluatesVelocities;

    std::size_t At(std::size_t school, std::size_t index) const { return firsts[school] + index; }
    std::span<const BoidUtils::CellData> CellsOf(std::size_t school) const
    {
        return std::span(cellDatas).subspan(firsts[school], firsts[school + 1] - firsts[school]);
    }
};

/// What the fast pass of one school works on.
struct FastSchool
{
    BoidUtils::FastCells cells;
    std::vector<std::uint32_t> keys;
    std::vector<Vector3> obstacles;
};

} // namespace

/// The schools of the targets' keys, by index in the target query, as found in one filing of the schools.
struct TargetSchools
{
    std::uint64_t filing = 0;
    std::vector<BoidComponent> keys;
    std::vector<std::optional<std::size_t>> schools;
    std::vector<bool> known;
};

/// What a schooling system works on in a frame, kept from frame to frame so that a frame allocates nothing
/// that the one before had room for.
struct SchoolFrame
{
    Schools schools;
    TargetSchools targetSchools;
    CarefulPasses careful;
    std::vector<FastSchool> fast;
    SchoolTargets targets;
};

namespace
{

/// The careful passes of every school. Schools share nothing but the obstacles, which nothing writes.
void CarefulSchools(const EntityQuery& boids, SchoolFrame& frame, const BoidObstacleQuery& obstacleQuery,
                    float deltaTime)
{
    const Schools& schools = frame.schools;
    const SchoolTargets& targets = frame.targets;
    CarefulPasses& passes = frame.careful;
    passes.firsts.resize(schools.Count() + 1);
    passes.obstaclesOf.resize(schools.Count());
    passes.listOf.clear();
    std::size_t lists = 0;
    std::size_t places = 0;
    for (std::size_t s = 0; s < schools.Count(); ++s)
    {
        passes.firsts[s] = places;
        places += schools.Size(s);
        // The obstacles of a classification are the same for every school of it: nothing writes them here.
        const auto [found, added] = passes.listOf.try_emplace(schools.keys[s].classify, lists);
        if (added)
        {
            if (passes.obstacles.size() <= lists)
                passes.obstacles.emplace_back();
            CarefulObstacles(obstacleQuery, schools.keys[s].classify, passes.obstacles[lists]);
            ++lists;
        }
        passes.obstaclesOf[s] = found->second;
    }
    passes.firsts[schools.Count()] = places;
    passes.schoolAt.resize(places);
    for (std::size_t s = 0; s < schools.Count(); ++s)
        std::fill(passes.schoolAt.begin() + static_cast<std::ptrdiff_t>(passes.firsts[s]),
                  passes.schoolAt.begin() + static_cast<std::ptrdiff_t>(passes.firsts[s + 1]), s);
    passes.cellDatas.resize(places);
    passes.existObstacles.assign(places, 0);
    passes.cellAvoidances.assign(places, Vector3(0.0f));
    passes.evaluatesVelocities.assign(places, Vector3(0.0f));
    boids.ForEachParallel([&](int queryIndex, const LocalTransform& transform) {
        const std::size_t s = schools.SchoolOf(queryIndex);
        const BoidMovementAxis axis = schools.keys[s].moveAxis;
        passes.cellDatas[passes.At(s, schools.IndexIn(queryIndex))] = {
            BoidUtils::Flatten(transform.position, axis), BoidUtils::Flatten(transform.Forward(), axis)};
    });
    // Each boid is weighed against its own school and the obstacles alone, so all of them go in one loop.
    Parallel::For(static_cast<int>(places), [&](int i) {
        const auto place = static_cast<std::size_t>(i);
        const std::size_t s = passes.schoolAt[place];
        const std::size_t at = place - passes.firsts[s];
        const BoidComponent& key = schools.keys[s];
        passes.existObstacles[place] = BoidUtils::EvaluateCellVelocity(
            static_cast<int>(at), passes.CellsOf(s), passes.obstacles[passes.obstaclesOf[s]],
            TargetOf(targets, s, at), key.neighbourDistance, key.obstacleForce, key.cohesionScale,
            passes.cellAvoidances[place], passes.evaluatesVelocities[place]);
    });
    boids.ForEachParallel(
        [&](int queryIndex, LocalTransform& transform, CellComponent& cell, SpeedComponent& speed) {
            const std::size_t place = passes.At(schools.SchoolOf(queryIndex), schools.IndexIn(queryIndex));
            BoidUtils::CarefulSteer(deltaTime, passes.existObstacles[place] != 0,
                                    passes.cellAvoidances[place], passes.evaluatesVelocities[place],
                                    passes.cellDatas[place], transform, cell, speed);
        });
}

/// The fast passes of every school.
void FastSchools(const EntityQuery& boids, SchoolFrame& frame, const BoidObstacleQuery& obstacleQuery,
                 float deltaTime)
{
    const Schools& schools = frame.schools;
    const SchoolTargets& targets = frame.targets;
    std::vector<FastSchool>& passes = frame.fast;
    passes.resize(schools.Count());
    for (std::size_t s = 0; s < schools.Count(); ++s)
    {
        const std::size_t n = schools.Size(s);
        FastSchool& pass = passes[s];
        pass.cells.cellCount.assign(n, 1);
        pass.cells.cellIndices.assign(n, 0);
        pass.cells.cellVelocities.assign(n, Vector3(0.0f));
        pass.cells.cellSeparation.assign(n, Vector3(0.0f));
        pass.cells.cellAlignment.assign(n, Vector3(0.0f));
        pass.cells.cellObstaclePosIndex.assign(n, 0);
        pass.cells.cellObstacleDistance.assign(n, 0.0f);
        pass.keys.assign(n, 0);
        FastObstacles(obstacleQuery, schools.keys[s].classify, pass.obstacles);
    }
    boids.ForEachParallel([&](int queryIndex, const LocalTransform& transform) {
        const std::size_t s = schools.SchoolOf(queryIndex);
        const BoidComponent& key = schools.keys[s];
        const std::size_t at = schools.IndexIn(queryIndex);
        passes[s].keys[at] = BoidUtils::InitialCell(passes[s].cells, static_cast<int>(at), transform,
                                                    key.moveAxis, 1.0f / key.neighbourDistance);
    });
    Parallel::For(
        static_cast<int>(schools.Count()),
        [&](int s) {
            FastSchool& pass = passes[static_cast<std::size_t>(s)];
            BoidUtils::MergeCells(pass.cells, pass.keys, pass.obstacles);
        },
        1);
    boids.ForEachParallel([&](int queryIndex, LocalTransform& transform, SpeedComponent& speed) {
        const std::size_t s = schools.SchoolOf(queryIndex);
        const std::size_t at = schools.IndexIn(queryIndex);
        BoidUtils::FastSteer(deltaTime, schools.keys[s].obstacleDistance, TargetOf(targets, s, at),
                             static_cast<int>(at), passes[s].cells, passes[s].obstacles, transform, speed);
    });
}

/// Each school's target, as its first boid names it.
void FocusTargets(const EntityManager& entities, const EntityQuery& targetQuery, SchoolFrame& frame)
{
    const Schools& schools = frame.schools;
    // One pass over the targets for all schools: a school may be a single boid.
    std::vector<std::optional<TargetComponent>> firsts(schools.Count());
    // A target whose key is that of its place in the last frame has that frame's school while
    // the schools are the same.
    TargetSchools& found = frame.targetSchools;
    const auto count = static_cast<std::size_t>(targetQuery.Count());
    if (found.filing != schools.filings || found.keys.size() != count)
    {
        found.filing = schools.filings;
        found.keys.resize(count);
        found.schools.resize(count);
        found.known.assign(count, false);
    }
    targetQuery.ForEach([&](int queryIndex, const BoidComponent& key, const TargetComponent& target) {
        const auto at = static_cast<std::size_t>(queryIndex);
        if (!found.known[at] || key != found.keys[at])
        {
            found.keys[at] = key;
            found.schools[at] = schools.Find(key);
            found.known[at] = true;
        }
        const std::optional<std::size_t> school = found.schools[at];
        if (school && !firsts[*school])
            firsts[*school] = target;
    });
    frame.targets.resize(firsts.size());
    for (std::size_t s = 0; s < firsts.size(); ++s)
        frame.targets[s].assign(1, SchoolTarget(entities, firsts[s]));
}

/// Advances each scatter boid's path point and keeps the points, by school and index in it.
void PathTargets(const EntityQuery& boids, SchoolFrame& frame, float realTime)
{
    const Schools& schools = frame.schools;
    SchoolTargets& targets = frame.targets;
    targets.resize(schools.Count());
    for (std::size_t s = 0; s < schools.Count(); ++s)
        targets[s].assign(schools.Size(s), Vector3(0.0f));
    boids.ForEachParallel([&](int queryIndex, BoidLinearComponent& linear, const SpeedComponent& speed) {
        BoidUtils::FillTarget(linear, speed, realTime);
        targets[schools.SchoolOf(queryIndex)][schools.IndexIn(queryIndex)] = linear.position;
    });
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

FocusBoidSystem::FocusBoidSystem() : m_Frame(std::make_unique<SchoolFrame>()) {}
FocusBoidSystem::~FocusBoidSystem() = default;

void FocusBoidSystem::OnUpdate()
{
    m_Frame->schools.Fill(m_BoidQuery);
    FocusTargets(Entities(), m_TargetQuery, *m_Frame);
    CarefulSchools(m_BoidQuery, *m_Frame, m_ObstacleQuery, BoidUtils::StepTime(Time().deltaTime));
}

FocusFastBoidSystem::FocusFastBoidSystem() : m_Frame(std::make_unique<SchoolFrame>()) {}
FocusFastBoidSystem::~FocusFastBoidSystem() = default;

void FocusFastBoidSystem::OnUpdate()
{
    m_Frame->schools.Fill(m_BoidQuery);
    FocusTargets(Entities(), m_TargetQuery, *m_Frame);
    FastSchools(m_BoidQuery, *m_Frame, m_ObstacleQuery, BoidUtils::StepTime(Time().deltaTime));
}

ScatterBoidSystem::ScatterBoidSystem() : m_Frame(std::make_unique<SchoolFrame>()) {}
ScatterBoidSystem::~ScatterBoidSystem() = default;

void ScatterBoidSystem::OnUpdate()
{
    m_Frame->schools.Fill(m_BoidQuery);
    PathTargets(m_BoidQuery, *m_Frame, FrameTime::UnscaledNow());
    CarefulSchools(m_BoidQuery, *m_Frame, m_ObstacleQuery, BoidUtils::StepTime(Time().deltaTime));
}

ScatterFastBoidSystem::ScatterFastBoidSystem() : m_Frame(std::make_unique<SchoolFrame>()) {}
ScatterFastBoidSystem::~ScatterFastBoidSystem() = default;

void ScatterFastBoidSystem::OnUpdate()
{
    m_Frame->schools.Fill(m_BoidQuery);
    PathTargets(m_BoidQuery, *m_Frame, FrameTime::UnscaledNow());
    FastSchools(m_BoidQuery, *m_Frame, m_ObstacleQuery, BoidUtils::StepTime(Time().deltaTime));
}

} // namespace Orvane
