/*
 * Runs the same work on one thread and on eight and demands equal results, so parallel loops and
 * command writers must hide how the work was divided. RunSwarm steps a whole world and returns its
 * entities as bytes, while RunCopies plays back a command buffer filled from a parallel loop. Both
 * set the thread count before their loops run. The later tests hold containers, exceptions and
 * background jobs to fixed values.
 */
#include "engine/ecs/Jobs.h"
#include "engine/ecs/ParallelContainers.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "tests/engine/ecs/TestComponents.h"

#include <gmock/gmock.h>
#include <latch>
#include <numeric>
#include <thread>

namespace Orvane::Engine
{
namespace
{

/// Entities drift, hit the first of their cell, breed and die, so any change of order shows in the result.
class SwarmSystem final : public System
{
    void OnUpdate() override
    {
        m_Cells.Clear();
        m_Swarm.ForEachParallel(
            [&](Entity entity, const Health& health) { m_Cells.Add(health.value % 97, entity); });

        const auto commands = EndOfSimulationCommands().Parallel();
        m_Swarm.ForEachParallel(
            [&](Entity entity, int queryIndex, Health& health, LocalTransform& transform) {
                // Find can be dereferenced unchecked: the loop above filed this entity under the
                // same key, and its health changes only below.
                const Entity leader = *m_Cells.Find(health.value % 97);
                // The appends share sort key 0, so the key alone can't order the hits one leader
                // receives, yet their order is part of the compared bytes.
                commands.Append(0, leader, Hit{health.value, entity});
                // Mixing in the leader and the query index carries a difference in order into
                // later frames.
                health.value = (health.value * 31 + leader.index + queryIndex) % 10007;
                transform.position.x += std::sin(static_cast<float>(health.value)) * Time().deltaTime;

                // The first match wins: 143, divisible by 11 and 13, breeds and doesn't die, while
                // 221, divisible by 13 and 17, dies.
                if (health.value % 11 == 0)
                    commands.Add(queryIndex, commands.Instantiate(queryIndex, entity), Parent{leader});
                else if (health.value % 13 == 0)
                    commands.Destroy(queryIndex, entity);
                else if (health.value % 17 == 0)
                    Entities().SetEnabled<DeadTag>(entity, true);
            });
    }

