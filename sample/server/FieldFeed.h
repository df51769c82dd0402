#pragma once

#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "sample/server/SocketService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace Orvane::Sample
{

/// The play field's side of the sample server. It walks every unit but the players around the field and
/// sends their transforms, a slice in every send so that each client's connection stays under its budget;
/// it wears the units' health down and sends the snapshots; and it answers the time request with its own
/// clock. What the clients report of their own units it keeps. A client is fed from its first field message
/// on, the time request that opening the field sends, so that nothing arrives before it listens.
class FieldFeed final : public SocketService
{
public:
    struct Settings
    {
        /// The unit ids run from 1 to this; the player's units are left to their clients.
        int units = 200;
        std::uint32_t seed = 1;
        /// What the clients reported, about once a second. Optional.
        std::function<void(std::string_view line)> log;
    };

    /// Sends go out every `mc_SendInterval` seconds, each within `mc_SendBudget` bytes for one client.
    static constexpr double mc_SendInterval = 0.1;
    static constexpr std::size_t mc_SendBudget = 3000;
    static constexpr double mc_HealthInterval = 1.0;
    static constexpr double mc_LogInterval = 1.0;

    explicit FieldFeed(Settings settings);

    void Connected(int client, Send send) override;
    void Disconnected(int client) override;
    void Received(int client, std::span<const std::uint8_t> frame) override;
    void Tick(double seconds) override;

    /// Where the unit is on the server, or where a client last reported it.
    std::optional<Engine::Vector3> PositionOf(std::uint32_t uniqueID) const;
    /// How many transforms the clients have reported so far.
    std::size_t ReportedTransforms() const { return m_Reported; }

private:
    struct Unit
    {
        std::uint32_t uniqueID = 0;
        float speed = 0.0f;
        std::int32_t health = 0;
        bool reported = false;
        Engine::Vector3 position{0.0f};
        Engine::Vector3 waypoint{0.0f};
    };

    void Walk(Unit& unit, float deltaTime);
    void PickWaypoint(Unit& unit);
    void Wear();
    void SendTransforms();
    void SendHealths(const std::vector<std::uint32_t>& changed);
    void Broadcast(const Frame& frame);
    void AnswerTime(int client);
    void TakeTransforms(std::span<const std::uint8_t> frame);
    void LogReports();

    Settings m_Settings;
    Engine::Xorshift m_Random;
    std::vector<Unit> m_Units;
    struct Client
    {
        Send send;
        bool joined = false;
    };

    std::map<int, Client> m_Clients;
    double m_Now = 0.0;
    double m_NextSend = 0.0;
    double m_NextHealth = mc_HealthInterval;
    double m_NextLog = mc_LogInterval;
    std::size_t m_SendCursor = 0;
    std::size_t m_Reported = 0;
    std::size_t m_ReportedSinceLog = 0;
};

} // namespace Orvane::Sample
