#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/movement/SpeedComponent.h"

#include <cstdint>

namespace Orvane
{

enum class SpeedConvertMode : std::int32_t
{
    Once = 0,
    Twice = 1,
};
ORVANE_ENUM(SpeedConvertMode, Once, Twice)

struct VelocityComponent
{
    Engine::Vector3 prefVelocity{0.0f};
    Engine::Vector3 velocity{0.0f};
    Engine::Vector3 externalForce{0.0f};
};

/// Bounds, x lower and y upper, of the values that the speed range system draws once.
struct SpeedRangeComponent
{
    Engine::Vector2 moveSpeedRange{0.0f};
    Engine::Vector2 turnSpeedRange{0.0f};
    Engine::Vector2 obstacleRateRange{0.0f};
    Engine::Vector2 obstacleAccelRange{0.0f};
    Engine::Vector2 obstacleDecelRange{0.0f};
};

/// A request to change an entity's speed, processed by the speed pipeline in the next run.
struct SpeedAdjustBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    SpeedAdjustMode adjustMode = SpeedAdjustMode::AccelRate;
    SpeedAdjustValid adjustValid = SpeedAdjustValid::Permanent;
    float adjustValue = 0.0f;
    float duration = 0.0f; ///< Seconds, for a timed request.
};

/// A timed speed change; it counts while `time` is below `duration`.
template <class Self>
struct SpeedTimedElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    float time = 0.0f;
    float duration = 0.0f;

    /// False for values that do not compare.
    bool IsValid() const { return time < duration; }
};

struct SpeedAccelBufElement : SpeedTimedElement<SpeedAccelBufElement>
{
    float adjustValue = 0.0f;
};

struct SpeedDecelBufElement : SpeedTimedElement<SpeedDecelBufElement>
{
    float adjustValue = 0.0f;
};

struct SpeedFixMoveBufElement : SpeedTimedElement<SpeedFixMoveBufElement>
{
    float fixValue = 0.0f;
};

struct SpeedFixTurnBufElement : SpeedTimedElement<SpeedFixTurnBufElement>
{
    float fixValue = 0.0f;
};

} // namespace Orvane
