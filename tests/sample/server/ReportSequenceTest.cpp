// What one client can do to the match over any sequence of reports, within every bound of the server, against
// what honest play does in the same time: each row of the table is one thing that a sender could change.

#include "sample/server/FieldFeed.h"

#include "engine/math/Random.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldBlast.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/SampleField.h"
#include "sample/server/MatchContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Orvane::Tests
{

namespace
{

using Sample::FieldContent;
using Sample::FieldFeed;
using Sample::FieldLayout;
using Sample::MatchContent;
using Frame = Sample::SocketService::Frame;

/// The player's blaster, by the sample's tables: a bullet of 20 every 0.25 s, which strikes one target and
/// flies 1.2 s; and a charge, of which a player carries four and finds one in each batch of items.
constexpr double mc_Bullet = 20.0;
constexpr double mc_ShotsASecond = 4.0;
constexpr double mc_Flight = 1.2;
constexpr double mc_Blast = MatchContent::mc_BlastStrength;
constexpr double mc_Charges = 4.0 + 1.0;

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

/// A feed with a hostile client (1, team 1, whose player starts in the middle of the field) and a bystander
/// (2, team 2), both joined and settled, so that the hostile's first move is believed wherever it puts the
/// player.
class ReportSequenceTest
{
public:
    static constexpr int mc_Hostile = 1;
    static constexpr int mc_Bystander = 2;
    static constexpr double mc_Tick = 0.01;

    explicit ReportSequenceTest(int units = FieldLayout::mc_DefaultUnits)
        : m_Feed(
              {.units = units, .seed = 7, .log = [this](std::string_view line) { m_Log.emplace_back(line); }})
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

    /// The player's move to a place, believed wherever it is: the first since the player settled.
    void StandAt(float x, float z)
    {
        msg::SyncTransforms_C2S report;
        msg::NetTransform* transform = report.add_transforms();
        transform->set_uniqueid(m_Feed.PlayerOf(mc_Hostile));
        transform->mutable_position()->set_x(x);
        transform->mutable_position()->set_z(z);
        transform->mutable_rotation()->set_w(1.0f);
        transform->set_scale(1.0f);
        Send(mc_Hostile, msg::ID_SyncTransforms_C2S, report);
    }

    /// The ids of every grant that the hostile was answered, in order.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& Grants()
    {
        const std::vector<Frame>& sent = m_Sent[mc_Hostile];
        for (; m_GrantsRead < sent.size(); ++m_GrantsRead)
        {
            std::size_t index = 4;
            std::uint16_t netID = 0;
            if (NetDataWrapper::DecodeU16(sent[m_GrantsRead], index) != msg::ID_GetBulletIDRange_S2C)
                continue;
            if (const auto grant =
                    NetDataWrapper::Decode<msg::GetBulletIDRange_S2C>(sent[m_GrantsRead], netID);
                grant && grant->idcount() > 0)
                m_Grants.emplace_back(grant->idstart(), grant->idcount());
        }
        return m_Grants;
    }

    msg::SyncBulletHit_C2S Hit(std::uint32_t id, std::uint32_t target, float atk) const
    {
        msg::SyncBulletHit_C2S hit;
        hit.set_userid(m_Feed.PlayerOf(mc_Hostile));
        hit.set_verifyid(id);
        hit.set_hituniqueid(target);
        hit.set_atk(atk);
        return hit;
    }

    static msg::SyncAdjustHealth_C2S Damage(std::uint32_t id, std::int32_t classify, std::uint32_t target,
                                            std::int32_t amount)
    {
        msg::SyncAdjustHealth_C2S report;
        msg::NetMsgAdjustHealth* data = report.mutable_data();
        data->set_adjusttype(0);
        data->set_adjustvalue(amount);
        data->set_srcuniqueid(id);
        data->set_srcclassifyid(classify);
        data->set_destuniqueid(target);
        return report;
    }

    /// The turrets of team 2 that stand, as the bystander heard them built, and where.
    std::vector<std::pair<std::uint32_t, Engine::Vector3>> RedTurretPlaces() const
    {
        std::vector<std::pair<std::uint32_t, Engine::Vector3>> turrets;
        for (const auto& built : Heard<msg::CreateBuildings_S2C>(mc_Bystander, msg::ID_CreateBuildings_S2C))
            for (const msg::NetMsgBuilding& building : built.buildings())
                if (building.influence() == 2 && m_Feed.HealthOf(building.uniqueid()))
                    turrets.emplace_back(
                        building.uniqueid(),
                        FieldLayout::CellCentre(building.gridpos().x(), building.gridpos().y()));
        return turrets;
    }

    std::vector<std::uint32_t> RedTurrets() const
    {
        std::vector<std::uint32_t> turrets;
        for (const auto& [turret, at] : RedTurretPlaces())
            turrets.push_back(turret);
        return turrets;
    }

    /// The damage that every turret took since the sequence began: what each that stands lacks of its whole
    /// health, and the whole health of each that fell, which stands again under a new id.
    class TurretDamage
    {
    public:
        explicit TurretDamage(const FieldFeed& feed) : m_Feed(feed) { Look(); }

        void Look()
        {
            for (const std::uint32_t turret : m_Feed.OwnedOf(FieldFeed::Kind::Building))
                m_Health[turret] = m_Feed.HealthOf(turret).value_or(0);
            for (auto& [turret, health] : m_Health)
                if (!m_Feed.HealthOf(turret))
                    health = 0;
            if (m_Start.empty())
                m_Start = m_Health;
        }

        double Total() const
        {
            double total = 0.0;
            for (const auto& [turret, health] : m_Health)
            {
                const auto start = m_Start.find(turret);
                total += (start != m_Start.end() ? start->second : MatchContent::mc_BuildingHealth) - health;
            }
            return total;
        }

    private:
        const FieldFeed& m_Feed;
        std::map<std::uint32_t, std::int32_t> m_Health;
        std::map<std::uint32_t, std::int32_t> m_Start;
    };

    /// As many hits and health reports as their rates let through, on the targets in turn, each as strong as
    /// its kind is taken, a bullet's or a blast's: each hit of an id of its own, and the health reports by
    /// turns of the last hit's id, on the same target, and of an id of their own. The ids come from the
    /// largest grant that the player may ask for.
    void Flood(const std::vector<std::uint32_t>& targets, bool asBlasts, bool reports, double seconds,
               const std::function<void()>& look)
    {
        if (m_Ids == 0)
        {
            msg::GetBulletIDRange_C2S request;
            request.set_userid(m_Feed.PlayerOf(mc_Hostile));
            request.set_idcount(FieldFeed::mc_LargestGrant);
            Send(mc_Hostile, msg::ID_GetBulletIDRange_C2S, request);
            const std::vector<std::pair<std::uint32_t, std::uint32_t>>& grants = Grants();
            ASSERT_FALSE(grants.empty());
            ASSERT_EQ(grants.back().second, FieldFeed::mc_LargestGrant);
            m_Ids = grants.back().first;
        }
        if (targets.empty())
            return RunFor(seconds, look);
        const float amount = static_cast<float>(asBlasts ? mc_Blast : mc_Bullet);
        const std::int32_t classify =
            asBlasts ? FieldLayout::TeamOf(m_Feed.PlayerOf(mc_Hostile)) : FieldContent::mc_PlayerBulletUnit;
        RunFor(seconds, [&] {
            // The kinds' rate: 20 a second, with a burst of 40, each kind apart.
            m_Hits = std::min(40.0, m_Hits + 20.0 * mc_Tick);
            m_Healths = std::min(40.0, m_Healths + 20.0 * mc_Tick);
            while (m_Hits >= 1.0 || (reports && m_Healths >= 1.0))
            {
                const std::uint32_t target = targets[m_Next % targets.size()];
                ++m_Next;
                const std::uint32_t id = m_Ids++;
                if (m_Hits >= 1.0)
                {
                    m_Hits -= 1.0;
                    Send(mc_Hostile, msg::ID_SyncBulletHit_C2S, Hit(id, target, amount));
                }
                if (reports && m_Healths >= 1.0)
                {
                    m_Healths -= 1.0;
                    Send(mc_Hostile, msg::ID_SyncAdjustHealth_C2S,
                         Damage(m_Next % 2 == 0 ? id : m_Ids++, classify, target,
                                static_cast<std::int32_t>(amount)));
                }
            }
            if (look)
                look();
        });
    }

    std::size_t HitsHeard() const
    {
        return Heard<msg::SyncBulletHit_S2C>(mc_Bystander, msg::ID_SyncBulletHit_S2C).size();
    }

    FieldFeed m_Feed;
    double m_Now = 0.0;
    std::map<int, std::vector<Frame>> m_Sent;
    std::vector<std::string> m_Log;

private:
    std::size_t m_GrantsRead = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_Grants;
    std::uint32_t m_Ids = 0;
    std::size_t m_Next = 0;
    double m_Hits = 40.0;
    double m_Healths = 40.0;

    void Got(int client, Frame frame) { m_Sent[client].push_back(std::move(frame)); }
};

/// One thing that a sender could change, over a stated time: the strongest sequence of reports within every
/// bound of the server (run on a fresh feed), and what honest play changes in that time with every bullet a
/// hit, beside how many of its reports the others hear.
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
             for (double done = 0.0; done < seconds; done += 1.0)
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
             for (double done = 0.0; done < seconds; done += 1.0)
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
    test.m_Feed.Connected(ReportSequenceTest::mc_Hostile, [&test](Frame frame) {
        test.m_Sent[ReportSequenceTest::mc_Hostile].push_back(frame);
    });
    const Frame request = {0x02, 0x00, 0x00, 0x00, 0x32, 0x2D};
    test.m_Feed.Received(ReportSequenceTest::mc_Hostile, request);
    ASSERT_EQ(test.m_Feed.PlayerOf(ReportSequenceTest::mc_Hostile), player);
    Play(60.0);

    EXPECT_GT(test.m_Feed.TakenHits(), 500u) << "the play struck its targets";
    EXPECT_GE(test.Grants().size(), 3u) << "it asked for more ids";
    for (const std::string& line : test.m_Log)
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
}

} // namespace

} // namespace Orvane::Tests
