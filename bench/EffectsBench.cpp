/*
 * Times piercing effects flying over a field of still opponents, once through the entity, physics
 * and effect systems and once by hand on a CollisionWorld. Both sides start each iteration from
 * the layout in Field with timing paused, because effects are used up during a run, then simulate
 * 100 frames. In a frame effects move, overlaps are found, each effect hits new opponents until
 * its pierce count is spent, hit memory ages, and spent effects go. Each frame's hits are counted
 * and cleared, and the average per iteration is reported as a counter, which lets the two sides be
 * compared.
 */
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/PhysicsSystems.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/core/physics/StatefulEventSystems.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/effects/EffectSystems.h"
#include "game/ground/GameGroups.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/effects/EffectComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/movement/MoveSystems.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace Orvane
{
namespace
{

using namespace Engine;

constexpr int EffectCount = 2'000;
constexpr int OpponentCount = 2'000;
constexpr int Frames = 100;
constexpr float Step = 1.0f / 60.0f;
constexpr float FieldSize = 100.0f;
constexpr float EffectRadius = 0.5f;
constexpr float OpponentRadius = 0.5f;
// A frame moves an effect 10 / 60, about 0.167 units, so 100 frames take it 16.7 units.
constexpr float Speed = 10.0f;
// In that flight an effect sweeps a lane 2 wide, about 33 square units, with 0.2 opponents on
// each, so around 6.7 come within reach inside the field. That is more than the pierce count, so
// many effects are spent before the run ends.
constexpr std::int32_t PierceCount = 3;
// Crossing an opponent takes at most 2 units, about 12 frames or 0.2 seconds, well under this
// memory, so one pass gives one hit.
constexpr float Memory = 0.5f;

struct Placement
{
    Vector3 position;
    Vector3 direction;
};

/// The same field on both sides: effects with their headings, and opponents, in the XY plane.
struct Layout
{
    std::vector<Placement> effects;
    std::vector<Vector3> opponents;

    Layout()
    {
        // A fixed seed, so each run of the program gets the same field.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(0.0f, FieldSize);
        std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
        for (int index = 0; index < EffectCount; ++index)
        {
            const float angle = turn(random);
            // Braced lists are evaluated from left to right, so x is drawn before y; the heading
            // is a unit vector, which leaves the pace to Speed alone.
            effects.push_back(
                {{place(random), place(random), 0.0f}, {std::cos(angle), std::sin(angle), 0.0f}});
        }
        for (int index = 0; index < OpponentCount; ++index)
            opponents.push_back({place(random), place(random), 0.0f});
    }
};

const Layout& Field()
{
    // Built on the first call and kept until the program ends; both benchmarks call it with timing
    // paused, so it does not count.
    static const Layout layout;
    return layout;
}

DamageResult Payload()
{
    DamageResult payload;
    payload.options = DamageOptions::Damage;
    payload.paramData.atk = 30.0f;
    return payload;
}

/// Team effects with trigger spheres move over the opponents; the physics step, the trigger states, the hits
/// with their pierce and hit memory, and the release of the spent effects run as the field runs them.
void Pierce(benchmark::State& state)
{
    std::size_t hits = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        state.PauseTiming();
        World world("Bench");
        world.AddSystem<MoveDirectionSystem, PreTransformGroup>();
        world.AddSystem<StatefulTriggerEventSystem, PhysicsSystemGroup>();
        // These two groups bring their members with them, the effect collision, the hit memory and the
        // release among them, as in the field.
        world.GetOrCreateSystem<LastSystemGroup>();
        world.GetOrCreateSystem<LateSystemGroup>();
        EntityManager& entities = world.Entities();
        // Effects carry the filter for team 1 and opponents belong to team 2, in their filter and
        // their InfluenceTag.
        const StatefulUtils::ColliderParam effectShape{.mode = CollisionMode::Sphere,
                                                       .radius = EffectRadius,
                                                       .filter = StatefulUtils::ConvertTeamEffectFilter(1)};
        for (const auto& [position, direction] : Field().effects)
        {
            const Entity effect =
                entities.Create(LocalTransform{.position = position}, LocalToWorld{}, EffectComponent{Memory},
                                EffectParamComponent{1, PierceCount, Payload()},
                                SpeedComponent::Birth(Speed, 1.0f), MoveDirectionComponent{direction});
            ReleaseManager::Born(entities, effect);
            StatefulUtils::CollisionSrc(entities, effect, effectShape);
        }
        // Opponents get no speed or direction and so stay where they are placed; the list lets the
        // frame loop reach their buffers without a query.
        std::vector<Entity> opponents;
        const StatefulUtils::ColliderParam opponentShape{.mode = CollisionMode::Sphere,
                                                         .radius = OpponentRadius,
                                                         .filter = StatefulUtils::ConvertTeamFilter(2)};
        for (const Vector3& position : Field().opponents)
        {
            const Entity opponent = entities.Create(LocalTransform{.position = position}, LocalToWorld{},
                                                    InfluenceTag{2}, Buffer<HitBufElement>{});
            StatefulUtils::CollisionDest(entities, opponent, opponentShape);
            opponents.push_back(opponent);
        }
        world.SetTime({1.0, Step});
        state.ResumeTiming();

        for (int frame = 0; frame < Frames; ++frame)
        {
            world.Step(Step);
            // What the hit system would take away.
            for (const Entity opponent : opponents)
            {
                // Clearing makes size() the hits of this frame alone; left in place, they would be
                // counted again in each later frame.
                Buffer<HitBufElement>& taken = entities.Get<HitBufElement>(opponent);
                hits += taken.size();
                taken.clear();
            }
        }
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

/// The same by hand on the physics engine's collision world, without entities: the moves, the pairs of the
/// broad phase and the overlap of each, the enter and stay of each pair, pierce, hit memory and release, the
/// per-effect loops on as many threads.
void PierceBaseline(benchmark::State& state)
{
    struct Effect
    {
        Vector3 position;
        Vector3 direction;
        std::int32_t pierce = PierceCount;
        std::vector<CollisionBufElement> memory;
        std::vector<int> touching;
        std::vector<int> touched;
    };
    const ColliderBlob effectCollider = ColliderShape::Create(SphereGeometry{.radius = EffectRadius},
                                                              StatefulUtils::ConvertTeamEffectFilter(1));
    const ColliderBlob opponentCollider =
        ColliderShape::Create(SphereGeometry{.radius = OpponentRadius}, StatefulUtils::ConvertTeamFilter(2));
    // Squared, (0.5 + 0.5) * (0.5 + 0.5) = 1, to be compared with a squared distance without a
    // root.
    constexpr float reach = (EffectRadius + OpponentRadius) * (EffectRadius + OpponentRadius);

    std::size_t hits = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        state.PauseTiming();
        std::vector<Effect> effects;
        for (const auto& [position, direction] : Field().effects)
            effects.push_back({.position = position, .direction = direction});
        const std::vector<Vector3>& opponents = Field().opponents;
        std::vector<std::vector<DamageResult>> opponentHits(opponents.size());
        CollisionWorld collision;
        std::vector<PhysicsBody> bodies;
        std::vector<BodyPair> pairs;
        std::vector<std::vector<int>> contacts(effects.size());
        std::vector<std::vector<std::pair<int, DamageResult>>> dealt(effects.size());
        state.ResumeTiming();

        for (int frame = 0; frame < Frames; ++frame)
        {
            Parallel::For(static_cast<int>(effects.size()), [&](int index) {
                Effect& effect = effects[static_cast<std::size_t>(index)];
                effect.position += effect.direction * (Speed * Step);
            });

            // Moving bodies first; each needs an index of its own: the effects, then the opponents.
            bodies.clear();
            // Numbers start at 1 and are given afresh every frame: with 2,000 effects the first
            // opponent is 2,001, with one effect gone it is 2,000. They hold only within the
            // frame.
            for (std::size_t index = 0; index < effects.size(); ++index)
                bodies.push_back({.entity = {static_cast<std::int32_t>(index + 1), 1},
                                  .collider = effectCollider,
                                  .pose = {.position = effects[index].position}});
            for (std::size_t index = 0; index < opponents.size(); ++index)
                bodies.push_back({.entity = {static_cast<std::int32_t>(effects.size() + index + 1), 1},
                                  .collider = opponentCollider,
                                  .pose = {.position = opponents[index]}});
            collision.Replace(bodies, static_cast<int>(effects.size()));
            pairs.clear();
            collision.FindPairs(pairs);

            contacts.resize(effects.size());
            for (std::vector<int>& touching : contacts)
                touching.clear();
            const std::span<const PhysicsBody> held = collision.Bodies();
            for (const BodyPair& pair : pairs)
            {
                // Pairs refer to slots in the list the world holds; what a body is follows from
                // its entity index, up to the effect count an effect, above it an opponent.
                const PhysicsBody& a = held[static_cast<std::size_t>(pair.indexA)];
                const PhysicsBody& b = held[static_cast<std::size_t>(pair.indexB)];
                const bool aIsEffect = a.entity.index <= static_cast<int>(effects.size());
                const bool bIsEffect = b.entity.index <= static_cast<int>(effects.size());
                if (aIsEffect == bIsEffect)
                    continue;
                const PhysicsBody& effectBody = aIsEffect ? a : b;
                const PhysicsBody& opponentBody = aIsEffect ? b : a;
                const Vector3 between = effectBody.pose.position - opponentBody.pose.position;
                // Exact sphere test after the broad phase; spheres that just touch count.
                // Subtracting 1 and the effect count turns the entity index back into a slot:
                // 2,001 becomes opponent 0.
                if (Dot(between, between) <= reach)
                    contacts[static_cast<std::size_t>(effectBody.entity.index - 1)].push_back(
                        opponentBody.entity.index - 1 - static_cast<int>(effects.size()));
            }

            // Enter and stay both count, as the effects read them; the hits go to each opponent in the
            // order of the effects.
            dealt.resize(effects.size());
            // Each index writes only to its own effect, contacts and dealt. Two effects may hit
            // the same opponent, so opponentHits is left to the serial loop below.
            Parallel::For(static_cast<int>(effects.size()), [&](int index) {
                Effect& effect = effects[static_cast<std::size_t>(index)];
                std::vector<int>& touching = contacts[static_cast<std::size_t>(index)];
                dealt[static_cast<std::size_t>(index)].clear();
                // With little pierce left the order decides who is hit, so the lowest opponent
                // index goes first whatever order the pairs came in.
                std::ranges::sort(touching);
                effect.touched.swap(effect.touching);
                effect.touching = touching;
                for (const int opponent : effect.touching)
                {
                    if (effect.pierce <= 0)
                        break;
                    // Memory outlives the frame, so it uses opponent + 1, which stays the same
                    // while the body numbers shift as effects go.
                    const Entity target{opponent + 1, 1};
                    if (std::ranges::any_of(effect.memory, [&](const CollisionBufElement& hit) {
                            return hit.entity == target;
                        }))
                        continue;
                    effect.memory.push_back({.time = 0.0f, .duration = Memory, .entity = target});
                    --effect.pierce;
                    DamageResult hit = Payload();
                    hit.position = effect.position;
                    dealt[static_cast<std::size_t>(index)].emplace_back(opponent, hit);
                }
                // Runs backwards, so an erase shifts only slots already seen. A hit made in this
                // frame ages at once; after about 30 steps it reaches 0.5 and is erased in the
                // pass after that, and the opponent can be hit again.
                for (std::size_t slot = effect.memory.size(); slot-- > 0;)
                {
                    CollisionBufElement& hit = effect.memory[slot];
                    if (hit.time < hit.duration)
                        hit.time += Step;
                    else
                        effect.memory.erase(effect.memory.begin() + static_cast<std::ptrdiff_t>(slot));
                }
            });
            for (std::size_t index = 0; index < effects.size(); ++index)
                for (auto& [opponent, hit] : dealt[index])
                    opponentHits[static_cast<std::size_t>(opponent)].push_back(hit);
            // Only after the hits are handed over: dealt is matched to effects by index, and
            // erasing moves the later ones down.
            std::erase_if(effects, [](const Effect& effect) { return effect.pierce < 1; });

            for (std::vector<DamageResult>& taken : opponentHits)
            {
                hits += taken.size();
                taken.clear();
            }
        }
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Wall time, as the loops inside run on several threads.
BENCHMARK(PierceBaseline)->Name("Effects/Pierce/Baseline")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Pierce)->Name("Effects/Pierce")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Orvane
