#include "game/core/lifecycle/SharedEntities.h"

#include "engine/base/Immortal.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace Orvane
{

using namespace Engine;

using namespace Engine;

namespace
{

struct LayoutState
{
    std::mutex mutex;
    std::array<std::vector<ComponentType>, 4> types;
};

LayoutState& State()
{
    return Immortal<LayoutState>();
}

} // namespace

void SharedEntityLayout::Register(SharedEntity entity, ComponentType type)
{
    LayoutState& state = State();
    const std::scoped_lock lock(state.mutex);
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

Entity SharedEntityLayout::Create(SharedEntity entity, EntityManager& entities)
{
    const std::vector<ComponentType> types = Types(entity);
    return entities.Create(types);
}

} // namespace Orvane
