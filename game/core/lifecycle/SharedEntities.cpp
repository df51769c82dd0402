/*
 * Collects registrations in one shared state and builds entities from them. Register records each
 * call in full and, separately, each distinct type per entity; Create makes an entity from the
 * distinct types. One mutex guards both lists and readers get copies, so a registration that comes
 * after Create does not reach the entity already made.
 */
#include "game/core/lifecycle/SharedEntities.h"

#include "engine/base/Immortal.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace Orvane
{

using namespace Engine;

namespace
{

struct LayoutState
{
    std::mutex mutex;
    // Indexed by the value of SharedEntity, so a new enumerator needs a larger array; at() throws
    // for an index past the end.
    std::array<std::vector<ComponentType>, 4> types;
    std::vector<SharedEntityLayout::Part> parts;
};

LayoutState& State()
{
    return Immortal<LayoutState>();
}

} // namespace

void SharedEntityLayout::Register(SharedEntity entity, ComponentType type,
                                  std::size_t (*length)(const void* buffer), SharedBuffer use)
{
    LayoutState& state = State();
    const std::scoped_lock lock(state.mutex);
    state.parts.push_back({entity, type, length, use});
    std::vector<ComponentType>& types = state.types.at(static_cast<std::size_t>(entity));
    if (std::ranges::find(types, type) == types.end())
        types.push_back(type);
}

std::vector<ComponentType> SharedEntityLayout::Types(SharedEntity entity)
{
    LayoutState& state = State();
    const std::scoped_lock lock(state.mutex);
    return state.types.at(static_cast<std::size_t>(entity));
}

std::vector<SharedEntityLayout::Part> SharedEntityLayout::Parts()
{
    LayoutState& state = State();
    const std::scoped_lock lock(state.mutex);
    return state.parts;
}

Entity SharedEntityLayout::Create(SharedEntity entity, EntityManager& entities)
{
    // Types releases the lock on return, so the entity is created without holding it.
    const std::vector<ComponentType> types = Types(entity);
    return entities.Create(types);
}

} // namespace Orvane
