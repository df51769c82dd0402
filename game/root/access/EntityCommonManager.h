#pragma once

#include "game/combat/HealthManager.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/ground/input/InputComponents.h"
#include "game/ground/targets/TargetComponents.h"
#include "game/movement/SpeedManager.h"

namespace Orvane
{

/// The static facade through which the game-logic module, scene components and the creators change, read
/// and query the entities of the one world. Its entity operations and physics queries are those of
/// `EntityCommonSystem`, which the features call directly; what it adds reads or changes the components of
/// particular features, and forwards to them.
class EntityCommonManager final : public EntityCommonSystem
{
public:
    static constexpr float CENTER_RADIUS = 100.0f;
    static constexpr float CLICK_DISTANCE = 400.0f;
    static constexpr float CLICK_RADIUS = 80.0f;

    EntityCommonManager() = delete;

    /// These manage only the reference to the collision query service, which the next query that passes its
    /// tests resolves again.
    static void Initialize() { InitSystem(); }
    static void Exit() { ReleaseCollisionSystem(); }

    static bool IsClickEntity(Engine::Entity entity) { return ExistTag<ClickTag>(entity); }
    static bool IsNoOutsideClickEntity(Engine::Entity entity) { return IsClickEntity(entity); }

    static bool QueryTarget(Engine::Entity entity, TargetComponent& component)
    {
        return QueryComponent(entity, component);
    }

    /// Clears the acceleration, deceleration and fixed adjustments; the rest stays.
    static void ClearSpeed(Engine::Entity entity) { SpeedManager::ClearSpeed(entity); }
    static void ResetHealth(Engine::Entity entity) { HealthManager::ResetHealth(entity); }
};

} // namespace Orvane
