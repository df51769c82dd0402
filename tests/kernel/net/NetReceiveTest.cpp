/*
 * Checks how received bytes become handled messages. Frames are queued per connector, and each
 * drain of the manager offers them to the registered receivers until one takes them. Small
 * receivers that record, throw or refuse show the order, the pausing, the time budget and the
 * logging of that drain. The later tests leave the queue aside and check the frame layouts, the
 * decoders, the cutter that splits a byte stream into frames, and the server-time arithmetic. The
 * recorded ids and actions are static, so the fixture's destructor has to empty them between
 * tests.
 */
#include "engine/base/Clock.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/events/Events.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetFrameCutter.h"
#include "kernel/net/SynchronizationTimeManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/kernel/net/NetTest.h"

#include <filesystem>
#include <fmt/format.h>
#include <random>
#include <stdexcept>
#include <thread>

#include <sstream>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// The receivers' records and the drain budget are the process's; each test starts without the others'.
class NetReceiveTest : public NetTest
{
protected:
    // Defined at the end of the file, because it clears the statics of Recorder, which is declared
    // further down.
    ~NetReceiveTest() override;
};

// Builds a frame as it travels: a four-byte length, a two-byte id, then the body, with the low
// byte first in both numbers.
NetBytes Frame(std::uint16_t netID, std::vector<std::uint8_t> body = {})
{
    std::vector<std::uint8_t> frame(6 + body.size());
    // The length counts the id and the body but not itself. An empty body gives length 2 in a
    // frame of 6 bytes; a body of 3 gives length 5 in a frame of 9.
    const auto length = static_cast<std::uint32_t>(body.size() + 2);
    for (int i = 0; i < 4; ++i)
        frame[i] = static_cast<std::uint8_t>(length >> (8 * i));
    frame[4] = static_cast<std::uint8_t>(netID);
    frame[5] = static_cast<std::uint8_t>(netID >> 8);
    std::copy(body.begin(), body.end(), frame.begin() + 6);
    return MakeNetBytes(std::move(frame));
}

/// Records what it takes and runs a test's action from inside its handler.
struct Recorder : NetBytesBaseReceiver
{
    void RegisterCallback() override
    {
        // The handler captures the id by value, since it runs long after the loop variable is
        // gone.
        for (const std::uint16_t netID : {100, 101, 102})
            AddByteCallback(netID, [netID](const NetBytes&) {
                // The id is recorded before the action runs, so the list shows the order of
                // handling even when the action queues more frames.
                taken.push_back(netID);
                if (const auto found = actions.find(netID); found != actions.end())
                    std::exchange(found->second, {})();
                return true;
            });
    }

    // Static, so that the handlers need no receiver object and the record outlives a receiver that
    // is removed in the middle of a test.
    static inline std::vector<int> taken;
    static inline std::map<int, std::function<void()>> actions;
};

// Registers id 100 twice. The second registration is refused with a logged line, so the throwing
// handler stays in place.
struct Thrower : NetBytesBaseReceiver
{
    void RegisterCallback() override
    {
        // The return type is spelled out because a body that only throws would be deduced as void.
        AddByteCallback(100, [](const NetBytes&) -> bool { throw std::runtime_error("jammed"); });
        AddByteCallback(100, [](const NetBytes&) { return true; });
    }
};

TEST_F(NetReceiveTest, FramesAreOfferedPerConnectorInOrderAndUnknownOnesAreLogged)
{
    NetBytesReceiveManager::AddReceiver<Recorder>();
    NetBytesReceiveManager::AddReceiver<CommonNetBytesReceiver>();
    // Connector 7 gets ids 101, the heartbeat, a cut frame and 12345; connector 3 gets 100, 102
    // and a null. Their calls are interleaved to show that the order holds within a connector.
    NetBytesReceiveManager::AddNetBytes(7, Frame(101));
    NetBytesReceiveManager::AddNetBytes(3, Frame(100));
    NetBytesReceiveManager::AddNetBytes(7, Frame(NetDataWrapper::mc_HeartbeatID));
    // The frame is five bytes long and ends inside its id.
    NetBytesReceiveManager::AddNetBytes(7, MakeNetBytes({3, 0, 0, 0, 100}));
    NetBytesReceiveManager::AddNetBytes(7, Frame(12345));
    NetBytesReceiveManager::AddNetBytes(3, Frame(102));
    NetBytesReceiveManager::AddNetBytes(3, nullptr);
    EXPECT_EQ(m_Console.Count("NetBytesReceiveManager add net null bytes!"), 1);
    // Adding a frame just queues it; handlers run when the frames step.
    EXPECT_TRUE(Recorder::taken.empty());

    StepFrames();
    EXPECT_EQ(Recorder::taken, (std::vector<int>{101, 100, 102}));
    EXPECT_EQ(m_Console.Count("NetUnknown <<= Bytes( 12345 <=> 6 )"), 1);
    // The heartbeat has a taker and the cut frame brings no such line, so 12345 alone is reported,
    // with its size of 6 bytes.
    EXPECT_EQ(m_Console.Count("NetUnknown"), 1);
    // HandleResponse offers a frame to the receivers at once, without the queue, and tells whether
    // one took it.
    EXPECT_TRUE(NetBytesReceiveManager::HandleResponse(Frame(NetDataWrapper::mc_HeartbeatID)));

    // Adding a receiver type twice and removing one that was never added are both refused with a
    // log line and no exception.
    NetBytesReceiveManager::AddReceiver<Recorder>();
    EXPECT_EQ(m_Console.Count("allready existed!"), 1);
    NetBytesReceiveManager::RemoveReceiver<Thrower>();
    EXPECT_EQ(m_Console.Count("not existed!"), 1);
}

