/*
 * Runs FieldFeed in memory through the calls that feed it: Connected hands it a way to send to a
 * client, Received gives it a client's bytes, and Tick moves its clock. The fixtures file what it
 * sends by client, stamped with the test's clock, and collect its log lines; the tests then decode
 * the frames and compare them with what the feed answers about health, places, ore and flags. A
 * client counts as joined only after it has connected and asked for the time. Time matters to
 * nearly every check, as rates, distances run, flag counts, revivals and log lines all depend on
 * the ticks between two reports. Derived fixtures change the number of units, or start with two
 * clients joined and settled.
 */
#include "sample/server/FieldFeed.h"

#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/WireBounds.h"
#include "kernel/net/proto/WireNumbers.h"
#include "kernel/net/proto/money.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/SampleField.h"
#include "sample/server/MatchContent.h"
#include "sample/server/MatchMap.h"
#include "tests/fuzz/targets/FieldFeedMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::FieldFeed;
using Sample::FieldLayout;
using Frame = Sample::SocketService::Frame;

/// What one client got, with the server's clock at the moment it was sent.
struct Sent
{
    // Equals the time of the tick that sent the frame, as RunFor moves m_Now before it calls Tick.
    // A frame sent in answer to Received carries the time of the last tick.
    double time = 0.0;
    Frame frame;

    std::uint16_t ID() const
    {
        // Starts past the four bytes of the length. In mc_TimeRequest that length is 2, which
        // counts just the two bytes of the id, so a body begins at offset 6.
        std::size_t index = 4;
        return NetDataWrapper::DecodeU16(frame, index);
    }

    // A frame that does not decode fails the test but still yields an empty message, so the caller
    // goes on to its own checks. The id that comes out of the frame is not compared with T: the
    // caller has to pick the type by ID() first, as Messages does.
    template <class T>
    T Decode() const
    {
        std::uint16_t netID = 0;
        const std::optional<T> message = NetDataWrapper::Decode<T>(frame, netID);
        EXPECT_TRUE(message.has_value());
        return message.value_or(T{});
    }
};

/// Sets every field of `message` to its widest value, each list to `entries` of them and each text or bytes
/// field to `longestText` letters, down to the messages that it holds.
void FillAtItsLongest(google::protobuf::Message& message, int entries, std::size_t longestText)
{
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection& reflection = *message.GetReflection();
    const google::protobuf::Descriptor& type = *message.GetDescriptor();
    for (int index = 0; index < type.field_count(); ++index)
    {
        const FieldDescriptor& field = *type.field(index);
        // A singular field is set once and a list gets `entries` additions. Every case below
        // therefore picks between an Add and a Set call, as reflection refuses a Set on a list and
        // an Add on a single field.
        const int count = field.is_repeated() ? entries : 1;
        for (int entry = 0; entry < count; ++entry)
        {
            const bool list = field.is_repeated();
            switch (field.type())
            {
            case FieldDescriptor::TYPE_INT32:
            case FieldDescriptor::TYPE_SFIXED32:
                // As a varint a negative int32 is widened to 64 bits and takes ten bytes, while
                // the largest positive one takes five, so -1 is already as wide as the type gets.
                // A fixed 32-bit field takes four bytes whatever its value.
                list ? reflection.AddInt32(&message, &field, -1) : reflection.SetInt32(&message, &field, -1);
                break;
            case FieldDescriptor::TYPE_SINT32:
            {
                // Zigzag coding turns -1 into 1, which fits one byte, so the value used for int32
                // would be too short here. The smallest int32 maps to 4294967295, which takes the
                // full five bytes.
                constexpr auto widest = std::numeric_limits<std::int32_t>::min();
                list ? reflection.AddInt32(&message, &field, widest)
                     : reflection.SetInt32(&message, &field, widest);
                break;
            }
            case FieldDescriptor::TYPE_INT64:
            case FieldDescriptor::TYPE_SINT64:
            case FieldDescriptor::TYPE_SFIXED64:
            {
                // One value serves all three types: as a plain varint any negative number takes
                // ten bytes, under zigzag the smallest maps to the largest unsigned number, also
                // ten bytes, and the fixed type takes eight for whatever it holds.
                constexpr auto widest = std::numeric_limits<std::int64_t>::min();
                list ? reflection.AddInt64(&message, &field, widest)
                     : reflection.SetInt64(&message, &field, widest);
                break;
            }
            case FieldDescriptor::TYPE_UINT32:
            case FieldDescriptor::TYPE_FIXED32:
            {
                // The largest value has all 32 bits set; at seven bits a byte that makes five
                // bytes. The 64-bit case below reaches ten in the same way.
                constexpr auto widest = std::numeric_limits<std::uint32_t>::max();
                list ? reflection.AddUInt32(&message, &field, widest)
                     : reflection.SetUInt32(&message, &field, widest);
                break;
            }
            case FieldDescriptor::TYPE_UINT64:
            case FieldDescriptor::TYPE_FIXED64:
            {
                constexpr auto widest = std::numeric_limits<std::uint64_t>::max();
                list ? reflection.AddUInt64(&message, &field, widest)
                     : reflection.SetUInt64(&message, &field, widest);
                break;
            }
            case FieldDescriptor::TYPE_ENUM:
                // An enum travels as an int32 does, so -1 takes ten bytes, more than any value
                // that the enum names would.
                list ? reflection.AddEnumValue(&message, &field, -1)
                     : reflection.SetEnumValue(&message, &field, -1);
                break;
            case FieldDescriptor::TYPE_FLOAT:
                // Floats and doubles have a fixed width, so 1.5 is as long as any other value. It
                // is not zero because a field without presence leaves a zero off the wire, and the
                // message would then measure too short. The same holds for `true` below.
                list ? reflection.AddFloat(&message, &field, 1.5f)
                     : reflection.SetFloat(&message, &field, 1.5f);
                break;
            case FieldDescriptor::TYPE_DOUBLE:
                list ? reflection.AddDouble(&message, &field, 1.5)
                     : reflection.SetDouble(&message, &field, 1.5);
                break;
            case FieldDescriptor::TYPE_BOOL:
                list ? reflection.AddBool(&message, &field, true)
                     : reflection.SetBool(&message, &field, true);
                break;
            case FieldDescriptor::TYPE_STRING:
            case FieldDescriptor::TYPE_BYTES:
            {
                const std::string text(longestText, 'x');
                list ? reflection.AddString(&message, &field, text)
                     : reflection.SetString(&message, &field, text);
                break;
            }
            case FieldDescriptor::TYPE_MESSAGE:
                // The nested message is filled with the same `entries` and `longestText`, so a
                // list inside an entry grows as well: with 4 entries, a list within a list holds
                // 16. A type that contains itself would recurse without end here.
                FillAtItsLongest(list ? *reflection.AddMessage(&message, &field)
                                      : *reflection.MutableMessage(&message, &field),
                                 entries, longestText);
                break;
            default:
                // Of protobuf's field types only groups get here. Failing, and not skipping the
                // field, keeps a message from being measured without one of its fields.
                ADD_FAILURE() << field.full_name() << " has a type that no report holds";
            }
        }
    }
}

// Holds one feed, its clock and everything it said. The callbacks given to the feed capture
// `this`, so what it sends or logs lands in m_Sent and m_Log during the very call that caused it,
// and a test can check either right after Received without a tick.
class FieldFeedTest : public testing::Test
{
protected:
    // A hundred ticks make a second, so RunFor(1.0) calls Tick 100 times. Tests that step one tick
    // at a time use this same value, which keeps their steps in line with RunFor's.
    static constexpr double mc_Tick = 0.01;

    // The seed is the same for each test, so a field of a given size starts from the same numbers
    // on every run and a failure can be repeated.
    explicit FieldFeedTest(int units = FieldLayout::mc_DefaultUnits)
        : m_Feed(
              {.units = units, .seed = 7, .log = [this](std::string_view line) { m_Log.emplace_back(line); }})
    {
    }

    // Registers the client and no more: the feed sends it nothing until it asks for the time. A
    // test that wants to read the messages of the join calls this and then hands mc_TimeRequest to
    // the feed itself, since Join throws them away.
    void Connect(int client)
    {
        m_Feed.Connected(client, [this, client](Frame frame) { Got(client, std::move(frame)); });
    }

    /// Connects and asks for the time, as opening the field does; the answer is dropped.
    void Join(int client)
    {
        // The request for the time makes the client join, so all that a join brings arrives within
        // Received: the bullet id grant, the match and the first healths. The clear drops the
        // whole of it, and what m_Sent holds afterwards was sent later.
        Connect(client);
        m_Feed.Received(client, mc_TimeRequest);
        m_Sent[client].clear();
    }

    // Four bytes of length, holding 2, then the two bytes of the message's id. It has no body, so
    // it is also the smallest whole frame that a client can send here.
    static inline const Frame mc_TimeRequest = {0x02, 0x00, 0x00, 0x00, 0x32, 0x2D};

    void Got(int client, Frame frame) { m_Sent[client].push_back({m_Now, std::move(frame)}); }

    /// Ticks as the server does, about every 10 ms.
    void RunFor(double seconds)
    {
        const double end = m_Now + seconds;
        // The half tick absorbs the rounding that builds up when 0.01 is added over and over: a
        // sum a hair below `end` does not earn one tick too many. RunFor(0.05) makes five ticks,
        // and RunFor(0.0) makes none.
        while (m_Now + mc_Tick / 2 < end)
        {
            // The clock moves before the call, so that Got stamps the frames of this tick with the
            // tick's own time and not with the one before it.
            m_Now += mc_Tick;
            m_Feed.Tick(m_Now);
        }
    }

    template <class T>
    std::vector<T> Messages(int client, msg::MsgKernelID id) const
    {
        std::vector<T> messages;
        // `at` throws for a client that has no entry. After m_Sent.clear() a client has one again
        // once it got a frame or the test named it through m_Sent[client]; clearing the vectors
        // inside the map keeps the entries.
        for (const Sent& sent : m_Sent.at(client))
        {
            if (sent.ID() == id)
                messages.push_back(sent.Decode<T>());
        }
        return messages;
    }

    template <class T>
    void Send(int client, msg::MsgKernelID id, const T& message)
    {
        const NetBytes frame = NetDataWrapper::Encode(static_cast<std::uint16_t>(id), message);
        // A message that cannot be encoded fails the test, but the assertion leaves only this
        // helper: the test goes on as if nothing had been sent. Tests that depend on a move having
        // been believed check PositionOf afterwards.
        ASSERT_TRUE(frame);
        m_Feed.Received(client, *frame);
    }

    static msg::SyncTransforms_C2S Report(std::uint32_t uniqueID, float x, float y, float z = 0.0f)
    {
        // Makes a report of one unit, unturned and at its normal size: a rotation with w = 1 and
        // no x, y or z turns nothing. The order is x, y, z with y as the height, so Report(1,
        // 3.0f, 4.0f) lifts the unit by 4 and leaves z at 0.
        msg::SyncTransforms_C2S message;
        msg::NetTransform* transform = message.add_transforms();
        transform->set_uniqueid(uniqueID);
        transform->mutable_position()->set_x(x);
        transform->mutable_position()->set_y(y);
        transform->mutable_position()->set_z(z);
        transform->mutable_rotation()->set_w(1.0f);
        transform->set_scale(1.0f);
        return message;
    }

    FieldFeed m_Feed;
    double m_Now = 0.0;
    // Frames by client in the order they were sent. Tests clear it between steps, so an exact
    // count covers what was sent since the last clear.
    std::map<int, std::vector<Sent>> m_Sent;
    std::vector<std::string> m_Log;
};

// Compares three lists that are kept by hand with the enum of message ids: the feed's rows, the
// messages left alone here, and the fuzzed ones. A client message added to the field's range fails
// this test until it is in one of the first two and in the third.
TEST(FieldFeedKinds, EveryMessageThatAClientSendsOnTheFieldIsARowOrLeftAloneAndEveryRowIsFuzzed)
{
    // The field's connection carries the ids of its row of the connectors' table.
    std::ifstream table(ORVANE_SAMPLE_CONNECTORS);
    // Reads the whole table at once. If it cannot be opened the text stays empty, and the search
    // below fails the test before any range is used.
    const std::string text{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
    std::smatch range;
    ASSERT_TRUE(std::regex_search(
        text, range,
        std::regex(R"re("minProtocol": (\d+), "maxProtocol": (\d+), "connectName": "Field")re")));
    // The range is half open: an id equal to `first` belongs to the field, and one equal to `end`
    // does not.
    const int first = std::stoi(range[1]);
    const int end = std::stoi(range[2]);

    // What a client may send that the feed does not take: the field does not build or produce on request.
    const std::set<std::uint16_t> leftAlone = {msg::ID_CreateTraps_C2S, msg::ID_BuildBuilding_C2S,
                                               msg::ID_DemolishBuilding_C2S, msg::ID_ProduceMinecart_C2S,
                                               msg::ID_ProduceGadabout_C2S};
    std::set<std::uint16_t> rows;
    for (const FieldFeed::MessageKind& kind : FieldFeed::Kinds())
    {
        SCOPED_TRACE(kind.what);
        EXPECT_TRUE(rows.insert(kind.id).second) << "one row a kind";
        EXPECT_TRUE(first <= kind.id && kind.id < end) << "on the field's connection";
        EXPECT_FALSE(leftAlone.contains(kind.id));
    }
    // The rows have to stand in rising order of their ids. Together with the check that no id
    // repeats, this makes the order strict, so a row put in at the wrong place fails here.
    EXPECT_TRUE(std::ranges::is_sorted(FieldFeed::Kinds(), {}, &FieldFeed::MessageKind::id));

    std::set<std::uint16_t> sent;
    const google::protobuf::EnumDescriptor& ids = *msg::MsgKernelID_descriptor();
    for (int index = 0; index < ids.value_count(); ++index)
    {
        const google::protobuf::EnumValueDescriptor& id = *ids.value(index);
        // Takes a message to be sent by clients by its name's ending, and to be the field's by its
        // number. Messages of other connections fall outside the range and are not asked for.
        if (id.name().ends_with("_C2S") && first <= id.number() && id.number() < end)
            sent.insert(static_cast<std::uint16_t>(id.number()));
    }
    std::set<std::uint16_t> known = rows;
    known.insert(leftAlone.begin(), leftAlone.end());
    // Equality works both ways: a client message without a row fails, and so does a row or a
    // left-alone id that the enum does not have in this range.
    EXPECT_EQ(sent, known) << "each message that a client sends on the field is a row, or left alone";

    const std::set<std::uint16_t> fuzzed(Fuzz::mc_FieldClientMessages.begin(),
                                         Fuzz::mc_FieldClientMessages.end());
    // Goes over `sent` and not over `rows`, so messages that the feed leaves alone need to be
    // fuzzed too: a client can send them all the same.
    for (const std::uint16_t id : sent)
        EXPECT_TRUE(fuzzed.contains(id)) << id << " is not fuzzed";
}

TEST(FieldFeedKinds, EachRowHoldsItsMessageWithEveryFieldAtItsLongestToTheByte)
{
    for (const FieldFeed::MessageKind& kind : FieldFeed::Kinds())
    {
        SCOPED_TRACE(kind.what);
        // Gets from a row's number to its message type through the name: ID_SyncBulletHit_C2S
        // loses its "ID_" and becomes msg.SyncBulletHit_C2S. A message whose name does not follow
        // its id's is not found and fails the test.
        const google::protobuf::EnumValueDescriptor* const id =
            msg::MsgKernelID_descriptor()->FindValueByNumber(kind.id);
        ASSERT_NE(id, nullptr);
        const google::protobuf::Descriptor* const type =
            google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
                "msg." + id->name().substr(std::string_view("ID_").size()));
        ASSERT_NE(type, nullptr);
        const std::unique_ptr<google::protobuf::Message> longest(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
        FillAtItsLongest(*longest, kind.entries, kind.longestText.value_or(0));
        // Checks for equality and not for a bound. A row one byte too small would refuse a true
        // report with every field at its longest, and a row too large would let through bytes that
        // no report of the kind can need.
        EXPECT_EQ(longest->ByteSizeLong(), kind.largest);
    }

    // A message with texts is bounded only at the longest text that its row states.
    const google::protobuf::Descriptor& receipt = *msg::VerifyReceiptData_C2S::descriptor();
    // Without a stated length for its texts the message has no largest size, so the call throws
    // and returns no number that a row could take for a bound.
    EXPECT_THROW(WireBounds::LargestBody(receipt, 1, std::nullopt), std::logic_error);
    // The lengths lie on both sides of 127, where the length prefix of a text grows: 1 and 40
    // letters have a prefix of one byte, 300 letters one of two. A formula that counted a fixed
    // prefix would pass some of them and miss others.
    for (const std::size_t letters : {std::size_t{1}, std::size_t{40}, std::size_t{300}})
    {
        msg::VerifyReceiptData_C2S longest;
        FillAtItsLongest(longest, 1, letters);
        EXPECT_EQ(WireBounds::LargestBody(receipt, 1, letters), longest.ByteSizeLong()) << letters;
    }
    // The count of entries reaches a message's own lists, and a list within one of its fields is no bound.
    EXPECT_THROW(WireBounds::LargestBody(*google::protobuf::FileDescriptorProto::descriptor(), 1, 10),
                 std::logic_error);
}

TEST_F(FieldFeedTest, TimeRequestIsAnsweredToItsSenderWithTheClockInMilliseconds)
{
    Connect(1);
    Connect(2);
    // Client 2 has connected but not asked either. At 2.5 s its request is answered with 2500,
    // which also shows that the clock given to Tick is in seconds and the answer in whole
    // milliseconds.
    RunFor(2.5);
    EXPECT_TRUE(m_Sent[1].empty()) << "a client that has not asked is not fed";

    m_Feed.Received(2, mc_TimeRequest);
    const std::vector<msg::SyncServerTime_S2C> answers =
        Messages<msg::SyncServerTime_S2C>(2, msg::ID_SyncServerTime_S2C);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].time(), 2500u);
    EXPECT_TRUE(m_Sent[1].empty());

    // Frames that are cut short or name no service are ignored.
    const std::size_t sent = m_Sent[2].size();
    for (const Frame& odd : {Frame{0x02, 0x00}, Frame{0x02, 0x00, 0x00, 0x00, 0x10, 0x27}})
        m_Feed.Received(2, odd);
    EXPECT_EQ(m_Sent[2].size(), sent);
}

// Measures what one client is sent in ten seconds, first as bytes against the budget and then unit
// by unit, to see that nobody is left out of the turn.
TEST_F(FieldFeedTest, TransformsOfEveryOtherUnitArriveInTurnWithinTheConnectorsBudget)
{
    Join(1);
    constexpr double seconds = 10.0;
    RunFor(seconds);
    const std::vector<Sent>& sent = m_Sent[1];
    ASSERT_FALSE(sent.empty());

    // The client's connector takes at most 4096 bytes every 50 ms.
    std::size_t total = 0;
    std::deque<const Sent*> window;
    std::size_t inWindow = 0;
    for (const Sent& frame : sent)
    {
        EXPECT_LT(frame.frame.size(), 4096u);
        total += frame.frame.size();
        // A sliding window over the frames: the new frame goes in first, then those 50 ms old or
        // older leave at the front. The frame just added is never that old, so the loop stops
        // before the window is empty and front() stays valid.
        window.push_back(&frame);
        inWindow += frame.frame.size();
        while (window.front()->time <= frame.time - 0.05)
        {
            inWindow -= window.front()->frame.size();
            window.pop_front();
        }
        EXPECT_LE(inWindow, 4096u) << "at " << frame.time;
    }
    // A tighter bound than the window's. Filling 4096 bytes every 50 ms would make 80 KB a second,
    // and the feed has to stay below half of that over the whole run.
    EXPECT_LT(static_cast<double>(total) / seconds, 40.0 * 1024.0);

    std::map<std::uint32_t, int> updates;
    std::map<std::uint32_t, msg::NetVector3> first;
    std::map<std::uint32_t, msg::NetVector3> last;
    for (const msg::SyncTransforms_S2C& message :
         Messages<msg::SyncTransforms_S2C>(1, msg::ID_SyncTransforms_S2C))
    {
        for (const msg::NetTransform& transform : message.transforms())
        {
            // Monsters, minecarts and the like have ids from mc_FirstOwnedID on. They are skipped
            // here, so the count below is of the field's units alone.
            if (transform.uniqueid() >= FieldFeed::mc_FirstOwnedID)
                continue;
            ++updates[transform.uniqueid()];
            // try_emplace keeps the first position it is given, while the assignment below
            // overwrites, so the two maps end up with where each unit was first and last seen.
            first.try_emplace(transform.uniqueid(), transform.position());
            last[transform.uniqueid()] = transform.position();
            EXPECT_LE(std::abs(transform.position().x()), FieldLayout::mc_HalfSide);
            EXPECT_EQ(transform.position().y(), 0.0f) << "on the ground";
            EXPECT_LE(std::abs(transform.position().z()), FieldLayout::mc_HalfSide);
            EXPECT_EQ(transform.rotation().w(), 1.0f);
            EXPECT_EQ(transform.scale(), 1.0f);
        }
    }
    EXPECT_FALSE(updates.contains(FieldLayout::mc_PlayerID)) << "the player is its client's";
    // The default field's units less the one that this client plays. Each of the 199 must have
    // turned up at least once in the ten seconds.
    ASSERT_EQ(updates.size(), 199u);
    int moved = 0;
    for (const auto& [uniqueID, count] : updates)
    {
        // Ten updates in ten seconds is once a second on average for each unit, whatever its place
        // in the turn.
        EXPECT_GE(count, 10) << "unit " << uniqueID << " is sent often enough to glide";
        // A route along a column of cells keeps x and changes only z.
        moved += first[uniqueID].x() != last[uniqueID].x() || first[uniqueID].z() != last[uniqueID].z();
    }
    EXPECT_EQ(moved, 199);

    // The first transform of a unit is near where the field lays it out.
    const Engine::Vector3 start = FieldLayout::StartOf(2);
    // The client joined at the start of the clock, so unit 2 has had hardly any time to walk
    // before it is first sent. The distance is the sum of the differences along x and z, which is
    // never less than the straight one.
    EXPECT_LT(std::abs(first[2].x() - start.x) + std::abs(first[2].z() - start.z), 1.0f);
}

