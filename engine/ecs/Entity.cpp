/*
 * Turns an entity into text, testing for null through its bool conversion.
 */
#include "engine/ecs/Entity.h"

#include <fmt/format.h>

namespace Orvane::Engine
{

std::string ToString(Entity entity)
{
    return entity ? fmt::format("Entity({}:{})", entity.index, entity.version) : "Entity.Null";
}

} // namespace Orvane::Engine
