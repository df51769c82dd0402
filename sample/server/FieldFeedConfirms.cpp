// What the server confirms of clients' reports to everyone: ore deliveries, trap states, building events,
// minecart upgrades and factory switches.

#include "sample/server/FieldFeed.h"

#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeedShared.h"
#include "sample/server/MatchContent.h"

#include <fmt/format.h>

#include <algorithm>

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
    if (!cart.mined)
        return fmt::format("minecart {} has not been at the mine since its last load", runs->first);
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
    minecart->mined = false;
    const std::int64_t total = m_Ore[static_cast<std::uint8_t>(report.influence())] += report.orenumber();
    if (m_Settings.log)
        Note(PeerLine::Ore, fmt::format("FieldFeed took {} ore for team {}, {} in all", report.orenumber(),
                                        report.influence(), total));
}

void FieldFeed::TakeTrapState(int client, const Client& /*sender*/, const msg::SyncTrapState_C2S& report)
{
    const auto trap = m_Owned.find(report.trapuniqueid());
    if (trap == m_Owned.end() || trap->second.kind != Kind::Trap)
    {
        Refuse(client, fmt::format("the state of trap {}", report.trapuniqueid()), "there is no such trap");
        return;
    }
    // The trap's configuration is the server's, whatever the report says of it.
    msg::SyncTrapState_S2C relayed = Relayed<msg::SyncTrapState_S2C>(report);
    relayed.set_trapconfigid(trap->second.configID);
    Broadcast(ToFrame(msg::ID_SyncTrapState_S2C, relayed));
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
    // The server confirms the event to every client, its sender included.
    msg::SyncBuildingBehaviors_S2C confirmed;
    msg::NetMsgBuildingBehavior* behavior = confirmed.add_behaviors();
    *behavior = report.behavior();
    behavior->set_buildingconfigid(found->second.configID);
    behavior->set_buildinglevel(found->second.level);
    Broadcast(ToFrame(msg::ID_SyncBuildingBehaviors_S2C, confirmed));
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
    msg::UpgradeMinecart_S2C answer = Relayed<msg::UpgradeMinecart_S2C>(report);
    if (!why.empty())
    {
        // The client hears that its upgrade did not happen.
        Refuse(client, "a minecart upgrade", why);
        answer.set_errorcode(1);
        sender.send(ToFrame(msg::ID_UpgradeMinecart_S2C, answer));
        return;
    }
    for (auto& [uniqueID, owned] : m_Owned)
    {
        if (owned.kind == Kind::Minecart && owned.influence == report.influence())
            owned.level = report.level();
    }
    Broadcast(ToFrame(msg::ID_UpgradeMinecart_S2C, answer));
}

void FieldFeed::TakeFactorySwitch(int /*client*/, const Client& /*sender*/,
                                  const msg::FactorySwitch_C2S& report)
{
    msg::FactorySwitch_S2C confirmed = Relayed<msg::FactorySwitch_S2C>(report);
    confirmed.set_stop(report.stop() != 0 ? 1 : 0);
    Broadcast(ToFrame(msg::ID_FactorySwitch_S2C, confirmed));
}

} // namespace Orvane::Sample
