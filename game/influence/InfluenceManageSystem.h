#pragma once

#include "engine/ecs/System.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <span>

namespace Orvane
{

/// Holds the mailbox of team changes, `InfluenceBufElement` on the static entity. Requests are dropped while
/// the mailbox is missing.
class InfluenceManageSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    void ChangeInfluence(std::uint32_t uniqueID, std::uint8_t influence);

    /// One request for each id other than 0, in order.
    void ChangeInfluences(std::span<const std::uint32_t> uniqueIDs, std::uint8_t influence);

private:
    void OnCreate() override { Require<InfluenceBufElement>(); }
};

/// Applies the queued team changes to the entities with those unique ids, and empties the mailbox. Of several
/// changes for one id, the first queued wins; a change for an id that no live entity with a team has is
/// dropped.
class InfluenceSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// An entity in view and its team.
    struct InfluenceEntity
    {
        std::uint8_t influence = 0;
        Engine::Entity entity;
    };

    /// Lists the teams of the entities that passed this frame's view check, into a list that it never grows:
    /// what does not fit is dropped, with one error.
    struct FillJob
    {
        std::vector<InfluenceEntity>* parallelList = nullptr;

        void Run(Engine::EntityManager& entities) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<UniqueIDComponent, InfluenceTag, Engine::Without<RemoveTag>> m_InfluenceQuery{
        *this, Engine::Required};
    Engine::Query<InfluenceBufElement, Engine::Without<RemoveTag>> m_ManagerQuery{*this, Engine::Required};
};

} // namespace Orvane
