#pragma once

#include "engine/math/Vector.h"
#include "game/data/AttributeSOConfig.h"
#include "game/data/BuildingSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/data/MapObjectTables.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/MatchContent.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <vector>

/// What the files of the field's feed share: its frames, the copy of a report's fields into what the others
/// hear, and the match's measures.
namespace Orvane::Sample
{

std::string_view MatchWeaponTable();
std::string_view MatchBulletTable();
std::string_view MatchAttributeTable();
std::string_view MatchMinecartTable();
std::string_view MatchMineFactoryTable();
std::string_view MatchUIGlobalTable();
std::string_view MatchTrapTable();

namespace FeedShared
{

using Engine::Quaternion;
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
inline SocketService::Frame ToFrame(std::uint16_t netID, const Message& message)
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

/// What one entry adds to the encoded size of a message that lists it in the field numbered `fieldNumber`:
/// its tag, its length and its body. A send that fills a frame up to its budget adds this up entry by entry,
/// since measuring the whole message after each entry costs as the square of the entries.
inline std::size_t EntryBytes(int fieldNumber, const google::protobuf::MessageLite& entry)
{
    using google::protobuf::io::CodedOutputStream;
    const std::size_t body = entry.ByteSizeLong();
    return CodedOutputStream::VarintSize32(static_cast<std::uint32_t>(fieldNumber) << 3) +
           CodedOutputStream::VarintSize32(static_cast<std::uint32_t>(body)) + body;
}

/// The body of a whole net frame, or nothing for a frame that is cut short or does not parse.
template <class Message>
inline std::optional<Message> FromFrame(std::span<const std::uint8_t> frame)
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
inline bool Whole(const google::protobuf::MessageLite&)
{
    return true;
}
inline bool Whole(const msg::SyncBulletUnit_C2S& message)
{
    return message.has_unit();
}
inline bool Whole(const msg::SyncAdjustHealth_C2S& message)
{
    return message.has_data();
}
inline bool Whole(const msg::SyncBuildingBehavior_C2S& message)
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
inline void CopyValue(const Message& from, const FieldDescriptor& field, Message& to,
                      const FieldDescriptor& same)
{
    (to.GetReflection()->*Set)(&to, &same, (from.GetReflection()->*Get)(from, &field));
}

inline void CopyMessage(const Message& from, const FieldDescriptor& field, Message& to,
                        const FieldDescriptor& same)
{
    to.GetReflection()->MutableMessage(&to, &same)->CopyFrom(from.GetReflection()->GetMessage(from, &field));
}

/// The kinds of field that reports carry to the other clients.
inline const std::map<FieldDescriptor::CppType, FieldCopy> mc_FieldCopies = {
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
inline std::vector<SharedField> SharedFields(const google::protobuf::Descriptor& from,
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
inline To Relayed(const From& report)
{
    static const std::vector<SharedField> shared = SharedFields(*From::descriptor(), *To::descriptor());
    To relayed;
    for (const SharedField& field : shared)
        field.copy(report, *field.field, relayed, *field.same);
    return relayed;
}

/// What a weapon of the sample's tables can do: how far from its player one of its bullets may strike (the
/// furthest of its steps' bullets, at their speed for as long as the step lets them live, and as far as the
/// player runs meanwhile, away from where it fired), the most that one of its bullets deals in a hit
/// (its attack with its increase, doubled by its crit damage where it can crit at all, against every
/// attribute of the attribute table), and the steps that it fires. Also how fast it deals: the seconds of
/// its fire that each target struck costs, its steps' totals over the bullets that they fire, each bullet
/// counted once for every target that it may pierce; the most targets that one of its bullets strikes; and
/// how long the longest lived of its bullets flies.
struct WeaponMeasure
{
    float reach = 0.0f;
    float hit = 0.0f;
    std::vector<std::int32_t> units;
    double dealSeconds = 0.0;
    int pierce = 1;
    double flight = 0.0;
};

/// The largest multiplier of the attribute table: what a hit may deal against the weakest attribute.
inline float LargestMultiplier()
{
    float largest = 1.0f;
    for (const auto& row : JsonUtils::Deserialize<AttributeSOConfig>(MatchAttributeTable()).datas)
        if (row)
            for (const float multiplier : row->multipliers)
                if (std::isfinite(multiplier))
                    largest = std::max(largest, multiplier);
    return largest;
}

inline const std::map<std::int32_t, WeaponMeasure>& WeaponMeasures()
{
    static const std::map<std::int32_t, WeaponMeasure> measures = [] {
        struct Bullet
        {
            float speed = 0.0f;
            float hit = 0.0f;
            int pierce = 1;
        };
        const float multiplier = LargestMultiplier();
        std::map<std::int32_t, Bullet> bullets;
        for (const auto& bullet : JsonUtils::Deserialize<BulletSOConfig>(MatchBulletTable()).datas)
        {
            if (!bullet)
                continue;
            const float crit = bullet->crit > 0.0f ? std::max(bullet->critDamage, 1.0f) : 1.0f;
            bullets[bullet->id] = {.speed = bullet->moveSpeed,
                                   .hit = std::max(bullet->atk, 0.0f) *
                                          (1.0f + std::max(bullet->increase, 0.0f)) * crit * multiplier,
                                   .pierce = std::max(bullet->pierce, 1)};
        }
        std::map<std::int32_t, WeaponMeasure> weapons;
        for (const auto& weapon : JsonUtils::Deserialize<WeaponSOConfig>(MatchWeaponTable()).datas)
        {
            if (!weapon)
                continue;
            WeaponMeasure& measure = weapons[weapon->id];
            // A round of its steps, and the targets that the bullets of a round may strike; a step's delay
            // is left out, and a faster weapon fires faster, so that no honest round is taken for a fast one.
            double round = 0.0;
            double deals = 0.0;
            for (const WeaponUnitModule& unit : weapon->units)
            {
                measure.units.push_back(unit.unitID);
                round += std::max(unit.total, 0.0f);
                measure.flight = std::max(measure.flight, static_cast<double>(unit.duration));
                for (const WeaponBulletModule& shot : unit.bullets)
                    if (const auto bullet = bullets.find(shot.bulletID); bullet != bullets.end())
                    {
                        measure.reach =
                            std::max(measure.reach,
                                     (bullet->second.speed + SampleField::mc_PlayerSpeed) * unit.duration);
                        measure.hit = std::max(measure.hit, bullet->second.hit);
                        measure.pierce = std::max(measure.pierce, bullet->second.pierce);
                        deals += std::max<int>(shot.bulletCount, 1) * bullet->second.pierce;
                    }
            }
            measure.dealSeconds = deals > 0.0 ? round / std::max(weapon->speed, 1.0f) / deals : 0.0;
        }
        return weapons;
    }();
    return measures;
}

/// What a weapon of the tables can do; nothing for one that they lack.
inline const WeaponMeasure* MeasureOf(std::int32_t weaponID)
{
    const auto found = WeaponMeasures().find(weaponID);
    return found != WeaponMeasures().end() ? &found->second : nullptr;
}

/// How many items a player carries at most, each in a slot of its knapsack, by the UI settings' first row.
inline int KnapsackSlots()
{
    static const int slots = [] {
        const auto rows = JsonUtils::Deserialize<UIGlobalSOConfig>(MatchUIGlobalTable()).datas;
        const auto first = std::ranges::find_if(rows, [](const auto& row) { return row != nullptr; });
        return first == rows.end() ? UIGlobalSOData{}.knapsackSlots : std::max((*first)->knapsackSlots, 0);
    }();
    return slots;
}

/// The reach of a weapon; of one that the tables lack, the furthest of them all.
inline float ReachOf(std::int32_t weaponID)
{
    if (const WeaponMeasure* measure = MeasureOf(weaponID))
        return measure->reach;
    float furthest = 0.0f;
    for (const auto& [id, measure] : WeaponMeasures())
        furthest = std::max(furthest, measure.reach);
    return furthest;
}

/// What a minecart of a level carries at most, how near it comes to a mine or its factory to mine or unload
/// there, how fast it drives and how much ore it mines a second, by the minecart table's row of the level;
/// nothing for a level that the table lacks.
struct CartMeasure
{
    std::int32_t capacity = 0;
    float reach = 0.0f;
    float speed = 0.0f;
    float rate = 0.0f;
};

inline std::optional<CartMeasure> CartOf(std::int32_t level)
{
    static const std::map<std::int32_t, CartMeasure> levels = [] {
        std::map<std::int32_t, CartMeasure> rows;
        for (const auto& row : JsonUtils::Deserialize<MinecartSOConfig>(MatchMinecartTable()).datas)
            if (row)
                rows[row->id] = {.capacity = row->oreCapacity,
                                 .reach = row->miningRadius,
                                 .speed = row->moveSpeed,
                                 .rate = static_cast<float>(row->miningRate)};
        return rows;
    }();
    const auto found = levels.find(level);
    return found != levels.end() ? std::optional<CartMeasure>(found->second) : std::nullopt;
}

/// Who may set a trap of the trap table off, and from how far: its row's trigger mode and radius.
struct TrapMeasure
{
    TrapTriggerMode mode = TrapTriggerMode::Opponent;
    float radius = 0.0f;
};

/// The row of a trap's configuration; nothing for one that the table lacks.
inline std::optional<TrapMeasure> TrapOf(std::int32_t configID)
{
    static const std::map<std::int32_t, TrapMeasure> traps = [] {
        std::map<std::int32_t, TrapMeasure> rows;
        for (const auto& row : JsonUtils::Deserialize<TrapSOConfig>(MatchTrapTable()).datas)
            if (row)
                rows[row->id] = {.mode = row->triggerMode, .radius = std::abs(row->triggerRadius)};
        return rows;
    }();
    const auto found = traps.find(configID);
    return found != traps.end() ? std::optional<TrapMeasure>(found->second) : std::nullopt;
}

/// Where the minecarts' factory stands, where they unload, by its table's first row: the middle of its cell.
inline Vector3 FactoryPlace()
{
    static const Vector3 place = [] {
        const auto rows = JsonUtils::Deserialize<MineFactorySOConfig>(MatchMineFactoryTable()).datas;
        const auto first = std::ranges::find_if(rows, [](const auto& row) { return row != nullptr; });
        return first == rows.end() ? Vector3(0.0f)
                                   : FieldLayout::CellCentre((*first)->gridPos.x, (*first)->gridPos.y);
    }();
    return place;
}

/// Where the ore mine stands, where the minecarts mine.
inline Vector3 MinePlace()
{
    return FieldLayout::CellCentre(FieldContent::mc_MineCellX, FieldContent::mc_MineCellY);
}

inline float GroundDistance(const Vector3& from, const Vector3& to)
{
    return std::hypot(to.x - from.x, to.z - from.z);
}

/// Whether a position lies within `distance` of the capture flag of index `flag` on the ground.
inline bool NearFlag(const Vector3& position, std::size_t flag, float distance)
{
    return flag < FieldLayout::mc_Flags.size() &&
           GroundDistance(position, FieldLayout::mc_Flags[flag].Position()) <= distance;
}

/// Whether a position lies within the reach of the capture flag of index `flag`, where a take may count:
/// anywhere in its ring, and a little beyond for the lag of the reports. The flags stand so close that the
/// reaches overlap, and where they do a player stands at each of them.
inline bool AtFlag(const Vector3& position, std::size_t flag)
{
    return NearFlag(position, flag, MatchContent::mc_FlagReach);
}

/// Whether a position lies inside the ring of the capture flag of index `flag`, as the clients draw it: where
/// a player of the team that holds the flag keeps it.
inline bool InRing(const Vector3& position, std::size_t flag)
{
    return NearFlag(position, flag, MatchContent::mc_FlagRadius);
}

/// Minds since when a player, now at `position`, has stood at each flag, by the flag's index: the count of
/// one that it came to starts now, and that of one that it left ends.
inline void StandAt(std::array<std::optional<double>, FieldLayout::mc_Flags.size()>& stands,
                    const Vector3& position, double now)
{
    for (std::size_t flag = 0; flag < stands.size(); ++flag)
    {
        if (!AtFlag(position, flag))
            stands[flag].reset();
        else if (!stands[flag])
            stands[flag] = now;
    }
}

/// On the beat, unless the server fell more than a beat behind.
inline double NextBeat(double due, double interval, double now)
{
    return due + interval > now ? due + interval : now + interval;
}

inline bool InRange(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

inline std::int32_t HealthOfKind(FieldFeed::Kind kind)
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

inline void SetGrid(msg::NetMsgGridPos* grid, std::int32_t x, std::int32_t y)
{
    grid->set_x(x);
    grid->set_y(y);
}

/// The place of a capture flag in the field's layout, by its unique id.
inline std::optional<std::size_t> FlagIndexOf(std::uint32_t flagUniqueID)
{
    if (flagUniqueID < FieldContent::mc_FirstFlagID ||
        flagUniqueID - FieldContent::mc_FirstFlagID >= FieldLayout::mc_Flags.size())
        return std::nullopt;
    return flagUniqueID - FieldContent::mc_FirstFlagID;
}

inline msg::OccupyFlag_S2C FlagMessage(std::uint32_t flagUniqueID, std::uint32_t userID,
                                       std::uint8_t influence)
{
    msg::OccupyFlag_S2C message;
    message.set_flaguniqueid(flagUniqueID);
    message.set_userid(userID);
    message.set_influence(influence);
    return message;
}

inline void SetVector(msg::NetVector3* vector, const Vector3& value)
{
    vector->set_x(value.x);
    vector->set_y(value.y);
    vector->set_z(value.z);
}

inline void SetRotation(msg::NetQuaternion* quaternion, const Quaternion& value)
{
    quaternion->set_x(value.x);
    quaternion->set_y(value.y);
    quaternion->set_z(value.z);
    quaternion->set_w(value.w);
}

} // namespace FeedShared
} // namespace Orvane::Sample
