// The feed itself: what the server owns and how it ticks, the table of the kinds of message that clients
// send, and how each frame reaches the row of its kind and is checked there.

#include "sample/server/FieldFeed.h"

#include "engine/base/Numeric.h"
#include "game/buildings/BuildingReportPacer.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/WireBounds.h"
#include "kernel/net/proto/WireNumbers.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeedShared.h"
#include "sample/server/MatchContent.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orvane::Sample
{

using namespace Engine;
using namespace FeedShared;

// Fills the field in a fixed order: units, buildings, traps, monsters, minecarts. The ids of the
// adopted objects and the draws from m_Random follow that order, so moving a step changes which id
// and which speed an object gets for the same seed. The log and the seed are read from m_Settings
// because the parameter has been moved from by then.
FieldFeed::FieldFeed(Settings settings)
    : m_Settings(std::move(settings)), m_Lines(m_Settings.log), m_Random(m_Settings.seed)
{
    // A row that cannot be bounded stops the server as it starts, and not at its first report of the kind.
    Kinds();
    // A negative count is taken as none, and the test below keeps the division from a zero count.
    const int units = std::max(m_Settings.units, 0);
    m_Units.reserve(static_cast<std::size_t>(units));
    if (units > 0)
    {
        // The last share ends at the largest id, which a client's last grant may reach but not pass.
        const std::uint64_t space =
            std::uint64_t{std::numeric_limits<std::uint32_t>::max()} - mc_FirstBulletID;
        // Splits the bullet ids evenly, rounding down. With 4 units and a share of S, the ranges
        // begin at the first id plus 0, S, 2S and 3S, and the last one ends at or before the
        // largest 32-bit value.
        m_BulletShare = static_cast<std::uint32_t>(space / static_cast<std::uint64_t>(units));
        for (int index = 0; index < units; ++index)
            m_NextBulletIDs.push_back(mc_FirstBulletID + static_cast<std::uint32_t>(index) * m_BulletShare);
        m_Arsenals.resize(static_cast<std::size_t>(units));
    }
    for (int index = 0; index < units; ++index)
    {
        Walker unit;
        // Unit ids begin at 1, which leaves 0 free to mean no player, and UnitOf finds a unit at
        // its id less one. So m_Units must keep its order and lose no entry.
        unit.uniqueID = static_cast<std::uint32_t>(index) + 1;
        unit.speed = m_Random.NextFloat(mc_SlowestSpeed, mc_FastestSpeed);
        unit.health = FieldLayout::mc_HealthLimit;
        unit.limit = FieldLayout::mc_HealthLimit;
        unit.position = m_Map.FreePlace(FieldLayout::StartOf(unit.uniqueID));
        PickWaypoint(unit);
        m_Units.push_back(unit);
    }

    for (const MatchContent::Placed& placed : MatchContent::mc_Buildings)
        Adopt({.kind = Kind::Building,
               .configID = placed.configID,
               .level = placed.level,
               .influence = placed.influence,
               .gridX = placed.gridX,
               .gridY = placed.gridY},
              nullptr);
    for (const MatchContent::Placed& placed : MatchContent::mc_Traps)
        Adopt({.kind = Kind::Trap,
               .configID = placed.configID,
               .level = placed.level,
               .influence = placed.influence,
               .gridX = placed.gridX,
               .gridY = placed.gridY},
              nullptr);
    const auto roam = [this](const MatchContent::Roaming& roaming) {
        Walker walker;
        walker.speed = roaming.speed;
        walker.home = m_Map.FreePlace(Vector3(roaming.x, 0.0f, roaming.z));
        walker.reach = roaming.reach;
        walker.position = walker.home;
        PickWaypoint(walker);
        Adopt({.kind = Kind::Gadabout,
               .configID = roaming.configID,
               .level = roaming.level,
               .influence = roaming.influence},
              &walker);
    };
    for (const MatchContent::Roaming& monster : MatchContent::mc_Monsters)
        roam(monster);
    for (const std::uint8_t team : MatchContent::mc_MinecartTeams)
    {
        // The cart of team 1 starts two cells below the shared grid X and that of another team two
        // cells above it, so the two sides stand four cells apart.
        const Owned minecart{.kind = Kind::Minecart,
                             .level = MatchContent::mc_MinecartLevel,
                             .influence = team,
                             .gridX = MatchContent::mc_MinecartGridX + (team == 1 ? -2 : 2),
                             .gridY = MatchContent::mc_MinecartGridY};
        Walker drive;
        drive.speed = MatchContent::mc_MinecartSpeed;
        drive.home = m_Map.FreePlace(FieldLayout::CellCentre(minecart.gridX, minecart.gridY));
        drive.position = drive.home;
        drive.shuttle = FieldLayout::CellCentre(FieldContent::mc_MineCellX, FieldContent::mc_MineCellY);
        drive.waypoint = drive.home;
        PickWaypoint(drive);
        Adopt(minecart, &drive);
    }
}

// Gives the object the next id and full health for its kind, and stores it. A walker is copied
// into m_Roamers under the same id and with the same health. The object keeps an index and not a
// pointer, because the vector may move its entries as it grows. An object that comes with an index
// already has that slot overwritten, so a replacement takes over the old one's place and the list
// does not grow.
std::uint32_t FieldFeed::Adopt(Owned owned, const Walker* walker)
{
    const std::uint32_t uniqueID = m_NextOwnedID++;
    owned.limit = HealthOfKind(owned.kind);
    owned.health = owned.limit;
    if (walker)
    {
        Walker roamer = *walker;
        roamer.uniqueID = uniqueID;
        roamer.health = owned.limit;
        roamer.limit = owned.limit;
        if (!owned.walker)
        {
            owned.walker = m_Roamers.size();
            m_Roamers.push_back(roamer);
        }
        else
            m_Roamers[*owned.walker] = roamer;
    }
    m_Owned[uniqueID] = owned;
    return uniqueID;
}

// Keeps only the way to send. The client gets its unit later, when Received sees a message of a
// kind that joins.
void FieldFeed::Connected(int client, Send send, Close /*close*/)
{
    m_Clients[client] = {.send = std::move(send)};
}

// Takes the client out in steps whose order matters: what is needed from its entry is read first,
// then the entry is erased, and only then are minecarts and the freed place handed on, so that the
// leaver is no longer among the clients. A client that was still waiting has no unit and frees no
// place.
void FieldFeed::Disconnected(int client)
{
    const auto found = m_Clients.find(client);
    if (found == m_Clients.end())
        return;
    // The player's unit goes back to the server, which walks it on from where it was left.
    if (Walker* unit = UnitOf(found->second.player))
    {
        unit->reported = false;
        PickWaypoint(*unit);
    }
    // Copied now, because the erase below ends the life of the entry.
    const bool freed = found->second.joined;
    if (const auto budget = m_Budgets.find(found->second.player); budget != m_Budgets.end())
        budget->second.Release(m_Now);
    m_Clients.erase(found);
    // Moves of the leaver that were not yet passed on are dropped.
    for (auto& [uniqueID, relay] : m_Relays)
    {
        if (relay.sender == client)
            relay.waiting = false;
    }
    HandMinecarts();
    if (freed)
    {
        JoinWaiting();
        // Goes over the joined clients, and not just the one that took the free place, so Hold
        // must bear being called again for a player whose budget is already held.
        for (const auto& [id, client] : m_Clients)
        {
            if (client.joined)
                m_Budgets[client.player].Hold(m_Now);
        }
    }
}

// False for an unknown client as well as for one that still waits for a unit.
bool FieldFeed::Admits(int client) const
{
    const auto found = m_Clients.find(client);
    return found != m_Clients.end() && found->second.joined;
}

namespace
{

/// What a player does several times a second: fire, and what its bullets do.
constexpr ReportBudget::Rate mc_Combat{.perSecond = 20.0, .burst = 40.0};
/// What it does now and then.
constexpr ReportBudget::Rate mc_Seldom{.perSecond = 5.0, .burst = 10.0};
/// How late a client's reports may come in one bunch, when a stall of the client's frames, of the network or
/// of the server holds them up, and still be taken as it sent them.
constexpr double mc_BunchedSeconds = 3.0;
/// What a client reports about one building: the client paces its reports about each building itself, and
/// the server takes twice its rate, with room for what it sends in a burst and in the bunched seconds
/// besides.
constexpr ReportBudget::Rate mc_BuildingEvents{
    .perSecond = 2.0 * BuildingReportPacer::mc_PerSecond,
    .burst = BuildingReportPacer::mc_Burst + mc_BunchedSeconds * BuildingReportPacer::mc_PerSecond};

} // namespace

// Builds one row of the table. What takes the message, its user and its subject are template
// arguments, so each row points to its own instance of Route and Received needs no switch over the
// kinds. The largest body is worked out here from the message's descriptor, once, and Route holds
// each frame against it before it parses anything.
template <class Message, auto take, auto userOf, auto subjectOf>
FieldFeed::MessageKind FieldFeed::Row(std::uint16_t id, std::string_view what, bool joins,
                                      std::optional<ReportBudget::Rate> rate, int entries,
                                      std::optional<std::size_t> longestText)
{
    return {.id = id,
            .what = what,
            .joins = joins,
            .rate = rate,
            .entries = entries,
            .longestText = longestText,
            .largest = WireBounds::LargestBody(*Message::descriptor(), entries, longestText),
            .route = &FieldFeed::Route<Message, take, userOf, subjectOf>};
}

// The table is built at the first call and shared from then on; the constructor makes that call.
std::span<const FieldFeed::MessageKind> FieldFeed::Kinds()
{
    using F = FieldFeed;
    // Each kind: its message, what takes it, the user that it names where it names one (a report that names
    // another user than the sender's player is refused), and what its rate counts for, where not the player.
    static const std::vector<MessageKind> kinds = [] {
        // The three kinds that join a client, bullet id requests, time requests and transforms,
        // are also the ones without a rate. A new kind that sets `joins` can be a client's first
        // message, and its moves that wait are not sent on ahead of it.
        std::vector<MessageKind> rows = {
            Row<msg::GetBulletIDRange_C2S, &F::TakeGrantRequest, &F::RequestingUser>(
                msg::ID_GetBulletIDRange_C2S, "a bullet id request", true, std::nullopt),
            Row<msg::SyncWeaponUnit_C2S, &F::TakeWeaponUnit, &msg::SyncWeaponUnit_C2S::userid>(
                msg::ID_SyncWeaponUnit_C2S, "a weapon shot", false, mc_Combat),
            Row<msg::SyncChangeWeapon_C2S, &F::TakeChangeWeapon, &msg::SyncChangeWeapon_C2S::userid>(
                msg::ID_SyncChangeWeapon_C2S, "a weapon change", false, mc_Seldom),
            Row<msg::SyncBulletHit_C2S, &F::TakeHit, &msg::SyncBulletHit_C2S::userid>(
                msg::ID_SyncBulletHit_C2S, "a hit", false, mc_Combat),
            Row<msg::SyncServerTime_C2S, &F::TakeTimeRequest>(msg::ID_SyncServerTime_C2S, "a time request",
                                                              true, std::nullopt),
            Row<msg::SyncTransforms_C2S, &F::TakeTransforms>(msg::ID_SyncTransforms_C2S, "transforms", true,
                                                             std::nullopt, mc_MovesAFrame),
            Row<msg::SyncTrapState_C2S, &F::TakeTrapState>(msg::ID_SyncTrapState_C2S, "a trap state", false,
                                                           mc_Combat),
            Row<msg::SyncAdjustHealth_C2S, &F::TakeAdjustHealth>(msg::ID_SyncAdjustHealth_C2S,
                                                                 "a health report", false, mc_Combat),
            Row<msg::SyncBulletUnit_C2S, &F::TakeBulletUnit, &F::BulletOwner>(
                msg::ID_SyncBulletUnit_C2S, "a bullet unit", false, mc_Combat),
            Row<msg::SyncBuildingBehavior_C2S, &F::TakeBuildingBehavior, nullptr, &F::EventBuilding>(
                msg::ID_SyncBuildingBehavior_C2S, "a building event", false, mc_BuildingEvents),
            Row<msg::SyncHitHint_C2S, &F::TakeHitHint>(msg::ID_SyncHitHint_C2S, "a hit hint", false,
                                                       mc_Combat),
            Row<msg::UpgradeMinecart_C2S, &F::TakeMinecartUpgrade>(msg::ID_UpgradeMinecart_C2S,
                                                                   "a minecart upgrade", false, mc_Seldom),
            Row<msg::FactorySwitch_C2S, &F::TakeFactorySwitch, &msg::FactorySwitch_C2S::userid>(
                msg::ID_FactorySwitch_C2S, "a factory switch", false, mc_Seldom),
            Row<msg::OreIncrease_C2S, &F::TakeOre, &msg::OreIncrease_C2S::userid>(
                msg::ID_OreIncrease_C2S, "an ore delivery", false, mc_Seldom),
            Row<msg::OccupyFlag_C2S, &F::TakeFlag, &msg::OccupyFlag_C2S::userid>(
                msg::ID_OccupyFlag_C2S, "a flag take", false, mc_Seldom),
        };
        // Received searches by halves, which needs the rows in the order of their ids. They may be
        // written above in any order, but two rows with one id would leave the second unreachable.
        std::ranges::sort(rows, {}, &MessageKind::id);
        return rows;
    }();
    return kinds;
}

// A request that names user 0 counts as the sender's own and so passes the user check in Route;
// any other id is compared as it stands.
std::int64_t FieldFeed::RequestingUser(const msg::GetBulletIDRange_C2S& request, const Client& sender)
{
    return request.userid() == 0 ? std::int64_t{sender.player} : request.userid();
}

// A report without a unit reads as owner 0, protobuf's default, which is no unit's id, since those
// begin at 1.
std::int64_t FieldFeed::BulletOwner(const msg::SyncBulletUnit_C2S& report)
{
    return report.unit().ownerid();
}

// Ids that are not a building's share subject 0, so reports about unknown ids draw on one common
// budget instead of one for each id.
std::uint32_t FieldFeed::EventBuilding(const msg::SyncBuildingBehavior_C2S& report) const
{
    const auto found = m_Owned.find(report.behavior().buildinguniqueid());
    return found != m_Owned.end() && found->second.kind == Kind::Building ? found->first : 0;
}

void FieldFeed::TakeTimeRequest(int /*client*/, const Client& sender,
                                const msg::SyncServerTime_C2S& /*request*/)
{
    AnswerTime(sender);
}

// Finds the row of the frame's message id, joins the sender if the kind allows it, and hands the
// frame to the row's route. A frame shorter than the header, an unknown client or an id without a
// row is dropped without a log line. The size test also keeps the decoding below inside the frame,
// and Route relies on it.
void FieldFeed::Received(int client, std::span<const std::uint8_t> frame)
{
    const auto found = m_Clients.find(client);
    if (frame.size() < mc_HeaderSize || found == m_Clients.end())
        return;
    // The id follows the 4 bytes of the frame's length.
    std::size_t index = 4;
    const std::uint16_t netID = NetDataWrapper::DecodeU16(frame, index);
    const std::span<const MessageKind> kinds = Kinds();
    const auto kind = std::ranges::lower_bound(kinds, netID, {}, &MessageKind::id);
    // The search gives the first row whose id is not smaller, which may be another kind's.
    if (kind == kinds.end() || kind->id != netID)
        return;
    Client& sender = found->second;
    if (kind->joins && !sender.joined)
    {
        Join(client, sender);
        // Join may leave the client waiting, and then there is no player whose budget could be
        // held.
        if (sender.joined)
            m_Budgets[sender.player].Hold(m_Now);
    }
    // A client that waits for a unit hears the time and nothing else.
    if (!sender.joined && netID != msg::ID_SyncServerTime_C2S)
        return;
    // The others hear of the sender's moves before what it did after them.
    if (!kind->joins && sender.movesWaiting)
        RelayMoves(client);
    (this->*kind->route)(*kind, client, sender, frame);
}

// Moves the server on to the given time: walkers first, then the waiting moves, then whatever is
// due, so that what is sent shows the positions of this tick. Sends, items, healths and the log
// each have a due time of their own and run at most once a tick, however long the tick was.
void FieldFeed::Tick(double seconds)
{
    // Measured before m_Now moves on. A time that goes back counts as standing still: with m_Now
    // at 10 and 9.5 given, the step is 0 and m_Now stays 10.
    const float deltaTime = static_cast<float>(std::max(seconds - m_Now, 0.0));
    m_Now = std::max(seconds, m_Now);
    for (Walker& unit : m_Units)
        Walk(unit, deltaTime);
    for (Walker& roamer : m_Roamers)
        Walk(roamer, deltaTime);
    RelayMoves();
    UnloadDue();

    if (m_Now >= m_NextSend)
    {
        // Never sooner than an interval after the last send, so that sends do not bunch up after a stall.
        m_NextSend = m_Now + mc_SendInterval;
        SendTransforms();
        SendJoinSlices();
    }
    if (m_Now >= m_NextItems)
    {
        m_NextItems = NextBeat(m_NextItems, MatchContent::mc_ItemInterval, m_Now);
        SpawnItems();
    }
    if (m_Now >= m_NextHealth)
    {
        m_NextHealth = NextBeat(m_NextHealth, mc_HealthInterval, m_Now);
        Revive();
        Wear();
        SendHealths();
    }
    if (m_Now >= m_NextLog)
    {
        m_NextLog = NextBeat(m_NextLog, mc_LogInterval, m_Now);
        LogReports();
    }
    // Needed in each tick, because lines that were only counted would otherwise wait for the next
    // line of their kind, which may not come.
    m_Lines.Flush(m_Now);
}

// Empty for an object that does not walk, such as a building, as well as for an unknown id.
std::optional<Engine::Vector3> FieldFeed::PositionOf(std::uint32_t uniqueID) const
{
    if (const Walker* walker = WalkerOf(uniqueID))
        return walker->position;
    return std::nullopt;
}

// 0 stands both for a minecart without a runner and for an id that is not a minecart's.
std::uint32_t FieldFeed::RunnerOf(std::uint32_t minecartUniqueID) const
{
    const auto found = m_Owned.find(minecartUniqueID);
    return found != m_Owned.end() && found->second.kind == Kind::Minecart ? found->second.runner : 0;
}

// Adopt writes a roaming object's health into its walker and into its entry in m_Owned; the entry
// is what counts here. Only units are read from their walker.
std::optional<std::int32_t> FieldFeed::HealthOf(std::uint32_t uniqueID) const
{
    if (const Walker* unit = UnitOf(uniqueID))
        return unit->health;
    if (const auto found = m_Owned.find(uniqueID); found != m_Owned.end())
        return found->second.health;
    return std::nullopt;
}

std::vector<std::uint32_t> FieldFeed::OwnedOf(Kind kind) const
{
    std::vector<std::uint32_t> ids;
    for (const auto& [uniqueID, owned] : m_Owned)
    {
        if (owned.kind == kind)
            ids.push_back(uniqueID);
    }
    return ids;
}

std::uint32_t FieldFeed::PlayerOf(int client) const
{
    const auto found = m_Clients.find(client);
    return found == m_Clients.end() ? 0 : found->second.player;
}

// Looks the team up without adding it, so a team that has delivered nothing reads as 0.
std::int64_t FieldFeed::OreOf(std::uint8_t influence) const
{
    const auto found = m_Ore.find(influence);
    return found == m_Ore.end() ? 0 : found->second;
}

// Until a flag is taken, its team is the one that the layout gives it. Empty for an id that is no
// flag's.
std::optional<std::uint8_t> FieldFeed::FlagTeamOf(std::uint32_t flagUniqueID) const
{
    const std::optional<std::size_t> index = FlagIndexOf(flagUniqueID);
    if (!index)
        return std::nullopt;
    const auto taken = m_TakenFlags.find(flagUniqueID);
    return taken == m_TakenFlags.end() ? FieldLayout::mc_Flags[*index].team : taken->second.influence;
}

// With 4 units, ids 1 to 4 give entries 0 to 3, and 0 or 5 gives null.
FieldFeed::Walker* FieldFeed::UnitOf(std::uint32_t uniqueID)
{
    if (uniqueID == 0 || uniqueID > m_Units.size())
        return nullptr;
    return &m_Units[uniqueID - 1];
}

const FieldFeed::Walker* FieldFeed::UnitOf(std::uint32_t uniqueID) const
{
    if (uniqueID == 0 || uniqueID > m_Units.size())
        return nullptr;
    return &m_Units[uniqueID - 1];
}

FieldFeed::Walker* FieldFeed::WalkerOf(std::uint32_t uniqueID)
{
    // std::as_const picks the const overload; without it this method would call itself without
    // end. Taking the const away is sound because this object is not const here.
    return const_cast<Walker*>(std::as_const(*this).WalkerOf(uniqueID));
}

const FieldFeed::Walker* FieldFeed::WalkerOf(std::uint32_t uniqueID) const
{
    if (const Walker* unit = UnitOf(uniqueID))
        return unit;
    const auto owned = m_Owned.find(uniqueID);
    // Points into m_Roamers, so the result must not be kept over a call of Adopt, which may move
    // the entries.
    return owned != m_Owned.end() && owned->second.walker ? &m_Roamers[*owned->second.walker] : nullptr;
}

bool FieldFeed::Exists(std::uint32_t uniqueID) const
{
    return UnitOf(uniqueID) != nullptr || m_Owned.contains(uniqueID);
}

bool FieldFeed::HandedTo(const Client& client, std::uint32_t uniqueID) const
{
    // A minecart that nobody runs has runner 0, so without this test a client without a unit would
    // seem to run it.
    if (client.player == 0)
        return false;
    if (uniqueID == client.player)
        return true;
    const auto owned = m_Owned.find(uniqueID);
    return owned != m_Owned.end() && owned->second.kind == Kind::Minecart &&
           owned->second.runner == client.player;
}

// Only logs, and builds the text only where there is a log. The caller has to leave by itself.
void FieldFeed::Refuse(int client, std::string_view what, std::string_view why)
{
    if (m_Settings.log)
        Note(PeerLine::Refused, fmt::format("FieldFeed refused {} from client {}: {}", what, client, why),
             client);
}

// The time is that of the last tick, which does not go back, as BoundedLog requires.
void FieldFeed::Note(PeerLine kind, std::string_view line, std::optional<int> client)
{
    m_Lines.Write(kind, line, m_Now, client);
}

// Each call replaces the batch in m_Items with a new one under new ids and a new seed, and sends
// it to the joined clients.
void FieldFeed::SpawnItems()
{
    m_Items.Clear();
    m_Items.set_seed(m_Random.NextUInt());
    for (const std::int32_t itemID : MatchContent::mc_Items)
    {
        msg::NetMsgItem* item = m_Items.add_items();
        // Items draw on the same counter as adopted objects, so their ids do not collide. They get
        // no entry in m_Owned here, so Exists does not know them.
        item->set_uniqueid(m_NextOwnedID++);
        item->set_itemid(itemID);
        item->set_nodeid(m_Random.NextInt(1, MatchContent::mc_ItemNodes + 1));
    }
    Broadcast(ToFrame(msg::ID_CreateItems_S2C, m_Items));
}

void FieldFeed::Broadcast(const Frame& frame, std::optional<int> except)
{
    if (frame.empty())
        return;
    for (const auto& [id, client] : m_Clients)
    {
        // An empty `except` equals no id, so then no joined client is left out.
        if (client.joined && id != except)
            client.send(frame);
    }
}

void FieldFeed::AnswerTime(const Client& client)
{
    msg::SyncServerTime_S2C answer;
    // Seconds become whole milliseconds: 12.3456 is sent as 12346.
    answer.set_time(Engine::RoundToInt<std::uint64_t>(m_Now * 1000.0));
    client.send(ToFrame(msg::ID_SyncServerTime_S2C, answer));
}

// Takes a frame through its checks, in this order: size, parsing, length of lists, numbers, user,
// rate; only then does it call what takes the report. The first check that fails logs the reason
// and ends it, except that bad entries may be left out and the rest goes on. The rate comes last,
// so a report refused earlier uses up nothing of the player's budget.
template <class Message, auto take, auto userOf, auto subjectOf>
void FieldFeed::Route(const MessageKind& kind, int client, Client& sender,
                      std::span<const std::uint8_t> frame)
{
    // What a client may send is bounded by what a report holds, and not only by its frames: a larger one is
    // not read at all.
    if (const std::size_t body = frame.size() - mc_HeaderSize; body > kind.largest)
    {
        Refuse(client, kind.what,
               fmt::format("it is {} bytes long, and a report of its kind holds at most {}", body,
                           kind.largest));
        return;
    }
    const std::string_view what = kind.what;
    std::optional<Message> report = FromFrame<Message>(frame);
    if (!report || !Whole(*report))
    {
        Refuse(client, what, "the frame does not parse");
        return;
    }
    // The walk of the number check counts the entries of the report's lists too.
    static const WireNumbers::Kind& numbers = WireNumbers::KindOf<Message>();
    std::size_t start = 0;
    // The length at the start of the frame counts the 2 bytes of the message id too: a length of
    // 30 means a body of 28 bytes.
    const auto body =
        frame.subspan(mc_HeaderSize, static_cast<std::size_t>(NetDataWrapper::Decode32(frame, start)) - 2);
    const WireNumbers::Verdict verdict = WireNumbers::Check(numbers, body);
    // Small entries fit a frame by the dozen where the longest fit a few.
    if (verdict.mostEntries > kind.entries)
    {
        Refuse(client, what,
               fmt::format("a list of it holds {} entries, and a report of its kind holds at most {}",
                           verdict.mostEntries, kind.entries));
        return;
    }
    // Nothing that is no number reaches the server's field or the other clients: an entry that holds it is
    // left out where the entries of the report stand on their own, and the report is refused whole where not.
    if (!verdict.Sound())
    {
        // Worked out before Drop changes the report, because the verdict describes the report as
        // it came.
        const std::string why =
            fmt::format("its {} is no number", WireNumbers::Where(*report, numbers, verdict));
        if (verdict.whole)
            return Refuse(client, what, why);
        Refuse(client,
               fmt::format("{} of {} {}", verdict.refused.size(), verdict.entries, numbers.entries->name()),
               why);
        // With 2 of 5 entries refused the other 3 go on; with all 5 refused there is nothing left
        // to take.
        if (verdict.refused.size() == static_cast<std::size_t>(verdict.entries))
            return;
        WireNumbers::Drop(*report, numbers, verdict);
    }
    if constexpr (!std::is_null_pointer_v<decltype(userOf)>)
    {
        std::int64_t user = 0;
        // RequestingUser needs the sender as well as the report; the getters of the messages and
        // BulletOwner need the report alone. Rows without a user skip the whole check as the code
        // compiles.
        if constexpr (std::is_invocable_v<decltype(userOf), const Message&, const Client&>)
            user = userOf(*report, sender);
        else
            user = static_cast<std::int64_t>(std::invoke(userOf, *report));
        // Compared in 64 bits, so a negative or very large id is not cut down to one that fits a
        // player.
        if (user != sender.player)
        {
            Refuse(client, what, fmt::format("it names user {}", user));
            return;
        }
    }
    if (kind.rate)
    {
        // Stays 0 for kinds whose rate counts for the player as a whole, and the refusal below
        // then names no subject.
        std::uint32_t subject = 0;
        if constexpr (!std::is_null_pointer_v<decltype(subjectOf)>)
            subject = std::invoke(subjectOf, *this, *report);
        // The budget is the player's unit's, whichever connection plays it.
        if (!m_Budgets[sender.player].Take(kind.id, subject, *kind.rate, m_Now))
        {
            Refuse(client, what,
                   subject == 0 ? fmt::format("it sends more than {} a second", kind.rate->perSecond)
                                : fmt::format("it sends more than {} a second about {}", kind.rate->perSecond,
                                              subject));
            return;
        }
    }
    std::invoke(take, *this, client, sender, *report);
}

void FieldFeed::LogReports()
{
    // Without transforms since the last line there is nothing to tell, so a quiet field writes
    // none.
    if (!m_Settings.log || m_ReportedSinceLog == 0)
        return;
    // A server without units has no front entry to read, so a default walker stands in.
    const Walker& player = m_Units.empty() ? Walker{} : m_Units.front();
    // The exchange sets the count back to 0 as the text is made, so each line tells only what came
    // since the one before.
    Note(PeerLine::Transforms,
         fmt::format("FieldFeed took {} transforms; the player is at ({:.2f}, {:.2f}, {:.2f})",
                     std::exchange(m_ReportedSinceLog, 0), player.position.x, player.position.y,
                     player.position.z));
}

} // namespace Orvane::Sample
