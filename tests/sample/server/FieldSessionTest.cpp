#include "engine/net/Tcp.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/MatchContent.h"
#include "sample/server/SocketPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

/// The lines that the feed and the port log, from their threads.
class Lines
{
public:
    std::function<void(std::string_view)> Sink()
    {
        return [this](std::string_view line) {
            const std::scoped_lock lock(m_Lock);
            m_Lines.emplace_back(line);
        };
    }

    /// Whether a line with `text` comes before a limit that only a server that hangs reaches.
    bool Contains(std::string_view text)
    {
        for (const auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;)
        {
            {
                const std::scoped_lock lock(m_Lock);
                if (std::ranges::any_of(
                        m_Lines, [&](const std::string& line) { return line.find(text) != line.npos; }))
                    return true;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

private:
    std::mutex m_Lock;
    std::vector<std::string> m_Lines;
};

/// A client of the sample server's socket port that speaks net frames.
class Session
{
public:
    explicit Session(int port) : m_Stream({.receiveTimeout = 10s}) { m_Stream.Connect("127.0.0.1", port); }

    template <class T>
    void Send(msg::MsgKernelID id, const T& message)
    {
        const NetBytes frame = NetDataWrapper::Encode(static_cast<std::uint16_t>(id), message);
        ASSERT_TRUE(frame);
        m_Stream.Write(*frame);
    }

    /// Reads frames until one of `id` satisfies `wanted`; nothing when the stream ends or stays silent.
    template <class T>
    std::optional<T> Await(msg::MsgKernelID id, const std::function<bool(const T&)>& wanted = {})
    {
        std::optional<T> found;
        ReadUntil([&](std::uint16_t netID, const Bytes& frame) {
            if (netID != id)
                return false;
            std::uint16_t ignored = 0;
            found = NetDataWrapper::Decode<T>(frame, ignored);
            return found && (!wanted || wanted(*found));
        });
        return found;
    }

    /// Hands every frame, with its id, to `enough` until it answers true; false when the stream ends or
    /// stays silent first.
    bool ReadUntil(const std::function<bool(std::uint16_t netID, const Bytes& frame)>& enough)
    {
        while (true)
        {
            const Bytes head = Read(4);
            if (head.size() < 4)
                return false;
            std::size_t index = 0;
            const std::int32_t length = NetDataWrapper::Decode32(head, index);
            if (length < 2)
                return false;
            Bytes frame = head;
            const Bytes rest = Read(static_cast<std::size_t>(length));
            if (rest.size() < static_cast<std::size_t>(length))
                return false;
            frame.insert(frame.end(), rest.begin(), rest.end());
            index = 4;
            if (enough(NetDataWrapper::DecodeU16(frame, index), frame))
                return true;
        }
    }

    void Close() { m_Stream.Close(); }

private:
    Bytes Read(std::size_t count)
    {
        Bytes bytes(count);
        std::size_t done = 0;
        while (done < count)
        {
            const std::size_t read = m_Stream.Read(std::span(bytes).subspan(done));
            if (read == 0)
                break;
            done += read;
        }
        bytes.resize(done);
        return bytes;
    }

    TcpStream m_Stream;
};

msg::SyncTransforms_C2S Move(std::uint32_t uniqueID, const Vector3& position)
{
    msg::SyncTransforms_C2S move;
    msg::NetTransform* transform = move.add_transforms();
    transform->set_uniqueid(uniqueID);
    transform->mutable_position()->set_x(position.x);
    transform->mutable_position()->set_y(position.y);
    transform->mutable_position()->set_z(position.z);
    transform->mutable_rotation()->set_w(1.0f);
    transform->set_scale(1.0f);
    return move;
}

/// A session's player and where it runs to.
struct Runner
{
    Session& session;
    std::uint32_t player = 0;
    Vector3 to{0.0f};
};

/// Runs players that have just joined to where they are wanted, side by side, as their clients report it:
/// from their starts, where a report is always believed, in steps that the server believes however closely
/// they follow each other, at the pace of a player. The server holds a joining client's reports to where its
/// unit stood, which its walk before the client joined has moved.
void RunTo(std::initializer_list<Runner> runners)
{
    constexpr float step = Sample::MatchContent::mc_StepSlack / 2.0f;
    const auto pace = std::chrono::duration<double>(step / SampleField::mc_PlayerSpeed);
    std::vector<Vector3> at;
    for (const Runner& runner : runners)
    {
        at.push_back(Sample::FieldLayout::StartOf(runner.player));
        runner.session.Send(msg::ID_SyncTransforms_C2S, Move(runner.player, at.back()));
    }
    for (bool running = true; running;)
    {
        std::this_thread::sleep_for(pace);
        running = false;
        std::size_t index = 0;
        for (const Runner& runner : runners)
        {
            Vector3& here = at[index++];
            const Vector3 left = runner.to - here;
            const float distance = glm::length(left);
            here = distance <= step ? runner.to : here + left * (step / distance);
            runner.session.Send(msg::ID_SyncTransforms_C2S, Move(runner.player, here));
            running = running || here != runner.to;
        }
    }
}

/// The first turret of a team.
std::uint32_t TurretOf(const msg::CreateBuildings_S2C& buildings, std::uint32_t team)
{
    for (const msg::NetMsgBuilding& building : buildings.buildings())
        if (static_cast<std::uint32_t>(building.influence()) == team)
            return building.uniqueid();
    return 0;
}

TEST(FieldSession, TwoClientsGetTheirPlayersAndTheMatchAndSeeEachOthersMovesAndHits)
{
    Sample::SocketPort::Services services;
    services.push_back(std::make_unique<Sample::FieldFeed>(Sample::FieldFeed::Settings{.units = 40}));
    Sample::SocketPort port(0, std::move(services));

    Session first(port.Port());
    Session second(port.Port());
    for (Session* session : {&first, &second})
        session->Send(msg::ID_SyncServerTime_C2S, msg::SyncServerTime_C2S{});

    const auto firstGrant = first.Await<msg::GetBulletIDRange_S2C>(msg::ID_GetBulletIDRange_S2C);
    ASSERT_TRUE(firstGrant);
    const auto buildings = first.Await<msg::CreateBuildings_S2C>(msg::ID_CreateBuildings_S2C);
    ASSERT_TRUE(buildings);
    EXPECT_EQ(buildings->buildings_size(), static_cast<int>(Sample::MatchContent::mc_Buildings.size()));
    ASSERT_TRUE(first.Await<msg::CreateTraps_S2C>(msg::ID_CreateTraps_S2C));
    ASSERT_TRUE(first.Await<msg::CreateGadabouts_S2C>(msg::ID_CreateGadabouts_S2C));
    ASSERT_TRUE(first.Await<msg::CreateMinecarts_S2C>(msg::ID_CreateMinecarts_S2C));
    ASSERT_TRUE(first.Await<msg::SyncServerTime_S2C>(msg::ID_SyncServerTime_S2C));
    const auto secondGrant = second.Await<msg::GetBulletIDRange_S2C>(msg::ID_GetBulletIDRange_S2C);
    ASSERT_TRUE(secondGrant);
    EXPECT_NE(firstGrant->userid(), secondGrant->userid()) << "each client has a player of its own";
    EXPECT_NE(firstGrant->idstart(), secondGrant->idstart());

    // The first moves its player; the second sees it there.
    const auto firstPlayer = static_cast<std::uint32_t>(firstGrant->userid());
    const auto secondPlayer = static_cast<std::uint32_t>(secondGrant->userid());
    msg::SyncTransforms_C2S move;
    msg::NetTransform* transform = move.add_transforms();
    transform->set_uniqueid(firstPlayer);
    transform->mutable_position()->set_x(2.5f);
    transform->mutable_position()->set_y(-1.5f);
    RunTo({{first, firstPlayer, {2.5f, 0.0f, 0.0f}}, {second, secondPlayer, {4.0f, 0.0f, 0.0f}}});
    first.Send(msg::ID_SyncTransforms_C2S, move);
    EXPECT_TRUE(second.Await<msg::SyncTransforms_S2C>(msg::ID_SyncTransforms_S2C, [&](const auto& message) {
        return std::ranges::any_of(message.transforms(), [&](const msg::NetTransform& seen) {
            return seen.uniqueid() == firstPlayer && seen.position().x() == 2.5f &&
                   seen.position().y() == -1.5f;
        });
    }));

    // The first hits the second's player, who stands beside it, and a turret of the other team; the second
    // hears of the first, and the snapshot carries the turret's loss.
    second.Send(msg::ID_SyncTransforms_C2S, Move(secondPlayer, {4.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(first.Await<msg::SyncTransforms_S2C>(msg::ID_SyncTransforms_S2C, [&](const auto& message) {
        return std::ranges::any_of(message.transforms(), [&](const msg::NetTransform& seen) {
            return seen.uniqueid() == secondPlayer;
        });
    }));
    // A bullet of its blaster, of an id that it was granted.
    msg::SyncBulletHit_C2S hit;
    hit.set_userid(firstGrant->userid());
    hit.set_verifyid(firstGrant->idstart());
    hit.set_hituniqueid(secondPlayer);
    hit.set_atk(20.0f);
    first.Send(msg::ID_SyncBulletHit_C2S, hit);
    // And another bullet, which strikes a turret: a bullet strikes one target.
    const std::uint32_t turret = TurretOf(*buildings, Sample::FieldLayout::TeamOf(firstPlayer) == 1 ? 2 : 1);
    hit.set_hituniqueid(turret);
    hit.set_verifyid(firstGrant->idstart() + 1);
    first.Send(msg::ID_SyncBulletHit_C2S, hit);
    const auto heard = second.Await<msg::SyncBulletHit_S2C>(msg::ID_SyncBulletHit_S2C);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->hituniqueid(), secondPlayer);
    EXPECT_TRUE(first.Await<msg::SyncHealths_S2C>(msg::ID_SyncHealths_S2C, [&](const auto& snapshot) {
        return std::ranges::any_of(snapshot.healths(), [&](const msg::NetMsgHealth& health) {
            return health.uniqueid() == turret &&
                   health.current() == Sample::MatchContent::mc_BuildingHealth - 20;
        });
    }));
}

/// The feed of `units` units behind a socket port, both logging to `lines`.
std::unique_ptr<Sample::SocketPort> FeedPort(int units, Lines& lines)
{
    Sample::SocketPort::Services services;
    services.push_back(std::make_unique<Sample::FieldFeed>(
        Sample::FieldFeed::Settings{.units = units, .log = lines.Sink()}));
    return std::make_unique<Sample::SocketPort>(0, std::move(services),
                                                Sample::SocketPort::Settings{.log = lines.Sink()});
}

/// Joins the field, as opening it does, and returns the first grant, which names the player.
std::optional<msg::GetBulletIDRange_S2C> Join(Session& session)
{
    session.Send(msg::ID_SyncServerTime_C2S, msg::SyncServerTime_C2S{});
    return session.Await<msg::GetBulletIDRange_S2C>(msg::ID_GetBulletIDRange_S2C);
}

TEST(FieldSession, AClientThatFindsEveryUnitHeldIsToldSoAndGetsTheFirstUnitThatIsFreed)
{
    Lines lines;
    const auto port = FeedPort(2, lines);
    auto first = std::make_unique<Session>(port->Port());
    Session second(port->Port());
    const auto firstGrant = Join(*first);
    ASSERT_TRUE(firstGrant);
    ASSERT_TRUE(Join(second));

    Session third(port->Port());
    const auto full = Join(third);
    ASSERT_TRUE(full) << "its connection stays, and it hears why it has no player";
    EXPECT_EQ(full->userid(), 0);
    EXPECT_EQ(full->idcount(), 0u);
    EXPECT_TRUE(lines.Contains("refused a player from client 3: every unit is held"));

    first->Close();
    const auto thirdGrant = third.Await<msg::GetBulletIDRange_S2C>(msg::ID_GetBulletIDRange_S2C);
    ASSERT_TRUE(thirdGrant);
    EXPECT_EQ(thirdGrant->userid(), firstGrant->userid()) << "the unit that the first client left";
    EXPECT_TRUE(lines.Contains("FieldFeed gave client 3 the player 1"));
}

TEST(FieldSession, EachPlayerIsGrantedBulletIDsFromItsOwnShareWhichTheNextHolderGoesOnWith)
{
    Lines lines;
    // Shares small enough for the grants of one burst of requests to go round one.
    const auto port = FeedPort(10'000, lines);
    auto greedy = std::make_unique<Session>(port->Port());
    const auto first = Join(*greedy);
    ASSERT_TRUE(first);
    // More than its share: the grants go round it, as many as a burst of requests is answered.
    const int mc_Requests = static_cast<int>(Sample::FieldFeed::mc_GrantRequests.burst);
    msg::GetBulletIDRange_C2S request;
    request.set_userid(first->userid());
    request.set_idcount(Sample::FieldFeed::mc_LargestGrant);
    for (int index = 0; index <= mc_Requests; ++index)
        greedy->Send(msg::ID_GetBulletIDRange_C2S, request);
    std::vector<msg::GetBulletIDRange_S2C> grants;
    for (int index = 0; index < mc_Requests; ++index)
    {
        const auto grant = greedy->Await<msg::GetBulletIDRange_S2C>(msg::ID_GetBulletIDRange_S2C);
        ASSERT_TRUE(grant) << index;
        grants.push_back(*grant);
    }
    EXPECT_TRUE(lines.Contains("refused a bullet id request from client 1: it asks more than"))
        << "the request past the burst";

    Session other(port->Port());
    const auto otherGrant = Join(other);
    ASSERT_TRUE(otherGrant);
    request.set_userid(otherGrant->userid());
    other.Send(msg::ID_GetBulletIDRange_C2S, request);
    const auto otherMore = other.Await<msg::GetBulletIDRange_S2C>(msg::ID_GetBulletIDRange_S2C);
    ASSERT_TRUE(otherMore) << "the other client still gets ids";
    EXPECT_EQ(otherMore->idstart(), otherGrant->idstart() + otherGrant->idcount());

    // The greedy one's grants stay below the other's share, and went round their own.
    bool wrapped = false;
    for (std::size_t index = 0; index < grants.size(); ++index)
    {
        EXPECT_GE(grants[index].idstart(), first->idstart());
        EXPECT_LE(std::uint64_t{grants[index].idstart()} + grants[index].idcount(), otherGrant->idstart());
        wrapped = wrapped || (index > 0 && grants[index].idstart() < grants[index - 1].idstart());
    }
    EXPECT_TRUE(wrapped);

    // When it leaves, the next client of its unit goes on where it stopped.
    greedy->Close();
    ASSERT_TRUE(lines.Contains("FieldFeed drives the minecart"));
    Session next(port->Port());
    const auto nextGrant = Join(next);
    ASSERT_TRUE(nextGrant);
    EXPECT_EQ(nextGrant->userid(), first->userid());
    EXPECT_EQ(nextGrant->idstart(), grants.back().idstart() + grants.back().idcount());
}

TEST(FieldSession, HitsFromAfarOrOnTheOwnTeamMovesTooFastAndEarlyFlagTakesAreRefused)
{
    Lines lines;
    const auto port = FeedPort(40, lines);
    Session hitter(port->Port());
    Session target(port->Port());
    const auto hitterGrant = Join(hitter);
    const auto targetGrant = Join(target);
    ASSERT_TRUE(hitterGrant && targetGrant);
    const auto hitterPlayer = static_cast<std::uint32_t>(hitterGrant->userid());
    const auto targetPlayer = static_cast<std::uint32_t>(targetGrant->userid());
    const auto buildings = hitter.Await<msg::CreateBuildings_S2C>(msg::ID_CreateBuildings_S2C);
    ASSERT_TRUE(buildings);

    // Both stand in a corner of the field, far from the other team's turrets.
    const Vector3 corner(-16.0f, 0.0f, 16.0f);
    RunTo({{hitter, hitterPlayer, corner}, {target, targetPlayer, corner + Vector3(1.0f, 0.0f, 0.0f)}});
    hitter.Send(msg::ID_SyncTransforms_C2S, Move(hitterPlayer, corner));
    target.Send(msg::ID_SyncTransforms_C2S, Move(targetPlayer, corner + Vector3(1.0f, 0.0f, 0.0f)));
    const auto awayFrom = [&](const Vector3& at) {
        return [&, at](const msg::SyncTransforms_S2C& message) {
            return std::ranges::any_of(message.transforms(), [&](const msg::NetTransform& seen) {
                return seen.uniqueid() == hitterPlayer && seen.position().z() != at.z;
            });
        };
    };
    const auto seenAt = [&](const Vector3& from) {
        return [&, from](const msg::SyncTransforms_S2C& message) {
            return std::ranges::any_of(message.transforms(), [&](const msg::NetTransform& seen) {
                return seen.uniqueid() == hitterPlayer && seen.position().z() == from.z;
            });
        };
    };
    ASSERT_TRUE(target.Await<msg::SyncTransforms_S2C>(msg::ID_SyncTransforms_S2C, seenAt(corner)));
    hitter.Send(msg::ID_SyncTransforms_C2S, Move(hitterPlayer, {16.0f, 0.0f, -16.0f}));
    hitter.Send(msg::ID_SyncTransforms_C2S, Move(hitterPlayer, corner + Vector3(0.0f, 0.0f, -0.5f)));
    msg::SyncBulletHit_C2S hit;
    hit.set_userid(hitterPlayer);
    hit.set_verifyid(hitterGrant->idstart());
    hit.set_atk(20.0f);
    for (const std::uint32_t turret : {TurretOf(*buildings, 2), TurretOf(*buildings, 1)})
    {
        hit.set_hituniqueid(turret);
        hitter.Send(msg::ID_SyncBulletHit_C2S, hit);
    }
    hit.set_hituniqueid(targetPlayer);
    hitter.Send(msg::ID_SyncBulletHit_C2S, hit);

    // The other client sees the step that a player can take, not the leap, and only the hit from near by.
    const auto step = target.Await<msg::SyncTransforms_S2C>(msg::ID_SyncTransforms_S2C, awayFrom(corner));
    ASSERT_TRUE(step);
    EXPECT_EQ(step->transforms(0).position().z(), corner.z - 0.5f);
    EXPECT_TRUE(lines.Contains("refused the transform of unit 1 from client 1: it moved 45.3 in"));
    const auto heard = target.Await<msg::SyncBulletHit_S2C>(msg::ID_SyncBulletHit_S2C);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->hituniqueid(), targetPlayer);

    // A flag taken as soon as the player lands on it is not; one taken after the count is.
    Session taker(port->Port());
    const auto takerGrant = Join(taker);
    ASSERT_TRUE(takerGrant);
    const auto takerPlayer = static_cast<std::uint32_t>(takerGrant->userid());
    constexpr std::size_t mc_Flag = 1;
    const std::uint32_t flagID = Sample::FieldContent::mc_FirstFlagID + mc_Flag;
    RunTo({{taker, takerPlayer, Sample::FieldLayout::mc_Flags[mc_Flag].Position()}});
    taker.Send(msg::ID_SyncTransforms_C2S,
               Move(takerPlayer, Sample::FieldLayout::mc_Flags[mc_Flag].Position()));
    msg::OccupyFlag_C2S take;
    take.set_flaguniqueid(flagID);
    take.set_userid(takerPlayer);
    take.set_influence(Sample::FieldLayout::TeamOf(takerPlayer));
    taker.Send(msg::ID_OccupyFlag_C2S, take);
    EXPECT_TRUE(lines.Contains(
        fmt::format("refused the take of flag {} from client 3: the player has stood at it for", flagID)));
    std::this_thread::sleep_for(std::chrono::duration<double>(Sample::MatchContent::mc_OccupySeconds));
    taker.Send(msg::ID_OccupyFlag_C2S, take);
    const auto confirmed = target.Await<msg::OccupyFlag_S2C>(msg::ID_OccupyFlag_S2C);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->flaguniqueid(), flagID);
    EXPECT_TRUE(lines.Contains(fmt::format("FieldFeed gave the flag {} to team", flagID)));
}

TEST(FieldSession, NoNumberThatIsNoNumberInOneClientsMovesReachesAnotherThroughThePort)
{
    Lines lines;
    const auto port = FeedPort(Sample::FieldLayout::mc_DefaultUnits, lines);
    Session sender(port->Port());
    Session other(port->Port());
    const auto senderGrant = Join(sender);
    ASSERT_TRUE(senderGrant);
    ASSERT_TRUE(Join(other));
    const auto player = static_cast<std::uint32_t>(senderGrant->userid());
    const Vector3 at = Sample::FieldLayout::StartOf(player);
    RunTo({{sender, player, at}});

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const auto spoiled = [&](float rotationX, float rotationW, float scale) {
        msg::SyncTransforms_C2S move = Move(player, at);
        move.mutable_transforms(0)->mutable_rotation()->set_x(rotationX);
        move.mutable_transforms(0)->mutable_rotation()->set_w(rotationW);
        move.mutable_transforms(0)->set_scale(scale);
        return move;
    };
    // Each move is followed by another report, before which the server passes on the sender's waiting moves.
    msg::SyncHitHint_C2S hint;
    hint.mutable_data()->set_ownerid(player);
    for (const msg::SyncTransforms_C2S& move :
         {spoiled(nan, 1.0f, 1.0f), spoiled(0.0f, infinity, 1.0f), spoiled(-infinity, nan, 1.0f),
          spoiled(0.0f, 1.0f, nan), spoiled(0.0f, 1.0f, infinity),
          Move(player, at + Vector3(0.0f, 0.0f, 0.5f))})
    {
        sender.Send(msg::ID_SyncTransforms_C2S, move);
        sender.Send(msg::ID_SyncHitHint_C2S, hint);
    }

    // The other client hears the sound step at the end, and nothing of the sender's player that is no number.
    std::vector<msg::NetTransform> seen;
    int hints = 0;
    // The server's own sends keep the stream busy, so the frames are counted too: far more than the match
    // sends before the hints only if they never come.
    int frames = 0;
    ASSERT_TRUE(other.ReadUntil([&](std::uint16_t netID, const Bytes& frame) {
        std::uint16_t ignored = 0;
        if (netID == msg::ID_SyncTransforms_S2C)
        {
            const auto transforms = NetDataWrapper::Decode<msg::SyncTransforms_S2C>(frame, ignored);
            for (const msg::NetTransform& transform : transforms.value().transforms())
                if (transform.uniqueid() == player)
                    seen.push_back(transform);
        }
        hints += netID == msg::ID_SyncHitHint_S2C ? 1 : 0;
        return hints == 6 || ++frames > 5000;
    }));
    ASSERT_EQ(hints, 6);
    ASSERT_FALSE(seen.empty());
    for (const msg::NetTransform& transform : seen)
    {
        const msg::NetQuaternion& rotation = transform.rotation();
        for (const float value : {rotation.x(), rotation.y(), rotation.z(), rotation.w(), transform.scale()})
            EXPECT_TRUE(std::isfinite(value)) << transform.ShortDebugString();
    }
    EXPECT_EQ(seen.back().position().z(), at.z + 0.5f);
    EXPECT_TRUE(lines.Contains(
        "FieldFeed refused 1 of 1 transforms from client 1: its transforms[0].rotation.x = nan is "
        "no number"));
}

} // namespace
} // namespace Orvane::Tests
