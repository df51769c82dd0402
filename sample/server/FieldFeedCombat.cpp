// Combat on the field: the bullet ids it grants, the bullets, shots, weapon changes, hits and health reports
// that clients send, the health of what it holds, and what falls and is built or stands up again.

#include "sample/server/FieldFeed.h"

#include "game/weapons/WeaponUnits.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeedShared.h"
#include "sample/server/MatchContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Orvane::Sample
{

using namespace Engine;
using namespace FeedShared;

namespace
{

/// The charges that each batch of items brings, one of which a player may pick up.
constexpr int ChargesABatch()
{
    return static_cast<int>(std::ranges::count(MatchContent::mc_Items, FieldContent::mc_BlastItem));
}

/// How often a player's charges make a blast, one for each batch of items that it could pick one up from.
double ChargeSeconds()
{
    return ChargesABatch() > 0 ? MatchContent::mc_ItemInterval / ChargesABatch() : 0.0;
}

/// The blasts that a player may set off at once: a charge in each slot of its knapsack, and those of the
/// batch that lies on the field.
int MostCharges()
{
    return ChargesABatch() > 0 ? KnapsackSlots() + ChargesABatch() : 0;
}

} // namespace

std::optional<std::uint32_t> FieldFeed::GrantBulletIDs(std::uint32_t player, std::uint32_t count)
{
    if (player == 0 || player > m_NextBulletIDs.size() || count == 0 || count > m_BulletShare)
        return std::nullopt;
    const std::uint32_t first = mc_FirstBulletID + (player - 1) * m_BulletShare;
    std::uint32_t& next = m_NextBulletIDs[player - 1];
    // Round again from the start of the share, whose first ids were granted long enough ago: the grants
    // that held them are no longer among the last, and their ids no longer count as granted.
    if (next - first > m_BulletShare - count)
        next = first;
    const std::uint32_t start = next;
    next += count;
    Arsenal& arsenal = m_Arsenals[player - 1];
    arsenal.grants.push_back({.start = start, .count = count, .ordinal = arsenal.granted});
    arsenal.granted += count;
    if (arsenal.grants.size() > mc_KeptGrants)
        arsenal.grants.erase(arsenal.grants.begin());
    return start;
}

std::optional<std::uint64_t> FieldFeed::GrantedOrdinal(std::uint32_t player, std::uint32_t bulletID) const
{
    if (player == 0 || player > m_Arsenals.size())
        return std::nullopt;
    // The latest grant that holds it: an id granted again after the share went round is of its new grant.
    const std::vector<Grant>& grants = m_Arsenals[player - 1].grants;
    for (auto grant = grants.rbegin(); grant != grants.rend(); ++grant)
        if (bulletID - grant->start < grant->count)
            return grant->ordinal + (bulletID - grant->start);
    return std::nullopt;
}

std::string FieldFeed::WhyNotHit(const Client& hitter, std::uint32_t target, std::optional<float> reach) const
{
    const std::uint8_t team = FieldLayout::TeamOf(hitter.player);
    std::optional<std::uint8_t> targetTeam;
    std::optional<Vector3> at;
    if (UnitOf(target))
        targetTeam = FieldLayout::TeamOf(target);
    if (const auto owned = m_Owned.find(target); owned != m_Owned.end())
    {
        targetTeam = owned->second.influence;
        if (!owned->second.walker)
            at = FieldLayout::CellCentre(owned->second.gridX, owned->second.gridY);
    }
    if (targetTeam == team)
        return fmt::format("it is of the hitter's own team {}", team);
    if (!at)
        at = PositionOf(target);
    const Walker* player = UnitOf(hitter.player);
    if (!player || !at)
        return "the server does not know where the two stand";
    const float furthest = reach.value_or(ReachOf(hitter.weapon) + MatchContent::mc_ReachSlack);
    const float distance = GroundDistance(player->position, *at);
    if (!(distance <= furthest))
        return reach ? fmt::format("the hitter is {:.1f} from it, and a blast reaches {:.1f}", distance,
                                   furthest)
                     : fmt::format("the hitter is {:.1f} from it, and weapon {} reaches {:.1f}", distance,
                                   hitter.weapon, furthest);
    return {};
}

std::string FieldFeed::Deal(const Client& dealer, std::uint32_t target, const Dealt& dealt, bool& counts)
{
    counts = false;
    const std::optional<std::uint64_t> ordinal = GrantedOrdinal(dealer.player, dealt.source);
    if (!ordinal)
        return fmt::format("its bullet {} was never granted to user {}, or only before its last {} grants",
                           dealt.source, dealer.player, mc_KeptGrants);
    Arsenal& arsenal = m_Arsenals[dealer.player - 1];
    if (*ordinal < arsenal.spentBefore)
        return fmt::format("its bullet {} was fired before the last {} of its player that dealt",
                           dealt.source, mc_KeptDealings);
    const WeaponMeasure* weapon = MeasureOf(dealer.weapon);
    const float bullet = weapon ? weapon->hit : 0.0f;
    // What dealt it: a bullet of the weapon that the player holds, or the blast of a charge item, which
    // reports its team as its source. A hit names no source: one beyond what a bullet deals is a blast's, and
    // so is one of an id whose bullet struck as many targets as it pierces.
    bool blast = dealt.amount > bullet;
    bool named = false;
    if (dealt.classify)
    {
        const bool step = weapon && std::ranges::find(weapon->units, *dealt.classify) != weapon->units.end();
        if (!step && *dealt.classify != FieldLayout::TeamOf(dealer.player))
            return fmt::format("its source {} is no step of weapon {} and no blast of team {}",
                               *dealt.classify, dealer.weapon, FieldLayout::TeamOf(dealer.player));
        blast = !step;
        named = true;
    }
    const auto found = arsenal.dealt.find(*ordinal);
    if (found != arsenal.dealt.end())
    {
        Dealing& dealing = found->second;
        const auto struck =
            std::ranges::find(dealing.targets, target, &std::pair<std::uint32_t, std::uint8_t>::first);
        if (struck != dealing.targets.end())
        {
            // A hit and a health report of one bullet on one target are one blow, which counts once.
            if ((struck->second & dealt.way) != 0)
                return fmt::format("its bullet {} dealt to {} already", dealt.source, target);
            struck->second |= dealt.way;
            return {};
        }
        if (dealing.blast && named && !blast)
            return fmt::format("its bullet {} went off as a blast", dealt.source);
        const int pierce = weapon ? weapon->pierce : 1;
        if (!dealing.blast && static_cast<int>(dealing.targets.size()) >= pierce)
        {
            if (named && !blast)
                return fmt::format("its bullet {} struck {} already, as many targets as it pierces",
                                   dealt.source, dealing.targets.size());
            blast = true;
        }
        // What a blast's id strikes next is a share of the same blast, from as near as a blast reaches.
        blast = blast || dealing.blast;
        if (blast)
        {
            if (dealing.blast &&
                dealing.targets.size() >= static_cast<std::size_t>(FieldBlast::mc_MostTargets))
                return fmt::format("its blast {} struck {} already, as many as a blast strikes", dealt.source,
                                   dealing.targets.size());
            // The shares of a blast are whole points, which add up to its strength at most.
            if (!(dealing.total + dealt.amount < std::floor(MatchContent::mc_BlastStrength) + 1.0f))
                return fmt::format("its blast {} dealt {:g} already, and a blast deals {:g} in all",
                                   dealt.source, dealing.total, MatchContent::mc_BlastStrength);
        }
    }
    if (std::string why =
            WhyNotHit(dealer, target, blast ? std::optional(MatchContent::mc_BlastReach) : std::nullopt);
        !why.empty())
        return why;
    // The client rounds what it deals down to whole points.
    const float most = blast ? MatchContent::mc_BlastStrength : bullet;
    if (!(dealt.amount < std::floor(most) + 1.0f))
        return blast ? fmt::format("{:g} is more than a blast deals, {:g}", dealt.amount, most)
                     : fmt::format("{:g} is more than a bullet of weapon {} deals, {:g}", dealt.amount,
                                   dealer.weapon, most);

    // Over time: a new blast spends a charge, and each target that a bullet strikes some of its weapon's
    // fire.
    Dealing* dealing = found != arsenal.dealt.end() ? &found->second : nullptr;
    if (!dealing && arsenal.dealt.size() >= mc_KeptDealings && *ordinal < arsenal.dealt.begin()->first)
        return fmt::format("its bullet {} was fired before the last {} of its player that dealt",
                           dealt.source, mc_KeptDealings);
    const bool newBlast = blast && !(dealing && dealing->blast);
    if (newBlast)
    {
        const double start = std::max(arsenal.chargesWhole, m_Now) + ChargeSeconds();
        if (MostCharges() == 0 || start - m_Now > ChargeSeconds() * MostCharges())
            return fmt::format("its player's charges make no more than {} blasts, and one each {:g} s after",
                               MostCharges(), ChargeSeconds());
        arsenal.chargesWhole = start;
        // A bullet of this id that struck before was the blast's first share: its fire is given back.
        if (dealing && weapon)
            arsenal.fireWhole -= weapon->dealSeconds * static_cast<double>(dealing->targets.size());
    }
    else if (!blast)
    {
        const double cost = weapon ? weapon->dealSeconds : 0.0;
        const double whole = std::max(arsenal.fireWhole, m_Now) + cost;
        const double room = mc_BunchedFire + (weapon ? weapon->flight : 0.0);
        if (whole - m_Now > room)
            return fmt::format("weapon {} strikes a target each {:g} s, and its player's hits came faster",
                               dealer.weapon, cost);
        arsenal.fireWhole = whole;
    }
    if (!dealing)
    {
        dealing = &arsenal.dealt[*ordinal];
        // The oldest that dealt deal no more: an honest bullet flies for a second or so.
        if (arsenal.dealt.size() > mc_KeptDealings)
        {
            arsenal.spentBefore = arsenal.dealt.begin()->first + 1;
            arsenal.dealt.erase(arsenal.dealt.begin());
        }
    }
    dealing->blast = dealing->blast || blast;
    dealing->total += dealt.amount;
    dealing->targets.emplace_back(target, static_cast<std::uint8_t>(dealt.way));
    counts = true;
    return {};
}

void FieldFeed::Wear()
{
    if (m_Units.empty())
        return;
    const int count = std::max(static_cast<int>(m_Units.size()) / mc_WornShare, 1);
    for (int worn = 0; worn < count; ++worn)
    {
        Walker& unit = m_Units[static_cast<std::size_t>(m_Random.NextInt(static_cast<int>(m_Units.size())))];
        // What changed otherwise since the last snapshot shows that change.
        if (unit.reported || unit.fellAt >= 0.0 || m_Changed.contains(unit.uniqueID))
            continue;
        // Worn to nothing, a unit falls as a hit would fell it, and stands up again whole at its start.
        Hurt(unit.uniqueID, m_Random.NextInt(1, mc_LargestWear + 1));
    }
}

void FieldFeed::Hurt(std::uint32_t uniqueID, std::int32_t amount)
{
    std::int32_t* health = nullptr;
    std::int32_t limit = 0;
    if (Walker* unit = UnitOf(uniqueID))
    {
        if (unit->fellAt >= 0.0)
            return;
        health = &unit->health;
        limit = unit->limit;
    }
    else if (const auto found = m_Owned.find(uniqueID); found != m_Owned.end())
    {
        health = &found->second.health;
        limit = found->second.limit;
    }
    if (!health)
        return;
    const std::int64_t next = static_cast<std::int64_t>(*health) - amount;
    *health = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, limit));
    m_Changed.insert(uniqueID);
    if (*health == 0)
        Fall(uniqueID);
}

