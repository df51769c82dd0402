/*
 * Checks how flags, gadabouts, items and minecarts leave the field, and that minimap icons go with
 * their entities. A request puts a unique id in the queue of its kind; the next frame matches the
 * queue against live entities and switches on RemoveTag, and the frame after that destroys what
 * was marked. Make, Request and Queued hide the differences between the kinds, so one test body
 * can run over them. The later tests cover dying items, mines without ore and the ways an entity
 * can lose its icon.
 */
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/field/FlagComponents.h"
#include "game/field/FlagManager.h"
#include "game/field/GadaboutManager.h"
#include "game/field/ItemComponents.h"
#include "game/field/ItemManager.h"
#include "game/field/ItemTag.h"
#include "game/field/MineManager.h"
#include "game/field/MinimapComponents.h"
#include "game/field/MinimapSystems.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/field/GadaboutComponents.h"
#include "game/ground/field/MineComponents.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/MinimapManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <array>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// Picks an entity for a release by query.
struct ReleasedTag
{
};

// The values double as indices into the name table and the entity arrays, so they have to stay
// consecutive from 0 and in the order of the names in Name.
enum class Kind
{
    Flag,
    Gadabout,
    Item,
    Minecart,
};

constexpr std::array mc_Kinds{Kind::Flag, Kind::Gadabout, Kind::Item, Kind::Minecart};
constexpr std::int32_t mc_IconRow = 3;

const char* Name(Kind kind)
{
    constexpr std::array names{"flag", "gadabout", "item", "minecart"};
    return names[static_cast<std::size_t>(kind)];
}

