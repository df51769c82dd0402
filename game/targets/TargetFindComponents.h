#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// A queued request for the nearest target, on the finder entity of the target facade.
struct QuadrantFindBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    /// The requester's id, under which the answer comes back.
    std::uint32_t uniqueID = 0;
    float distanceSq = 0.0f;
    Engine::Vector3 position{0.0f};
};

/// A queued request for a random target in range.
struct QuadrantRandomBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    float distanceSq = 0.0f;
    Engine::Vector3 position{0.0f};
};

/// Ways of choosing among candidates, ranked per finder kind by the priority table.
enum class FindMode : std::int32_t
{
    None = 0,
    First = 1,
    Last = 2,
    Random = 3,
};

/// A synchronous search around a point.
struct FindCondition
{
    float distance = 0.0f;
    Engine::Vector3 origin{0.0f};
};

} // namespace Orvane
