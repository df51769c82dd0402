/*
 * Builds the components through which an entity deals and takes hits, then later feeds or empties
 * the lists among them. Birth goes through an entity writer, whereas queuing a hit and resetting
 * go through the entity access facade and do nothing for an entity that no longer exists. A queued
 * hit waits in the DamageBufElement list until DamageSystem consumes it.
 */
#include "game/combat/DamageManager.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/ground/combat/KnockComponents.h"
#include "game/ground/movement/StatusComponents.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// An enableable tag is added switched on, and one that is there is left as it is.
template <class IgnoreTag>
void AddIgnore(EntityWriterRef writer, Entity entity)
{
    writer.Add<IgnoreTag>(entity);
}

} // namespace

void DamageManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add<DamageBufElement>(entity);
    writer.Add<DamageParamBufElement>(entity);
    writer.Add<DefendParamBufElement>(entity);
    writer.Add(entity, DamageIdentifyComponent{parameter.origin, parameter.configID, parameter.classifyID});
    writer.Add(entity,
               DamageBaseComponent{parameter.atk, parameter.increase, parameter.crit, parameter.critDamage});
    writer.Add(entity, DefendBaseComponent{parameter.def, parameter.reduce, parameter.critDef});
    // Current values start equal to the base ones, so the entity has usable stats before
    // DamageCalculateSystem first recomputes them.
    writer.Add(entity,
               DamageParamComponent{parameter.atk, parameter.increase, parameter.crit, parameter.critDamage});
    writer.Add(entity, DefendParamComponent{parameter.def, parameter.reduce, parameter.critDef});
}

void DamageManager::BornIgnoreOptions(EntityWriterRef writer, Entity entity)
{
    AddIgnore<IgnoreChangeSpeedTag>(writer, entity);
    AddIgnore<IgnoreDizzinessTag>(writer, entity);
    AddIgnore<IgnoreKnockbackTag>(writer, entity);
    AddIgnore<IgnoreSilenceTag>(writer, entity);
    AddIgnore<IgnoreSustainedTag>(writer, entity);
    AddIgnore<IgnoreTurnedTag>(writer, entity);
}

void DamageManager::Reset(Entity entity)
{
    if (!EntityCommonSystem::ExistEntity(entity))
        return;
    // The three lists are emptied but stay on the entity, so new hits and modifiers can be added
    // afterwards; base stats and identity are untouched.
    EntityCommonSystem::ClearBufferElement<DamageBufElement>(entity);
    EntityCommonSystem::ClearBufferElement<DamageParamBufElement>(entity);
    EntityCommonSystem::ClearBufferElement<DefendParamBufElement>(entity);
}

void DamageManager::Damage(Entity entity, const DamageResult& damage)
{
    if (!EntityCommonSystem::ExistEntity(entity))
        return;
    EntityCommonSystem::AddBufferElement(entity, DamageBufElement{damage});
}

} // namespace Orvane
