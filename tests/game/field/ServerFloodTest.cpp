#include "bench/SampleMatch.h"
#include "engine/base/Clock.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/SynchronizationTimeManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldContent.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

/// What a hostile server puts in the fields of a message or of its entries.
enum class Fill
{
    /// Every field at its default: ids 0, counts 0.
    Zero,
    /// Ids and numbers that name nothing on the field, a different one for each entry.
    Strangers,
    /// The ends of each field's range: -1 and the largest, numbers far off the field.
    Extremes,
    /// Every entry the same, under the same id.
    Duplicates,
    /// Ids of what stands on the field as something else: a flag, a unit.
    WrongKind,
};

void FillMessage(Message& message, Fill fill, int entry, int count);

void SetScalar(Message& message, const FieldDescriptor& field, Fill fill, int entry)
{
    const Reflection& reflection = *message.GetReflection();
    const int index = fill == Fill::Duplicates ? 0 : entry;
    const bool extreme = fill == Fill::Extremes;
    // Beyond every id that the match hands out; the wrong kind's are a flag's and a unit's.
    const auto stranger = fill == Fill::WrongKind
                              ? (entry % 2 == 0 ? Sample::FieldContent::mc_FirstFlagID : 5u)
                              : static_cast<std::uint32_t>(700'001 + index);
    const bool repeated = field.is_repeated();
    switch (field.cpp_type())
    {
    case FieldDescriptor::CPPTYPE_INT32:
    {
        const std::int32_t value = extreme ? (entry % 2 == 0 ? -1 : std::numeric_limits<std::int32_t>::max())
                                           : static_cast<std::int32_t>(stranger);
        return repeated ? reflection.AddInt32(&message, &field, value)
                        : reflection.SetInt32(&message, &field, value);
    }
    case FieldDescriptor::CPPTYPE_INT64:
    {
        const std::int64_t value = extreme ? (entry % 2 == 0 ? -1 : std::numeric_limits<std::int64_t>::max())
                                           : std::int64_t{stranger};
        return repeated ? reflection.AddInt64(&message, &field, value)
                        : reflection.SetInt64(&message, &field, value);
    }
    case FieldDescriptor::CPPTYPE_UINT32:
    {
        const std::uint32_t value = extreme ? std::numeric_limits<std::uint32_t>::max() - index : stranger;
        return repeated ? reflection.AddUInt32(&message, &field, value)
                        : reflection.SetUInt32(&message, &field, value);
    }
    case FieldDescriptor::CPPTYPE_UINT64:
    {
        const std::uint64_t value =
            extreme ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t{stranger};
        return repeated ? reflection.AddUInt64(&message, &field, value)
                        : reflection.SetUInt64(&message, &field, value);
    }
    case FieldDescriptor::CPPTYPE_FLOAT:
    {
        // Finite: what is no number has a check of its own.
        const float value =
            extreme ? (entry % 2 == 0 ? -3.0e38f : 3.0e38f) : 1.0f + static_cast<float>(index % 7);
        return repeated ? reflection.AddFloat(&message, &field, value)
                        : reflection.SetFloat(&message, &field, value);
    }
    case FieldDescriptor::CPPTYPE_DOUBLE:
    {
        const double value = extreme ? 1.0e300 : 1.0 + index % 7;
        return repeated ? reflection.AddDouble(&message, &field, value)
                        : reflection.SetDouble(&message, &field, value);
    }
    case FieldDescriptor::CPPTYPE_BOOL:
        return repeated ? reflection.AddBool(&message, &field, true)
                        : reflection.SetBool(&message, &field, true);
    case FieldDescriptor::CPPTYPE_ENUM:
    {
        const int value = extreme ? std::numeric_limits<std::int32_t>::max() : static_cast<int>(stranger);
        return repeated ? reflection.AddEnumValue(&message, &field, value)
                        : reflection.SetEnumValue(&message, &field, value);
    }
    case FieldDescriptor::CPPTYPE_STRING:
    {
        const std::string value(extreme ? 4096 : 8, '\x7f');
        return repeated ? reflection.AddString(&message, &field, value)
                        : reflection.SetString(&message, &field, value);
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
        break;
    }
}

/// Fills every field of `message`, however deep: `count` entries in each repeated field.
void FillMessage(Message& message, Fill fill, int entry, int count)
{
    if (fill == Fill::Zero && count == 0)
        return;
    const Reflection& reflection = *message.GetReflection();
    const Descriptor& type = *message.GetDescriptor();
    for (int f = 0; f < type.field_count(); ++f)
    {
        const FieldDescriptor& field = *type.field(f);
        if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
        {
            if (!field.is_repeated())
            {
                if (fill != Fill::Zero)
                    FillMessage(*reflection.MutableMessage(&message, &field), fill, entry, 1);
                continue;
            }
            for (int e = 0; e < count; ++e)
                FillMessage(*reflection.AddMessage(&message, &field), fill, e, fill == Fill::Zero ? 0 : 1);
            continue;
        }
        if (fill == Fill::Zero)
        {
            // Zero entries still take a place in a repeated field; a single field stays out.
            if (field.is_repeated())
                for (int e = 0; e < count; ++e)
                    SetScalar(message, field, Fill::Duplicates, 0);
            continue;
        }
        if (!field.is_repeated())
            SetScalar(message, field, fill, entry);
        else
            for (int e = 0; e < count; ++e)
                SetScalar(message, field, fill, e);
    }
}

/// A net frame: its length, the id, the body.
NetBytes Frame(std::uint16_t netID, std::span<const std::uint8_t> body, std::int32_t length)
{
    std::vector<std::uint8_t> frame;
    for (const std::uint8_t byte : NetDataWrapper::Encode32(static_cast<std::uint32_t>(length)))
        frame.push_back(byte);
    for (const std::uint8_t byte : NetDataWrapper::Encode16(netID))
        frame.push_back(byte);
    frame.insert(frame.end(), body.begin(), body.end());
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(frame));
}

NetBytes Frame(std::uint16_t netID, const Message& message)
{
    const std::string body = message.SerializeAsString();
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    return Frame(netID, bytes, static_cast<std::int32_t>(body.size() + 2));
}

/// One thing that a hostile server sends again and again, and how often it does in the flood.
struct Shape
{
    std::string name;
    NetBytes frame;
    int times = 1000;
};

/// The entries of a message that holds a great many of them.
constexpr int mc_Huge = 5000;

/// The shapes that every kind of message is sent in: frames that do not decode or lie about their length,
/// and messages whose fields hold nothing, strangers, the ends of their ranges or the same entry again.
std::vector<Shape> CommonShapes(std::uint16_t netID, const Descriptor& type)
{
    const Message& prototype = *google::protobuf::MessageFactory::generated_factory()->GetPrototype(&type);
    const auto message = [&](Fill fill, int count) {
        const std::unique_ptr<Message> made(prototype.New());
        FillMessage(*made, fill, 0, count);
        return Frame(netID, *made);
    };
    // A length-delimited field 1 that claims more bytes than follow, then a field of a wire type that does
    // not exist.
    const std::vector<std::uint8_t> garbage{0x0A, 0xFF, 0xFF, 0xFF, 0x0F, 0x01, 0x07, 0xFF, 0xFF};
    const std::vector<std::uint8_t> nothing{0x00, 0x00, 0x00, 0x00};
    return {
        {"an empty body", Frame(netID, std::span<const std::uint8_t>{}, 2)},
        {"a body that does not decode", Frame(netID, garbage, static_cast<std::int32_t>(garbage.size() + 2))},
        {"a length below the header's", Frame(netID, nothing, 1)},
        {"entries of zeros", message(Fill::Zero, 3)},
        {"ids of nothing on the field", message(Fill::Strangers, 5)},
        {"the ends of every range", message(Fill::Extremes, 4)},
        {"one entry again and again", message(Fill::Duplicates, 6)},
        {"ids of the wrong kind", message(Fill::WrongKind, 4)},
        {"a huge count of strangers", message(Fill::Strangers, mc_Huge), 20},
        {"a huge count of one entry", message(Fill::Duplicates, mc_Huge), 20},
    };
}

/// Every kind of message that the field's client takes from the server, by the id that it is routed by,
/// with what it is: the shapes come from its fields. A kind that is routed and has no row fails the test.
const std::map<std::uint16_t, const Descriptor*>& Kinds()
{
    static const std::map<std::uint16_t, const Descriptor*> kinds{
        {msg::ID_GetBulletIDRange_S2C, msg::GetBulletIDRange_S2C::descriptor()},
        {msg::ID_SyncBulletHit_S2C, msg::SyncBulletHit_S2C::descriptor()},
        {msg::ID_SyncHitHint_S2C, msg::SyncHitHint_S2C::descriptor()},
        {msg::ID_SyncWeaponUnit_S2C, msg::SyncWeaponUnit_S2C::descriptor()},
        {msg::ID_SyncChangeWeapon_S2C, msg::SyncChangeWeapon_S2C::descriptor()},
        {msg::ID_SyncTransforms_S2C, msg::SyncTransforms_S2C::descriptor()},
        {msg::ID_SyncHealths_S2C, msg::SyncHealths_S2C::descriptor()},
        {msg::ID_SyncBulletUnits_S2C, msg::SyncBulletUnits_S2C::descriptor()},
        {msg::ID_CreateItems_S2C, msg::CreateItems_S2C::descriptor()},
        {msg::ID_CreateTraps_S2C, msg::CreateTraps_S2C::descriptor()},
        {msg::ID_DestroyTraps_S2C, msg::DestroyTraps_S2C::descriptor()},
        {msg::ID_SyncTrapState_S2C, msg::SyncTrapState_S2C::descriptor()},
        {msg::ID_CreateBuildings_S2C, msg::CreateBuildings_S2C::descriptor()},
        {msg::ID_DestroyBuildings_S2C, msg::DestroyBuildings_S2C::descriptor()},
        {msg::ID_SyncBuildingBehaviors_S2C, msg::SyncBuildingBehaviors_S2C::descriptor()},
        {msg::ID_CreateMinecarts_S2C, msg::CreateMinecarts_S2C::descriptor()},
        {msg::ID_DestroyMinecarts_S2C, msg::DestroyMinecarts_S2C::descriptor()},
        {msg::ID_UpgradeMinecart_S2C, msg::UpgradeMinecart_S2C::descriptor()},
        {msg::ID_FactorySwitch_S2C, msg::FactorySwitch_S2C::descriptor()},
        {msg::ID_OccupyFlag_S2C, msg::OccupyFlag_S2C::descriptor()},
        {msg::ID_CreateGadabouts_S2C, msg::CreateGadabouts_S2C::descriptor()},
        {msg::ID_DestroyGadabouts_S2C, msg::DestroyGadabouts_S2C::descriptor()},
        {SynchronizationTimeManager::mc_ReplyID, msg::SyncServerTime_S2C::descriptor()},
    };
    return kinds;
}

/// Shapes that only a kind's own fields make: a hit on the player itself by no user or by the player, and
/// a grant of ids for a user that cannot be.
std::vector<Shape> OwnShapes(std::uint16_t netID)
{
    std::vector<Shape> shapes;
    if (netID == msg::ID_SyncBulletHit_S2C)
    {
        for (const std::int64_t user : {std::int64_t{-1}, std::int64_t{PlayerSelfDatabase::UserID()}})
        {
            msg::SyncBulletHit_S2C hit;
            hit.set_userid(user);
            hit.set_hituniqueid(PlayerSelfDatabase::UniqueID());
            hit.set_atk(1.0f);
            shapes.push_back({"a hit on the player by user " + std::to_string(user), Frame(netID, hit)});
        }
    }
    if (netID == msg::ID_GetBulletIDRange_S2C)
    {
        msg::GetBulletIDRange_S2C grant;
        grant.set_userid(-5);
        grant.set_idcount(std::numeric_limits<std::uint32_t>::max());
        shapes.push_back({"a grant for a user that cannot be", Frame(netID, grant)});
    }
    return shapes;
}

/// The entries of the log so far: lines that begin with a time, whatever lines of a call stack follow them.
/// The log's files are closed while they are read, and the next line opens them again.
int LogEntries()
{
    LogManager::UploadLogsBegin();
    static const std::regex timed(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    int entries = 0;
    const std::filesystem::path folder = SystemConfig::LogsFolder();
    if (std::filesystem::exists(folder))
    {
        for (const auto& file : std::filesystem::directory_iterator(folder))
        {
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);)
                entries += std::regex_search(line, timed) ? 1 : 0;
        }
    }
    LogManager::UploadLogsEnd();
    return entries;
}

