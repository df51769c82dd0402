#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/core/identity/UniqueIDLookup.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/bullets/BulletComponents.h"

#include <memory>

namespace Orvane
{

/// Steps every engaged owner through its unit list: it drops a target that is gone or dying, turns the owner
/// toward its target, waits the unit's delay, asks for one bullet request per cell from the owner's sockets,
/// plays the unit's sound, reports the volley when the owner is this client's, and waits out the unit's total
/// time. Owners with a reset or a row switch pending wait until it is done.
class BulletUnitSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// Queues a server unit report for the dispatch; nothing for unique id 0 or a unit id below 1.
    void SyncUnit(std::uint32_t ownerID, std::uint32_t uniqueID, std::int32_t unitID, std::uint8_t influence,
                  const Engine::Vector3& targetPos);

    /// Queues a switch of the owner to the unit row `unitID`; nothing for a null owner or an id below 1.
    void AdjustUnit(Engine::Entity entity, std::int32_t unitID);

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<const BulletUnitTag, const Engine::LocalToWorld, const UniqueIDComponent,
                  const DamageIdentifyComponent, const BulletUnitBufElement, const BulletSocketBufElement,
                  BulletUnitComponent, BulletTargetComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<BulletUnitResetTag, BulletUnitAdjustTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this};
    Engine::Query<const BulletBufElement> m_BulletQuery{*this};
    Engine::Query<const AudioBufElement> m_AudioQuery{*this};
    Engine::Lookup<const Engine::LocalToWorld> m_WorldLookup{Entities()};
    Engine::Lookup<const DieTag> m_DieLookup{Entities()};
};

/// Hands queued unit-row switches to their owners: the row goes into the owner's control component and the
/// owner's adjust tag comes on. Only the game-logic module creates it.
class BulletUnitAssignSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<BulletUnitAdjustBufElement> m_Query{*this, Engine::Required};
};

/// Sends the queued unit reports to the server, one message each, unless the world is paused; then they wait.
class BulletUnitSendSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
    Engine::Query<BulletUnitSendBufElement> m_SendQuery{*this, Engine::Required};
};

/// Hands every queued server report to the owner whose unique id it names; reports for no owner are dropped.
/// The queue waits while no owner exists.
class BulletUnitDispatchSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const BulletSyncBufElement, const BulletSocketBufElement, const UniqueIDComponent, InPlay>
        m_UnitQuery{*this, Engine::Required};
    Engine::Query<BulletUnitSyncBufElement> m_SyncQuery{*this, Engine::Required};
    /// The owners of the frame's reports.
    UniqueIDLookup m_Owners;
};

/// Replays the oldest pending server report of each owner per frame: the owner turns to the reported point
/// and every cell of the named unit fires at once, without delay, sound, bullet ids or a report of its own.
class BulletUnitSyncSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    BulletUnitSyncSystem() { UpdateAfter<BulletUnitDispatchSystem>(); }

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<const BulletUnitBufElement, const BulletSocketBufElement, const Engine::LocalToWorld,
                  const UniqueIDComponent, const DamageIdentifyComponent, BulletSyncBufElement,
                  Engine::LocalTransform, InPlay>
        m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this};
    Engine::Query<const BulletBufElement> m_BulletQuery{*this};
};

/// Sends owners whose reset tag is on back to the idle step of their first unit, and switches their unit off.
class BulletUnitResetSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    BulletUnitResetSystem() { UpdateBefore<BulletUnitDispatchSystem>(); }

private:
    void OnUpdate() override;

    Engine::Query<const BulletUnitResetTag, BulletUnitComponent, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
    Engine::Lookup<const BulletUnitTag> m_UnitLookup{Entities()};
};

/// Rebuilds the unit list of owners whose adjust tag is on from the unit row in their control component, and
/// starts them again from their first unit. Requests wait while the unit table cannot be had.
class BulletUnitAdjustSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    BulletUnitAdjustSystem()
    {
        UpdateAfter<BulletUnitResetSystem>();
        UpdateBefore<BulletUnitDispatchSystem>();
    }

private:
    void OnUpdate() override;

    Engine::Query<const BulletUnitAdjustTag, BulletUnitComponent, BulletUnitControlComponent,
                  BulletUnitBufElement, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
