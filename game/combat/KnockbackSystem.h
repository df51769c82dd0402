#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/combat/KnockComponents.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/DieTag.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/movement/SpeedComponents.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Starts each requested knockback (away from its source, in the plane of play, weakened by the defence) and
/// writes the falling force of each running one into the entity's external force until its time is up.
class KnockbackSystem final : public System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// The push away from `source` of an entity at `position`, in the plane `axis`; zero where they meet.
    static Vector3 Direction(const Vector3& position, const Vector3& source, AxisPair axis);

private:
    void OnCreate() override { Require<KnockbackTag>(); }
    void OnUpdate() override;

    Query<const KnockbackTag, const KnockEventComponent, const KnockbackDefComponent, const LocalToWorld,
          KnockbackComponent, Without<RemoveTag, DieTag, IgnoreKnockbackTag, KnockedTag>>
        m_PrepareQuery{*this};
    Query<const KnockedTag, KnockbackComponent, VelocityComponent,
          Without<RemoveTag, DieTag, IgnoreKnockbackTag>>
        m_KnockbackQuery{*this};
    Query<AudioBufElement> m_MailboxQuery{*this};
    Query<const StaticParamComponent> m_ParamQuery{*this};
};

} // namespace Orvane
