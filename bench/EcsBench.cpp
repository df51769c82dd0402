/*
 * Measures the basic costs of the entity storage: walking components, random access by entity,
 * creating and destroying, and parallel loops. Each measurement is registered next to a baseline,
 * which is a plain array loop or, for the parallel case, the same code on one thread. Field builds
 * the entities for the iterating, lookup and parallel cases, while the creation cases start from
 * an empty EntityManager and leave none of their entities behind. Setup lies outside the timed
 * loops.
 */
#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"

#include <benchmark/benchmark.h>
#include <numeric>
#include <random>

namespace Orvane::Engine
{
namespace
{

constexpr int EntityCount = 100'000;
constexpr float DeltaTime = 0.02f;

struct Velocity
{
    Vector3 value{1.0f, 2.0f, 3.0f};
};

struct Lifetime
{
    float seconds = 0.0f;
};

template <int>
struct Switch
{
    static constexpr auto Kind = ComponentKind::Enableable;
};

static_assert(sizeof(LocalTransform) == 32 && sizeof(Velocity) == 12);

// entities has to stay the first member, since all and moving are initialised from it in
// declaration order. The constructor leaves both switches on the entities but turned off, and
// moving is iterated in that state.
struct Field
{
    EntityManager entities;
    std::vector<Entity> all =
        entities.Create(TypesOf<LocalTransform, Velocity, Switch<0>, Switch<1>>(), EntityCount);
    Query<LocalTransform, Velocity, Without<Switch<0>, Switch<1>>> moving{entities};