/// The frames that the lines of a flood tell of: a line's own and the repeats that it counts.
int FramesTold(const std::vector<std::string>& lines, std::string_view message)
{
    int frames = 0;
    for (const std::string& line : lines)
    {
        if (line.find(message) == std::string::npos)
            continue;
        // Three forms are told apart. "( and 5 more" stands for its own frame and 5 others, so 6;
        // ") ( 5 like it" is a bare count of 5; a plain line is 1. The "( and " form is tested
        // first, because such a line can contain ") ( " too, and stoi would throw on the word
        // "and".
        if (const std::size_t more = line.find("( and "); more != std::string::npos)
            frames += 1 + std::stoi(line.substr(more + 6));
        else if (const std::size_t counted = line.find(") ( "); counted != std::string::npos)
            frames += std::stoi(line.substr(counted + 4));
        else
            ++frames;
    }
    return frames;
}

/// Takes nothing, and makes each offer cost a millisecond of the clock.
struct SlowRefuser : NetBytesBaseReceiver
{
    void RegisterCallback() override {}

    bool TryResponse(const NetBytes&) override
    {
        // With the clock frozen, time moves by these steps, so the length of a drain can be
        // measured exactly and does not depend on the machine.
        Clock::Advance(0.001);
        return false;
    }
};

TEST_F(NetReceiveTest, AFloodOfUnknownFramesWritesFewLinesAndKeepsEachDrainInItsBudget)
{
    constexpr int flood = 100000;
    Clock::Freeze();
    // Four offers of 1 ms use up this budget of 4 ms.
    NetBytesReceiveManager::SetDrainBudget(0.004);
    NetBytesReceiveManager::AddReceiver<SlowRefuser>();
    // Seven different ids, 20000 to 20006, take turns, so the lines have to be merged across ids
    // and not just for equal text.
    for (int i = 0; i < flood; ++i)
        NetBytesReceiveManager::AddNetBytes(7, Frame(static_cast<std::uint16_t>(20000 + i % 7)));
    NetBytesReceiveManager::AddNetBytes(8, Frame(20000));

    // Counts drains of the manager, not network frames.
    int frames = 0;
    double longest = 0.0;
    const auto manager = NetBytesReceiveManager::Instance();
    while (manager->GetReceiver(7)->Count() > 0 || manager->GetReceiver(8)->Count() > 0)
    {
        const double before = Clock::Seconds();
        manager->HandleNetBytes();
        longest = std::max(longest, Clock::Seconds() - before);
        ++frames;
    }
    // One frame past the deadline, and the other connector's first frame.
    EXPECT_LE(longest, 0.004 + 2 * 0.001 + 1e-9);
    // At most 6 offers fit into a drain, so the 100001 queued frames need at least 16667 drains.
    EXPECT_GE(frames, flood / 6);

    // Whatever frame the last line fell on: frames until the next line, and one just after it that is only
    // counted and waits for the count line that the interval brings.
    constexpr std::string_view unknown = "NetUnknown <<= Bytes( ";
    // The extra one is the frame of connector 8.
    int frameCount = flood + 1;
    // Whether the frame brought a line.
    const auto addFrame = [&] {
        // Remembers how many lines exist, so that the search below looks at new ones alone.
        const std::size_t seen = m_Console.Lines().size();
        NetBytesReceiveManager::AddNetBytes(7, Frame(20000));
        manager->HandleNetBytes();
        ++frameCount;
        return std::any_of(m_Console.Lines().begin() + static_cast<std::ptrdiff_t>(seen),
                           m_Console.Lines().end(),
                           [&](const std::string& line) { return line.find(unknown) != std::string::npos; });
    };
    // Ends because each call moves the clock by 1 ms, which sooner or later completes an interval
    // and brings a line.
    while (!addFrame())
        continue;
    EXPECT_FALSE(addFrame());
    const int beforeFlush = m_Console.Count(unknown);
    // The refused frame above already took 1 ms, so this stops 9 ms short of the interval and no
    // line may come. The next 20 ms pass it, and a drain with an empty queue then writes the
    // pending count.
    Clock::Advance(RepeatedError::mc_LineInterval - 0.01);
    manager->HandleNetBytes();
    EXPECT_EQ(m_Console.Count(unknown), beforeFlush);
    Clock::Advance(0.02);
    manager->HandleNetBytes();

    const int lines = m_Console.Count(unknown);
    EXPECT_EQ(lines, beforeFlush + 1);
    EXPECT_GE(lines, 2);
    EXPECT_LE(lines, 200);
    // The clock moved 1 ms per frame, so this is the number of intervals that passed, plus one
    // line for the start and one for the closing count.
    EXPECT_LE(lines, static_cast<int>(frameCount * 0.001 / RepeatedError::mc_LineInterval) + 2);
    // The first line has no count and the last is a bare count, so the lines between them say
    // "more like it". The shorter text in the next check also matches the last line, hence one
    // more.
    EXPECT_EQ(m_Console.Count("more like it since the last line"), lines - 2);
    EXPECT_EQ(m_Console.Count("like it since the last line"), lines - 1);
    // No frame is told of twice or left out.
    EXPECT_EQ(FramesTold(m_Console.Lines(), unknown), frameCount);

    // Each line reaches the log file once, and only the first carries the call stack.
    LogManager::Release();
    const std::string log = ReadLogs();
    EXPECT_EQ(Occurrences(log, "NetUnknown <<= Bytes( "), lines);
    EXPECT_EQ(Occurrences(log, "[Sys_ERROR]NetUnknown"), 0);
}

