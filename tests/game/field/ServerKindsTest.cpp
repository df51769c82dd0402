#include "bench/SampleMatch.h"
#include "engine/base/Clock.h"
#include "engine/ecs/Query.h"
#include "game/buildings/BuildingManager.h"
#include "game/core/lifecycle/PendingCreations.h"
#include "game/field/ItemManager.h"
#include "game/field/ItemTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/field/GadaboutComponents.h"
#include "game/ground/field/MineComponents.h"
#include "game/traps/TrapComponents.h"
#include "game/traps/TrapManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldContent.h"
#include "tests/game/field/JoinMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

constexpr int mc_Items = 6;
constexpr int mc_SettleFrames = 30;
/// The delay of a creation put on a manager's clock: longer than a frame, shorter than the settling.
constexpr float mc_ClockDelay = 0.2f;

/// The items have ids of their own, and an item batch that the server sends in their place has one item,
/// under `mc_OtherItemID`.
constexpr std::uint32_t mc_FirstItemID = 70'001;
constexpr std::uint32_t mc_OtherItemID = 79'999;

/// The entities of the kind that stand under each id, not on their way off the field.
template <class KindComponent>
std::map<std::uint32_t, int> StandingOf()
{
    std::map<std::uint32_t, int> standing;
    Query<const UniqueIDComponent, Any<const KindComponent>, Without<RemoveTag>>(
        EntityWorldManager::GetEntityManager())
        .ForEach([&](const UniqueIDComponent& id) { ++standing[id.identify]; });
    return standing;
}

/// A kind of entity that the server makes under ids of its choosing: its name in the record of such kinds,
/// the ids the test uses, how the server creates and destroys all of them through the receiver, how the
/// module puts their creation on the manager's clock (none for a kind without one), what stands, and the
/// manager's count of them (none for a kind without one).
struct Kind
{
    std::string_view name;
    std::vector<std::uint32_t> ids;
    void (*create)(const Bench::Match&, const std::vector<std::uint32_t>&);
    void (*destroy)(const std::vector<std::uint32_t>&);
    void (*queue)(const Bench::Match&, const std::vector<std::uint32_t>&);
    std::map<std::uint32_t, int> (*standing)();
    int (*counted)();
};

msg::CreateItems_S2C ItemsUnder(const std::vector<std::uint32_t>& ids)
{
    msg::CreateItems_S2C message;
    message.set_seed(7);
    for (std::size_t index = 0; index < ids.size(); ++index)
    {
        msg::NetMsgItem& item = *message.add_items();
        item.set_uniqueid(ids[index]);
        item.set_itemid(index % 2 == 0 ? Sample::FieldContent::mc_HealItem
                                       : Sample::FieldContent::mc_BlastItem);
        item.set_nodeid(1 + static_cast<int>(index) % Sample::FieldContent::mc_ItemNodes);
    }
    return message;
}