void FieldFeed::Fall(std::uint32_t uniqueID)
{
    if (Walker* unit = UnitOf(uniqueID))
    {
        unit->fellAt = m_Now;
        return;
    }
    const auto found = m_Owned.find(uniqueID);
    if (found == m_Owned.end())
        return;
    Respawn respawn{.at = m_Now + mc_RespawnDelay, .owned = found->second};
    switch (found->second.kind)
    {
    case Kind::Building:
    {
        msg::DestroyBuildings_S2C message;
        message.add_buildings(uniqueID);
        Broadcast(ToFrame(msg::ID_DestroyBuildings_S2C, message));
        break;
    }
    case Kind::Trap:
    {
        msg::DestroyTraps_S2C message;
        message.add_traps(uniqueID);
        Broadcast(ToFrame(msg::ID_DestroyTraps_S2C, message));
        break;
    }
    case Kind::Gadabout:
    {
        msg::DestroyGadabouts_S2C message;
        message.add_gadabouts(uniqueID);
        Broadcast(ToFrame(msg::ID_DestroyGadabouts_S2C, message));
        break;
    }
    case Kind::Minecart:
    {
        msg::DestroyMinecarts_S2C message;
        message.add_minecarts()->set_uniqueid(uniqueID);
        Broadcast(ToFrame(msg::ID_DestroyMinecarts_S2C, message));
        break;
    }
    }
    if (const auto roamer = found->second.walker)
    {
        // It comes back at its home, and a minecart to whoever of its team is there then.
        Walker& walker = m_Roamers[*roamer];
        respawn.walker = walker;
        respawn.walker.position = walker.home;
        respawn.walker.waypoint = walker.home;
        respawn.walker.reported = false;
        PickWaypoint(respawn.walker);
        respawn.owned.runner = 0;
        respawn.owned.minedFrom.reset();
        walker.uniqueID = 0;
        walker.reported = false;
    }
    m_Changed.erase(uniqueID);
    m_Owned.erase(found);
    m_Respawns.push_back(respawn);
}

