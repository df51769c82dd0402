/*
 * Copies template entities into slots that the caller owns, and prepares a template for removal
 * before handing it to EntityRemoveManager.
 */
#include "game/core/lifecycle/TemplateEntities.h"

#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/ground/LifecycleTags.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <algorithm>
#include <vector>

namespace Orvane
{

using namespace Engine;

std::optional<std::size_t> TemplateEntities::Clone(EntityManager& entities, Entity original,
                                                   std::span<Entity> clones)
{
    if (original == Entity{} || !entities.Exists(original))
    {
        // Overwrites whatever the slots held, so no stale entity from an earlier use passes for a
        // copy.
        std::ranges::fill(clones, Entity{});
        return std::nullopt;
    }
    // Asks for exactly as many copies as there are slots, which keeps the copy below within the
    // span.
    const std::vector<Entity> made = entities.Instantiate(original, static_cast<int>(clones.size()));
    std::ranges::copy(made, clones.begin());
    return made.size();
}

void TemplateEntities::Remove(Entity original)
{
    if (original == Entity{} || !EntityWorldManager::Initialized())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    if (!entities.Exists(original))
        return;
    // The tag has to be on the entity before it can be switched off, and both come before the
    // removal request.
    entities.Add<RemoveTag>(original);
    entities.SetEnabled<RemoveTag>(original, false);
    EntityRemoveManager::Remove(original);
}

} // namespace Orvane