const std::vector<Kind>& Kinds()
{
    using Ids = const std::vector<std::uint32_t>&;
    static const std::vector<Kind> kinds{
        {.name = "buildings",
         .ids = JoinIDs::From(JoinIDs::mc_Turrets, mc_ReuseSize.turrets),
         .create = [](const Bench::Match& match,
                      Ids ids) { Serve(msg::ID_CreateBuildings_S2C, TurretsUnder(match, ids)); },
         .destroy =
             [](Ids ids) {
                 msg::DestroyBuildings_S2C message;
                 for (const std::uint32_t id : ids)
                     message.add_buildings(id);
                 Serve(msg::ID_DestroyBuildings_S2C, message);
             },
         .queue =
             [](const Bench::Match& match, Ids ids) {
                 const msg::CreateBuildings_S2C message = TurretsUnder(match, ids);
                 BuildingManager::AddQueue(&message, mc_ClockDelay);
             },
         .standing = &StandingOf<BuildingComponent>,
         .counted = &BuildingManager::BuildingCount},
        {.name = "traps",
         .ids = JoinIDs::From(JoinIDs::mc_Traps, mc_ReuseSize.traps),
         .create = [](const Bench::Match& match,
                      Ids ids) { Serve(msg::ID_CreateTraps_S2C, TrapsUnder(match, ids)); },
         .destroy =
             [](Ids ids) {
                 msg::DestroyTraps_S2C message;
                 for (const std::uint32_t id : ids)
                     message.add_traps(id);
                 Serve(msg::ID_DestroyTraps_S2C, message);
             },
         .queue = nullptr,
         .standing = &StandingOf<TrapTag>,
         .counted = &TrapManager::TrapCount},
        // The server withdraws items by sending the batch that takes their place.
        {.name = "items",
         .ids = JoinIDs::From(mc_FirstItemID, mc_Items),
         .create = [](const Bench::Match&, Ids ids) { Serve(msg::ID_CreateItems_S2C, ItemsUnder(ids)); },
         .destroy = [](Ids) { Serve(msg::ID_CreateItems_S2C, ItemsUnder({mc_OtherItemID})); },
         .queue =
             [](const Bench::Match&, Ids ids) {
                 const msg::CreateItems_S2C message = ItemsUnder(ids);
                 ItemManager::AddQueue(mc_ClockDelay, &message);
             },
         .standing = &StandingOf<ItemTag>,
         .counted = &ItemManager::ItemCount},
        {.name = "monsters",
         .ids = JoinIDs::From(JoinIDs::mc_Monsters, mc_ReuseSize.monsters),
         .create = [](const Bench::Match&,
                      Ids ids) { Serve(msg::ID_CreateGadabouts_S2C, MonstersUnder(ids)); },
         .destroy =
             [](Ids ids) {
                 msg::DestroyGadabouts_S2C message;
                 for (const std::uint32_t id : ids)
                     message.add_gadabouts(id);
                 Serve(msg::ID_DestroyGadabouts_S2C, message);
             },
         .queue = nullptr,
         .standing = &StandingOf<GadaboutStateComponent>,
         .counted = nullptr},
        {.name = "minecarts",
         .ids = JoinIDs::From(JoinIDs::mc_Minecarts, mc_ReuseSize.minecarts),
         .create = [](const Bench::Match&,
                      Ids ids) { Serve(msg::ID_CreateMinecarts_S2C, MinecartsUnder(ids)); },
         .destroy =
             [](Ids ids) {
                 msg::DestroyMinecarts_S2C message;
                 for (const std::uint32_t id : ids)
                     message.add_minecarts()->set_uniqueid(id);
                 Serve(msg::ID_DestroyMinecarts_S2C, message);
             },
         .queue = nullptr,
         .standing = &StandingOf<MinecartComponent>,
         .counted = nullptr},
    };
    return kinds;
}

TEST(ServerKindsTest, TheTableNamesEveryKindThatTheServerMakesUnderIdsOfItsChoosing)
{
    std::set<std::string> listed;
    for (const Kind& kind : Kinds())
        EXPECT_TRUE(listed.emplace(kind.name).second) << kind.name << " is listed twice";
    std::set<std::string> recorded;
    for (const std::string_view name : PendingCreations::Kinds())
        EXPECT_TRUE(recorded.emplace(name).second) << name << " is recorded twice";
    EXPECT_EQ(listed, recorded);
}

/// What the server says of every kind's entities in one frame.
enum class Word
{
    Create,
    Destroy,
    /// The module puts a creation on the kind's clock, at once; nothing for a kind without one. The receiver
    /// hands the server's words of a frame on in the next, so that this one comes before them.
    Queue,
};

struct Exchange
{
    std::string_view name;
    /// Whether the entities stand when the exchange begins; otherwise the server has destroyed them.
    bool standing = false;
    std::vector<std::vector<Word>> frames;
};

