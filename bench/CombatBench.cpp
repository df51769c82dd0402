/*
 * Times a chain of combat steps over many targets twice: once as systems stepped by a World, once
 * as a hand-written loop over plain structs. Both sides build their targets before the timed loop,
 * then in every frame append one blow to each target and advance the clock by one step. Hits
 * become damages, damages become health events, and events change the health from which the bar is
 * derived. Health, modifiers and clocks carry over between iterations. One iteration covers 100
 * frames of 10,000 targets, a million blows.
 */
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Random.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DamageSystems.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HealthSystems.h"
#include "game/combat/HitManager.h"
#include "game/combat/HitSystems.h"
#include "game/draw/bars/HealthBarSystems.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/GameGroups.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace Orvane
{
namespace
{

using namespace Engine;

constexpr int TargetCount = 10'000;
constexpr int Frames = 100;
constexpr float Step = 1.0f / 60.0f;
// Health is not refilled between iterations, so the pool has to outlast 100 blows a target for
// each of them. A billion still fits std::int32_t, whose maximum is 2,147,483,647.
constexpr std::int32_t Limit = 1'000'000'000;

DamageResult Blow()
{
    DamageResult hit;
    hit.options = DamageOptions::Damage;
    hit.paramData = {30.0f, 0.1f, 0.2f, 1.5f};
    return hit;
}

/// The whole chain: every target takes one hit a frame, which the hit, modifier, damage, health, zero-health
/// and bar systems carry through, for 100 frames.
void Hits(benchmark::State& state)
{
    World world("Bench");
    world.AddSystem<HealthManageSystem, FirstSystemGroup>();
    world.AddSystem<HitSystem, CommonLogicGroup>();
    world.AddSystem<HittedSystem, CommonLogicGroup>();
    world.AddSystem<HitTimeSystem, CommonLogicGroup>();
    world.AddSystem<DamageBufferSystem, CommonLogicGroup>();
    world.AddSystem<DamageCalculateSystem, CommonLogicGroup>();
    world.AddSystem<DamageSystem, CommonLogicGroup>();
    world.AddSystem<HealthSystem, PreTransformGroup>();
    world.AddSystem<HealthZeroSystem, PreTransformGroup>();
    world.AddSystem<HealthBarSystem, PreTransformGroup>();
    EntityManager& entities = world.Entities();
    const Entity staticEntity = entities.Create(StaticParamComponent{});
    entities.Add<HealthFigureBufElement>(staticEntity);
    auto table = std::make_shared<AttributeBlob>();
    table->attributeCount = 1;
    table->multipliers = {1.0f};
    entities.Create(AttributeBlobComponent{table});

    std::vector<Entity> targets;
    for (int index = 0; index < TargetCount; ++index)
    {
        const Entity entity = entities.Create(
            LocalToWorld{}, UniqueIDComponent{static_cast<std::uint32_t>(index + 1)}, ClassifyComponent{1});
        HealthManager::Born(entities, entity, {.limit = Limit, .barID = 1});
        // These figures, the 1.0f below and the DEF modifier are repeated by hand in Target and
        // HitsBaseline; change both sides together or the two times stop being comparable.
        DamageManager::Born(entities, entity, {.def = 5.0f, .reduce = 0.1f, .critDef = 0.1f});
        HitManager::Born(entities, entity, 1.0f);
        entities.Get<DefendParamBufElement>(entity).push_back(
            {{DamageCalculateParam::DEF, DamageCalculateMode::Fix, 2.0f, 1e9f, 0.0f}});
        targets.push_back(entity);
    }
    world.SetTime({1.0, Step});
    for ([[maybe_unused]] auto _ : state)
    {
        for (int frame = 0; frame < Frames; ++frame)
        {
            for (const Entity entity : targets)
                entities.Get<HitBufElement>(entity).push_back({Blow()});
            world.Step(Step);
        }
    }
    benchmark::DoNotOptimize(entities.Get<HealthComponent>(targets.front()).current);
}

/// One target as plain arrays hold it.
struct Target
{
    std::vector<DamageResult> hits;
    std::vector<DamageResult> damages;
    std::vector<DamageModifier> defendModifiers;
    DefendBaseComponent defendBase{5.0f, 0.1f, 0.1f};
    DefendParamComponent defend{5.0f, 0.1f, 0.1f};
    std::vector<HealthEventBufElement> events;
    HealthComponent health{.current = Limit, .limit = Limit};
    HitComponent flash{.duration = 1.0f};
    // Set from this frame's hits and read in the next, so the flash starts one frame after the
    // blow.
    bool hitTag = false;
    bool hittedTag = false;
    bool zero = false;
    float progress = 1.0f;
    bool show = false;
};

/// The same chain by hand over plain arrays, with as many threads as the systems' loops use.
void HitsBaseline(benchmark::State& state)
{
    std::vector<Target> targets(TargetCount);
    for (Target& target : targets)
        target.defendModifiers.push_back(
            {DamageCalculateParam::DEF, DamageCalculateMode::Fix, 2.0f, 1e9f, 0.0f});
    double elapsed = 1.0;
    for ([[maybe_unused]] auto _ : state)
    {
        for (int frame = 0; frame < Frames; ++frame)
        {
            for (Target& target : targets)
                target.hits.push_back(Blow());
            elapsed += Step;
            // One seed serves the whole frame; the clock is advanced first, so the first frame
            // uses about 1.0167.
            const std::uint32_t seed = Engine::Xorshift::SeedFromTime(elapsed);
            // Each index touches only its own Target and reads the shared seed, so the loop needs
            // no locks.
            Parallel::For(TargetCount, [&](int index) {
                Target& target = targets[static_cast<std::size_t>(index)];
                bool harmful = false;
                for (const DamageResult& hit : target.hits)
                {
                    target.damages.push_back(hit);
                    harmful = harmful || HitSystem::IsHarmful(hit.options);
                }
                target.hits.clear();
                // Still last frame's tag, as the new one is stored only after this block. A
                // harmful hit restarts the flash at time 0; without one, a running flash counts up
                // by Step and ends after about 60 frames for a duration of 1 second.
                if (target.hitTag)
                {
                    target.flash = {true, 0.0f, 0.0f, target.flash.duration};
                    target.hittedTag = true;
                }
                else if (target.hittedTag && target.flash.hitted)
                {
                    target.flash.time += Step;
                    if (target.flash.time >= target.flash.duration)
                    {
                        target.flash.hitted = false;
                        target.hittedTag = false;
                    }
                }
                target.hitTag = harmful;

                float fix = 0.0f;
                for (DamageModifier& modifier : target.defendModifiers)
                {
                    if (modifier.IsValid())
                    {
                        modifier.time += Step;
                        // Validity is asked again after the time has moved on, so a modifier that
                        // runs out in this frame no longer counts.
                        if (modifier.IsValid() && modifier.param == DamageCalculateParam::DEF &&
                            modifier.mode == DamageCalculateMode::Fix)
                            fix += modifier.value;
                    }
                }
                // With the one modifier valid, fix is 2 and the defence becomes max(0, 2 + 5) = 7;
                // the clamp keeps a large negative modifier from pushing it below zero.
                target.defend = {std::max(0.0f, fix + target.defendBase.baseDEF),
                                 target.defendBase.baseReduce, target.defendBase.baseCritDef};

                // A generator for each target makes its rolls independent of which thread takes it
                // and when.
                Engine::Xorshift random = Engine::Xorshift::ForIndex(seed, index + 1);
                for (const DamageResult& hit : target.damages)
                {
                    const DamageSystem::Amount amount =
                        DamageSystem::Damage(hit.paramData, target.defend, 1.0f, random);
                    target.events.push_back(
                        {amount.critical ? HealthAdjustType::CritDamage : HealthAdjustType::Damage,
                         amount.value});
                }
                target.damages.clear();
                // Each event starts from the health the one before it left, so they must be
                // applied in order.
                for (const HealthEventBufElement& event : target.events)
                {
                    const HealthSystem::Outcome outcome =
                        HealthSystem::Apply(target.health.current, event, target.health.limit, 0);
                    target.health.current = outcome.current;
                    target.zero = target.zero || outcome.zero;
                }
                target.events.clear();
                const HealthBarSystem::BarState bar = HealthBarSystem::State(target.health, {});
                target.show = bar.show;
                target.progress = bar.progress;
            });
        }
    }
    benchmark::DoNotOptimize(targets.front().health.current);
}

// The work is spread over threads, so wall time is measured; by default the library goes by the
// CPU time of the main thread alone, which leaves the workers out.
BENCHMARK(HitsBaseline)->Name("Combat/Hits/Baseline")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Hits)->Name("Combat/Hits")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Orvane