/// The log entries that one shape may add in its flood of a second: a few sites of warnings, five lines a
/// second each, and of errors, a line a second each. A line for each message would be a thousand.
constexpr int mc_EntriesAFlood = 40;

/// Messages a second in the flood.
constexpr double mc_Rate = 1000.0;

TEST(ServerFloodTest, EveryMessageThatTheServerSendsOnTheFieldIsRoutedByAReceiverOfTheClient)
{
    Bench::Match match(Bench::MatchSize{.units = 20, .turrets = 2});
    ASSERT_TRUE(match.Ready());
    const std::vector<std::uint16_t> ids = NetBytesReceiveManager::NetIDs();
    const std::set<std::uint16_t> routed(ids.begin(), ids.end());
    // What the field's server sends is a message of the field's ids that goes from server to client.
    const google::protobuf::EnumDescriptor& kernelIDs = *msg::MsgKernelID_descriptor();
    int sent = 0;
    for (int index = 0; index < kernelIDs.value_count(); ++index)
    {
        const google::protobuf::EnumValueDescriptor& id = *kernelIDs.value(index);
        if (!id.name().ends_with("_S2C"))
            continue;
        ++sent;
        EXPECT_TRUE(routed.contains(static_cast<std::uint16_t>(id.number())))
            << id.name() << " reaches no receiver of the client";
    }
    EXPECT_GT(sent, 0);
}

