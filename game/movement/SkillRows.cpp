// How each kind of skill row equips an entity: the rows are data, the equipment is this feature's.

#include "game/core/access/EntityCommonSystem.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/data/SkillSOConfig.h"
#include "game/movement/MoveManager.h"
#include "game/movement/SkillComponents.h"
#include "game/movement/SkillManager.h"
#include "game/movement/StatusManagers.h"

namespace Orvane::inline Data
{

using namespace Engine;

namespace
{

// The values are positional and must follow the field order of SkillBufElement. The 0 is the time
// spent in the stage, and the timings are the row's own, without the modifiers of
// SkillCommonComponent.
SkillBufElement Slot(const SkillSOData& row, SkillProcess process)
{
    return {row.id,        row.skillOptions, process,      0.0f,
            row.generalCD, row.anticipation, row.recovery, row.putDist};
}

// Records the kind's component and the slot together. The append relies on the slot buffer that
// SkillManager::Born has recorded earlier. Skills start at the cooldown stage unless the caller
// passes another one, as onrush, laser and strafe do.
template <class Component>
void Equip(const CommandBuffer& commands, Entity entity, const SkillSOData& row, Component component,
           SkillProcess process = SkillProcess::DetectionCD)
{
    commands.Add(entity, component);
    commands.Append(entity, Slot(row, process));
}

// The counterpart of Equip, but it goes through the entity access facade instead of a command
// buffer. It leaves the slot in SkillBufElement alone and notes the id in the removal buffer, so
// code that handles slots has to consult that buffer.
template <class Component>
void Unequip(Entity entity, const SkillSOData& row)
{
    EntityCommonSystem::RemoveComponent<Component>(entity);
    EntityCommonSystem::AddBufferElement(entity, SkillRemoveBufElement{row.id});
}

/// The direction in the plane of the play field, of length 1 or zero.
Engine::Vector3 AxisDirection(const Engine::Vector3& direction, AxisPair axis)
{
    // Drops the component that lies outside the plane before normalising. For XZ, (3, 5, 4)
    // becomes (3, 0, 4) and then (0.6, 0, 0.8); XYZ keeps the three components.
    return Engine::NormalizeSafe(Engine::Vector3(axis == AxisPair::YZ ? 0.0f : direction.x,
                                                 axis == AxisPair::XZ ? 0.0f : direction.y,
                                                 axis == AxisPair::XY ? 0.0f : direction.z));
}

/// Heads an effect entity along the direction: in the plane for `XY`, in space otherwise.
void DirectEffect(EntityManager& entities, Entity entity, const SkillEffectModule& parameter)
{
    // The vector type selects the overload: two components for XY, which discards z, and three
    // otherwise.
    if (parameter.axis == AxisPair::XY)
        MoveManager::BornDirection(entities, entity,
                                   Engine::Vector2(parameter.direction.x, parameter.direction.y));
    else
        MoveManager::BornDirection(entities, entity, parameter.direction);
}

} // namespace

// The kinds that carry only their animation.
#define ORVANE_SIMPLE_SKILL(Data, Component)                                                                 \
    void Data::AddEffectComponents(EntityManager&, Entity, const SkillEffectModule&) const {}                \
    void Data::AddComponents(const CommandBuffer& commands, Entity entity, const Engine::Vector3&) const     \
    {                                                                                                        \
        Equip(commands, entity, *this, Component{{animID}});                                                 \
    }                                                                                                        \
    void Data::RemoveComponents(Entity entity) const                                                         \
    {                                                                                                        \
        Unequip<Component>(entity, *this);                                                                   \
    }

// These kinds ignore the equip position and add nothing to their effects. In the macro's
// Component{{animID}}, the inner braces fill the SkillKindComponent base that holds the field; a
// kind with further fields needs its own functions, as below.
ORVANE_SIMPLE_SKILL(SkillHealData, SkillHealComponent)
ORVANE_SIMPLE_SKILL(SkillPointData, SkillPointComponent)
ORVANE_SIMPLE_SKILL(SkillGuidedData, SkillGuidedComponent)
ORVANE_SIMPLE_SKILL(SkillPopupData, SkillPopupComponent)
ORVANE_SIMPLE_SKILL(SkillCenteredData, SkillCenteredComponent)
ORVANE_SIMPLE_SKILL(SkillAroundData, SkillAroundComponent)

#undef ORVANE_SIMPLE_SKILL

void SkillLinearData::AddEffectComponents(EntityManager& entities, Entity entity,
                                          const SkillEffectModule& parameter) const
{
    // The heading given to the effect is why this kind is written out, although its component
    // carries just the animation.
    DirectEffect(entities, entity, parameter);
}

void SkillLinearData::AddComponents(const CommandBuffer& commands, Entity entity,
                                    const Engine::Vector3&) const
{
    Equip(commands, entity, *this, SkillLinearComponent{{animID}});
}

void SkillLinearData::RemoveComponents(Entity entity) const
{
    Unequip<SkillLinearComponent>(entity, *this);
}

void SkillRushData::AddEffectComponents(EntityManager&, Entity, const SkillEffectModule&) const {}

void SkillRushData::AddComponents(const CommandBuffer& commands, Entity entity, const Engine::Vector3&) const
{
    // The rush tags, direction and event have to be on the entity for RushSystem to work with the
    // component added next. The row's speedRate becomes accelRate, whose sign later selects
    // acceleration or deceleration, with 0 asking for neither.
    RushManager::Born(commands, entity);
    Equip(commands, entity, *this, SkillRushComponent{animID, 0.0f, speedRate});
}

void SkillRushData::RemoveComponents(Entity entity) const
{
    // RushSystem needs SkillRushComponent in both of its steps, so removing it ends the rush
    // handling even though the tags, direction and event are not removed here.
    Unequip<SkillRushComponent>(entity, *this);
}

void SkillStrikeData::AddEffectComponents(EntityManager&, Entity, const SkillEffectModule&) const {}

void SkillStrikeData::AddComponents(const CommandBuffer& commands, Entity entity,
                                    const Engine::Vector3& position) const
{
    // XZ is the plane used if the lookup leaves the variable as it is; its result is not checked.
    AxisPair axis = AxisPair::XZ;
    StaticParamUtils::TryGetAxis(axis);
    StrikeManager::Born(commands, entity);
    // The direction to the player is worked out once, when the skill is equipped, and is not
    // updated here afterwards. It is zero if the two differ only across the plane: in XZ, from (4,
    // 2, 1) to (4, 9, 1) leaves nothing to normalise.
    MoveManager::BornCommon(commands, entity, AxisDirection(PlayerSelfDatabase::Position() - position, axis));
    Equip(commands, entity, *this, SkillStrikeComponent{animID, speedRate, outsideDelay});
}

void SkillStrikeData::RemoveComponents(Entity entity) const
{
    // Strike also takes off the common movement component, which the other kinds here leave alone.
    // An entity that needs that component for another purpose loses it as well.
    EntityCommonSystem::RemoveComponent<MoveCommonComponent>(entity);
    Unequip<SkillStrikeComponent>(entity, *this);
}

void SkillOnrushData::AddEffectComponents(EntityManager&, Entity, const SkillEffectModule&) const {}

void SkillOnrushData::AddComponents(const CommandBuffer& commands, Entity entity,
                                    const Engine::Vector3&) const
{
    // The row's recovery serves twice: as the duration of the onrush here and as the recovery
    // copied into the slot. The slot starts with the distance check, so the first use does not
    // wait for the cooldown stage.
    Equip(commands, entity, *this, SkillOnrushComponent{animID, recovery, onrushStopDistance},
          SkillProcess::DetectionDist);
}

void SkillOnrushData::RemoveComponents(Entity entity) const
{
    Unequip<SkillOnrushComponent>(entity, *this);
}

void SkillLaserData::AddEffectComponents(EntityManager&, Entity, const SkillEffectModule&) const {}

void SkillLaserData::AddComponents(const CommandBuffer& commands, Entity entity, const Engine::Vector3&) const
{
    // Positional again: the three ranges are all Vector2, so swapping two of them would compile
    // and silently change the laser.
    Equip(commands, entity, *this,
          SkillLaserComponent{animID, launchSpeed, lengthRange, oscillateRange, centerRange, putCenter},
          SkillProcess::DetectionDist);
}

void SkillLaserData::RemoveComponents(Entity entity) const
{
    Unequip<SkillLaserComponent>(entity, *this);
}

void SkillStrafeData::AddEffectComponents(EntityManager& entities, Entity entity,
                                          const SkillEffectModule& parameter) const
{
    DirectEffect(entities, entity, parameter);
}

void SkillStrafeData::AddComponents(const CommandBuffer& commands, Entity entity,
                                    const Engine::Vector3&) const
{
    // The list is copied into a fixed array so that the component owns its ids and does not refer
    // back to the row.
    SkillStrafeEffects effects;
    for (const std::int32_t id : effectList)
    {
        // Add refuses once seven ids are stored, so a row with nine keeps its first seven in order
        // and the loop stops at the eighth.
        if (!effects.Add(id))
            break;
    }
    // Two separate intervals are in play: orientInterval goes to the random-point movement,
    // strafeInterval into the skill's component.
    MoveManager::BornRandomPoint(commands, entity, orientInterval, false);
    Equip(commands, entity, *this, SkillStrafeComponent{animID, strafeInterval, orientProb, effects},
          SkillProcess::DetectionDist);
}

void SkillStrafeData::RemoveComponents(Entity entity) const
{
    // The random-point movement added on equipping is not taken off here.
    Unequip<SkillStrafeComponent>(entity, *this);
}

} // namespace Orvane::inline Data
