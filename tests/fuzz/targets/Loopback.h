#pragma once

#include "engine/net/Tcp.h"

#include <array>
#include <functional>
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
    /// What a connection is sent before the input's bytes, made from the head of its request.
    using Opening = std::function<std::string(const std::string& head)>;

    /// With `readsRequest`, each connection's head of a request, up to its blank line, is read first.
    explicit LoopbackServer(bool readsRequest)
        : LoopbackServer(readsRequest ? Opening([](const std::string&) { return std::string(); }) : Opening())
    {
    }

    /// Reads each connection's head of a request and sends what `opening` makes of it first.
    explicit LoopbackServer(Opening opening)
        : m_Opening(std::move(opening)), m_Listener(0, Engine::TcpListener::Scope::Loopback),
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
                std::vector<std::uint8_t> answer;
                if (m_Opening)
                {
                    const std::string opening = m_Opening(ReadHead(*peer));
                    answer.assign(opening.begin(), opening.end());
                }
                {
                    const std::scoped_lock lock(m_Lock);
                    answer.insert(answer.end(), m_Answer.begin(), m_Answer.end());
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

    /// The request's head up to its blank line, or what came of it before the peer stopped.
    static std::string ReadHead(Engine::TcpStream& peer)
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

    const Opening m_Opening;
    Engine::TcpListener m_Listener;
    std::mutex m_Lock;
    std::vector<std::uint8_t> m_Answer;
    std::jthread m_Thread;
};

} // namespace Orvane::Fuzz
