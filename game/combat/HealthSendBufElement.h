#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// The kind of a health change. The first two lower health, the others raise it.
enum class HealthAdjustType : std::int32_t
{
    Damage = 0,
    CritDamage = 1,
    Heal = 2,
    CritHeal = 3,
};
ORVANE_ENUM(HealthAdjustType, Damage, CritDamage, Heal, CritHeal)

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
