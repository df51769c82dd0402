/*
 * Turns health into what the two sorts of bar display. Both systems take the rule from `State`:
 * `HealthBarSystem` writes the result to a component on the same entity, `HealthUISystem` to the
 * property components of the owner's child entities. Neither writes unless the frame's delta time
 * is positive, so the bars hold their last values while time stands still.
 */
#include "game/draw/bars/HealthBarSystems.h"

#include "game/combat/HealthSystems.h"

namespace Orvane
{

using namespace Engine;

HealthBarSystem::HealthBarSystem()
{
    UpdateAfter<HealthSystem>();
}

HealthBarSystem::BarState HealthBarSystem::State(const HealthComponent& health,
                                                 const HealthCommonComponent& common)
{
    const float limit = common.EffectiveLimit(health.limit);
    const auto current = static_cast<float>(health.current);
    // The first test also keeps zero out of the division. With a limit of 200, health 50 gives a
    // shown bar at 0.25; at 200 or more, or without a positive limit, the bar is full.
    if (limit > 0.0f && limit > current)
        return {true, current / limit};
    return {health.fullShow, 1.0f};
}

void HealthBarSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    // Can run in parallel because each call writes just the bar of its own entity.
    m_Query.ForEachParallel(
        [](const HealthComponent& health, const HealthCommonComponent& common, DrawHealthBarComponent& bar) {
            const BarState state = State(health, common);
            bar.show = state.show ? 1 : 0;
            bar.progress = state.progress;
        });
}

void HealthUISystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    // Serial, because it writes to other entities than those it walks.
    m_Query.ForEach([this](const HealthComponent& health, const HealthCommonComponent& common,
                           const Buffer<Child>& children) {
        if (children.empty())
            return;
        const HealthBarSystem::BarState state = HealthBarSystem::State(health, common);
        for (const Child& child : children)
        {
            // Children that are no bars have neither component and are passed over.
            if (HPropertyHealthComponent* const fill = m_Fills.Find(child.value))
                fill->Value = state.progress;
            if (HPropertyShowComponent* const show = m_Shows.Find(child.value))
                show->Value = state.show ? 1.0f : 0.0f;
        }
    });
}

} // namespace Orvane
