#include "sample/server/FieldFeed.h"
#include "tests/fuzz/targets/FieldFeedMessages.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <array>
#include <cstring>

ORVANE_FUZZ_INITIALIZE

namespace
{

using namespace Orvane;

constexpr int mc_Clients = 3;

/// A net frame as the socket port hands it over: the length of what follows, the message id, the body.
std::vector<std::uint8_t> FrameOf(std::uint16_t netID, std::span<const std::uint8_t> body)
{
    const auto length = static_cast<std::uint32_t>(body.size() + 2);
    std::vector<std::uint8_t> frame(4);
    std::memcpy(frame.data(), &length, sizeof length);
    frame.push_back(static_cast<std::uint8_t>(netID));
    frame.push_back(static_cast<std::uint8_t>(netID >> 8));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

} // namespace

/// The input is a run of steps of three bytes and a body. The first byte chooses the step: 0 ticks the feed
/// by the second byte in tenths of a second; 1 to 3 hand it a frame from that client, of the message that the
/// second byte chooses, with the body of the length in the third; 4 to 6 let client 1 to 3 go and come back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<bool, mc_Clients + 1> closed{};
    std::size_t sent = 0;
    Sample::FieldFeed feed({.units = 8, .seed = 1, .log = [](std::string_view) {}});
    const auto connect = [&](int client) {
        closed[client] = false;
        feed.Connected(
            client, [&sent](Sample::SocketService::Frame frame) { sent += frame.size(); },
            [&closed, client](std::string_view) { closed[client] = true; });
    };
    for (int client = 1; client <= mc_Clients; ++client)
        connect(client);

    double seconds = 0.0;
    for (std::span<const std::uint8_t> rest(data, size); rest.size() >= 3;)
    {
        const int step = rest[0] % 8;
        const std::uint8_t choice = rest[1];
        const std::size_t length = std::min<std::size_t>(rest[2], rest.size() - 3);
        const std::span<const std::uint8_t> body = rest.subspan(3, length);
        rest = rest.subspan(3 + length);
        if (step == 0)
        {
            seconds += choice / 10.0;
            feed.Tick(seconds);
        }
        else if (step <= mc_Clients && !closed[step])
        {
            feed.Received(
                step,
                FrameOf(Fuzz::mc_FieldClientMessages[choice % Fuzz::mc_FieldClientMessages.size()], body));
        }
        else if (step > mc_Clients && step <= 2 * mc_Clients)
        {
            feed.Disconnected(step - mc_Clients);
            connect(step - mc_Clients);
        }
        else if (step <= mc_Clients)
        {
            // The port hears of a closed connection's departure.
            feed.Disconnected(step);
            connect(step);
        }
    }
    feed.Tick(seconds + 1.0);
    return 0;
}