TEST_F(NetReceiveTest, HandlersMayPauseInjectClearAndRemoveTheirOwnReceiver)
{
    NetBytesReceiveManager::AddReceiver<Recorder>();
    // Runs while 100 is being handled: 102 is queued behind the waiting 101, and the pause is set
    // in the middle of a drain.
    Recorder::actions[100] = [] {
        NetBytesReceiveManager::AddNetBytes(1, Frame(102));
        NetBytesReceiveManager::PauseOn();
    };
    NetBytesReceiveManager::AddNetBytes(1, Frame(100));
    NetBytesReceiveManager::AddNetBytes(1, Frame(101));
    NetBytesReceiveManager::AddNetBytes(2, Frame(101));
    StepFrames();
    // The pause takes hold between connectors. Connector 1 is finished, with the frame that its
    // handler added, while the 101 of connector 2 waits for PauseOff.
    EXPECT_EQ(Recorder::taken, (std::vector<int>{100, 101, 102}));
    StepFrames();
    EXPECT_EQ(Recorder::taken.size(), 3u);
    NetBytesReceiveManager::PauseOff();
    StepFrames();
    EXPECT_EQ(Recorder::taken, (std::vector<int>{100, 101, 102, 101}));

    Recorder::taken.clear();
    // Clearing drops the 101 that waits behind this frame; the 102 is added after the clearing and
    // therefore survives.
    Recorder::actions[100] = [] {
        NetBytesReceiveManager::ClearNetMessage(1);
        NetBytesReceiveManager::AddNetBytes(1, Frame(102));
    };
    // The receiver is removed while its own handler is on the call stack, so the manager must keep
    // it alive until that handler returns.
    Recorder::actions[102] = [] { NetBytesReceiveManager::RemoveReceiver<Recorder>(); };
    NetBytesReceiveManager::AddNetBytes(1, Frame(100));
    NetBytesReceiveManager::AddNetBytes(1, Frame(101));
    StepFrames();
    EXPECT_EQ(Recorder::taken, (std::vector<int>{100, 102}));
    NetBytesReceiveManager::AddNetBytes(1, Frame(101));
    StepFrames();
    EXPECT_EQ(Recorder::taken.size(), 2u);
    // With its receiver gone, the same 101 that was taken before is now reported as unknown.
    EXPECT_EQ(m_Console.Count("NetUnknown <<= Bytes( 101 <=> 6 )"), 1);
}

TEST_F(NetReceiveTest, FramesQueuedByAnotherThreadWhileAHandlerWaitsForItAreHandledInOrder)
{
    constexpr int fedFrames = 40;
    NetBytesReceiveManager::AddReceiver<Recorder>();
    Recorder::actions[100] = [] {
        // The feeder queues on the connector whose frame is being handled; the handler waits for it.
        std::thread feeder([] {
            for (int i = 0; i < fedFrames; ++i)
                NetBytesReceiveManager::AddNetBytes(1, Frame(i % 2 == 0 ? 101 : 102));
        });
        // Joining here would deadlock if the drain held the queue's lock while a handler runs,
        // because the feeder needs that lock to add its frames.
        feeder.join();
        NetBytesReceiveManager::AddNetBytes(1, Frame(100));
    };
    NetBytesReceiveManager::AddNetBytes(1, Frame(100));
    NetBytesReceiveManager::AddNetBytes(1, Frame(102));
    StepFrames();

    // The 102 was queued before the drain began, so it precedes the 40 fed frames. The 100 is
    // added after the join and comes last.
    std::vector<int> expected{100, 102};
    for (int i = 0; i < fedFrames; ++i)
        expected.push_back(i % 2 == 0 ? 101 : 102);
    expected.push_back(100);
    EXPECT_EQ(Recorder::taken, expected);
    EXPECT_EQ(NetBytesReceiveManager::Instance()->GetReceiver(1)->Count(), 0u);
}