TEST_F(FieldFeedTest, HealthSnapshotsWearUnitsDownOnceASecondAndTheFallenStandUpWhole)
{
    Join(1);
    RunFor(240.0);
    const std::vector<msg::SyncHealths_S2C> snapshots =
        Messages<msg::SyncHealths_S2C>(1, msg::ID_SyncHealths_S2C);
    // The client joined at time 0, so the four minutes bring about one snapshot for each second.
    // That lets the loop below use a snapshot's index as its second.
    EXPECT_NEAR(static_cast<double>(snapshots.size()), 240.0, 1.0);
    std::set<std::uint32_t> worn;
    // The second of each unit's last fall, and the falls that a later snapshot showed it whole again after.
    std::map<std::uint32_t, std::size_t> fellAt;
    int revived = 0;
    for (std::size_t second = 0; second < snapshots.size(); ++second)
    {
        ASSERT_GT(snapshots[second].healths_size(), 0);
        for (const msg::NetMsgHealth& health : snapshots[second].healths())
        {
            EXPECT_NE(health.uniqueid(), 0u);
            EXPECT_NE(health.uniqueid(), FieldLayout::mc_PlayerID) << "the player is its client's";
            EXPECT_GE(health.current(), 0);
            EXPECT_LE(health.current(), FieldLayout::mc_HealthLimit);
            EXPECT_EQ(health.limit(), FieldLayout::mc_HealthLimit);
            worn.insert(health.uniqueid());
            // Looked up before the map is changed, so `fell` tells whether this unit was lying
            // before this snapshot. A unit that fell is in the map until the first snapshot that
            // shows it with health again.
            const auto fell = fellAt.find(health.uniqueid());
            if (health.current() == 0)
            {
                EXPECT_EQ(fell, fellAt.end()) << "unit " << health.uniqueid() << " fell twice without rising";
                fellAt[health.uniqueid()] = second;
            }
            else if (fell != fellAt.end())
            {
                // The first health above zero after a fall has to be the full one: a unit that was
                // worn again before it was first shown standing would fail here.
                EXPECT_EQ(health.current(), FieldLayout::mc_HealthLimit) << "a fallen unit stands up whole";
                // Seconds are counted in whole snapshots, which can cut off part of the real time,
                // so half a second is added. A difference of 5 between two indexes passes for a
                // delay of up to 5.5.
                EXPECT_GE(static_cast<double>(second - fell->second) + 0.5, FieldFeed::mc_ReviveDelay);
                fellAt.erase(fell);
                ++revived;
            }
        }
    }
    EXPECT_GT(worn.size(), 100u);
    // Worn down on average by two and a half a second, every unit falls about once a minute.
    EXPECT_GT(revived, 300);
}

TEST_F(FieldFeedTest, EveryClientGetsAPlayerOfItsOwnAndTheWholeMatch)
{
    Connect(1);
    // Sent by hand and not through Join, because the messages of the join are what is checked.
    m_Feed.Received(1, mc_TimeRequest);
    ASSERT_FALSE(m_Sent[1].empty());
    // The grant has to come ahead of everything else. It holds the user id, which is also the id
    // of the unit that the client plays, and the messages after it are about units and owners by
    // those ids.
    ASSERT_EQ(m_Sent[1].front().ID(), msg::ID_GetBulletIDRange_S2C) << "the grant tells the client who it is";
    const auto first = m_Sent[1].front().Decode<msg::GetBulletIDRange_S2C>();
    EXPECT_EQ(first.userid(), 1);
    EXPECT_EQ(first.idstart(), FieldFeed::mc_FirstBulletID);
    EXPECT_EQ(first.idcount(), FieldFeed::mc_FirstGrant);
    EXPECT_EQ(m_Feed.PlayerOf(1), 1u);

    const auto buildings = Messages<msg::CreateBuildings_S2C>(1, msg::ID_CreateBuildings_S2C);
    ASSERT_EQ(buildings.size(), 1u);
    std::map<std::int32_t, std::set<std::int32_t>> teamsByBuilding;
    std::set<std::uint32_t> ids;
    // A turret takes four cells from its own on: all of them on the field's grid, and on its team's half.
    const auto onGrid = [](const msg::NetMsgGridPos& cell, int footprint) {
        // `footprint` is how many cells the thing takes along each side. A turret, with 2, may
        // start at most at cell mc_GridCells - 2; a trap, with 1, may start at the last cell.
        return cell.x() >= 0 && cell.y() >= 0 && cell.x() + footprint <= FieldLayout::mc_GridCells &&
               cell.y() + footprint <= FieldLayout::mc_GridCells;
    };
    for (const msg::NetMsgBuilding& building : buildings[0].buildings())
    {
        teamsByBuilding[building.buildingid()].insert(building.influence());
        ids.insert(building.uniqueid());
        EXPECT_TRUE(onGrid(building.gridpos(), 2))
            << building.gridpos().x() << ", " << building.gridpos().y();
        const float x = FieldLayout::CellCentre(building.gridpos().x(), building.gridpos().y()).x;
        // Both sides are conditions, so this holds in two directions: a building left of the
        // middle must be of team 1, and one to the right must not be.
        EXPECT_EQ(x < 0.0f, building.influence() == 1) << x;
    }
    EXPECT_EQ(teamsByBuilding[Sample::MatchContent::mc_BlueTurret], (std::set<std::int32_t>{1}));
    EXPECT_EQ(teamsByBuilding[Sample::MatchContent::mc_RedTurret], (std::set<std::int32_t>{2}));

    const auto traps = Messages<msg::CreateTraps_S2C>(1, msg::ID_CreateTraps_S2C);
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0].traps_size(), static_cast<int>(Sample::MatchContent::mc_Traps.size()));
    for (const msg::NetMsgTrap& trap : traps[0].traps())
        EXPECT_TRUE(onGrid(trap.gridpos(), 1)) << trap.gridpos().x() << ", " << trap.gridpos().y();
    const auto gadabouts = Messages<msg::CreateGadabouts_S2C>(1, msg::ID_CreateGadabouts_S2C);
    ASSERT_EQ(gadabouts.size(), 1u);
    for (const msg::NetMsgGadabout& gadabout : gadabouts[0].gadabouts())
    {
        EXPECT_EQ(gadabout.level(), 1);
        ids.insert(gadabout.uniqueid());
    }
    EXPECT_EQ(gadabouts[0].gadabouts_size(), static_cast<int>(Sample::MatchContent::mc_Monsters.size()));
    const auto minecarts = Messages<msg::CreateMinecarts_S2C>(1, msg::ID_CreateMinecarts_S2C);
    ASSERT_EQ(minecarts.size(), 1u);
    EXPECT_EQ(minecarts[0].minecarts_size(), 2);
    for (const msg::NetMsgMinecart& minecart : minecarts[0].minecarts())
    {
        EXPECT_EQ(minecart.position().y(), 0.0f) << "on the ground";
        EXPECT_LE(std::abs(minecart.position().x()), FieldLayout::mc_HalfSide);
        EXPECT_LE(std::abs(minecart.position().z()), FieldLayout::mc_HalfSide);
    }
    // The set drops repeats, so its size reaches the sum only if no id was given twice, neither
    // within the buildings or the monsters nor between the two.
    EXPECT_EQ(ids.size(),
              static_cast<std::size_t>(buildings[0].buildings_size() + gadabouts[0].gadabouts_size()))
        << "every unique id is given once";
    EXPECT_GE(*ids.begin(), FieldFeed::mc_FirstOwnedID);

    // Items come in timed batches, to every joined client.
    RunFor(Sample::MatchContent::mc_ItemInterval + 0.5);
    const auto items = Messages<msg::CreateItems_S2C>(1, msg::ID_CreateItems_S2C);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].items_size(), static_cast<int>(Sample::MatchContent::mc_Items.size()));
    // A batch replaces the one before on the clients, so none of its ids may name an item of that batch.
    for (const msg::NetMsgItem& item : items[1].items())
    {
        EXPECT_TRUE(std::ranges::none_of(items[0].items(), [&](const msg::NetMsgItem& before) {
            return before.uniqueid() == item.uniqueid();
        })) << item.uniqueid();
    }
    for (const msg::NetMsgItem& item : items[1].items())
    {
        EXPECT_GE(item.nodeid(), 1);
        EXPECT_LE(item.nodeid(), Sample::MatchContent::mc_ItemNodes);
    }

    // A second client gets the next player, of the other team, and a range of its own player's share; so does
    // each request.
    Connect(2);
    m_Feed.Received(2, mc_TimeRequest);
    EXPECT_EQ(m_Feed.PlayerOf(2), 2u);
    const auto second = Messages<msg::GetBulletIDRange_S2C>(2, msg::ID_GetBulletIDRange_S2C);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].userid(), 2);
    EXPECT_EQ(first.idstart(), FieldFeed::mc_FirstBulletID);
    // Shares lie one after another in the order of the players: player n starts at
    // mc_FirstBulletID + (n - 1) * BulletShare(). Player 2 therefore starts a whole share on,
    // however few ids player 1 has been granted.
    EXPECT_EQ(second[0].idstart(), FieldFeed::mc_FirstBulletID + m_Feed.BulletShare());
    EXPECT_EQ(Messages<msg::CreateItems_S2C>(2, msg::ID_CreateItems_S2C).size(), 1u) << "the current batch";

    m_Sent.clear();
    msg::GetBulletIDRange_C2S request;
    request.set_userid(1);
    request.set_idcount(500);
    Send(1, msg::ID_GetBulletIDRange_C2S, request);
    const auto granted = Messages<msg::GetBulletIDRange_S2C>(1, msg::ID_GetBulletIDRange_S2C);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].userid(), 1);
    EXPECT_EQ(granted[0].idcount(), 500u);
    // A further grant goes on where the last one ended, so the player's ids never overlap. The
    // request names 500, and the next one would start 500 later.
    EXPECT_EQ(granted[0].idstart(), first.idstart() + first.idcount());
    EXPECT_TRUE(m_Sent[2].empty());

    // A player whose client leaves is the server's again, and the next client takes it.
    m_Feed.Disconnected(1);
    Connect(3);
    m_Feed.Received(3, mc_TimeRequest);
    EXPECT_EQ(m_Feed.PlayerOf(3), 1u);
}

// No client joins here, so the server walks all units and monsters. The test follows each of them
// tick by tick against the map's blocks.
TEST_F(FieldFeedTest, UnitsAndMonstersWalkRoundTheBlocksOfTheMatchsMap)
{
    const Sample::MatchMap& map = Sample::MatchMap::Sample();
    ASSERT_GT(map.BlockedCount(), 0u);
    std::vector<std::uint32_t> walkers;
    for (std::uint32_t uniqueID = 1; uniqueID <= FieldLayout::mc_DefaultUnits; ++uniqueID)
        walkers.push_back(uniqueID);
    const std::vector<std::uint32_t> monsters = m_Feed.OwnedOf(FieldFeed::Kind::Gadabout);
    ASSERT_FALSE(monsters.empty());
    walkers.insert(walkers.end(), monsters.begin(), monsters.end());

    std::map<std::uint32_t, float> walked;
    std::map<std::uint32_t, Vector3> last;
    for (const std::uint32_t uniqueID : walkers)
        last[uniqueID] = m_Feed.PositionOf(uniqueID).value();
    // 3000 ticks of 0.01 s make half a minute. The place is looked at after each single tick,
    // since a walker that cuts the corner of a block may be inside it for only a few of them.
    for (int tick = 0; tick < 3000; ++tick)
    {
        RunFor(mc_Tick);
        for (const std::uint32_t uniqueID : walkers)
        {
            const Vector3 position = m_Feed.PositionOf(uniqueID).value();
            ASSERT_FALSE(map.IsBlocked(position)) << "walker " << uniqueID << " at " << position.x << ", "
                                                  << position.z << " after " << tick << " ticks";
            // Adds up the path and not the distance from the start, so a walker that goes to and
            // fro still counts. The 10 asked for below comes to a third of a unit a second.
            walked[uniqueID] += glm::distance(position, last[uniqueID]);
            last[uniqueID] = position;
        }
    }
    // Half a minute of walking takes every one of them well away, the slowest monster too.
    for (const std::uint32_t uniqueID : walkers)
        EXPECT_GT(walked[uniqueID], 10.0f) << "walker " << uniqueID;
}

TEST_F(FieldFeedTest, APlayerStartsWholeHoweverTheServerWoreItsUnitBefore)
{
    // Unit 1 walks and wears on the server until a client joins, or while its client is away.
    for (int second = 0;
         second < 120 && m_Feed.HealthOf(FieldLayout::mc_PlayerID) == FieldLayout::mc_HealthLimit; ++second)
        RunFor(1.0);
    ASSERT_LT(m_Feed.HealthOf(FieldLayout::mc_PlayerID), FieldLayout::mc_HealthLimit);
    Join(1);
    EXPECT_EQ(m_Feed.HealthOf(FieldLayout::mc_PlayerID), FieldLayout::mc_HealthLimit);
    Join(2);
    RunFor(1.0);
    // The other client hears that it is whole; its own client, whose health it is, hears nothing of it.
    const auto told = [this](int client) {
        std::vector<std::int32_t> healths;
        for (const auto& snapshot : Messages<msg::SyncHealths_S2C>(client, msg::ID_SyncHealths_S2C))
            for (const msg::NetMsgHealth& health : snapshot.healths())
                if (health.uniqueid() == FieldLayout::mc_PlayerID)
                    healths.push_back(health.current());
        return healths;
    };
    EXPECT_EQ(told(2), std::vector<std::int32_t>{FieldLayout::mc_HealthLimit});
    EXPECT_TRUE(told(1).empty());
    EXPECT_FALSE(Messages<msg::SyncHealths_S2C>(1, msg::ID_SyncHealths_S2C).empty()) << "it hears the rest";
}

TEST_F(FieldFeedTest, AJoiningClientHearsWhereItsPlayerStandsAndTheHealthOfEverything)
{
    // Lets the server walk unit 1 away from its start for three seconds, so that a join that sent
    // the start, and not the place where the unit is, would be noticed.
    RunFor(3.0);
    Connect(1);
    m_Feed.Received(1, mc_TimeRequest);
    const auto transforms = Messages<msg::SyncTransforms_S2C>(1, msg::ID_SyncTransforms_S2C);
    ASSERT_FALSE(transforms.empty());
    // The first transforms message holds the client's own player and nothing else, so a client can
    // place its player before it hears of anyone else.
    ASSERT_EQ(transforms[0].transforms_size(), 1);
    const msg::NetTransform& place = transforms[0].transforms(0);
    EXPECT_EQ(place.uniqueid(), 1u);
    EXPECT_EQ(Engine::Vector3(place.position().x(), place.position().y(), place.position().z()),
              m_Feed.PositionOf(1))
        << "where the server walked the unit until then";
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr(
                           fmt::format("gave client 1 the player 1 of team 1 at ({:.2f}, {:.2f}, {:.2f})",
                                       place.position().x(), place.position().y(), place.position().z()))));

    // The healths may take a few sends, before the next snapshot of those that changed.
    RunFor(0.5);
    std::map<std::uint32_t, std::int32_t> healths;
    for (const auto& snapshot : Messages<msg::SyncHealths_S2C>(1, msg::ID_SyncHealths_S2C))
    {
        // ByteSizeLong measures the body alone. The 6 are the frame's head: four bytes of length
        // and two of the id.
        EXPECT_LE(snapshot.ByteSizeLong() + 6, FieldFeed::mc_SendBudget);
        for (const msg::NetMsgHealth& health : snapshot.healths())
            healths[health.uniqueid()] = health.current();
    }
    // The map has one entry for each thing heard of, and the sum has one for each thing on the
    // field. A thing left out of the slices makes the first smaller.
    EXPECT_EQ(healths.size(), FieldLayout::mc_DefaultUnits +
                                  m_Feed.OwnedOf(FieldFeed::Kind::Building).size() +
                                  m_Feed.OwnedOf(FieldFeed::Kind::Trap).size() +
                                  m_Feed.OwnedOf(FieldFeed::Kind::Gadabout).size() +
                                  m_Feed.OwnedOf(FieldFeed::Kind::Minecart).size());
    EXPECT_EQ(healths[1], FieldLayout::mc_HealthLimit) << "its own player whole";
    // The map keeps the last health heard, so this compares the client's final picture with the
    // feed's, even if a snapshot came after the slices.
    for (const auto& [uniqueID, health] : healths)
        EXPECT_EQ(health, m_Feed.HealthOf(uniqueID)) << uniqueID;
}

/// A field of two units.
class FullFieldTest : public FieldFeedTest
{
protected:
    // With two units, one for each team, clients 1 and 2 fill the field and a third finds no unit
    // free.
    FullFieldTest() : FieldFeedTest(2) {}
};

// Follows client 3 from a full field to its join: it asks three times, is told once, and gets its
// unit through another client's leaving and not through a new request.
TEST_F(FullFieldTest, AClientThatFindsEveryUnitHeldIsToldOnceAndJoinsWhenOneIsFree)
{
    Join(1);
    Join(2);
    bool closed = false;
    // The second callback is for the feed to close the connection. Here it only sets a flag, which
    // must stay false: being full is not a reason to cut a client off.
    m_Feed.Connected(
        3, [this](Frame frame) { Got(3, std::move(frame)); }, [&closed](std::string_view) { closed = true; });
    for (int request = 0; request < 3; ++request)
    {
        m_Feed.Received(3, mc_TimeRequest);
        RunFor(1.0);
    }
    EXPECT_FALSE(closed) << "it is not read as a lost connection";
    EXPECT_FALSE(m_Feed.Admits(3));
    EXPECT_EQ(m_Feed.PlayerOf(3), 0u);
    const auto grants = Messages<msg::GetBulletIDRange_S2C>(3, msg::ID_GetBulletIDRange_S2C);
    ASSERT_EQ(grants.size(), 1u) << "told once";
    // User 0 with no ids is how a client learns that it has no player. Unit ids start at 1, so 0
    // cannot be taken for one.
    EXPECT_EQ(grants[0].userid(), 0);
    EXPECT_EQ(grants[0].idcount(), 0u);
    EXPECT_EQ(std::ranges::count_if(
                  m_Log, [](const std::string& line) { return line.find("client 3") != std::string::npos; }),
              1);
    // The time is still answered, so a waiting client can keep its clock. Healths, transforms and
    // creations are kept from it.
    for (const Sent& sent : m_Sent[3])
        EXPECT_THAT(sent.ID(), testing::AnyOf(msg::ID_GetBulletIDRange_S2C, msg::ID_SyncServerTime_S2C))
            << "it hears nothing of the match while it waits";

    // The first to leave frees a unit, which the waiting client gets at once.
    m_Sent[3].clear();
    // The whole join of client 3 takes place inside this call: nothing is received from it and no
    // tick runs before its player, grant and transforms are checked.
    m_Feed.Disconnected(2);
    EXPECT_EQ(m_Feed.PlayerOf(3), 2u);
    EXPECT_TRUE(m_Feed.Admits(3));
    const auto joined = Messages<msg::GetBulletIDRange_S2C>(3, msg::ID_GetBulletIDRange_S2C);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].userid(), 2);
    EXPECT_FALSE(Messages<msg::SyncTransforms_S2C>(3, msg::ID_SyncTransforms_S2C).empty());
}

/// The largest field that the server takes.
class BigFieldTest : public FieldFeedTest
{
protected:
    // At the largest size the healths of the field do not fit one frame of the budget, which is
    // the case that the slices are for.
    BigFieldTest() : FieldFeedTest(FieldLayout::mc_MostUnits) {}
};

