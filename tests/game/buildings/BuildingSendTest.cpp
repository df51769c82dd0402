#include "engine/ecs/Transforms.h"
#include "engine/math/Random.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"
#include "game/buildings/BuildingManager.h"
#include "game/buildings/BuildingReportPacer.h"
#include "kernel/core/runtime/PauseState.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/ReportBudget.h"
#include "tests/game/ecs/MoveEntity.h"
#include "tests/game/ecs/TeamUnit.h"
#include "tests/game/sync/SyncWorldTest.h"

#include <cmath>
#include <map>
#include <numbers>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class BuildingSendTest : public SyncWorldTest
{
protected:
    /// A turret of team 1 at the origin that sees team 2 within `viewRadius`; of configuration 0 the
    /// dispatch drops its events unread.
    static void Turret(float viewRadius, float viewBlind, std::int32_t configID = 12)
    {
        const Entity tower = TeamUnit(Entities(), 1, 11, Vector3(0.0f));
        BuildingManager::Born(Entities(), tower,
                              {.influence = 1,
                               .uniqueID = 11,
                               .configID = configID,
                               .level = 1,
                               .triggerMode = BuildingTriggerMode::Opponent,
                               .viewRadius = viewRadius,
                               .viewBlind = viewBlind});
    }

    /// The (event type, target) of each view report that reached the server since the last look.
    std::vector<std::pair<std::int32_t, std::uint32_t>> Reports()
    {
        std::vector<std::pair<std::int32_t, std::uint32_t>> reports;
        for (const Frame& frame : ReceivedUpToMarker())
        {
            if (frame.id != msg::ID_SyncBuildingBehavior_C2S)
                continue;
            msg::SyncBuildingBehavior_C2S report;
            EXPECT_TRUE(report.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
            EXPECT_EQ(report.behavior().buildinguniqueid(), 11u);
            EXPECT_EQ(report.behavior().buildingconfigid(), 12);
            reports.emplace_back(report.behavior().eventtype(), report.behavior().targetuniqueid());
        }
        return reports;
    }
};

TEST_F(BuildingSendTest, TheServerHearsOfEntersAndExitsButNotOfStays)
{
    Connect();
    Turret(5.0f, 1.0f);
    const Entity walker = TeamUnit(Entities(), 2, 30, Vector3(5.0f, 0.0f, 0.0f));
    for (int frame = 0; frame < 3; ++frame)
        MainLoop::Step(1.0 / 60.0);
    MoveEntity(Entities(), walker, Vector3(9.0f, 0.0f, 0.0f));

    PauseState::SetApplicationPause(true);
    for (int frame = 0; frame < 3; ++frame)
        MainLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Reports(), (std::vector<std::pair<std::int32_t, std::uint32_t>>{{1, 30}}))
        << "the exit waits while the world is paused";
    PauseState::SetApplicationPause(false);
    MainLoop::Step(1.0 / 60.0);
    EXPECT_EQ(Reports(), (std::vector<std::pair<std::int32_t, std::uint32_t>>{{3, 30}}));
}

