#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/KnockComponents.h"
#include "game/ground/movement/SpeedComponents.h"

namespace Orvane
{

/// Starts each requested knockback (away from its source, in the plane of play, weakened by the defence) and
/// writes the falling force of each running one into the entity's external force until its time is up.
class KnockbackSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// The push away from `source` of an entity at `position`, in the plane `axis`; zero where they meet.
    static Engine::Vector3 Direction(const Engine::Vector3& position, const Engine::Vector3& source,
                                     AxisPair axis);

private:
    void OnCreate() override { Require<KnockbackTag>(); }
    void OnUpdate() override;

    Engine::Query<const KnockbackTag, const KnockEventComponent, const KnockbackDefComponent,
                  const Engine::LocalToWorld, KnockbackComponent, InPlay,
                  Engine::Without<IgnoreKnockbackTag, KnockedTag>>
        m_PrepareQuery{*this};
    Engine::Query<const KnockedTag, KnockbackComponent, VelocityComponent, InPlay,
                  Engine::Without<IgnoreKnockbackTag>>
        m_KnockbackQuery{*this};
    Engine::Query<AudioBufElement> m_MailboxQuery{*this};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this};
};

} // namespace Orvane