TEST_F(NetReceiveTest, AThrowingHandlerLeavesTheFramesAfterItsOwnQueuedInOrder)
{
    // A receiver of its own, not the base one, whose handlers' exceptions stay inside it.
    struct Jammer : INetBytesReceiver
    {
        void Initialize() override {}
        void Exit() override {}
        bool TryResponse(const NetBytes& netBytes) override
        {
            // Byte 4 is the low byte of the id, right behind the four length bytes; it is enough
            // to tell these small ids apart.
            if (netBytes->at(4) == 102)
                throw std::runtime_error("jammed");
            return false;
        }
    };
    // Added before Recorder, so it sees a frame first and passes it on by returning false.
    NetBytesReceiveManager::AddReceiver<Jammer>();
    NetBytesReceiveManager::AddReceiver<Recorder>();
    for (const std::uint16_t netID : {100, 102, 101, 100})
        NetBytesReceiveManager::AddNetBytes(1, Frame(netID));
    StepFrames();
    // The exception from 102 ends this drain, which leaves 101 and the second 100 in the queue.
    EXPECT_EQ(Recorder::taken, (std::vector<int>{100}));
    EXPECT_EQ(m_Console.Count("jammed"), 1);
    NetBytesReceiveManager::AddNetBytes(1, Frame(102));
    // The two frames left over and the new 102 make three. The frame that threw is gone and is not
    // offered again.
    EXPECT_EQ(NetBytesReceiveManager::Instance()->GetReceiver(1)->Count(), 3u);
    StepFrames();
    // The leftover frames are handled before the new 102 throws in its turn.
    EXPECT_EQ(Recorder::taken, (std::vector<int>{100, 101, 100}));
    EXPECT_EQ(m_Console.Count("jammed"), 2);
}

TEST_F(NetReceiveTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn)
{
    NetBytesReceiveManager::AddReceiver<Thrower>();
    NetBytesReceiveManager::AddReceiver<Recorder>();
    EXPECT_EQ(m_Console.Count("NetBytesReceiver repeat to add the byte callback netID( 100 )"), 1);
    NetBytesReceiveManager::AddNetBytes(1, Frame(100));
    StepFrames();
    // Thrower is asked first and its exception counts as not taking the frame, so Recorder still
    // gets it.
    EXPECT_EQ(Recorder::taken, (std::vector<int>{100}));
    EXPECT_EQ(m_Console.Count("jammed"), 1);

    // A server that keeps sending what the handler cannot take writes a line a second, which counts the rest.
    Clock::Freeze();
    // Leaves the interval of the line above behind, so the first frame of the flood is written in
    // full.
    Clock::Advance(RepeatedError::mc_LineInterval + 0.01);
    constexpr int flood = 50;
    for (int frame = 0; frame < flood; ++frame)
        NetBytesReceiveManager::AddNetBytes(1, Frame(100));
    const auto manager = NetBytesReceiveManager::Instance();
    manager->HandleNetBytes();
    EXPECT_EQ(m_Console.Count("jammed"), 2);
    Clock::Advance(RepeatedError::mc_LineInterval + 0.01);
    // Nothing is queued any more; the drain alone writes the count of the other 49 frames.
    manager->HandleNetBytes();
    ASSERT_EQ(m_Console.Count("jammed"), 3);
    EXPECT_EQ(m_Console.Count(fmt::format("jammed ( {} like it since the last line )", flood - 1)), 1);
    EXPECT_EQ(Recorder::taken.size(), 1u + flood) << "every frame goes on";
}

TEST_F(NetReceiveTest, WithoutTheComponentFramesAreRefused)
{
    // Removes the component that the static calls of the manager work through.
    DestroyNow(m_Driver);
    NetBytesReceiveManager::AddNetBytes(1, Frame(100));
    NetBytesReceiveManager::PauseOn();
    EXPECT_EQ(m_Console.Count("NetBytesReceiveManager instance is null!"), 2);
    // Without a component the manager reports itself as paused.
    EXPECT_TRUE(NetBytesReceiveManager::IsPause());
    EXPECT_FALSE(NetBytesReceiveManager::HandleResponse(Frame(100)));
}

