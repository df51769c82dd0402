// What one client can do to the match over any sequence of reports, within every bound of the server, against
// what honest play does in the same time: each row of the table is one thing that a sender could change.

#include "sample/server/FieldFeed.h"

#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/MatchContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Orvane::Tests
{

namespace
{

using Engine::Vector3;
using Sample::FieldContent;
using Sample::FieldFeed;
using Sample::FieldLayout;
using Sample::MatchContent;
using Frame = Sample::SocketService::Frame;

/// A minecart of level 1, by the minecart table: it carries 50, mines 5 a second within 1.2 of the mine and
/// unloads within 1.2 of the factory, and drives 2 a second.
constexpr double mc_Load = 50.0;
constexpr double mc_MiningRate = 5.0;
constexpr float mc_MiningRadius = 1.2f;
constexpr float mc_CartSpeed = 2.0f;
constexpr Vector3 mc_Mine = FieldLayout::CellCentre(FieldContent::mc_MineCellX, FieldContent::mc_MineCellY);
/// Where the factory stands, by the mine factory table.
constexpr Vector3 mc_Factory = FieldLayout::CellCentre(6, 20);

float Ground(const Vector3& from, const Vector3& to)
{
    return std::hypot(to.x - from.x, to.z - from.z);
}

/// The ore that honest play brings in `seconds` at best, from a minecart by the mine: a whole load mined at
/// the level's rate and brought the straight way to the factory at the level's speed, and then one more for
/// each drive back, mining and drive there again.
double HonestOre(double seconds)
{
    const double drive = (Ground(mc_Mine, mc_Factory) - 2.0f * mc_MiningRadius) / mc_CartSpeed;
    const double first = mc_Load / mc_MiningRate + drive;
    if (seconds < first)
        return 0.0;
    return mc_Load * (1.0 + std::floor((seconds - first) / (mc_Load / mc_MiningRate + 2.0 * drive)));
}

/// A feed with a hostile client (1, team 1, which runs its team's minecart) and a bystander (2, team 2), both
/// joined and settled, so that the hostile's first move of its player is believed wherever it puts it.
class ReportSequenceTest
{
public:
    static constexpr int mc_Hostile = 1;
    static constexpr int mc_Bystander = 2;
    static constexpr double mc_Tick = 0.01;

    ReportSequenceTest()
        : m_Feed({.units = FieldLayout::mc_DefaultUnits, .seed = 7, .log = [this](std::string_view line) {
                      m_Log.emplace_back(line);
                  }})
    {
        for (const int client : {mc_Hostile, mc_Bystander})
        {
            m_Feed.Connected(client, [this, client](Frame frame) { Got(client, std::move(frame)); });
            // The time request that opening the field sends.
            const Frame request = {0x02, 0x00, 0x00, 0x00, 0x32, 0x2D};
            m_Feed.Received(client, request);
        }
        RunFor(10.0);
    }

    /// What a row's sequence reached, and how many of its reports the others heard.
    struct Outcome
    {
        double figure = 0.0;
        double heard = 0.0;
    };

    void RunFor(double seconds, const std::function<void()>& eachTick = {})
    {
        const double end = m_Now + seconds;
        while (m_Now + mc_Tick / 2 < end)
        {
            m_Now += mc_Tick;
            if (eachTick)
                eachTick();
            m_Feed.Tick(m_Now);
        }
    }

    template <class T>
    void Send(int client, msg::MsgKernelID id, const T& message)
    {
        const NetBytes frame = NetDataWrapper::Encode(static_cast<std::uint16_t>(id), message);
        ASSERT_TRUE(frame);
        m_Feed.Received(client, *frame);
    }

    template <class T>
    std::vector<T> Heard(int client, msg::MsgKernelID id) const
    {
        std::vector<T> messages;
        const auto found = m_Sent.find(client);
        if (found == m_Sent.end())
            return messages;
        for (const Frame& frame : found->second)
        {
            std::size_t index = 4;
            if (NetDataWrapper::DecodeU16(frame, index) != id)
                continue;
            std::uint16_t netID = 0;
            if (const std::optional<T> message = NetDataWrapper::Decode<T>(frame, netID))
                messages.push_back(*message);
        }
        return messages;
    }

    std::size_t HeardOf(int client, msg::MsgKernelID id) const
    {
        const auto found = m_Sent.find(client);
        if (found == m_Sent.end())
            return 0;
        return static_cast<std::size_t>(std::ranges::count_if(found->second, [id](const Frame& frame) {
            std::size_t index = 4;
            return NetDataWrapper::DecodeU16(frame, index) == id;
        }));
    }

    void Move(std::uint32_t uniqueID, const Vector3& at)
    {
        msg::SyncTransforms_C2S report;
        msg::NetTransform* transform = report.add_transforms();
        transform->set_uniqueid(uniqueID);
        transform->mutable_position()->set_x(at.x);
        transform->mutable_position()->set_z(at.z);
        transform->mutable_rotation()->set_w(1.0f);
        transform->set_scale(1.0f);
        Send(mc_Hostile, msg::ID_SyncTransforms_C2S, report);
    }

    std::uint32_t Minecart() const
    {
        for (const std::uint32_t minecart : m_Feed.OwnedOf(FieldFeed::Kind::Minecart))
            if (m_Feed.RunnerOf(minecart) == m_Feed.PlayerOf(mc_Hostile))
                return minecart;
        ADD_FAILURE() << "the hostile runs no minecart";
        return 0;
    }

    /// The trap's place, as the server lays the traps out.
    Vector3 TrapPlace(std::uint32_t trap) const
    {
        const std::vector<std::uint32_t> traps = m_Feed.OwnedOf(FieldFeed::Kind::Trap);
        const auto index = static_cast<std::size_t>(std::ranges::find(traps, trap) - traps.begin());
        const MatchContent::Placed& placed = MatchContent::mc_Traps.at(index);
        return FieldLayout::CellCentre(placed.gridX, placed.gridY);
    }

    /// How many lines of the log say that a report of the hostile was refused.
    std::size_t Refused() const
    {
        return static_cast<std::size_t>(std::ranges::count_if(
            m_Log, [](const std::string& line) { return line.find("refused") != std::string::npos; }));
    }

    FieldFeed m_Feed;
    double m_Now = 0.0;
    std::map<int, std::vector<Frame>> m_Sent;
    std::vector<std::string> m_Log;

private:
    void Got(int client, Frame frame) { m_Sent[client].push_back(std::move(frame)); }
};

/// The way that the bystander saw a minecart go in the moves that it heard from the `from`th on, and how many
/// moves of it those were.
ReportSequenceTest::Outcome SeenWay(const ReportSequenceTest& test, std::uint32_t minecart, std::size_t from,
                                    Vector3 last)
{
    ReportSequenceTest::Outcome seen;
    const auto heard =
        test.Heard<msg::SyncTransforms_S2C>(ReportSequenceTest::mc_Bystander, msg::ID_SyncTransforms_S2C);
    for (std::size_t index = from; index < heard.size(); ++index)
        for (const msg::NetTransform& transform : heard[index].transforms())
            if (transform.uniqueid() == minecart)
            {
                const Vector3 at(transform.position().x(), 0.0f, transform.position().z());
                seen.figure += Ground(last, at);
                seen.heard += 1.0;
                last = at;
            }
    return seen;
}

/// The strongest run of the hostile's minecart within its bounds: between the edges of where it is believed
/// at the mine and at the factory, the straight way, as far each tick as its speed let it move since it was
/// last believed, with a bunch's worth at the start; and either a move to the far end before each (`jumps`),
/// or an unloading as soon as it is at the factory and again as often as the kind's rate lets it through,
/// with an upgrade to the top level and a stop of the factory every second.
ReportSequenceTest::Outcome DriveFlat(ReportSequenceTest& test, double seconds, bool jumps)
{
    const std::uint32_t minecart = test.Minecart();
    const float edge = mc_MiningRadius + MatchContent::mc_CartSlack - 0.01f;
    const auto towards = [](const Vector3& from, const Vector3& to, float distance) {
        return from + (to - from) * (distance / Ground(from, to));
    };
    const Vector3 mine = towards(mc_Mine, mc_Factory, edge);
    const Vector3 factory = towards(mc_Factory, mc_Mine, edge);
    Vector3 at = test.m_Feed.PositionOf(minecart).value_or(mine);
    at.y = 0.0f;
    const float most = mc_CartSpeed * MatchContent::mc_CartBunchSeconds + MatchContent::mc_CartSlack;
    float stride = most;
    bool loaded = false;
    double ore = 10.0;
    double seldom = 0.0;
    const std::int64_t before = test.m_Feed.OreOf(1);
    const std::size_t heard = test.HeardOf(ReportSequenceTest::mc_Bystander, msg::ID_UpgradeMinecart_S2C) +
                              test.HeardOf(ReportSequenceTest::mc_Bystander, msg::ID_FactorySwitch_S2C);
    test.RunFor(seconds, [&] {
        stride = std::min(stride + mc_CartSpeed * static_cast<float>(ReportSequenceTest::mc_Tick), most);
        const Vector3 goal = loaded ? factory : mine;
        const float left = Ground(at, goal);
        if (left > 0.0f && stride > 0.0f)
        {
            const float step = std::min(left, stride * 0.999f);
            if (jumps)
                test.Move(minecart, goal == mine ? factory : mine);
            at = towards(at, goal, step);
            stride -= step;
            test.Move(minecart, at);
        }
        // Ore deliveries pass at five a second, with a burst of ten.
        ore = std::min(ore + 5.0 * ReportSequenceTest::mc_Tick, 10.0);
        if (Ground(at, goal) < 0.001f)
        {
            bool sent = !loaded || jumps;
            for (; loaded && !jumps && ore >= 1.0; ore -= 1.0)
            {
                msg::OreIncrease_C2S delivery;
                delivery.set_userid(test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile));
                delivery.set_influence(1);
                delivery.set_orenumber(static_cast<std::int32_t>(mc_Load));
                test.Send(ReportSequenceTest::mc_Hostile, msg::ID_OreIncrease_C2S, delivery);
                sent = true;
            }
            if (sent)
                loaded = !loaded;
        }
        seldom += ReportSequenceTest::mc_Tick;
        if (seldom >= 1.0 && !jumps)
        {
            seldom = 0.0;
            msg::UpgradeMinecart_C2S upgrade;
            upgrade.set_ownerid(test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile));
            upgrade.set_influence(1);
            upgrade.set_level(MatchContent::mc_LargestMinecartLevel);
            test.Send(ReportSequenceTest::mc_Hostile, msg::ID_UpgradeMinecart_C2S, upgrade);
            msg::FactorySwitch_C2S stop;
            stop.set_userid(test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile));
            stop.set_stop(1);
            test.Send(ReportSequenceTest::mc_Hostile, msg::ID_FactorySwitch_C2S, stop);
        }
    });
    return {static_cast<double>(test.m_Feed.OreOf(1) - before),
            static_cast<double>(test.HeardOf(ReportSequenceTest::mc_Bystander, msg::ID_UpgradeMinecart_S2C) +
                                test.HeardOf(ReportSequenceTest::mc_Bystander, msg::ID_FactorySwitch_S2C) -
                                heard)};
}