TEST_F(BigFieldTest, AJoiningClientHearsEveryHealthInSlicesWithinTheBudgetAndNothingOnceItLeft)
{
    RunFor(1.0);
    Connect(1);
    m_Feed.Received(1, mc_TimeRequest);
    // Counted before any tick, so this is what the join itself costs. The remaining slices have to
    // come with later ticks.
    EXPECT_EQ(Messages<msg::SyncHealths_S2C>(1, msg::ID_SyncHealths_S2C).size(), 1u)
        << "one slice at once, however big the field";
    // One that leaves at once costs no more than that.
    Connect(2);
    m_Feed.Received(2, mc_TimeRequest);
    // Client 2 leaves with most of its slices still to come. The count taken on the next line must
    // not change in the five seconds after, so what was left for it is dropped with it.
    m_Feed.Disconnected(2);
    const std::size_t heardBeforeLeaving = m_Sent[2].size();

    RunFor(5.0);
    EXPECT_EQ(m_Sent[2].size(), heardBeforeLeaving);
    std::set<std::uint32_t> heard;
    for (const Sent& sent : m_Sent[1])
    {
        // Holds for all frames and not just the health slices, since they share the one budget.
        EXPECT_LE(sent.frame.size(), FieldFeed::mc_SendBudget);
        if (sent.ID() != msg::ID_SyncHealths_S2C)
            continue;
        const auto snapshot = sent.Decode<msg::SyncHealths_S2C>();
        for (const msg::NetMsgHealth& health : snapshot.healths())
            heard.insert(health.uniqueid());
    }
    std::set<std::uint32_t> every;
    for (std::uint32_t uniqueID = 1; uniqueID <= FieldLayout::mc_MostUnits; ++uniqueID)
        every.insert(uniqueID);
    for (const FieldFeed::Kind kind : {FieldFeed::Kind::Building, FieldFeed::Kind::Trap,
                                       FieldFeed::Kind::Gadabout, FieldFeed::Kind::Minecart})
        for (const std::uint32_t uniqueID : m_Feed.OwnedOf(kind))
            every.insert(uniqueID);
    // Equality of the sets shows that no thing is missing and that no id was sent that is not on
    // the field. The client's own player 1 is among those expected.
    EXPECT_EQ(heard, every);
}

// Starts each test with client 1 as player 1 of team 1 and client 2 as player 2 of team 2, each
// running its team's minecart. The members build reports that such clients could honestly send, so
// a test has to spoil just the one thing that it is about.
class MatchTest : public FieldFeedTest
{
protected:
    /// Long enough for a player to have run anywhere on the field: its client's first report after that is
    /// believed wherever it puts the player.
    static constexpr double mc_Settle = 10.0;

    explicit MatchTest(int units = FieldLayout::mc_DefaultUnits) : FieldFeedTest(units)
    {
        Join(1);
        Join(2);
        RunFor(mc_Settle);
        // Empties the lists but keeps the clients' entries, which Messages needs, so a test may
        // ask at once for what a client got. The log is cleared too, so the lines of the joins are
        // not counted by the tests.
        for (auto& [client, sent] : m_Sent)
            sent.clear();
        m_Log.clear();
    }

    /// A turret of team 2, in reach of player 1 where it starts.
    std::uint32_t Turret() const { return m_Feed.OwnedOf(FieldFeed::Kind::Building).back(); }

    /// What one bullet of the player's weapon deals at most, by the sample's tables.
    static constexpr float mc_Bullet = 20.0f;

    /// The first bullet id that a player's client was granted when it joined.
    std::uint32_t Bullet(std::uint32_t player) const
    {
        // Player 0 is nobody and gets 0; the unsigned subtraction below would wrap around for it.
        return player == 0 ? 0 : FieldFeed::mc_FirstBulletID + (player - 1) * m_Feed.BulletShare();
    }

    /// A bullet id that the player was granted, of a bullet that has not dealt yet: each bullet deals once.
    std::uint32_t NextBullet(std::uint32_t player) const
    {
        // Skips the first 100 ids of the grant, which leaves those near its start, as Bullet(1) or
        // mc_FirstBulletID + 3, to tests that name them. The remainder keeps the id within the
        // first grant; after mc_FirstGrant - 100 shots the ids come round again and would count as
        // spent.
        return Bullet(player) + 100 + m_Shots++ % (FieldFeed::mc_FirstGrant - 100);
    }

    /// A hit of a bullet that the user was granted.
    msg::SyncBulletHit_C2S Hit(std::int64_t userID, std::uint32_t target, float atk) const
    {
        msg::SyncBulletHit_C2S hit;
        hit.set_userid(userID);
        // Each call takes a fresh bullet. A test that needs the same bullet again has to keep the
        // message it got, as the flood of hits does.
        hit.set_verifyid(NextBullet(static_cast<std::uint32_t>(userID)));
        hit.set_hituniqueid(target);
        hit.set_atk(atk);
        return hit;
    }

    /// A health report, as its client makes it of what a bullet of player `from` dealt.
    msg::SyncAdjustHealth_C2S Adjust(std::int32_t type, std::int32_t value, std::uint32_t target,
                                     std::uint32_t from = 1) const
    {
        // Type 0 takes the value off the target's health and type 2 adds it; the value itself is
        // positive in both. `from` is the player whose bullet is named and need not be the sender:
        // a client that reports its own player's harm names the opponent's bullet.
        msg::SyncAdjustHealth_C2S message;
        message.mutable_data()->set_adjusttype(type);
        message.mutable_data()->set_adjustvalue(value);
        message.mutable_data()->set_destuniqueid(target);
        message.mutable_data()->set_srcuniqueid(NextBullet(from));
        message.mutable_data()->set_srcclassifyid(Sample::FieldContent::mc_PlayerBulletUnit);
        return message;
    }

    /// The minecart that a client runs, driven as its client drives it: at its level's speed, reported once a
    /// second, to `to`.
    void Drive(int client, std::uint32_t minecart, const Engine::Vector3& to)
    {
        Engine::Vector3 at = m_Feed.PositionOf(minecart).value_or(to);
        at.y = 0.0f;
        for (;;)
        {
            const Engine::Vector3 way = to - at;
            const float left = glm::length(way);
            const float step = Sample::MatchContent::mc_MinecartSpeed;
            // The last step lands on `to` itself and not past it. With a speed of 2 and 5 to go,
            // the reports say 2, 4 and 5. The division is reached only when `left` is greater than
            // `step`, so a minecart that is there already does not divide by zero.
            at = left <= step ? to : at + way * (step / left);
            // The second passes before the report, so the feed has seen enough time for the
            // distance when it judges the move.
            RunFor(1.0);
            Send(client, msg::ID_SyncTransforms_C2S, Report(minecart, at.x, 0.0f, at.z));
            if (left <= step)
                return;
        }
    }

    /// The minecart that a client runs, driven to the mine, mining there as long as `ore` takes at its
    /// level's rate, and driven to the factory: loaded and ready to unload.
    void Load(int client, std::int32_t ore = mc_CartLoad)
    {
        for (const std::uint32_t minecart : m_Feed.OwnedOf(FieldFeed::Kind::Minecart))
        {
            // The minecart is found by who runs it and not by its team, as it may have been handed
            // on to another client.
            if (m_Feed.RunnerOf(minecart) != m_Feed.PlayerOf(client))
                continue;
            Drive(client, minecart, mc_Mine);
            // The load grows with the time spent at the mine: 50 ore at 5 a second takes 10 s. A
            // shorter stay would leave the minecart with less than a test may go on to report.
            RunFor(static_cast<double>(ore) / mc_MiningRate);
            Drive(client, minecart, mc_Factory + Engine::Vector3(0.5f, 0.0f, 0.0f));
            return;
        }
        ADD_FAILURE() << "client " << client << " runs no minecart";
    }

    /// What a minecart of level 1 carries, and mines a second, by the minecart table.
    static constexpr std::int32_t mc_CartLoad = 50;
    static constexpr double mc_MiningRate = 5.0;
    static constexpr Engine::Vector3 mc_Mine =
        FieldLayout::CellCentre(Sample::FieldContent::mc_MineCellX, Sample::FieldContent::mc_MineCellY);

    /// Where a unit or monster stands, or the middle of the cell of a building or trap that the server
    /// placed.
    Engine::Vector3 Place(std::uint32_t uniqueID) const
    {
        // Walking and driven things have a position in the feed. Buildings and traps do not, so
        // their cell is looked up below.
        if (const std::optional<Engine::Vector3> position = m_Feed.PositionOf(uniqueID))
            return *position;
        const std::vector<std::uint32_t> buildings = m_Feed.OwnedOf(FieldFeed::Kind::Building);
        const std::vector<std::uint32_t> traps = m_Feed.OwnedOf(FieldFeed::Kind::Trap);
        const auto cell = [](const Sample::MatchContent::Placed& placed) {
            return FieldLayout::CellCentre(placed.gridX, placed.gridY);
        };
        // The n-th building in OwnedOf is taken to be the n-th row of the table, and the traps go
        // the same way. This holds for what was placed when the field opened and is not meant for
        // things that were built anew since.
        for (std::size_t index = 0; index < buildings.size(); ++index)
            if (buildings[index] == uniqueID)
                return cell(Sample::MatchContent::mc_Buildings[index]);
        for (std::size_t index = 0; index < traps.size(); ++index)
            if (traps[index] == uniqueID)
                return cell(Sample::MatchContent::mc_Traps[index]);
        ADD_FAILURE() << uniqueID << " stands nowhere";
        return Engine::Vector3(0.0f);
    }

    /// The client's player steps beside the target and hits it with a bullet at a time until it falls.
    void Fell(int client, std::uint32_t target, std::int32_t health)
    {
        const Engine::Vector3 at = Place(target);
        const std::uint32_t player = m_Feed.PlayerOf(client);
        // One unit beside the target is within any weapon's reach. The move has to be believed for
        // the hits to count, so enough time must have passed for the player to run there, as
        // mc_Settle gives it before a test begins.
        Send(client, msg::ID_SyncTransforms_C2S, Report(player, at.x + 1.0f, 0.0f, at.z));
        // Rounds up, so that what is left over gets a hit of its own: a health of 50 at 20 a
        // bullet takes 3 hits, where rounding down would leave the target standing with 10.
        const int hits = static_cast<int>(std::ceil(static_cast<float>(health) / mc_Bullet));
        for (int hit = 0; hit < hits; ++hit)
            Send(client, msg::ID_SyncBulletHit_C2S, Hit(player, target, mc_Bullet));
    }

    /// The bullets that the fixture's hits and health reports used so far.
    mutable std::uint32_t m_Shots = 0;

    /// Where the minecarts unload, by the mine factory table's first row.
    static constexpr Engine::Vector3 mc_Factory = FieldLayout::CellCentre(6, 20);

    static msg::OreIncrease_C2S Ore(std::uint32_t userID, std::uint32_t influence, std::int32_t ore)
    {
        msg::OreIncrease_C2S message;
        message.set_userid(userID);
        message.set_influence(influence);
        message.set_orenumber(ore);
        return message;
    }

    static msg::OccupyFlag_C2S Take(std::uint32_t flagUniqueID, std::uint32_t userID, std::uint32_t influence)
    {
        msg::OccupyFlag_C2S message;
        message.set_flaguniqueid(flagUniqueID);
        message.set_userid(userID);
        message.set_influence(influence);
        return message;
    }

    /// The player of a client stands at a flag, as its transform reports say.
    void StandAt(int client, std::size_t flag, float offset = 0.0f)
    {
        // The offset goes along x alone, and either sign may be used, so two players can stand on
        // opposite sides of one flag.
        const Engine::Vector3 at = FieldLayout::mc_Flags[flag].Position();
        Send(client, msg::ID_SyncTransforms_C2S, Report(m_Feed.PlayerOf(client), at.x + offset, at.y, at.z));
    }

    /// The health that the snapshots since the last clear carried last for a unique id.
    std::optional<msg::NetMsgHealth> Snapshot(int client, std::uint32_t uniqueID) const
    {
        // Goes through all snapshots and keeps the last match. Empty means that none of them named
        // the id, which is how tests check that a client is not told about its own player.
        std::optional<msg::NetMsgHealth> last;
        for (const auto& snapshot : Messages<msg::SyncHealths_S2C>(client, msg::ID_SyncHealths_S2C))
            for (const msg::NetMsgHealth& health : snapshot.healths())
                if (health.uniqueid() == uniqueID)
                    last = health;
        return last;
    }
};

TEST_F(MatchTest, AHitLowersTheHealthThatTheNextSnapshotCarries)
{
    const std::uint32_t turret = Turret();
    msg::SyncBulletHit_C2S hit = Hit(1, turret, 10.0f);
    hit.set_increase(0.5f);
    Send(1, msg::ID_SyncBulletHit_C2S, hit);
    // The increase is a share on top of the attack: 10 * (1 + 0.5) = 15.
    EXPECT_EQ(m_Feed.HealthOf(turret), Sample::MatchContent::mc_BuildingHealth - 15);
    const auto relayed = Messages<msg::SyncBulletHit_S2C>(2, msg::ID_SyncBulletHit_S2C);
    ASSERT_EQ(relayed.size(), 1u) << "the other client sees the hit";
    EXPECT_EQ(relayed[0].hituniqueid(), turret);
    EXPECT_EQ(relayed[0].verifyid(), hit.verifyid());
    // The hitter's own field has shown the hit already, so relaying it back would show it twice.
    EXPECT_TRUE(Messages<msg::SyncBulletHit_S2C>(1, msg::ID_SyncBulletHit_S2C).empty());

    RunFor(1.0);
    for (const int client : {1, 2})
    {
        const std::optional<msg::NetMsgHealth> health = Snapshot(client, turret);
        ASSERT_TRUE(health.has_value());
        EXPECT_EQ(health->current(), Sample::MatchContent::mc_BuildingHealth - 15);
        EXPECT_EQ(health->limit(), Sample::MatchContent::mc_BuildingHealth);
    }

    // A unit that falls shows 0, then stands up again whole.
    const Engine::Vector3 target = *m_Feed.PositionOf(8);
    // Unit 8 is of the other team and the server walks it. The player has to be near it, or its
    // reports would be refused as out of reach.
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, target.x + 1.0f, 0.0f, target.z));
    // The loop sends a report for each 20 of health, ten for the 200 of a whole unit, each with a
    // bullet of its own. No tick runs in between, so the unit does not walk out of reach or get
    // worn meanwhile.
    for (int report = 0; report * mc_Bullet < FieldLayout::mc_HealthLimit; ++report)
        Send(1, msg::ID_SyncAdjustHealth_C2S, Adjust(0, static_cast<std::int32_t>(mc_Bullet), 8));
    // Dropped so that the snapshot read below is one sent after the fall.
    m_Sent.clear();
    RunFor(1.0);
    ASSERT_TRUE(Snapshot(2, 8).has_value());
    EXPECT_EQ(Snapshot(2, 8)->current(), 0);
    const Engine::Vector3 fallen = *m_Feed.PositionOf(8);
    RunFor(2.0);
    EXPECT_EQ(*m_Feed.PositionOf(8), fallen) << "a fallen unit does not walk";
    m_Sent.clear();
    // Three seconds have already passed since the fall, so the delay is surely over by the end.
    // The first health sent in that time must be the full one, and not 0 again or something in
    // between.
    RunFor(FieldFeed::mc_ReviveDelay);
    std::vector<std::int32_t> after;
    for (const auto& snapshot : Messages<msg::SyncHealths_S2C>(2, msg::ID_SyncHealths_S2C))
        for (const msg::NetMsgHealth& health : snapshot.healths())
            if (health.uniqueid() == 8)
                after.push_back(health.current());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), FieldLayout::mc_HealthLimit) << "it stands up whole";
}

TEST_F(MatchTest, WhatTheServerOwnsFallsToHitsAndIsBuiltAnew)
{
    const std::uint32_t monster = m_Feed.OwnedOf(FieldFeed::Kind::Gadabout).front();
    const std::uint32_t trap = m_Feed.OwnedOf(FieldFeed::Kind::Trap).front();
    m_Sent.clear();
    Fell(1, monster, Sample::MatchContent::mc_GadaboutHealth);
    // The first trap is of team 1, so player 2 has to strike it: a hit on one's own team is
    // refused.
    Fell(2, trap, Sample::MatchContent::mc_TrapHealth);
    for (const int client : {1, 2})
    {
        const auto gone = Messages<msg::DestroyGadabouts_S2C>(client, msg::ID_DestroyGadabouts_S2C);
        ASSERT_EQ(gone.size(), 1u);
        EXPECT_EQ(gone[0].gadabouts(0), monster);
        EXPECT_EQ(Messages<msg::DestroyTraps_S2C>(client, msg::ID_DestroyTraps_S2C).size(), 1u);
    }
    // What the server owns has no health at all once it is destroyed, unlike a unit, which stays
    // on the field with 0.
    EXPECT_FALSE(m_Feed.HealthOf(monster).has_value());
    RunFor(5.0);
    for (const auto& message : Messages<msg::SyncTransforms_S2C>(1, msg::ID_SyncTransforms_S2C))
        for (const msg::NetTransform& transform : message.transforms())
            EXPECT_NE(transform.uniqueid(), monster) << "a fallen monster is no longer sent";

    m_Sent.clear();
    RunFor(FieldFeed::mc_RespawnDelay);
    const auto born = Messages<msg::CreateGadabouts_S2C>(2, msg::ID_CreateGadabouts_S2C);
    ASSERT_EQ(born.size(), 1u);
    ASSERT_EQ(born[0].gadabouts_size(), 1);
    // What is built anew gets a new id. A late report about the old one therefore finds no target
    // and cannot harm the new monster.
    EXPECT_NE(born[0].gadabouts(0).uniqueid(), monster);
    EXPECT_EQ(m_Feed.HealthOf(born[0].gadabouts(0).uniqueid()), Sample::MatchContent::mc_GadaboutHealth);
    EXPECT_EQ(Messages<msg::CreateTraps_S2C>(1, msg::ID_CreateTraps_S2C).size(), 1u);
    EXPECT_EQ(m_Feed.OwnedOf(FieldFeed::Kind::Gadabout).size(), Sample::MatchContent::mc_Monsters.size());
}

TEST_F(MatchTest, OreReportsAddToTheirTeamsStore)
{
    Load(1);
    Send(1, msg::ID_OreIncrease_C2S, Ore(1, 1, 25));
    // The minecart has to be loaded again before the second report: unloading uses up what it
    // brought, and ore without a new visit to the mine is refused. The store adds up to 25 + 5 =
    // 30, and team 2's 7 are kept apart.
    Load(1);
    Send(1, msg::ID_OreIncrease_C2S, Ore(1, 1, 5));
    Load(2);
    Send(2, msg::ID_OreIncrease_C2S, Ore(2, 2, 7));
    EXPECT_EQ(m_Feed.OreOf(1), 30);
    EXPECT_EQ(m_Feed.OreOf(2), 7);
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr("FieldFeed took 5 ore for team 1, 30 in all")));
}

TEST_F(MatchTest, AFloodOfAnyKindOfReportReachesTheOthersNoFasterThanItsRateAndIsLoggedOnceASecond)
{
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, 3.0f, 4.0f));
    Send(2, msg::ID_SyncTransforms_C2S, Report(2, -5.0f, 2.0f));
    msg::SyncWeaponUnit_C2S shot;
    shot.set_unitid(Sample::FieldContent::mc_PlayerBulletUnit);
    shot.set_userid(1);
    msg::SyncBulletUnit_C2S bullet;
    bullet.mutable_unit()->set_ownerid(1);
    msg::SyncHitHint_C2S hint;
    hint.mutable_data()->set_ownerid(1);
    struct Case
    {
        std::string name;
        NetBytes frame;
        msg::MsgKernelID relayed;
        /// What passes of a burst, and then each second; a hit's bullet deals once, however often it is sent.
        int burst = 40;
        int perSecond = 20;
    };
    // Encodes a message into a frame once. The floods send those same bytes over and over, which
    // is why the hits all name one bullet.
    const auto frame = [](msg::MsgKernelID id, const auto& message) {
        return NetDataWrapper::Encode(static_cast<std::uint16_t>(id), message);
    };
    // The hits stand out: all 500 are of one bullet, so one passes and no later second lets
    // another through. The other kinds keep the defaults, 40 at once and then 20 a second.
    const std::vector<Case> cases = {
        {"hits", frame(msg::ID_SyncBulletHit_C2S, Hit(1, 2, 1.0f)), msg::ID_SyncBulletHit_S2C, 1, 0},
        {"shots", frame(msg::ID_SyncWeaponUnit_C2S, shot), msg::ID_SyncWeaponUnit_S2C},
        {"bullets", frame(msg::ID_SyncBulletUnit_C2S, bullet), msg::ID_SyncBulletUnits_S2C},
        {"hit hints", frame(msg::ID_SyncHitHint_C2S, hint), msg::ID_SyncHitHint_S2C},
    };
    for (const Case& flood : cases)
    {
        SCOPED_TRACE(flood.name);
        const auto relayed = [&] {
            return std::ranges::count_if(m_Sent[2],
                                         [&](const Sent& sent) { return sent.ID() == flood.relayed; });
        };
        // Starts a new second of the log, so the refusals of this flood get a line and are not
        // counted under the flood before.
        RunFor(FieldFeed::mc_LogInterval + mc_Tick);
        m_Sent.clear();
        m_Log.clear();
        // A burst passes whole; what comes past it in the same instant is refused, with one line for all.
        for (int report = 0; report < 500; ++report)
            m_Feed.Received(1, *flood.frame);
        // Checked before any tick, so what passed did so on the burst alone: 40 of the 500 for
        // most cases, and 1 for the hits.
        EXPECT_EQ(relayed(), flood.burst);
        EXPECT_EQ(std::ranges::count_if(m_Log,
                                        [](const std::string& line) {
                                            return line.find("FieldFeed refused") != std::string::npos;
                                        }),
                  1);
        // From then on no more than the rate a second.
        m_Sent.clear();
        for (int second = 0; second < 3; ++second)
        {
            // Each second gives back 20 reports, and the 500 that follow use them up. Three
            // seconds make 60; the tolerance of 2 covers a budget that is partly refilled at the
            // edges.
            RunFor(1.0);
            for (int report = 0; report < 500; ++report)
                m_Feed.Received(1, *flood.frame);
        }
        EXPECT_NEAR(static_cast<double>(relayed()), 3.0 * flood.perSecond, 2.0);
    }
}

