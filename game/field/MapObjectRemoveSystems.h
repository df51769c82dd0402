#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/System.h"
#include "game/field/FlagComponents.h"
#include "game/field/ItemComponents.h"
#include "game/field/ItemTag.h"
#include "game/field/MinimapComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/field/GadaboutComponents.h"
#include "game/ground/field/MineComponents.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Orvane
{

/// The shared body of the systems that remove one kind of map object by unique id. It drains the kind's
/// remove mailbox: a request that names a live entity of the kind has that entity's `RemoveTag` switched on
/// through the given command buffer; one that names the null entity does so for the live entity of the kind
/// that carries its id, other than those named; then the mailbox is cleared. A request whose entity is no
/// longer live, or whose id no live entity of the kind carries, is dropped; while no such entity exists, its
/// owner does not update and the requests wait. When two live entities share an id, a request by the id
/// removes one of them. `Kind` selects the kind's entities, `Excluded` are further switches that leave an
/// entity out.
template <class Request, class Kind, class... Excluded>
class UniqueIDRemoval
{
public:
    explicit UniqueIDRemoval(Engine::System& owner)
        : m_LiveQuery{owner, Engine::Required}, m_RemoveQuery{owner, Engine::Required}
    {
    }

    /// Appends to the mailbox at once; id 0, or a world without one mailbox, does nothing.
    void Queue(std::uint32_t uniqueID) const;

    /// Whether a live entity of the kind and a request wait, so that `Drain` has work.
    bool HasWork() const;

    void Drain(const Engine::CommandBuffer& commands);

private:
    /// The entity slot of a requested id, or null.
    Engine::Entity* Requested(std::uint32_t uniqueID);

    Engine::Query<const UniqueIDComponent, Kind, Engine::Without<RemoveTag, Excluded...>> m_LiveQuery;
    Engine::Query<Request> m_RemoveQuery;
    /// The ids requested alone in ascending order, each with the live entity that carries it, and the named
    /// entities in ascending order; kept between updates so that an update allocates nothing once it has
    /// seen as many requests.
    std::vector<std::pair<std::uint32_t, Engine::Entity>> m_Requested;
    std::vector<Engine::Entity> m_Named;
};

/// Removes capture flags by unique id, before the removal chain runs; `FlagManager` queues the requests.
class FlagRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    FlagRemoveSystem();

private:
    void OnUpdate() override;

    UniqueIDRemoval<FlagRemoveBufElement, const FlagComponent> m_Removal{*this};
};

/// Removes wandering monsters by unique id, before the removal chain runs.
class GadaboutRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    GadaboutRemoveSystem();

    /// Queued at once; id 0, or a world without the mailbox, does nothing.
    void RemoveGadabout(std::uint32_t uniqueID) const;

private:
    void OnUpdate() override;

    UniqueIDRemoval<GadaboutRemoveBufElement, const GadaboutStateComponent> m_Removal{*this};
};

/// Removes items by unique id, before the removal chain runs; `ItemManager` queues the requests. A request
/// for a dying item is dropped, as the item leaves by its own path.
class ItemRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    ItemRemoveSystem();

private:
    void OnUpdate() override;

    UniqueIDRemoval<ItemRemoveBufElement, const ItemTag, DieTag> m_Removal{*this};
};

/// Removes minecarts by unique id, before the removal chain runs; `MineManager` queues the requests.
class MinecartRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    MinecartRemoveSystem();

private:
    void OnUpdate() override;

    UniqueIDRemoval<MinecartRemoveBufElement, const MinecartComponent> m_Removal{*this};
};

/// Switches `RemoveTag` on, at the end of the simulation, for every live mine whose ore is used up.
class MineRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    MineRemoveSystem();

private:
    void OnUpdate() override;

    Engine::Query<const MineComponent, Engine::Without<RemoveTag>> m_Query{*this, Engine::Required};
};

/// Removes the minimap icon of every destroyed entity that had one, whatever destroyed it, and lets the
/// entity go. A live entity that has lost its `MinimapComponent` keeps its icon.
class MinimapRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = CleanupSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const MinimapCleanupComponent, Engine::Absent<BaseTag, MinimapComponent>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
