#include "engine/ecs/QueryDescription.h"

#include "engine/ecs/Archetype.h"

#include <algorithm>

namespace Orvane::Engine
{

bool QueryDescription::Admits(const Archetype& archetype) const
{
    const auto has = [&](ComponentType type) { return archetype.Find(type) != nullptr; };
    const auto isAlwaysOn = [&](ComponentType type) {
        return has(type) && !type.Is(ComponentKind::Enableable);
    };
    return std::ranges::all_of(all, has) && std::ranges::all_of(present, has) &&
           (any.empty() || std::ranges::any_of(any, has)) && std::ranges::none_of(none, isAlwaysOn) &&
           std::ranges::none_of(absent, has);
}

} // namespace Orvane::Engine
