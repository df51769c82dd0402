#include "kernel/core/time/TimerManager.h"

#include <benchmark/benchmark.h>

namespace Orvane
{
namespace
{

/// A tick with nothing due, which must not depend on how many timers are pending.
template <std::uint32_t PendingCount>
void IdleTick(benchmark::State& state)
{
    constexpr std::uint32_t hour = 3'600'000;
    for (std::uint32_t timer = 0; timer < PendingCount; ++timer)
        TimerManager::AddTimer(hour + timer, [] {});
    for ([[maybe_unused]] auto _ : state)
        TimerManager::Tick();
    TimerManager::Clear();
}

BENCHMARK(IdleTick<100'000>)->Name("Timers/IdleTick");
BENCHMARK(IdleTick<100>)->Name("Timers/IdleTick/Baseline");

} // namespace
} // namespace Orvane
