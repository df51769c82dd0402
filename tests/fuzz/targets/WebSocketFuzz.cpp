#include "engine/base/Digest.h"
#include "engine/base/MainThread.h"
#include "engine/net/Tcp.h"
#include "engine/net/WebSocket.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <openssl/sha.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{

using namespace Orvane;
using namespace Orvane::Engine;

/// A server on loopback that opens each WebSocket connection in good order and then sends the bytes of the
/// input being run, unmasked as a server's frames are, and closes it.
class HandshakeServer
{
public:
    HandshakeServer() : m_Listener(0, TcpListener::Scope::Loopback), m_Thread([this] { Serve(); }) {}

    int Port() const { return m_Listener.Port(); }

    void Answer(std::string_view bytes)
    {
        const std::scoped_lock lock(m_Lock);
        m_Answer = bytes;
    }

private:
    void Serve()
    {
        for (;;)
        {
            std::shared_ptr<TcpStream> peer;
            try
            {
                peer = m_Listener.Accept({.receiveTimeout = std::chrono::milliseconds(2000)});
                std::string answer = Opening(ReadHead(*peer));
                {
                    const std::scoped_lock lock(m_Lock);
                    answer += m_Answer;
                }
                peer->Write(Fuzz::Bytes(reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size()));
            }
            catch (const TcpError&)
            {
            }
            if (peer)
                peer->Close();
        }
    }

    static std::string ReadHead(TcpStream& peer)
    {
        std::string head;
        std::array<std::uint8_t, 4096> buffer{};
        while (head.find("\r\n\r\n") == std::string::npos)
        {
            const std::size_t read = peer.Read(buffer);
            if (read == 0)
                break;
            head.append(reinterpret_cast<const char*>(buffer.data()), read);
        }
        return head;
    }

    static std::string Opening(const std::string& head)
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

    TcpListener m_Listener;
    std::mutex m_Lock;
    std::string m_Answer;
    std::jthread m_Thread;
};

HandshakeServer* g_Server = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::Quiet();
    g_Server = new HandshakeServer();
    return 0;
}

/// The input is what the server sends once the connection is open. The connection ends with one call of the
/// closing or the failing handler, and no message is longer than a message may be.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g_Server->Answer(Fuzz::Text(data, size));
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
