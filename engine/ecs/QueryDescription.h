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

    /// Whether no switch of `archetype` can leave out one of its entities, which then all match.
    bool IgnoresSwitchesOf(const Archetype& archetype) const;
};

/// A description and the archetypes that it admits, oldest first. The entity manager keeps it current.
struct QueryMatches
{
    QueryDescription description;
    std::vector<const Archetype*> archetypes;
    std::vector<bool> switchless; ///< For each archetype, whether the description ignores its switches.

    void Add(const Archetype& archetype)
    {
        archetypes.push_back(&archetype);
        switchless.push_back(description.IgnoresSwitchesOf(archetype));
    }
};

} // namespace Orvane::Engine