TEST(ServerFloodTest, NoKindOfMessageFromTheServerFillsTheLogHoweverOftenItComes)
{
    Clock::Freeze();
    {
        Bench::Match match(Bench::MatchSize{
            .units = 20, .turrets = 4, .traps = 1, .flags = 1, .monsters = 1, .minecarts = 1, .fish = 1});
        ASSERT_TRUE(match.Ready());
        // As the sample's content has it: the log keeps warnings and errors.
        LogManager::HideLog(LogHideMode::Info);
        for (int frame = 0; frame < 10; ++frame)
            match.Frame();
        const std::vector<std::uint16_t> routed = NetBytesReceiveManager::NetIDs();
        ASSERT_FALSE(routed.empty());
        const Ref<NetBytesReceiveManager> manager = NetBytesReceiveManager::Instance();
        int walked = 0;
        int heard = 0;
        for (const std::uint16_t netID : routed)
        {
            if (netID == NetDataWrapper::mc_HeartbeatID)
                continue;
            const auto kind = Kinds().find(netID);
            if (kind == Kinds().end())
            {
                ADD_FAILURE() << "no shapes for the messages of id " << netID;
                continue;
            }
            ++walked;
            SCOPED_TRACE(kind->second->name());
            std::vector<Shape> shapes = CommonShapes(netID, *kind->second);
            for (Shape& own : OwnShapes(netID))
                shapes.push_back(std::move(own));
            for (const Shape& shape : shapes)
            {
                SCOPED_TRACE(shape.name);
                const int before = LogEntries();
                // Through the connector's queue and the main thread's drain, as a socket hands them over.
                for (int sent = 1; sent <= shape.times; ++sent)
                {
                    NetBytesReceiveManager::AddNetBytes(1, shape.frame);
                    manager->HandleNetBytes();
                    Clock::Advance(1.0 / mc_Rate);
                    // What the messages ask of the field is made in its frames.
                    if (sent % 250 == 0)
                        match.Frame();
                }
                match.Frame();
                const int written = LogEntries() - before;
                heard += written;
                EXPECT_LE(written, mc_EntriesAFlood)
                    << shape.times << " frames wrote " << written << " entries";
                // The next flood starts a run of its own.
                Clock::Advance(2.0);
            }
        }
        EXPECT_EQ(walked, static_cast<int>(Kinds().size())) << "every row of shapes is a routed kind";
        // The refusals reach the log that is counted.
        EXPECT_GT(heard, 0);
    }
    LogManager::Release();
    LogManager::LevelShowAll();
}

} // namespace
} // namespace Orvane::Tests