void FieldFeed::Revive()
{
    for (Walker& unit : m_Units)
    {
        // A client's player stands up when its client says so.
        if (unit.fellAt >= 0.0 && !unit.reported && m_Now >= unit.fellAt + mc_ReviveDelay)
        {
            unit.fellAt = -1.0;
            unit.health = unit.limit;
            m_Changed.insert(unit.uniqueID);
            // It stands up where it started.
            unit.position = m_Map.FreePlace(FieldLayout::StartOf(unit.uniqueID));
            PickWaypoint(unit);
        }
    }
    std::vector<Respawn> due;
    std::erase_if(m_Respawns, [&](const Respawn& respawn) {
        if (m_Now < respawn.at)
            return false;
        due.push_back(respawn);
        return true;
    });
    for (const Respawn& respawn : due)
        Place(respawn.owned, respawn.owned.walker ? &respawn.walker : nullptr);
}

void FieldFeed::Place(const Owned& owned, const Walker* walker)
{
    const std::uint32_t uniqueID = Adopt(owned, walker);
    if (owned.kind == Kind::Minecart)
        SetRunner(m_Owned[uniqueID], RunnerFor(owned.influence));
    for (const auto& [id, client] : m_Clients)
    {
        if (client.joined)
            SendMatchTo(client, uniqueID);
    }
}

