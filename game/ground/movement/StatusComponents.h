#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/movement/DizzinessTags.h"
#include "game/ground/movement/StatusEventComponents.h"

#include <cstdint>

namespace Orvane
{

// A timed status is an event record that a hit writes, a tag switched on to start it, and an ignore tag
// that makes the entity immune while it is on. Every tag here is born switched off.

/// How an entity shows a change of speed; ids of 0 or below mean none.
struct ChangeSpeedComponent
{
    std::int32_t accelAudioID = 0;
    std::int32_t decelAudioID = 0;
    std::int32_t accelEffectID = 0;
    std::int32_t decelEffectID = 0;
    Engine::Vector3 effectPos{0.0f};
};

/// A change of speed waits to be handled.
struct ChangeSpeedTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

struct IgnoreChangeSpeedTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// A strike waits to be prepared.
struct StrikeTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// A dizziness has arrived.
struct DizzinessTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

struct IgnoreDizzinessTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The resistance: the effective duration is the hit's times (1 - `def`).
struct DizzinessDefComponent
{
    float def = 0.0f;
};

/// The present dizziness and how it shows; ids of 0 or below mean none.
struct DizzinessComponent
{
    std::int32_t audioID = 0;
    std::int32_t effectID = 0;
    float time = 0.0f;
    float duration = 0.0f;
    Engine::Vector3 effectPos{0.0f};
};

/// The entity has been turned.
struct TurnedTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

struct IgnoreTurnedTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

struct TurnedComponent
{
    float duration = 0.0f;
    float time = 0.0f;
};

/// The entity is silenced.
struct SilenceTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

struct IgnoreSilenceTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

struct SilenceComponent
{
    float duration = 0.0f;
    float time = 0.0f;
};

/// How damage over time shows, and its clocks; ids of 0 or below mean none.
struct SustainedComponent
{
    std::int32_t audioID = 0;
    std::int32_t effectID = 0;
    float time = 0.0f;        ///< Since the last tick, or the start.
    float elapsedTime = 0.0f; ///< Since the start.
    Engine::Vector3 effectPos{0.0f};
};

/// A damage over time waits to be started.
struct SustainedTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// A damage over time runs.
struct SustainingTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

struct IgnoreSustainedTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The entity's present destination.
struct DestinationComponent
{
    Engine::Vector3 position{0.0f};
};

/// The one axis on which a random destination keeps its coordinate.
enum class RandomIgnoreAxis : std::int32_t
{
    None = 0,
    X = 1,
    Y = 2,
    Z = 3,
};
ORVANE_ENUM(RandomIgnoreAxis, None, X, Y, Z)

/// A request to move the destination by a random offset of up to `radius` on each axis, served once.
struct RandomDestinationComponent
{
    RandomIgnoreAxis ignoreAxis = RandomIgnoreAxis::None;
    float radius = 0.0f;
};

} // namespace Orvane
