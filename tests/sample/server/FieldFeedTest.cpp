#include "sample/server/FieldFeed.h"

#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <set>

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
    double time = 0.0;
    Frame frame;

    std::uint16_t ID() const
    {
        std::size_t index = 4;
        return NetDataWrapper::DecodeU16(frame, index);
    }

    template <class T>
    T Decode() const
    {
        std::uint16_t netID = 0;
        const std::optional<T> message = NetDataWrapper::Decode<T>(frame, netID);
        EXPECT_TRUE(message.has_value());
        return message.value_or(T{});
    }
};

class FieldFeedTest : public testing::Test
{
protected:
    static constexpr double mc_Tick = 0.01;

    explicit FieldFeedTest(int units = FieldLayout::mc_DefaultUnits)
        : m_Feed(
              {.units = units, .seed = 7, .log = [this](std::string_view line) { m_Log.emplace_back(line); }})
    {
    }

    void Connect(int client)
    {
        m_Feed.Connected(client, [this, client](Frame frame) { Got(client, frame); });
    }

    /// Connects and asks for the time, as opening the field does; the answer is dropped.
    void Join(int client)
    {
        Connect(client);
        m_Feed.Received(client, mc_TimeRequest);
        m_Sent[client].clear();
    }

    static inline const Frame mc_TimeRequest = {0x02, 0x00, 0x00, 0x00, 0x32, 0x2D};

    void Got(int client, Frame frame) { m_Sent[client].push_back({m_Now, std::move(frame)}); }

    /// Ticks as the server does, about every 10 ms.
    void RunFor(double seconds)
    {
        const double end = m_Now + seconds;
        while (m_Now + mc_Tick / 2 < end)
        {
            m_Now += mc_Tick;
            m_Feed.Tick(m_Now);
        }
    }

    template <class T>
    std::vector<T> Messages(int client, msg::MsgKernelID id) const
    {
        std::vector<T> messages;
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
        ASSERT_TRUE(frame);
        m_Feed.Received(client, *frame);
    }

    static msg::SyncTransforms_C2S Report(std::uint32_t uniqueID, float x, float y)
    {
        msg::SyncTransforms_C2S message;
        msg::NetTransform* transform = message.add_transforms();
        transform->set_uniqueid(uniqueID);
        transform->mutable_position()->set_x(x);
        transform->mutable_position()->set_y(y);
        transform->mutable_rotation()->set_w(1.0f);
        transform->set_scale(1.0f);
        return message;
    }

    FieldFeed m_Feed;
    double m_Now = 0.0;
    std::map<int, std::vector<Sent>> m_Sent;
    std::vector<std::string> m_Log;
};

TEST_F(FieldFeedTest, TimeRequestIsAnsweredToItsSenderWithTheClockInMilliseconds)
{
    Connect(1);
    Connect(2);
    RunFor(2.5);
    EXPECT_TRUE(m_Sent[1].empty()) << "a client that has not asked is not fed";

    m_Feed.Received(2, mc_TimeRequest);
    ASSERT_EQ(m_Sent[2].size(), 1u);
    EXPECT_EQ(m_Sent[2][0].ID(), msg::ID_SyncServerTime_S2C);
    EXPECT_EQ(m_Sent[2][0].Decode<msg::SyncServerTime_S2C>().time(), 2500u);
    EXPECT_TRUE(m_Sent[1].empty());

    // Frames that are cut short or name no service are ignored.
    for (const Frame& odd : {Frame{0x02, 0x00}, Frame{0x02, 0x00, 0x00, 0x00, 0x10, 0x27}})
        m_Feed.Received(2, odd);
    EXPECT_EQ(m_Sent[2].size(), 1u);
}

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
        window.push_back(&frame);
        inWindow += frame.frame.size();
        while (window.front()->time <= frame.time - 0.05)
        {
            inWindow -= window.front()->frame.size();
            window.pop_front();
        }
        EXPECT_LE(inWindow, 4096u) << "at " << frame.time;
    }
    EXPECT_LT(static_cast<double>(total) / seconds, 40.0 * 1024.0);

    std::map<std::uint32_t, int> updates;
    std::map<std::uint32_t, msg::NetVector3> first;
    std::map<std::uint32_t, msg::NetVector3> last;
    for (const msg::SyncTransforms_S2C& message :
         Messages<msg::SyncTransforms_S2C>(1, msg::ID_SyncTransforms_S2C))
    {
        for (const msg::NetTransform& transform : message.transforms())
        {
            ++updates[transform.uniqueid()];
            first.try_emplace(transform.uniqueid(), transform.position());
            last[transform.uniqueid()] = transform.position();
            EXPECT_LE(std::abs(transform.position().x()), FieldLayout::mc_HalfSide);
            EXPECT_LE(std::abs(transform.position().y()), FieldLayout::mc_HalfSide);
            EXPECT_EQ(transform.rotation().w(), 1.0f);
            EXPECT_EQ(transform.scale(), 1.0f);
        }
    }
    EXPECT_FALSE(updates.contains(FieldLayout::mc_PlayerID)) << "the player is its client's";
    ASSERT_EQ(updates.size(), 199u);
    int moved = 0;
    for (const auto& [uniqueID, count] : updates)
    {
        EXPECT_GE(count, 10) << "unit " << uniqueID << " is sent often enough to glide";
        moved += first[uniqueID].x() != last[uniqueID].x() || first[uniqueID].y() != last[uniqueID].y();
    }
    EXPECT_EQ(moved, 199);

    // The first transform of a unit is near where the field lays it out.
    const Engine::Vector3 start = FieldLayout::StartOf(2);
    EXPECT_LT(std::abs(first[2].x() - start.x) + std::abs(first[2].y() - start.y), 1.0f);
}

