#pragma once

#include "engine/ecs/Entity.h"
#include "game/ground/combat/DamageComponents.h"

#include <cstdint>

namespace Orvane
{

/// One hit on a target whose damage the server computes, waiting to be reported.
struct SendBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t userID = 0;
    std::uint32_t verifyID = 0;
    std::uint32_t hitUniqueID = 0;
    DamageOrigin originType = DamageOrigin::Unknown;
    DamageParamComponent paramData;
};

} // namespace Orvane
