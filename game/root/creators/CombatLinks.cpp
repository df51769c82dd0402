#include "game/combat/DamageManager.h"
#include "game/combat/DamageSystems.h"
#include "game/combat/HitSystems.h"
#include "game/combat/KnockbackManager.h"
#include "game/movement/StatusManagers.h"
#include "game/movement/StatusSystems.h"

namespace Orvane
{

using namespace Engine;

// Combat hands hits to statuses that the movement feature owns and cannot name from its own floor, so the
// two places where it must name them live here: the recipe that gathers the receivers, and the order of the
// damage application after the statuses that make hits or change speed in the same frame.

DamageSystem::DamageSystem()
{
    UpdateAfter<HitSystem>();
    UpdateAfter<ChangeSpeedSystem>();
    UpdateAfter<DizzinessSystem>();
    UpdateAfter<SustainedSystem>();
}

void DamageManager::BornOptions(EntityWriterRef writer, Entity entity, const OptionParameter& parameter)
{
    ChangeSpeedManager::Born(writer, entity,
                             {parameter.accelAudioID, parameter.decelAudioID, parameter.accelEffectID,
                              parameter.decelEffectID, parameter.effectPos});
    DizzinessManager::Born(
        writer, entity,
        {parameter.dizzAudioID, parameter.dizzEffectID, parameter.dizzDef, parameter.effectPos});
    KnockbackManager::Born(writer, entity, {parameter.knockAudioID, parameter.knockDef});
    SilenceManager::Born(writer, entity);
    SustainedManager::Born(writer, entity,
                           {parameter.sustainAudioID, parameter.sustainEffectID, parameter.effectPos});
    TurnedManager::Born(writer, entity);
}

} // namespace Orvane
