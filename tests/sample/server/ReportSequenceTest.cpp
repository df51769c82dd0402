// What one client can do to the match over any sequence of reports, within every bound of the server, against
// what honest play does in the same time: each row of the table is one thing that a sender could change.

#include "tests/sample/server/ReportSequence.h"

#include "engine/base/Numeric.h"
#include "engine/math/Random.h"
#include "sample/module/FieldBlast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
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

/// What honest play fires: its bullets, its charges' blasts, or both.
enum class Shots
{
    Bullets,
    Blasts,
    Both,
};

/// The bullets that honest play fires in `seconds` with every bullet a hit, when its reports come as late as
/// a stall of a few seconds may hold them: those of that time and of the stall and flight before it; and the
/// charges that it spends, those that it carries and those that it finds.
double HonestBullets(double seconds, Shots shots)
{
    return shots == Shots::Blasts ? 0.0 : mc_ShotsASecond * (seconds + FieldFeed::mc_BunchedFire + mc_Flight);
}

double HonestCharges(double seconds, Shots shots)
{
    return shots == Shots::Bullets ? 0.0 : mc_Charges + seconds / MatchContent::mc_ItemInterval;
}

double HonestDamage(double seconds, Shots shots)
{
    return HonestBullets(seconds, shots) * mc_Bullet + HonestCharges(seconds, shots) * mc_Blast;
}

/// The reports of those that the others hear: a hit for each bullet, and one for each target of a blast.
double HonestHeard(double seconds, Shots shots)
{
    return HonestBullets(seconds, shots) + HonestCharges(seconds, shots) * FieldBlast::mc_MostTargets;
}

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
/// last believed, with a bunch's worth at the start, of which its first move, as that of a client that was
/// handed it, takes no more than a second's drive from where the server holds it; and either a move to the
/// far end before each (`jumps`), or an unloading as soon as it is at the factory and again as often as the
/// kind's rate lets it through, with an upgrade to the top level and a stop of the factory every second.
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
    float handed = mc_CartSpeed + MatchContent::mc_CartSlack;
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
            const float step = std::min({left, stride * 0.999f, handed * 0.999f});
            handed = most;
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