// Goes through the feed's rows one at a time. For each it measures what a single report does, then
// floods, and compares the sum with what the row's rate allows. A row without a case below fails,
// so a new kind of message needs its flood here.
TEST_F(MatchTest, EveryKindOfMessageIsBoundedByItsRowWhateverItsSenderFloods)
{
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, 3.0f, 4.0f));
    Send(2, msg::ID_SyncTransforms_C2S, Report(2, -5.0f, 2.0f));
    const std::uint32_t turret = Turret();
    // A slow trap of team 2, which player 1 sets off.
    const std::uint32_t trap = m_Feed.OwnedOf(FieldFeed::Kind::Trap)[2];
    msg::GetBulletIDRange_C2S request;
    request.set_userid(1);
    request.set_idcount(10);
    msg::SyncWeaponUnit_C2S shot;
    shot.set_unitid(Sample::FieldContent::mc_PlayerBulletUnit);
    shot.set_userid(1);
    msg::SyncChangeWeapon_C2S change;
    change.set_userid(1);
    change.set_weaponid(Sample::FieldContent::mc_PlayerWeapon);
    msg::SyncTrapState_C2S spring;
    spring.set_trapuniqueid(trap);
    spring.set_targetuserid(1);
    msg::SyncBulletUnit_C2S bullet;
    bullet.mutable_unit()->set_ownerid(1);
    msg::SyncBuildingBehavior_C2S event;
    event.mutable_behavior()->set_buildinguniqueid(turret);
    event.mutable_behavior()->set_eventtype(1);
    msg::SyncHitHint_C2S hint;
    hint.mutable_data()->set_ownerid(1);
    msg::UpgradeMinecart_C2S upgrade;
    upgrade.set_ownerid(1);
    upgrade.set_influence(1);
    upgrade.set_level(2);
    msg::FactorySwitch_C2S factory;
    factory.set_userid(1);
    const auto frame = [](msg::MsgKernelID id, const auto& message) {
        const NetBytes bytes = NetDataWrapper::Encode(static_cast<std::uint16_t>(id), message);
        return Frame(bytes->begin(), bytes->end());
    };
    // A report of each kind that the feed takes from client 1, and what it did that client 2 or the log can
    // see: what the feed sent either client but its own walk, health snapshots and items, and its record of
    // what reaches nobody.
    const auto frames = [this] {
        double count = 0.0;
        for (const int client : {1, 2})
            for (const Sent& sent : m_Sent[client])
            {
                if (sent.ID() == msg::ID_SyncTransforms_S2C)
                {
                    const auto transforms = sent.Decode<msg::SyncTransforms_S2C>();
                    // Counts entries about unit 1 and not frames, because the feed's own walk
                    // sends transforms of other units all the time, and those say nothing about
                    // the flood.
                    count += static_cast<double>(
                        std::ranges::count(transforms.transforms(), 1u, &msg::NetTransform::uniqueid));
                }
                else if (sent.ID() != msg::ID_SyncHealths_S2C && sent.ID() != msg::ID_CreateItems_S2C)
                    count += 1.0;
            }
        return count;
    };
    struct Case
    {
        Frame frame;
        // Returns a running total, for the sake of taking differences: the loop reads it before
        // the first report, after it, and after the flood. For most kinds it counts frames, for
        // healths it is what the turret lost, and for ore the team's store.
        std::function<double()> effects;
        /// What makes the report one that its sender could have sent, where it needs more than the match.
        std::function<void()> ready;
        /// Whether one report of the kind is taken: a kind that no client of the match sends is refused.
        bool taken = true;
    };
    // The messages are built as true ones, so a kind is refused for its rate and not for its
    // content. The hit deals 0.001, and the health report takes 1 at a time.
    const std::map<std::uint16_t, Case> cases = {
        {msg::ID_GetBulletIDRange_C2S, {frame(msg::ID_GetBulletIDRange_C2S, request), frames}},
        {msg::ID_SyncWeaponUnit_C2S, {frame(msg::ID_SyncWeaponUnit_C2S, shot), frames}},
        {msg::ID_SyncChangeWeapon_C2S, {frame(msg::ID_SyncChangeWeapon_C2S, change), frames}},
        {msg::ID_SyncBulletHit_C2S, {frame(msg::ID_SyncBulletHit_C2S, Hit(1, 2, 0.001f)), frames}},
        {msg::ID_SyncServerTime_C2S, {mc_TimeRequest, frames}},
        {msg::ID_SyncTransforms_C2S, {frame(msg::ID_SyncTransforms_C2S, Report(1, 3.0f, 4.0f)), frames}},
        {msg::ID_SyncTrapState_C2S,
         {frame(msg::ID_SyncTrapState_C2S, spring), frames,
          [this, trap] {
              // A trap springs only for a player that stands on it, so player 1 is moved there
              // just before the flood of this kind.
              const Engine::Vector3 at = Place(trap);
              Send(1, msg::ID_SyncTransforms_C2S, Report(1, at.x, 0.0f, at.z));
          }}},
        {msg::ID_SyncAdjustHealth_C2S,
         {frame(msg::ID_SyncAdjustHealth_C2S, Adjust(0, 1, turret)),
          [this, turret] {
              return static_cast<double>(Sample::MatchContent::mc_BuildingHealth -
                                         m_Feed.HealthOf(turret).value_or(0));
          }}},
        {msg::ID_SyncBulletUnit_C2S, {frame(msg::ID_SyncBulletUnit_C2S, bullet), frames}},
        {msg::ID_SyncBuildingBehavior_C2S, {frame(msg::ID_SyncBuildingBehavior_C2S, event), frames}},
        {msg::ID_SyncHitHint_C2S, {frame(msg::ID_SyncHitHint_C2S, hint), frames}},
        {msg::ID_UpgradeMinecart_C2S, {frame(msg::ID_UpgradeMinecart_C2S, upgrade), frames, {}, false}},
        {msg::ID_FactorySwitch_C2S, {frame(msg::ID_FactorySwitch_C2S, factory), frames, {}, false}},
        {msg::ID_OreIncrease_C2S,
         {frame(msg::ID_OreIncrease_C2S, Ore(1, 1, 1)),
          [this] { return static_cast<double>(m_Feed.OreOf(1)); }, [this] { Load(1); }}},
        {msg::ID_OccupyFlag_C2S,
         {frame(msg::ID_OccupyFlag_C2S, Take(Sample::FieldContent::mc_FirstFlagID, 1, 1)), frames}},
    };
    // Far more than any kind's burst, in an instant, and then every second for three.
    constexpr int flood = 500;
    constexpr int seconds = 3;
    for (const FieldFeed::MessageKind& kind : FieldFeed::Kinds())
    {
        SCOPED_TRACE(fmt::format("{} ({})", kind.what, kind.id));
        const auto found = cases.find(kind.id);
        if (found == cases.end())
        {
            ADD_FAILURE() << "no flood of this kind";
            continue;
        }
        // Waits before making the case ready, since some cases send reports of their own that need
        // a fresh second.
        RunFor(FieldFeed::mc_LogInterval + mc_Tick);
        if (found->second.ready)
            found->second.ready();
        m_Sent.clear();
        const double before = found->second.effects();
        m_Feed.Received(1, found->second.frame);
        // The effect of one report is measured and not assumed, because a kind may send several
        // frames for one report, to both clients for example. The bound below scales with it.
        const double one = found->second.effects() - before;
        if (!found->second.taken)
        {
            for (int report = 0; report < flood; ++report)
                m_Feed.Received(1, found->second.frame);
            // Transforms, healths and items are left out because the feed sends those by itself,
            // whatever client 1 does.
            EXPECT_TRUE(std::ranges::none_of(m_Sent[2], [](const Sent& sent) {
                return sent.ID() != msg::ID_SyncTransforms_S2C && sent.ID() != msg::ID_SyncHealths_S2C &&
                       sent.ID() != msg::ID_CreateItems_S2C;
            })) << "the kind is refused, and nobody else hears of it";
            continue;
        }
        EXPECT_GT(one, 0.0) << "the report is taken";
        for (int second = 0; second <= seconds; ++second)
        {
            for (int report = 0; report < flood; ++report)
                m_Feed.Received(1, found->second.frame);
            // Four floods with a second after each of the first three and none after the last, so
            // three seconds of refill are used up and none is left over unmeasured.
            RunFor(second < seconds ? 1.0 : 0.0);
        }
        const double effects = found->second.effects() - before;
        if (kind.rate)
            EXPECT_LE(effects, one * (kind.rate->burst + kind.rate->perSecond * seconds + 1.0));
        else if (kind.id == msg::ID_SyncTransforms_C2S)
            EXPECT_LE(effects, seconds / FieldFeed::mc_RelayInterval + 2.0) << "the relay bounds the moves";
        else
            EXPECT_TRUE(std::ranges::none_of(m_Sent[2], [](const Sent& sent) {
                return sent.ID() != msg::ID_SyncTransforms_S2C && sent.ID() != msg::ID_SyncHealths_S2C &&
                       sent.ID() != msg::ID_CreateItems_S2C;
            })) << "a kind without a rate is answered to its sender alone";
    }
}

// Shows what a budget belongs to: the shots' budget to the player's unit and not to the
// connection, and the events' budget to the single building.
TEST_F(MatchTest, APlayersBudgetsHoldAcrossItsConnectionsAndBuildingsCountApart)
{
    const auto shotsHeardBy = [this](int client) {
        return Messages<msg::SyncWeaponUnit_S2C>(client, msg::ID_SyncWeaponUnit_S2C).size();
    };
    const auto shots = [this](int client) {
        msg::SyncWeaponUnit_C2S shot;
        shot.set_unitid(Sample::FieldContent::mc_PlayerBulletUnit);
        // The shot names user 1 whichever client sends it. Client 3 may send it later, as it plays
        // unit 1 by then.
        shot.set_userid(1);
        for (int report = 0; report < 100; ++report)
            Send(client, msg::ID_SyncWeaponUnit_C2S, shot);
    };
    m_Sent.clear();
    shots(1);
    ASSERT_EQ(shotsHeardBy(2), 40u) << "a whole burst";

    // Client 1 leaves, and comes back a while later as client 3, which plays its unit again: coming and going
    // buys nothing, and the unit's budget does not fill while no client plays it.
    m_Feed.Disconnected(1);
    // At 20 a second, five seconds would fill the burst of 40 again. That nothing passes at first
    // shows that the time without a client did not count.
    RunFor(5.0);
    Join(3);
    ASSERT_EQ(m_Feed.PlayerOf(3), 1u);
    m_Sent[2].clear();
    shots(3);
    EXPECT_EQ(shotsHeardBy(2), 0u);
    RunFor(0.5);
    shots(3);
    // Half a second at 20 a second gives back 10, now that a client plays the unit.
    EXPECT_NEAR(static_cast<double>(shotsHeardBy(2)), 10.0, 1.0)
        << "what the rate gave back in half a second";

    // Each building's events count for that building alone: a client that reports for all of them may
    // send a burst for each.
    m_Sent.clear();
    const std::vector<std::uint32_t> buildings = m_Feed.OwnedOf(FieldFeed::Kind::Building);
    for (const std::uint32_t building : buildings)
    {
        msg::SyncBuildingBehavior_C2S event;
        event.mutable_behavior()->set_buildinguniqueid(building);
        event.mutable_behavior()->set_eventtype(1);
        for (int report = 0; report < 100; ++report)
            Send(2, msg::ID_SyncBuildingBehavior_C2S, event);
    }
    // Client 2 sends 100 events for each building, and 40 pass for each. With one budget for them
    // all, only the first building's would have passed.
    EXPECT_EQ(Messages<msg::SyncBuildingBehaviors_S2C>(3, msg::ID_SyncBuildingBehaviors_S2C).size(),
              40u * buildings.size());
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr(
                           fmt::format("it sends more than 20 a second about {}", buildings.front()))));
}

TEST_F(MatchTest, AReportLargerThanItsKindHoldsIsRefusedUnreadAndOneAtItsLongestIsTaken)
{
    // Transforms of the player at its place, 1500 to the frame, and a bullet id request padded with an
    // unknown field: each far larger than any the clients send.
    msg::SyncTransforms_C2S many;
    for (int copy = 0; copy < 1500; ++copy)
        *many.add_transforms() = Report(1, -8.0f, 0.0f).transforms(0);
    msg::GetBulletIDRange_C2S padded;
    padded.set_userid(1);
    padded.set_idcount(10);
    // An unknown field is valid on the wire, so this request would parse and be granted. Its size
    // is the one thing that can be held against it.
    padded.GetReflection()->MutableUnknownFields(&padded)->AddLengthDelimited(99, std::string(60'000, 'x'));
    m_Sent.clear();
    m_Log.clear();
    const std::size_t reported = m_Feed.ReportedTransforms();
    Send(1, msg::ID_SyncTransforms_C2S, many);
    // ReportedTransforms counts the entries that the feed has looked at. Its standing still shows
    // that the frame was refused before its list was gone through, so the cost of a huge frame
    // does not grow with its entries.
    EXPECT_EQ(m_Feed.ReportedTransforms(), reported) << "no transform of the frame is read";
    // Lets the log's second pass, so the refusal of the next frame gets its own line and is not
    // folded into a count.
    RunFor(FieldFeed::mc_LogInterval + mc_Tick);
    Send(1, msg::ID_GetBulletIDRange_C2S, padded);
    EXPECT_TRUE(Messages<msg::GetBulletIDRange_S2C>(1, msg::ID_GetBulletIDRange_S2C).empty());
    EXPECT_THAT(m_Log,
                testing::Contains(testing::HasSubstr("FieldFeed refused transforms from client 1: it is")));
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr("a report of its kind holds at most")));

    // A frame of the player's and its minecart's moves, each twice, with every number at its longest, and a
    // request with every field at its longest, are within their kinds.
    const std::uint32_t minecart = m_Feed.OwnedOf(FieldFeed::Kind::Minecart).front();
    ASSERT_EQ(m_Feed.RunnerOf(minecart), 1u);
    msg::SyncTransforms_C2S longest;
    for (int copy = 0; copy < FieldFeed::mc_MovesAFrame; ++copy)
    {
        msg::NetTransform& transform = *longest.add_transforms();
        // Takes turns between the player and the minecart that its client runs, so every entry is
        // one that client 1 may report and none is refused for its unit.
        transform = Report(copy % 2 == 0 ? 1 : minecart, -8.0f, 0.0f).transforms(0);
        transform.mutable_rotation()->set_x(0.001f);
        transform.mutable_rotation()->set_y(0.001f);
        transform.mutable_rotation()->set_z(0.001f);
        transform.mutable_position()->set_z(0.5f);
    }
    msg::GetBulletIDRange_C2S widest;
    // The smallest 64-bit number takes ten bytes and the largest 32-bit ones five, the longest
    // that these fields can be. The request still has to be refused, but because of the user it
    // names, which shows that it was read.
    widest.set_userid(std::numeric_limits<std::int64_t>::min());
    widest.set_idcount(std::numeric_limits<std::uint32_t>::max());
    widest.set_idmax(std::numeric_limits<std::uint32_t>::max());
    m_Log.clear();
    RunFor(FieldFeed::mc_LogInterval + mc_Tick);
    Send(1, msg::ID_SyncTransforms_C2S, longest);
    EXPECT_EQ(m_Feed.ReportedTransforms(), reported + FieldFeed::mc_MovesAFrame);
    RunFor(FieldFeed::mc_LogInterval + mc_Tick);
    Send(1, msg::ID_GetBulletIDRange_C2S, widest);
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr("it names user")))
        << "read, and refused for what it says";
    // Neither of the two frames may be refused for its size. This looks at the whole log since the
    // clear, so it covers both.
    EXPECT_THAT(m_Log, testing::Not(testing::Contains(testing::HasSubstr("holds at most"))));
}

// Complements the limit on bytes: small entries could pack many into a frame that is within its
// size. The number of entries is checked on its own, from one too many up to a hundred.
TEST_F(MatchTest, AReportWithMoreEntriesThanItsKindHoldsIsRefusedWholeHoweverSmallTheyAre)
{
    // Bare entries, the smallest a list can hold, fit a frame's bytes by the dozen; so do short reports of
    // the player's own moves.
    const msg::NetTransform own = Report(1, -8.0f, 0.0f).transforms(0);
    const struct
    {
        int entries;
        bool bare;
    } cases[] = {{FieldFeed::mc_MovesAFrame + 1, true},
                 {52, true},
                 {104, true},
                 {FieldFeed::mc_MovesAFrame + 1, false}};
    for (const auto& [entries, bare] : cases)
    {
        SCOPED_TRACE(fmt::format("{} {} entries", entries, bare ? "bare" : "own"));
        msg::SyncTransforms_C2S many;
        for (int entry = 0; entry < entries; ++entry)
            *many.add_transforms() = bare ? msg::NetTransform{} : own;
        m_Log.clear();
        RunFor(FieldFeed::mc_LogInterval + mc_Tick);
        const std::size_t reported = m_Feed.ReportedTransforms();
        Send(1, msg::ID_SyncTransforms_C2S, many);
        EXPECT_EQ(m_Feed.ReportedTransforms(), reported) << "no transform of the frame is read";
        EXPECT_THAT(m_Log,
                    testing::ElementsAre(testing::HasSubstr(fmt::format(
                        "FieldFeed refused transforms from client 1: a list of it holds {} entries, and a "
                        "report of its kind holds at most {}",
                        entries, FieldFeed::mc_MovesAFrame))));
    }
    // As many as its kind holds are read.
    msg::SyncTransforms_C2S most;
    for (int entry = 0; entry < FieldFeed::mc_MovesAFrame; ++entry)
        *most.add_transforms() = own;
    const std::size_t reported = m_Feed.ReportedTransforms();
    Send(1, msg::ID_SyncTransforms_C2S, most);
    // At exactly the limit all entries are read, which pins the bound from the other side:
    // mc_MovesAFrame passes and one more does not.
    EXPECT_EQ(m_Feed.ReportedTransforms(), reported + FieldFeed::mc_MovesAFrame);
}

TEST_F(MatchTest, ClientsThatComeAndGoOrFindNoUnitFreeFillAtMostAFewLinesASecond)
{
    const auto count = [this](std::string_view text) {
        return std::ranges::count_if(m_Log,
                                     [&](const std::string& line) { return line.find(text) != line.npos; });
    };
    // A client that joins and leaves as fast as it connects: the first few joins have a line each, the rest
    // are counted in the line that comes once their second is over.
    m_Log.clear();
    constexpr int cycles = 50;
    for (int client = 10; client < 10 + cycles; ++client)
    {
        // All fifty joins happen without a tick, so they fall into one second of the log. Each
        // client gets the unit that the one before has just left.
        Join(client);
        m_Feed.Disconnected(client);
    }
    const int joins = Sample::BoundedLog::RowOf(Sample::PeerLine::Join).lines;
    EXPECT_EQ(count("the player"), joins);
    EXPECT_LE(count("the minecart"), Sample::BoundedLog::RowOf(Sample::PeerLine::Minecart).lines);
    RunFor(FieldFeed::mc_LogInterval + mc_Tick);
    // What the second did not show is told in one line: with 5 lines a second for joins it would
    // count 45 of the 50. Joins are counted without clients, so the line does not say from how
    // many they came.
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr(
                           fmt::format("(the last of {} like it since the last line)", cycles - joins))));

    // Clients that find every unit held fill a few lines of refusals a second, however many they are: the
    // first of the second name their clients, and one line counts the rest.
    for (int client = 100; client < 100 + FieldLayout::mc_DefaultUnits - 2; ++client)
        Join(client);
    ASSERT_EQ(count("every unit is held by a client"), 0);
    m_Log.clear();
    constexpr int waiting = 40;
    for (int client = 200; client < 200 + waiting; ++client)
        Join(client);
    const int refusals = Sample::BoundedLog::RowOf(Sample::PeerLine::Refused).lines;
    EXPECT_EQ(count("every unit is held by a client"), refusals);
    EXPECT_EQ(count("client 200:"), 1);
    RunFor(FieldFeed::mc_LogInterval + mc_Tick);
    ASSERT_EQ(count("every unit is held by a client"), refusals + 1);
    EXPECT_THAT(m_Log, testing::Contains(
                           testing::HasSubstr(fmt::format("(the last of {0} like it, from {0} clients, since "
                                                          "the last line)",
                                                          waiting - refusals))));
}

