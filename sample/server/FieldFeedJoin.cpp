// How a client joins the field: the player that it gets, or its wait for a free unit, and what it hears on
// joining; and which client of each team runs the team's minecart.

#include "sample/server/FieldFeed.h"

#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeedShared.h"

#include <fmt/format.h>

#include <algorithm>

namespace Orvane::Sample
{

using namespace Engine;
using namespace FeedShared;

void FieldFeed::Join(int client, Client& joined)
{
    if (joined.joined)
        return;
    for (Walker& unit : m_Units)
    {
        if (!unit.reported)
        {
            // The client's player stands whole where the server holds the unit, whatever the client kept of a
            // match before: the client is told so, and the next snapshot tells everyone else.
            unit.reported = true;
            unit.health = unit.limit;
            unit.fellAt = -1.0;
            m_Changed.insert(unit.uniqueID);
            joined.player = unit.uniqueID;
            // Its reports are held to that place, each one to the one before.
            joined.lastAt = unit.position;
            joined.lastAtTime = m_Now;
            StandAt(joined.atFlags, unit.position, m_Now);
            break;
        }
    }
    if (joined.player == 0)
    {
        if (joined.waiting)
            return;
        // Told once; the client waits, and the port ends the connection when it has waited longer than a
        // client may stand without joining, from which the client comes back to wait again.
        joined.waiting = true;
        Refuse(client, "a player", "every unit is held by a client, and it waits for one");
        joined.send(ToFrame(msg::ID_GetBulletIDRange_S2C, msg::GetBulletIDRange_S2C{}));
        return;
    }
    joined.joined = true;
    joined.waiting = false;
    joined.placing = true;
    if (m_Settings.log)
    {
        const Vector3& at = m_Units[joined.player - 1].position;
        Note(PeerLine::Join,
             fmt::format("FieldFeed gave client {} the player {} of team {} at ({:.2f}, {:.2f}, {:.2f})",
                         client, joined.player, FieldLayout::TeamOf(joined.player), at.x, at.y, at.z));
    }

    // The first grant is what tells the client its user id and player.
    msg::GetBulletIDRange_S2C grant;
    grant.set_userid(joined.player);
    grant.set_idcount(mc_FirstGrant);
    grant.set_idstart(GrantBulletIDs(joined.player, mc_FirstGrant).value_or(0));
    joined.send(ToFrame(msg::ID_GetBulletIDRange_S2C, grant));
    SendPlaceTo(joined);
    HandMinecarts(client);
    SendMatchTo(joined);
    SendHeldTransforms(joined);
    // The healths of a big field come in slices, so that a join costs the server and the connection no more
    // than a send, and what goes on costs nothing once the client has left.
    joined.healthsFrom = 0;
    SendHealthSlice(joined);
}

void FieldFeed::JoinWaiting()
{
    for (auto& [id, client] : m_Clients)
    {
        if (client.waiting && !client.joined)
        {
            Join(id, client);
            return;
        }
    }
}

void FieldFeed::SendPlaceTo(const Client& client) const
{
    const Walker* unit = UnitOf(client.player);
    if (!unit)
        return;
    msg::SyncTransforms_S2C place;
    msg::NetTransform* transform = place.add_transforms();
    transform->set_uniqueid(unit->uniqueID);
    SetVector(transform->mutable_position(), unit->position);
    SetRotation(transform->mutable_rotation(), unit->rotation);
    transform->set_scale(1.0f);
    client.send(ToFrame(msg::ID_SyncTransforms_S2C, place));
}

void FieldFeed::SendHealthSlice(Client& client) const
{
    if (!client.healthsFrom)
        return;
    msg::SyncHealths_S2C message;
    std::size_t size = mc_HeaderSize;
    std::uint32_t next = *client.healthsFrom;
    const auto add = [&](std::uint32_t uniqueID, std::int32_t current, std::int32_t limit) {
        msg::NetMsgHealth health;
        health.set_uniqueid(uniqueID);
        health.set_current(current);
        health.set_limit(limit);
        const std::size_t grown = size + EntryBytes(msg::SyncHealths_S2C::kHealthsFieldNumber, health);
        if (grown > mc_SendBudget)
            return false;
        size = grown;
        *message.add_healths() = std::move(health);
        next = uniqueID + 1;
        return true;
    };
    // The units' ids run from 1, below those of what the server owns.
    bool room = true;
    for (std::size_t index = std::max<std::uint32_t>(next, 1) - 1; room && index < m_Units.size(); ++index)
        room = add(m_Units[index].uniqueID, m_Units[index].health, m_Units[index].limit);
    for (auto owned = m_Owned.lower_bound(next); room && owned != m_Owned.end(); ++owned)
        room = add(owned->first, owned->second.health, owned->second.limit);
    if (message.healths_size() > 0)
        client.send(ToFrame(msg::ID_SyncHealths_S2C, message));
    client.healthsFrom = room ? std::nullopt : std::optional(next);
}

void FieldFeed::SendJoinSlices()
{
    for (auto& [id, client] : m_Clients)
        SendHealthSlice(client);
    TellHandOns();
}

void FieldFeed::SendHeldTransforms(const Client& client) const
{
    msg::SyncTransforms_S2C message;
    std::size_t size = mc_HeaderSize;
    const auto flush = [&] {
        if (message.transforms_size() > 0)
            client.send(ToFrame(msg::ID_SyncTransforms_S2C, message));
        message.Clear();
        size = mc_HeaderSize;
    };
    const auto add = [&](const Walker& walker) {
        if (!walker.reported || walker.uniqueID == 0 || HandedTo(client, walker.uniqueID))
            return;
        msg::NetTransform transform;
        transform.set_uniqueid(walker.uniqueID);
        SetVector(transform.mutable_position(), walker.position);
        SetRotation(transform.mutable_rotation(), walker.rotation);
        transform.set_scale(1.0f);
        const std::size_t entry = EntryBytes(msg::SyncTransforms_S2C::kTransformsFieldNumber, transform);
        if (size + entry > mc_SendBudget)
            flush();
        size += entry;
        *message.add_transforms() = std::move(transform);
    };
    for (const Walker& unit : m_Units)
        add(unit);
    for (const Walker& roamer : m_Roamers)
        add(roamer);
    flush();
}

std::uint32_t FieldFeed::RunnerFor(std::uint8_t team) const
{
    for (const auto& [id, client] : m_Clients)
    {
        if (client.joined && client.player != 0 && FieldLayout::TeamOf(client.player) == team)
            return client.player;
    }
    return 0;
}

void FieldFeed::SetRunner(Owned& minecart, std::uint32_t runner)
{
    // A client that is handed a minecart starts it empty, whatever it or the runner before it carried: the
    // server believes the load that it next brings only once it has been at the mine.
    if (runner != minecart.runner)
    {
        minecart.minedFrom.reset();
        // It begins where the server holds it, once its client hears that it runs it.
        minecart.placing = runner != 0;
    }
    minecart.runner = runner;
    if (!minecart.walker)
        return;
    Walker& drive = m_Roamers[*minecart.walker];
    const bool driven = !drive.reported;
    drive.reported = runner != 0;
    // The server drives it on from where its last runner left it, to where it was heading before.
    if (!drive.reported && !driven)
        RouteTo(drive, drive.waypoint);
}

void FieldFeed::HandMinecarts(std::optional<int> except)
{
    const auto connected = [this](std::uint32_t player) {
        return std::ranges::any_of(m_Clients,
                                   [player](const auto& entry) { return entry.second.player == player; });
    };
    msg::CreateMinecarts_S2C handed;
    for (auto& [uniqueID, owned] : m_Owned)
    {
        if (owned.kind != Kind::Minecart || (owned.runner != 0 && connected(owned.runner)))
            continue;
        const std::uint32_t runner = RunnerFor(owned.influence);
        if (runner == owned.runner)
            continue;
        SetRunner(owned, runner);
        if (m_Settings.log)
            Note(PeerLine::Minecart,
                 runner != 0 ? fmt::format("FieldFeed gave the minecart {} to user {}", uniqueID, runner)
                             : fmt::format("FieldFeed drives the minecart {} itself", uniqueID));
        // Clients that join and leave as fast as they connect hand it on with each: the others hear of that
        // at most once a send, of its runner then.
        if (m_Now < owned.toldAt + mc_SendInterval)
        {
            owned.handOnWaiting = true;
            continue;
        }
        owned.toldAt = m_Now;
        owned.handOnWaiting = false;
        *handed.add_minecarts() = MinecartEntry(uniqueID, owned);
    }
    if (handed.minecarts_size() > 0)
        Broadcast(ToFrame(msg::ID_CreateMinecarts_S2C, handed), except);
}

void FieldFeed::TellHandOns()
{
    msg::CreateMinecarts_S2C handed;
    for (auto& [uniqueID, owned] : m_Owned)
    {
        if (!owned.handOnWaiting || m_Now < owned.toldAt + mc_SendInterval)
            continue;
        owned.toldAt = m_Now;
        owned.handOnWaiting = false;
        *handed.add_minecarts() = MinecartEntry(uniqueID, owned);
    }
    if (handed.minecarts_size() > 0)
        Broadcast(ToFrame(msg::ID_CreateMinecarts_S2C, handed));
}

msg::NetMsgMinecart FieldFeed::MinecartEntry(std::uint32_t uniqueID, const Owned& minecart) const
{
    msg::NetMsgMinecart entry;
    entry.set_uniqueid(uniqueID);
    entry.set_level(minecart.level);
    entry.set_influence(minecart.influence);
    // It runs on its runner's client; on the others it follows that client's transforms.
    entry.set_ownerid(minecart.runner);
    const Walker* drive = minecart.walker ? &m_Roamers[*minecart.walker] : nullptr;
    SetVector(entry.mutable_position(),
              drive ? drive->position : FieldLayout::CellCentre(minecart.gridX, minecart.gridY));
    return entry;
}

void FieldFeed::SendMatchTo(const Client& client, std::optional<std::uint32_t> only) const
{
    msg::CreateBuildings_S2C buildings;
    msg::CreateTraps_S2C traps;
    msg::CreateGadabouts_S2C gadabouts;
    msg::CreateMinecarts_S2C minecarts;
    for (const auto& [uniqueID, owned] : m_Owned)
    {
        if (only && uniqueID != *only)
            continue;
        switch (owned.kind)
        {
        case Kind::Building:
        {
            msg::NetMsgBuilding* building = buildings.add_buildings();
            building->set_uniqueid(uniqueID);
            building->set_buildingid(owned.configID);
            building->set_buildinglevel(owned.level);
            building->set_influence(owned.influence);
            SetGrid(building->mutable_gridpos(), owned.gridX, owned.gridY);
            building->mutable_rotation()->set_w(1.0f);
            break;
        }
        case Kind::Trap:
        {
            msg::NetMsgTrap* trap = traps.add_traps();
            trap->set_uniqueid(uniqueID);
            trap->set_trapid(owned.configID);
            trap->set_influence(owned.influence);
            SetGrid(trap->mutable_gridpos(), owned.gridX, owned.gridY);
            break;
        }
        case Kind::Gadabout:
        {
            msg::NetMsgGadabout* gadabout = gadabouts.add_gadabouts();
            gadabout->set_uniqueid(uniqueID);
            gadabout->set_configid(owned.configID);
            gadabout->set_level(owned.level);
            gadabout->set_influence(owned.influence);
            SetVector(gadabout->mutable_position(), m_Roamers[*owned.walker].position);
            break;
        }
        case Kind::Minecart:
            *minecarts.add_minecarts() = MinecartEntry(uniqueID, owned);
            break;
        }
    }
    if (buildings.buildings_size() > 0)
        client.send(ToFrame(msg::ID_CreateBuildings_S2C, buildings));
    if (traps.traps_size() > 0)
        client.send(ToFrame(msg::ID_CreateTraps_S2C, traps));
    if (gadabouts.gadabouts_size() > 0)
        client.send(ToFrame(msg::ID_CreateGadabouts_S2C, gadabouts));
    if (minecarts.minecarts_size() > 0)
        client.send(ToFrame(msg::ID_CreateMinecarts_S2C, minecarts));
    if (only)
        return;
    if (m_Items.items_size() > 0)
        client.send(ToFrame(msg::ID_CreateItems_S2C, m_Items));
    for (std::size_t index = 0; index < FieldLayout::mc_Flags.size(); ++index)
        client.send(ToFrame(msg::ID_OccupyFlag_S2C,
                            HolderOf(FieldContent::mc_FirstFlagID + static_cast<std::uint32_t>(index))));
}

} // namespace Orvane::Sample
