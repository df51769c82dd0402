#pragma once

#include "engine/ecs/System.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/HealthComponent.h"
#include "game/ground/field/MineComponents.h"
#include "game/ground/movement/SpeedComponent.h"

namespace Orvane
{

/// Reports the ore that minecarts of the local player's team delivered, one message per delivery, and
/// forgets the deliveries of other teams. While the world is paused the deliveries wait.
class MineAdjustSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<MineAdjustBufElement, InPlay> m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Sets every minecart of a team to the level of an upgrade, with that level's capacity, mining rate and
/// radius, health limit and speed. Upgrades wait while there is no minecart at all.
class MinecartAdjustSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const InfluenceTag, MinecartComponent, SpeedComponent, HealthComponent, InPlay> m_Query{
        *this, Engine::Required};
    Engine::Query<MinecartAdjustBufElement> m_MailboxQuery{*this, Engine::Required};
};

/// The mine mode's own system, which the game-logic module may make; it has no work of its own.
class MineSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;
};

} // namespace Orvane