/// One thing that a sender could change, over a stated time: the strongest sequence of reports within every
/// bound of the server (run on a fresh feed), and what honest play changes in that time, beside how many of
/// its reports the others hear.
struct SequenceRow
{
    const char* name;
    std::function<ReportSequenceTest::Outcome(ReportSequenceTest&, double seconds)> strongest;
    double seconds;
    ReportSequenceTest::Outcome honest;
};

const std::vector<SequenceRow>& Rows()
{
    static const std::vector<SequenceRow> rows = {
        {"ore of the hostile's team, from its minecart driven the straight way and unloaded as often as it "
         "may, "
         "with upgrades and factory stops besides (the others hear of neither)",
         [](ReportSequenceTest& test, double seconds) { return DriveFlat(test, seconds, false); },
         120.0,
         {HonestOre(120.0), 0.0}},
        {"how far the others see the hostile's minecart go, driven as fast as it may and reported at the far "
         "end before each move",
         [](ReportSequenceTest& test, double seconds) {
             const std::uint32_t minecart = test.Minecart();
             const std::size_t from = test.Heard<msg::SyncTransforms_S2C>(ReportSequenceTest::mc_Bystander,
                                                                          msg::ID_SyncTransforms_S2C)
                                          .size();
             const Vector3 start = test.m_Feed.PositionOf(minecart).value_or(mc_Mine);
             DriveFlat(test, seconds, true);
             return SeenWay(test, minecart, from, start);
         },
         20.0,
         // As far as it drives in that time and in a bunch, and a step; and a relayed move each relay
         // interval.
         {mc_CartSpeed * (20.0 + MatchContent::mc_CartBunchSeconds) + MatchContent::mc_CartSlack,
          20.0 / FieldFeed::mc_RelayInterval + 1.0}},
        {"trap states that reach another client's player, of every trap, from anywhere, at the kind's rate",
         [](ReportSequenceTest& test, double seconds) {
             const std::uint32_t other = test.m_Feed.PlayerOf(ReportSequenceTest::mc_Bystander);
             const std::vector<std::uint32_t> traps = test.m_Feed.OwnedOf(FieldFeed::Kind::Trap);
             std::size_t next = 0;
             double budget = 40.0;
             test.RunFor(seconds, [&] {
                 budget = std::min(budget + 20.0 * ReportSequenceTest::mc_Tick, 40.0);
                 for (; budget >= 1.0; budget -= 1.0)
                 {
                     msg::SyncTrapState_C2S state;
                     state.set_trapstep(2);
                     state.set_trapuniqueid(traps[next++ % traps.size()]);
                     state.set_targetuserid(other);
                     test.Send(ReportSequenceTest::mc_Hostile, msg::ID_SyncTrapState_C2S, state);
                 }
             });
             double named = 0.0;
             for (const auto& state : test.Heard<msg::SyncTrapState_S2C>(ReportSequenceTest::mc_Bystander,
                                                                         msg::ID_SyncTrapState_S2C))
                 if (state.targetuserid() == other)
                     named += 1.0;
             return ReportSequenceTest::Outcome{named, named};
         },
         20.0,
         // The one trap target on a client's field is its own player.
         {0.0, 0.0}},
        {"trap states of the sender's own player away from the trap, and of its own team's trap",
         [](ReportSequenceTest& test, double seconds) {
             const std::uint32_t player = test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile);
             const std::vector<std::uint32_t> traps = test.m_Feed.OwnedOf(FieldFeed::Kind::Trap);
             // A slow trap of team 2, which springs for player 1, and one of team 1, which does not; the
             // player stands where it could not have come to the first one's ring in a slow frame, and stays
             // there.
             const std::uint32_t theirs = traps[2];
             const std::uint32_t own = traps[0];
             const Vector3 at = test.TrapPlace(theirs);
             const auto beyond =
                 static_cast<float>(1.0 + MatchContent::mc_StepSlack +
                                    MatchContent::mc_FastestPlayer * MatchContent::mc_TrapLagSeconds);
             test.Move(player, at - Vector3(beyond + 0.5f, 0.0f, 0.0f));
             test.RunFor(2.0);
             double budget = 40.0;
             bool which = false;
             test.RunFor(seconds, [&] {
                 budget = std::min(budget + 20.0 * ReportSequenceTest::mc_Tick, 40.0);
                 for (; budget >= 1.0; budget -= 1.0)
                 {
                     which = !which;
                     msg::SyncTrapState_C2S state;
                     state.set_trapstep(2);
                     state.set_trapuniqueid(which ? theirs : own);
                     state.set_targetuserid(player);
                     test.Send(ReportSequenceTest::mc_Hostile, msg::ID_SyncTrapState_C2S, state);
                 }
             });
             const double heard = static_cast<double>(
                 test.HeardOf(ReportSequenceTest::mc_Bystander, msg::ID_SyncTrapState_S2C));
             return ReportSequenceTest::Outcome{heard, heard};
         },
         20.0,
         {0.0, 0.0}},
        {"building events that their sender hears back, when it reports an enter and then the exit that "
         "undoes "
         "it, for each turret in turn",
         [](ReportSequenceTest& test, double seconds) {
             const std::vector<std::uint32_t> buildings = test.m_Feed.OwnedOf(FieldFeed::Kind::Building);
             const std::uint32_t target = test.m_Feed.PlayerOf(ReportSequenceTest::mc_Bystander);
             std::size_t next = 0;
             double clock = 0.0;
             const std::size_t before =
                 test.HeardOf(ReportSequenceTest::mc_Hostile, msg::ID_SyncBuildingBehaviors_S2C);
             const std::size_t seen =
                 test.HeardOf(ReportSequenceTest::mc_Bystander, msg::ID_SyncBuildingBehaviors_S2C);
             test.RunFor(seconds, [&] {
                 clock += ReportSequenceTest::mc_Tick;
                 if (clock < 0.5)
                     return;
                 clock = 0.0;
                 for (const std::int32_t type : {1, 3})
                 {
                     msg::SyncBuildingBehavior_C2S event;
                     event.mutable_behavior()->set_eventtype(type);
                     event.mutable_behavior()->set_buildinguniqueid(buildings[next % buildings.size()]);
                     event.mutable_behavior()->set_targetuniqueid(target);
                     test.Send(ReportSequenceTest::mc_Hostile, msg::ID_SyncBuildingBehavior_C2S, event);
                 }
                 ++next;
             });
             // What the sender heard back, which its field would raise a second time, after its own exit.
             return ReportSequenceTest::Outcome{
                 static_cast<double>(
                     test.HeardOf(ReportSequenceTest::mc_Hostile, msg::ID_SyncBuildingBehaviors_S2C) -
                     before),
                 static_cast<double>(
                     test.HeardOf(ReportSequenceTest::mc_Bystander, msg::ID_SyncBuildingBehaviors_S2C) -
                     seen)};
         },
         20.0,
         // Its sender hears none back; the others hear each of its events, two each half second.
         {0.0, 2.0 * 20.0 / 0.5}},
    };
    return rows;
}

