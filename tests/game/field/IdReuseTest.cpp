#include "bench/SampleMatch.h"
#include "engine/base/Clock.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/System.h"
#include "game/buildings/BuildingManager.h"
#include "game/buildings/BuildingSystems.h"
#include "game/ground/GameGroups.h"
#include "game/ground/buildings/BuildingBufElements.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/field/GadaboutComponents.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/traps/TrapBufElements.h"
#include "game/traps/TrapComponents.h"
#include "game/traps/TrapManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "tests/game/field/JoinMessages.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

/// Counts the view reports that the frame hands to the server, as they wait to be sent.
class ReportCountSystem final : public System
{
public:
    using UpdateInGroup = LastSystemGroup;

    ReportCountSystem() { UpdateBefore<BuildingSendSystem>(); }

    std::size_t reports = 0;

private:
    void OnUpdate() override
    {
        if (const Buffer<BuildingSendBufElement>* const mailbox = m_Query.Singleton<BuildingSendBufElement>())
            reports += mailbox->size();
    }

    Query<BuildingSendBufElement> m_Query{*this, Required};
};

/// The removals that wait in the buildings' and the traps' mailboxes once the frame is over.
class MailboxCountSystem final : public System
{
public:
    using UpdateInGroup = LastSystemGroup;

    std::size_t waiting = 0;

private:
    void OnUpdate() override
    {
        waiting = 0;
        if (const Buffer<BuildingRemoveBufElement>* const buildings =
                m_Buildings.Singleton<BuildingRemoveBufElement>())
            waiting += buildings->size();
        if (const Buffer<TrapRemoveBufElement>* const traps = m_Traps.Singleton<TrapRemoveBufElement>())
            waiting += traps->size();
    }

    Query<BuildingRemoveBufElement> m_Buildings{*this};
    Query<TrapRemoveBufElement> m_Traps{*this};
};

constexpr Bench::MatchSize mc_Size = mc_ReuseSize;
constexpr int mc_Cycles = 12;
constexpr int mc_CycleFrames = 30;

/// How the server destroys its turrets and makes them again in each cycle.
enum class Order
{
    /// Destroys them, and makes them again in the same frame.
    DestroyThenCreate,
    /// Destroys them, and makes them again half a cycle later.
    DestroyThenCreateLater,
    /// Makes them again over the standing ones, with no word of their end.
    CreateOver,
};

struct Cycles
{
    std::vector<std::size_t> reports;
    std::vector<std::size_t> buildings;
    std::vector<int> entities;
    int counted = 0;
};

/// Plays the cycles through the receiver, each making the turrets again under the ids of the join, or under
/// ids that no building had before when `fresh` is set.
Cycles Play(Order order, bool fresh)
{
    Cycles played;
    Bench::Match match(mc_Size);
    if (!match.Ready())
    {
        ADD_FAILURE() << "the match did not come together";
        return played;
    }
    auto& counter = EntityWorldManager::GetWorld().GetOrCreateSystem<ReportCountSystem>();
    std::vector<std::uint32_t> standing = JoinIDs::From(JoinIDs::mc_Turrets, mc_Size.turrets);
    std::uint32_t nextFresh = JoinIDs::mc_Turrets + 10'000;

    const auto destroy = [&] {
        msg::DestroyBuildings_S2C message;
        for (const std::uint32_t id : standing)
            message.add_buildings(id);
        Serve(msg::ID_DestroyBuildings_S2C, message);
    };
    const auto create = [&] {
        if (fresh)
        {
            for (std::uint32_t& id : standing)
                id = nextFresh++;
        }
        Serve(msg::ID_CreateBuildings_S2C, TurretsUnder(match, standing));
    };

    for (int frame = 0; frame < mc_CycleFrames; ++frame)
        match.Frame();
    for (int cycle = 0; cycle < mc_Cycles; ++cycle)
    {
        counter.reports = 0;
        // Made over the standing ones, fresh ids are a destruction and a creation.
        if (order != Order::CreateOver || fresh)
            destroy();
        if (order != Order::DestroyThenCreateLater)
            create();
        for (int frame = 0; frame < mc_CycleFrames; ++frame)
        {
            if (order == Order::DestroyThenCreateLater && frame == mc_CycleFrames / 2)
                create();
            match.Frame();
        }
        played.reports.push_back(counter.reports);
        played.buildings.push_back(Bench::CountOf(ComponentType::Of<BuildingComponent>()));
        played.entities.push_back(EntityWorldManager::GetEntityManager().Count());
    }
    played.counted = BuildingManager::BuildingCount();
    return played;
}

