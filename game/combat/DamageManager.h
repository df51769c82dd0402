#pragma once

#include "engine/ecs/EntityWriter.h"
#include "game/ground/combat/DamageComponents.h"

namespace Orvane
{

/// Gives entities their damage data and status receivers, queues hits on them and drops their pending damage.
class DamageManager final
{
public:
    struct Parameter
    {
        DamageOrigin origin = DamageOrigin::Unknown;
        std::int32_t configID = 0;
        std::int32_t classifyID = 0;
        float atk = 0.0f;
        float def = 0.0f;
        float increase = 0.0f;
        float reduce = 0.0f;
        float crit = 0.0f;
        float critDef = 0.0f;
        float critDamage = 0.0f;
    };

    struct OptionParameter
    {
        std::int32_t accelAudioID = 0;
        std::int32_t decelAudioID = 0;
        std::int32_t dizzAudioID = 0;
        std::int32_t knockAudioID = 0;
        std::int32_t sustainAudioID = 0;
        std::int32_t accelEffectID = 0;
        std::int32_t decelEffectID = 0;
        std::int32_t dizzEffectID = 0;
        std::int32_t sustainEffectID = 0;
        float dizzDef = 0.0f;
        float knockDef = 0.0f;
        Engine::Vector3 effectPos{0.0f};
    };

    /// The hit list, both modifier lists, the identity, and base and current values that start equal.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// The receivers of all six statuses, with their tags and ignore tags switched off.
    static void BornOptions(Engine::EntityWriterRef writer, Engine::Entity entity,
                            const OptionParameter& parameter);

    /// The six ignore tags, switched on; an entity that already has them keeps their state.
    static void BornIgnoreOptions(Engine::EntityWriterRef writer, Engine::Entity entity);

    /// Drops the pending hits and every modifier at once; the current values come back at the next
    /// recalculation.
    static void Reset(Engine::Entity entity);

    /// Queues one hit, appended at the next playback of the entity access facade.
    static void Damage(Engine::Entity entity, const DamageResult& damage);
};

} // namespace Orvane
