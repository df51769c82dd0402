#pragma once

#include "bench/SampleMatch.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/server/FieldFeed.h"

#include <cstdint>
#include <vector>

// What the server says of the join's entities in the small match that the id-reuse tests play through the
// receiver.

namespace Orvane::Tests
{

/// A small match: its turrets, traps, monsters and minecarts are the ones that the server destroys and makes
/// again.
inline constexpr Bench::MatchSize mc_ReuseSize{.units = 200,
                                               .turrets = 16,
                                               .traps = 4,
                                               .flags = 2,
                                               .monsters = 4,
                                               .minecarts = 2,
                                               .bullets = 50,
                                               .fish = 10};

/// The join's entities have the ids from the first owned one on: the turrets, the traps, the monsters, the
/// minecarts, each in the order of the layout.
struct JoinIDs
{
    static constexpr std::uint32_t mc_Turrets = Sample::FieldFeed::mc_FirstOwnedID;
    static constexpr std::uint32_t mc_Traps = mc_Turrets + mc_ReuseSize.turrets;
    static constexpr std::uint32_t mc_Monsters = mc_Traps + mc_ReuseSize.traps;
    static constexpr std::uint32_t mc_Minecarts = mc_Monsters + mc_ReuseSize.monsters;

    /// `count` ids from `first` on.
    static std::vector<std::uint32_t> From(std::uint32_t first, int count);
};

/// The server's creations of the join's entities of each kind, the one at place `index` of the layout under
/// `ids[index]`, as the join makes them.
msg::CreateBuildings_S2C TurretsUnder(const Bench::Match& match, const std::vector<std::uint32_t>& ids);
msg::CreateTraps_S2C TrapsUnder(const Bench::Match& match, const std::vector<std::uint32_t>& ids);
msg::CreateGadabouts_S2C MonstersUnder(const std::vector<std::uint32_t>& ids);
msg::CreateMinecarts_S2C MinecartsUnder(const std::vector<std::uint32_t>& ids);

/// Hands a message of the server to the receiver, which takes it in the next frame.
void Serve(std::uint16_t netID, const google::protobuf::Message& message);

} // namespace Orvane::Tests
