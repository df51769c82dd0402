#include "engine/net/Tcp.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/MatchContent.h"
#include "sample/server/SocketPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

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
        while (true)
        {
            const Bytes head = Read(4);
            if (head.size() < 4)
                return std::nullopt;
            std::size_t index = 0;
            const std::int32_t length = NetDataWrapper::Decode32(head, index);
            if (length < 2)
                return std::nullopt;
            Bytes frame = head;
            const Bytes rest = Read(static_cast<std::size_t>(length));
            if (rest.size() < static_cast<std::size_t>(length))
                return std::nullopt;
            frame.insert(frame.end(), rest.begin(), rest.end());
            std::uint16_t netID = 0;
            index = 4;
            if (NetDataWrapper::DecodeU16(frame, index) != id)
                continue;
            std::optional<T> message = NetDataWrapper::Decode<T>(frame, netID);
            if (message && (!wanted || wanted(*message)))
                return message;
        }
    }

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
    msg::SyncBulletHit_C2S hit;
    hit.set_userid(firstGrant->userid());
    hit.set_hituniqueid(secondPlayer);
    hit.set_atk(30.0f);
    first.Send(msg::ID_SyncBulletHit_C2S, hit);
    const std::uint32_t turret = TurretOf(*buildings, 2);
    hit.set_hituniqueid(turret);
    first.Send(msg::ID_SyncBulletHit_C2S, hit);
    const auto heard = second.Await<msg::SyncBulletHit_S2C>(msg::ID_SyncBulletHit_S2C);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->hituniqueid(), secondPlayer);
    EXPECT_TRUE(first.Await<msg::SyncHealths_S2C>(msg::ID_SyncHealths_S2C, [&](const auto& snapshot) {
        return std::ranges::any_of(snapshot.healths(), [&](const msg::NetMsgHealth& health) {
            return health.uniqueid() == turret &&
                   health.current() == Sample::MatchContent::mc_BuildingHealth - 30;
        });
    }));
}

} // namespace
} // namespace Orvane::Tests