    Field()
    {
        for (const Entity entity : all)
        {
            entities.SetEnabled<Switch<0>>(entity, false);
            entities.SetEnabled<Switch<1>>(entity, false);
        }
    }
};

template <class T>
std::vector<T> Shuffled(std::vector<T> items)
{
    // The fixed seed gives equal permutations for equal lengths, so LookUp and IndexArray jump
    // about in the same order.
    std::ranges::shuffle(items, std::mt19937(1));
    return items;
}

void PlainLoop(benchmark::State& state)
{
    std::vector<LocalTransform> transforms(EntityCount);
    std::vector<Velocity> velocities(EntityCount);
    // Letting the pointers escape, with the ClobberMemory below, makes the compiler assume the
    // arrays are read, so the writes are not dropped.
    benchmark::DoNotOptimize(velocities.data());
    benchmark::DoNotOptimize(transforms.data());
    for ([[maybe_unused]] auto _ : state)
    {
        for (int i = 0; i < EntityCount; ++i)
            transforms[i].position += velocities[i].value * DeltaTime;
        benchmark::ClobberMemory();
    }
}

void Iterate(benchmark::State& state)
{
    const Field field;
    for ([[maybe_unused]] auto _ : state)
    {
        field.moving.ForEach([](LocalTransform& transform, const Velocity& velocity) {
            transform.position += velocity.value * DeltaTime;
        });
    }
}

void IndexArray(benchmark::State& state)
{
    std::vector<LocalTransform> transforms(EntityCount);
    benchmark::DoNotOptimize(transforms.data());
    std::vector<int> order(EntityCount);
    std::iota(order.begin(), order.end(), 0);
    order = Shuffled(order);
    for ([[maybe_unused]] auto _ : state)
    {
        float sum = 0.0f;
        for (const int index : order)
            sum += transforms[index].scale;
        benchmark::DoNotOptimize(+sum);
    }
}

void LookUp(benchmark::State& state)
{
    Field field;
    const Lookup<const LocalTransform> transforms(field.entities);
    const std::vector<Entity> order = Shuffled(field.all);
    for ([[maybe_unused]] auto _ : state)
    {
        float sum = 0.0f;
        for (const Entity entity : order)
            sum += transforms[entity].scale;
        benchmark::DoNotOptimize(+sum);
    }
}

// Births are played back before the query looks for them, and deaths are only recorded during
// ForEach, so no entity disappears under the running iteration. Each pass ends with no Lifetime
// entities left.
void CreateAndDestroyOneByOne(EntityManager& entities, const Query<Lifetime>& all)
{
    const CommandBuffer births;
    for (int i = 0; i < EntityCount; ++i)
        births.Create(LocalTransform{}, Velocity{}, Lifetime{});
    births.Playback(entities);

    const CommandBuffer deaths;
    all.ForEach([&](Entity entity) { deaths.Destroy(entity); });
    deaths.Playback(entities);
}

/// The first pass also takes the archetype's chunks and the recordings' pages from the system; it runs before
/// the timing, so that a run of a single iteration measures the steady cost as longer runs do.
void CreateDestroy(benchmark::State& state)
{
    EntityManager entities;
    const Query<Lifetime> all(entities);
    CreateAndDestroyOneByOne(entities, all);
    for ([[maybe_unused]] auto _ : state)
        CreateAndDestroyOneByOne(entities, all);
}

/// Creations in blocks of a thousand, each block destroyed by a query, until as many entities as the other
/// benchmarks have came and went; an untimed first pass as above.
void CreateDestroyBulk(benchmark::State& state)
{
    constexpr int BlockSize = 1'000;
    EntityManager entities;
    const Query<Lifetime> all(entities);
    const auto pass = [&] {
        for (int block = 0; block < EntityCount / BlockSize; ++block)
        {
            const CommandBuffer births;
            for (int i = 0; i < BlockSize; ++i)
                births.Create(LocalTransform{}, Velocity{}, Lifetime{});
            births.Playback(entities);

            const CommandBuffer deaths;
            // One command takes the whole query instead of a thousand single ones; 100 blocks of
            // 1,000 make 100,000 entities a pass.
            deaths.Destroy(all);
            deaths.Playback(entities);
        }
    };
    pass();
    for ([[maybe_unused]] auto _ : state)
        pass();
}

/// About 100 ns of arithmetic an entity.
void Compute(benchmark::State& state, int threads)
{
    constexpr int Rounds = 28;

    const Field field;
    // The thread count outlives this function, so it is put back for the benchmarks that follow.
    const int before = Parallel::ThreadCount();
    Parallel::SetThreadCount(threads);
    for ([[maybe_unused]] auto _ : state)
    {
        // With x 1 and y 2 the step is sqrt(2 * scale + 1), which settles near 2.414, so repeated
        // iterations do not overflow. Each round needs the result of the one before.
        field.moving.ForEachParallel([](LocalTransform& transform, const Velocity& velocity) {
            for (int round = 0; round < Rounds; ++round)
                transform.scale = std::sqrt(transform.scale * velocity.value.y + velocity.value.x);
        });
    }
    Parallel::SetThreadCount(before);
}

BENCHMARK(Iterate)->Name("Ecs/Iterate");
BENCHMARK(PlainLoop)->Name("Ecs/Iterate/Baseline");
BENCHMARK(LookUp)->Name("Ecs/Lookup");
BENCHMARK(IndexArray)->Name("Ecs/Lookup/Baseline");
BENCHMARK(CreateDestroy)->Name("Ecs/CreateDestroy");
// Creation is set against the same plain pass over 100,000 array elements, not against an
// allocation loop.
BENCHMARK(PlainLoop)->Name("Ecs/CreateDestroy/Baseline");
BENCHMARK(CreateDestroyBulk)->Name("Ecs/CreateDestroy/Bulk");
BENCHMARK(PlainLoop)->Name("Ecs/CreateDestroy/Bulk/Baseline");
BENCHMARK_CAPTURE(Compute, eight, 8)->Name("Ecs/Parallel");
BENCHMARK_CAPTURE(Compute, one, 1)->Name("Ecs/Parallel/Baseline");

} // namespace
} // namespace Orvane::Engine
