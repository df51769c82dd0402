/*
 * Times the search for each finder's nearest opponent among 10,000 targets, once through the
 * quadrant system in an entity world and once over plain arrays. Both draw finders from seed 1 and
 * targets from seed 2, so they work on the same positions and teams. Everything is placed before
 * the timed loop. In each iteration the plain version rebuilds its grid and then searches it,
 * while the other runs one update of the system.
 */
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Matrix.h"
#include "game/ground/GameGroups.h"
#include "game/targets/QuadrantSystem.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <limits>
#include <random>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int TargetCount = 10'000;
constexpr float FieldSide = 1000.0f;
constexpr float Range = 100.0f;
// With a field side of 1000 this makes 20 cells a side, 400 in all.
constexpr int CellSize = 50;

struct Placed
{
    Vector3 position;
    std::uint8_t team = 0;
};

/// Spread over the field on x and z, of teams 1 and 2 in turn.
std::vector<Placed> Spread(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(0.0f, FieldSide);
    std::vector<Placed> placed(static_cast<std::size_t>(count));
    // A braced list is evaluated left to right, so x is drawn before z and a seed gives the same
    // placement on each call.
    for (std::size_t i = 0; i < placed.size(); ++i)
        placed[i] = {{spread(random), 0.0f, spread(random)}, static_cast<std::uint8_t>(1 + i % 2)};
    return placed;
}

Matrix4 At(const Vector3& position)
{
    return TRS(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f));
}

/// A uniform grid of the same cells, filled by counting, and the same nearest search over the 3 × 3 block,
/// over plain arrays, on as many threads as the system's loops use.
void QuadrantBaseline(benchmark::State& state)
{
    const std::vector<Placed> finders = Spread(static_cast<int>(state.range(0)), 1);
    const std::vector<Placed> targets = Spread(TargetCount, 2);
    constexpr int Side = static_cast<int>(FieldSide) / CellSize;
    // One entry more than there are cells, so that `cellStart[c + 1]` also ends the last cell.
    std::vector<int> cellStart(Side * Side + 1);
    std::vector<int> cellOf(targets.size());
    std::vector<int> order(targets.size());
    std::vector<int> found(finders.size());
    // Cells are numbered row by row along x: x 120 and z 60 give column 2 of row 1, cell 22. The
    // clamp keeps a position on the far edge, where 1000 / 50 is 20, in column 19.
    const auto cellIndex = [](const Vector3& position) {
        const int x = std::clamp(static_cast<int>(std::floor(position.x / CellSize)), 0, Side - 1);
        const int z = std::clamp(static_cast<int>(std::floor(position.z / CellSize)), 0, Side - 1);
        return z * Side + x;
    };
    for ([[maybe_unused]] auto _ : state)
    {
        std::ranges::fill(cellStart, 0);
        for (std::size_t i = 0; i < targets.size(); ++i)
        {
            cellOf[i] = cellIndex(targets[i].position);
            // Counts go one slot ahead, so that the running sum below turns them into starts.
            // Counts of 2, 0 and 1 are stored as 0, 2, 0, 1 and become 0, 2, 2, 3: cell 1 is empty
            // and cell 2 holds entry 2.
            ++cellStart[static_cast<std::size_t>(cellOf[i]) + 1];
        }
        for (std::size_t c = 1; c < cellStart.size(); ++c)
            cellStart[c] += cellStart[c - 1];
        // The fill advances a copy, because the search still needs the starts in `cellStart`.
        std::vector<int> next(cellStart.begin(), cellStart.end() - 1);
        for (std::size_t i = 0; i < targets.size(); ++i)
            order[static_cast<std::size_t>(next[static_cast<std::size_t>(cellOf[i])]++)] =
                static_cast<int>(i);

        // The body only reads the shared arrays and writes its own `found[f]`, so finders can run
        // on several threads without a lock.
        Parallel::For(static_cast<int>(finders.size()), [&](int f) {
            const Placed& finder = finders[static_cast<std::size_t>(f)];
            const int cell = cellIndex(finder.position);
            const int cx = cell % Side;
            const int cz = cell / Side;
            float nearest = std::numeric_limits<float>::max();
            int best = -1;
            for (int dz = -1; dz <= 1; ++dz)
            {
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int x = cx + dx;
                    const int z = cz + dz;
                    // Without this test a neighbour past the edge would wrap: column 20 of row 0
                    // has the index of column 0 in row 1.
                    if (x < 0 || x >= Side || z < 0 || z >= Side)
                        continue;
                    const std::size_t c = static_cast<std::size_t>(z) * Side + static_cast<std::size_t>(x);
                    for (int k = cellStart[c]; k < cellStart[c + 1]; ++k)
                    {
                        const Placed& target =
                            targets[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
                        if (target.team == finder.team)
                            continue;
                        const Vector3 d = target.position - finder.position;
                        const float distanceSq = d.z * d.z + (d.x * d.x + d.y * d.y);
                        // A target at exactly the range counts. Of two equally near, the first one
                        // met stays, and `best` remains -1 if none qualifies.
                        if (distanceSq <= Range * Range && distanceSq < nearest)
                        {
                            nearest = distanceSq;
                            best = order[static_cast<std::size_t>(k)];
                        }
                    }
                }
            }
            found[static_cast<std::size_t>(f)] = best;
        });
        benchmark::DoNotOptimize(found.data());
    }
    state.SetComplexityN(state.range(0));
}

/// One frame of the quadrant system: every finder gets its nearest opponent in range.
void Quadrant(benchmark::State& state)
{
    World world("Bench");
    QuadrantSystem& system = world.GetOrCreateSystem<QuadrantSystem>();
    EntityManager& entities = world.Entities();
    entities.Create(StaticParamComponent{.axis = AxisPair::XZ});
    std::uint32_t id = 0;
    for (const Placed& target : Spread(TargetCount, 2))
        entities.Create(LocalToWorld{At(target.position)}, QuadrantTargetTag{}, UniqueIDComponent{++id},
                        InfluenceTag{target.team});
    for (const Placed& finder : Spread(static_cast<int>(state.range(0)), 1))
        entities.Create(LocalToWorld{At(finder.position)}, QuadrantFindTag{}, QuadrantFindComponent{Range},
                        InfluenceTag{finder.team}, TargetComponent{});
    world.SetTime({1.0, 1.0f / 60.0f});
    for ([[maybe_unused]] auto _ : state)
        system.Update();
    state.SetComplexityN(state.range(0));
}

// Wall time, since the default CPU time covers the main thread alone and would miss work done on
// other threads.
BENCHMARK(QuadrantBaseline)
    ->Name("Targets/Quadrant/Baseline")
    ->Arg(10'000)
    ->Arg(1'000)
    ->Arg(100'000)
    ->UseRealTime();
BENCHMARK(Quadrant)->Name("Targets/Quadrant")->Arg(10'000)->Arg(1'000)->Arg(100'000)->UseRealTime();

} // namespace
} // namespace Orvane
