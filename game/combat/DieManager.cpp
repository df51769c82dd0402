/*
 * Gives entities their death components and requests deaths by entity, by element ID, by list or
 * through a DeadElement. A request amounts to switching DieTag on through the entity access
 * facade; DeadTag is not set here. A DeadElement that asks for it is also kept in a static map
 * under its ID, until InformDead removes it and runs its function.
 */
#include "game/combat/DieManager.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/core/elements/ElementCommonManager.h"
#include "game/ground/DieTag.h"

namespace Orvane
{

using namespace Engine;

void DieManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add<DieTag>(entity);
    writer.Add<DeadTag>(entity);
    // A newly added enableable tag is on, so without these two calls the entity would start out
    // dying and dead.
    writer.SetEnabled<DieTag>(entity, false);
    writer.SetEnabled<DeadTag>(entity, false);
    writer.Add(entity, Die2DComponent{.addEffect = parameter.dieEffectID > 0,
                                      .deathAnim = parameter.deathAnimID,
                                      .reviveAnim = parameter.reviveAnimID,
                                      .removeTime = parameter.removeTime,
                                      .time = 0.0f});
    if (parameter.dieEffectID > 0)
    {
        writer.Add<DieEffectTag>(entity);
        writer.SetEnabled<DieEffectTag>(entity, false);
    }
    // Equal animation IDs mean removal at the end of the countdown: 3 and 3 store true, while
    // revive 3 with death 5 stores false and the entity comes back. A revive ID of 0 adds no
    // component.
    if (parameter.reviveAnimID != 0)
        writer.Add(entity, DeadInformComponent{parameter.reviveAnimID == parameter.deathAnimID});
}

void DieManager::Reset(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<DieTag>(entity, false);
    EntityCommonSystem::SetComponentEnabled<DeadTag>(entity, false);
}

std::unordered_map<std::uint32_t, std::shared_ptr<EntityDieManager::DeadElement>>& EntityDieManager::
    Elements()
{
    static std::unordered_map<std::uint32_t, std::shared_ptr<DeadElement>> elements;
    return elements;
}

void EntityDieManager::Exit()
{
    // Elements still waiting are released without their functions being run.
    Elements().clear();
}

void EntityDieManager::RegisterDead(const std::shared_ptr<DeadElement>& element)
{
    // A second element with the same ID replaces the first, whose function InformDead then no
    // longer reaches.
    if (element)
        Elements().insert_or_assign(element->ID(), element);
}

void EntityDieManager::InformDead(std::uint32_t uniqueID)
{
    const auto found = Elements().find(uniqueID);
    if (found == Elements().end())
        return;
    // The element leaves the map before its function runs, so that function may register the same
    // ID again, and the local pointer keeps the element alive meanwhile.
    const std::shared_ptr<DeadElement> element = std::move(found->second);
    Elements().erase(found);
    element->DoFunction();
}

void EntityDieManager::DieImpl(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<DieTag>(entity, true);
}

void EntityDieManager::DieImpl(Entity entity, const DieEventExtraArg& arg)
{
    DieComponent die;
    // This form needs a DieComponent to hold the argument; without one the entity gets no death
    // request at all. The other fields are read and written back unchanged.
    if (!EntityCommonSystem::QueryComponent(entity, die))
        return;
    die.triggerArg = arg;
    EntityCommonSystem::SetComponent(entity, die);
    EntityCommonSystem::SetComponentEnabled<DieTag>(entity, true);
}

Entity EntityDieManager::ElementEntity(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return {};
    const std::shared_ptr<ElementCommonManager::Element> element = ElementCommonManager::GetElement(uniqueID);
    // An ID of 0, an unknown ID and an element of another kind all give the null entity, which the
    // callers take as nothing to do.
    if (!element || !(element->IsEntity() || element->IsLink()))
        return {};
    return element->GetEntity();
}

void EntityDieManager::Die(Entity entity)
{
    DieImpl(entity);
}

void EntityDieManager::Die(Entity entity, const DieEventExtraArg& arg)
{
    DieImpl(entity, arg);
}

void EntityDieManager::Die(const std::vector<Entity>* entities)
{
    // The loop walks a copy, so changes to the caller's list during the requests cannot break it.
    // A null list does nothing.
    if (entities)
        for (const Entity entity : std::vector<Entity>(*entities))
            DieImpl(entity);
}

void EntityDieManager::Die(const std::vector<Entity>* entities, const DieEventExtraArg& arg)
{
    if (entities)
        for (const Entity entity : std::vector<Entity>(*entities))
            DieImpl(entity, arg);
}

void EntityDieManager::Die(std::uint32_t uniqueID)
{
    if (const Entity entity = ElementEntity(uniqueID))
        DieImpl(entity);
}

void EntityDieManager::Die(std::uint32_t uniqueID, const DieEventExtraArg& arg)
{
    if (const Entity entity = ElementEntity(uniqueID))
        DieImpl(entity, arg);
}

void EntityDieManager::Die(const std::vector<std::uint32_t>* uniqueIDs)
{
    if (uniqueIDs)
        for (const std::uint32_t uniqueID : std::vector<std::uint32_t>(*uniqueIDs))
            Die(uniqueID);
}

void EntityDieManager::Die(const std::vector<std::uint32_t>* uniqueIDs, const DieEventExtraArg& arg)
{
    if (uniqueIDs)
        for (const std::uint32_t uniqueID : std::vector<std::uint32_t>(*uniqueIDs))
            Die(uniqueID, arg);
}

void EntityDieManager::Die(const std::shared_ptr<DeadElement>& element)
{
    if (!element || !element->IsValid())
        return;
    // Registration comes before the request, so the element can already be found when its death is
    // reported.
    if (element->NeedRegister())
        RegisterDead(element);
    DieImpl(element->GetEntity());
}

} // namespace Orvane