/// Whether the kind's entities stand once the server's words have taken effect: its last word on them.
bool LastWord(const Exchange& exchange, bool clock)
{
    bool stands = exchange.standing;
    for (const std::vector<Word>& words : exchange.frames)
    {
        if (clock && std::ranges::find(words, Word::Queue) != words.end())
            stands = true;
        for (const Word word : words)
        {
            if (word != Word::Queue)
                stands = word == Word::Create;
        }
    }
    return stands;
}

TEST(ServerKindsTest, WhatStandsOfEachKindIsWhatTheServersLastWordOnItsIdsSays)
{
    // The clock seeds the bullets' spreads, the target searches and the creators' placements.
    Clock::Freeze(DateTime(2024, 5, 8, 15, 30, 0, DateTimeKind::Utc));
    using enum Word;
    const Exchange exchanges[] = {
        {"made and destroyed in one frame", false, {{Create, Destroy}}},
        {"destroyed where none stands, and made in one frame", false, {{Destroy, Create}}},
        {"made, destroyed and made again in one frame", false, {{Create, Destroy, Create}}},
        {"destroyed while its creation waits", false, {{Create}, {Destroy}}},
        {"destroyed while its creation waits, and made again", false, {{Create}, {Destroy, Create}}},
        {"made twice while its creation waits", false, {{Create}, {Create}}},
        {"made again over the standing one", true, {{Create}}},
        {"destroyed and made again in one frame while it stands", true, {{Destroy, Create}}},
        {"destroyed and made again a frame later", true, {{Destroy}, {Create}}},
        {"destroyed while its creation waits on the clock", false, {{Queue}, {Destroy}}},
        {"made at once while its creation waits on the clock", false, {{Queue}, {Create}}},
        {"put on the clock over the standing one", true, {{Queue}}},
        {"put on the clock and destroyed in one frame while it stands", true, {{Queue, Destroy}}},
        {"destroyed while it stands and its creation waits on the clock", true, {{Queue}, {Destroy}}},
        {"destroyed while it stands, and put on the clock", true, {{Destroy}, {Queue}}},
    };
    for (const Exchange& exchange : exchanges)
    {
        Bench::Match match(mc_ReuseSize);
        ASSERT_TRUE(match.Ready()) << exchange.name;
        const auto speak = [&](Word word) {
            for (const Kind& kind : Kinds())
            {
                if (word == Create)
                    kind.create(match, kind.ids);
                else if (word == Destroy)
                    kind.destroy(kind.ids);
                else if (kind.queue != nullptr)
                    kind.queue(match, kind.ids);
            }
        };
        const auto settle = [&] {
            for (int frame = 0; frame < mc_SettleFrames; ++frame)
                match.Frame();
        };
        // The join made every kind but the items; the server's last word before the exchange holds.
        speak(exchange.standing ? Create : Destroy);
        settle();
        for (const std::vector<Word>& words : exchange.frames)
        {
            for (const Word word : words)
                speak(word);
            match.Frame();
        }
        settle();
        for (const Kind& kind : Kinds())
        {
            const bool stands = LastWord(exchange, kind.queue != nullptr);
            const std::map<std::uint32_t, int> standing = kind.standing();
            for (const std::uint32_t id : kind.ids)
            {
                const auto found = standing.find(id);
                EXPECT_EQ(found == standing.end() ? 0 : found->second, stands ? 1 : 0)
                    << kind.name << " " << id << ", " << exchange.name;
            }
            if (kind.counted != nullptr)
            {
                int all = 0;
                for (const auto& [id, count] : standing)
                    all += count;
                EXPECT_EQ(kind.counted(), all) << kind.name << ", " << exchange.name;
            }
        }
        for (const std::string_view name : PendingCreations::Kinds())
            EXPECT_EQ(PendingCreations::Of(name)->Count(), 0U) << name << ", " << exchange.name;
    }
}

} // namespace
} // namespace Orvane::Tests
