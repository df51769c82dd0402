#pragma once

#include "engine/ecs/System.h"
#include "game/combat/DamageComponents.h"
#include "game/combat/HitComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/sync/SendBufElement.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Hands the hits of every locally damaged target to its damage list and starts the flash when one of them
/// harms. A target with `IgnoreDamageTag` loses its hits; targets whose hits go to the server are not served.
class HitSystem final : public System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Anything but a heal or an empty hit.
    static bool IsHarmful(DamageOptions options)
    {
        return options != DamageOptions::None && !HasOption(options, DamageOptions::Heal);
    }

private:
    void OnUpdate() override;

    Query<HitBufElement, DamageBufElement, Without<RemoveTag, DieTag>, Absent<SendBufElement>> m_Query{
        *this, Required};
};

} // namespace Orvane
