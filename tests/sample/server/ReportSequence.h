#pragma once

#include "sample/server/FieldFeed.h"

#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/MatchContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A feed that one hostile client plays against, with a bystander that hears what the server passes on: what
// the report sequence tests send, hear and look at.

namespace Orvane::Tests
{

/// The player's blaster, by the sample's tables: a bullet of 20 every 0.25 s, which strikes one target and
/// flies 1.2 s; and a charge, of which a player carries four and finds one in each batch of items.
inline constexpr double mc_Bullet = 20.0;
inline constexpr double mc_ShotsASecond = 4.0;
inline constexpr double mc_Flight = 1.2;
inline constexpr double mc_Blast = Sample::MatchContent::mc_BlastStrength;
inline constexpr double mc_Charges = 4.0 + 1.0;

/// A feed with a hostile client (1, team 1, whose player starts in the middle of the field and which runs its
/// team's minecart) and a bystander (2, team 2), both joined and settled, so that the hostile's first move of
/// its player is believed wherever it puts it.
class ReportSequenceTest
{
public:
    using Frame = Sample::SocketService::Frame;

    static constexpr int mc_Hostile = 1;
    static constexpr int mc_Bystander = 2;
    static constexpr double mc_Tick = 0.01;

    explicit ReportSequenceTest(int units = Sample::FieldLayout::mc_DefaultUnits)
        : m_Feed(
              {.units = units, .seed = 7, .log = [this](std::string_view line) { m_Log.emplace_back(line); }})
    {
        for (const int client : {mc_Hostile, mc_Bystander})
            Join(client);
        RunFor(10.0);
    }

    /// What a row's sequence reached, and how many of its reports the others heard.
    struct Outcome
    {
        double figure = 0.0;
        double heard = 0.0;
    };

    /// The client connects, or connects again, and opens its field with the time request that opening sends.
    void Join(int client)
    {
        m_Feed.Connected(client, [this, client](Frame frame) { m_Sent[client].push_back(std::move(frame)); });
        const Frame request = {0x02, 0x00, 0x00, 0x00, 0x32, 0x2D};
        m_Feed.Received(client, request);
    }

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

    std::size_t HitsHeard() const { return HeardOf(mc_Bystander, msg::ID_SyncBulletHit_S2C); }

    /// The hostile's move of an entity that it runs to a place.
    void Move(std::uint32_t uniqueID, const Engine::Vector3& at)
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

    /// The player's move to a place, believed wherever it is: the first since the player settled.
    void StandAt(float x, float z) { Move(m_Feed.PlayerOf(mc_Hostile), Engine::Vector3(x, 0.0f, z)); }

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
                        Sample::FieldLayout::CellCentre(building.gridpos().x(), building.gridpos().y()));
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
        explicit TurretDamage(const Sample::FieldFeed& feed) : m_Feed(feed) { Look(); }

        void Look()
        {
            for (const std::uint32_t turret : m_Feed.OwnedOf(Sample::FieldFeed::Kind::Building))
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
                total += (start != m_Start.end() ? start->second : Sample::MatchContent::mc_BuildingHealth) -
                         health;
            }
            return total;
        }

    private:
        const Sample::FieldFeed& m_Feed;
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
            request.set_idcount(Sample::FieldFeed::mc_LargestGrant);
            Send(mc_Hostile, msg::ID_GetBulletIDRange_C2S, request);
            const std::vector<std::pair<std::uint32_t, std::uint32_t>>& grants = Grants();
            ASSERT_FALSE(grants.empty());
            ASSERT_EQ(grants.back().second, Sample::FieldFeed::mc_LargestGrant);
            m_Ids = grants.back().first;
        }
        if (targets.empty())
            return RunFor(seconds, look);
        const float amount = static_cast<float>(asBlasts ? mc_Blast : mc_Bullet);
        const std::int32_t classify = asBlasts ? Sample::FieldLayout::TeamOf(m_Feed.PlayerOf(mc_Hostile))
                                               : Sample::FieldContent::mc_PlayerBulletUnit;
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

    /// The minecart that the hostile runs.
    std::uint32_t Minecart() const
    {
        for (const std::uint32_t minecart : m_Feed.OwnedOf(Sample::FieldFeed::Kind::Minecart))
            if (m_Feed.RunnerOf(minecart) == m_Feed.PlayerOf(mc_Hostile))
                return minecart;
        ADD_FAILURE() << "the hostile runs no minecart";
        return 0;
    }

    /// The trap's place, as the server lays the traps out.
    Engine::Vector3 TrapPlace(std::uint32_t trap) const
    {
        const std::vector<std::uint32_t> traps = m_Feed.OwnedOf(Sample::FieldFeed::Kind::Trap);
        const auto index = static_cast<std::size_t>(std::ranges::find(traps, trap) - traps.begin());
        const Sample::MatchContent::Placed& placed = Sample::MatchContent::mc_Traps.at(index);
        return Sample::FieldLayout::CellCentre(placed.gridX, placed.gridY);
    }

    /// The lines of the log that say that a report of the hostile was refused.
    std::vector<std::string> Refused() const
    {
        std::vector<std::string> refused;
        for (const std::string& line : m_Log)
            if (line.find("refused") != std::string::npos)
                refused.push_back(line);
        return refused;
    }

    Sample::FieldFeed m_Feed;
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

} // namespace Orvane::Tests