TEST_F(BuildingSendTest,
       ACrowdStreamingAcrossATurretsRingIsReportedWithinTheServersBudgetAndNothingStandingIsLost)
{
    Connect();
    Turret(7.0f, 0.0f, 0);
    // More opponents than stand in a turret's ring on the largest field, each of them crossing the ring in
    // about every second frame: first at the three frames a second of a slow machine, then at sixty.
    constexpr std::size_t mc_Crowd = 1200;
    const auto place = [](std::size_t index, bool inside) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(index) / static_cast<float>(mc_Crowd);
        const float radius = inside ? 6.5f : 7.5f;
        return Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    };
    std::vector<Entity> crowd;
    for (std::size_t index = 0; index < mc_Crowd; ++index)
        crowd.push_back(
            TeamUnit(Entities(), 2, static_cast<std::uint32_t>(100 + index), place(index, false)));

    // A marker after each frame, on the same connection, tells which frame sent what comes before it.
    std::vector<double> frameTimes;
    const auto step = [&](double seconds) {
        MainLoop::Step(seconds);
        frameTimes.push_back(FrameTime::UnscaledNowPrecise());
        msg::NetVector3 marker;
        marker.set_x(static_cast<float>(frameTimes.size()));
        NetworkConnectors::Send(mc_MarkerID, marker);
    };
    Xorshift random(7);
    std::size_t changes = 0;
    std::vector<bool> inside(mc_Crowd, false);
    for (const auto& [pace, frames] : {std::pair{1.0 / 3.0, 30}, std::pair{1.0 / 60.0, 120}})
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            for (std::size_t index = 0; index < mc_Crowd; ++index)
            {
                if (random.NextUInt() % 2 == 0)
                    continue;
                inside[index] = !inside[index];
                MoveEntity(Entities(), crowd[index], place(index, inside[index]));
                ++changes;
            }
            step(pace);
        }
    }
    // Then every third one stands inside and the rest outside, while the waiting reports go out.
    for (std::size_t index = 0; index < mc_Crowd; ++index)
    {
        inside[index] = index % 3 == 0;
        MoveEntity(Entities(), crowd[index], place(index, inside[index]));
    }
    const int drainFrames =
        static_cast<int>(static_cast<double>(mc_Crowd) / BuildingReportPacer::mc_PerSecond) + 10;
    for (int frame = 0; frame < drainFrames; ++frame)
        step(1.0);
    std::vector<Frame> frames;
    ASSERT_TRUE(WaitFor([&] {
        frames = Received();
        return std::ranges::count_if(frames, [](const Frame& frame) { return frame.id == mc_MarkerID; }) ==
               static_cast<std::ptrdiff_t>(frameTimes.size());
    }));

    struct Sent
    {
        double at = 0.0;
        std::int32_t type = 0;
        std::uint32_t target = 0;
    };
    std::vector<Sent> sent;
    std::size_t markers = 0;
    for (const Frame& frame : frames)
    {
        if (frame.id == mc_MarkerID)
            ++markers;
        if (frame.id != msg::ID_SyncBuildingBehavior_C2S)
            continue;
        ASSERT_LT(markers, frameTimes.size()) << "a report still waiting after the drain";
        msg::SyncBuildingBehavior_C2S report;
        ASSERT_TRUE(report.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
        sent.push_back(
            {frameTimes[markers], report.behavior().eventtype(), report.behavior().targetuniqueid()});
    }
    ASSERT_GT(changes, 50 * mc_Crowd);
    ASSERT_FALSE(sent.empty());

    // The server's own budget takes them all, as they were sent and as a stall of the bunched seconds
    // brings them in at once.
    const auto row = std::ranges::find(Sample::FieldFeed::Kinds(), msg::ID_SyncBuildingBehavior_C2S,
                                       &Sample::FieldFeed::MessageKind::id);
    ASSERT_NE(row, Sample::FieldFeed::Kinds().end());
    ASSERT_TRUE(row->rate.has_value());
    for (const double bunched : {0.0, 3.0})
    {
        Sample::ReportBudget budget;
        std::size_t refused = 0;
        for (const Sent& report : sent)
        {
            const double arrives = bunched > 0.0 ? std::ceil(report.at / bunched) * bunched : report.at;
            if (!budget.Take(msg::ID_SyncBuildingBehavior_C2S, 11, *row->rate, arrives))
                ++refused;
        }
        EXPECT_EQ(refused, 0u) << "of " << sent.size() << " reports arriving in bunches of " << bunched
                               << " s";
    }

    // What the server hears of each target takes turns, enter and exit, and ends where the target stands.
    std::map<std::uint32_t, bool> heard;
    for (const Sent& report : sent)
    {
        const bool enters = report.type == static_cast<std::int32_t>(BuildingEventType::ViewEnter);
        ASSERT_NE(heard[report.target], enters) << "two reports in a row of target " << report.target;
        heard[report.target] = enters;
    }
    int wrong = 0;
    for (std::size_t index = 0; index < mc_Crowd; ++index)
        wrong += heard[static_cast<std::uint32_t>(100 + index)] != inside[index];
    EXPECT_EQ(wrong, 0) << "targets that the server holds otherwise than they stand";
}

