#include "bench/BenchMemory.h"
#include "bench/SampleMatch.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/ground/BulletTag.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldLayout.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fmt/format.h>
#include <malloc.h>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

namespace Orvane::Bench
{
namespace
{

using namespace Engine;

/// What the last frame had on the field, so that both sides of the pair can be seen to run the same match at
/// their sizes.
void CountField(benchmark::State& state)
{
    std::size_t instances = 0;
    for (const DrawCall& draw : Graphics::LastDraws())
        instances += draw.matrices.size();
    state.counters["drawn"] = static_cast<double>(instances);
    state.counters["identified"] = static_cast<double>(CountOf(ComponentType::Of<UniqueIDComponent>()));
    state.counters["bullets"] = static_cast<double>(CountOf(ComponentType::Of<BulletParamComponent>()));
    state.counters["bars"] = static_cast<double>(CountOf(ComponentType::Of<HealthComponent>()));
    state.counters["fallen"] = static_cast<double>(CountOf(ComponentType::Of<DieTag>()));
    state.counters["cells"] = static_cast<double>(CountOf(ComponentType::Of<GridCellComponent>()));
}

/// What a frame of the match does: the contacts of the physics step a unit, those with a bullet a bullet in
/// flight, the targets in a turret's view, and the share of the bullets made up for.
struct MatchCounts
{
    double contacts = 0.0;
    double pairs = 0.0;
    double views = 0.0;
    double turnover = 0.0;
};

/// The frames over which a match is counted: a second, three rounds, which holds one volley of the turrets.
/// They fire together, a little more than a second apart, and most of the bullets' contacts with the units
/// come in the frames just after a volley: a round holds them or not.
constexpr int mc_CountFrames = 3 * mc_MatchRound;

/// One frame of the match, shown in `window` where there is one, as the client shows its frames.
void PlayFrame(Match& match, Window* window)
{
    if (window)
        window->PollEvents();
    match.Frame();
    if (window)
        window->Present();
}

/// What the match, at `size` on each of its fields, does a frame over the next second, so that the sides of a
/// pair can be seen to be the same match at two sizes: both count the same frames of their match.
MatchCounts CountMatch(Match& match, const MatchSize& size, Window* window)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    double contacts = 0.0;
    double bulletPairs = 0.0;
    double bullets = 0.0;
    double views = 0.0;
    double fired = 0.0;
    std::unordered_set<Entity> flying;
    for (int frame = 0; frame < mc_CountFrames; ++frame)
    {
        // A bullet that struck something is gone by the end of the frame: the bullets of a frame's contacts
        // are those in flight when it began and those still in flight at its end.
        flying.clear();
        EntityQuery(entities, QueryDescription{.all = {ComponentType::Of<BulletTag>()}})
            .ForEach([&](Entity bullet) { flying.insert(bullet); });
        PlayFrame(match, window);
        const auto isBullet = [&](Entity entity) {
            return flying.contains(entity) || entities.Has<BulletTag>(entity);
        };
        const auto count = [&](const auto& events) {
            for (const ContactEvent& event : events)
            {
                contacts += 1.0;
                if (isBullet(event.entityA) || isBullet(event.entityB))
                    bulletPairs += 1.0;
            }
        };
        if (const PhysicsWorld* const physics = PhysicsWorld::Of(EntityWorldManager::GetWorld()))
        {
            count(physics->CollisionEvents());
            count(physics->TriggerEvents());
        }
        bullets += static_cast<double>(CountOf(ComponentType::Of<BulletParamComponent>()));
        Query<const Buffer<BuildingTargetBufElement>>(entities).ForEach(
            [&](const Buffer<BuildingTargetBufElement>& inView) {
                views += static_cast<double>(inView.size());
            });
        fired += static_cast<double>(match.Fired());
    }
    const double frames = mc_CountFrames;
    const double fields = match.Ground().fields;
    return {.contacts = contacts / frames / (size.units * fields),
            .pairs = bullets > 0.0 ? bulletPairs / bullets : 0.0,
            .views = views / frames / (size.turrets * fields),
            .turnover = fired / frames / static_cast<double>(match.Bullets())};
}

void SetCounters(benchmark::State& state, const MatchCounts& counts)
{
    state.counters["contacts/unit"] = counts.contacts;
    state.counters["pairs/bullet"] = counts.pairs;
    state.counters["views/turret"] = counts.views;
    state.counters["turnover"] = counts.turnover;
}

/// Plays the match until it has settled and counts the next second. The count comes before the timing, while
/// the fields of a match apart are still apart (see `Strays`).
MatchCounts SettleMatch(Match& match, const MatchSize& size, Window* window = nullptr)
{
    for (int settle = 0; settle < mc_MatchSettleFrames; ++settle)
        PlayFrame(match, window);
    return CountMatch(match, size, window);
}

/// Times the match in batches of `rounds` rounds, at least one batch whatever the time asked for, so that
/// every run of either size times the same mix of the server's frames; the time is still that of a frame.
void TimeMatch(benchmark::State& state, Match& match, int rounds, Window* window = nullptr)
{
    const int batch = rounds * mc_MatchRound;
    while (state.KeepRunningBatch(batch))
    {
        for (int timed = 0; timed < batch; ++timed)
            PlayFrame(match, window);
    }
}

/// The most units, the player's aside, that stand on one square of half a unit's side: a few when they are
/// spread, all of them when they are stacked.
double MostOnOneSpot(const MatchSize& size)
{
    std::map<std::pair<int, int>, int> spots;
    int most = 0;
    Query<const UniqueIDComponent, const LocalToWorld>(EntityWorldManager::GetEntityManager())
        .ForEach([&](const UniqueIDComponent& id, const LocalToWorld& world) {
            if (id.identify <= Sample::FieldLayout::mc_PlayerID ||
                id.identify > static_cast<std::uint32_t>(size.units))
                return;
            const Vector3 position = world.Position();
            const std::pair spot{static_cast<int>(std::floor(2.0f * position.x)),
                                 static_cast<int>(std::floor(2.0f * position.z))};
            most = std::max(most, ++spots[spot]);
        });
    return most;
}

/// Plays the match of `size` on `fields` until it has settled, counts it, then times it in batches of
/// `rounds` rounds, showing every frame in `window` where there is one.
void RunMatch(benchmark::State& state, const MatchSize& size, int rounds, const MatchFields& fields,
              MatchWalks walks = MatchWalks::Spread, Window* window = nullptr)
{
    const OneThread oneThread;
    Match match(size, MatchServer::Scripted, fields, walks);
    if (!match.Ready())
    {
        state.SkipWithError("The match did not come together.");
        return;
    }
    const MatchCounts counts = SettleMatch(match, size, window);
    TimeMatch(state, match, rounds, window);
    SetCounters(state, counts);
    CountField(state);
    state.counters["stack"] = MostOnOneSpot(size);
}

/// How far the ten fields' counts may stray from those of one such field alone.
constexpr double mc_MostMismatch = 0.05;

/// The largest part by which one of `fields`' counts differs from `alone`'s.
double Mismatch(const MatchCounts& fields, const MatchCounts& alone)
{
    const auto part = [](double value, double reference) {
        return reference > 0.0 ? std::abs(value / reference - 1.0) : std::abs(value);
    };
    return std::max({part(fields.contacts, alone.contacts), part(fields.pairs, alone.pairs),
                     part(fields.views, alone.views), part(fields.turnover, alone.turnover)});
}

/// The units that stand in another field than their own. Fields apart stay apart until fallen units stand up
/// again: the module stands a unit up at its start on the sample's field, which lies about the first field,
/// and from there it walks home across the others.
std::size_t Strays(const Match& match, const MatchSize& size)
{
    const MatchGround& ground = match.Ground();
    const auto units = static_cast<std::uint32_t>(size.units);
    const float half = size.HalfSide();
    std::size_t strays = 0;
    Query<const UniqueIDComponent, const LocalToWorld>(EntityWorldManager::GetEntityManager())
        .ForEach([&](const UniqueIDComponent& id, const LocalToWorld& world) {
            if (id.identify < 1 || id.identify > units * static_cast<std::uint32_t>(ground.fields))
                return;
            const int at = ground.FieldAt(world.Position(), half);
            strays += at >= 0 && at != static_cast<int>((id.identify - 1) / units) ? 1 : 0;
        });
    return strays;
}

/// Ten fields of a tenth of the whole match, apart: ten times the work of one, which its baseline times. One
/// such field is played alone first, untimed, and the ten must count what it counts in the same second of
/// their match, or they have met.
void MatchFrame(benchmark::State& state)
{
    constexpr int fields = 10;
    const OneThread oneThread;
    const MatchSize size = MatchSize::Tenth();
    MatchCounts alone;
    {
        Match field(size, MatchServer::Scripted, MatchFields::Apart(1));
        if (!field.Ready())
        {
            state.SkipWithError("The field alone did not come together.");
            return;
        }
        alone = SettleMatch(field, size);
    }
    Match match(size, MatchServer::Scripted, MatchFields::Apart(fields));
    if (!match.Ready())
    {
        state.SkipWithError("The match did not come together.");
        return;
    }
    const MatchCounts counts = SettleMatch(match, size);
    const double mismatch = Mismatch(counts, alone);
    if (mismatch > mc_MostMismatch)
    {
        const std::string why =
            fmt::format("The fields count {:.1f} % apart from one alone: contacts a unit {:.4f} "
                        "against {:.4f}, with a bullet {:.4f} against {:.4f}, in a turret's "
                        "view {:.1f} against {:.1f}, made up for {:.4f} against {:.4f}.",
                        100.0 * mismatch, counts.contacts, alone.contacts, counts.pairs, alone.pairs,
                        counts.views, alone.views, counts.turnover, alone.turnover);
        state.SkipWithError(why.c_str());
        return;
    }
    TimeMatch(state, match, 1);
    SetCounters(state, counts);
    CountField(state);
    state.counters["mismatch"] = mismatch;
    state.counters["gap"] = match.Ground().pitch - 2.0 * size.HalfSide();
    state.counters["reach"] = match.Ground().reach;
    state.counters["strays"] = static_cast<double>(Strays(match, size));
}

void MatchFrameBaseline(benchmark::State& state)
{
    // One field of the ten alone, for ten times the frames: both sides of the pair are timed over about as
    // long a stretch of the machine's load.
    RunMatch(state, MatchSize::Tenth(), 10, MatchFields::Apart(1));
}

/// The whole match on the one field of the sample's grid, as a player of the sample sees it.
void MatchOneFieldFrame(benchmark::State& state)
{
    RunMatch(state, MatchSize::Full(), 1, MatchFields::Sample());
}

void MatchOneFieldFrameBaseline(benchmark::State& state)
{
    // A tenth of the match on a tenth of the area of the same grid, for ten times the frames.
    RunMatch(state, MatchSize::Tenth(), 10, MatchFields::Sample());
}

/// The sample's field with every unit but the player sent to one point, where they stand on one another,
/// against the same field with the units spread over it as they walk. Each frame is drawn and shown by the
/// software renderer in a window of the client's size, as the client shows it: that is where a crowd on one
/// spot costs the client most, as its looks and bars are drawn over the same few pixels.
void RunStacked(benchmark::State& state, const MatchSize& size, int rounds, MatchWalks walks)
{
    Window window("Stacked");
    RunMatch(state, size, rounds, MatchFields::Sample(), walks, &window);
}

void StackedFrame(benchmark::State& state)
{
    RunStacked(state, MatchSize::Part(50), 5, MatchWalks::Stacked);
}

void StackedFrameBaseline(benchmark::State& state)
{
    RunStacked(state, MatchSize::Part(50), 5, MatchWalks::Spread);
}

void StackedWholeFrame(benchmark::State& state)
{
    RunStacked(state, MatchSize::Full(), 1, MatchWalks::Stacked);
}

void StackedWholeFrameBaseline(benchmark::State& state)
{
    RunStacked(state, MatchSize::Full(), 1, MatchWalks::Spread);
}

/// Frames of a minute of the match.
constexpr int mc_MinuteFrames = 3'600;

/// What is on the field after `minute` minutes, to see what grows with a match's age: the entities of each
/// archetype, the draws and their instances, and the components of the scenes.
void PrintCensus(int minute)
{
    // The time of the whole process, which counts the software renderer's threads too, and the real time.
    static double lastProcessor = 0.0;
    static double lastReal = 0.0;
    const auto seconds = [](clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    const double processor = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double real = seconds(CLOCK_MONOTONIC);
    const double minuteProcessor = processor - std::exchange(lastProcessor, processor);
    const double minuteReal = real - std::exchange(lastReal, real);
    std::map<std::string, std::size_t> archetypes;
    std::size_t entities = 0;
    EntityQuery(EntityWorldManager::GetEntityManager(), QueryDescription{})
        .ForEachRun([&](const QueryRun& run) {
            std::string name;
            for (const ComponentType type : run.archetype->Types())
                name += fmt::format("{}{}", name.empty() ? "" : ",", type.Name());
            archetypes[name] += static_cast<std::size_t>(run.count);
            entities += static_cast<std::size_t>(run.count);
        });
    std::size_t instances = 0;
    for (const DrawCall& draw : Graphics::LastDraws())
        instances += draw.matrices.size();
    fmt::print(
        stderr,
        "census {} entities {} archetypes {} draws {} instances {} scene components {} ms a frame {:.3f} "
        "(processor {:.3f})\n",
        minute, entities, archetypes.size(), Graphics::LastDraws().size(), instances,
        SceneObject::FindComponents<Component>(Inactive::Include).size(), minuteReal * 1e3 / mc_MinuteFrames,
        minuteProcessor * 1e3 / mc_MinuteFrames);
    for (const auto& [name, count] : archetypes)
        fmt::print(stderr, "census {} archetype {} {}\n", minute, count, name);
}

/// The sample's match of 200 units, served by the sample server in this process, which wears the units down,
/// fells them and revives them: played until it has settled and then for `minutes` minutes, and timed over
/// the minute after. With `ORVANE_MATCH_AGE_DRAWN` set, every frame is drawn and shown in a window of
/// 1280 x 720 by the software renderer, as the client shows it: minutes longer, for the client's frames a
/// second. With `ORVANE_MATCH_AGE_CENSUS` set, what is on the field is printed after every minute.
void RunMatchAge(benchmark::State& state, int minutes)
{
    const OneThread oneThread;
    std::optional<Window> window;
    if (std::getenv("ORVANE_MATCH_AGE_DRAWN") != nullptr)
        window.emplace("Match", 1280, 720);
    Match match(MatchSize::Part(50), MatchServer::Sample);
    const auto frame = [&] {
        if (window)
            window->PollEvents();
        match.Frame();
        if (window)
            window->Present();
    };
    if (!match.Ready())
    {
        state.SkipWithError("The match did not come together.");
        return;
    }
    const bool census = std::getenv("ORVANE_MATCH_AGE_CENSUS") != nullptr;
    for (int played = 0; played < mc_MatchSettleFrames + minutes * mc_MinuteFrames; ++played)
    {
        frame();
        if (census && (played - mc_MatchSettleFrames + 1) % mc_MinuteFrames == 0)
            PrintCensus((played - mc_MatchSettleFrames + 1) / mc_MinuteFrames);
    }
    while (state.KeepRunningBatch(mc_MinuteFrames))
    {
        for (int timed = 0; timed < mc_MinuteFrames; ++timed)
            frame();
    }
    if (census)
        PrintCensus(minutes + 1);
    CountField(state);
}

/// The tenth minute of the match.
void MatchAge(benchmark::State& state)
{
    RunMatchAge(state, 9);
}

/// The first minute of the same match.
void MatchAgeBaseline(benchmark::State& state)
{
    RunMatchAge(state, 0);
}

/// The frames of the memory run: 5,000, or as many as `ORVANE_MATCH_MEMORY_FRAMES` asks for, to look into a
/// shorter run.
int MatchMemoryFrameCount(int settle)
{
    constexpr int frames = 5'000;
    const char* const asked = std::getenv("ORVANE_MATCH_MEMORY_FRAMES");
    const int count = asked != nullptr ? std::atoi(asked) : frames;
    return count > settle ? count : frames;
}

/// With `ORVANE_MATCH_MEMORY_TRACE` set, the memory run writes a line every hundred frames to the
/// error stream: the process's size, what the main heap holds, the entities and what was drawn.
void TraceMatchMemory(int frame)
{
    constexpr int traceFrames = 100;
    static const bool tracing = std::getenv("ORVANE_MATCH_MEMORY_TRACE") != nullptr;
    if (!tracing || frame % traceFrames != 0)
        return;
    constexpr double megabyte = 1024.0 * 1024.0;
    const struct mallinfo2 heap = mallinfo2();
    std::size_t instances = 0;
    for (const DrawCall& draw : Graphics::LastDraws())
        instances += draw.matrices.size();
    fmt::print(
        stderr,
        "frame {}: {:.1f} MB resident, {:.1f} MB in the main heap, {} entities, {} draws of {} instances\n",
        frame, ResidentMegabytes(), static_cast<double>(heap.uordblks) / megabyte,
        EntityWorldManager::GetEntityManager().Count(), Graphics::LastDraws().size(), instances);
}

/// 5,000 frames of the whole match really drawn and shown by the software renderer without a display.
std::optional<MemoryReading> MatchMemoryFrames()
{
    constexpr int settle = 200;
    const int frames = MatchMemoryFrameCount(settle);
    const MatchSize size = MatchSize::Full();
    MemoryReading reading;
    Window window("Match", 1280, 720);
    reading.windowed = ResidentMegabytes();
    Match match(size);
    reading.populated = ResidentMegabytes();
    for (int frame = 1; frame <= frames; ++frame)
    {
        window.PollEvents();
        match.Frame();
        window.Present();
        reading.Read(frame, frames, settle);
        TraceMatchMemory(frame);
    }
    return reading;
}

/// The match's process must stay under 600 MB, and the second half of its frames must not reach higher than
/// the first.
void MatchMemory(benchmark::State& state)
{
    const MemoryRun run("Field/MatchMemory", "ORVANE_MATCH_MEMORY_REPORT");
    for ([[maybe_unused]] auto _ : state)
        run.Measure(state, &MatchMemoryFrames, 600.0);
}

BENCHMARK(MatchFrame)->Name("Field/Match")->Unit(benchmark::kMillisecond);
BENCHMARK(MatchFrameBaseline)->Name("Field/Match/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(MatchOneFieldFrame)->Name("Field/MatchOneField")->Unit(benchmark::kMillisecond);
BENCHMARK(MatchOneFieldFrameBaseline)->Name("Field/MatchOneField/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(StackedFrame)->Name("Field/Stacked")->Unit(benchmark::kMillisecond);
BENCHMARK(StackedFrameBaseline)->Name("Field/Stacked/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(StackedWholeFrame)->Name("Field/Stacked10k")->Unit(benchmark::kMillisecond);
BENCHMARK(StackedWholeFrameBaseline)->Name("Field/Stacked10k/Baseline")->Unit(benchmark::kMillisecond);
// One minute of frames, once: the match's age is what the pair compares.
BENCHMARK(MatchAge)->Name("Field/MatchAge")->Iterations(mc_MinuteFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(MatchAgeBaseline)
    ->Name("Field/MatchAge/Baseline")
    ->Iterations(mc_MinuteFrames)
    ->Unit(benchmark::kMillisecond);
// A check rather than a time, and minutes long: once in every run of the suite, whatever its repetitions.
BENCHMARK(MatchMemory)->Name("Field/MatchMemory")->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace Orvane::Bench
