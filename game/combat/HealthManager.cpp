/*
 * Builds the health components of new entities and is the static entrance for health changes from
 * other code. Resets write through the entity access facade, while adjustments and server
 * snapshots are passed to HealthManageSystem, which queues them for later systems. When that
 * system cannot be found, the request is dropped.
 */
#include "game/combat/HealthManager.h"

#include "game/combat/HealthSystems.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/ground/DrawComponents.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

DrawHealthBarComponent Bar(const HealthManager::Parameter& parameter)
{
    return {.show = 0,
            .drawID = parameter.barID,
            .progress = 1.0f,
            .color = parameter.barColor,
            .offset = parameter.offsetBar};
}

HealthComponent Health(const HealthManager::Parameter& parameter)
{
    // Any non-zero fullShow becomes 1, and health starts at its limit.
    return {.fullShow = parameter.fullShow != 0,
            .offsetY = parameter.offsetY,
            .current = parameter.limit,
            .limit = parameter.limit,
            .heal = parameter.heal};
}

HealthDeclineComponent Decline(const HealthManager::DeclineParameter& parameter)
{
    return {.decline = parameter.decline, .interval = parameter.interval, .time = 0.0f};
}

} // namespace

void HealthManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add<HealthEventBufElement>(entity);
    writer.Add<HealthZeroTag>(entity);
    // The tag is added at birth but kept off, so that reaching zero later only has to enable it.
    writer.SetEnabled<HealthZeroTag>(entity, false);
    writer.Add(entity, Bar(parameter));
    writer.Add(entity, HealthCommonComponent{});
    writer.Add(entity, Health(parameter));
}

void HealthManager::BornDecline(EntityWriterRef writer, Entity entity, const DeclineParameter& parameter)
{
    writer.Add<HealthDeclineTag>(entity);
    // The decline starts enabled; HealthDeclineSystem switches the tag off when health runs out.
    writer.SetEnabled<HealthDeclineTag>(entity, true);
    writer.Add(entity, Decline(parameter));
}

void HealthManager::BornSend(EntityWriterRef writer, Entity entity)
{
    writer.Add<HealthSendTag>(entity);
}

void HealthManager::ResetHealth(Entity entity)
{
    HealthComponent health;
    if (!EntityCommonSystem::QueryComponent(entity, health))
        return;
    // The record is read, changed and written back whole, so the other fields keep their values.
    // The zero tag is left alone here; Reset deals with it.
    health.current = health.limit;
    EntityCommonSystem::SetComponentImmediate(entity, health);
}

void HealthManager::Reset(Entity entity)
{
    // Pending events go first, so that old damage is not applied to the restored health.
    EntityCommonSystem::ClearBufferElement<HealthEventBufElement>(entity);
    ResetHealth(entity);
    EntityCommonSystem::SetComponentEnabled<HealthZeroTag>(entity, false);
}

void HealthManager::AdjustHealth(Entity adjustEntity, HealthAdjustType adjustType, std::int32_t adjustValue)
{
    if (adjustValue == 0 || adjustEntity == Entity{})
        return;
    if (HealthManageSystem* system = EntityWorldManager::TryGetSystem<HealthManageSystem>())
        system->AdjustHealth(adjustEntity, adjustType, adjustValue);
}

void HealthManager::SyncHealths(const msg::SyncHealths_S2C* message)
{
    if (!message || message->healths_size() == 0)
    {
        // Static, so that one error object serves all calls.
        static RepeatedError invalid;
        invalid.Write("Sync healths parameter is invalid!");
        return;
    }
    HealthManageSystem* system = EntityWorldManager::TryGetSystem<HealthManageSystem>();
    if (!system)
        return;

    for (const msg::NetMsgHealth& entry : message->healths())
    {
        // These are the same conditions that HealthManageSystem::SyncHealth checks, so no player
        // event is raised for an entry that the queue would refuse.
        if (entry.uniqueid() == 0 || entry.limit() <= 0)
            continue;
        const auto owner = static_cast<HealthOwner>(entry.owner());
        system->SyncHealth(owner, entry.uniqueid(), entry.current(), entry.limit());
        if (owner == HealthOwner::Player)
        {
            // Listeners hear the values as they came in the message, before HealthServerSystem has
            // applied the queued entry. That system turns a current below 1 into 0; the event does
            // not.
            EventDispatcher::TriggerEvent(Events::HealthEvent::PlayerHealth, std::uint32_t{entry.uniqueid()},
                                          std::int32_t{entry.current()}, std::int32_t{entry.limit()});
        }
    }
}

bool HealthManager::GetComponent(const EntityManager& entities, Entity entity, HealthComponent& health)
{
    const HealthComponent* found = entity != Entity{} ? entities.Find<HealthComponent>(entity) : nullptr;
    // The output is written on both paths, so a caller that ignores the result never reads
    // leftovers from an earlier call.
    health = found ? *found : HealthComponent{};
    return found != nullptr;
}

} // namespace Orvane