void FieldFeed::SendHealths()
{
    if (m_Changed.empty())
        return;
    msg::SyncHealths_S2C message;
    std::size_t size = mc_HeaderSize;
    for (const std::uint32_t uniqueID : m_Changed)
    {
        msg::NetMsgHealth health;
        health.set_uniqueid(uniqueID);
        if (const Walker* unit = UnitOf(uniqueID))
        {
            health.set_current(unit->health);
            health.set_limit(unit->limit);
        }
        else if (const auto found = m_Owned.find(uniqueID); found != m_Owned.end())
        {
            health.set_current(found->second.health);
            health.set_limit(found->second.limit);
        }
        // A snapshot of a thousand units would pass the connection's budget: the rest waits for the next.
        const std::size_t grown = size + EntryBytes(msg::SyncHealths_S2C::kHealthsFieldNumber, health);
        if (grown > mc_SendBudget)
            break;
        size = grown;
        *message.add_healths() = std::move(health);
    }
    for (const msg::NetMsgHealth& sent : message.healths())
        m_Changed.erase(sent.uniqueid());
    // A player's health is its own client's: the others hear it, that client never gets it back.
    const Frame frame = ToFrame(msg::ID_SyncHealths_S2C, message);
    for (const auto& [id, client] : m_Clients)
    {
        if (!client.joined)
            continue;
        const auto own = std::ranges::find_if(message.healths(), [&client](const msg::NetMsgHealth& health) {
            return health.uniqueid() == client.player;
        });
        if (own == message.healths().end())
        {
            client.send(frame);
            continue;
        }
        msg::SyncHealths_S2C others = message;
        others.mutable_healths()->DeleteSubrange(static_cast<int>(own - message.healths().begin()), 1);
        if (others.healths_size() > 0)
            client.send(ToFrame(msg::ID_SyncHealths_S2C, others));
    }
}