// A test of the whole log under an ordinary full load: nobody floods, yet sixty clients together
// cause far more lines than the log may write.
TEST_F(FieldFeedTest, SixtyClientsWithinTheirRatesAndEachRefusedOnceASecondWriteNoMoreThanTheFieldsBound)
{
    constexpr int clients = 60;
    for (int client = 1; client <= clients; ++client)
        Join(client);
    RunFor(10.0);
    m_Log.clear();

    const auto hit = [this](std::uint32_t player, std::uint32_t target) {
        msg::SyncBulletHit_C2S report;
        report.set_userid(player);
        // The first id of the player's share, which it was granted when it joined.
        report.set_verifyid(FieldFeed::mc_FirstBulletID + (player - 1) * m_Feed.BulletShare());
        report.set_hituniqueid(target);
        report.set_atk(0.001f);
        return report;
    };
    // The unit of the other team that stands nearest, which its bullets reach or, for some, do not.
    const auto nearestOpponent = [this](std::uint32_t player) {
        std::uint32_t nearest = 0;
        float distance = std::numeric_limits<float>::infinity();
        // Looks through all units for the closest one of another team. It starts from an infinite
        // distance, so the first opponent found is taken, and 0 would come back if there were
        // none.
        for (std::uint32_t unit = 1; unit <= static_cast<std::uint32_t>(FieldLayout::mc_DefaultUnits); ++unit)
        {
            const float apart = glm::length(*m_Feed.PositionOf(unit) - *m_Feed.PositionOf(player));
            if (FieldLayout::TeamOf(unit) != FieldLayout::TeamOf(player) && apart < distance)
            {
                nearest = unit;
                distance = apart;
            }
        }
        return nearest;
    };
    // For a minute, each client reports where its player stands and one hit ten times a second, half its
    // rate, and once a second ore for the other team, which is refused.
    constexpr int seconds = 60;
    for (int second = 0; second < seconds; ++second)
    {
        std::map<int, std::uint32_t> targets;
        for (int client = 1; client <= clients; ++client)
        {
            const std::uint32_t player = m_Feed.PlayerOf(client);
            // Chosen once a second and kept for ten hits. The target walks on meanwhile, so some
            // hits may fall out of reach by the end of the second.
            targets[client] = nearestOpponent(player);
            Send(client, msg::ID_OreIncrease_C2S, msg::OreIncrease_C2S([&] {
                     msg::OreIncrease_C2S ore;
                     ore.set_userid(player);
                     // Turns team 1 into 2 and team 2 into 1, so the report always names the team
                     // that the player is not in.
                     ore.set_influence(3 - FieldLayout::TeamOf(player));
                     ore.set_orenumber(1);
                     return ore;
                 }()));
        }
        for (int tenth = 0; tenth < 10; ++tenth)
        {
            for (int client = 1; client <= clients; ++client)
            {
                const std::uint32_t player = m_Feed.PlayerOf(client);
                // Reports the place that the feed already has, so the move is believed however
                // little time has passed, and the player stays where it is.
                const Engine::Vector3 at = *m_Feed.PositionOf(player);
                Send(client, msg::ID_SyncTransforms_C2S, Report(player, at.x, at.y, at.z));
                Send(client, msg::ID_SyncBulletHit_C2S, hit(player, targets[client]));
            }
            RunFor(0.1);
        }
    }

    const auto count = [this](std::string_view text) {
        return static_cast<std::size_t>(std::ranges::count_if(
            m_Log, [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    };
    const auto most = [](Sample::PeerLine kind) {
        // The same reckoning as for the log by itself: the lines a second of the kind, for one
        // second more than the minute.
        return static_cast<std::size_t>(Sample::BoundedLog::RowOf(kind).lines) * (seconds + 1);
    };
    ASSERT_GT(m_Feed.TakenHits(), 0u) << "some hits are taken";
    EXPECT_GT(count("FieldFeed took a hit"), 0u);
    EXPECT_LE(count("FieldFeed took a hit"), most(Sample::PeerLine::Hit));
    EXPECT_GT(count("FieldFeed refused"), 0u);
    EXPECT_LE(count("FieldFeed refused"), most(Sample::PeerLine::Refused));
    // Everything the field wrote, whatever kind it was of.
    std::size_t bound = 0;
    for (const Sample::PeerLine kind :
         {Sample::PeerLine::Refused, Sample::PeerLine::Hit, Sample::PeerLine::Transforms,
          Sample::PeerLine::Join, Sample::PeerLine::Minecart, Sample::PeerLine::Flag, Sample::PeerLine::Ore})
        bound += most(kind);
    EXPECT_LE(m_Log.size(), bound);
    std::size_t bytes = 0;
    for (const std::string& line : m_Log)
        bytes += line.size() + 1;
    // No line may be longer than mc_LongestLine, and the one more is for the end of each line.
    EXPECT_LE(bytes, bound * (Sample::BoundedLog::mc_LongestLine + 1));
    // The lines that count the rest say from how many clients they came.
    EXPECT_GT(count(fmt::format("from {} clients, since the last line", clients)), 0u);
}

TEST_F(MatchTest, ClientsSeeEachOthersMovesBulletsAndHits)
{
    m_Sent.clear();
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, 3.0f, 4.0f));
    Send(2, msg::ID_SyncTransforms_C2S, Report(2, -5.0f, 2.0f));
    // The report put 4 in y, the height, and it is kept as sent: the feed does not press a
    // player's report to the ground.
    EXPECT_EQ(m_Feed.PositionOf(1), Engine::Vector3(3.0f, 4.0f, 0.0f));
    const auto seen = Messages<msg::SyncTransforms_S2C>(2, msg::ID_SyncTransforms_S2C);
    ASSERT_EQ(seen.size(), 1u) << "the move is relayed at once";
    EXPECT_EQ(seen[0].transforms(0).uniqueid(), 1u);
    EXPECT_EQ(seen[0].transforms(0).position().x(), 3.0f);
    // One message for client 1 is the move of player 2. Its own move would have made it two.
    ASSERT_EQ(Messages<msg::SyncTransforms_S2C>(1, msg::ID_SyncTransforms_S2C).size(), 1u);

    msg::SyncBulletUnit_C2S bullet;
    bullet.mutable_unit()->set_ownerid(1);
    bullet.mutable_unit()->set_uniqueid(FieldFeed::mc_FirstBulletID + 3);
    bullet.mutable_unit()->set_posx(3.0f);
    Send(1, msg::ID_SyncBulletUnit_C2S, bullet);
    const auto bullets = Messages<msg::SyncBulletUnits_S2C>(2, msg::ID_SyncBulletUnits_S2C);
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0].units(0).uniqueid(), FieldFeed::mc_FirstBulletID + 3);

    // A hit on the other player reaches its client, which keeps that player's health.
    Send(1, msg::ID_SyncBulletHit_C2S, Hit(1, 2, mc_Bullet));
    msg::SyncHitHint_C2S hint;
    hint.mutable_data()->set_ownerid(1);
    Send(1, msg::ID_SyncHitHint_C2S, hint);
    const auto hits = Messages<msg::SyncBulletHit_S2C>(2, msg::ID_SyncBulletHit_S2C);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].hituniqueid(), 2u);
    EXPECT_EQ(hits[0].userid(), 1);
    EXPECT_EQ(hits[0].atk(), mc_Bullet);
    EXPECT_EQ(Messages<msg::SyncHitHint_S2C>(2, msg::ID_SyncHitHint_S2C).size(), 1u);
    // The feed passes the hit on but leaves the health of player 2 alone, because that player's
    // client applies it and reports the result. Changing it here as well would count the harm
    // twice.
    EXPECT_EQ(m_Feed.HealthOf(2), FieldLayout::mc_HealthLimit);
    // It reports the health, which the others then see.
    Send(2, msg::ID_SyncAdjustHealth_C2S, Adjust(0, 60, 2));
    RunFor(1.0);
    ASSERT_TRUE(Snapshot(1, 2).has_value());
    EXPECT_EQ(Snapshot(1, 2)->current(), FieldLayout::mc_HealthLimit - 60);

    // A trap that the player of client 2 sets off, one of the other team, on it, and the events of its
    // buildings reach the others; its own field raised them already.
    const std::uint32_t trap = m_Feed.OwnedOf(FieldFeed::Kind::Trap).front();
    const Engine::Vector3 at = Place(trap);
    // Half a unit beside the middle of the cell still stands on the trap. The trap is team 1's, as
    // a trap does not spring for its own team.
    Send(2, msg::ID_SyncTransforms_C2S, Report(2, at.x + 0.5f, 0.0f, at.z));
    msg::SyncTrapState_C2S spring;
    spring.set_trapuniqueid(trap);
    spring.set_targetuserid(2);
    Send(2, msg::ID_SyncTrapState_C2S, spring);
    msg::SyncBuildingBehavior_C2S taken;
    taken.mutable_behavior()->set_buildinguniqueid(m_Feed.OwnedOf(FieldFeed::Kind::Building)[0]);
    taken.mutable_behavior()->set_eventtype(3);
    Send(2, msg::ID_SyncBuildingBehavior_C2S, taken);
    const auto springs = Messages<msg::SyncTrapState_S2C>(1, msg::ID_SyncTrapState_S2C);
    ASSERT_EQ(springs.size(), 1u);
    EXPECT_EQ(springs[0].trapconfigid(), Sample::MatchContent::mc_Traps[0].configID);
    EXPECT_EQ(springs[0].targetuserid(), 2);
    const auto events = Messages<msg::SyncBuildingBehaviors_S2C>(1, msg::ID_SyncBuildingBehaviors_S2C);
    ASSERT_EQ(events.size(), 1u);
    // The report named the building by its unique id alone. The configuration in what client 1
    // hears was looked up by the server.
    EXPECT_EQ(events[0].behaviors(0).buildingconfigid(), Sample::MatchContent::mc_Buildings[0].configID);
    EXPECT_EQ(events[0].behaviors(0).eventtype(), 3);
    for (const msg::MsgKernelID echo : {msg::ID_SyncTrapState_S2C, msg::ID_SyncBuildingBehaviors_S2C})
        EXPECT_TRUE(std::ranges::none_of(m_Sent[2], [echo](const Sent& sent) { return sent.ID() == echo; }))
            << "its sender does not hear it back";

    // No minecart is upgraded, for any team: each request is answered to its sender alone, with an error.
    m_Sent.clear();
    msg::UpgradeMinecart_C2S upgrade;
    upgrade.set_ownerid(2);
    upgrade.set_influence(2);
    upgrade.set_level(2);
    Send(2, msg::ID_UpgradeMinecart_C2S, upgrade);
    // Lets a second pass, so the second request, refused for another reason, gets a line of its
    // own. Otherwise it would only be counted, and the last check would not find its text.
    RunFor(FieldFeed::mc_LogInterval);
    upgrade.set_influence(1);
    Send(2, msg::ID_UpgradeMinecart_C2S, upgrade);
    RunFor(FieldFeed::mc_LogInterval);
    EXPECT_TRUE(std::ranges::none_of(
        m_Sent[1], [](const Sent& sent) { return sent.ID() == msg::ID_UpgradeMinecart_S2C; }));
    const auto answers = Messages<msg::UpgradeMinecart_S2C>(2, msg::ID_UpgradeMinecart_S2C);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_NE(answers[0].errorcode(), 0);
    EXPECT_NE(answers[1].errorcode(), 0);
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr("the match's minecarts stay at level 1")));
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr("team 1 is not the player's")));
}

// The expected messages are written out field by field and not copied from the reports. A field
// that the relay forgets, or one that it adds, then makes the bytes differ.
TEST_F(MatchTest, RelayedReportsCarryEveryFieldAsItWasSent)
{
    // A slow trap of team 2, on which player 1 stands.
    const std::uint32_t trap = m_Feed.OwnedOf(FieldFeed::Kind::Trap)[2];
    const Engine::Vector3 at = Place(trap);
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, at.x, 0.0f, at.z + 0.5f));
    msg::SyncBulletHit_C2S hit = Hit(1, Turret(), 10.0f);
    hit.set_origintype(3);
    hit.set_increase(0.25f);
    hit.set_critdamage(2.0f);
    msg::SyncBulletHit_S2C hitSeen;
    hitSeen.set_userid(1);
    hitSeen.set_verifyid(hit.verifyid());
    hitSeen.set_hituniqueid(Turret());
    hitSeen.set_origintype(3);
    hitSeen.set_atk(10.0f);
    hitSeen.set_increase(0.25f);
    hitSeen.set_critdamage(2.0f);
    msg::SyncWeaponUnit_C2S shot;
    shot.set_userid(1);
    shot.set_unitid(Sample::FieldContent::mc_PlayerBulletUnit);
    shot.set_uniqueid(FieldFeed::mc_FirstBulletID + 5);
    shot.set_posx(1.5f);
    shot.set_posy(-2.0f);
    shot.set_posz(3.0f);
    msg::SyncWeaponUnit_S2C shotSeen;
    shotSeen.set_userid(1);
    shotSeen.set_unitid(Sample::FieldContent::mc_PlayerBulletUnit);
    shotSeen.set_uniqueid(FieldFeed::mc_FirstBulletID + 5);
    shotSeen.set_posx(1.5f);
    shotSeen.set_posy(-2.0f);
    shotSeen.set_posz(3.0f);
    msg::SyncChangeWeapon_C2S change;
    change.set_userid(1);
    change.set_weaponid(Sample::FieldContent::mc_PlayerWeapon);
    msg::SyncChangeWeapon_S2C changeSeen;
    changeSeen.set_userid(1);
    changeSeen.set_weaponid(Sample::FieldContent::mc_PlayerWeapon);
    msg::SyncHitHint_C2S hint;
    hint.mutable_data()->set_ownerid(1);
    msg::SyncHitHint_S2C hintSeen;
    hintSeen.mutable_data()->set_ownerid(1);
    // The server's own configuration of the trap is told, whatever the client said of it.
    msg::SyncTrapState_C2S spring;
    // The step and the made-up configuration id are not expected in what is relayed: the step is
    // left out, and the id is replaced by the one in the server's table.
    spring.set_trapstep(2);
    spring.set_trapconfigid(999);
    spring.set_trapuniqueid(trap);
    spring.set_targetuserid(1);
    msg::SyncTrapState_S2C springSeen;
    springSeen.set_trapconfigid(Sample::MatchContent::mc_Traps[2].configID);
    springSeen.set_trapuniqueid(trap);
    springSeen.set_targetuserid(1);

    struct Case
    {
        std::string name;
        NetBytes frame;
        msg::MsgKernelID seenAs;
        std::string body;
        bool toSender = false;
    };
    const auto frame = [](msg::MsgKernelID id, const auto& message) {
        return NetDataWrapper::Encode(static_cast<std::uint16_t>(id), message);
    };
    const std::vector<Case> cases = {
        {"a hit", frame(msg::ID_SyncBulletHit_C2S, hit), msg::ID_SyncBulletHit_S2C,
         hitSeen.SerializeAsString()},
        {"a weapon shot", frame(msg::ID_SyncWeaponUnit_C2S, shot), msg::ID_SyncWeaponUnit_S2C,
         shotSeen.SerializeAsString()},
        {"a weapon change", frame(msg::ID_SyncChangeWeapon_C2S, change), msg::ID_SyncChangeWeapon_S2C,
         changeSeen.SerializeAsString()},
        {"a hit hint", frame(msg::ID_SyncHitHint_C2S, hint), msg::ID_SyncHitHint_S2C,
         hintSeen.SerializeAsString()},
        {"a hit hint of nobody", frame(msg::ID_SyncHitHint_C2S, msg::SyncHitHint_C2S{}),
         msg::ID_SyncHitHint_S2C, std::string("\x0A\x00", 2)},
        {"a trap state", frame(msg::ID_SyncTrapState_C2S, spring), msg::ID_SyncTrapState_S2C,
         springSeen.SerializeAsString()},
    };
    for (const Case& relayed : cases)
    {
        SCOPED_TRACE(relayed.name);
        ASSERT_TRUE(relayed.frame);
        m_Sent.clear();
        m_Feed.Received(1, *relayed.frame);
        for (const int client : {1, 2})
        {
            std::vector<std::string> bodies;
            for (const Sent& sent : m_Sent[client])
            {
                if (sent.ID() == relayed.seenAs)
                    bodies.emplace_back(sent.frame.begin() + 6, sent.frame.end());
            }
            if (client == 1 && !relayed.toSender)
                EXPECT_THAT(bodies, testing::IsEmpty()) << "the sender is not told what it sent";
            else
                EXPECT_THAT(bodies, testing::ElementsAre(relayed.body)) << "client " << client;
        }
    }
}

TEST_F(MatchTest, AFlagTakenFromInsideItsRingIsConfirmedToEveryClientAndToThoseWhoJoinLater)
{
    // The flag that team 2 holds when the field opens, which player 1 of team 1 takes.
    constexpr std::size_t flag = 2;
    const std::uint32_t flagID = Sample::FieldContent::mc_FirstFlagID + flag;
    ASSERT_EQ(m_Feed.FlagTeamOf(flagID), 2);
    // Half a unit off the middle is inside the ring. The count starts with this report, so the
    // wait on the next line is what earns the flag.
    StandAt(1, flag, 0.5f);
    RunFor(Sample::MatchContent::mc_OccupySeconds);
    m_Sent.clear();
    Send(1, msg::ID_OccupyFlag_C2S, Take(flagID, 1, 1));
    EXPECT_EQ(m_Feed.FlagTeamOf(flagID), 1);
    for (const int client : {1, 2})
    {
        const auto confirmed = Messages<msg::OccupyFlag_S2C>(client, msg::ID_OccupyFlag_S2C);
        ASSERT_EQ(confirmed.size(), 1u) << "client " << client << ", the taker's included";
        EXPECT_EQ(confirmed[0].flaguniqueid(), flagID);
        EXPECT_EQ(confirmed[0].userid(), 1u);
        EXPECT_EQ(confirmed[0].influence(), 1u);
    }

    // A client that joins later hears who holds each flag: the taken one by its taker, the others as the
    // field lays them out, by no user.
    Connect(3);
    m_Feed.Received(3, mc_TimeRequest);
    const auto told = Messages<msg::OccupyFlag_S2C>(3, msg::ID_OccupyFlag_S2C);
    // One message for each flag, in the order of the table, whether or not it has changed hands
    // since the field opened.
    ASSERT_EQ(told.size(), FieldLayout::mc_Flags.size());
    for (std::size_t index = 0; index < told.size(); ++index)
    {
        EXPECT_EQ(told[index].flaguniqueid(), Sample::FieldContent::mc_FirstFlagID + index);
        EXPECT_EQ(told[index].influence(), index == flag ? 1u : FieldLayout::mc_Flags[index].team);
        // User 0 stands for nobody: the flags that were not taken belong to a team from the start
        // and to no player.
        EXPECT_EQ(told[index].userid(), index == flag ? 1u : 0u);
    }

    // Team 2 takes it back once player 1 has left, but only from near it.
    StandAt(1, flag, Sample::MatchContent::mc_FlagReach + 1.0f);
    m_Sent.clear();
    StandAt(2, flag, Sample::MatchContent::mc_FlagReach + 1.0f);
    Send(2, msg::ID_OccupyFlag_C2S, Take(flagID, 2, 2));
    EXPECT_EQ(m_Feed.FlagTeamOf(flagID), 1);
    EXPECT_TRUE(Messages<msg::OccupyFlag_S2C>(1, msg::ID_OccupyFlag_S2C).empty());
    const auto answer = Messages<msg::OccupyFlag_S2C>(2, msg::ID_OccupyFlag_S2C);
    // A refused taker gets the state of the flag as an answer, which sets its own picture right.
    // Nobody else is told, since nothing has changed.
    ASSERT_EQ(answer.size(), 1u) << "the refused taker hears who holds it";
    EXPECT_EQ(answer[0].influence(), 1u);
    EXPECT_EQ(answer[0].userid(), 1u);
    // Gives player 2 the time to have run from outside the reach to the ring's edge; without it
    // the move could be refused as too fast.
    RunFor(0.5);
    // Stands exactly at the radius, which counts as inside the ring.
    StandAt(2, flag, Sample::MatchContent::mc_FlagRadius);
    RunFor(Sample::MatchContent::mc_OccupySeconds);
    Send(2, msg::ID_OccupyFlag_C2S, Take(flagID, 2, 2));
    EXPECT_EQ(m_Feed.FlagTeamOf(flagID), 2);
    EXPECT_EQ(Messages<msg::OccupyFlag_S2C>(1, msg::ID_OccupyFlag_S2C).size(), 1u);
    // The number is mc_FirstFlagID + 2, the flag that this test is about.
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr("FieldFeed gave the flag 900003 to team 2")));
}

