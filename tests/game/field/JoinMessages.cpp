/*
 * Builds the creation messages that the id-reuse tests play as the server's, and hands them to the
 * network receiver. Each builder pairs a list of ids with the places of one shared layout, index
 * by index, so the same places can be filled again under old or new ids. Turrets and traps go out
 * as grid cells looked up on the ground of the given match, monsters and minecarts as plain
 * positions.
 */
#include "tests/game/field/JoinMessages.h"

#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetworkConnectors.h"
#include "sample/module/FieldContent.h"
#include "sample/server/MatchContent.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

// The layout is built on the first call and then shared by every builder for the rest of the
// process, so an index means the same place in each message.
const Bench::MatchLayout& Layout()
{
    static const Bench::MatchLayout layout(mc_ReuseSize);
    return layout;
}

void SetPosition(msg::NetVector3& target, const Vector3& position)
{
    target.set_x(position.x);
    target.set_y(position.y);
    target.set_z(position.z);
}

} // namespace

// A count of 3 from 100 gives 100, 101, 102; zero gives an empty list. The count must not be
// negative, as the cast would turn it into a huge size to reserve.
std::vector<std::uint32_t> JoinIDs::From(std::uint32_t first, int count)
{
    std::vector<std::uint32_t> ids;
    ids.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        ids.push_back(first + static_cast<std::uint32_t>(index));
    return ids;
}

// There must be no more ids than turrets in the layout, since the index is not checked here.
msg::CreateBuildings_S2C TurretsUnder(const Bench::Match& match, const std::vector<std::uint32_t>& ids)
{
    msg::CreateBuildings_S2C message;
    for (std::size_t index = 0; index < ids.size(); ++index)
    {
        msg::NetMsgBuilding& building = *message.add_buildings();
        const Vector2Int cell = match.Ground().Cell(Layout().turrets[index], 0);
        building.set_uniqueid(ids[index]);
        building.set_buildingid(index % 2 == 0 ? Sample::MatchContent::mc_BlueTurret
                                               : Sample::MatchContent::mc_RedTurret);
        building.set_buildinglevel(1);
        // Uses the same parity as the building id above, so blue turrets go with influence 1 and
        // red ones with 2.
        building.set_influence(index % 2 == 0 ? 1 : 2);
        building.mutable_gridpos()->set_x(cell.x);
        building.mutable_gridpos()->set_y(cell.y);
        // The other parts stay unset and read as zero, which makes this the identity rotation.
        building.mutable_rotation()->set_w(1.0f);
    }
    return message;
}

msg::CreateTraps_S2C TrapsUnder(const Bench::Match& match, const std::vector<std::uint32_t>& ids)
{
    msg::CreateTraps_S2C message;
    for (std::size_t index = 0; index < ids.size(); ++index)
    {
        msg::NetMsgTrap& trap = *message.add_traps();
        const Vector2Int cell = match.Ground().Cell(Layout().traps[index], 0);
        trap.set_uniqueid(ids[index]);
        trap.set_trapid(index % 2 == 0 ? Sample::FieldContent::mc_SlowTrap
                                       : Sample::FieldContent::mc_SpyTrap);
        // Changes every two traps while the kind changes every trap, so indices 0 to 3 give slow
        // 1, spy 1, slow 2, spy 2: each kind on each side.
        trap.set_influence(index % 4 < 2 ? 1 : 2);
        trap.mutable_gridpos()->set_x(cell.x);
        trap.mutable_gridpos()->set_y(cell.y);
    }
    return message;
}

msg::CreateGadabouts_S2C MonstersUnder(const std::vector<std::uint32_t>& ids)
{
    msg::CreateGadabouts_S2C message;
    for (std::size_t index = 0; index < ids.size(); ++index)
    {
        msg::NetMsgGadabout& gadabout = *message.add_gadabouts();
        gadabout.set_uniqueid(ids[index]);
        gadabout.set_configid(Sample::FieldContent::mc_Monster);
        gadabout.set_level(1);
        gadabout.set_influence(Sample::MatchContent::mc_Wild);
        SetPosition(*gadabout.mutable_position(), Layout().monsters[index]);
    }
    return message;
}

msg::CreateMinecarts_S2C MinecartsUnder(const std::vector<std::uint32_t>& ids)
{
    msg::CreateMinecarts_S2C message;
    for (std::size_t index = 0; index < ids.size(); ++index)
    {
        msg::NetMsgMinecart& minecart = *message.add_minecarts();
        minecart.set_uniqueid(ids[index]);
        minecart.set_level(Sample::MatchContent::mc_MinecartLevel);
        minecart.set_influence(Sample::MatchContent::mc_MinecartTeams[index % 2]);
        SetPosition(*minecart.mutable_position(), Layout().minecarts[index]);
    }
    return message;
}

// The id must be the one for the message's type; the parameter is the protobuf base class, so the
// compiler cannot catch a mismatch.
void Serve(std::uint16_t netID, const google::protobuf::Message& message)
{
    NetBytesReceiveManager::AddNetBytes(NetworkConnectors::SOCKET_ID, NetDataWrapper::Encode(netID, message));
}

} // namespace Orvane::Tests
