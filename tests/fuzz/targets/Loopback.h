#pragma once

#include "engine/net/Tcp.h"

#include <array>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace Orvane::Fuzz
{

/// A server on loopback that answers every connection with the bytes of the input being run and then closes
/// it, as a hostile peer may. It lives for the whole run, blocked in its accept when the process ends.
class LoopbackServer
{
public:
    /// With `readsRequest`, each connection's head of a request, up to its blank line, is read first.
    explicit LoopbackServer(bool readsRequest)
        : m_ReadsRequest(readsRequest), m_Listener(0, Engine::TcpListener::Scope::Loopback),
          m_Thread([this] { Serve(); })
    {
    }

    int Port() const { return m_Listener.Port(); }

    void Answer(std::span<const std::uint8_t> bytes)
    {
        const std::scoped_lock lock(m_Lock);
        m_Answer.assign(bytes.begin(), bytes.end());
    }

private:
    void Serve()
    {
        for (;;)
        {
            std::shared_ptr<Engine::TcpStream> peer;
            try
            {
                peer = m_Listener.Accept({.receiveTimeout = std::chrono::milliseconds(2000)});
                if (m_ReadsRequest)
                    ReadRequest(*peer);
                std::vector<std::uint8_t> answer;
                {
                    const std::scoped_lock lock(m_Lock);
                    answer = m_Answer;
                }
                peer->Write(answer);
            }
            catch (const Engine::TcpError&)
            {
            }
            if (peer)
                peer->Close();
        }
    }

    static void ReadRequest(Engine::TcpStream& peer)
    {
        std::string head;
        std::array<std::uint8_t, 4096> buffer{};
        while (head.find("\r\n\r\n") == std::string::npos)
        {
            const std::size_t read = peer.Read(buffer);
            if (read == 0)
                return;
            head.append(reinterpret_cast<const char*>(buffer.data()), read);
        }
    }

    const bool m_ReadsRequest;
    Engine::TcpListener m_Listener;
    std::mutex m_Lock;
    std::vector<std::uint8_t> m_Answer;
    std::jthread m_Thread;
};

} // namespace Orvane::Fuzz
