/*
 * Exports an unmangled function that heals each entity with Health by 10 and then gives it a
 * component type private to this module.
 */
#include "engine/ecs/Query.h"
#include "tests/engine/ecs/TestComponents.h"

using namespace Orvane::Engine;

namespace
{

struct ModuleOnly
{
    std::string text;
};

} // namespace

extern "C" __attribute__((visibility("default"))) void HealAndMark(EntityManager& entities)
{
    const Query<Health> query(entities);
    query.ForEach([](Health& health) { health.value += 10; });
    for (const Entity entity : query.ToEntities())
        entities.Add(entity, ModuleOnly{"a text that is too long to be stored inline"});
}