void FieldFeed::TakeGrantRequest(int client, const Client& sender, const msg::GetBulletIDRange_C2S& report)
{
    if (report.idcount() == 0 || report.idcount() > mc_LargestGrant)
    {
        Refuse(client, "a bullet id request", fmt::format("{} ids is out of range", report.idcount()));
        return;
    }
    // The grants are the unit's, whoever plays it, as its other budgets are.
    if (!m_Budgets[sender.player].Take(msg::ID_GetBulletIDRange_C2S, 0, mc_GrantRequests, m_Now))
    {
        Refuse(client, "a bullet id request",
               fmt::format("it asks more than {} times a second", mc_GrantRequests.perSecond));
        return;
    }
    const std::optional<std::uint32_t> start = GrantBulletIDs(sender.player, report.idcount());
    if (!start)
    {
        Refuse(client, "a bullet id request",
               fmt::format("{} ids is more than the player's share of {}", report.idcount(), m_BulletShare));
        return;
    }
    msg::GetBulletIDRange_S2C grant;
    grant.set_userid(sender.player);
    grant.set_idcount(report.idcount());
    grant.set_idstart(*start);
    sender.send(ToFrame(msg::ID_GetBulletIDRange_S2C, grant));
}

void FieldFeed::TakeBulletUnit(int client, const Client& /*sender*/, const msg::SyncBulletUnit_C2S& report)
{
    msg::SyncBulletUnits_S2C relayed;
    *relayed.add_units() = report.unit();
    Broadcast(ToFrame(msg::ID_SyncBulletUnits_S2C, relayed), client);
}

void FieldFeed::TakeHit(int client, Client& sender, const msg::SyncBulletHit_C2S& report)
{
    const std::string what = fmt::format("a hit on {}", report.hituniqueid());
    if (!Exists(report.hituniqueid()))
    {
        Refuse(client, what, "there is no such target");
        return;
    }
    if (!InRange(report.atk(), 0.0f, mc_LargestHit) || !InRange(report.increase(), -1.0f, 100.0f) ||
        !InRange(report.critdamage(), 0.0f, 100.0f) || !InRange(report.crit(), 0.0f, 1.0f))
    {
        Refuse(client, what, "its strength is out of range");
        return;
    }
    // The most that the hit may deal, with a crit wherever it can crit.
    const float most = report.atk() * (1.0f + report.increase()) *
                       (report.crit() > 0.0f ? std::max(report.critdamage(), 1.0f) : 1.0f);
    bool counts = false;
    if (const std::string why =
            Deal(sender, report.hituniqueid(), {.source = report.verifyid(), .amount = most}, counts);
        !why.empty())
    {
        Refuse(client, what, why);
        return;
    }
    const bool crit = report.crit() > 0.0f && m_Random.NextFloat() < report.crit();
    const float damage =
        report.atk() * (1.0f + report.increase()) * (crit ? std::max(report.critdamage(), 1.0f) : 1.0f);
    const auto amount = static_cast<std::int32_t>(std::min(std::round(damage), mc_LargestHit));

    // A player's health is its own client's, which hears of the hit with the others and reports its health
    // as it changes.
    const bool player = std::ranges::any_of(
        m_Clients, [&](const auto& entry) { return entry.second.player == report.hituniqueid(); });
    if (!player && counts)
        Hurt(report.hituniqueid(), amount);
    ++m_TakenHits;
    if (m_Settings.log)
    {
        const std::int32_t health = HealthOf(report.hituniqueid()).value_or(0);
        Note(PeerLine::Hit,
             fmt::format(
                 "FieldFeed took a hit of {} on {} from user {}; {}", amount, report.hituniqueid(),
                 report.userid(),
                 player ? fmt::format("its client keeps its health, which it last reported as {}", health)
                        : fmt::format("its health is {}", health)),
             client);
    }

    Broadcast(ToFrame(msg::ID_SyncBulletHit_S2C, Relayed<msg::SyncBulletHit_S2C>(report)), client);
}

