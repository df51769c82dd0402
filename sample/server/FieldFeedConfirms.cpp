// What the server confirms of clients' reports to everyone: ore deliveries, trap states, building events,
// minecart upgrades and factory switches.

#include "sample/server/FieldFeed.h"

#include "game/traps/TrapUtils.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeedShared.h"
#include "sample/server/MatchContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Orvane::Sample
{

using namespace Engine;
using namespace FeedShared;

std::string FieldFeed::WhyNotDelivered(const Client& sender, const msg::OreIncrease_C2S& report,
                                       Owned*& minecart)
{
    if (report.influence() != FieldLayout::TeamOf(sender.player))
        return fmt::format("team {} is not the player's", report.influence());
    if (report.orenumber() <= 0 || report.orenumber() > mc_LargestOre)
        return fmt::format("{} ore is out of range", report.orenumber());
    // Ore comes in the minecart that the player runs, a load at most of its level, once the minecart has been
    // at the mine since its last load, and is unloaded at the factory.
    const auto runs = std::ranges::find_if(m_Owned, [&](const auto& entry) {
        return entry.second.kind == Kind::Minecart && entry.second.runner == sender.player &&
               entry.second.influence == report.influence();
    });
    if (runs == m_Owned.end())
        return fmt::format("user {} runs no minecart of team {}", sender.player, report.influence());
    Owned& cart = runs->second;
    const std::optional<CartMeasure> measure = CartOf(cart.level);
    if (!measure || report.orenumber() > measure->capacity)
        return fmt::format("{} ore is more than minecart {} of level {} carries, {}", report.orenumber(),
                           runs->first, cart.level, measure ? measure->capacity : 0);
    if (!cart.minedFrom)
        return fmt::format("minecart {} has not been at the mine since its last load", runs->first);
    if (cart.due > 0)
        return fmt::format("a load of minecart {} waits already for the time it could have come",
                           runs->first);
    const Walker* drive = WalkerOf(runs->first);
    const float distance = drive ? GroundDistance(drive->position, FactoryPlace()) : 0.0f;
    const float reach = measure->reach + MatchContent::mc_CartSlack;
    if (!drive || !(distance <= reach))
        return fmt::format("minecart {} is {:.1f} from the factory, where it unloads within {:.1f}",
                           runs->first, distance, reach);
    minecart = &cart;
    return {};
}

void FieldFeed::TakeOre(int client, const Client& sender, const msg::OreIncrease_C2S& report)
{
    Owned* minecart = nullptr;
    const std::string why = WhyNotDelivered(sender, report, minecart);
    if (minecart == nullptr)
    {
        Refuse(client, "an ore delivery", why);
        return;
    }
    // A load takes its mining at the level's rate, from when the minecart came to the mine, and the drive to
    // the factory at its speed; and after the load before it, the drive back to the mine as well, both by the
    // straight way between where it mines and where it unloads. A load that comes sooner, as one that waited
    // in a bunch of reports does, is taken once it could have come.
    const std::optional<CartMeasure> measure = CartOf(minecart->level);
    double at = m_Now;
    if (measure && measure->rate > 0.0f && measure->speed > 0.0f)
    {
        const double mining = static_cast<double>(report.orenumber()) / measure->rate;
        const double drive =
            std::max(GroundDistance(MinePlace(), FactoryPlace()) - 2.0f * measure->reach, 0.0f) /
            measure->speed;
        // The delivery was believed only of a minecart that came to the mine since its last load.
        at = std::max(at, minecart->minedFrom.value_or(m_Now) + mining + drive);
        if (const std::optional<double> unloaded = minecart->unloadedAt)
            at = std::max(at, *unloaded + mining + 2.0 * drive);
    }
    minecart->minedFrom.reset();
    if (at > m_Now)
    {
        minecart->due = report.orenumber();
        minecart->dueAt = at;
        return;
    }
    Unload(*minecart, report.orenumber(), m_Now);
}

void FieldFeed::Unload(Owned& minecart, std::int32_t ore, double at)
{
    minecart.unloadedAt = at;
    const std::int64_t total = m_Ore[minecart.influence] += ore;
    if (m_Settings.log)
        Note(PeerLine::Ore,
             fmt::format("FieldFeed took {} ore for team {}, {} in all", ore, minecart.influence, total));
}

void FieldFeed::UnloadDue()
{
    for (auto& [uniqueID, owned] : m_Owned)
    {
        if (owned.kind != Kind::Minecart || owned.due <= 0 || m_Now < owned.dueAt)
            continue;
        Unload(owned, std::exchange(owned.due, 0), owned.dueAt);
    }
}

std::string FieldFeed::WhyNotSprung(const Client& sender, const Owned& trap,
                                    const msg::SyncTrapState_C2S& report) const
{
    // The one trap target on a client's field is its own player, and a trap springs on the others' fields
    // for the target that the report names: a report may name no other.
    if (report.targetuserid() != sender.player)
        return fmt::format("it names target {}, and its sender's traps spring for its player {} alone",
                           report.targetuserid(), sender.player);
    const std::optional<TrapMeasure> measure = TrapOf(trap.configID);
    if (!measure)
        return fmt::format("the trap table has no row {}", trap.configID);
    const std::uint8_t team = FieldLayout::TeamOf(sender.player);
    const bool springs = std::ranges::any_of(
        std::array{TrapTargetStatus::General, TrapTargetStatus::SpyHide, TrapTargetStatus::SpyShow},
        [&](TrapTargetStatus status) {
            return TrapUtils::CanTrigger(measure->mode, status, trap.influence, team);
        });
    if (!springs)
        return fmt::format("a trap of team {} does not spring for a player of team {}", trap.influence, team);
    // From within its radius of where the player could be by now: where it was last believed, and as far
    // as it runs since, within a slow frame, and a step besides.
    const Walker* player = UnitOf(sender.player);
    if (player == nullptr)
        return "the sender has no player";
    const double since =
        sender.lastAt ? std::clamp(m_Now - sender.lastAtTime, 0.0, MatchContent::mc_TrapLagSeconds) : 0.0;
    const float reach = measure->radius + MatchContent::mc_StepSlack +
                        MatchContent::mc_FastestPlayer * static_cast<float>(since);
    const float distance = GroundDistance(player->position, FieldLayout::CellCentre(trap.gridX, trap.gridY));
    if (!(distance <= reach))
        return fmt::format("the player is {:.1f} from it, and could be within {:.1f} by now", distance,
                           reach);
    return {};
}

void FieldFeed::TakeTrapState(int client, const Client& sender, const msg::SyncTrapState_C2S& report)
{
    const std::string what = fmt::format("the state of trap {}", report.trapuniqueid());
    const auto trap = m_Owned.find(report.trapuniqueid());
    if (trap == m_Owned.end() || trap->second.kind != Kind::Trap)
    {
        Refuse(client, what, "there is no such trap");
        return;
    }
    if (const std::string why = WhyNotSprung(sender, trap->second, report); !why.empty())
    {
        Refuse(client, what, why);
        return;
    }
    // The trap's configuration is the server's, whatever the report says of it. Its sender's field sprang it
    // already, when it sent the report.
    msg::SyncTrapState_S2C relayed = Relayed<msg::SyncTrapState_S2C>(report);
    relayed.set_trapconfigid(trap->second.configID);
    Broadcast(ToFrame(msg::ID_SyncTrapState_S2C, relayed), client);
}

void FieldFeed::TakeBuildingBehavior(int client, const Client& /*sender*/,
                                     const msg::SyncBuildingBehavior_C2S& report)
{
    const std::uint32_t building = report.behavior().buildinguniqueid();
    const auto found = m_Owned.find(building);
    if (found == m_Owned.end() || found->second.kind != Kind::Building)
    {
        Refuse(client, fmt::format("an event of building {}", building), "there is no such building");
        return;
    }
    // The server confirms the event to every other client. Its sender's field raised it when it saw it, and
    // would raise it again on hearing it back, perhaps after the view changed since: a client paces its
    // reports of a building, and an enter that it heard back after the exit that followed it would start the
    // turret again with no one in its view.
    msg::SyncBuildingBehaviors_S2C confirmed;
    msg::NetMsgBuildingBehavior* behavior = confirmed.add_behaviors();
    *behavior = report.behavior();
    behavior->set_buildingconfigid(found->second.configID);
    behavior->set_buildinglevel(found->second.level);
    Broadcast(ToFrame(msg::ID_SyncBuildingBehaviors_S2C, confirmed), client);
}

void FieldFeed::TakeMinecartUpgrade(int client, const Client& sender, const msg::UpgradeMinecart_C2S& report)
{
    // Its user is checked here and not on the way in: a refused upgrade is answered.
    std::string why;
    if (report.ownerid() != sender.player)
        why = fmt::format("it names user {}", report.ownerid());
    else if (report.influence() != FieldLayout::TeamOf(sender.player))
        why = fmt::format("team {} is not the player's", report.influence());
    else if (report.level() < 1 || report.level() > MatchContent::mc_LargestMinecartLevel)
        why = fmt::format("there is no level {}", report.level());
    else
        // The match's minecarts stay at the level they are made with: its clients offer no upgrade, and the
        // server knows no price of one that a team could pay, so a minecart is not upgraded for nothing.
        why = fmt::format("the match's minecarts stay at level {}", MatchContent::mc_MinecartLevel);
    // The client hears that its upgrade did not happen.
    Refuse(client, "a minecart upgrade", why);
    msg::UpgradeMinecart_S2C answer = Relayed<msg::UpgradeMinecart_S2C>(report);
    answer.set_errorcode(1);
    sender.send(ToFrame(msg::ID_UpgradeMinecart_S2C, answer));
}

void FieldFeed::TakeFactorySwitch(int client, const Client& /*sender*/, const msg::FactorySwitch_C2S& report)
{
    // The match has one factory, where the minecarts of both teams unload, and a switch stops or starts it on
    // every client's field: one player would stop the other team's ore. Its clients switch it never, and
    // nobody hears of a switch.
    Refuse(client, "a factory switch",
           fmt::format("the match's factory serves both teams, and no player {} it",
                       report.stop() != 0 ? "stops" : "starts"));
}

} // namespace Orvane::Sample