TEST_F(NetReceiveTest, FramesEncodeAsLaidOut)
{
    msg::DestroyBuildings_S2C buildings;
    // Repeated numbers are packed: tag 0x0A, length 3, then 5 and the two varint bytes 0xAC 0x02
    // for 300. With the id that makes 7.
    buildings.add_buildings(5);
    buildings.add_buildings(300);
    EXPECT_EQ(*NetDataWrapper::Encode(11967, buildings),
              (Bytes{0x07, 0, 0, 0, 0xBF, 0x2E, 0x0A, 0x03, 0x05, 0xAC, 0x02}));
    // The error id 3 takes two bytes between the message id and the body, so the length grows from
    // 7 to 9.
    EXPECT_EQ(*NetDataWrapper::EncodeHttpToSelf(11967, 3, buildings),
              (Bytes{0x09, 0, 0, 0, 0xBF, 0x2E, 3, 0, 0x0A, 0x03, 0x05, 0xAC, 0x02}));
    // The simple layout has a signed four-byte id, and its length counts the body alone, so an
    // empty message gives 0.
    EXPECT_EQ(*NetDataWrapper::SimpleEncode(-2, ProtobufUtils::NullMessage),
              (Bytes{0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));

    // The user's eight bytes follow the id, low byte first, and four more close the header: 2 + 8
    // + 4 = 14.
    const NetBytes withUser =
        NetDataWrapper::Encode(11967, 0x0102030405060708ull, ProtobufUtils::NullMessage);
    EXPECT_EQ(*withUser, (Bytes{14, 0, 0, 0, 0xBF, 0x2E, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0}));
    NetDataWrapper::SetSpecial(0xA1B2C3D4);
    // Offset 14 skips the length, the id and the user (4 + 2 + 8). The special value now fills the
    // four bytes that were zero above.
    EXPECT_EQ(Span(std::span(*NetDataWrapper::Encode(1, 2, ProtobufUtils::NullMessage)).subspan(14)),
              (Bytes{0xD4, 0xC3, 0xB2, 0xA1}));

    msg::SyncTrapState_C2S state;
    state.set_targetuserid(-1);
    // A negative int32 is sign-extended to 64 bits and takes ten varint bytes, plus one for its
    // tag.
    EXPECT_EQ(ProtobufUtils::Encode(state).size(), 11u);
    // Fields with default values are not written, so an untouched message has no bytes at all.
    EXPECT_TRUE(ProtobufUtils::Encode(msg::SyncTrapState_C2S()).empty());
}

TEST_F(NetReceiveTest, StreamsCarryBareEncodingsAndCopiesTakeTheirRange)
{
    msg::SyncTrapState_C2S state;
    state.set_trapuniqueid(300);
    std::stringstream stream;
    // Two foreign bytes stand before the message. The encoding is appended behind them without a
    // length, and decoding starts at the read position, which is set to 2 below.
    stream << "xy";
    ASSERT_TRUE(ProtobufUtils::Encode(state, stream));
    stream.seekg(2);
    const std::optional<msg::SyncTrapState_C2S> decoded =
        ProtobufUtils::Decode<msg::SyncTrapState_C2S>(stream);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->trapuniqueid(), 300);

    std::stringstream empty;
    EXPECT_FALSE(ProtobufUtils::Decode<msg::SyncTrapState_C2S>(empty));
    EXPECT_EQ(m_Console.Count("ProtobufUtils decode parameter is invalid!"), 1);

    std::ostringstream closed;
    closed.setstate(std::ios::badbit);
    EXPECT_FALSE(ProtobufUtils::Encode(state, closed));
    EXPECT_EQ(m_Console.Count("ProtobufUtils encode message or stream is null!"), 1);

    const Bytes bytes{1, 2, 3, 4};
    EXPECT_EQ(ProtobufUtils::Copy(bytes), std::string("\x01\x02\x03\x04"));
    // The arguments are offset and count: from 1, two bytes. In the next check 3 + 2 runs past the
    // four bytes and throws instead of cutting the range.
    EXPECT_EQ(ProtobufUtils::Copy(bytes, 1, 2), std::string("\x02\x03"));
    EXPECT_THROW(ProtobufUtils::Copy(bytes, 3, 2), std::out_of_range);
}

