#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "game/ground/combat/HealthComponents.h"

namespace msg
{
class SyncHealths_S2C;
}

namespace Orvane
{

/// Gives entities health and queues the server's snapshots and local adjustments. Main thread only; before
/// the world is initialised and after it exits the queues drop their requests.
class HealthManager final
{
public:
    struct Parameter
    {
        std::uint8_t fullShow = 0;
        std::int32_t limit = 0;
        std::int32_t heal = 0;
        std::int32_t barID = 0; ///< Below 1 draws no bar.
        std::uint32_t barColor = 0;
        float offsetY = 0.0f;
        Engine::Vector3 offsetBar{0.0f};
    };

    struct DeclineParameter
    {
        std::int32_t decline = 0;
        float interval = 0.0f;
    };

    /// Sets the current health to the limit at once.
    static void ResetHealth(Engine::Entity entity);

    /// Full health, the event buffer, the zero tag switched off and a hidden, full bar.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    static void BornDecline(Engine::EntityWriterRef writer, Engine::Entity entity,
                            const DeclineParameter& parameter);

    static void BornSend(Engine::EntityWriterRef writer, Engine::Entity entity);

    /// Full health and no pending events at once; the zero tag goes off when the entity access facade plays
    /// back.
    static void Reset(Engine::Entity entity);

    static void AdjustHealth(Engine::Entity adjustEntity, HealthAdjustType adjustType,
                             std::int32_t adjustValue);

    /// Queues each entry with a unique id and a positive limit, and raises "HealthEvent.PlayerHealth" at once
    /// for the player's. A missing or empty list is an error.
    static void SyncHealths(const msg::SyncHealths_S2C* message);

    /// False, and an all-zero record, for a null entity or one without health.
    static bool GetComponent(const Engine::EntityManager& entities, Engine::Entity entity,
                             HealthComponent& health);
};

} // namespace Orvane
