#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/Parallel.h"
#include "engine/ecs/ParallelContainers.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/ecs/TestComponents.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <malloc.h>
#include <thread>
#include <vector>

namespace
{

std::atomic<long> allocationCount = 0;
std::atomic<long> bytesInUse = 0;

void* Counted(void* memory)
{
    ++allocationCount;
    bytesInUse += static_cast<long>(malloc_usable_size(memory));
    return memory;
}

[[gnu::noinline]] void Free(void* memory)
{
    bytesInUse -= static_cast<long>(malloc_usable_size(memory));
    std::free(memory);
}

} // namespace

// clang-format off
void* operator new(std::size_t size) { return Counted(std::malloc(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(std::malloc(size)); }
void* operator new(std::size_t size, std::align_val_t to) { return Counted(memalign(std::size_t(to), size)); }
void operator delete(void* memory) noexcept { Free(memory); }
void operator delete(void* memory, std::size_t) noexcept { Free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { Free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { Free(memory); }
// clang-format on

namespace Orvane::Engine
{
namespace
{

struct Velocity
{
    Vector3 value;
};

/// Replaces every entity in every frame, and looks each one up.
class ChurnSystem final : public System
{
    void OnUpdate() override
    {
        const CommandBuffer commands = EndOfSimulationCommands();
        m_Query.ForEachParallel([](LocalTransform& transform, const Velocity& velocity) {
            transform.position += velocity.value;
        });
        m_ByIndex.Clear();
        m_Query.ForEach([&](Entity entity, int queryIndex) {
            m_ByIndex.Add(queryIndex, entity);
            commands.Destroy(entity);
            commands.Add<EnemyTag>(commands.Create(m_Transforms[entity], Velocity{}, LocalToWorld{}));
        });
    }

    Query<LocalTransform, Velocity, Without<DeadTag>> m_Query{*this, Required};
    Lookup<const LocalTransform> m_Transforms{Entities()};
    ParallelMap<int, Entity> m_ByIndex;
};

/// The thread library starts its workers as work comes, and each allocates once when it joins; on a loaded
/// machine the last may come many frames late. Holds each thread that loops may use in one batch of a loop
/// until all of them are in, so that every one has joined; only a pool that hangs meets the limit.
void JoinEveryThread()
{
    const int threads = Parallel::ThreadCount();
    std::atomic<int> entered = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Parallel::ForBatches(threads, 1, [&](int, int) {
        ++entered;
        while (entered < threads && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    });
}

TEST(EntityMemoryTest, SteadyFrameAllocatesNothing)
{
    World world("Steady");
    world.AddSystem<ChurnSystem, SimulationSystemGroup>();
    world.Entities().Create(TypesOf<LocalTransform, Velocity>(), 2000);
    world.Entities().Create(LocalTransform{}, Parent{world.Entities().Create()});
    JoinEveryThread();
    // Steady means three quiet frames in a row, once the first frames have made what they keep.
    for (int frame = 0, quiet = 0; frame < 200 && quiet < 3; ++frame)
    {
        const long start = allocationCount;
        world.Step(0.02f);
        quiet = allocationCount == start ? quiet + 1 : 0;
    }

    const long before = allocationCount;
    for (int frame = 0; frame < 4; ++frame)
        world.Step(0.02f);
    EXPECT_EQ(allocationCount - before, 0);
    EXPECT_EQ(Query<EnemyTag>(world.Entities()).Count(), 2000);
}

TEST(EntityMemoryTest, EntitiesMadeInPlaceOfGoneOnesFillTheirBuffersWithoutAllocating)
{
    std::array<Entity, 200> bodies{};
    EntityManager entities;
    const auto frame = [&] {
        for (Entity& body : bodies)
        {
            entities.Destroy(body);
            body = entities.Create(TypesOf<LocalTransform, Hit>());
            for (int hit = 0; hit < 3; ++hit)
                entities.Get<Hit>(body).push_back(Hit{hit});
            entities.Add<EnemyTag>(body);
        }
    };
    for (int warm = 0; warm < 3; ++warm)
        frame();

    const long before = allocationCount;
    frame();
    EXPECT_EQ(allocationCount - before, 0);
    EXPECT_EQ(entities.Get<Hit>(bodies.back()).size(), 3u);
}

TEST(EntityMemoryTest, SteadyPhysicsStepAllocatesNothing)
{
    const ColliderBlob sphere =
        ColliderShape::Create(SphereGeometry{.radius = 0.6f}, {}, {CollisionResponse::CollideAndRaiseEvents});
    EntityManager entities;
    for (int x = 0; x < 200; ++x)
        entities.Create(BodyCollider{sphere}, LocalTransform{{x, 0, 0}}, BodyVelocity{{0, 0, 9}});
    PhysicsWorld physics(entities);
    for (int step = 0; step < 4; ++step)
        physics.Step(0.02f);

    const long before = allocationCount;
    for (int step = 0; step < 4; ++step)
        physics.Step(0.02f);
    EXPECT_EQ(allocationCount - before, 0);
    EXPECT_EQ(physics.CollisionEvents().size(), 199u);
}

TEST(EntityMemoryTest, ReleasedBuffersGiveBackTheRoomOfBurstsThatLaterFramesDoNotNeed)
{
    constexpr int buffers = 8;
    constexpr int burst = 20'000;
    constexpr int none = -1;
    EntityManager entities;
    const Entity target = entities.Create(Health{});
    // Buffers that are alive together record in recordings of their own, which go back to the pool in turn.
    // The burst moves from buffer to buffer, and so from recording to recording.
    const auto frame = [&](int large) {
        const std::array<CommandBuffer, buffers> frameBuffers;
        for (int index = 0; index < buffers; ++index)
        {
            for (int command = 0; command < (index == large ? burst : 1); ++command)
                frameBuffers[static_cast<std::size_t>(index)].Set(target, Health{command});
        }
        for (const CommandBuffer& commands : frameBuffers)
            commands.Playback(entities);
    };

    const long before = bytesInUse;
    frame(0);
    const long oneBurst = bytesInUse - before;
    for (int large = 1; large < 2 * buffers; ++large)
        frame(large % buffers);
    for (int quiet = 0; quiet < 50; ++quiet)
        frame(none);
    EXPECT_LT(bytesInUse - before, oneBurst / 2);
    // A steady frame still allocates nothing.
    const long allocations = allocationCount;
    frame(none);
    EXPECT_EQ(allocationCount - allocations, 0);
}

TEST(EntityMemoryTest, AMakerThatKeepsItsRecordingHoldsItsRoomOnce)
{
    constexpr int burst = 20'000;
    EntityManager entities;
    const Entity target = entities.Create(Health{});
    // Every frame, a large maker and a small one record and play back in that order. From the pool alone,
    // the one released first comes out last, and the two recordings would take the large maker's commands
    // in turn, each keeping room for them.
    CommandKeeper large;
    CommandKeeper small;
    const auto frame = [&] {
        const CommandBuffer first(large);
        const CommandBuffer second(small);
        for (int command = 0; command < burst; ++command)
            first.Set(target, Health{command});
        second.Set(target, Health{-1});
        first.Playback(entities);
        second.Playback(entities);
    };

    const long before = bytesInUse;
    frame();
    const long oneBurst = bytesInUse - before;
    for (int later = 0; later < 20; ++later)
        frame();
    EXPECT_EQ(entities.Get<Health>(target).value, -1);
    EXPECT_LT(bytesInUse - before, oneBurst * 5 / 4);
    const long allocations = allocationCount;
    frame();
    EXPECT_EQ(allocationCount - allocations, 0);
}

TEST(EntityMemoryTest, LanesThatRecordNothingLaterGiveBackTheRoomOfTheirBurst)
{
    constexpr int burst = 20'000;
    const int threadsBefore = Parallel::ThreadCount();
    Parallel::SetThreadCount(8);
    EntityManager entities;
    const std::vector<Entity> all = entities.Create(TypesOf<Health>(), burst);
    const Query<Health> query(entities);
    const auto quietBuffer = [&](int value) {
        const CommandBuffer commands;
        commands.Set(all.front(), Health{value});
        commands.Playback(entities);
    };

    // The pool's recordings may still hold the room of earlier bursts of this process; the one that the
    // buffers here draw is brought to what quiet uses keep first, as the quiet buffers after the burst do.
    for (int quiet = 0; quiet < 50; ++quiet)
        quietBuffer(quiet);
    // What a recording holds for a buffer of one command on this thread, before any burst.
    const long before = bytesInUse;
    quietBuffer(0);
    const long quietBytes = bytesInUse - before;
    // The burst fills the lanes of the loop's threads, as many as the scheduler lets take part; the buffers
    // after it record on this thread alone, into the same recording, which comes back from the pool.
    {
        const CommandBuffer commands;
        const ParallelCommands parallel = commands.Parallel();
        query.ForEachParallel(
            [&](Entity entity, int queryIndex) { parallel.Set(queryIndex, entity, Health{queryIndex}); });
        commands.Playback(entities);
    }
    const long burstBytes = bytesInUse - before - quietBytes;
    for (int quiet = 0; quiet < 50; ++quiet)
        quietBuffer(quiet);
    Parallel::SetThreadCount(threadsBefore);

    EXPECT_EQ(entities.Get<Health>(all.front()).value, 49);
    EXPECT_EQ(entities.Get<Health>(all.back()).value, burst - 1);
    // The recording keeps the order in which it played its largest burst back: two lists of a pointer for
    // each command, the first grown by doubling. Of the lanes' room, which is several times that however
    // many threads took part, nothing stays.
    constexpr long orderBytes = 3L * burst * static_cast<long>(sizeof(void*));
    ASSERT_GT(burstBytes, 2 * orderBytes);
    EXPECT_LE(bytesInUse - before - quietBytes, orderBytes);
}

TEST(EntityMemoryTest, StorageTakesAtMost32BytesAnEntityBeyondItsComponents)
{
    constexpr long ComponentBytes = sizeof(LocalTransform) + sizeof(Velocity);
    static_assert(ComponentBytes == 32 + 12);

    const long before = bytesInUse;
    EntityManager entities;
    for (long count = 1; count <= 100'000; ++count)
    {
        entities.Create(LocalTransform{}, Velocity{}, DeadTag{});
        if (count >= 10'000)
        {
            ASSERT_LE(bytesInUse - before, count * (ComponentBytes + 32)) << count;
        }
    }
}

} // namespace
} // namespace Orvane::Engine
