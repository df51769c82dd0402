#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

namespace Orvane
{

/// Last in the simulation: plays back the removals that `EntityRemoveManager` queued, and gives every
/// entity whose `RemoveTag` is on, and everything below it, the `ReleaseTag` that destroys it later in the
/// frame. It runs while any entity has `RemoveTag`, switched on or off.
class EntityRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    EntityRemoveSystem();

    /// The shared buffer of queued removals, made when there is none. For the main thread.
    static Engine::CommandBuffer CmdBuffer();

    /// Plays the shared buffer back and forgets it, when it holds anything.
    static void PlaybackCmdBuffer(Engine::EntityManager& entities);

    static void RemoveEntity(Engine::Entity entity);
    static void RemoveEntities(std::span<const Engine::Entity> entities);
    /// Whether the entity's removal waits in the shared buffer.
    static bool RemovalAsked(Engine::Entity entity);

    /// Destroys at once every entity that matches, without the removal steps.
    static void DestroyEntities(const Engine::QueryDescription& description);

    /// Records `ReleaseTag` for the entity, after its children, depth first.
    static void AddRelease(Engine::Entity entity, const Engine::Lookup<const Engine::Child>& children,
                           const Engine::CommandBuffer& commands);

    /// Records the releases of this frame's removals into `commands` instead of a buffer of its own.
    void HandleRemove(const Engine::CommandBuffer& commands);

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    static std::optional<Engine::CommandBuffer> ms_CmdBuffer;
    /// The entities whose removal waits in the shared buffer.
    static std::unordered_set<Engine::Entity> ms_Asked;
    static Engine::EntityManager* ms_EntityMgr;

    Engine::Query<RemoveTag, Engine::Without<ReleaseTag>> m_RemoveQuery{*this};
    Engine::Query<UniqueIDComponent, Engine::Any<RemoveTag>, Engine::Without<ReleaseTag>> m_TextQuery{*this};
    Engine::Query<AddressReleaseTag, Engine::Any<RemoveTag>, Engine::Without<ReleaseTag>> m_AddressQuery{
        *this};
    Engine::Lookup<const Engine::Child> m_Children{Entities()};
};

/// Drains the remove mailbox: switches `RemoveTag` on for the live entity of each queued unique id, at the
/// end of the simulation. Ids that no entity has, or whose entity is dying, are dropped. The game-logic
/// module creates it.
class EntityUniqueIDRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    EntityUniqueIDRemoveSystem();

private:
    void OnUpdate() override;

    Engine::Query<UniqueIDComponent, InPlay> m_UniqueIDQuery{*this, Engine::Required};
    Engine::Query<RemoveBufElement> m_RemoveQuery{*this, Engine::Required};
};

/// Removal requests. By entity, a removal ends in the frame of the request when it is made before the end of
/// the simulation; by unique id it goes through the remove mailbox and ends at least a frame later. Each is
/// dropped while the world is not initialised. For the main thread.
class EntityRemoveManager
{
public:
    /// Makes the remove mailbox entity unless one exists.
    static void Initialize(Engine::EntityManager& entities);

    /// Destroys the remove mailbox entity, if it still exists.
    static void Exit(Engine::EntityManager& entities);

    /// The entity must have `RemoveTag`, as everything born through the common born operation has.
    static void Remove(Engine::Entity entity);
    static void Remove(std::span<const Engine::Entity> entities);
    static void Remove(std::uint32_t uniqueID);
    static void Remove(std::span<const std::uint32_t> uniqueIDs);

    /// Destroys at once every entity that matches.
    static void Release(const Engine::QueryDescription& description);

    /// An entity that stands under a unique id.
    struct Standing
    {
        std::uint32_t uniqueID = 0;
        Engine::Entity entity;
    };

    /// Every entity that matches and carries one of the unique ids and whose removal is not asked for yet, in
    /// the order of the query; an id may be carried by more than one. None while the world is not
    /// initialised.
    static std::vector<Standing> StandingUnder(const Engine::QueryDescription& description,
                                               std::span<const std::uint32_t> uniqueIDs);

    /// The remove mailbox entity, or null.
    static Engine::Entity MailboxEntity() { return ms_Entity; }

private:
    static bool HasMailbox();

    static Engine::Entity ms_Entity;
};

} // namespace Orvane