void FieldFeed::TakeHitHint(int client, const Client& /*sender*/, const msg::SyncHitHint_C2S& report)
{
    Broadcast(ToFrame(msg::ID_SyncHitHint_S2C, Relayed<msg::SyncHitHint_S2C>(report)), client);
}

void FieldFeed::TakeAdjustHealth(int client, const Client& sender, const msg::SyncAdjustHealth_C2S& report)
{
    const msg::NetMsgAdjustHealth& data = report.data();
    const std::string what = fmt::format("a health report on {}", data.destuniqueid());
    const std::uint32_t dest = data.destuniqueid();
    const bool otherPlayer = std::ranges::any_of(
        m_Clients, [&](const auto& entry) { return entry.first != client && entry.second.player == dest; });
    if (!Exists(dest) || otherPlayer)
    {
        Refuse(client, what, otherPlayer ? "that player is another client's" : "there is no such target");
        return;
    }
    if (data.adjustvalue() < 0 || static_cast<float>(data.adjustvalue()) > mc_LargestHit)
    {
        Refuse(client, what, fmt::format("{} is out of range", data.adjustvalue()));
        return;
    }
    std::int32_t change = 0;
    switch (data.adjusttype())
    {
    case mc_Damage:
    case mc_CritDamage:
        change = -data.adjustvalue();
        break;
    case mc_Heal:
    case mc_CritHeal:
        change = data.adjustvalue();
        break;
    default:
        Refuse(client, what, fmt::format("there is no adjustment of kind {}", data.adjusttype()));
        return;
    }
    // A player's health is its own client's, which reports each change of it, its fall and its standing up
    // again among them: the server's record follows those reports and nothing else while the client holds it.
    Walker* own = dest == sender.player ? UnitOf(dest) : nullptr;
    if (!own)
    {
        // Of anything else the client reports only what its player dealt, as it would report a hit.
        if (change > 0)
            return Refuse(client, what, "the sender heals nothing but its own player");
        bool counts = false;
        if (const std::string why = Deal(sender, dest,
                                         {.source = data.srcuniqueid(),
                                          .classify = data.srcclassifyid(),
                                          .amount = static_cast<float>(data.adjustvalue()),
                                          .way = Dealing::ByReport},
                                         counts);
            !why.empty())
            return Refuse(client, what, why);
        if (!counts)
            return;
        Hurt(dest, -change);
        // Logged as the hits are, whose damage it is.
        if (m_Settings.log)
            Note(PeerLine::Hit,
                 fmt::format("FieldFeed took a health report of {} on {} from user {}; its health is {}",
                             data.adjustvalue(), dest, sender.player, HealthOf(dest).value_or(0)),
                 client);
        return;
    }
    own->health = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{own->health} + change, 0, own->limit));
    m_Changed.insert(dest);
    if (own->health > 0)
        own->fellAt = -1.0;
    else if (own->fellAt < 0.0)
        own->fellAt = m_Now;
}

void FieldFeed::TakeWeaponUnit(int client, const Client& sender, const msg::SyncWeaponUnit_C2S& report)
{
    // A shot is a step of the weapon that the player holds, or the end of its shots. Where it aims is the
    // weapon's last target, which may be long gone: the others' copies of its bullets deal nothing that the
    // server takes but what their own clients report.
    if (const WeaponMeasure* weapon = MeasureOf(sender.weapon);
        report.unitid() != WeaponUnitCycle::mc_EndUnitID &&
        (!weapon || std::ranges::find(weapon->units, report.unitid()) == weapon->units.end()))
        return Refuse(client, "a weapon shot",
                      fmt::format("weapon {} has no step {}", sender.weapon, report.unitid()));
    Broadcast(ToFrame(msg::ID_SyncWeaponUnit_S2C, Relayed<msg::SyncWeaponUnit_S2C>(report)), client);
}

void FieldFeed::TakeChangeWeapon(int client, Client& sender, const msg::SyncChangeWeapon_C2S& report)
{
    if (!MeasureOf(report.weaponid()))
        return Refuse(client, "a weapon change", fmt::format("there is no weapon {}", report.weaponid()));
    sender.weapon = report.weaponid();
    Broadcast(ToFrame(msg::ID_SyncChangeWeapon_S2C, Relayed<msg::SyncChangeWeapon_S2C>(report)), client);
}

} // namespace Orvane::Sample