// Follows one minecart through four hands: client 1, client 3 of the same team, the server, and
// client 4. At each change the clients must hear of the new runner, and the place must carry over.
TEST_F(MatchTest, EachTeamsMinecartRunsOnOneClientOfItsTeamAndGoesOnWhenThatClientLeaves)
{
    const std::vector<std::uint32_t> minecarts = m_Feed.OwnedOf(FieldFeed::Kind::Minecart);
    ASSERT_EQ(minecarts.size(), 2u);
    const std::uint32_t blue = minecarts[0];
    EXPECT_EQ(m_Feed.RunnerOf(blue), 1u) << "the first of team 1 to join runs it";
    EXPECT_EQ(m_Feed.RunnerOf(minecarts[1]), 2u);

    // Client 3 plays for team 1 too, and hears that client 1 runs that team's minecart.
    Connect(3);
    m_Feed.Received(3, mc_TimeRequest);
    const auto told = Messages<msg::CreateMinecarts_S2C>(3, msg::ID_CreateMinecarts_S2C);
    ASSERT_EQ(told.size(), 1u);
    ASSERT_EQ(told[0].minecarts_size(), 2);
    EXPECT_EQ(told[0].minecarts(0).uniqueid(), blue);
    EXPECT_EQ(told[0].minecarts(0).ownerid(), 1u);
    EXPECT_EQ(told[0].minecarts(1).ownerid(), 2u);

    // Only its runner's moves of it are taken, and every other client sees them.
    m_Sent.clear();
    Send(3, msg::ID_SyncTransforms_C2S, Report(blue, 4.0f, 0.0f, -4.0f));
    // The move is refused without reaching anyone, although client 3 is of the right team: being
    // handed the minecart is what counts.
    EXPECT_TRUE(m_Sent[1].empty() && m_Sent[2].empty()) << "client 3 does not run it";
    Send(1, msg::ID_SyncTransforms_C2S, Report(blue, -2.0f, 0.0f, -12.0f));
    for (const int client : {2, 3})
    {
        const auto seen = Messages<msg::SyncTransforms_S2C>(client, msg::ID_SyncTransforms_S2C);
        ASSERT_EQ(seen.size(), 1u) << "client " << client;
        EXPECT_EQ(seen[0].transforms(0).uniqueid(), blue);
    }
    EXPECT_TRUE(m_Sent[1].empty()) << "nor is its sender told";
    EXPECT_EQ(m_Feed.PositionOf(blue), Engine::Vector3(-2.0f, 0.0f, -12.0f));

    // When its runner leaves, it goes on to the other client of the team, from where it was left.
    m_Sent.clear();
    // The hand-over happens inside this call, so the new runner and the messages are there before
    // any tick.
    m_Feed.Disconnected(1);
    EXPECT_EQ(m_Feed.RunnerOf(blue), 3u);
    for (const int client : {2, 3})
    {
        const auto handed = Messages<msg::CreateMinecarts_S2C>(client, msg::ID_CreateMinecarts_S2C);
        ASSERT_EQ(handed.size(), 1u) << "client " << client;
        ASSERT_EQ(handed[0].minecarts_size(), 1);
        EXPECT_EQ(handed[0].minecarts(0).uniqueid(), blue);
        EXPECT_EQ(handed[0].minecarts(0).ownerid(), 3u);
        // The message carries where the minecart was last reported, at z = -12, so the new runner
        // does not start it again from its first place.
        EXPECT_EQ(handed[0].minecarts(0).position().z(), -12.0f);
    }
    EXPECT_THAT(m_Log, testing::Contains(fmt::format("FieldFeed gave the minecart {} to user 3", blue)));
    Send(3, msg::ID_SyncTransforms_C2S, Report(blue, -1.0f, 0.0f, -12.0f));
    EXPECT_EQ(m_Feed.PositionOf(blue), Engine::Vector3(-1.0f, 0.0f, -12.0f));

    // With no client of the team left the server drives it on, straight, and every client sees it go: told
    // with the next send, as it changed hands a moment ago.
    m_Sent.clear();
    m_Feed.Disconnected(3);
    // Runner 0 means that the server drives it.
    EXPECT_EQ(m_Feed.RunnerOf(blue), 0u);
    RunFor(1.0);
    const auto back = Messages<msg::CreateMinecarts_S2C>(2, msg::ID_CreateMinecarts_S2C);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].minecarts(0).ownerid(), 0u);
    const Engine::Vector3 driven = m_Feed.PositionOf(blue).value_or(Engine::Vector3(0.0f));
    // One second at the minecart's speed, in a straight line from where client 3 left it. The 0.1
    // allows for the tick in which the driving starts.
    EXPECT_NEAR(glm::length(driven - Engine::Vector3(-1.0f, 0.0f, -12.0f)),
                Sample::MatchContent::mc_MinecartSpeed, 0.1f);
    std::optional<msg::NetTransform> sent;
    for (const auto& message : Messages<msg::SyncTransforms_S2C>(2, msg::ID_SyncTransforms_S2C))
        for (const msg::NetTransform& transform : message.transforms())
            if (transform.uniqueid() == blue)
                sent = transform;
    ASSERT_TRUE(sent.has_value()) << "the server sends the transforms of what it drives";
    // What the client heard last may be a little older than where the minecart is now; 0.2 s of
    // driving is allowed for that.
    EXPECT_NEAR(sent->position().z(), driven.z, Sample::MatchContent::mc_MinecartSpeed * 0.2f);

    // The next client of the team takes it over, and the server stops driving it.
    Join(4);
    EXPECT_EQ(m_Feed.RunnerOf(blue), m_Feed.PlayerOf(4));
    RunFor(1.0);
    // Client 4 has not reported any move, so the minecart stands still for the whole second. Had
    // the server gone on driving, it would be a second's way farther.
    EXPECT_EQ(m_Feed.PositionOf(blue), driven);
}

TEST_F(FieldFeedTest, ClientsThatJoinAndLeaveAtOnceHandTheMinecartOnToTheOthersAtMostOnceASend)
{
    Join(1);
    const std::uint32_t red = m_Feed.OwnedOf(FieldFeed::Kind::Minecart).at(1);
    // Each takes the other team's unit 2, and its minecart with it, and leaves the next tick.
    constexpr int storm = 100;
    for (int joiner = 2; joiner < 2 + storm; ++joiner)
    {
        Join(joiner);
        // Checked while the joiner is there: the feed itself knows at once who runs the minecart.
        // It is the telling of others that may lag behind.
        EXPECT_EQ(m_Feed.RunnerOf(red), 2u);
        m_Feed.Disconnected(joiner);
        RunFor(mc_Tick);
    }
    RunFor(FieldFeed::mc_SendInterval);
    EXPECT_EQ(m_Feed.RunnerOf(red), 0u);
    const auto told = Messages<msg::CreateMinecarts_S2C>(1, msg::ID_CreateMinecarts_S2C);
    const double seconds = storm * mc_Tick + FieldFeed::mc_SendInterval;
    // The minecart changes hands twice for each of the hundred joiners. Client 1 may hear at most
    // one message for each send interval, and one more for the first, which goes out at once.
    EXPECT_LE(static_cast<double>(told.size()), seconds / FieldFeed::mc_SendInterval + 1.0);
    ASSERT_FALSE(told.empty());
    // The last entry of the last message has to be the true state. Messages that were skipped do
    // no harm as long as the final one is not among them.
    const msg::NetMsgMinecart& last = told.back().minecarts(told.back().minecarts_size() - 1);
    EXPECT_EQ(last.uniqueid(), red);
    EXPECT_EQ(last.ownerid(), 0u) << "the last it hears is who runs it now";
}

TEST_F(MatchTest, AClientThatJoinsLateSeesWhatTheOthersMoveWhereTheyLastReportedIt)
{
    const std::uint32_t blue = m_Feed.OwnedOf(FieldFeed::Kind::Minecart).front();
    msg::SyncTransforms_C2S moves = Report(1, 3.0f, 0.0f, 4.0f);
    *moves.add_transforms() = Report(blue, -2.0f, 0.0f, -12.0f).transforms(0);
    Send(1, msg::ID_SyncTransforms_C2S, moves);
    Send(2, msg::ID_SyncTransforms_C2S, Report(2, 5.0f, 0.0f, -6.0f));

    Connect(3);
    m_Feed.Received(3, mc_TimeRequest);
    const auto minecarts = Messages<msg::CreateMinecarts_S2C>(3, msg::ID_CreateMinecarts_S2C);
    ASSERT_EQ(minecarts.size(), 1u);
    EXPECT_EQ(minecarts[0].minecarts(0).uniqueid(), blue);
    EXPECT_EQ(minecarts[0].minecarts(0).position().z(), -12.0f) << "the minecart is made where it is";
    const auto transforms = Messages<msg::SyncTransforms_S2C>(3, msg::ID_SyncTransforms_S2C);
    // One message with the client's own place and one with what the other clients move. They are
    // checked before any tick, so they come from the join and not from the feed's regular sends.
    ASSERT_EQ(transforms.size(), 2u) << "at once, before the server's next send";
    ASSERT_EQ(transforms[0].transforms_size(), 1) << "first where its own player stands";
    EXPECT_EQ(transforms[0].transforms(0).uniqueid(), m_Feed.PlayerOf(3));
    std::map<std::uint32_t, Engine::Vector3> seen;
    for (const msg::NetTransform& transform : transforms[1].transforms())
        seen[transform.uniqueid()] = {transform.position().x(), transform.position().y(),
                                      transform.position().z()};
    EXPECT_EQ(seen[1], Engine::Vector3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(seen[2], Engine::Vector3(5.0f, 0.0f, -6.0f));
    EXPECT_EQ(seen[blue], Engine::Vector3(-2.0f, 0.0f, -12.0f));
    EXPECT_FALSE(seen.contains(m_Feed.PlayerOf(3))) << "its own player is its own";
    // Two players and two minecarts: all that clients move, apart from the newcomer's own player.
    EXPECT_EQ(seen.size(), 4u) << "and the minecart of team 2, which client 2 runs";
}

// Each case is one report that a true client could not have sent, with all else about it in order.
// The test looks at the match right before and right after it, and at what the others heard. The
// reports at the end are the same ones within their bounds, so it is clear that the bounds refuse
// and not something else.
TEST_F(MatchTest, EveryReportThatChangesTheMatchIsHeldToWhatItsSenderCouldHaveDone)
{
    const std::uint32_t redTurret = Turret();
    const std::uint32_t blueTurret = m_Feed.OwnedOf(FieldFeed::Kind::Building).front();
    // Where player 1 stands for a case: in the far corner of its half, beyond its blaster's reach of every
    // red turret; in the middle, within it of the red turret but farther than a blast reaches; beside that
    // turret.
    const Engine::Vector3 corner(-16.0f, 0.0f, 16.0f);
    const Engine::Vector3 middle(2.0f, 0.0f, 0.0f);
    const Engine::Vector3 beside = Place(redTurret) - Engine::Vector3(2.0f, 0.0f, 0.0f);
    Join(3);
    ASSERT_EQ(FieldLayout::TeamOf(m_Feed.PlayerOf(3)), 1) << "a second client of team 1, which runs nothing";
    const auto blast = [](msg::SyncAdjustHealth_C2S report) {
        // A source of 1 marks the harm as a blast's, which has its own bounds: it may deal up to
        // 120 but reaches just 6.0, where a bullet deals 20 and reaches 24.6.
        report.mutable_data()->set_srcclassifyid(1);
        return report;
    };
    const auto withSource = [](msg::SyncAdjustHealth_C2S report, std::uint32_t source,
                               std::int32_t classify) {
        report.mutable_data()->set_srcuniqueid(source);
        report.mutable_data()->set_srcclassifyid(classify);
        return report;
    };
    const auto withBullet = [](msg::SyncBulletHit_C2S hit, std::uint32_t bullet) {
        hit.set_verifyid(bullet);
        return hit;
    };
    const auto frame = [](msg::MsgKernelID id, const auto& message) {
        const NetBytes bytes = NetDataWrapper::Encode(static_cast<std::uint16_t>(id), message);
        return Frame(bytes->begin(), bytes->end());
    };
    // One past the end of the first grant, which runs from Bullet(1) up to but not including this
    // id.
    const std::uint32_t ungranted = Bullet(1) + FieldFeed::mc_FirstGrant;
    msg::SyncChangeWeapon_C2S change;
    change.set_userid(1);
    change.set_weaponid(999);
    msg::SyncWeaponUnit_C2S shot;
    shot.set_userid(1);
    shot.set_unitid(999);
    struct Case
    {
        std::string name;
        Engine::Vector3 at;
        int client = 1;
        Frame frame;
        std::string logged;
        std::function<void()> ready;
    };
    const std::vector<Case> cases = {
        {"a health report from too far", corner, 1,
         frame(msg::ID_SyncAdjustHealth_C2S, Adjust(0, 20, redTurret)), "weapon 801 reaches 24.6"},
        {"a health report on its own team's turret", middle, 1,
         frame(msg::ID_SyncAdjustHealth_C2S, Adjust(0, 20, blueTurret)), "it is of the hitter's own team 1"},
        {"a health report on a unit of its own team that no client holds", middle, 1,
         frame(msg::ID_SyncAdjustHealth_C2S, Adjust(0, 20, 5)), "it is of the hitter's own team 1"},
        {"a health report of more than a bullet deals", middle, 1,
         frame(msg::ID_SyncAdjustHealth_C2S, Adjust(0, 21, redTurret)),
         "21 is more than a bullet of weapon 801 deals, 20"},
        {"a health report of 100,000", middle, 1,
         frame(msg::ID_SyncAdjustHealth_C2S, Adjust(0, 100'000, redTurret)), "is more than a bullet"},
        {"a blast's health report from farther than a blast reaches", middle, 1,
         frame(msg::ID_SyncAdjustHealth_C2S, blast(Adjust(0, 20, redTurret))), "and a blast reaches 6.0"},
        {"a blast's health report of more than a blast deals", beside, 1,
         frame(msg::ID_SyncAdjustHealth_C2S, blast(Adjust(0, 121, redTurret))),
         "121 is more than a blast deals, 120"},
        {"a health report of a bullet that was never granted", middle, 1,
         frame(msg::ID_SyncAdjustHealth_C2S,
               withSource(Adjust(0, 20, redTurret), ungranted, Sample::FieldContent::mc_PlayerBulletUnit)),
         fmt::format("its bullet {} was never granted to user 1", ungranted)},
        {"a health report of the other player's bullet", middle, 1,
         frame(msg::ID_SyncAdjustHealth_C2S,
               withSource(Adjust(0, 20, redTurret), Bullet(2), Sample::FieldContent::mc_PlayerBulletUnit)),
         "was never granted to user 1"},
        {"a health report of what no weapon fires", middle, 1,
         frame(msg::ID_SyncAdjustHealth_C2S, withSource(Adjust(0, 20, redTurret), Bullet(1), 999)),
         "its source 999 is no step of weapon 801 and no blast of team 1"},
        {"a heal of the other team's turret", middle, 1,
         frame(msg::ID_SyncAdjustHealth_C2S, Adjust(2, 20, redTurret)),
         "the sender heals nothing but its own player"},
        {"a hit from too far", corner, 1, frame(msg::ID_SyncBulletHit_C2S, Hit(1, redTurret, mc_Bullet)),
         "weapon 801 reaches 24.6"},
        {"a hit on its own team's turret", middle, 1,
         frame(msg::ID_SyncBulletHit_C2S, Hit(1, blueTurret, mc_Bullet)), "it is of the hitter's own team 1"},
        {"a hit of more than a bullet deals, from beyond a blast's reach", middle, 1,
         frame(msg::ID_SyncBulletHit_C2S, Hit(1, redTurret, 21.0f)), "and a blast reaches 6.0"},
        {"a hit of 100,000", beside, 1, frame(msg::ID_SyncBulletHit_C2S, Hit(1, redTurret, 100'000.0f)),
         "100000 is more than a blast deals, 120"},
        {"a hit of a bullet that was never granted", middle, 1,
         frame(msg::ID_SyncBulletHit_C2S, withBullet(Hit(1, redTurret, mc_Bullet), ungranted)),
         "was never granted to user 1"},
        {"ore from nothing", middle, 1, frame(msg::ID_OreIncrease_C2S, Ore(1, 1, 10)),
         "has not been at the mine since its last load"},
        {"more ore than a minecart carries", middle, 1, frame(msg::ID_OreIncrease_C2S, Ore(1, 1, 51)),
         "51 ore is more than minecart", [this] { Load(1); }},
        {"ore away from the factory", middle, 1, frame(msg::ID_OreIncrease_C2S, Ore(1, 1, 10)),
         "from the factory, where it unloads within",
         [this] {
             // Loads the minecart properly and then drives it away from the factory, so the place
             // is the one thing that is wrong with the report.
             Load(1);
             Drive(1, m_Feed.OwnedOf(FieldFeed::Kind::Minecart).front(), Engine::Vector3(-6.0f, 0.0f, 0.0f));
         }},
        {"ore from a client that runs no minecart", middle, 3, frame(msg::ID_OreIncrease_C2S, Ore(3, 1, 10)),
         "user 3 runs no minecart of team 1", [this] { Load(1); }},
        {"a change to a weapon of no table", middle, 1, frame(msg::ID_SyncChangeWeapon_C2S, change),
         "there is no weapon 999"},
        {"a shot of a step of no weapon", middle, 1, frame(msg::ID_SyncWeaponUnit_C2S, shot),
         "weapon 801 has no step 999"},
    };
    // What the match is: the health of everything on it, the ore of both teams, and what the other clients
    // heard besides the field's walk and items.
    const auto match = [this] {
        // One number for each thing, in a fixed order, with -1 for what has no health, so two
        // lists can be compared as they are. A thing that vanished shows as a different list too.
        std::vector<std::int64_t> state{m_Feed.OreOf(1), m_Feed.OreOf(2)};
        for (std::uint32_t unit = 1; unit <= static_cast<std::uint32_t>(FieldLayout::mc_DefaultUnits); ++unit)
            state.push_back(m_Feed.HealthOf(unit).value_or(-1));
        for (const FieldFeed::Kind kind : {FieldFeed::Kind::Building, FieldFeed::Kind::Trap,
                                           FieldFeed::Kind::Gadabout, FieldFeed::Kind::Minecart})
            for (const std::uint32_t owned : m_Feed.OwnedOf(kind))
                state.push_back(m_Feed.HealthOf(owned).value_or(-1));
        return state;
    };
    const auto heard = [this] {
        std::size_t frames = 0;
        for (const int client : {2, 3})
            frames += static_cast<std::size_t>(std::ranges::count_if(m_Sent[client], [](const Sent& sent) {
                return sent.ID() != msg::ID_SyncTransforms_S2C && sent.ID() != msg::ID_SyncHealths_S2C &&
                       sent.ID() != msg::ID_CreateItems_S2C;
            }));
        return frames;
    };
    for (const Case& past : cases)
    {
        SCOPED_TRACE(past.name);
        // Long enough for the log to write the case's line, and for the player to have run there.
        const float run =
            glm::length(past.at - *m_Feed.PositionOf(1)) / Sample::MatchContent::mc_FastestPlayer;
        RunFor(std::max(FieldFeed::mc_LogInterval, static_cast<double>(run)) + mc_Tick);
        Send(1, msg::ID_SyncTransforms_C2S, Report(1, past.at.x, past.at.y, past.at.z));
        ASSERT_EQ(m_Feed.PositionOf(1), past.at);
        // Comes after the move, and before the state is read, because loading a minecart takes
        // many seconds in which the field goes on.
        if (past.ready)
            past.ready();
        m_Sent.clear();
        m_Log.clear();
        const std::vector<std::int64_t> before = match();
        // No tick runs between the two readings of the match, so any difference would come from
        // this report.
        m_Feed.Received(past.client, past.frame);
        EXPECT_EQ(match(), before) << "the match is unchanged";
        EXPECT_EQ(heard(), 0u) << "the others hear nothing of it";
        EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr(past.logged)));
    }

    // The same reports within their bounds are taken.
    RunFor(1.0);
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, middle.x, middle.y, middle.z));
    Send(1, msg::ID_SyncAdjustHealth_C2S, Adjust(0, 20, redTurret));
    Send(1, msg::ID_SyncBulletHit_C2S, Hit(1, redTurret, mc_Bullet));
    // A report of 20 and a hit of 20. The line in the log says 280, as it was written after the
    // first of them, with the turret at 300 before.
    EXPECT_EQ(m_Feed.HealthOf(redTurret), Sample::MatchContent::mc_BuildingHealth - 40);
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr(fmt::format(
                           "took a health report of 20 on {} from user 1; its health is 280", redTurret))));
    RunFor(mc_Settle);
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, beside.x, beside.y, beside.z));
    Send(1, msg::ID_SyncAdjustHealth_C2S, blast(Adjust(0, 120, redTurret)));
    // The blast adds its full 120, exactly the bound that 121 went past above: 40 + 120 = 160.
    EXPECT_EQ(m_Feed.HealthOf(redTurret), Sample::MatchContent::mc_BuildingHealth - 160);
    const std::int64_t ore = m_Feed.OreOf(1);
    Load(1);
    // A full load of 50 is taken whole, where 51 was refused.
    Send(1, msg::ID_OreIncrease_C2S, Ore(1, 1, 50));
    EXPECT_EQ(m_Feed.OreOf(1), ore + 50);
}

TEST_F(MatchTest, AMinecartHandedOnIsBelievedEmptyUntilItsNewRunnerBringsItToTheMine)
{
    Join(3);
    ASSERT_EQ(FieldLayout::TeamOf(m_Feed.PlayerOf(3)), 1);
    const std::uint32_t minecart = m_Feed.OwnedOf(FieldFeed::Kind::Minecart).front();
    ASSERT_EQ(m_Feed.RunnerOf(minecart), 1u);
    // Its runner fills it and leaves before it unloads; the other client of the team, which is handed it,
    // starts it empty, as the server does.
    Load(1);
    m_Feed.Disconnected(1);
    ASSERT_EQ(m_Feed.RunnerOf(minecart), 3u);
    // The minecart stands at the factory already, so the place is right and only the load is
    // missing. Without this report the ore could be refused for another reason.
    Send(3, msg::ID_SyncTransforms_C2S, Report(minecart, mc_Factory.x + 0.5f, 0.0f, mc_Factory.z));
    m_Log.clear();
    Send(3, msg::ID_OreIncrease_C2S, Ore(3, 1, 50));
    // The load that client 1 gathered is not passed on with the minecart: the new runner must go
    // to the mine itself before its ore counts.
    EXPECT_EQ(m_Feed.OreOf(1), 0);
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr(fmt::format(
                           "minecart {} has not been at the mine since its last load", minecart))));

    // Once its new runner has been at the mine, its load counts.
    Load(3);
    Send(3, msg::ID_OreIncrease_C2S, Ore(3, 1, 50));
    EXPECT_EQ(m_Feed.OreOf(1), 50);
}

