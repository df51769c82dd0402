#pragma once

#include "engine/ecs/ParallelContainers.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/combat/HealthSendBufElement.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/HealthComponents.h"

#include <memory>
#include <vector>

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

    Engine::Query<const HealthComponent, const UniqueIDComponent, InPlay> m_HealthQuery{*this,
                                                                                        Engine::Required};
    Engine::Query<HealthServerBufElement> m_ServerQuery{*this, Engine::Required};
    std::unique_ptr<Wanted> m_Wanted;
    /// The storage that the mailbox hands its entries over in, kept from one frame to the next.
    std::vector<HealthServerBufElement> m_Due;
};

/// Applies the pending health events of every entity whose health is local: damage lowers it, not below 0,
/// and reaching 0 switches the zero tag on and drops the rest; a heal raises it up to the effective limit.
/// Every positive change queues a floating number.
class HealthSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// The health after one event, and whether it reached zero.
    struct Outcome
    {
        std::int32_t current = 0;
        bool zero = false;
    };

    static Outcome Apply(std::int32_t current, const HealthEventBufElement& event,
                         std::int32_t effectiveLimit, std::int32_t healBonus);

private:
    void OnUpdate() override;

    Engine::Query<HealthComponent, HealthEventBufElement, const HealthCommonComponent,
                  const Engine::LocalToWorld, InPlay, Engine::Without<HealthZeroTag>,
                  Engine::Absent<HealthSendTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<HealthFigureBufElement> m_FigureQuery{*this};
    /// The frame's floating numbers, in the order of the selection and then of the events.
    Engine::ParallelList<HealthFigureBufElement> m_Figures;
};

/// Hands every entity at zero health to the death or removal of its kind, in every frame until it dies or
/// is removed. An entity of no known kind is removed with an error.
class HealthZeroSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    HealthZeroSystem();

private:
    void OnUpdate() override;

    Engine::Query<const UniqueIDComponent, const ClassifyComponent, const HealthZeroTag, InPlay> m_Query{
        *this, Engine::Required};
};

/// Turns the health events that the local user caused on entities whose health the server owns into reports,
/// and drops every other event of theirs.
class HealthShiftSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<const UniqueIDComponent, HealthEventBufElement, const HealthSendTag, InPlay> m_Query{
        *this, Engine::Required};
    Engine::Query<HealthSendBufElement> m_MailboxQuery{*this};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Sends the queued health reports to the server, one message each, in order. While the world is paused they
/// wait.
class HealthSendSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<HealthSendBufElement> m_MailboxQuery{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Lowers the health of entities with steady loss by `decline` points every `interval` seconds, until zero.
class HealthDeclineSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const HealthDeclineTag, HealthDeclineComponent, HealthComponent, InPlay> m_Query{
        *this, Engine::Required};
};

/// Turns the queued health adjustments into health events of their entities. The game-logic module creates
/// it; without it the requests wait.
class HealthDispatchSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<HealthAdjustBufElement> m_MailboxQuery{*this, Engine::Required};
};

} // namespace Orvane
