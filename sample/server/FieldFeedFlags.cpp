// The capture flags: the takes that clients report, which the server confirms or answers with the holder.

#include "sample/server/FieldFeed.h"

#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeedShared.h"
#include "sample/server/MatchContent.h"

#include <fmt/format.h>

namespace Orvane::Sample
{

using namespace Engine;
using namespace FeedShared;

void FieldFeed::TakeFlag(int client, Client& sender, const msg::OccupyFlag_C2S& report)
{
    const std::uint32_t flagUniqueID = report.flaguniqueid();
    const std::string what = fmt::format("the take of flag {}", flagUniqueID);
    const std::optional<std::size_t> index = FlagIndexOf(flagUniqueID);
    const Walker* player = UnitOf(sender.player);
    if (!index || !player)
    {
        Refuse(client, what, index ? "the sender has no player" : "there is no such flag");
        return;
    }
    const std::uint8_t team = FieldLayout::TeamOf(sender.player);
    if (const std::string why = WhyNotTaken(sender, *player, *index, report); !why.empty())
    {
        // The taker hears who holds the flag, so that it does not go on showing a flag that the server
        // holds otherwise.
        Refuse(client, what, why);
        sender.send(ToFrame(msg::ID_OccupyFlag_S2C, HolderOf(flagUniqueID)));
        return;
    }
    m_TakenFlags[flagUniqueID] = {.userID = sender.player, .influence = team};
    if (m_Settings.log)
        Note(PeerLine::Flag, fmt::format("FieldFeed gave the flag {} to team {}: user {} took it",
                                         flagUniqueID, team, sender.player));
    // The confirmation goes to every client, the taker's included: that is where it takes the flag.
    Broadcast(ToFrame(msg::ID_OccupyFlag_S2C, FlagMessage(flagUniqueID, sender.player, team)));
}

std::string FieldFeed::WhyNotTaken(const Client& sender, const Walker& player, std::size_t index,
                                   const msg::OccupyFlag_C2S& report) const
{
    const std::uint32_t flagUniqueID = report.flaguniqueid();
    const std::uint8_t team = FieldLayout::TeamOf(sender.player);
    if (report.influence() != team)
        return fmt::format("team {} is not the player's", report.influence());
    const std::uint8_t holder = FlagTeamOf(flagUniqueID).value_or(0);
    if (holder == team)
        return fmt::format("team {} holds it already", team);
    // A shared ring stays with the team that holds the flag, until its last player in the ring leaves it or
    // falls.
    if (const std::uint32_t defender = holder != 0 ? PlayerAtFlag(index, holder) : 0; defender != 0)
        return fmt::format("player {} of team {}, which holds it, stands at it too", defender, holder);
    if (!AtFlag(player.position, index))
        return fmt::format("the player is {:.1f} from it",
                           GroundDistance(player.position, FieldLayout::mc_Flags[index].Position()));
    const std::optional<double> since = sender.atFlags[index];
    const double stood = since ? m_Now - *since : 0.0;
    if (stood < MatchContent::mc_OccupySeconds - MatchContent::mc_OccupySlack)
        return fmt::format("the player has stood at it for {:.2f} s of the {} s that a take needs", stood,
                           MatchContent::mc_OccupySeconds);
    return {};
}

msg::OccupyFlag_S2C FieldFeed::HolderOf(std::uint32_t flagUniqueID) const
{
    if (const auto taken = m_TakenFlags.find(flagUniqueID); taken != m_TakenFlags.end())
        return FlagMessage(flagUniqueID, taken->second.userID, taken->second.influence);
    // No user took it: it is held as the field lays it out, by no team for the one in the middle.
    return FlagMessage(flagUniqueID, 0, FlagTeamOf(flagUniqueID).value_or(0));
}

std::uint32_t FieldFeed::PlayerAtFlag(std::size_t flag, std::uint8_t team) const
{
    for (const auto& [id, client] : m_Clients)
    {
        const Walker* player = client.joined ? UnitOf(client.player) : nullptr;
        if (player && FieldLayout::TeamOf(client.player) == team && InRing(player->position, flag) &&
            player->fellAt < 0.0)
            return client.player;
    }
    return 0;
}

} // namespace Orvane::Sample