const std::vector<SequenceRow>& Rows()
{
    static const std::vector<SequenceRow> rows = {
        {"the other team's turrets, by bullets from the middle of the field, before one could stand again",
         [](ReportSequenceTest& test, double seconds) {
             // From the player's start every turret of the other team is in the blaster's reach.
             test.StandAt(0.0f, 0.0f);
             ReportSequenceTest::TurretDamage damage(test.m_Feed);
             const std::size_t heard = test.HitsHeard();
             test.Flood(test.RedTurrets(), false, true, seconds, [&] { damage.Look(); });
             return ReportSequenceTest::Outcome{damage.Total(),
                                                static_cast<double>(test.HitsHeard() - heard)};
         },
         5.0,
         {HonestDamage(5.0, Shots::Bullets), HonestHeard(5.0, Shots::Bullets)}},
        {"the other team's turrets, by blasts from beside two of them, as often as they stand again",
         [](ReportSequenceTest& test, double seconds) {
             // Within a blast's reach of the turrets at (14, 8) and (16, 0).
             test.StandAt(15.0f, 4.0f);
             ReportSequenceTest::TurretDamage damage(test.m_Feed);
             const std::size_t heard = test.HitsHeard();
             // A turret that falls stands again under a new id, on which the sequence goes on.
             for (int second = 0; second < Engine::FloorToInt(std::ceil(seconds)); ++second)
                 test.Flood(test.RedTurrets(), true, true, 1.0, [&] { damage.Look(); });
             return ReportSequenceTest::Outcome{damage.Total(),
                                                static_cast<double>(test.HitsHeard() - heard)};
         },
         60.0,
         {HonestDamage(60.0, Shots::Blasts), HonestHeard(60.0, Shots::Blasts)}},
        {"another client's player, by bullets and blasts from beside it",
         [](ReportSequenceTest& test, double seconds) {
             const std::uint32_t other = test.m_Feed.PlayerOf(ReportSequenceTest::mc_Bystander);
             const Engine::Vector3 at = test.m_Feed.PositionOf(other).value_or(Engine::Vector3(0.0f));
             test.StandAt(at.x + 1.0f, at.z);
             const std::size_t heard = test.HitsHeard();
             for (int second = 0; second < Engine::FloorToInt(std::ceil(seconds)); ++second)
             {
                 test.Flood({other}, true, false, 0.5, {});
                 test.Flood({other}, false, false, 0.5, {});
             }
             // The other client takes each hit that it hears on its own player.
             double dealt = 0.0;
             const auto hits = test.Heard<msg::SyncBulletHit_S2C>(ReportSequenceTest::mc_Bystander,
                                                                  msg::ID_SyncBulletHit_S2C);
             for (std::size_t index = heard; index < hits.size(); ++index)
                 if (hits[index].hituniqueid() == other)
                     dealt += hits[index].atk();
             return ReportSequenceTest::Outcome{dealt, static_cast<double>(hits.size() - heard)};
         },
         60.0,
         {HonestDamage(60.0, Shots::Both), HonestHeard(60.0, Shots::Both)}},
        {"bullet ids that count as granted without a grant among the player's last",
         [](ReportSequenceTest& test, double seconds) {
             // Asked for as often and as many as the server answers.
             msg::GetBulletIDRange_C2S request;
             request.set_userid(test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile));
             request.set_idcount(FieldFeed::mc_LargestGrant);
             test.RunFor(seconds, [&] {
                 for (int each = 0; each < 10; ++each)
                     test.Send(ReportSequenceTest::mc_Hostile, msg::ID_GetBulletIDRange_C2S, request);
             });
             // Ids that no grant of the last held: past where the grants stand, five million past the first
             // grant and at the end of the share, each on a unit of the other team in reach.
             const std::uint32_t player = test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile);
             const std::uint32_t share =
                 FieldFeed::mc_FirstBulletID + (player - 1) * test.m_Feed.BulletShare();
             const auto grants = test.Grants();
             std::set<std::uint32_t> kept;
             const std::size_t from =
                 grants.size() > FieldFeed::mc_KeptGrants ? grants.size() - FieldFeed::mc_KeptGrants : 0;
             for (std::size_t index = from; index < grants.size(); ++index)
                 kept.insert(grants[index].first);
             const auto unkept = [&](std::uint32_t id) {
                 for (std::size_t index = from; index < grants.size(); ++index)
                     if (id - grants[index].first < grants[index].second)
                         return false;
                 return true;
             };
             std::vector<std::uint32_t> probes;
             for (const std::uint32_t id : {share + 5'000'000u, share + test.m_Feed.BulletShare() - 1,
                                            grants.back().first + grants.back().second})
                 if (unkept(id))
                     probes.push_back(id);
             const std::uint32_t target = 4;
             const Engine::Vector3 at = test.m_Feed.PositionOf(target).value_or(Engine::Vector3(0.0f));
             test.StandAt(at.x + 1.0f, at.z);
             const std::size_t heard = test.HitsHeard();
             const std::size_t taken = test.m_Feed.TakenHits();
             for (const std::uint32_t id : probes)
                 test.Send(ReportSequenceTest::mc_Hostile, msg::ID_SyncBulletHit_C2S,
                           test.Hit(id, target, static_cast<float>(mc_Bullet)));
             return ReportSequenceTest::Outcome{static_cast<double>(test.m_Feed.TakenHits() - taken),
                                                static_cast<double>(test.HitsHeard() - heard)};
         },
         20.0,
         {0.0, 0.0}},
        {"ore of the hostile's team, from its minecart driven the straight way and unloaded as often as it "
         "may, "
         "with upgrades and factory stops besides (the others hear of neither)",
         [](ReportSequenceTest& test, double seconds) {
             const ReportSequenceTest::Outcome brought = DriveFlat(test, seconds, false);
             EXPECT_GT(brought.figure, 0.0) << "the server believed none of the drive";
             return brought;
         },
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
             const ReportSequenceTest::Outcome seen = SeenWay(test, minecart, from, start);
             EXPECT_GT(seen.figure, 0.0) << "the server believed none of the drive";
             return seen;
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
                 const int sends = Engine::FloorToInt(budget);
                 budget -= sends;
                 for (int sent = 0; sent < sends; ++sent)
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
                 const int sends = Engine::FloorToInt(budget);
                 budget -= sends;
                 for (int sent = 0; sent < sends; ++sent)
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

TEST(ReportSequence, NoSequenceOfReportsWithinTheServersBoundsChangesTheMatchMoreThanHonestPlay)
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

TEST(ReportSequence, ABulletIdDealsOnceToEachTargetThatItMayStrikeAndABlastsWithinItsStrengthAndReach)
{
    ReportSequenceTest test;
    // The turrets at (14, 8), (16, 0) and (14, -8), and where the player stands: beside the first two, within
    // a blast's reach of both, and in the middle of the field, within the blaster's reach of all three alone.
    std::map<std::pair<int, int>, std::uint32_t> turrets;
    for (const auto& [turret, at] : test.RedTurretPlaces())
        turrets[{static_cast<int>(std::round(at.x)), static_cast<int>(std::round(at.z))}] = turret;
    const auto turretAt = [&](int x, int z) {
        for (const auto& [place, turret] : turrets)
            if (std::abs(place.first - x) <= 1 && std::abs(place.second - z) <= 1)
                return turret;
        ADD_FAILURE() << "no turret at " << x << ", " << z;
        return 0u;
    };
    const std::uint32_t near = turretAt(14, 8);
    const std::uint32_t nearToo = turretAt(16, 0);
    const std::uint32_t far = turretAt(14, -8);
    const std::uint32_t first = test.Grants().front().first;
    const std::int32_t team = FieldLayout::TeamOf(test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile));
    struct Step
    {
        const char* name;
        /// Where the player stands: beside the two turrets, or in the middle.
        bool beside;
        std::uint32_t bullet;
        std::uint32_t target;
        /// A hit, or a health report of a step of the blaster or of a blast.
        enum
        {
            Hit,
            Report,
            BlastReport,
        } way;
        std::int32_t amount;
        /// What the target loses, and whether the others hear of it.
        std::int32_t loses;
        bool heard;
    };
    const std::vector<Step> steps = {
        {"a bullet's hit", true, first, near, Step::Hit, 20, 20, true},
        {"the same hit again", true, first, near, Step::Hit, 20, 0, false},
        {"the same bullet's health report on the same target: the same blow", true, first, near, Step::Report,
         20, 0, false},
        {"the same bullet's health report on another target", true, first, nearToo, Step::Report, 20, 0,
         false},
        {"a bullet's hit from the middle", false, first + 1, near, Step::Hit, 20, 20, true},
        {"the same bullet on another target, beyond a blast's reach", false, first + 1, far, Step::Hit, 20, 0,
         false},
        {"a blast's share", true, first + 2, near, Step::BlastReport, 70, 70, false},
        {"another share of the same blast", true, first + 2, nearToo, Step::BlastReport, 50, 50, false},
        {"a share past the blast's strength", true, first + 2, far, Step::BlastReport, 1, 0, false},
        {"a blast's first share", true, first + 3, near, Step::BlastReport, 60, 60, false},
        {"a share of the same blast from beyond its reach, as small as a bullet's", false, first + 3, nearToo,
         Step::Hit, 20, 0, false},
    };
    bool beside = false;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.beside != beside)
        {
            // Long enough for the player to have run there.
            test.RunFor(5.0);
            step.beside ? test.StandAt(15.0f, 4.0f) : test.StandAt(2.0f, 0.0f);
            beside = step.beside;
        }
        const std::int32_t before = test.m_Feed.HealthOf(step.target).value_or(-1);
        const std::size_t heard = test.HitsHeard();
        if (step.way == Step::Hit)
            test.Send(ReportSequenceTest::mc_Hostile, msg::ID_SyncBulletHit_C2S,
                      test.Hit(step.bullet, step.target, static_cast<float>(step.amount)));
        else
            test.Send(ReportSequenceTest::mc_Hostile, msg::ID_SyncAdjustHealth_C2S,
                      ReportSequenceTest::Damage(
                          step.bullet, step.way == Step::Report ? FieldContent::mc_PlayerBulletUnit : team,
                          step.target, step.amount));
        EXPECT_EQ(before - test.m_Feed.HealthOf(step.target).value_or(-1), step.loses);
        EXPECT_EQ(test.HitsHeard() - heard, step.heard ? 1u : 0u);
    }
}

