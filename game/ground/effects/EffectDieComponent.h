#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// The effect shown where the entity dies: template `dieID` of the default pool, `dieOffset` from its
/// position.
struct EffectDieComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Shared;

    std::int32_t dieID = 0;
    Engine::Vector3 dieOffset{0.0f};

    bool operator==(const EffectDieComponent&) const = default;
};

} // namespace Orvane