TEST_F(NetReceiveTest, DecodersAnswerNoneForBadHeadersAndThrowForBadBodies)
{
    std::uint16_t netID = 1;
    // In order: no bytes at all; an id with one byte missing; a length of 1, too small for the id;
    // a length of 0; and 0xFFFFFFFC, which is -4 as a signed number.
    const struct
    {
        Bytes frame;
    } invalid[] = {{{}},
                   {{2, 0, 0, 0, 1}},
                   {{1, 0, 0, 0, 1, 0}},
                   {{0, 0, 0, 0, 1, 0}},
                   {{0xFC, 0xFF, 0xFF, 0xFF, 1, 0}}};
    for (const auto& [frame] : invalid)
    {
        EXPECT_FALSE(NetDataWrapper::Decode<msg::DestroyTraps_S2C>(frame, netID)) << frame.size();
        // A refused header resets the id, so no caller goes on with the one from an earlier frame.
        EXPECT_EQ(netID, 0);
        // A peer's bad frames are a run of lines: the next is written in full a second after the last.
        Clock::Advance(RepeatedError::mc_LineInterval + 0.01);
    }
    EXPECT_EQ(m_Console.Count("NetDataWrapper decode data is invalid!"), 5);

    const auto empty =
        NetDataWrapper::Decode<msg::DestroyTraps_S2C>(Bytes{2, 0, 0, 0, 0x10, 0x2E, 9, 9}, netID);
    ASSERT_TRUE(empty);
    EXPECT_EQ(netID, 11792);
    EXPECT_EQ(empty->traps_size(), 0);

    // The numbers come unpacked, with a tag 0x08 before each; a decoder has to accept this form
    // for a packed field too.
    const Bytes unpacked{7, 0, 0, 0, 0xBF, 0x2E, 0x08, 0x05, 0x08, 0xAC, 0x02};
    EXPECT_EQ(NetDataWrapper::Decode<msg::DestroyBuildings_S2C>(unpacked, netID)->buildings(1), 300u);

    // The header is acceptable but the body is not: 64 bytes are announced and two are there; a
    // varint ends on a byte that promises another; and the largest signed length would overflow an
    // int once the prefix is added.
    const Bytes pastTheEnd{0x40, 0, 0, 0, 0xBF, 0x2E, 0x08, 0x05};
    const Bytes truncated{4, 0, 0, 0, 0xBF, 0x2E, 0x08, 0xAC};
    const Bytes hugeLength{0xFF, 0xFF, 0xFF, 0x7F, 0xBF, 0x2E, 0x08, 0x05};
    for (const Bytes& frame : {pastTheEnd, truncated, hugeLength})
        EXPECT_THROW(NetDataWrapper::Decode<msg::DestroyBuildings_S2C>(frame, netID), ProtobufError);

    std::uint16_t errorID16 = 0;
    // This overload reads an error id behind the message id, so a length of 4 means an empty body.
    const auto withError =
        NetDataWrapper::Decode<msg::DestroyTraps_S2C>(Bytes{4, 0, 0, 0, 1, 0, 3, 0}, netID, errorID16);
    EXPECT_TRUE(withError);
    EXPECT_EQ(errorID16, 3);

    std::uint32_t errorID32 = 0;
    // Ten zero bytes are a whole header: 4 for the length, 2 for the id and 4 for the wide error
    // id. The zero length is accepted here, and one byte less is refused.
    EXPECT_TRUE(NetDataWrapper::Decode<msg::DestroyTraps_S2C>(Bytes(10, 0), netID, errorID32));
    Clock::Advance(RepeatedError::mc_LineInterval + 0.01);
    EXPECT_FALSE(NetDataWrapper::Decode<msg::DestroyTraps_S2C>(Bytes(9, 0), netID, errorID32));
    EXPECT_EQ(m_Console.Count("NetDataWrapper decode data is null!"), 1);

    std::int32_t simpleID = 0;
    EXPECT_TRUE(NetDataWrapper::SimpleDecode<msg::DestroyTraps_S2C>(Bytes{0, 0, 0, 0, 5, 0, 0, 0}, simpleID));
    EXPECT_EQ(simpleID, 5);
    // The length of -1 is refused and the output id is set to -1, where the call before had left
    // 5.
    EXPECT_FALSE(NetDataWrapper::SimpleDecode<msg::DestroyTraps_S2C>(
        Bytes{0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}, simpleID));
    EXPECT_EQ(simpleID, -1);

    // With true, the two bytes are taken as the id itself: 0x2710 is 10000. With false they are
    // too few, and the id falls back to 0.
    EXPECT_TRUE(NetDataWrapper::DecodeNetID(Bytes{0x10, 0x27}, netID, true));
    EXPECT_EQ(netID, 10000);
    EXPECT_FALSE(NetDataWrapper::DecodeNetID(Bytes{0x10, 0x27}, netID, false));
    EXPECT_EQ(netID, 0);

    // Starts behind the 9, so the two 0xFF bytes give -1 as a signed 16-bit number. Wherever the
    // index stands afterwards, fewer than four bytes are left for the next read.
    std::size_t index = 1;
    EXPECT_EQ(NetDataWrapper::Decode16(Bytes{9, 0xFF, 0xFF}, index), -1);
    EXPECT_THROW(NetDataWrapper::DecodeU32(Bytes{9, 0xFF, 0xFF}, index), std::out_of_range);
}

