#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/QueryDescription.h"
#include "game/core/lifecycle/PendingCreations.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace msg
{
class CreateItems_S2C;
} // namespace msg

namespace Orvane
{

/// Timed items: server messages wait in the born heap until their time on the item clock and are then
/// created, while the number of items counted as present is below the item limit. Removal and flicker
/// requests for single items go into the mailboxes of the static entity.
class ItemManager
{
public:
    ItemManager() = delete;

    /// A message, the time on the item clock at which it is due, and the tickets of its entries in `Pending`.
    struct BornElement
    {
        float bornTime = 0.0f;
        std::shared_ptr<const msg::CreateItems_S2C> bornParam;
        std::vector<PendingCreations::Ticket> tickets;
        /// The creations handed to the creator that these entries superseded, counted off when it is due.
        int superseded = 0;
    };

    /// Makes the items of a message; the summoning of map objects installs it. It gets one ticket of
    /// `Pending` per entry, which it claims right before it makes the entry's entity, and makes none whose
    /// claim fails or whose entry it refuses, claiming that one too.
    using Creator =
        std::function<void(const msg::CreateItems_S2C&, std::span<const PendingCreations::Ticket>)>;
    /// Gives back the creator that it replaces, so that a test that sets its own puts that one back.
    static Creator SetCreator(Creator creator);

    /// The creations handed to the creator whose items are not made yet.
    static PendingCreations& Pending();

    static constexpr int mc_DefaultLimit = 10000;

    static void Initialize() {}
    static void Exit() { Clear(); }

    /// Empties the born heap, forgets the waiting creations, destroys every item at once and sets the count
    /// and the clock to 0; the limit stays.
    static void Clear();

    /// Advances the item clock by the frame's time and creates the messages that are due, in order of their
    /// time, and of each only the entries that no later word on their ids has withdrawn or made again; over
    /// the limit a due message is dropped.
    static void Tick();

    /// Queues a copy of the message, due `bornTime` seconds from now on the item clock. Its entries wait in
    /// `Pending` until then, so that a removal or a newer creation meanwhile has the last word. Any thread.
    static void AddQueue(float bornTime, const msg::CreateItems_S2C* message);

    /// Creates the message's items at once, whatever the limit, each in the place of an item that still lies
    /// under its id, and counts its records.
    static void AddItems(const msg::CreateItems_S2C* message);

    static bool IsLimit() { return ItemCount() >= ItemLimit(); }
    /// A limit of 0 or less is ignored.
    static void SetItemLimit(int limit);
    static int ItemLimit();
    static int ItemCount();
    /// A negative count is refused with an error; the count never falls below 0.
    static void Increase(int count);
    static void Decrease(int count);

    /// Queued for the end of the frame, naming the item that lies under the id, so that one made again under
    /// it meanwhile stays; the item's creation is cancelled while it waits to be made. The count drops by 1,
    /// unless the item only waited on the clock. Id 0, or no item system and no waiting creation, does
    /// nothing.
    static void RemoveItem(std::uint32_t uniqueID);

    /// The ids of the items whose creations wait, in the creator's queue or on the item clock.
    static std::vector<std::uint32_t> Waiting();
    static void FlickerItem(std::uint32_t uniqueID);

    /// Items get nothing of their own here.
    static void Born(Engine::EntityWriterRef /*writer*/, Engine::Entity /*entity*/) {}

    /// Every item not already being removed.
    static const Engine::QueryDescription& Description();

    /// The item clock, in seconds.
    static float Time();

private:
    static void ClearHeap();
    static void HandleQueue(float deltaTime);
    static void HandleBornHeap();
};

/// The item manager of the maze mode, which keeps nothing.
class MazeItemManager
{
public:
    MazeItemManager() = delete;

    static void Initialize() {}
    static void Exit() {}
    static void Clear() {}
};

} // namespace Orvane
