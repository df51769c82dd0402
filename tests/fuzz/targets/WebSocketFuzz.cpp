#include "engine/base/Digest.h"
#include "engine/base/MainThread.h"
#include "engine/net/WebSocket.h"
#include "tests/fuzz/targets/Fuzz.h"
#include "tests/fuzz/targets/Loopback.h"

#include <openssl/sha.h>

#include <array>
#include <cstdlib>
#include <thread>

namespace
{

using namespace Orvane;
using namespace Orvane::Engine;

/// The server's half of a WebSocket opening, for the request's head: the connection is then open in good
/// order, and what follows is the input being run, unmasked as a server's frames are.
std::string Opening(const std::string& head)
{
    constexpr std::string_view Field = "Sec-WebSocket-Key: ";
    constexpr std::string_view Guid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    const std::size_t at = head.find(Field);
    const std::size_t start = at == std::string::npos ? head.size() : at + Field.size();
    const std::string key = head.substr(start, head.find("\r\n", start) - start) + std::string(Guid);
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
    SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest.data());
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           ToBase64({reinterpret_cast<const char*>(digest.data()), digest.size()}) + "\r\n\r\n";
}

Fuzz::LoopbackServer* g_Server = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::Quiet();
    g_Server = new Fuzz::LoopbackServer(&Opening);
    return 0;
}

/// The input is what the server sends once the connection is open. The connection ends with one call of the
/// closing or the failing handler, and no message is longer than a message may be.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g_Server->Answer({data, size});
    int endings = 0;
    const auto check = [](std::size_t length) {
        if (length > WebSocket::mc_MaxBytes)
            std::abort();
    };
    {
        WebSocket socket("ws://127.0.0.1:" + std::to_string(g_Server->Port()) + "/fuzz",
                         {.closed = [&](std::uint16_t, const std::string&) { ++endings; },
                          .failed = [&](const WebSocketError&) { ++endings; },
                          .binary = [&](std::span<const std::uint8_t> message) { check(message.size()); },
                          .text = [&](std::string_view message) { check(message.size()); }});
        while (endings == 0)
        {
            MainThread::RunPosted();
            std::this_thread::yield();
        }
        MainThread::RunPosted();
    }
    MainThread::RunPosted();
    if (endings != 1)
        std::abort();
    return 0;
}