    Query<Health, LocalTransform, Without<DeadTag>> m_Swarm{*this};
    ParallelMultiMap<int, Entity> m_Cells;
};

std::string RunSwarm(int threads)
{
    Parallel::SetThreadCount(threads);
    World world("Swarm");
    EntityManager& entities = world.Entities();
    world.AddSystem<SwarmSystem, SimulationSystemGroup>();
    for (int i = 0; i < 3000; ++i)
    {
        const Entity entity =
            entities.Create(Health{i}, LocalTransform{}, LocalToWorld{}, Buffer<Hit>{}, DeadTag{});
        entities.SetEnabled<DeadTag>(entity, false);
    }
    for (int frame = 0; frame < 8; ++frame)
        world.Step(0.02f);

    std::string bytes;
    const auto write = [&](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    Query<Health, LocalToWorld, Hit>(entities).ForEach(
        [&](Entity entity, const Health& health, const LocalToWorld& matrix, const Buffer<Hit>& hits) {
            write(entity);
            write(health);
            write(matrix);
            write(entities.IsEnabled<DeadTag>(entity));
            std::ranges::for_each(hits, write);
        });
    return bytes;
}

TEST(ParallelTest, WorldEndsTheSameOnOneThreadAndOnEight)
{
    const std::string alone = RunSwarm(1);
    // Guards against two empty results, which would compare equal.
    EXPECT_GT(alone.size(), 100'000u);
    // EXPECT_EQ would print both long byte strings on failure.
    EXPECT_TRUE(RunSwarm(8) == alone);
}

/// Each entity asks for a copy of itself through a parallel writer; returns the copies' values in the order
/// of storage, and the entity of each placeholder.
std::pair<std::vector<Health>, std::vector<Entity>> RunCopies(int threads)
{
    Parallel::SetThreadCount(threads);
    EntityManager entities;
    // 7 and 3000 share no factor, so each value from 0 to 2999 occurs once, out of order: i = 429
    // gives 3003 % 3000 = 3.
    for (int i = 0; i < 3000; ++i)
        entities.Create(Health{i * 7 % 3000});
    const std::vector<Health> originals = Query<Health>(entities).ToComponents<Health>();

    const CommandBuffer commands;
    const ParallelCommands writer = commands.Parallel();
    // Sized beforehand, so each iteration writes a slot of its own and needs no lock.
    std::vector<Entity> made(3000);
    Query<Health>(entities).ForEachParallel([&](int queryIndex, const Health& health) {
        made[queryIndex] = writer.Create(queryIndex, Health{health.value + 10'000}, LocalTransform{});
    });
    // Playback replaces the placeholders in `made` with the created entities, which the checks
    // below look up.
    commands.Playback(entities, made);
    Parallel::SetThreadCount(Parallel::MaxThreads);

    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(entities.Get<Health>(made[i]).value, originals[i].value + 10'000);
    // The originals have no LocalTransform, so this query finds only the copies.
    return {Query<Health, LocalTransform>(entities).ToComponents<Health>(), made};
}

TEST(ParallelTest, CreationsOfManyThreadsPlayInTheOrderOfTheirKeys)
{
    const auto alone = RunCopies(1);
    EXPECT_EQ(RunCopies(8), alone);
    EXPECT_EQ(alone.first.front().value, 10'000);
}

TEST(ParallelTest, ContainersEndAsIfOneThreadHadRunTheLoops)
{
    ParallelList<int> list;
    ParallelMap<int, int> map;
    ParallelMultiMap<int, int> multiMap;
    const auto add = [&](int value) {
        list.Add(value);
        map.Add(value % 1000, value);
        multiMap.Add(value % 1000, value);
    };
    // The values run from 0 to 3001 without a gap: 0, then 1 to 2000, then 2001 to 3000 from the
    // nested loops (outer 99, i 9 gives 3000), then 3001.
    add(0);
    Parallel::For(2000, [&](int index) { add(1 + index); });
    Parallel::For(
        100,
        [&](int outer) {
            Parallel::For(
                10, [&](int i) { add(2001 + outer * 10 + i); }, 2);
        },
        3);
    add(3001);

    std::vector<int> expected(3002);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(list.Items(), expected);
    EXPECT_EQ(map.Count(), 1000);
    // Key 1 receives 1, 1001, 2001 and 3001; the map keeps the first, the multimap all four in
    // order.
    EXPECT_EQ(*map.Find(1), 1);
    EXPECT_EQ(map.Find(1000), nullptr);

    std::vector<int> values;
    for (const int value : multiMap.Values(1))
        values.push_back(value);
    EXPECT_THAT(values, testing::ElementsAre(1, 1001, 2001, 3001));
}

TEST(ParallelTest, EarliestExceptionReachesTheCallerAfterTheOtherBatches)
{
    std::atomic<int> finished = 0;
    const auto body = [&](int index) {
        if (index % 100 == 37)
            throw std::runtime_error(std::to_string(index));
        ++finished;
    };
    EXPECT_THAT([&] { Parallel::For(1000, body, 1); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("37")));
    // Ten indices throw, 37 to 937, and the other 990 still run; the caller gets the lowest,
    // whichever threw first in time.
    EXPECT_EQ(finished, 990);
}

TEST(ParallelTest, JobsRunInTheBackgroundAfterTheirDependency)
{
    struct Multiply
    {
        SharedArray<int> values;
        void Execute(int index) const { values[index] *= index; }
    };

    const SharedArray<int> values(1000);
    std::latch gate(1);
    const JobHandle first = JobHandle::Start([&] {
        gate.wait();
        std::ranges::fill(values, 2);
    });
    const JobHandle second = ScheduleParallelJob(Multiply{values}, 1000, 16, first);
    EXPECT_FALSE(first.IsCompleted() || second.IsCompleted());

    gate.count_down();
    while (!second.IsCompleted())
        std::this_thread::yield();
    // 2 * 999 = 1998 shows that the fill came before the multiplication.
    EXPECT_EQ(values[999], 1998);

    JobHandle last;
    // values[0] starts at 2 * 0 = 0, and each job adds 1 only if it finds its own number there, so
    // 500 is reached only if the chain runs in order.
    for (int i = 0; i < 500; ++i)
        last = JobHandle::Start([=] { values[0] += values[0] == i; }, last);
    last.Complete();
    EXPECT_EQ(values[0], 500);
}

} // namespace
} // namespace Orvane::Engine