TEST_F(NetReceiveTest, MessagesKeepUnknownFieldsMergeRepeatedBodiesAndCloneDeeply)
{
    // The bytes 0x10 0x2A are field 2 with the value 42, which the message type does not know. It
    // is kept, and encoding puts it behind the known fields.
    const Bytes withFieldTwo{0x08, 0x07, 0x10, 0x2A, 0x1A, 0x02, 0x08, 0x03};
    const auto items =
        ProtobufUtils::Decode<msg::CreateItems_S2C>(withFieldTwo, 0, static_cast<int>(withFieldTwo.size()));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->seed(), 7u);
    EXPECT_EQ(items->items(0).itemid(), 3);
    EXPECT_EQ(ProtobufUtils::Encode(*items), (Bytes{0x08, 0x07, 0x1A, 0x02, 0x08, 0x03, 0x10, 0x2A}));

    // The same packed field comes twice with one number in it each time; the parts are joined, not
    // replaced.
    const Bytes twice{0x0A, 0x01, 0x01, 0x0A, 0x01, 0x02};
    EXPECT_EQ(ProtobufUtils::Decode<msg::DestroyTraps_S2C>(twice, 0, 6)->traps_size(), 2);
    EXPECT_FALSE(ProtobufUtils::Decode<msg::DestroyTraps_S2C>(twice, 0, 0));
    EXPECT_EQ(m_Console.Count("ProtobufUtils decode parameter is invalid!"), 1);
    // From offset 4 just two bytes are left, so a count of 3 throws, whereas the count of 0 above
    // gives none and a log line.
    EXPECT_THROW(ProtobufUtils::Decode<msg::DestroyTraps_S2C>(twice, 4, 3), ProtobufError);

    msg::NetTransform transform;
    transform.mutable_position()->set_x(1.0f);
    msg::NetTransform copy = transform;
    // Changing the nested position of the copy must leave the source alone, so nested messages may
    // not be shared.
    copy.mutable_position()->set_x(2.0f);
    EXPECT_EQ(transform.position().x(), 1.0f);
}

TEST_F(NetReceiveTest, MutatedFramesNeverCrashTheDecoder)
{
    msg::CreateBuildings_S2C buildings;
    for (int i = 0; i < 3; ++i)
    {
        msg::NetMsgBuilding& building = *buildings.add_buildings();
        building.set_userid(-i);
        building.set_uniqueid(1000 + i);
        building.mutable_rotation()->set_w(1.0f);
        building.mutable_gridpos()->set_x(i);
    }
    const Bytes frame = *NetDataWrapper::Encode(11966, buildings);
    // The fixed seed makes the 2000 rounds the same on each run, so a failure can be repeated.
    std::mt19937 random(7);
    int decoded = 0;
    for (int round = 0; round < 2000; ++round)
    {
        // Cuts the frame at a random length between nothing and the whole; up to three bytes are
        // then overwritten.
        Bytes mutated(frame.begin(),
                      frame.begin() + static_cast<std::ptrdiff_t>(random() % (frame.size() + 1)));
        for (std::size_t flips = random() % 4; flips > 0 && !mutated.empty(); --flips)
            mutated[random() % mutated.size()] = static_cast<std::uint8_t>(random());
        std::uint16_t netID = 0;
        // A refused frame may give none or throw ProtobufError. Another exception escapes the
        // catch and fails the test.
        try
        {
            decoded += NetDataWrapper::Decode<msg::CreateBuildings_S2C>(mutated, netID).has_value();
        }
        catch (const ProtobufError&)
        {
        }
    }
    // Shows that some rounds got through to a decoded message, so the loop did not merely test
    // refusals.
    EXPECT_GT(decoded, 0);
}

TEST_F(NetReceiveTest, AStreamSplitAtAnyByteGivesTheSameFrames)
{
    Bytes stream;
    for (const NetBytes& frame :
         {Frame(100, {1, 2, 3}), Frame(101), NetDataWrapper::Encode(5, ProtobufUtils::NullMessage),
          Frame(102, Bytes(300, 7))})
        stream.insert(stream.end(), frame->begin(), frame->end());
    // Three pieces: a frame of length 1, a frame of length 0, and the first two bytes of a length
    // that never arrives. The cutter passes on frames too short for an id; judging them is left to
    // others.
    stream.insert(stream.end(), {1, 0, 0, 0, 9, 0, 0, 0, 0, 3, 0});

    std::vector<Bytes> whole;
    NetFrameCutter reference(1 << 20);
    ASSERT_TRUE(
        reference.Append(stream, [&](const NetBytes& frame, std::size_t) { whole.push_back(*frame); }));
    ASSERT_EQ(whole.size(), 6u);
    EXPECT_EQ(whole[4], (Bytes{1, 0, 0, 0, 9}));
    EXPECT_EQ(whole[5], (Bytes{0, 0, 0, 0}));
    // The two bytes of the unfinished length stay in the cutter.
    EXPECT_EQ(reference.Residue(), 2u);

    // Cuts the stream in three at each first position, with the second cut moving in steps of 37
    // to limit the rounds. Equal positions give an empty piece, which must change nothing.
    for (std::size_t split = 0; split <= stream.size(); ++split)
        for (std::size_t second = split; second <= stream.size(); second += 37)
        {
            std::vector<Bytes> cut;
            NetFrameCutter cutter(1 << 20);
            const auto take = [&](const NetBytes& frame, std::size_t) { cut.push_back(*frame); };
            const std::span<const std::uint8_t> all(stream);
            EXPECT_TRUE(cutter.Append(all.first(split), take));
            EXPECT_TRUE(cutter.Append(all.subspan(split, second - split), take));
            EXPECT_TRUE(cutter.Append(all.subspan(second), take));
            ASSERT_EQ(cut, whole) << split << " " << second;
        }
}

