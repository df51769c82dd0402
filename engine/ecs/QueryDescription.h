#pragma once

#include "engine/ecs/ComponentType.h"

namespace Orvane::Engine
{

class Archetype;

/// Which entities a query selects. In the first three lists a component that is switched off counts as
/// missing; the last two ignore switches.
struct QueryDescription
{
    ComponentTypes all;
    ComponentTypes any; ///< At least one of these, unless there are none.
    ComponentTypes none;
    ComponentTypes present;
    ComponentTypes absent;

    bool operator==(const QueryDescription&) const = default;

    /// Whether entities of `archetype` match, given the right switches.
    bool Admits(const Archetype& archetype) const;
};

/// A description and the archetypes that it admits, oldest first. The entity manager keeps it current.
struct QueryMatches
{
    QueryDescription description;
    std::vector<const Archetype*> archetypes;
};

} // namespace Orvane::Engine
