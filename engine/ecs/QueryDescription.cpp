/*
 * Judges a description by an archetype's component types alone, so both answers hold for all its
 * rows, however their switches stand.
 */
#include "engine/ecs/QueryDescription.h"

#include "engine/ecs/Archetype.h"

#include <algorithm>

namespace Orvane::Engine
{

bool QueryDescription::Admits(const Archetype& archetype) const
{
    const auto has = [&](ComponentType type) { return archetype.Find(type) != nullptr; };
    const auto isAlwaysOn = [&](ComponentType type) {
        // An enableable type in `none` does not rule the archetype out: under `Without<A>`,
        // entities whose `A` is switched off still match, so that is left to the rows.
        return has(type) && !type.Is(ComponentKind::Enableable);
    };
    return std::ranges::all_of(all, has) && std::ranges::all_of(present, has) &&
           (any.empty() || std::ranges::any_of(any, has)) && std::ranges::none_of(none, isAlwaysOn) &&
           std::ranges::none_of(absent, has);
}

bool QueryDescription::IgnoresSwitchesOf(const Archetype& archetype) const
{
    const auto hasSwitches = [&](ComponentType type) {
        return type.Is(ComponentKind::Enableable) && archetype.Find(type) != nullptr;
    };
    return std::ranges::none_of(all, hasSwitches) && std::ranges::none_of(any, hasSwitches) &&
           std::ranges::none_of(none, hasSwitches);
}

} // namespace Orvane::Engine