TEST_F(FieldFeedTest, HealthSnapshotsWearUnitsDownOnceASecondAndNeverReachZero)
{
    Join(1);
    RunFor(30.0);
    const std::vector<msg::SyncHealths_S2C> snapshots =
        Messages<msg::SyncHealths_S2C>(1, msg::ID_SyncHealths_S2C);
    EXPECT_EQ(snapshots.size(), 30u);
    std::set<std::uint32_t> worn;
    for (const msg::SyncHealths_S2C& snapshot : snapshots)
    {
        ASSERT_GT(snapshot.healths_size(), 0);
        for (const msg::NetMsgHealth& health : snapshot.healths())
        {
            EXPECT_NE(health.uniqueid(), 0u);
            EXPECT_NE(health.uniqueid(), FieldLayout::mc_PlayerID);
            EXPECT_GT(health.current(), 0);
            EXPECT_LE(health.current(), FieldLayout::mc_HealthLimit);
            EXPECT_EQ(health.limit(), FieldLayout::mc_HealthLimit);
            worn.insert(health.uniqueid());
        }
    }
    EXPECT_GT(worn.size(), 100u);
}

TEST_F(FieldFeedTest, ReportedUnitsAreTheirClientsAndAreNoLongerSent)
{
    Connect(1);
    Join(2);
    RunFor(0.5);
    Send(1, msg::ID_SyncTransforms_C2S, Report(FieldLayout::mc_PlayerID, 3.0f, 4.0f));
    Send(1, msg::ID_SyncTransforms_C2S, Report(5, -2.0f, 1.0f));
    Send(1, msg::ID_SyncTransforms_C2S, Report(0, 1.0f, 1.0f));
    // A frame whose length runs past its bytes, and one whose body does not parse, are ignored.
    m_Feed.Received(1, Frame{0x10, 0x00, 0x00, 0x00, 0x34, 0x2D, 0x0A});
    m_Feed.Received(1, Frame{0x03, 0x00, 0x00, 0x00, 0x34, 0x2D, 0x0A});
    EXPECT_EQ(m_Feed.ReportedTransforms(), 3u);
    EXPECT_EQ(m_Feed.PositionOf(FieldLayout::mc_PlayerID), Engine::Vector3(3.0f, 4.0f, 0.0f));

    m_Sent.clear();
    RunFor(5.0);
    EXPECT_EQ(m_Feed.PositionOf(5), Engine::Vector3(-2.0f, 1.0f, 0.0f)) << "the server walks it no more";
    for (const int client : {1, 2})
    {
        for (const msg::SyncTransforms_S2C& message :
             Messages<msg::SyncTransforms_S2C>(client, msg::ID_SyncTransforms_S2C))
        {
            for (const msg::NetTransform& transform : message.transforms())
                EXPECT_NE(transform.uniqueid(), 5u);
        }
    }
    ASSERT_FALSE(m_Log.empty());
    EXPECT_THAT(m_Log.front(),
                testing::HasSubstr("FieldFeed took 3 transforms; the player is at (3.00, 4.00"));

    m_Feed.Disconnected(2);
    m_Sent.clear();
    RunFor(1.0);
    EXPECT_FALSE(m_Sent[1].empty());
    EXPECT_TRUE(m_Sent[2].empty());
}

} // namespace
} // namespace Orvane::Tests
