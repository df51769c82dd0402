#pragma once

#include "engine/base/Action.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Orvane::Engine
{

struct WebSocketError
{
    /// Empty when the server has answered the upgrade request with the status below.
    std::string reason;
    int status = 0;
    std::string statusMessage;
};

struct WebSocketOptions
{
    /// The real time between two pings; none are sent unless it is above 0.
    std::chrono::milliseconds pingInterval{};

    /// Asked on the network thread. While it answers true nothing is read, which holds the server back.
    std::function<bool()> isCongested{};

    // These run on the main thread. The connection ends with one call of either `closed` or `failed`.
    Action<> opened{};
    Action<std::uint16_t, const std::string&> closed{};
    Action<const WebSocketError&> failed{};
    Action<std::span<const std::uint8_t>> binary{};
    Action<std::string_view> text{};
};

/// A WebSocket client, for the main thread, which none of its operations blocks. Destroying it closes the
/// connection, after which no handler runs; a handler may do that too.
class WebSocket final : public Mortal
{
public:
    /// A longer message, or more than this waiting to be sent, fails the connection.
    static constexpr std::size_t mc_MaxBytes = 16 << 20;

    /// Starts to open "ws://host[:port][/path]". Throws `std::invalid_argument` for any other text.
    WebSocket(std::string_view url, WebSocketOptions options);
    ~WebSocket() override;

    bool IsOpen() const { return m_Open; }

    /// A message is dropped unless the connection is open.
    void SendText(std::string_view message);
    void SendBinary(std::span<const std::uint8_t> message);

private:
    class Session;

    WebSocketOptions m_Options;
    std::shared_ptr<Session> m_Session;
    bool m_Open = false;
};

} // namespace Orvane::Engine
