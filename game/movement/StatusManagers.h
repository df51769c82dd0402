#pragma once

#include "engine/ecs/EntityWriter.h"
#include "game/ground/movement/StatusComponents.h"

namespace Orvane
{

// Each `Born` records into the caller's command buffer or applies at once through the entity manager, with
// the same effect; each `Reset` goes through the entity access facade and takes effect at its next playback.

/// Prepares an entity to take slows and hastes.
class ChangeSpeedManager final
{
public:
    struct Parameter
    {
        std::int32_t accelAudioID = 0;
        std::int32_t decelAudioID = 0;
        std::int32_t accelEffectID = 0;
        std::int32_t decelEffectID = 0;
        Engine::Vector3 effectPos{0.0f};
    };

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Drops a change that has not been handled.
    static void Reset(Engine::Entity entity);
};

/// Prepares an entity for the strikes of a strike skill.
class StrikeManager final
{
public:
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity);
    static void Reset(Engine::Entity entity);
};

class DizzinessManager final
{
public:
    struct Parameter
    {
        std::int32_t audioID = 0;
        std::int32_t effectID = 0;
        float def = 0.0f;
        Engine::Vector3 effectPos{0.0f};
    };

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Ends the dizziness; a deceleration already made runs on.
    static void Reset(Engine::Entity entity);
};

class TurnedManager final
{
public:
    struct Parameter
    {
    };

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter = {});
    static void Reset(Engine::Entity entity);
};

class SilenceManager final
{
public:
    struct Parameter
    {
    };

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter = {});
    static void Reset(Engine::Entity entity);
};

/// Damage over time.
class SustainedManager final
{
public:
    struct Parameter
    {
        std::int32_t audioID = 0;
        std::int32_t effectID = 0;
        Engine::Vector3 effectPos{0.0f};
    };

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Starts a damage over time without end, in the name of the attacker, for an entity prepared by `Born`.
    static void SustainedOn(Engine::Entity entity, std::uint32_t userID, std::uint32_t uniqueID,
                            std::int32_t configID, std::int32_t classifyID, float damageAtk, float interval,
                            DamageOrigin originType);

    /// Ends it; no further tick is made.
    static void SustainedOff(Engine::Entity entity);
};

} // namespace Orvane