TEST(BuildingReportPacerTest, ReportsGoOutAtOnceWithinTheBudgetAndTheRestWaitUndoneByTheirTarget)
{
    using Type = BuildingEventType;
    const auto report = [](std::uint32_t building, Type type, std::uint32_t target) {
        return BuildingSendBufElement{.eventType = type,
                                      .buildingConfigID = 1,
                                      .buildingLevel = 1,
                                      .buildingUniqueID = building,
                                      .targetUniqueID = target};
    };
    std::vector<std::tuple<std::uint32_t, Type, std::uint32_t>> sent;
    const auto send = [&](const BuildingSendBufElement& element) {
        sent.emplace_back(element.buildingUniqueID, element.eventType, element.targetUniqueID);
    };
    BuildingReportPacer pacer;
    const auto burst = static_cast<std::uint32_t>(BuildingReportPacer::mc_Burst);
    // A burst about building 1 goes at once, in order; the next waits, while building 2 has its own.
    for (std::uint32_t target = 1; target <= burst + 1; ++target)
        pacer.Offer(report(1, Type::ViewEnter, target), 0.0, send);
    pacer.Offer(report(2, Type::ViewEnter, 1), 0.0, send);
    ASSERT_EQ(sent.size(), burst + 1);
    EXPECT_EQ(sent.front(), std::tuple(1u, Type::ViewEnter, 1u));
    EXPECT_EQ(sent.back(), std::tuple(2u, Type::ViewEnter, 1u));
    EXPECT_EQ(pacer.Waiting(), 1u);

    // Of what waits, a report that its target's next one undoes goes unsent with it, in either order; one
    // that says the same again is one report.
    sent.clear();
    const std::uint32_t late = burst + 1;
    pacer.Offer(report(1, Type::ViewExit, late), 0.0, send);
    pacer.Offer(report(1, Type::ViewExit, 1), 0.0, send);
    pacer.Offer(report(1, Type::ViewEnter, 1), 0.0, send);
    pacer.Offer(report(1, Type::ViewExit, 2), 0.0, send);
    pacer.Offer(report(1, Type::ViewExit, 2), 0.0, send);
    pacer.Offer(report(1, Type::ViewExit, 3), 0.0, send);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(pacer.Waiting(), 2u);

    // They go out oldest first as the clock gives the budget back, and not before.
    const double one = 1.0 / BuildingReportPacer::mc_PerSecond;
    pacer.SendDue(0.5 * one, send);
    EXPECT_TRUE(sent.empty());
    pacer.SendDue(1.0 * one, send);
    EXPECT_EQ(sent, (std::vector{std::tuple(1u, Type::ViewExit, 2u)}));
    pacer.SendDue(10.0, send);
    EXPECT_EQ(sent.back(), std::tuple(1u, Type::ViewExit, 3u));
    EXPECT_EQ(pacer.Waiting(), 0u);
    // With nothing waiting, a new report goes at once again.
    pacer.Offer(report(1, Type::ViewEnter, 9), 10.0, send);
    EXPECT_EQ(sent.back(), std::tuple(1u, Type::ViewEnter, 9u));

    // What waits about a building that no longer stands goes nowhere.
    for (std::uint32_t target = 1; target <= burst + 2; ++target)
        pacer.Offer(report(3, Type::ViewEnter, target), 10.0, send);
    EXPECT_EQ(pacer.Waiting(), 2u);
    pacer.Forget([](std::uint32_t building) { return building != 3; });
    EXPECT_EQ(pacer.Waiting(), 0u);
    sent.clear();
    pacer.SendDue(20.0, send);
    EXPECT_TRUE(sent.empty());
}

} // namespace
} // namespace Orvane::Tests
