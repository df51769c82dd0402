/*
 * Attaches the hit buffer, flash state and optional owner hint to an entity through the caller's
 * writer.
 */
#include "game/combat/HitManager.h"

namespace Orvane
{

using namespace Engine;

void HitManager::Born(EntityWriterRef writer, Entity entity, float duration)
{
    writer.Add<HitBufElement>(entity);
    writer.Add(entity, HitComponent{.hitted = false, .hitTime = 0.0f, .time = 0.0f, .duration = duration});
    writer.Add<HitTag>(entity);
    writer.Add<HittedTag>(entity);
    // Both tags are present but off, because HitSystem switches HitTag on only where the entity
    // already has it.
    writer.SetEnabled<HitTag>(entity, false);
    writer.SetEnabled<HittedTag>(entity, false);
}

void HitManager::BornHint(EntityWriterRef writer, Entity entity, std::uint32_t ownerID)
{
    if (ownerID != 0)
        writer.Add(entity, HitHintTag{ownerID});
}

void ElementHitManager::Hit(Entity) {}

void ElementHitManager::Hit(const std::vector<Entity>*) {}

} // namespace Orvane