/// The map objects of every kind with the removal systems of the field; the objects carry only what their
/// kind's removal reads.
class RemovalTest : public GameWorldTest
{
protected:
    RemovalTest()
    {
        // The world has to exist before the Battle systems are added to it; those handle the
        // queues during Frame.
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    ~RemovalTest() override
    {
        // Both managers keep static state, so items and icons would otherwise carry over into the
        // next test.
        ItemManager::Clear();
        MinimapManager::Clear();
    }

    // The unique id is given at creation because queued requests find their entity by it.
    // BaseManager::Born runs for every kind before the part that is special to the kind.
    static Entity Make(Kind kind, std::uint32_t uniqueID)
    {
        const Entity entity = Entities().Create(UniqueIDComponent{uniqueID});
        BaseManager::Born(Entities(), entity);
        switch (kind)
        {
        case Kind::Flag:
            FlagManager::Born(Entities(), entity, {.ownerID = 1, .radius = 1.0f});
            break;
        case Kind::Gadabout:
            GadaboutManager::Born(Entities(), entity, {});
            break;
        case Kind::Item:
            Entities().Add<ItemTag>(entity);
            Entities().Add<DieTag>(entity);
            // With the tag on, the item would count as dying and its removal requests would be
            // dropped.
            Entities().SetEnabled<DieTag>(entity, false);
            break;
        case Kind::Minecart:
            Entities().Add(entity, MinecartComponent{});
            break;
        }
        return entity;
    }

    /// Through the kind's public operation.
    static void Request(Kind kind, std::uint32_t uniqueID)
    {
        switch (kind)
        {
        case Kind::Flag:
            FlagManager::RemoveFlag(uniqueID);
            break;
        case Kind::Gadabout:
        {
            // The message ends with this block, so the manager has to take the ids out of it
            // during the call.
            msg::DestroyGadabouts_S2C message;
            message.add_gadabouts(uniqueID);
            GadaboutManager::RemoveGadabouts(&message);
            break;
        }
        case Kind::Item:
            ItemManager::RemoveItem(uniqueID);
            break;
        case Kind::Minecart:
            MineManager::RemoveMinecart(uniqueID);
            break;
        }
    }

    // Reads the length of the kind's own buffer. There is one per kind, which lets a test tell
    // whose requests are waiting.
    static std::size_t Queued(Kind kind)
    {
        switch (kind)
        {
        case Kind::Flag:
            return Entities().Singleton<FlagRemoveBufElement>()->size();
        case Kind::Gadabout:
            return Entities().Singleton<GadaboutRemoveBufElement>()->size();
        case Kind::Item:
            return Entities().Singleton<ItemRemoveBufElement>()->size();
        case Kind::Minecart:
            return Entities().Singleton<MinecartRemoveBufElement>()->size();
        }
        return 0;
    }

    // True between the frame that handles a request and the one that destroys the entity. It may
    // be asked only while the entity still exists.
    static bool Removing(Entity entity) { return Entities().IsEnabled<RemoveTag>(entity); }
};

TEST_F(RemovalTest, EachKindRemovesOnlyItsOwnEntityOfAQueuedIdAndDropsTheRest)
{
    const ConsoleCapture console;
    // Every kind has the ids 1 to 3; each removes one of them, asked for twice, among ids that none has.
    const struct
    {
        Kind kind;
        std::uint32_t removed;
        std::vector<std::uint32_t> requests;
    } cases[] = {
        {Kind::Flag, 2, {0, 2, 9, 2}},
        {Kind::Gadabout, 3, {3, 3, 0}},
        {Kind::Item, 1, {1, 8, 1}},
        {Kind::Minecart, 2, {2, 0, 2, 7}},
    };
    // Indexed by kind and then by unique id less one. The same three ids are used in every kind,
    // so a request that reached another kind's entity would show up.
    std::array<std::array<Entity, 3>, mc_Kinds.size()> entities;
    for (const Kind kind : mc_Kinds)
    {
        for (std::uint32_t uniqueID = 1; uniqueID <= 3; ++uniqueID)
            entities[static_cast<std::size_t>(kind)][uniqueID - 1] = Make(kind, uniqueID);
    }
    for (const auto& [kind, removed, requests] : cases)
    {
        for (const std::uint32_t uniqueID : requests)
            Request(kind, uniqueID);
        // Repeats are queued like any other id and only zeros are left out: the flag's {0, 2, 9,
        // 2} gives 3 and the gadabout's {3, 3, 0} gives 2.
        EXPECT_EQ(Queued(kind), requests.size() - std::ranges::count(requests, 0u)) << "id 0 is not queued";
    }

    Frame();
    for (const auto& [kind, removed, requests] : cases)
    {
        // The queue is emptied completely, including the repeated ids and those that match no
        // entity.
        EXPECT_EQ(Queued(kind), 0u) << Name(kind);
        for (std::uint32_t uniqueID = 1; uniqueID <= 3; ++uniqueID)
            EXPECT_EQ(Removing(entities[static_cast<std::size_t>(kind)][uniqueID - 1]), uniqueID == removed)
                << Name(kind) << " " << uniqueID;
    }
    // Marked entities outlive the frame that marks them; this second frame destroys them.
    Frame();
    for (const auto& [kind, removed, requests] : cases)
    {
        for (std::uint32_t uniqueID = 1; uniqueID <= 3; ++uniqueID)
            EXPECT_EQ(Entities().Exists(entities[static_cast<std::size_t>(kind)][uniqueID - 1]),
                      uniqueID != removed)
                << Name(kind) << " " << uniqueID;
    }
    // Unknown and repeated ids are dropped without an error in the log.
    EXPECT_THAT(console.Errors(), testing::IsEmpty());
}

TEST_F(RemovalTest, RequestsWaitWhileNoEntityOfTheKindLivesAndMeetOnlyTheFirstLiveOnes)
{
    // Entities left from an earlier kind stay in the world, yet the next kind's requests still
    // wait, so only entities of the same kind count.
    for (const Kind kind : mc_Kinds)
    {
        Request(kind, 5);
        Request(kind, 6);
        Frame();
        ASSERT_EQ(Queued(kind), 2u) << Name(kind);

        const Entity first = Make(kind, 5);
        Frame();
        EXPECT_TRUE(Removing(first)) << Name(kind);
        // One live entity is enough to have the whole queue handled: 5 finds its match, while 6
        // finds none and is dropped, not kept for later.
        EXPECT_EQ(Queued(kind), 0u) << Name(kind);
        const Entity later = Make(kind, 6);
        Frame();
        EXPECT_FALSE(Removing(later)) << Name(kind) << ": its request was dropped";

        Entities().SetEnabled<RemoveTag>(later, true);
        // Gives the kind a live entity again. Without it the request for 6 would wait in the
        // queue, and the test could not show that it is dropped.
        const Entity other = Make(kind, 7);
        Request(kind, 6);
        Frame();
        EXPECT_EQ(Queued(kind), 0u) << Name(kind) << ": an entity being removed is not live";
        EXPECT_FALSE(Removing(other)) << Name(kind);
        Frame();
        EXPECT_FALSE(Entities().Exists(later)) << Name(kind);
    }
}

TEST_F(RemovalTest, ARequestForADyingItemIsDropped)
{
    // The live item makes the system handle the queue; with only the dying one, the request might
    // simply wait.
    const Entity live = Make(Kind::Item, 3);
    const Entity dying = Make(Kind::Item, 4);
    Entities().SetEnabled<DieTag>(dying, true);
    ItemManager::RemoveItem(4);
    Frame();
    EXPECT_FALSE(Removing(dying));
    EXPECT_FALSE(Removing(live));
    EXPECT_EQ(Queued(Kind::Item), 0u);
}

TEST_F(RemovalTest, MinesWithoutOreAreRemovedFromTheirFirstUpdate)
{
    // Removal starts at zero ore or below; a single unit left keeps the mine.
    const struct
    {
        std::int32_t oreRemain;
        bool removed;
    } cases[] = {{0, true}, {-3, true}, {1, false}, {15, false}};
    std::vector<Entity> mines;
    for (const auto& [oreRemain, removed] : cases)
    {
        // The size is read before the mine is appended, so the ids run from 1 to 4.
        const Entity mine =
            Entities().Create(UniqueIDComponent{static_cast<std::uint32_t>(mines.size() + 1)});
        BaseManager::Born(Entities(), mine);
        MineManager::BornMine(Entities(), mine, {.oreLimit = 15, .oreRemain = oreRemain});
        mines.push_back(mine);
    }
    Frame();
    for (std::size_t index = 0; index < mines.size(); ++index)
        EXPECT_EQ(Removing(mines[index]), cases[index].removed) << cases[index].oreRemain;
    // The mines marked in the first frame are destroyed in this one, and those with ore have to
    // survive it.
    Frame();
    for (std::size_t index = 0; index < mines.size(); ++index)
        EXPECT_EQ(Entities().Exists(mines[index]), !cases[index].removed) << cases[index].oreRemain;

    // This mine had 1 ore and outlived both frames, so the ore is checked on later updates as well
    // and not only on the first.
    Entities().Get<MineComponent>(mines[2]).oreRemain = 0;
    Frame();
    EXPECT_TRUE(Removing(mines[2])) << "a mine that runs out later";
}

TEST_F(RemovalTest, ADestroyedEntityLosesItsIconWhateverDestroyedItAndALiveOneKeepsIt)
{
    // The first three routes end the entity by a queued request, by a release over a query and by
    // direct destruction. The last keeps the entity and takes away only its MinimapComponent.
    enum class Route
    {
        Removal,
        Release,
        Destroy,
        LosesMarkOnly,
    };
    const Route routes[] = {Route::Removal, Route::Release, Route::Destroy, Route::LosesMarkOnly};
    std::vector<std::pair<Entity, std::uint32_t>> marked;
    for (std::size_t index = 0; index < std::size(routes); ++index)
    {
        // Ids start at 1, so the entity of the Removal route has id 1, the one asked for by
        // RemoveItem further down. Reordering the routes would break that link.
        const Entity entity = Make(Kind::Item, static_cast<std::uint32_t>(index + 1));
        BaseManager::BornTransform(Entities(), entity, Vector3(0.0f), Quaternion(1, 0, 0, 0), 1.0f);
        EntityMinimapManager::Born(Entities(), entity, mc_IconRow);
        // The icon id is not known yet; 0 holds its place until the icon system has run.
        marked.emplace_back(entity, 0);
    }
    // An entity whose icon was never made: its cleanup data holds no icon.
    const Entity iconless = Entities().Create(MinimapCleanupComponent{0});
    Frame();
    for (auto& [entity, icon] : marked)
    {
        // Written through the reference into `marked`, because the component is gone once the
        // entity is destroyed.
        icon = Entities().Get<MinimapComponent>(entity).uniqueID;
        ASSERT_TRUE(MinimapManager::HasIcon(icon));
    }

    for (std::size_t index = 0; index < std::size(routes); ++index)
    {
        const Entity entity = marked[index].first;
        switch (routes[index])
        {
        case Route::Removal:
            ItemManager::RemoveItem(1);
            break;
        case Route::Release:
            // The query matches by component type, so a tag that no other entity carries limits
            // the release to this one.
            Entities().Add<ReleasedTag>(entity);
            EntityRemoveManager::Release(QueryDescription{.all = {ComponentType::Of<ReleasedTag>()}});
            break;
        case Route::Destroy:
            Entities().Destroy(entity);
            break;
        case Route::LosesMarkOnly:
            Entities().Remove<MinimapComponent>(entity);
            break;
        }
    }
    Entities().Destroy(iconless);
    // The queued removal needs both frames, one to mark and one to destroy; the other routes are
    // checked at the same point.
    Frame();
    Frame();
    for (std::size_t index = 0; index < std::size(routes); ++index)
    {
        const bool lives = routes[index] == Route::LosesMarkOnly;
        const auto& [entity, icon] = marked[index];
        EXPECT_EQ(Entities().Exists(entity), lives) << index;
        EXPECT_EQ(MinimapManager::HasIcon(icon), lives) << index;
    }
    // The last entry is the route that only loses its mark. Its cleanup component stays, so the
    // icon is still accounted for while the entity lives.
    EXPECT_TRUE(Entities().Has<MinimapCleanupComponent>(marked.back().first));
    EXPECT_FALSE(Entities().Exists(iconless)) << "its cleanup data is dropped all the same";
}

} // namespace

} // namespace Orvane::Tests
