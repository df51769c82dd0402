#include "bench/BenchWorlds.h"
#include "engine/ecs/World.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"

#include <benchmark/benchmark.h>
#include <numeric>

namespace Orvane
{

using namespace Engine;

namespace
{

/// Removes `state.range(0)` entities by unique id in one frame: the mailbox, the switch of `RemoveTag`, the
/// release and the destruction. The entities are made again, untimed, for each round.
void Remove(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // The core systems read the attribute table.
    const Bench::BenchContent content;
    EntityWorldManager::Initialize();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
    World& world = EntityWorldManager::GetWorld();
    world.AddSystem<EntityUniqueIDRemoveSystem, LastSystemGroup>();
    EntityManager& entities = world.Entities();
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(count));
    std::iota(ids.begin(), ids.end(), 1u);

    for ([[maybe_unused]] auto _ : state)
    {
        state.PauseTiming();
        for (const std::uint32_t id : ids)
            ReleaseManager::Born(entities, entities.Create(BaseTag{}, UniqueIDComponent{id}));
        state.ResumeTiming();

        EntityRemoveManager::Remove(ids);
        // The switches land at the end of the first simulation, the destruction comes in the next frame.
        for (int frame = 0; frame < 2; ++frame)
        {
            world.UpdateSimulation();
            world.UpdatePresentation();
        }
        benchmark::DoNotOptimize(entities.Count());
    }
    EntityWorldManager::Exit();
    SystemGroupManager::Exit();
}

BENCHMARK(Remove)->Name("World/Remove/Baseline")->Arg(1'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Remove)->Name("World/Remove")->Arg(10'000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Orvane
