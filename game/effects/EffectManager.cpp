/*
 * Writes the components that give an entity a death effect or a distance limit, and forwards
 * one-shot scene effects to EffectPoolSystem if that system can be found.
 */
#include "game/effects/EffectManager.h"

#include "game/effects/EffectPoolSystem.h"
#include "game/ground/effects/EffectComponents.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

void EffectManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    if (parameter.dieID < 1)
        return;
    writer.Add(entity, EffectDieComponent{.dieID = parameter.dieID, .dieOffset = parameter.dieOffset});
}

void EffectManager::BornDist(EntityWriterRef writer, Entity entity, float distance, const Vector3& position)
{
    if (!(distance > 0.0f))
        return;
    // The travelled sum starts at 0 and the last position at the given point, so
    // EffectDistanceSystem measures its first movement from there.
    writer.Add(entity,
               EffectDistanceComponent{.limitDist = distance, .moveDist = 0.0f, .lastPosition = position});
}

void EffectManager::EffectBorrow(std::int32_t effectID, const Vector3& position, const Quaternion& rotation)
{
    if (EffectPoolSystem* const system = EntityWorldManager::TryGetSystem<EffectPoolSystem>())
        system->Effect(effectID, position, rotation);
}

} // namespace Orvane