TEST(BuildingIdReuseTest, TurretsMadeAgainUnderTheirIdsStandAndReportAsTurretsUnderFreshIdsDo)
{
    // The clock seeds the bullets' spreads, the target searches and the creators' placements.
    Clock::Freeze(DateTime(2024, 5, 8, 15, 30, 0, DateTimeKind::Utc));
    const struct
    {
        Order order;
        const char* name;
    } cases[] = {{Order::DestroyThenCreate, "destroyed and made again in one frame"},
                 {Order::DestroyThenCreateLater, "destroyed, and made again later"},
                 {Order::CreateOver, "made again over the standing ones"}};
    for (const auto& [order, name] : cases)
    {
        const Cycles reused = Play(order, false);
        const Cycles fresh = Play(order, true);
        ASSERT_EQ(reused.reports.size(), static_cast<std::size_t>(mc_Cycles)) << name;
        ASSERT_EQ(fresh.reports.size(), static_cast<std::size_t>(mc_Cycles)) << name;
        for (int cycle = 0; cycle < mc_Cycles; ++cycle)
        {
            const auto at = static_cast<std::size_t>(cycle);
            EXPECT_EQ(reused.buildings[at], static_cast<std::size_t>(mc_Size.turrets))
                << name << ", cycle " << cycle;
            EXPECT_EQ(reused.reports[at], fresh.reports[at]) << name << ", cycle " << cycle;
            EXPECT_EQ(reused.entities[at], reused.entities.front()) << name << ", cycle " << cycle;
        }
        // Each turret made again reports the targets in its ring once, as a new turret does.
        EXPECT_GT(reused.reports.back(), 0U) << name;
        EXPECT_EQ(reused.counted, mc_Size.turrets) << name;
    }
}

/// What the server says of the join's turrets and traps in one frame: a creation or a destruction of all of
/// them, each kind in a message of its own.
enum class Word
{
    Create,
    Destroy,
};

/// The server's words, frame by frame, from a field where the join's turrets and traps stand (`standing`) or
/// have been destroyed, and whether they stand once the server is silent again.
struct Exchange
{
    std::string_view name;
    std::vector<std::vector<Word>> frames;
    bool standing = false;
    bool stands = false;
};

struct Outcome
{
    std::size_t buildings = 0;
    std::size_t traps = 0;
    int buildingCount = 0;
    int trapCount = 0;
    int entities = 0;
    std::size_t waitingCreations = 0;
    std::size_t waitingRemovals = 0;
};

/// The entities and the managers' counts with the join's turrets and traps standing and with none, and what
/// is left after the exchange.
struct Exchanged
{
    int allEntities = 0;
    int noEntities = 0;
    int allBuildings = 0;
    int allTraps = 0;
    Outcome outcome;
};

/// Plays the exchange through the receiver, and what is left once it has settled.
Exchanged PlayExchange(const Exchange& exchange)
{
    Exchanged played;
    Bench::Match match(mc_Size);
    if (!match.Ready())
    {
        ADD_FAILURE() << "the match did not come together";
        return played;
    }
    auto& mailboxes = EntityWorldManager::GetWorld().GetOrCreateSystem<MailboxCountSystem>();
    const std::vector<std::uint32_t> turrets = JoinIDs::From(JoinIDs::mc_Turrets, mc_Size.turrets);
    const std::vector<std::uint32_t> traps = JoinIDs::From(JoinIDs::mc_Traps, mc_Size.traps);
    const auto create = [&] {
        Serve(msg::ID_CreateBuildings_S2C, TurretsUnder(match, turrets));
        Serve(msg::ID_CreateTraps_S2C, TrapsUnder(match, traps));
    };
    const auto destroy = [&] {
        msg::DestroyBuildings_S2C buildings;
        for (const std::uint32_t id : turrets)
            buildings.add_buildings(id);
        Serve(msg::ID_DestroyBuildings_S2C, buildings);
        msg::DestroyTraps_S2C destroyed;
        for (const std::uint32_t id : traps)
            destroyed.add_traps(id);
        Serve(msg::ID_DestroyTraps_S2C, destroyed);
    };
    const auto settle = [&] {
        for (int frame = 0; frame < mc_CycleFrames; ++frame)
            match.Frame();
    };

    settle();
    played.allEntities = EntityWorldManager::GetEntityManager().Count();
    played.allBuildings = BuildingManager::BuildingCount();
    played.allTraps = TrapManager::TrapCount();
    destroy();
    settle();
    played.noEntities = EntityWorldManager::GetEntityManager().Count();
    if (exchange.standing)
    {
        create();
        settle();
    }
    for (const std::vector<Word>& words : exchange.frames)
    {
        for (const Word word : words)
        {
            if (word == Word::Create)
                create();
            else
                destroy();
        }
        match.Frame();
    }
    settle();
    played.outcome = {.buildings = Bench::CountOf(ComponentType::Of<BuildingComponent>()),
                      .traps = Bench::CountOf(ComponentType::Of<TrapTag>()),
                      .buildingCount = BuildingManager::BuildingCount(),
                      .trapCount = TrapManager::TrapCount(),
                      .entities = EntityWorldManager::GetEntityManager().Count(),
                      .waitingCreations = BuildingManager::Pending().Count() + TrapManager::Pending().Count(),
                      .waitingRemovals = mailboxes.waiting};
    return played;
}