TEST_F(NetReceiveTest, OutOfRangeLengthsStopTheCutting)
{
    for (const Bytes& bad : {Bytes{0xFC, 0xFF, 0xFF, 0xFF}, Bytes{0x01, 0x00, 0x00, 0x01}})
    {
        NetFrameCutter cutter(4096);
        int frames = 0;
        EXPECT_TRUE(
            cutter.Append(Bytes{2, 0, 0, 0, 1, 0, 0xFC}, [&](const NetBytes&, std::size_t) { ++frames; }));
        // Byte 0 of each bad length is skipped, since 0xFC has already been sent. The lengths that
        // arrive are therefore 0xFFFFFFFC, negative when signed, and 0x010000FC, far above the
        // limit of 4096.
        EXPECT_FALSE(cutter.Append(std::span(bad).subspan(1), [&](const NetBytes&, std::size_t) {
            ++frames;
        }) && cutter.Residue() > 0);
        EXPECT_EQ(frames, 1);
    }
}

TEST_F(NetReceiveTest, ServerTimeIntervalsAndModes)
{
    // Sets the server's clock two seconds behind the local one.
    SynchronizationTimeManager::SyncServerTime(static_cast<float>(Clock::Seconds()) - 2.0f);
    float begin = 0;
    float end = 0;
    const float stamp = SynchronizationTimeManager::GetServerTime() - 2.0f;
    // The stamp is 2 s old, so 2 s are added to the begin and taken from the end: 1 becomes 3 and
    // 10 becomes 8.
    EXPECT_TRUE(SynchronizationTimeManager::SyncBeginEndTime(stamp, 1, 10, begin, end));
    EXPECT_NEAR(begin, 3, 1e-3);
    EXPECT_NEAR(end, 8, 1e-3);
    // An end of 1.5 is already over after 2 s, so no interval is left.
    EXPECT_FALSE(SynchronizationTimeManager::SyncBeginEndTime(stamp, 1, 1.5f, begin, end));
    // A stamp 100 s in the future is refused, and the outputs get the begin and end as they were
    // passed.
    EXPECT_FALSE(SynchronizationTimeManager::SyncBeginEndTime(stamp + 100, 1, 10, begin, end));
    EXPECT_EQ(begin, 1);
    EXPECT_EQ(end, 10);

    using Mode = SynchronizationTimeManager::TimeMode;
    SynchronizationTimeManager::SyncCenterTime(5);
    // The time left is the center time minus the argument, never below zero: 5 - 7 gives 0 and 5 -
    // 2 gives 3.
    EXPECT_EQ(SynchronizationTimeManager::CalculateTime(Mode::CenterTime, 7), 0);
    EXPECT_EQ(SynchronizationTimeManager::CalculateTime(Mode::CenterTime, 2), 3);
    EXPECT_EQ(SynchronizationTimeManager::CalculateTime(Mode::DeltaTime, -1), 0);
    // A mode outside the enumeration gives 0 as well.
    EXPECT_EQ(SynchronizationTimeManager::CalculateTime(static_cast<Mode>(9), 1), 0);

    int jumps = 0;
    EventDispatcher::AddEventListener(Events::NetworkEvent::SyncServerTime, Action<>([&] { ++jumps; }));
    // Read once, so that both calls below differ by exact amounts.
    const float local = static_cast<float>(Clock::Seconds());
    // The offset moves from -2 to -6. A change of 4 s is taken silently, while the next one, of 6
    // s, raises the event.
    SynchronizationTimeManager::SyncServerTime(local - 2.0f - 4.0f);
    EXPECT_EQ(jumps, 0);
    SynchronizationTimeManager::SyncServerTime(local - 2.0f - 4.0f - 6.0f);
    EXPECT_EQ(jumps, 1);
}

NetReceiveTest::~NetReceiveTest()
{
    Recorder::taken.clear();
    Recorder::actions.clear();
    // The budget belongs to the process, so the 4 ms of one test would otherwise cut short the
    // drains of the next.
    NetBytesReceiveManager::SetDrainBudget(0.0);
}

} // namespace
} // namespace Orvane::Tests