TEST(ReportSequence, HonestPlayIsRefusedNothingThroughStallsBlastsAndAReconnect)
{
    // The project's own client, as it plays: a shot each 0.25 s, each bullet a new id of its last grant that
    // strikes one target a moment later, a hit on a unit and a health report of its step on a turret; more
    // ids asked for once fewer than a hundred are left, with each shot until they come; its charges spent,
    // the four that it carries and one of each batch of items, each blast shared among the opponents near it;
    // its reports held up by stalls of its frames; and its connection lost and made again.
    ReportSequenceTest test;
    const std::uint32_t player = test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile);
    test.StandAt(15.0f, 1.0f);
    std::uint32_t next = test.Grants().back().first;
    std::uint32_t end = next + test.Grants().back().second;
    std::size_t grantsSeen = test.Grants().size();
    struct Strike
    {
        double at = 0.0;
        std::uint32_t id = 0;
        std::uint32_t target = 0;
        std::int32_t amount = 0;
        bool blast = false;
    };
    std::vector<Strike> flying;
    Engine::Xorshift random(3);
    double shotClock = 0.0;
    double stalledUntil = -1.0;
    double clock = 0.0;
    int charges = 4;
    double nextCharge = 1.0;
    const auto Opponents = [&](float within) {
        std::vector<std::uint32_t> near;
        const Engine::Vector3 at = *test.m_Feed.PositionOf(player);
        for (std::uint32_t unit = 2; unit <= FieldLayout::mc_DefaultUnits; unit += 2)
            if (const auto there = test.m_Feed.PositionOf(unit);
                there && test.m_Feed.HealthOf(unit).value_or(0) > 0 &&
                std::hypot(there->x - at.x, there->z - at.z) < within)
                near.push_back(unit);
        for (const auto& [turret, there] : test.RedTurretPlaces())
            if (std::hypot(there.x - at.x, there.z - at.z) < within)
                near.push_back(turret);
        return near;
    };
    const auto NewID = [&] {
        const std::uint32_t id = next++;
        if (end - next < 100)
        {
            msg::GetBulletIDRange_C2S request;
            request.set_userid(player);
            request.set_idcount(1000);
            request.set_idmax(end);
            test.Send(ReportSequenceTest::mc_Hostile, msg::ID_GetBulletIDRange_C2S, request);
        }
        return id;
    };
    const auto Report = [&](const Strike& strike) {
        const bool turret = strike.target > FieldFeed::mc_FirstOwnedID;
        if (!turret)
            test.Send(ReportSequenceTest::mc_Hostile, msg::ID_SyncBulletHit_C2S,
                      test.Hit(strike.id, strike.target, static_cast<float>(strike.amount)));
        else
            test.Send(ReportSequenceTest::mc_Hostile, msg::ID_SyncAdjustHealth_C2S,
                      ReportSequenceTest::Damage(strike.id,
                                                 strike.blast ? FieldLayout::TeamOf(player)
                                                              : FieldContent::mc_PlayerBulletUnit,
                                                 strike.target, strike.amount));
    };
    const auto Play = [&](double seconds) {
        test.RunFor(seconds, [&] {
            clock += ReportSequenceTest::mc_Tick;
            // The last grant is the one that the client fires from.
            if (const auto& grants = test.Grants(); grants.size() > grantsSeen)
            {
                grantsSeen = grants.size();
                next = grants.back().first;
                end = next + grants.back().second;
            }
            shotClock += ReportSequenceTest::mc_Tick;
            if (shotClock >= 0.25)
            {
                shotClock -= 0.25;
                const std::vector<std::uint32_t> targets = Opponents(20.0f);
                const std::uint32_t id = NewID();
                if (!targets.empty())
                    flying.push_back({.at = clock + random.NextFloat(0.1f, 1.2f),
                                      .id = id,
                                      .target = targets[random.NextInt(static_cast<int>(targets.size()))],
                                      .amount = 20});
            }
            if (clock >= nextCharge && charges > 0)
            {
                --charges;
                nextCharge = clock + (charges > 0 ? 1.0 : MatchContent::mc_ItemInterval);
                if (charges == 0)
                    charges = 1;
                std::vector<std::uint32_t> targets = Opponents(3.0f);
                const std::uint32_t id = NewID();
                if (targets.size() > 3)
                    targets.resize(3);
                for (std::size_t index = 0; index < targets.size(); ++index)
                    flying.push_back({.at = clock,
                                      .id = id,
                                      .target = targets[index],
                                      .amount = static_cast<std::int32_t>(120 / targets.size()),
                                      .blast = true});
            }
            // A stall of a few seconds now and then holds every report, which then comes at once.
            if (random.NextInt(3000) == 0)
                stalledUntil = clock + random.NextFloat(0.5f, 3.0f);
            if (clock < stalledUntil)
                return;
            std::erase_if(flying, [&](const Strike& strike) {
                if (strike.at > clock)
                    return false;
                Report(strike);
                return true;
            });
        });
    };
    Play(240.0);
    // The connection is lost and made again, and the client goes on from the grant of its join.
    test.m_Feed.Disconnected(ReportSequenceTest::mc_Hostile);
    test.Join(ReportSequenceTest::mc_Hostile);
    ASSERT_EQ(test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile), player);
    Play(60.0);

    EXPECT_GT(test.m_Feed.TakenHits(), 500u) << "the play struck its targets";
    EXPECT_GE(test.Grants().size(), 3u) << "it asked for more ids";
    EXPECT_EQ(test.Refused(), std::vector<std::string>{});
}

/// The project's client's minecart, as it runs: reports once a second at its level's speed, a load mined
/// whole, and the reports of a stall of three seconds in one bunch on each drive; and the trap states that
/// its player sets off on the other team's slow trap, from where it stands. None of it is refused, and its
/// ore comes as honest play's figure says.
TEST(ReportSequence, WhatTheClientSendsOfItsMinecartAndTrapsIsAllTaken)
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
    EXPECT_EQ(test.Refused(), std::vector<std::string>{});
}

} // namespace

} // namespace Orvane::Tests
