#pragma once

#include "engine/ecs/Entity.h"
#include "kernel/ui/widgets/HealthAdjustType.h"

#include <cstdint>

namespace Orvane
{

/// One health change to report to the server, in the send mailbox.
struct HealthSendBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    HealthAdjustType adjustType = HealthAdjustType::Damage;
    std::int32_t adjustValue = 0;
    std::int32_t srcClassifyID = 0;
    std::uint32_t srcUniqueID = 0;
    std::uint32_t destUniqueID = 0;
};

} // namespace Orvane
