#pragma once

#include "engine/ecs/System.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/bullets/BulletComponents.h"

namespace Orvane
{

/// Rebuilds the behaviour-unit list of entities whose adjust tag is on from the unit row in their control
/// component. A row that the table lacks leaves the list, but counts as the list's row. Requests wait while
/// the unit table cannot be had. Only the game-logic module creates it.
class BulletBehaviorUnitAdjustSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const BulletUnitAdjustTag, BulletUnitControlComponent, BehaviorUnitBufElement,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Empties the behaviour-unit list of entities whose reset tag is on, and forgets its row. Only the
/// game-logic module creates it.
class BulletBehaviorUnitResetSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const BulletUnitResetTag, BulletUnitControlComponent, BehaviorUnitBufElement,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