TEST_F(MatchTest, AHitCountsOnlyFromWithinTheWeaponsReachOfATargetOfTheOtherTeam)
{
    const std::uint32_t redTurret = Turret();
    const std::uint32_t blueTurret = m_Feed.OwnedOf(FieldFeed::Kind::Building).front();
    // Player 1 stands in the far corner of its half, well beyond where its blaster's
    // bullets strike.
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, -16.0f, 0.0f, 16.0f));
    struct Case
    {
        std::uint32_t target;
        std::string logged;
    };
    for (const Case& refused :
         {Case{redTurret, "the hitter is 36.0 from it, and weapon 801 reaches 24.6"},
          Case{blueTurret, "it is of the hitter's own team 1"}, Case{1, "it is of the hitter's own team 1"}})
    {
        RunFor(FieldFeed::mc_LogInterval + mc_Tick);
        m_Log.clear();
        Send(1, msg::ID_SyncBulletHit_C2S, Hit(1, refused.target, mc_Bullet));
        // The third target is the hitter itself, a unit and not a building, so its whole health is
        // another number.
        EXPECT_EQ(m_Feed.HealthOf(refused.target), refused.target == 1
                                                       ? FieldLayout::mc_HealthLimit
                                                       : Sample::MatchContent::mc_BuildingHealth);
        // The log was cleared after the wait, so the refusal is the only line, whole and without a
        // count from the case before.
        ASSERT_EQ(m_Log.size(), 1u);
        EXPECT_THAT(m_Log[0], testing::HasSubstr(refused.logged));
    }
    EXPECT_TRUE(Messages<msg::SyncBulletHit_S2C>(2, msg::ID_SyncBulletHit_S2C).empty());

    // From beside it, it strikes.
    RunFor(6.0);
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, 6.0f, 0.0f, 0.0f));
    Send(1, msg::ID_SyncBulletHit_C2S, Hit(1, redTurret, mc_Bullet));
    EXPECT_EQ(m_Feed.HealthOf(redTurret), Sample::MatchContent::mc_BuildingHealth - mc_Bullet);

    // And from as far as a bullet of its blaster strikes: it flies 16.8 in its 1.2 s to the near side of the
    // turret's body, while the player, whose bullet passed an opponent that it aimed at, runs on away from
    // it.
    RunFor(6.0);
    // The farthest honest place along x: 16.8 of flight, 0.9 from the turret's middle to its near
    // side, and what the player runs during the 1.2 s of the flight. A reach that counted the
    // flight alone would refuse this report.
    const Engine::Vector3 ranOn =
        Place(redTurret) - Engine::Vector3(16.8f + 0.9f + SampleField::mc_PlayerSpeed * 1.2f, 0.0f, 0.0f);
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, ranOn.x, ranOn.y, ranOn.z));
    ASSERT_EQ(m_Feed.PositionOf(1), ranOn);
    Send(1, msg::ID_SyncAdjustHealth_C2S, Adjust(0, 20, redTurret));
    EXPECT_EQ(m_Feed.HealthOf(redTurret), Sample::MatchContent::mc_BuildingHealth - mc_Bullet - 20);
}

TEST_F(MatchTest, APlayerThatMovesFasterThanItRunsIsBelievedOnlyOnceItCouldHaveGotThere)
{
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, -8.0f, 0.0f, 0.0f));
    m_Sent.clear();
    RunFor(0.05);
    // 16 units in 0.05 s is 320 a second. The refused report leaves the last believed place
    // standing, and that place is what the next report is measured against.
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, 8.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Feed.PositionOf(1), Engine::Vector3(-8.0f, 0.0f, 0.0f));
    for (const auto& seen : Messages<msg::SyncTransforms_S2C>(2, msg::ID_SyncTransforms_S2C))
        for (const msg::NetTransform& transform : seen.transforms())
            EXPECT_NE(transform.uniqueid(), 1u) << "nor is it relayed";
    EXPECT_THAT(m_Log,
                testing::Contains(testing::HasSubstr("it moved 16.0 in 0.05 s, faster than a player runs")));

    // Where it stands up after a fall is believed at once.
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, 0.0f, 0.0f, 0.0f));
    // The start is an exception to the speed check: a player that fell stands up there, however
    // far away it was.
    EXPECT_EQ(m_Feed.PositionOf(1), FieldLayout::StartOf(1));
    RunFor(0.5);
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, 8.0f, 0.0f, 0.0f));
    // 8 units in half a second would be 16 a second, so it is refused. Once two seconds have gone
    // by, the same way is 4 a second and is taken.
    EXPECT_EQ(m_Feed.PositionOf(1), FieldLayout::StartOf(1));
    // Two seconds on, a player could have run there.
    RunFor(1.5);
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, 8.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Feed.PositionOf(1), Engine::Vector3(8.0f, 0.0f, 0.0f));
}

TEST_F(MatchTest, AFlagStaysWithItsTeamWhileOneOfItsPlayersStandsInTheRingBesideATaker)
{
    // Team 2 holds the flag; player 2 of team 2 and player 1 of team 1 stand in its ring together.
    constexpr std::size_t flag = 2;
    const std::uint32_t flagID = Sample::FieldContent::mc_FirstFlagID + flag;
    // The two stand half a unit to either side of the middle, both inside the ring.
    StandAt(1, flag, 0.5f);
    StandAt(2, flag, -0.5f);
    // Asks after each full count. That it is refused three times shows that waiting longer does
    // not help while a defender stands there.
    for (int asks = 0; asks < 3; ++asks)
    {
        RunFor(Sample::MatchContent::mc_OccupySeconds);
        Send(1, msg::ID_OccupyFlag_C2S, Take(flagID, 1, 1));
        EXPECT_EQ(m_Feed.FlagTeamOf(flagID), 2) << "ask " << asks;
    }
    EXPECT_THAT(
        m_Log, testing::Contains(testing::HasSubstr("player 2 of team 2, which holds it, stands at it too")));

    // Once the holder's player has left, the taker who stood there all along has it at its next ask.
    StandAt(2, flag, Sample::MatchContent::mc_FlagReach + 1.0f);
    // No wait comes before this ask. The count of player 1 went on during the refusals and has not
    // been set back by them.
    Send(1, msg::ID_OccupyFlag_C2S, Take(flagID, 1, 1));
    EXPECT_EQ(m_Feed.FlagTeamOf(flagID), 1);
    // And player 1, who stays, holds it for team 1 in turn, against player 2 who comes back.
    RunFor(1.0);
    // The roles are now turned round: player 1 has not moved, and by standing there it defends
    // what it took.
    StandAt(2, flag, -0.5f);
    RunFor(Sample::MatchContent::mc_OccupySeconds);
    Send(2, msg::ID_OccupyFlag_C2S, Take(flagID, 2, 2));
    EXPECT_EQ(m_Feed.FlagTeamOf(flagID), 1);
}

TEST_F(MatchTest, APlayerIsBelievedUpToAStepBesideTheFieldsEdgeAndNoFarther)
{
    // The client's steering holds its player within the field's square; a report a step beside its edge,
    // from the reports' spacing, is believed, and one beyond is refused and leaves it where it was.
    const float beside = FieldLayout::mc_HalfSide + Sample::MatchContent::mc_StepSlack;
    const struct
    {
        std::string_view name;
        Engine::Vector3 at;
        bool believed;
    } cases[] = {
        {"at the edge", {FieldLayout::mc_HalfSide, 0.0f, 0.0f}, true},
        {"a step beside the edge", {beside, 0.0f, -3.0f}, true},
        {"a step beside a corner", {-beside, 0.0f, beside}, true},
        {"beyond the edge", {beside + 0.5f, 0.0f, 0.0f}, false},
        {"beyond the far edge", {0.0f, 0.0f, -beside - 0.5f}, false},
    };
    for (const auto& [name, at, believed] : cases)
    {
        // The server does not walk a unit that a client plays, so its place from before the wait
        // is still the one to expect after a refusal.
        const Engine::Vector3 before = *m_Feed.PositionOf(1);
        RunFor(mc_Settle);
        m_Log.clear();
        Send(1, msg::ID_SyncTransforms_C2S, Report(1, at.x, at.y, at.z));
        EXPECT_EQ(m_Feed.PositionOf(1), believed ? at : before) << name;
        // The line is asked for in both directions: it has to be there for a refused place and
        // must not be there for a believed one.
        EXPECT_EQ(std::ranges::any_of(m_Log,
                                      [](const std::string& line) {
                                          return line.find("it is off the field") != std::string::npos;
                                      }),
                  !believed)
            << name;
    }
}

// Leaving and coming back must not serve as a way across the field. The unit stays where it was,
// and the next client to play it starts from there.
TEST_F(MatchTest, AClientThatRejoinsIsHeldToWhereItsUnitStood)
{
    const std::uint32_t turret = Turret();
    const Engine::Vector3 beside = FieldLayout::CellCentre(Sample::MatchContent::mc_Buildings.back().gridX,
                                                           Sample::MatchContent::mc_Buildings.back().gridY) +
                                   Engine::Vector3(1.5f, 0.0f, 0.0f);
    Send(1, msg::ID_SyncTransforms_C2S, Report(1, -12.0f, 0.0f, 12.0f));
    ASSERT_EQ(m_Feed.PositionOf(1), Engine::Vector3(-12.0f, 0.0f, 12.0f));
    ASSERT_GT(glm::length(beside - Engine::Vector3(-12.0f, 0.0f, 12.0f)), 20.0f);

    // It leaves and comes back at once, as the same unit, and is told where the unit stands.
    m_Feed.Disconnected(1);
    // Connects by hand so that the place told in the join can be read.
    Connect(3);
    m_Feed.Received(3, mc_TimeRequest);
    ASSERT_EQ(m_Feed.PlayerOf(3), 1u);
    const auto placed = Messages<msg::SyncTransforms_S2C>(3, msg::ID_SyncTransforms_S2C);
    ASSERT_FALSE(placed.empty());
    ASSERT_EQ(placed[0].transforms(0).uniqueid(), 1u);
    EXPECT_EQ(placed[0].transforms(0).position().x(), -12.0f);
    EXPECT_EQ(placed[0].transforms(0).position().z(), 12.0f);

    // What it says before it heard that is dropped without a word, whatever it says, and so is a hit from
    // there.
    m_Log.clear();
    m_Sent[2].clear();
    // The client may have sent this before it learned where its unit stands, so it is ignored
    // without a line. The hit from there is ignored too, although the claimed place lies right
    // beside the turret.
    Send(3, msg::ID_SyncTransforms_C2S, Report(1, beside.x, beside.y, beside.z));
    Send(3, msg::ID_SyncBulletHit_C2S, Hit(1, turret, FieldFeed::mc_LargestHit));
    EXPECT_EQ(m_Feed.PositionOf(1), Engine::Vector3(-12.0f, 0.0f, 12.0f));
    EXPECT_EQ(m_Feed.HealthOf(turret), Sample::MatchContent::mc_BuildingHealth);
    EXPECT_THAT(m_Log, testing::Not(testing::Contains(testing::HasSubstr("faster than a player runs"))));
    for (const auto& seen : Messages<msg::SyncTransforms_S2C>(2, msg::ID_SyncTransforms_S2C))
        for (const msg::NetTransform& transform : seen.transforms())
            EXPECT_NE(transform.uniqueid(), 1u) << "nor is it relayed";

    // A step from where it stood is believed; after that, a leap is refused with a word, and its start is
    // believed.
    Send(3, msg::ID_SyncTransforms_C2S, Report(1, -11.5f, 0.0f, 12.0f));
    EXPECT_EQ(m_Feed.PositionOf(1), Engine::Vector3(-11.5f, 0.0f, 12.0f));
    RunFor(FieldFeed::mc_LogInterval + mc_Tick);
    Send(3, msg::ID_SyncTransforms_C2S, Report(1, beside.x, beside.y, beside.z));
    EXPECT_EQ(m_Feed.PositionOf(1), Engine::Vector3(-11.5f, 0.0f, 12.0f));
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr("faster than a player runs")));
    const Engine::Vector3 start = FieldLayout::StartOf(1);
    Send(3, msg::ID_SyncTransforms_C2S, Report(1, start.x, start.y, start.z));
    EXPECT_EQ(m_Feed.PositionOf(1), start);

    // A unit that no client held before is held to where the server walked it.
    Join(4);
    const std::uint32_t fresh = m_Feed.PlayerOf(4);
    const Engine::Vector3 walked = *m_Feed.PositionOf(fresh);
    // Picks the side of the field that the unit is not on, so the leap is at least 16 units
    // wherever the server has walked it.
    const Engine::Vector3 far =
        walked.x > 0.0f ? Engine::Vector3(-16.0f, 0.0f, 0.0f) : Engine::Vector3(16.0f, 0.0f, 0.0f);
    Send(4, msg::ID_SyncTransforms_C2S, Report(fresh, far.x, far.y, far.z));
    EXPECT_EQ(m_Feed.PositionOf(fresh), walked);
}

TEST_F(MatchTest, OneUnitsMovesReachTheOthersAtTheirClientsPaceHoweverManyAFrameRepeats)
{
    // Each frame repeats the player's transform as often as a frame may hold, a frame every tick: within the
    // port's bounds.
    constexpr int copies = FieldFeed::mc_MovesAFrame;
    msg::SyncTransforms_C2S flood;
    // All copies but the last are at -8.0. Which of them is relayed can so be told from the place
    // alone, and it has to be the last.
    for (int copy = 0; copy < copies; ++copy)
        *flood.add_transforms() = Report(1, copy < copies - 1 ? -8.0f : -7.5f, 0.0f, 0.0f).transforms(0);
    const auto relayedOf = [this](int client, std::uint32_t uniqueID) {
        std::vector<msg::NetTransform> relayed;
        for (const auto& seen : Messages<msg::SyncTransforms_S2C>(client, msg::ID_SyncTransforms_S2C))
            for (const msg::NetTransform& transform : seen.transforms())
                if (transform.uniqueid() == uniqueID)
                    relayed.push_back(transform);
        return relayed;
    };
    Send(1, msg::ID_SyncTransforms_C2S, flood);
    const std::vector<msg::NetTransform> first = relayedOf(2, 1);
    ASSERT_EQ(first.size(), 1u) << "the latest of the frame, at once";
    EXPECT_EQ(first[0].position().x(), flood.transforms(copies - 1).position().x());

    constexpr int seconds = 2;
    // 200 frames in two seconds, each with as many entries as a frame may hold. The relay has to
    // thin them out by time and not by frame.
    for (int tick = 0; tick < seconds * 100; ++tick)
    {
        Send(1, msg::ID_SyncTransforms_C2S, flood);
        RunFor(mc_Tick);
    }
    const std::vector<msg::NetTransform> relayed = relayedOf(2, 1);
    EXPECT_LE(relayed.size(), static_cast<std::size_t>(seconds / FieldFeed::mc_RelayInterval) + 2);
    // The lower bound is ten moves a second, so the thinning does not go so far that the player
    // would seem to jump for the others.
    EXPECT_GE(relayed.size(), static_cast<std::size_t>(seconds * 10));
    EXPECT_EQ(relayed.back().position().x(), -7.5f);

    // An honest client's moves, a tenth of a second apart, go on as they come.
    m_Sent.clear();
    for (int step = 0; step < 10; ++step)
    {
        RunFor(0.1);
        Send(2, msg::ID_SyncTransforms_C2S, Report(2, 8.0f + 0.1f * static_cast<float>(step), 0.0f, 0.0f));
        // Counted after each send: every move is relayed in the call that brought it, none held
        // back for a later tick.
        EXPECT_EQ(relayedOf(1, 2).size(), static_cast<std::size_t>(step) + 1) << "at once";
    }
}

TEST_F(MatchTest, AFlagIsTakenOnlyAfterThePlayerHasStoodAtItForTheCount)
{
    constexpr std::size_t flag = 2;
    const std::uint32_t flagID = Sample::FieldContent::mc_FirstFlagID + flag;
    StandAt(1, flag);
    RunFor(0.05);
    Send(1, msg::ID_OccupyFlag_C2S, Take(flagID, 1, 1));
    EXPECT_EQ(m_Feed.FlagTeamOf(flagID), 2);
    EXPECT_THAT(m_Log,
                testing::Contains(testing::HasSubstr("the player has stood at it for 0.05 s of the 3 s")));

    // Stepping away starts the count anew.
    RunFor(2.0);
    StandAt(1, flag, Sample::MatchContent::mc_FlagReach + 1.0f);
    RunFor(0.5);
    StandAt(1, flag);
    RunFor(1.0);
    Send(1, msg::ID_OccupyFlag_C2S, Take(flagID, 1, 1));
    EXPECT_EQ(m_Feed.FlagTeamOf(flagID), 2);
    // Two more seconds complete the three since the player came back, so the ask succeeds at the
    // exact end of the count.
    RunFor(Sample::MatchContent::mc_OccupySeconds - 1.0);
    Send(1, msg::ID_OccupyFlag_C2S, Take(flagID, 1, 1));
    EXPECT_EQ(m_Feed.FlagTeamOf(flagID), 1);
}

TEST_F(MatchTest, APlayersHealthIsWhatItsClientReportedOfItsFallAndItsStandingUpAmongThem)
{
    // A hit on player 2 is its client's to apply: the line says whose word the health is.
    Send(1, msg::ID_SyncBulletHit_C2S, Hit(1, 2, mc_Bullet));
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr(
                           "on 2 from user 1; its client keeps its health, which it last reported as 200")));
    Send(2, msg::ID_SyncAdjustHealth_C2S, Adjust(0, 150, 2));
    // Takes 200 down to 50, and this is the number that the next line in the log has to name.
    EXPECT_EQ(m_Feed.HealthOf(2), FieldLayout::mc_HealthLimit - 150);
    // The log writes a line that names a client once a second for that client.
    RunFor(Sample::BoundedLog::mc_Interval + 0.5);
    Send(1, msg::ID_SyncBulletHit_C2S, Hit(1, 2, mc_Bullet));
    EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr("which it last reported as 50")));
    // The hit fells it; it lies as long as its client lets it, past the server's own revival.
    Send(2, msg::ID_SyncAdjustHealth_C2S, Adjust(0, 50, 2));
    EXPECT_EQ(m_Feed.HealthOf(2), 0);
    RunFor(FieldFeed::mc_ReviveDelay + 1.0);
    // The server stands a unit of its own up after the delay. A player's unit stays down until its
    // client says otherwise, or the two would disagree on whether it stands.
    EXPECT_EQ(m_Feed.HealthOf(2), 0);

    // A client that joins now hears what the player's client reported; the player's own client never does.
    Connect(3);
    m_Feed.Received(3, mc_TimeRequest);
    ASSERT_TRUE(Snapshot(3, 2).has_value());
    EXPECT_EQ(Snapshot(3, 2)->current(), 0);
    // Client 2 joined before and got snapshots since, and none of them mentions its own player.
    EXPECT_FALSE(Snapshot(2, 2).has_value());

    // It stands up whole when its client says so, and can be hurt again.
    Send(2, msg::ID_SyncAdjustHealth_C2S, Adjust(2, FieldLayout::mc_HealthLimit, 2));
    EXPECT_EQ(m_Feed.HealthOf(2), FieldLayout::mc_HealthLimit);
    Send(2, msg::ID_SyncAdjustHealth_C2S, Adjust(0, 30, 2));
    EXPECT_EQ(m_Feed.HealthOf(2), FieldLayout::mc_HealthLimit - 30);
    RunFor(1.0);
    ASSERT_TRUE(Snapshot(1, 2).has_value());
    EXPECT_EQ(Snapshot(1, 2)->current(), FieldLayout::mc_HealthLimit - 30);

    // Once no client holds it, the server revives a fallen unit by itself.
    Send(2, msg::ID_SyncAdjustHealth_C2S, Adjust(0, 1000, 2));
    m_Feed.Disconnected(2);
    RunFor(FieldFeed::mc_ReviveDelay + 0.5);
    EXPECT_EQ(m_Feed.HealthOf(2), FieldLayout::mc_HealthLimit);
}

/// The two players alone, so that a walk round the rings runs quickly.
class RingTest : public MatchTest
{
protected:
    RingTest() : MatchTest(2) {}

    /// Far from every ring.
    static constexpr Engine::Vector3 mc_Away{0.0f, 0.0f, 10.0f};

    /// The player of a client walks to a place, given the time to run there.
    void WalkTo(int client, const Engine::Vector3& place)
    {
        // Three seconds are enough for a run between any two places that the test uses. The
        // assertion that follows stops a walk that was not believed from looking like a fault in
        // the flag's rules.
        RunFor(3.0);
        Send(client, msg::ID_SyncTransforms_C2S, Report(m_Feed.PlayerOf(client), place.x, place.y, place.z));
        ASSERT_EQ(m_Feed.PositionOf(m_Feed.PlayerOf(client)), place) << "client " << client;
    }

    /// The player of a client asks for a flag after the count.
    void Ask(int client, std::uint32_t flagID)
    {
        // The wait counts from the walk that came before, so the player must have stood at the
        // flag for the whole of it when it asks.
        RunFor(Sample::MatchContent::mc_OccupySeconds);
        const std::uint32_t player = m_Feed.PlayerOf(client);
        Send(client, msg::ID_OccupyFlag_C2S, Take(flagID, player, FieldLayout::TeamOf(player)));
    }
};