TEST(BuildingIdReuseTest, TheServersLastWordOnAnIdWinsWhileItsCreationWaitsInTheQueue)
{
    Clock::Freeze(DateTime(2024, 5, 8, 15, 30, 0, DateTimeKind::Utc));
    using enum Word;
    const Exchange exchanges[] = {
        {"made and destroyed in one frame", {{Create, Destroy}}, false, false},
        {"made, destroyed and made again in one frame", {{Create, Destroy, Create}}, false, true},
        {"destroyed while its creation waits", {{Create}, {Destroy}}, false, false},
        {"destroyed while its creation waits, and made again", {{Create}, {Destroy, Create}}, false, true},
        {"made again while its creation waits", {{Create}, {Create}}, false, true},
        {"destroyed and made again in one frame while it stands", {{Destroy, Create}}, true, true},
        {"destroyed and made again a frame later", {{Destroy}, {Create}}, true, true},
    };
    for (const Exchange& exchange : exchanges)
    {
        const Exchanged played = PlayExchange(exchange);
        const Outcome& left = played.outcome;
        const int turrets = exchange.stands ? mc_Size.turrets : 0;
        const int traps = exchange.stands ? mc_Size.traps : 0;
        EXPECT_EQ(left.buildings, static_cast<std::size_t>(turrets)) << exchange.name;
        EXPECT_EQ(left.traps, static_cast<std::size_t>(traps)) << exchange.name;
        EXPECT_EQ(left.buildingCount, played.allBuildings - mc_Size.turrets + turrets) << exchange.name;
        EXPECT_EQ(left.trapCount, played.allTraps - mc_Size.traps + traps) << exchange.name;
        EXPECT_EQ(left.entities, exchange.stands ? played.allEntities : played.noEntities) << exchange.name;
        EXPECT_EQ(left.waitingCreations, 0U) << exchange.name;
        EXPECT_EQ(left.waitingRemovals, 0U) << exchange.name;
    }
    // The creations of one frame are more than the creator makes in a frame, so that some still wait in the
    // next.
    EXPECT_LT(EntityNoDrawCreator::Limit(), mc_Size.turrets + mc_Size.traps);
}

TEST(BuildingIdReuseTest, TrapsAndGadaboutsMadeAgainOverTheStandingOnesTakeTheirPlace)
{
    Clock::Freeze(DateTime(2024, 5, 8, 15, 30, 0, DateTimeKind::Utc));
    Bench::Match match(mc_Size);
    ASSERT_TRUE(match.Ready());
    const msg::CreateTraps_S2C traps = TrapsUnder(match, JoinIDs::From(JoinIDs::mc_Traps, mc_Size.traps));
    const msg::CreateGadabouts_S2C gadabouts =
        MonstersUnder(JoinIDs::From(JoinIDs::mc_Monsters, mc_Size.monsters));
    for (int frame = 0; frame < mc_CycleFrames; ++frame)
        match.Frame();
    const int entities = EntityWorldManager::GetEntityManager().Count();
    const int counted = TrapManager::TrapCount();
    for (int cycle = 0; cycle < 4; ++cycle)
    {
        Serve(msg::ID_CreateTraps_S2C, traps);
        Serve(msg::ID_CreateGadabouts_S2C, gadabouts);
        for (int frame = 0; frame < mc_CycleFrames; ++frame)
            match.Frame();
        EXPECT_EQ(Bench::CountOf(ComponentType::Of<TrapComponent>()), static_cast<std::size_t>(mc_Size.traps))
            << "cycle " << cycle;
        EXPECT_EQ(Bench::CountOf(ComponentType::Of<GadaboutStateComponent>()),
                  static_cast<std::size_t>(mc_Size.monsters))
            << "cycle " << cycle;
        EXPECT_EQ(TrapManager::TrapCount(), counted) << "cycle " << cycle;
        EXPECT_EQ(EntityWorldManager::GetEntityManager().Count(), entities) << "cycle " << cycle;
    }
}

} // namespace
} // namespace Orvane::Tests
