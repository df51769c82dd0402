#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/combat/HealthComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"

#include <memory>

namespace Orvane
{

/// Holds the health mailboxes of the static entity and shows the floating numbers queued in the previous
/// frame. Requests are dropped while their mailbox is missing, and the numbers of a frame without a default
/// effect pool are dropped.
class HealthManageSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    static constexpr int HEALTH_FIGURE_EFFECT = 5000;

    /// Queued when the unique id is not 0 and the limit is above 0.
    void SyncHealth(HealthOwner owner, std::uint32_t uniqueID, std::int32_t current, std::int32_t limit);

    /// Queued when the value is not 0 and the entity is not null.
    void AdjustHealth(Engine::Entity adjustEntity, HealthAdjustType adjustType, std::int32_t adjustValue);

private:
    void OnUpdate() override;

    Engine::Query<HealthFigureBufElement> m_FigureQuery{*this, Engine::Required};
    Engine::Query<StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Writes the server's health values into the entities with those unique ids, at the end of the simulation
/// step, so that they win over this frame's local changes. A current value below 1 becomes 0 and switches the
/// zero tag on.
class HealthServerSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    HealthServerSystem();
    ~HealthServerSystem() override;

private:
    /// The unique ids of the frame's entries, with the first entity that has each and the health it had.
    struct Wanted;

    void OnUpdate() override;

    Engine::Query<const HealthComponent, const UniqueIDComponent, Engine::Without<RemoveTag, DieTag>>
        m_HealthQuery{*this, Engine::Required};
    Engine::Query<HealthServerBufElement> m_ServerQuery{*this, Engine::Required};
    std::unique_ptr<Wanted> m_Wanted;
};

} // namespace Orvane
