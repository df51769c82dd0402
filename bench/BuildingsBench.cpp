/*
 * Times 100 frames of 500 turrets watching 5,000 walking opponents, once through the building
 * systems in an ECS world and once by hand over plain arrays. Both sides read the same Field and
 * move the opponents with the same Walk, and each iteration builds its state afresh while the
 * clock is paused. Each side also counts the reports of opponents entering or leaving a view ring,
 * and the averages printed as a counter show whether the two did comparable work.
 */
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "game/buildings/BuildingSystems.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/buildings/BuildingBufElements.h"
#include "game/ground/bullets/BulletComponents.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace Orvane::Bench
{

using namespace Engine;

namespace
{

constexpr int BuildingCount = 500;
constexpr int OpponentCount = 5000;
constexpr int Frames = 100;
constexpr float Step = 1.0f / 60.0f;
constexpr float Half = 100.0f;
constexpr float Speed = 3.0f;
constexpr float ViewRadius = 8.0f;
constexpr float ViewBlind = 1.5f;

/// Where the buildings stand and where the opponents start and go, the same on both sides.
struct Layout
{
    Layout()
    {
        // Buildings are drawn first and then each opponent's angle and place, so a change to
        // BuildingCount also moves every opponent.
        std::mt19937 random(23);
        std::uniform_real_distribution<float> place(-Half, Half);
        // The upper bound is a full turn in radians. The cosine and sine of the angle give a
        // direction of length 1, so Speed is the true speed of each opponent.
        std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
        for (int index = 0; index < BuildingCount; ++index)
            buildings.push_back({place(random), place(random), 0.0f});
        for (int index = 0; index < OpponentCount; ++index)
        {
            const float angle = turn(random);
            opponents.push_back({place(random), place(random), 0.0f});
            directions.push_back({std::cos(angle), std::sin(angle), 0.0f});
        }
    }

    std::vector<Vector3> buildings;
    std::vector<Vector3> opponents;
    std::vector<Vector3> directions;
};

const Layout& Field()
{
    // Built on the first call and shared from then on. Both benchmarks first call it while their
    // clock is paused, so the drawing of the layout is not timed.
    static const Layout layout;
    return layout;
}

LocalToWorld At(const Vector3& position)
{
    // Only the translation is written; the rest of the matrix stays as LocalToWorld sets it by
    // default.
    LocalToWorld world;
    world.value[3] = Vector4(position, 1.0f);
    return world;
}

/// Walks an opponent on and turns it back at the edge of the field.
void Walk(Vector3& position, Vector3& direction)
{
    // A frame moves an opponent 3 / 60 = 0.05 units, or 5 units over the 100 frames.
    position += direction * (Speed * Step);
    // The position is not clamped. An opponent at x = 99.98 heading straight along x reaches
    // 100.03, has its direction reversed, and is back at 99.98 a frame later. The axes are tested
    // apart, so a corner can reverse both.
    if (std::abs(position.x) > Half)
        direction.x = -direction.x;
    if (std::abs(position.y) > Half)
        direction.y = -direction.y;
}

class OneThread
{
public:
    OneThread() { Parallel::SetThreadCount(1); }
    ~OneThread() { Parallel::SetThreadCount(m_Before); }
    // A copy would carry the same m_Before and set the thread count a second time when it went,
    // perhaps in the middle of another benchmark.
    OneThread(const OneThread&) = delete;
    OneThread& operator=(const OneThread&) = delete;

private:
    // The initialiser runs before the constructor's body, so it reads the old count before that
    // body sets 1.
    int m_Before = Parallel::ThreadCount();
};

/// Turrets with view rings over moving opponents: the view events, their dispatch and the turrets' choice of
/// the nearest target, through the building systems, on one thread. The buildings name no configuration row,
/// so the dispatch hands every event to the behaviour manager, which drops it.
void View(benchmark::State& state)
{
    const OneThread oneThread;
    std::size_t events = 0;
    for (auto iteration : state)
    {
        static_cast<void>(iteration);
        state.PauseTiming();
        // A new world per iteration makes each one start from the same places and with no opponent
        // in view yet.
        World world("Bench");
        world.GetOrCreateSystem<BuildingSystem>();
        world.GetOrCreateSystem<BuildingEventSystem>();
        world.GetOrCreateSystem<BuildingTargetSystem>();
        world.GetOrCreateSystem<CommonLogicGroup>();
        EntityManager& entities = world.Entities();
        // One entity carries the settings and all four event buffers. The loop below fetches the
        // reports with Singleton, which counts on there being just one holder.
        entities.Create(StaticParamComponent{}, Buffer<BuildingEventBufElement>{},
                        Buffer<BuildingOwnerBufElement>{}, Buffer<BuildingSendBufElement>{},
                        Buffer<BuildingRemoveBufElement>{});
        // Ids run on from the buildings to the opponents: 1 to 500 and then 501 to 5,500. Zero is
        // given to nobody.
        std::uint32_t uniqueID = 0;
        for (const Vector3& position : Field().buildings)
        {
            ++uniqueID;
            entities.Create(At(position), InfluenceTag{1}, UniqueIDComponent{uniqueID},
                            BuildingComponent{.ownerID = 1,
                                              .uniqueID = uniqueID,
                                              .triggerMode = BuildingTriggerMode::Opponent,
                                              .viewRadius = ViewRadius,
                                              .viewBlind = ViewBlind},
                            Buffer<BuildingTargetBufElement>{}, BulletTargetComponent{}, BulletUnitTag{},
                            BulletUnitResetTag{});
        }
        std::vector<Entity> opponents;
        for (const Vector3& position : Field().opponents)
            opponents.push_back(
                entities.Create(At(position), InfluenceTag{2}, UniqueIDComponent{++uniqueID}));
        // These copies stay in step with the entity list: the same index means the same opponent
        // in all three.
        std::vector<Vector3> positions = Field().opponents;
        std::vector<Vector3> directions = Field().directions;
        world.SetTime({1.0, Step});
        state.ResumeTiming();

        for (int frame = 0; frame < Frames; ++frame)
        {
            for (std::size_t index = 0; index < opponents.size(); ++index)
            {
                Walk(positions[index], directions[index]);
                // Opponents have no LocalTransform, so their world matrix is written directly, and
                // before the step that looks at it.
                entities.Get<LocalToWorld>(opponents[index]) = At(positions[index]);
            }
            world.Step(Step);
            Buffer<BuildingSendBufElement>& reports = *entities.Singleton<BuildingSendBufElement>();
            events += reports.size();
            // Without this, reports already counted could be counted again in the next frame.
            reports.clear();
        }
    }
    // Both totals run over all iterations, so this is the mean number of reports per 100 frames.
    state.counters["reports"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}

/// The same by hand over plain arrays on one thread: the ring tests of every pair, the sort and merge
/// against the last frame, the target lists, the queued events and reports, their dispatch to a function
/// that drops them as the manager does, and the nearest choice of every turret.
void ViewBaseline(benchmark::State& state)
{
    // One opponent seen by one turret. The two ids form the key for sorting and merging, while
    // targetIndex finds the opponent in the arrays.
    struct Pair
    {
        std::uint32_t building = 0;
        std::uint32_t target = 0;
        int targetIndex = 0;
        Vector3 position{0.0f};
        EntityEventState state = EntityEventState::Undefined;
    };
    // Position is where the opponent was on entering and is not updated, so the choice of the
    // nearest looks up the current place through index.
    struct InView
    {
        std::uint32_t uniqueID = 0;
        int index = 0;
        Vector3 position{0.0f};
    };
    struct Turret
    {
        Vector3 position{0.0f};
        std::uint32_t uniqueID = 0;
        std::vector<InView> inView;
        // An index into positions, not an id; -1 means no target.
        int target = -1;
    };
    // Every event here has a building id of at least 1 and an index of at least 0, so the result
    // is false each time. DoNotOptimize keeps the calls from being removed.
    const auto drop = [](const Pair& event) { return event.building != 0 && event.targetIndex < 0; };

    std::size_t events = 0;
    for (auto iteration : state)
    {
        static_cast<void>(iteration);
        state.PauseTiming();
        std::vector<Turret> turrets;
        std::uint32_t uniqueID = 0;
        for (const Vector3& position : Field().buildings)
            turrets.push_back({.position = position, .uniqueID = ++uniqueID});
        std::vector<std::uint32_t> ids;
        for (std::size_t index = 0; index < Field().opponents.size(); ++index)
            ids.push_back(++uniqueID);
        const std::vector<std::uint8_t> teams(ids.size(), 2);
        std::vector<Vector3> positions = Field().opponents;
        std::vector<Vector3> directions = Field().directions;
        std::vector<Pair> previous;
        std::vector<Pair> current;
        std::vector<Pair> merged;
        std::vector<Pair> queued;
        std::vector<Pair> reports;
        state.ResumeTiming();

        for (int frame = 0; frame < Frames; ++frame)
        {
            for (std::size_t index = 0; index < positions.size(); ++index)
                Walk(positions[index], directions[index]);

            // Last frame's queue is handed on first, as the dispatch runs before the next detection lands.
            for (const Pair& event : queued)
                benchmark::DoNotOptimize(drop(event));
            queued.clear();

            // The swap hands over last frame's sorted list without copying it, and current keeps
            // the storage of the older list for reuse.
            previous.swap(current);
            current.clear();
            // Distances are compared squared, which saves a square root per pair: 64 outside and
            // 2.25 inside. An opponent exactly 8 away is in view, one exactly 1.5 away is not.
            const float outer = ViewRadius * ViewRadius;
            const float inner = ViewBlind * ViewBlind;
            for (const Turret& turret : turrets)
            {
                // With no spatial index, this makes 500 * 5,000 = 2.5 million tests a frame.
                for (std::size_t index = 0; index < positions.size(); ++index)
                {
                    const Vector3 d = positions[index] - turret.position;
                    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
                    // Every opponent is of team 2 and every turret of team 1, as in the field above.
                    if (inner < distance && distance <= outer && teams[index] != 1)
                        current.push_back(
                            {turret.uniqueID, ids[index], static_cast<int>(index), positions[index]});
                }
            }
            // A pair occurs at most once in a list, so building and then target give a strict
            // order without ties.
            const auto less = [](const Pair& a, const Pair& b) {
                return a.building != b.building ? a.building < b.building : a.target < b.target;
            };
            std::sort(current.begin(), current.end(), less);
            merged.clear();
            std::size_t c = 0;
            std::size_t p = 0;
            // Walks both sorted lists together. With 501 and 503 seen by turret 1 last frame and
            // 503 and 507 now, it yields Exit for 501, Stay for 503 and Enter for 507.
            while (c < current.size() || p < previous.size())
            {
                // The end checks come first so that less never reads past a list. If previous is
                // used up, the loop condition already proves that current has an entry left.
                if (p == previous.size() || (c < current.size() && less(current[c], previous[p])))
                {
                    merged.push_back(current[c++]);
                    merged.back().state = EntityEventState::Enter;
                }
                else if (c == current.size() || less(previous[p], current[c]))
                {
                    // The record comes from the last frame, so an Exit event carries the last
                    // position at which the opponent was in view.
                    merged.push_back(previous[p++]);
                    merged.back().state = EntityEventState::Exit;
                }
                else
                {
                    merged.push_back(current[c++]);
                    merged.back().state = EntityEventState::Stay;
                    ++p;
                }
            }
            for (const Pair& event : merged)
            {
                // Ids are handed out in order, so building n is turret n - 1.
                Turret& turret = turrets[event.building - 1];
                if (event.state == EntityEventState::Exit)
                    std::erase_if(turret.inView,
                                  [&](const InView& seen) { return seen.uniqueID == event.target; });
                else if (event.state == EntityEventState::Enter)
                    turret.inView.push_back({event.target, event.targetIndex, event.position});
                // Stay events are queued for the dispatch too, but only Enter and Exit become
                // reports.
                queued.push_back(event);
                if (event.state != EntityEventState::Stay)
                    reports.push_back(event);
            }

            for (Turret& turret : turrets)
            {
                if (turret.inView.empty())
                {
                    turret.target = -1;
                    continue;
                }
                // A turret keeps its target for as long as it is in view, even if another opponent
                // comes nearer; a new choice is made only after it has left.
                if (std::ranges::any_of(turret.inView,
                                        [&](const InView& seen) { return seen.index == turret.target; }))
                    continue;
                float best = std::numeric_limits<float>::max();
                int nearest = turret.inView.front().index;
                for (const InView& seen : turret.inView)
                {
                    const Vector3 d = positions[static_cast<std::size_t>(seen.index)] - turret.position;
                    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
                    // The comparison is strict, so of two opponents equally far away the one
                    // earlier in the list wins.
                    if (distance < best)
                    {
                        best = distance;
                        nearest = seen.index;
                    }
                }
                turret.target = nearest;
            }
            events += reports.size();
            reports.clear();
        }
    }
    state.counters["reports"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}

} // namespace

// The time shown covers 100 frames, so a result of 50 ms would mean 0.5 ms a frame.
BENCHMARK(View)->Name("Buildings/View")->Unit(benchmark::kMillisecond);
BENCHMARK(ViewBaseline)->Name("Buildings/View/Baseline")->Unit(benchmark::kMillisecond);

} // namespace Orvane::Bench
