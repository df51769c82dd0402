#pragma once

#include "engine/ecs/System.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/DamageComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/sync/SendBufElement.h"

namespace Orvane
{

/// Hands the hits of every locally damaged target to its damage list and starts the flash when one of them
/// harms. A target with `IgnoreDamageTag` loses its hits; targets whose hits go to the server are not served.
/// An entity that is dying or being removed takes no hit: what reaches it meanwhile is dropped, so that it is
/// neither kept for the whole of its death nor dealt when the entity stands up again.
class HitSystem final : public Engine::System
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

    Engine::Query<HitBufElement, DamageBufElement, InPlay, Engine::Absent<SendBufElement>> m_Query{
        *this, Engine::Required};
    Engine::Query<HitBufElement, Engine::Any<RemoveTag, DieTag>> m_OutOfPlayQuery{*this};
};

/// Starts or restarts the flash of every entity whose hits asked for one.
class HittedSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const HitTag, HitComponent, InPlay> m_Query{*this, Engine::Required};
};

/// Ends each flash once it has lasted its duration; a dying entity still ends its flash.
class HitTimeSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const HittedTag, HitComponent, Engine::Without<RemoveTag>> m_Query{*this, Engine::Required};
};

/// Plays the queued hit effects from the default pool at their positions. While the world is paused they
/// wait; without a default pool the frame's requests are dropped.
class HitEffectSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<HitEffectBufElement> m_MailboxQuery{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Turns the local user's verified hits on targets whose damage the server computes into reports, and drops
/// every other hit on them.
class HitSendSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const UniqueIDComponent, HitBufElement, SendBufElement, InPlay> m_Query{*this,
                                                                                          Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

} // namespace Orvane
