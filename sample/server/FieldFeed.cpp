#include "sample/server/FieldFeed.h"

#include "engine/base/Numeric.h"
#include "engine/math/Rotation.h"
#include "game/data/BulletSOConfig.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/WireNumbers.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/MatchContent.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace Orvane::Sample
{

std::string_view MatchWeaponTable();
std::string_view MatchBulletTable();

using namespace Engine;

namespace
{

using Engine::Vector3;

constexpr float mc_SlowestSpeed = 1.0f;
constexpr float mc_FastestSpeed = 2.5f;
/// How far past the middle line a unit wanders into the other team's half.
constexpr float mc_Overreach = 6.0f;
/// The share of the units whose health drops in each snapshot, and by how much at most.
constexpr int mc_WornShare = 10;
constexpr int mc_LargestWear = 50;

constexpr std::size_t mc_HeaderSize = 6;

/// The damage and heal kinds of a health report.
constexpr std::int32_t mc_Damage = 0;
constexpr std::int32_t mc_CritDamage = 1;
constexpr std::int32_t mc_Heal = 2;
constexpr std::int32_t mc_CritHeal = 3;

/// The net frame of a message. The server writes and reads its frames itself, so that it runs without the
/// client's logger.
template <class Message>
SocketService::Frame ToFrame(std::uint16_t netID, const Message& message)
{
    const std::size_t body = message.ByteSizeLong();
    SocketService::Frame frame(mc_HeaderSize);
    const auto length = NetDataWrapper::Encode32(static_cast<std::int32_t>(body + 2));
    const auto id = NetDataWrapper::Encode16(netID);
    std::copy(length.begin(), length.end(), frame.begin());
    std::copy(id.begin(), id.end(), frame.begin() + 4);
    frame.resize(mc_HeaderSize + body);
    message.SerializeWithCachedSizesToArray(frame.data() + mc_HeaderSize);
    return frame;
}

/// The body of a whole net frame, or nothing for a frame that is cut short or does not parse.
template <class Message>
std::optional<Message> FromFrame(std::span<const std::uint8_t> frame)
{
    std::size_t index = 0;
    const std::int32_t length = NetDataWrapper::Decode32(frame, index);
    if (length < 2 || static_cast<std::size_t>(length) - 2 > frame.size() - mc_HeaderSize)
        return std::nullopt;
    Message message;
    if (!message.ParseFromArray(frame.data() + mc_HeaderSize, length - 2))
        return std::nullopt;
    return message;
}

/// Whether a report carries the part that it is about; a report that lacks it counts as one that does not
/// parse.
bool Whole(const google::protobuf::MessageLite&)
{
    return true;
}
bool Whole(const msg::SyncBulletUnit_C2S& message)
{
    return message.has_unit();
}
bool Whole(const msg::SyncAdjustHealth_C2S& message)
{
    return message.has_data();
}
bool Whole(const msg::SyncBuildingBehavior_C2S& message)
{
    return message.has_behavior();
}

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

using FieldCopy = void (*)(const Message& from, const FieldDescriptor& field, Message& to,
                           const FieldDescriptor& same);

template <class T, T (Reflection::*Get)(const Message&, const FieldDescriptor*) const,
          void (Reflection::*Set)(Message*, const FieldDescriptor*, T) const>
void CopyValue(const Message& from, const FieldDescriptor& field, Message& to, const FieldDescriptor& same)
{
    (to.GetReflection()->*Set)(&to, &same, (from.GetReflection()->*Get)(from, &field));
}

void CopyMessage(const Message& from, const FieldDescriptor& field, Message& to, const FieldDescriptor& same)
{
    to.GetReflection()->MutableMessage(&to, &same)->CopyFrom(from.GetReflection()->GetMessage(from, &field));
}

/// The kinds of field that reports carry to the other clients.
const std::map<FieldDescriptor::CppType, FieldCopy> mc_FieldCopies = {
    {FieldDescriptor::CPPTYPE_INT32, &CopyValue<std::int32_t, &Reflection::GetInt32, &Reflection::SetInt32>},
    {FieldDescriptor::CPPTYPE_INT64, &CopyValue<std::int64_t, &Reflection::GetInt64, &Reflection::SetInt64>},
    {FieldDescriptor::CPPTYPE_UINT32,
     &CopyValue<std::uint32_t, &Reflection::GetUInt32, &Reflection::SetUInt32>},
    {FieldDescriptor::CPPTYPE_FLOAT, &CopyValue<float, &Reflection::GetFloat, &Reflection::SetFloat>},
    {FieldDescriptor::CPPTYPE_MESSAGE, &CopyMessage},
};

struct SharedField
{
    const FieldDescriptor* field = nullptr;
    const FieldDescriptor* same = nullptr;
    FieldCopy copy = nullptr;
};

/// The single fields of those kinds that two messages share, by name and of the same type.
std::vector<SharedField> SharedFields(const google::protobuf::Descriptor& from,
                                      const google::protobuf::Descriptor& to)
{
    std::vector<SharedField> shared;
    for (int index = 0; index < from.field_count(); ++index)
    {
        const FieldDescriptor* field = from.field(index);
        const FieldDescriptor* same = to.FindFieldByName(field->name());
        const auto copy = mc_FieldCopies.find(field->cpp_type());
        if (same && copy != mc_FieldCopies.end() && !field->is_repeated() && !same->is_repeated() &&
            same->type() == field->type() && same->message_type() == field->message_type())
            shared.push_back({.field = field, .same = same, .copy = copy->second});
    }
    return shared;
}

/// What the server tells of a client's report: every field that the two messages share, as it was sent.
/// A shared message field is there even when the report left it out.
template <class To, class From>
To Relayed(const From& report)
{
    static const std::vector<SharedField> shared = SharedFields(*From::descriptor(), *To::descriptor());
    To relayed;
    for (const SharedField& field : shared)
        field.copy(report, *field.field, relayed, *field.same);
    return relayed;
}

/// How far the bullets of each weapon of the sample's tables fly: the furthest of its steps' bullets, at
/// their speed for as long as the step lets them live.
const std::map<std::int32_t, float>& WeaponReaches()
{
    static const std::map<std::int32_t, float> reaches = [] {
        std::map<std::int32_t, float> speeds;
        for (const auto& bullet : JsonUtils::Deserialize<BulletSOConfig>(MatchBulletTable()).datas)
        {
            if (bullet)
                speeds[bullet->id] = bullet->moveSpeed;
        }
        std::map<std::int32_t, float> weapons;
        for (const auto& weapon : JsonUtils::Deserialize<WeaponSOConfig>(MatchWeaponTable()).datas)
        {
            if (!weapon)
                continue;
            float& reach = weapons[weapon->id];
            for (const WeaponUnitModule& unit : weapon->units)
                for (const WeaponBulletModule& bullet : unit.bullets)
                    if (const auto speed = speeds.find(bullet.bulletID); speed != speeds.end())
                        reach = std::max(reach, speed->second * unit.duration);
        }
        return weapons;
    }();
    return reaches;
}

/// The reach of a weapon; of one that the tables lack, the furthest of them all.
float ReachOf(std::int32_t weaponID)
{
    const std::map<std::int32_t, float>& reaches = WeaponReaches();
    if (const auto found = reaches.find(weaponID); found != reaches.end())
        return found->second;
    float furthest = 0.0f;
    for (const auto& [id, reach] : reaches)
        furthest = std::max(furthest, reach);
    return furthest;
}

float GroundDistance(const Vector3& from, const Vector3& to)
{
    return std::hypot(to.x - from.x, to.z - from.z);
}

/// The capture flag within whose reach a position lies.
std::optional<std::size_t> FlagNear(const Vector3& position)
{
    for (std::size_t index = 0; index < FieldLayout::mc_Flags.size(); ++index)
    {
        if (GroundDistance(position, FieldLayout::mc_Flags[index].Position()) <= MatchContent::mc_FlagReach)
            return index;
    }
    return std::nullopt;
}

/// On the beat, unless the server fell more than a beat behind.
double NextBeat(double due, double interval, double now)
{
    return due + interval > now ? due + interval : now + interval;
}

bool InRange(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

std::int32_t HealthOfKind(FieldFeed::Kind kind)
{
    switch (kind)
    {
    case FieldFeed::Kind::Building:
        return MatchContent::mc_BuildingHealth;
    case FieldFeed::Kind::Trap:
        return MatchContent::mc_TrapHealth;
    case FieldFeed::Kind::Gadabout:
        return MatchContent::mc_GadaboutHealth;
    case FieldFeed::Kind::Minecart:
        return MatchContent::mc_MinecartHealth;
    }
    return 1;
}

void SetGrid(msg::NetMsgGridPos* grid, std::int32_t x, std::int32_t y)
{
    grid->set_x(x);
    grid->set_y(y);
}

/// The place of a capture flag in the field's layout, by its unique id.
std::optional<std::size_t> FlagIndexOf(std::uint32_t flagUniqueID)
{
    if (flagUniqueID < FieldContent::mc_FirstFlagID ||
        flagUniqueID - FieldContent::mc_FirstFlagID >= FieldLayout::mc_Flags.size())
        return std::nullopt;
    return flagUniqueID - FieldContent::mc_FirstFlagID;
}

msg::OccupyFlag_S2C FlagMessage(std::uint32_t flagUniqueID, std::uint32_t userID, std::uint8_t influence)
{
    msg::OccupyFlag_S2C message;
    message.set_flaguniqueid(flagUniqueID);
    message.set_userid(userID);
    message.set_influence(influence);
    return message;
}

void SetVector(msg::NetVector3* vector, const Vector3& value)
{
    vector->set_x(value.x);
    vector->set_y(value.y);
    vector->set_z(value.z);
}

void SetRotation(msg::NetQuaternion* quaternion, const Quaternion& value)
{
    quaternion->set_x(value.x);
    quaternion->set_y(value.y);
    quaternion->set_z(value.z);
    quaternion->set_w(value.w);
}

} // namespace

FieldFeed::FieldFeed(Settings settings)
    : m_Settings(std::move(settings)), m_Lines(m_Settings.log, mc_LinesOfAKind), m_Random(m_Settings.seed)
{
    const int units = std::max(m_Settings.units, 0);
    m_Units.reserve(static_cast<std::size_t>(units));
    if (units > 0)
    {
        // The last share ends at the largest id, which a client's last grant may reach but not pass.
        const std::uint64_t space =
            std::uint64_t{std::numeric_limits<std::uint32_t>::max()} - mc_FirstBulletID;
        m_BulletShare = static_cast<std::uint32_t>(space / static_cast<std::uint64_t>(units));
        for (int index = 0; index < units; ++index)
            m_NextBulletIDs.push_back(mc_FirstBulletID + static_cast<std::uint32_t>(index) * m_BulletShare);
    }
    for (int index = 0; index < units; ++index)
    {
        Walker unit;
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

void FieldFeed::Connected(int client, Send send, Close close)
{
    m_Clients[client] = {.send = std::move(send), .close = std::move(close)};
}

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
    const bool freed = found->second.joined;
    m_Clients.erase(found);
    m_Refusals.erase(client);
    for (auto& [uniqueID, relay] : m_Relays)
    {
        if (relay.sender == client)
            relay.waiting = false;
    }
    HandMinecarts();
    if (freed)
        JoinWaiting();
}

bool FieldFeed::Admits(int client) const
{
    const auto found = m_Clients.find(client);
    return found != m_Clients.end() && found->second.joined;
}

void FieldFeed::Received(int client, std::span<const std::uint8_t> frame)
{
    const auto found = m_Clients.find(client);
    if (frame.size() < mc_HeaderSize || found == m_Clients.end())
        return;
    std::size_t index = 4;
    const std::uint16_t netID = NetDataWrapper::DecodeU16(frame, index);
    Client& sender = found->second;
    // What each report is called in a refusal, and the user that it names where it names one: a report that
    // names another user than the sender's player is refused.
    switch (netID)
    {
    case msg::ID_SyncServerTime_C2S:
        Join(client, sender);
        AnswerTime(sender);
        return;
    case msg::ID_SyncTransforms_C2S:
        Join(client, sender);
        return Route(client, sender, frame, "transforms", &FieldFeed::TakeTransforms);
    case msg::ID_GetBulletIDRange_C2S:
        Join(client, sender);
        // A client that has not taken its user id from the first grant yet asks as user 0.
        return Route(client, sender, frame, "a bullet id request", &FieldFeed::TakeGrantRequest,
                     [&sender](const msg::GetBulletIDRange_C2S& request) {
                         return request.userid() == 0 ? std::int64_t{sender.player} : request.userid();
                     });
    default:
        break;
    }
    if (!sender.joined)
        return;
    // The others hear of the sender's moves before what it did after them.
    if (sender.movesWaiting)
        RelayMoves(client);
    switch (netID)
    {
    case msg::ID_SyncBulletUnit_C2S:
        return Route(client, sender, frame, "a bullet unit", &FieldFeed::TakeBulletUnit,
                     [](const msg::SyncBulletUnit_C2S& report) { return report.unit().ownerid(); });
    case msg::ID_SyncBulletHit_C2S:
        return Route(client, sender, frame, "a hit", &FieldFeed::TakeHit, &msg::SyncBulletHit_C2S::userid);
    case msg::ID_SyncHitHint_C2S:
        return Route(client, sender, frame, "a hit hint", &FieldFeed::TakeHitHint);
    case msg::ID_SyncAdjustHealth_C2S:
        return Route(client, sender, frame, "a health report", &FieldFeed::TakeAdjustHealth);
    case msg::ID_OreIncrease_C2S:
        return Route(client, sender, frame, "an ore delivery", &FieldFeed::TakeOre,
                     &msg::OreIncrease_C2S::userid);
    case msg::ID_SyncTrapState_C2S:
        return Route(client, sender, frame, "a trap state", &FieldFeed::TakeTrapState);
    case msg::ID_SyncBuildingBehavior_C2S:
        return Route(client, sender, frame, "a building event", &FieldFeed::TakeBuildingBehavior);
    case msg::ID_SyncWeaponUnit_C2S:
        return Route(client, sender, frame, "a weapon shot", &FieldFeed::TakeWeaponUnit,
                     &msg::SyncWeaponUnit_C2S::userid);
    case msg::ID_SyncChangeWeapon_C2S:
        return Route(client, sender, frame, "a weapon change", &FieldFeed::TakeChangeWeapon,
                     &msg::SyncChangeWeapon_C2S::userid);
    case msg::ID_UpgradeMinecart_C2S:
        return Route(client, sender, frame, "a minecart upgrade", &FieldFeed::TakeMinecartUpgrade);
    case msg::ID_FactorySwitch_C2S:
        return Route(client, sender, frame, "a factory switch", &FieldFeed::TakeFactorySwitch,
                     &msg::FactorySwitch_C2S::userid);
    case msg::ID_OccupyFlag_C2S:
        return Route(client, sender, frame, "a flag take", &FieldFeed::TakeFlag,
                     &msg::OccupyFlag_C2S::userid);
    default:
        break;
    }
}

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
            joined.atFlag = FlagNear(unit.position);
            joined.atFlagSince = m_Now;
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
        Note("join",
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
    SendAllHealthsTo(joined);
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

void FieldFeed::SendAllHealthsTo(const Client& client) const
{
    msg::SyncHealths_S2C message;
    const auto add = [&](std::uint32_t uniqueID, std::int32_t current, std::int32_t limit) {
        msg::NetMsgHealth* health = message.add_healths();
        health->set_uniqueid(uniqueID);
        health->set_current(current);
        health->set_limit(limit);
        if (message.ByteSizeLong() + mc_HeaderSize <= mc_SendBudget)
            return;
        const msg::NetMsgHealth last = *health;
        message.mutable_healths()->RemoveLast();
        client.send(ToFrame(msg::ID_SyncHealths_S2C, message));
        message.Clear();
        *message.add_healths() = last;
    };
    for (const Walker& unit : m_Units)
        add(unit.uniqueID, unit.health, unit.limit);
    for (const auto& [uniqueID, owned] : m_Owned)
        add(uniqueID, owned.health, owned.limit);
    if (message.healths_size() > 0)
        client.send(ToFrame(msg::ID_SyncHealths_S2C, message));
}

void FieldFeed::SendHeldTransforms(const Client& client) const
{
    msg::SyncTransforms_S2C message;
    const auto flush = [&] {
        if (message.transforms_size() > 0)
            client.send(ToFrame(msg::ID_SyncTransforms_S2C, message));
        message.Clear();
    };
    const auto add = [&](const Walker& walker) {
        if (!walker.reported || walker.uniqueID == 0 || HandedTo(client, walker.uniqueID))
            return;
        msg::NetTransform* transform = message.add_transforms();
        transform->set_uniqueid(walker.uniqueID);
        SetVector(transform->mutable_position(), walker.position);
        SetRotation(transform->mutable_rotation(), walker.rotation);
        transform->set_scale(1.0f);
        if (message.ByteSizeLong() + mc_HeaderSize <= mc_SendBudget)
            return;
        const msg::NetTransform last = *transform;
        message.mutable_transforms()->RemoveLast();
        flush();
        *message.add_transforms() = last;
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
        *handed.add_minecarts() = MinecartEntry(uniqueID, owned);
        if (m_Settings.log)
            Note("minecart", runner != 0
                                 ? fmt::format("FieldFeed gave the minecart {} to user {}", uniqueID, runner)
                                 : fmt::format("FieldFeed drives the minecart {} itself", uniqueID));
    }
    if (handed.minecarts_size() > 0)
        Broadcast(ToFrame(msg::ID_CreateMinecarts_S2C, handed), except);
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

void FieldFeed::Tick(double seconds)
{
    const float deltaTime = static_cast<float>(std::max(seconds - m_Now, 0.0));
    m_Now = std::max(seconds, m_Now);
    for (Walker& unit : m_Units)
        Walk(unit, deltaTime);
    for (Walker& roamer : m_Roamers)
        Walk(roamer, deltaTime);
    RelayMoves();

    if (m_Now >= m_NextSend)
    {
        // Never sooner than an interval after the last send, so that sends do not bunch up after a stall.
        m_NextSend = m_Now + mc_SendInterval;
        SendTransforms();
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
    m_Lines.Flush(m_Now);
}

std::optional<Engine::Vector3> FieldFeed::PositionOf(std::uint32_t uniqueID) const
{
    if (const Walker* walker = WalkerOf(uniqueID))
        return walker->position;
    return std::nullopt;
}

std::uint32_t FieldFeed::RunnerOf(std::uint32_t minecartUniqueID) const
{
    const auto found = m_Owned.find(minecartUniqueID);
    return found != m_Owned.end() && found->second.kind == Kind::Minecart ? found->second.runner : 0;
}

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

std::int64_t FieldFeed::OreOf(std::uint8_t influence) const
{
    const auto found = m_Ore.find(influence);
    return found == m_Ore.end() ? 0 : found->second;
}

std::optional<std::uint8_t> FieldFeed::FlagTeamOf(std::uint32_t flagUniqueID) const
{
    const std::optional<std::size_t> index = FlagIndexOf(flagUniqueID);
    if (!index)
        return std::nullopt;
    const auto taken = m_TakenFlags.find(flagUniqueID);
    return taken == m_TakenFlags.end() ? FieldLayout::mc_Flags[*index].team : taken->second.influence;
}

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
    return const_cast<Walker*>(std::as_const(*this).WalkerOf(uniqueID));
}

const FieldFeed::Walker* FieldFeed::WalkerOf(std::uint32_t uniqueID) const
{
    if (const Walker* unit = UnitOf(uniqueID))
        return unit;
    const auto owned = m_Owned.find(uniqueID);
    return owned != m_Owned.end() && owned->second.walker ? &m_Roamers[*owned->second.walker] : nullptr;
}

bool FieldFeed::Exists(std::uint32_t uniqueID) const
{
    return UnitOf(uniqueID) != nullptr || m_Owned.contains(uniqueID);
}

bool FieldFeed::HandedTo(const Client& client, std::uint32_t uniqueID) const
{
    if (client.player == 0)
        return false;
    if (uniqueID == client.player)
        return true;
    const auto owned = m_Owned.find(uniqueID);
    return owned != m_Owned.end() && owned->second.kind == Kind::Minecart &&
           owned->second.runner == client.player;
}

void FieldFeed::Refuse(int client, std::string_view what, std::string_view why)
{
    if (!m_Settings.log)
        return;
    // At most a line a second for each client that holds a player, which counts the refusals it leaves out;
    // the clients without one, which may come and go as fast as they connect, share one such line.
    Refusals& refusals = m_Refusals[Admits(client) ? client : 0];
    if (refusals.logged && m_Now < refusals.lastLine + mc_LogInterval)
    {
        ++refusals.unlogged;
        return;
    }
    const std::string repeats =
        refusals.unlogged > 0 ? fmt::format(" ({} more since the last line)", refusals.unlogged) : "";
    m_Settings.log(fmt::format("FieldFeed refused {} from client {}: {}{}", what, client, why, repeats));
    refusals = {.logged = true, .lastLine = m_Now, .unlogged = 0};
}

void FieldFeed::Note(std::string_view kind, std::string_view line)
{
    m_Lines.Write(kind, line, m_Now);
}

std::optional<std::uint32_t> FieldFeed::GrantBulletIDs(std::uint32_t player, std::uint32_t count)
{
    if (player == 0 || player > m_NextBulletIDs.size() || count > m_BulletShare)
        return std::nullopt;
    const std::uint32_t first = mc_FirstBulletID + (player - 1) * m_BulletShare;
    std::uint32_t& next = m_NextBulletIDs[player - 1];
    // Round again from the start of the share, whose first ids were granted long enough ago.
    if (next - first > m_BulletShare - count)
        next = first;
    const std::uint32_t start = next;
    next += count;
    return start;
}

std::string FieldFeed::WhyNotHit(const Client& hitter, std::uint32_t target) const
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
    const float reach = ReachOf(hitter.weapon) + MatchContent::mc_ReachSlack;
    const float distance = GroundDistance(player->position, *at);
    if (!(distance <= reach))
        return fmt::format("the hitter is {:.1f} from it, and weapon {} reaches {:.1f}", distance,
                           hitter.weapon, reach);
    return {};
}

bool FieldFeed::TakePlayerStep(int client, Client& mover, const Vector3& position)
{
    if (mover.lastAt)
    {
        const double elapsed = m_Now - mover.lastAtTime;
        const float moved = GroundDistance(*mover.lastAt, position);
        const float believed =
            MatchContent::mc_FastestPlayer * static_cast<float>(elapsed) + MatchContent::mc_StepSlack;
        const bool home =
            GroundDistance(position, FieldLayout::StartOf(mover.player)) <= MatchContent::mc_StepSlack;
        if (moved > believed && !home && mover.placing)
            return false;
        if (moved > believed && !home)
        {
            // The last believed place stays, so that the player is believed again once it could have got
            // there.
            Refuse(client, fmt::format("the transform of unit {}", mover.player),
                   fmt::format("it moved {:.1f} in {:.2f} s, faster than a player runs", moved, elapsed));
            return false;
        }
    }
    mover.placing = false;
    mover.lastAt = position;
    mover.lastAtTime = m_Now;
    const std::optional<std::size_t> flag = FlagNear(position);
    if (flag != mover.atFlag)
    {
        mover.atFlag = flag;
        mover.atFlagSince = m_Now;
    }
    return true;
}

void FieldFeed::Walk(Walker& walker, float deltaTime)
{
    if (walker.reported || walker.uniqueID == 0 || walker.fellAt >= 0.0)
        return;
    float step = walker.speed * deltaTime;
    while (walker.next < walker.route.size())
    {
        const Vector3 toPoint = walker.route[walker.next] - walker.position;
        const float distance = glm::length(toPoint);
        if (distance > step)
        {
            walker.position += toPoint * (step / distance);
            // A minecart that the server drives faces the way it goes.
            if (walker.shuttle)
                walker.rotation = LookRotation(toPoint);
            return;
        }
        walker.position = walker.route[walker.next++];
        step -= distance;
    }
    PickWaypoint(walker);
}

void FieldFeed::PickWaypoint(Walker& walker)
{
    const float limit = FieldLayout::mc_HalfSide - 1.0f;
    Vector3 destination{0.0f};
    if (walker.shuttle)
        destination = walker.waypoint == *walker.shuttle ? walker.home : *walker.shuttle;
    else if (walker.reach > 0.0f)
    {
        const float x = walker.home.x + m_Random.NextFloat(-walker.reach, walker.reach);
        const float z = walker.home.z + m_Random.NextFloat(-walker.reach, walker.reach);
        destination = Vector3(std::clamp(x, -limit, limit), 0.0f, std::clamp(z, -limit, limit));
    }
    else
    {
        const bool left = FieldLayout::TeamOf(walker.uniqueID) == 1;
        const float x =
            left ? m_Random.NextFloat(-limit, mc_Overreach) : m_Random.NextFloat(-mc_Overreach, limit);
        destination = Vector3(x, 0.0f, m_Random.NextFloat(-limit, limit));
    }
    walker.waypoint = destination;
    RouteTo(walker, destination);
}

void FieldFeed::RouteTo(Walker& walker, const Vector3& destination)
{
    walker.route = m_Map.Route(walker.position, m_Map.FreePlace(destination));
    walker.next = 0;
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
    if (found->second.walker)
    {
        // It comes back at its home, and a minecart to whoever of its team is there then.
        Walker& walker = m_Roamers[*found->second.walker];
        respawn.walker = walker;
        respawn.walker.position = walker.home;
        respawn.walker.waypoint = walker.home;
        respawn.walker.reported = false;
        PickWaypoint(respawn.walker);
        respawn.owned.runner = 0;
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
        if (unit.fellAt >= 0.0 && m_Now >= unit.fellAt + mc_ReviveDelay)
        {
            unit.fellAt = -1.0;
            unit.health = unit.limit;
            m_Changed.insert(unit.uniqueID);
            // It stands up where it started; a client's player is put there by its client, which reports it.
            if (!unit.reported)
            {
                unit.position = m_Map.FreePlace(FieldLayout::StartOf(unit.uniqueID));
                PickWaypoint(unit);
            }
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

void FieldFeed::SpawnItems()
{
    m_Items.Clear();
    m_Items.set_seed(m_Random.NextUInt());
    for (const std::int32_t itemID : MatchContent::mc_Items)
    {
        msg::NetMsgItem* item = m_Items.add_items();
        item->set_uniqueid(m_NextOwnedID++);
        item->set_itemid(itemID);
        item->set_nodeid(m_Random.NextInt(1, MatchContent::mc_ItemNodes + 1));
    }
    Broadcast(ToFrame(msg::ID_CreateItems_S2C, m_Items));
}

void FieldFeed::SendTransforms()
{
    const std::size_t total = m_Units.size() + m_Roamers.size();
    if (total == 0)
        return;
    m_SendCursor %= total;
    msg::SyncTransforms_S2C message;
    for (std::size_t visited = 0; visited < total; ++visited)
    {
        const Walker& walker =
            m_SendCursor < m_Units.size() ? m_Units[m_SendCursor] : m_Roamers[m_SendCursor - m_Units.size()];
        if (!walker.reported && walker.uniqueID != 0)
        {
            msg::NetTransform* transform = message.add_transforms();
            transform->set_uniqueid(walker.uniqueID);
            SetVector(transform->mutable_position(), walker.position);
            SetRotation(transform->mutable_rotation(), walker.rotation);
            transform->set_scale(1.0f);
            if (message.ByteSizeLong() + mc_HeaderSize > mc_SendBudget)
            {
                message.mutable_transforms()->RemoveLast();
                break;
            }
        }
        m_SendCursor = (m_SendCursor + 1) % total;
    }
    if (message.transforms_size() > 0)
        Broadcast(ToFrame(msg::ID_SyncTransforms_S2C, message));
}

void FieldFeed::SendHealths()
{
    if (m_Changed.empty())
        return;
    msg::SyncHealths_S2C message;
    for (const std::uint32_t uniqueID : m_Changed)
    {
        msg::NetMsgHealth* health = message.add_healths();
        health->set_uniqueid(uniqueID);
        if (const Walker* unit = UnitOf(uniqueID))
        {
            health->set_current(unit->health);
            health->set_limit(unit->limit);
        }
        else if (const auto found = m_Owned.find(uniqueID); found != m_Owned.end())
        {
            health->set_current(found->second.health);
            health->set_limit(found->second.limit);
        }
        // A snapshot of a thousand units would pass the connection's budget: the rest waits for the next.
        if (message.ByteSizeLong() + mc_HeaderSize > mc_SendBudget)
        {
            message.mutable_healths()->RemoveLast();
            break;
        }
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

void FieldFeed::Broadcast(const Frame& frame, std::optional<int> except)
{
    if (frame.empty())
        return;
    for (const auto& [id, client] : m_Clients)
    {
        if (client.joined && id != except)
            client.send(frame);
    }
}

void FieldFeed::AnswerTime(const Client& client)
{
    msg::SyncServerTime_S2C answer;
    answer.set_time(Engine::RoundToInt<std::uint64_t>(m_Now * 1000.0));
    client.send(ToFrame(msg::ID_SyncServerTime_S2C, answer));
}

template <class Message, class Sender, class UserOf>
void FieldFeed::Route(int client, Client& sender, std::span<const std::uint8_t> frame, std::string_view what,
                      void (FieldFeed::*take)(int, Sender&, const Message&), UserOf userOf)
{
    std::size_t index = 4;
    if (const std::uint16_t netID = NetDataWrapper::DecodeU16(frame, index);
        !sender.budget.Take(netID, m_Now))
    {
        const ReportBudget::Rate rate = ReportBudget::RateOf(netID).value_or(ReportBudget::Rate{});
        Refuse(client, what, fmt::format("it sends more than {} a second", rate.perSecond));
        return;
    }
    const std::optional<Message> report = FromFrame<Message>(frame);
    if (!report || !Whole(*report))
    {
        Refuse(client, what, "the frame does not parse");
        return;
    }
    // Nothing that is no number reaches the server's field or the other clients.
    if (const std::string where = WireNumbers::FindNonFinite(*report); !where.empty())
    {
        Refuse(client, what, fmt::format("its {} is no number", where));
        return;
    }
    if constexpr (!std::is_null_pointer_v<UserOf>)
    {
        const auto user = static_cast<std::int64_t>(std::invoke(userOf, *report));
        if (user != sender.player)
        {
            Refuse(client, what, fmt::format("it names user {}", user));
            return;
        }
    }
    (this->*take)(client, sender, *report);
}

void FieldFeed::TakeTransforms(int client, Client& sender, const msg::SyncTransforms_C2S& report)
{
    for (const msg::NetTransform& transform : report.transforms())
    {
        ++m_Reported;
        ++m_ReportedSinceLog;
        const msg::NetVector3& position = transform.position();
        if (!HandedTo(sender, transform.uniqueid()))
        {
            Refuse(client, fmt::format("the transform of unit {}", transform.uniqueid()),
                   fmt::format("its player is {}, and it was handed no such unit", sender.player));
            continue;
        }
        const float edge = FieldLayout::mc_HalfSide * 2.0f;
        if (!InRange(position.x(), -edge, edge) || !InRange(position.y(), -edge, edge) ||
            !InRange(position.z(), -edge, edge))
        {
            Refuse(client, fmt::format("the transform of unit {}", transform.uniqueid()),
                   "it is off the field");
            continue;
        }
        const Vector3 at(position.x(), position.y(), position.z());
        if (transform.uniqueid() == sender.player && !TakePlayerStep(client, sender, at))
            continue;
        if (Walker* walker = WalkerOf(transform.uniqueid()))
        {
            walker->position = at;
            const msg::NetQuaternion& rotation = transform.rotation();
            const Quaternion turned(rotation.w(), rotation.x(), rotation.y(), rotation.z());
            // What a joining client is told later is a sound turn; a rotation that is no number keeps the
            // last.
            if (std::isfinite(glm::dot(turned, turned)))
                walker->rotation = Normalized(turned);
        }
        // Only the latest move of a unit goes on, however many the frame holds.
        Relay& relay = m_Relays[transform.uniqueid()];
        relay.sender = client;
        relay.transform = transform;
        relay.waiting = true;
        sender.movesWaiting = true;
    }
    RelayMoves();
}

void FieldFeed::RelayMoves(std::optional<int> of)
{
    msg::SyncTransforms_S2C due;
    std::vector<int> senders;
    for (auto& [uniqueID, relay] : m_Relays)
    {
        if (!relay.waiting || (of ? relay.sender != *of : m_Now < relay.nextAt))
            continue;
        relay.waiting = false;
        relay.nextAt = m_Now + mc_RelayInterval;
        *due.add_transforms() = relay.transform;
        senders.push_back(relay.sender);
    }
    // Whose moves still wait.
    for (auto& [id, client] : m_Clients)
        client.movesWaiting = false;
    for (const auto& [uniqueID, relay] : m_Relays)
    {
        if (relay.waiting)
            if (const auto found = m_Clients.find(relay.sender); found != m_Clients.end())
                found->second.movesWaiting = true;
    }
    if (due.transforms_size() == 0)
        return;
    // Every other client sees the moves, but for those of what it moves itself: the minecart of its team. The
    // clients that move none of them share one frame.
    const Frame whole = ToFrame(msg::ID_SyncTransforms_S2C, due);
    for (const auto& [id, other] : m_Clients)
    {
        if (!other.joined)
            continue;
        msg::SyncTransforms_S2C seen;
        for (int index = 0; index < due.transforms_size(); ++index)
        {
            const msg::NetTransform& transform = due.transforms(index);
            if (senders[static_cast<std::size_t>(index)] != id && !HandedTo(other, transform.uniqueid()))
                *seen.add_transforms() = transform;
        }
        if (seen.transforms_size() == due.transforms_size())
            other.send(whole);
        else if (seen.transforms_size() > 0)
            other.send(ToFrame(msg::ID_SyncTransforms_S2C, seen));
    }
}

void FieldFeed::TakeGrantRequest(int client, const Client& sender, const msg::GetBulletIDRange_C2S& report)
{
    if (report.idcount() == 0 || report.idcount() > mc_LargestGrant)
    {
        Refuse(client, "a bullet id request", fmt::format("{} ids is out of range", report.idcount()));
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
    if (const std::string why = WhyNotHit(sender, report.hituniqueid()); !why.empty())
    {
        Refuse(client, what, why);
        return;
    }
    const bool crit = report.crit() > 0.0f && m_Random.NextFloat() < report.crit();
    const float damage =
        report.atk() * (1.0f + report.increase()) * (crit ? std::max(report.critdamage(), 1.0f) : 1.0f);
    const auto amount = static_cast<std::int32_t>(std::min(std::round(damage), mc_LargestHit));

    // A player's health is its own client's, which hears of the hit with the others.
    const bool player = std::ranges::any_of(
        m_Clients, [&](const auto& entry) { return entry.second.player == report.hituniqueid(); });
    if (!player)
        Hurt(report.hituniqueid(), amount);
    ++m_TakenHits;
    // A line for each of the first hits of a second, and the rest counted in the next report.
    if (++sender.loggedHits > mc_HitLines)
        ++sender.unloggedHits;
    else if (m_Settings.log)
        m_Settings.log(fmt::format("FieldFeed took a hit of {} on {} from user {}; its health is {}", amount,
                                   report.hituniqueid(), report.userid(),
                                   HealthOf(report.hituniqueid()).value_or(0)));

    Broadcast(ToFrame(msg::ID_SyncBulletHit_S2C, Relayed<msg::SyncBulletHit_S2C>(report)), client);
}

void FieldFeed::TakeHitHint(int client, const Client& /*sender*/, const msg::SyncHitHint_C2S& report)
{
    Broadcast(ToFrame(msg::ID_SyncHitHint_S2C, Relayed<msg::SyncHitHint_S2C>(report)), client);
}

void FieldFeed::TakeAdjustHealth(int client, const Client& /*sender*/,
                                 const msg::SyncAdjustHealth_C2S& report)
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
    switch (data.adjusttype())
    {
    case mc_Damage:
    case mc_CritDamage:
        Hurt(dest, data.adjustvalue());
        break;
    case mc_Heal:
    case mc_CritHeal:
        Hurt(dest, -data.adjustvalue());
        break;
    default:
        Refuse(client, what, fmt::format("there is no adjustment of kind {}", data.adjusttype()));
        break;
    }
}

void FieldFeed::TakeOre(int client, const Client& sender, const msg::OreIncrease_C2S& report)
{
    if (report.influence() != FieldLayout::TeamOf(sender.player))
    {
        Refuse(client, "an ore delivery", fmt::format("team {} is not the player's", report.influence()));
        return;
    }
    if (report.orenumber() <= 0 || report.orenumber() > mc_LargestOre)
    {
        Refuse(client, "an ore delivery", fmt::format("{} ore is out of range", report.orenumber()));
        return;
    }
    const std::int64_t total = m_Ore[static_cast<std::uint8_t>(report.influence())] += report.orenumber();
    if (m_Settings.log)
        Note("ore", fmt::format("FieldFeed took {} ore for team {}, {} in all", report.orenumber(),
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

void FieldFeed::TakeWeaponUnit(int client, const Client& /*sender*/, const msg::SyncWeaponUnit_C2S& report)
{
    Broadcast(ToFrame(msg::ID_SyncWeaponUnit_S2C, Relayed<msg::SyncWeaponUnit_S2C>(report)), client);
}

void FieldFeed::TakeChangeWeapon(int client, Client& sender, const msg::SyncChangeWeapon_C2S& report)
{
    sender.weapon = report.weaponid();
    Broadcast(ToFrame(msg::ID_SyncChangeWeapon_S2C, Relayed<msg::SyncChangeWeapon_S2C>(report)), client);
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
        Note("flag", fmt::format("FieldFeed gave the flag {} to team {}: user {} took it", flagUniqueID, team,
                                 sender.player));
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
    // A shared ring stays with the team that holds the flag, until its last player there leaves or falls.
    if (const std::uint32_t defender = holder != 0 ? PlayerAtFlag(index, holder) : 0; defender != 0)
        return fmt::format("player {} of team {}, which holds it, stands at it too", defender, holder);
    const float distance = glm::length(player.position - FieldLayout::mc_Flags[index].Position());
    if (!(distance <= MatchContent::mc_FlagReach))
        return fmt::format("the player is {:.1f} from it", distance);
    const double stood = sender.atFlag == index ? m_Now - sender.atFlagSince : 0.0;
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
        if (player && FieldLayout::TeamOf(client.player) == team && client.atFlag == flag &&
            player->fellAt < 0.0)
            return client.player;
    }
    return 0;
}

void FieldFeed::LogReports()
{
    for (auto& [id, client] : m_Clients)
    {
        if (client.unloggedHits > 0 && m_Settings.log)
            m_Settings.log(fmt::format("FieldFeed took {} more hits from client {} in the last second",
                                       client.unloggedHits, id));
        client.loggedHits = 0;
        client.unloggedHits = 0;
    }
    if (!m_Settings.log || m_ReportedSinceLog == 0)
        return;
    const Walker& player = m_Units.empty() ? Walker{} : m_Units.front();
    m_Settings.log(fmt::format("FieldFeed took {} transforms; the player is at ({:.2f}, {:.2f}, {:.2f})",
                               std::exchange(m_ReportedSinceLog, 0), player.position.x, player.position.y,
                               player.position.z));
}

} // namespace Orvane::Sample
