#include "sample/server/FieldFeed.h"

#include "engine/base/Numeric.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"

#include <fmt/format.h>

#include <algorithm>

namespace Orvane::Sample
{

using namespace Engine;

namespace
{

using Engine::Vector3;

constexpr float mc_ArrivedDistance = 0.25f;
constexpr float mc_SlowestSpeed = 1.0f;
constexpr float mc_FastestSpeed = 2.5f;
/// How far past the middle line a unit wanders into the other team's half.
constexpr float mc_Overreach = 6.0f;
/// The share of the units whose health drops in each snapshot, and by how much at most.
constexpr int mc_WornShare = 10;
constexpr int mc_LargestWear = 50;

constexpr std::size_t mc_HeaderSize = 6;

/// The net frame of a message. The server writes and reads its frames itself, so that it runs without the
/// client's logger.
template <class Message>
SocketService::Frame ToFrame(std::uint16_t netID, const Message& message)
{
    const std::size_t body = message.ByteSizeLong();
    SocketService::Frame frame(mc_HeaderSize);
    const auto length = NetDataWrapper::Encode32(static_cast<std::int32_t>(body + 2));
    const auto id = NetDataWrapper::Encode16(netID);
    std::copy(length.begin(), length.end(), frame.begin());
    std::copy(id.begin(), id.end(), frame.begin() + 4);
    frame.resize(mc_HeaderSize + body);
    message.SerializeWithCachedSizesToArray(frame.data() + mc_HeaderSize);
    return frame;
}

/// The body of a whole net frame, or nothing for a frame that is cut short or does not parse.
template <class Message>
std::optional<Message> FromFrame(std::span<const std::uint8_t> frame)
{
    std::size_t index = 0;
    const std::int32_t length = NetDataWrapper::Decode32(frame, index);
    if (length < 2 || static_cast<std::size_t>(length) - 2 > frame.size() - mc_HeaderSize)
        return std::nullopt;
    Message message;
    if (!message.ParseFromArray(frame.data() + mc_HeaderSize, length - 2))
        return std::nullopt;
    return message;
}

/// On the beat, unless the server fell more than a beat behind.
double NextBeat(double due, double interval, double now)
{
    return due + interval > now ? due + interval : now + interval;
}

} // namespace

FieldFeed::FieldFeed(Settings settings) : m_Settings(std::move(settings)), m_Random(m_Settings.seed)
{
    const int units = std::max(m_Settings.units, 0);
    m_Units.reserve(static_cast<std::size_t>(units));
    for (int index = 0; index < units; ++index)
    {
        Unit unit;
        unit.uniqueID = static_cast<std::uint32_t>(index) + 1;
        unit.speed = m_Random.NextFloat(mc_SlowestSpeed, mc_FastestSpeed);
        unit.health = FieldLayout::mc_HealthLimit;
        unit.position = FieldLayout::StartOf(unit.uniqueID);
        unit.reported = unit.uniqueID == FieldLayout::mc_PlayerID;
        PickWaypoint(unit);
        m_Units.push_back(unit);
    }
}

void FieldFeed::Connected(int client, Send send)
{
    m_Clients[client] = {std::move(send), false};
}

void FieldFeed::Disconnected(int client)
{
    m_Clients.erase(client);
}

void FieldFeed::Received(int client, std::span<const std::uint8_t> frame)
{
    if (frame.size() < mc_HeaderSize)
        return;
    std::size_t index = 4;
    const std::uint16_t netID = NetDataWrapper::DecodeU16(frame, index);
    if (netID != msg::ID_SyncServerTime_C2S && netID != msg::ID_SyncTransforms_C2S)
        return;
    if (const auto found = m_Clients.find(client); found != m_Clients.end())
        found->second.joined = true;
    if (netID == msg::ID_SyncServerTime_C2S)
        AnswerTime(client);
    else
        TakeTransforms(frame);
}

void FieldFeed::Tick(double seconds)
{
    const float deltaTime = static_cast<float>(std::max(seconds - m_Now, 0.0));
    m_Now = std::max(seconds, m_Now);
    for (Unit& unit : m_Units)
        Walk(unit, deltaTime);

    if (m_Now >= m_NextSend)
    {
        // Never sooner than an interval after the last send, so that sends do not bunch up after a stall.
        m_NextSend = m_Now + mc_SendInterval;
        SendTransforms();
    }
    if (m_Now >= m_NextHealth)
    {
        m_NextHealth = NextBeat(m_NextHealth, mc_HealthInterval, m_Now);
        Wear();
    }
    if (m_Now >= m_NextLog)
    {
        m_NextLog = NextBeat(m_NextLog, mc_LogInterval, m_Now);
        LogReports();
    }
}

std::optional<Engine::Vector3> FieldFeed::PositionOf(std::uint32_t uniqueID) const
{
    if (uniqueID == 0 || uniqueID > m_Units.size())
        return std::nullopt;
    return m_Units[uniqueID - 1].position;
}

void FieldFeed::Walk(Unit& unit, float deltaTime)
{
    if (unit.reported)
        return;
    const Vector3 toWaypoint = unit.waypoint - unit.position;
    const float distance = glm::length(toWaypoint);
    const float step = unit.speed * deltaTime;
    if (distance <= std::max(step, mc_ArrivedDistance))
    {
        unit.position = unit.waypoint;
        PickWaypoint(unit);
        return;
    }
    unit.position += toWaypoint * (step / distance);
}

void FieldFeed::PickWaypoint(Unit& unit)
{
    const float limit = FieldLayout::mc_HalfSide - 1.0f;
    const bool left = FieldLayout::TeamOf(unit.uniqueID) == 1;
    const float x =
        left ? m_Random.NextFloat(-limit, mc_Overreach) : m_Random.NextFloat(-mc_Overreach, limit);
    unit.waypoint = Vector3(x, m_Random.NextFloat(-limit, limit), 0.0f);
}

void FieldFeed::Wear()
{
    if (m_Units.empty())
        return;
    std::vector<std::uint32_t> changed;
    const int count = std::max(static_cast<int>(m_Units.size()) / mc_WornShare, 1);
    for (int worn = 0; worn < count; ++worn)
    {
        Unit& unit = m_Units[static_cast<std::size_t>(m_Random.NextInt(static_cast<int>(m_Units.size())))];
        if (unit.uniqueID == FieldLayout::mc_PlayerID)
            continue;
        unit.health -= m_Random.NextInt(1, mc_LargestWear + 1);
        // A unit that would fall comes back whole: the sample has no deaths to show.
        if (unit.health <= 0)
            unit.health = FieldLayout::mc_HealthLimit;
        if (std::find(changed.begin(), changed.end(), unit.uniqueID) == changed.end())
            changed.push_back(unit.uniqueID);
    }
    SendHealths(changed);
}

void FieldFeed::SendTransforms()
{
    msg::SyncTransforms_S2C message;
    for (std::size_t visited = 0; visited < m_Units.size(); ++visited)
    {
        const Unit& unit = m_Units[m_SendCursor];
        if (!unit.reported)
        {
            msg::NetTransform* transform = message.add_transforms();
            transform->set_uniqueid(unit.uniqueID);
            transform->mutable_position()->set_x(unit.position.x);
            transform->mutable_position()->set_y(unit.position.y);
            transform->mutable_position()->set_z(unit.position.z);
            transform->mutable_rotation()->set_w(1.0f);
            transform->set_scale(1.0f);
            if (message.ByteSizeLong() + mc_HeaderSize > mc_SendBudget)
            {
                message.mutable_transforms()->RemoveLast();
                break;
            }
        }
        m_SendCursor = (m_SendCursor + 1) % m_Units.size();
    }
    if (message.transforms_size() > 0)
        Broadcast(ToFrame(msg::ID_SyncTransforms_S2C, message));
}

void FieldFeed::SendHealths(const std::vector<std::uint32_t>& changed)
{
    if (changed.empty())
        return;
    msg::SyncHealths_S2C message;
    for (const std::uint32_t uniqueID : changed)
    {
        msg::NetMsgHealth* health = message.add_healths();
        health->set_uniqueid(uniqueID);
        health->set_current(m_Units[uniqueID - 1].health);
        health->set_limit(FieldLayout::mc_HealthLimit);
    }
    Broadcast(ToFrame(msg::ID_SyncHealths_S2C, message));
}

void FieldFeed::Broadcast(const Frame& frame)
{
    if (frame.empty())
        return;
    for (const auto& [id, client] : m_Clients)
    {
        if (client.joined)
            client.send(frame);
    }
}

void FieldFeed::AnswerTime(int client)
{
    const auto found = m_Clients.find(client);
    if (found == m_Clients.end())
        return;
    msg::SyncServerTime_S2C answer;
    answer.set_time(Engine::RoundToInt<std::uint64_t>(m_Now * 1000.0));
    found->second.send(ToFrame(msg::ID_SyncServerTime_S2C, answer));
}

void FieldFeed::TakeTransforms(std::span<const std::uint8_t> frame)
{
    const std::optional<msg::SyncTransforms_C2S> message = FromFrame<msg::SyncTransforms_C2S>(frame);
    if (!message)
        return;
    for (const msg::NetTransform& transform : message->transforms())
    {
        ++m_Reported;
        ++m_ReportedSinceLog;
        if (transform.uniqueid() == 0 || transform.uniqueid() > m_Units.size())
            continue;
        Unit& unit = m_Units[transform.uniqueid() - 1];
        unit.reported = true;
        unit.position = Vector3(transform.position().x(), transform.position().y(), transform.position().z());
    }
}

void FieldFeed::LogReports()
{
    if (!m_Settings.log || m_ReportedSinceLog == 0)
        return;
    const Unit& player = m_Units.empty() ? Unit{} : m_Units.front();
    m_Settings.log(fmt::format("FieldFeed took {} transforms; the player is at ({:.2f}, {:.2f}, {:.2f})",
                               std::exchange(m_ReportedSinceLog, 0), player.position.x, player.position.y,
                               player.position.z));
}

} // namespace Orvane::Sample