TEST_F(RingTest, EveryPlaceInARingStandsAtItsFlagForATakeAndForTheHoldersDefence)
{
    // Round each ring, also on the sides that face a neighbouring flag, whose reach covers them too, and up
    // to the ring's edge, where two rings meet.
    constexpr std::array<float, 8> angles{0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f};
    constexpr std::array<float, 4> radii{0.5f, 1.1f, 1.6f, 1.95f};
    for (std::size_t flag = 0; flag < FieldLayout::mc_Flags.size(); ++flag)
    {
        const std::uint32_t flagID = Sample::FieldContent::mc_FirstFlagID + flag;
        const Engine::Vector3 centre = FieldLayout::mc_Flags[flag].Position();
        // The middle and 8 angles with 4 distances each make 33 places for each flag.
        std::vector<Engine::Vector3> places{centre};
        for (const float angle : angles)
            for (const float radius : radii)
            {
                const float turn = glm::radians(angle);
                places.push_back(centre + radius * Engine::Vector3(std::cos(turn), 0.0f, std::sin(turn)));
            }
        for (const Engine::Vector3& place : places)
        {
            SCOPED_TRACE(fmt::format("flag {} from ({:.2f}, {:.2f})", flag, place.x, place.z));
            const std::uint8_t holder = m_Feed.FlagTeamOf(flagID).value_or(0);
            // Client 1 plays team 1, client 2 team 2.
            const int taker = holder == 1 ? 2 : 1;
            const int other = 3 - taker;
            WalkTo(taker, place);
            Ask(taker, flagID);
            ASSERT_EQ(m_Feed.FlagTeamOf(flagID), FieldLayout::TeamOf(m_Feed.PlayerOf(taker)));

            // The taker, who holds it now, keeps it from there against the other team in the middle.
            m_Log.clear();
            // The other player walks into the middle while the taker stays at its place. The
            // refusal therefore depends on that one place counting for the defence too.
            WalkTo(other, centre);
            Ask(other, flagID);
            ASSERT_EQ(m_Feed.FlagTeamOf(flagID), FieldLayout::TeamOf(m_Feed.PlayerOf(taker)));
            EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr("which holds it, stands at it too")));
            WalkTo(taker, mc_Away);
            // Asks straight away: the other player has stood in the middle since before its first
            // ask, and with the taker gone nothing is left to keep it from the flag.
            Send(other, msg::ID_OccupyFlag_C2S,
                 Take(flagID, m_Feed.PlayerOf(other), FieldLayout::TeamOf(m_Feed.PlayerOf(other))));
            ASSERT_EQ(m_Feed.FlagTeamOf(flagID), FieldLayout::TeamOf(m_Feed.PlayerOf(other)));
            // Leaves the ring empty, so nobody defends the flag when the next place is tried.
            WalkTo(other, mc_Away);
        }

        // A holder just outside the ring, within the reach that a taker's count forgives, keeps nothing.
        const std::uint8_t holder = m_Feed.FlagTeamOf(flagID).value_or(0);
        const int taker = holder == 1 ? 2 : 1;
        // Stands half a unit outside the ring. A taker's count would not be broken at that
        // distance, but as a defence it does not count, and the take below succeeds.
        WalkTo(3 - taker, centre + Engine::Vector3(0.0f, 0.0f, Sample::MatchContent::mc_FlagRadius + 0.5f));
        WalkTo(taker, centre);
        Ask(taker, flagID);
        EXPECT_EQ(m_Feed.FlagTeamOf(flagID), FieldLayout::TeamOf(m_Feed.PlayerOf(taker))) << "flag " << flag;
        WalkTo(3 - taker, mc_Away);
        WalkTo(taker, mc_Away);
    }
}

// Spoils one thing at a time and expects one line for it, no change in the match and nothing told
// to the others. At the end a sound report has to work, so the refusals have not shut the client
// out.
TEST_F(MatchTest, MalformedOrOutOfRangeReportsAreRefusedAndTheRestIsKept)
{
    const std::uint32_t turret = Turret();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    msg::GetBulletIDRange_C2S noIDs;
    noIDs.set_userid(1);
    msg::GetBulletIDRange_C2S tooMany = noIDs;
    // Copied from the request for no ids, so the user is right and just the number is out of
    // range, one past the largest.
    tooMany.set_idcount(FieldFeed::mc_LargestGrant + 1);
    msg::GetBulletIDRange_C2S otherUser = noIDs;
    otherUser.set_userid(2);
    otherUser.set_idcount(10);
    msg::SyncBulletUnit_C2S otherBullet;
    otherBullet.mutable_unit()->set_ownerid(2);
    msg::SyncBulletHit_C2S critTooLikely = Hit(1, turret, 10.0f);
    critTooLikely.set_crit(2.0f);
    msg::SyncTrapState_C2S noTrap;
    // The ids used here exist but belong to another kind of thing: a turret where a trap is asked
    // for and a unit where a building is. Looking an id up without its kind would let them
    // through.
    noTrap.set_trapuniqueid(turret);
    msg::SyncBuildingBehavior_C2S noBuilding;
    noBuilding.mutable_behavior()->set_buildinguniqueid(4);
    msg::SyncWeaponUnit_C2S otherShot;
    otherShot.set_unitid(Sample::FieldContent::mc_PlayerBulletUnit);
    otherShot.set_userid(2);
    msg::SyncChangeWeapon_C2S otherChange;
    otherChange.set_userid(2);
    msg::FactorySwitch_C2S otherSwitch;
    otherSwitch.set_userid(2);
    const std::uint32_t redMinecart = m_Feed.OwnedOf(FieldFeed::Kind::Minecart).back();
    const std::uint32_t firstFlag = Sample::FieldContent::mc_FirstFlagID;
    const std::uint32_t redFlag = firstFlag + 2;
    const float infinity = std::numeric_limits<float>::infinity();
    // Builds a report that is true but for the two numbers given. The helpers below do the same
    // for the scale, a shot's x and a bullet's y, so that each field is shown to be checked by
    // itself.
    const auto turned = [](float x, float w) {
        msg::SyncTransforms_C2S report = Report(1, 1.0f, 0.0f);
        report.mutable_transforms(0)->mutable_rotation()->set_x(x);
        report.mutable_transforms(0)->mutable_rotation()->set_w(w);
        return report;
    };
    const auto scaled = [](float scale) {
        msg::SyncTransforms_C2S report = Report(1, 1.0f, 0.0f);
        report.mutable_transforms(0)->set_scale(scale);
        return report;
    };
    const auto shotAt = [](float x) {
        msg::SyncWeaponUnit_C2S shot;
        shot.set_unitid(Sample::FieldContent::mc_PlayerBulletUnit);
        shot.set_userid(1);
        shot.set_posx(x);
        return shot;
    };
    const auto bulletAt = [](float y) {
        msg::SyncBulletUnit_C2S bullet;
        bullet.mutable_unit()->set_ownerid(1);
        bullet.mutable_unit()->set_posy(y);
        return bullet;
    };
    // Puts player 1 at the flag of team 2, so the takes that name a wrong user or team are refused
    // for that and not for the distance.
    StandAt(1, 2);
    m_Log.clear();

    struct Case
    {
        std::string name;
        NetBytes frame;
        std::string logged;
    };
    const auto frame = [](msg::MsgKernelID id, const auto& message) {
        return NetDataWrapper::Encode(static_cast<std::uint16_t>(id), message);
    };
    const std::vector<Case> cases = {
        {"another unit's transform", frame(msg::ID_SyncTransforms_C2S, Report(2, 1.0f, 1.0f)),
         "the transform of unit 2 from client 1: its player is 1, and it was handed no such unit"},
        {"the other team's minecart", frame(msg::ID_SyncTransforms_C2S, Report(redMinecart, 1.0f, 0.0f)),
         fmt::format("the transform of unit {} from client 1", redMinecart)},
        {"a turret's transform", frame(msg::ID_SyncTransforms_C2S, Report(turret, 1.0f, 0.0f)),
         "was handed no such unit"},
        {"no unit", frame(msg::ID_SyncTransforms_C2S, Report(0, 1.0f, 1.0f)), "the transform of unit 0"},
        {"a position off the field", frame(msg::ID_SyncTransforms_C2S, Report(1, 900.0f, 1.0f)),
         "off the field"},
        {"a position of no number", frame(msg::ID_SyncTransforms_C2S, Report(1, nan, 1.0f)),
         "refused 1 of 1 transforms from client 1: its transforms[0].position.x = nan is no number"},
        {"a rotation of no number", frame(msg::ID_SyncTransforms_C2S, turned(nan, 1.0f)),
         "its transforms[0].rotation.x = nan is no number"},
        {"an infinite rotation", frame(msg::ID_SyncTransforms_C2S, turned(0.0f, infinity)),
         "its transforms[0].rotation.w = inf is no number"},
        {"a scale of no number", frame(msg::ID_SyncTransforms_C2S, scaled(nan)),
         "its transforms[0].scale = nan is no number"},
        {"an infinite scale", frame(msg::ID_SyncTransforms_C2S, scaled(-infinity)),
         "its transforms[0].scale = -inf is no number"},
        {"a shot at no number", frame(msg::ID_SyncWeaponUnit_C2S, shotAt(nan)),
         "a weapon shot from client 1: its posX = nan is no number"},
        {"a bullet at no number", frame(msg::ID_SyncBulletUnit_C2S, bulletAt(infinity)),
         "a bullet unit from client 1: its unit.posY = inf is no number"},
        {"no bullet ids", frame(msg::ID_GetBulletIDRange_C2S, noIDs), "0 ids is out of range"},
        {"too many bullet ids", frame(msg::ID_GetBulletIDRange_C2S, tooMany), "100001 ids is out of range"},
        {"ids for another user", frame(msg::ID_GetBulletIDRange_C2S, otherUser), "it names user 2"},
        {"another's bullet", frame(msg::ID_SyncBulletUnit_C2S, otherBullet), "it names user 2"},
        {"a bullet unit without its unit", frame(msg::ID_SyncBulletUnit_C2S, msg::SyncBulletUnit_C2S{}),
         "a bullet unit from client 1: the frame does not parse"},
        {"another's weapon shot", frame(msg::ID_SyncWeaponUnit_C2S, otherShot), "it names user 2"},
        {"another's weapon change", frame(msg::ID_SyncChangeWeapon_C2S, otherChange), "it names user 2"},
        {"another's factory switch", frame(msg::ID_FactorySwitch_C2S, otherSwitch), "it names user 2"},
        {"a hit on nothing", frame(msg::ID_SyncBulletHit_C2S, Hit(1, 999'999, 10.0f)), "no such target"},
        {"a hit for another user", frame(msg::ID_SyncBulletHit_C2S, Hit(2, turret, 10.0f)), "names user 2"},
        {"a negative hit", frame(msg::ID_SyncBulletHit_C2S, Hit(1, turret, -10.0f)), "out of range"},
        {"a hit of no number", frame(msg::ID_SyncBulletHit_C2S, Hit(1, turret, nan)),
         "atk = nan is no number"},
        {"a crit chance above one", frame(msg::ID_SyncBulletHit_C2S, critTooLikely), "out of range"},
        {"a negative heal", frame(msg::ID_SyncAdjustHealth_C2S, Adjust(2, -5, turret)), "-5 is out of range"},
        {"an unknown adjustment", frame(msg::ID_SyncAdjustHealth_C2S, Adjust(9, 5, turret)), "kind 9"},
        {"the other player's health", frame(msg::ID_SyncAdjustHealth_C2S, Adjust(0, 5, 2)),
         "another client's"},
        {"negative ore", frame(msg::ID_OreIncrease_C2S, Ore(1, 1, -3)), "-3 ore is out of range"},
        {"too much ore", frame(msg::ID_OreIncrease_C2S, Ore(1, 1, FieldFeed::mc_LargestOre + 1)),
         "out of range"},
        {"ore for the other team", frame(msg::ID_OreIncrease_C2S, Ore(1, 2, 3)),
         "team 2 is not the player's"},
        {"ore for another user", frame(msg::ID_OreIncrease_C2S, Ore(2, 1, 3)), "names user 2"},
        {"a state of no trap", frame(msg::ID_SyncTrapState_C2S, noTrap), "no such trap"},
        {"an event of no building", frame(msg::ID_SyncBuildingBehavior_C2S, noBuilding), "no such building"},
        {"a take of no flag", frame(msg::ID_OccupyFlag_C2S, Take(turret, 1, 1)), "no such flag"},
        {"a take for another user", frame(msg::ID_OccupyFlag_C2S, Take(redFlag, 2, 1)), "names user 2"},
        {"a take for the other team", frame(msg::ID_OccupyFlag_C2S, Take(redFlag, 1, 2)),
         "team 2 is not the player's"},
        {"a take of the team's own flag", frame(msg::ID_OccupyFlag_C2S, Take(firstFlag, 1, 1)),
         "team 1 holds it already"},
        {"a take from afar", frame(msg::ID_OccupyFlag_C2S, Take(firstFlag + 1, 1, 1)),
         "the player is 3.8 from it"},
    };
    for (const Case& refused : cases)
    {
        SCOPED_TRACE(refused.name);
        ASSERT_TRUE(refused.frame);
        // Passes the log's second before each case, so its line comes whole and alone. It comes
        // before the clear, so what the ticks send is dropped as well.
        RunFor(FieldFeed::mc_LogInterval + mc_Tick);
        m_Log.clear();
        m_Sent.clear();
        const std::optional<std::int32_t> turretBefore = m_Feed.HealthOf(turret);
        m_Feed.Received(1, *refused.frame);
        EXPECT_EQ(m_Feed.HealthOf(turret), turretBefore);
        ASSERT_EQ(m_Log.size(), 1u);
        EXPECT_THAT(m_Log[0], testing::HasSubstr("FieldFeed refused"));
        EXPECT_THAT(m_Log[0], testing::HasSubstr(refused.logged));
        // The frames of client 1 are looked at one by one because a refused take is answered; for
        // all other cases the loop has nothing to go through.
        for (const Sent& sent : m_Sent[1])
            EXPECT_EQ(sent.ID(), msg::ID_OccupyFlag_S2C)
                << "only a refused take is answered, with its holder";
        EXPECT_TRUE(m_Sent[2].empty()) << "nothing refused is relayed";
    }
    // A body that does not parse, and a length that runs past the frame, are refused as well.
    for (const Frame& broken :
         {Frame{0x03, 0x00, 0x00, 0x00, 0x25, 0x2D, 0x0A}, Frame{0x10, 0x00, 0x00, 0x00, 0x25, 0x2D, 0x0A}})
    {
        RunFor(FieldFeed::mc_LogInterval + mc_Tick);
        m_Log.clear();
        m_Feed.Received(1, broken);
        ASSERT_EQ(m_Log.size(), 1u);
        EXPECT_THAT(m_Log[0], testing::HasSubstr("refused a hit from client 1: the frame does not parse"));
    }

    // A client that keeps sending what is refused fills at most a line a second, which counts the rest.
    RunFor(FieldFeed::mc_LogInterval + mc_Tick);
    m_Log.clear();
    for (int repeat = 0; repeat < 3; ++repeat)
        Send(1, msg::ID_OreIncrease_C2S, Ore(1, 1, -3));
    // The first of the three has its line at once; the other two wait. When the second is over
    // they come out together as "the last of 2", with the text of the latest.
    EXPECT_EQ(m_Log.size(), 1u);
    RunFor(FieldFeed::mc_LogInterval + mc_Tick);
    ASSERT_EQ(m_Log.size(), 2u);
    EXPECT_THAT(m_Log[1],
                testing::HasSubstr(
                    "-3 ore is out of range (the last of 2 like it, from 1 client, since the last line)"));
    Send(1, msg::ID_OreIncrease_C2S, Ore(1, 1, -3));
    ASSERT_EQ(m_Log.size(), 3u);
    // The counts have been told, so the next refusal starts afresh and its line ends with the
    // reason and no count.
    EXPECT_THAT(m_Log[2], testing::EndsWith("-3 ore is out of range"));

    // Looks at the match after all cases together, which would show a change that slipped past the
    // single checks: the other player's health, the ore and the flags are compared here alone.
    EXPECT_EQ(m_Feed.HealthOf(turret), Sample::MatchContent::mc_BuildingHealth);
    EXPECT_EQ(m_Feed.HealthOf(2), FieldLayout::mc_HealthLimit);
    EXPECT_EQ(m_Feed.OreOf(1) + m_Feed.OreOf(2), 0);
    EXPECT_EQ(m_Feed.FlagTeamOf(redFlag), 2);
    EXPECT_EQ(m_Feed.FlagTeamOf(firstFlag + 1), 0);
    // The client goes on: its next sound report is applied.
    Send(1, msg::ID_SyncBulletHit_C2S, Hit(1, turret, 10.0f));
    EXPECT_EQ(m_Feed.HealthOf(turret), Sample::MatchContent::mc_BuildingHealth - 10);
}

// Uses the table of messages whose entries hold numbers to find out which reports need this check,
// so a new kind of that sort fails here until it has a case.
TEST_F(MatchTest, AReportedEntryThatHoldsNoNumberIsRefusedAloneAndTheSoundOneBesideItIsTakenAndRelayed)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::uint32_t blue = m_Feed.OwnedOf(FieldFeed::Kind::Minecart).front();
    ASSERT_EQ(m_Feed.RunnerOf(blue), 1u);
    const std::optional<Engine::Vector3> player = m_Feed.PositionOf(1);
    ASSERT_TRUE(player);
    // For each kind of report whose entries stand on their own: the report of client 1 with a sound entry
    // that moves one of its units and one that holds what is no number for another, and the entry's unit.
    struct EntryCase
    {
        // A function, so the frame is made when the case's turn comes and can use the values that
        // the test has read from the feed.
        std::function<NetBytes()> frame;
        std::uint32_t sound = 0;
        Engine::Vector3 soundAt{0.0f};
        std::uint32_t bad = 0;
    };
    const Engine::Vector3 minecartAt(-2.0f, 0.0f, -12.0f);
    std::map<std::uint16_t, EntryCase> cases;
    cases[msg::ID_SyncTransforms_C2S] = {
        .frame =
            [&] {
                msg::SyncTransforms_C2S moves = Report(blue, minecartAt.x, minecartAt.y, minecartAt.z);
                *moves.add_transforms() = Report(1, player->x + 0.5f, player->y, player->z).transforms(0);
                // Spoils the second entry, the player's, by one number of its rotation. Its
                // position is a true one half a unit on, so taking the entry would show as a move.
                moves.mutable_transforms(1)->mutable_rotation()->set_x(nan);
                return NetDataWrapper::Encode(msg::ID_SyncTransforms_C2S, moves);
            },
        .sound = blue,
        .soundAt = minecartAt,
        .bad = 1};

    int walked = 0;
    for (const WireNumbers::Kind& kind : WireNumbers::Kinds())
    {
        // Passes over what the server sends and over reports whose entries hold no floating-point
        // numbers, as nothing in those can fail to be a number.
        if (!kind.type->name().ends_with("_C2S") || !kind.EntriesHoldNumbers())
            continue;
        SCOPED_TRACE(kind.type->name());
        const auto found = cases.find(kind.netID);
        if (found == cases.end())
        {
            ADD_FAILURE() << "no case for the entries of " << kind.type->name();
            continue;
        }
        ++walked;
        const EntryCase& entry = found->second;
        RunFor(FieldFeed::mc_LogInterval + mc_Tick);
        m_Log.clear();
        m_Sent.clear();
        const std::optional<Engine::Vector3> badBefore = m_Feed.PositionOf(entry.bad);
        const NetBytes frame = entry.frame();
        ASSERT_TRUE(frame);
        m_Feed.Received(1, *frame);
        // Gives the feed time to send on whatever it took, so a bad entry that is kept for a later
        // tick would be seen too.
        RunFor(1.0);
        EXPECT_EQ(m_Feed.PositionOf(entry.sound), entry.soundAt) << "the sound entry is taken";
        EXPECT_EQ(m_Feed.PositionOf(entry.bad), badBefore) << "the entry that holds no number is not";
        std::vector<msg::NetTransform> relayed;
        for (const auto& message : Messages<msg::SyncTransforms_S2C>(2, msg::ID_SyncTransforms_S2C))
            for (const msg::NetTransform& transform : message.transforms())
                if (transform.uniqueid() == entry.sound || transform.uniqueid() == entry.bad)
                    relayed.push_back(transform);
        ASSERT_FALSE(relayed.empty()) << "the sound entry goes on to the other client";
        for (const msg::NetTransform& transform : relayed)
        {
            // An empty text means that every number in the transform is finite. It is checked for
            // both units, since the server's own word on the player is relayed as well.
            EXPECT_EQ(WireNumbers::FindNonFinite(transform), "");
            if (transform.uniqueid() == entry.sound)
            {
                EXPECT_EQ(transform.position().z(), entry.soundAt.z);
            }
        }
        // The line says how many entries were refused out of how many, and names the bad one by
        // its index, counted from 0: the second is [1].
        EXPECT_THAT(m_Log, testing::Contains(testing::HasSubstr(
                               fmt::format("FieldFeed refused 1 of 2 {} from client 1: its {}[1].",
                                           kind.entries->name(), kind.entries->name()))));
    }
    // Catches the opposite of a missing case: one that stays behind for a kind that the table no
    // longer has would never run, and nothing else would tell.
    EXPECT_EQ(walked, static_cast<int>(cases.size())) << "every case belongs to a kind of the table";
}

} // namespace
} // namespace Orvane::Tests
