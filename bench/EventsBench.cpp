/*
 * Times one event trigger among a hundred and one registered names, and beside it the same call
 * through a plain hash map of std::function. Both loops add one to a sum on every iteration. The
 * dispatcher is shared static state, so the benchmark that uses it initializes it before adding
 * listeners and calls Exit after the loop.
 */
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"

#include <benchmark/benchmark.h>

namespace Orvane
{

using namespace Engine;

namespace
{

/// About as many events as a running game has defined.
std::vector<std::string> EventNames()
{
    std::vector<std::string> names{std::string(Events::GuideEvent::ShowGuide)};
    for (int number = 0; number < 100; ++number)
        names.push_back(fmt::format("OtherEvent.Number{}", number));
    return names;
}

void Trigger(benchmark::State& state)
{
    std::int64_t sum = 0;
    const std::vector<std::string> names = EventNames();
    LogManager::LevelHideInfo();
    EventDispatcher::Initialize();
    for (const std::string& name : names)
        EventDispatcher::AddEventListener(name, Action<int>([&](int value) { sum += value; }));

    for ([[maybe_unused]] auto _ : state)
        EventDispatcher::TriggerEvent(names.front(), 1);

    // Every trigger passes 1, so 500 iterations must leave a sum of 500.
    if (sum != state.iterations())
        state.SkipWithError("The listener missed a trigger.");
    EventDispatcher::Exit();
}

void TriggerBaseline(benchmark::State& state)
{
    std::int64_t sum = 0;
    const std::vector<std::string> names = EventNames();
    std::unordered_map<std::string, std::function<void(int)>> listeners;
    for (const std::string& name : names)
        listeners[name] = [&](int value) { sum += value; };

    // The lookup by name stays inside the loop as part of the measured cost.
    for ([[maybe_unused]] auto _ : state)
        listeners.find(names.front())->second(1);

    benchmark::DoNotOptimize(sum);
}

BENCHMARK(Trigger)->Name("Events/Trigger");
BENCHMARK(TriggerBaseline)->Name("Events/Trigger/Baseline");

} // namespace
} // namespace Orvane