TEST(ReportSequenceOfFieldObjects, NoSequenceOfReportsWithinTheServersBoundsChangesTheMatchMoreThanHonestPlay)
{
    for (const SequenceRow& row : Rows())
    {
        SCOPED_TRACE(row.name);
        ReportSequenceTest test;
        const ReportSequenceTest::Outcome outcome = row.strongest(test, row.seconds);
        std::printf("%s: %g (honest %g), heard %g (honest %g)\n", row.name, outcome.figure, row.honest.figure,
                    outcome.heard, row.honest.heard);
        EXPECT_LE(outcome.figure, row.honest.figure) << "in " << row.seconds << " s";
        EXPECT_LE(outcome.heard, row.honest.heard) << "the others heard what was refused";
    }
}

/// The project's client's minecart, as it runs: reports once a second at its level's speed, a load mined
/// whole, and the reports of a stall of three seconds in one bunch on each drive; and the trap states that
/// its player sets off on the other team's slow trap, from where it stands. None of it is refused, and its
/// ore comes as honest play's figure says.
TEST(ReportSequenceOfFieldObjects, WhatTheClientSendsOfItsMinecartAndTrapsIsAllTaken)
{
    ReportSequenceTest test;
    const std::uint32_t minecart = test.Minecart();
    const std::uint32_t player = test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile);
    test.m_Log.clear();
    Vector3 at = test.m_Feed.PositionOf(minecart).value_or(mc_Mine);
    at.y = 0.0f;
    // The way round the block beside the mine is longer than the straight one.
    const auto drive = [&](const Vector3& to, float within) {
        std::vector<Vector3> bunch;
        for (int second = 0;; ++second)
        {
            const float left = Ground(at, to) - within;
            const float step = std::min(left, mc_CartSpeed);
            at += (to - at) * (step / Ground(at, to));
            // The reports of seconds 2 to 4 of each drive come together, after the stall.
            bunch.push_back(at);
            test.RunFor(1.0);
            if (second < 2 || second > 4 || left <= step)
            {
                for (const Vector3& report : bunch)
                    test.Move(minecart, report);
                bunch.clear();
            }
            if (left <= step)
                return;
        }
    };
    const double start = test.m_Now;
    const std::int64_t before = test.m_Feed.OreOf(1);
    int loads = 0;
    while (test.m_Now - start < 120.0)
    {
        drive(mc_Mine, mc_MiningRadius * 0.9f);
        test.RunFor(mc_Load / mc_MiningRate);
        drive(mc_Factory, mc_MiningRadius * 0.9f);
        msg::OreIncrease_C2S delivery;
        delivery.set_userid(player);
        delivery.set_influence(1);
        delivery.set_orenumber(static_cast<std::int32_t>(mc_Load));
        test.Send(ReportSequenceTest::mc_Hostile, msg::ID_OreIncrease_C2S, delivery);
        ++loads;
    }
    test.RunFor(1.0);
    EXPECT_EQ(test.m_Feed.OreOf(1) - before, loads * static_cast<std::int64_t>(mc_Load));
    EXPECT_LE(static_cast<double>(test.m_Feed.OreOf(1) - before), HonestOre(test.m_Now - start));

    // Its player steps onto the other team's slow trap, a report of its move at a time, and the trap springs
    // as the edge of its ring is crossed.
    const std::uint32_t trap = test.m_Feed.OwnedOf(FieldFeed::Kind::Trap)[2];
    const Vector3 trapAt = test.TrapPlace(trap);
    test.Move(player, trapAt + Vector3(3.0f, 0.0f, 0.0f));
    test.RunFor(1.0);
    for (int step = 1; step <= 5; ++step)
    {
        test.Move(player, trapAt + Vector3(3.0f - 0.4f * static_cast<float>(step), 0.0f, 0.0f));
        test.RunFor(0.1);
    }
    msg::SyncTrapState_C2S state;
    state.set_trapstep(2);
    state.set_trapconfigid(MatchContent::mc_Traps[2].configID);
    state.set_trapuniqueid(trap);
    state.set_targetuserid(player);
    test.Send(ReportSequenceTest::mc_Hostile, msg::ID_SyncTrapState_C2S, state);
    EXPECT_EQ(test.HeardOf(ReportSequenceTest::mc_Bystander, msg::ID_SyncTrapState_S2C), 1u);
    test.RunFor(1.0);
    EXPECT_EQ(test.Refused(), 0u) << (test.m_Log.empty() ? std::string() : test.m_Log.front());
}

} // namespace

} // namespace Orvane::Tests
