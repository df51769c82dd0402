#pragma once

#include "game/data/AttributeSOConfig.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"
#include "sample/server/LoopbackTcpServer.h"
#include "tests/kernel/net/NetTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

/// The play field's world with the core and battle systems, and a socket connector to a loopback server
/// that keeps what it receives.
class SyncWorldTest : public NetTest
{
protected:
    using Server = Sample::LoopbackTcpServer;

    /// One message as the server received it.
    struct Frame
    {
        std::uint16_t id = 0;
        Bytes body;
    };

    SyncWorldTest()
    {
        // The core systems read the attribute table; this world has no attributes.
        TestTables().Table<AttributeSOConfig>("[]").Install(m_Content.Path());
        EntityWorldManager::Initialize();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    ~SyncWorldTest() override
    {
        EntityWorldManager::Exit();
        SystemGroupManager::Exit();
    }

    static Engine::EntityManager& Entities() { return EntityWorldManager::GetEntityManager(); }

    void Connect()
    {
        NetConnectorManager::Register(NetworkConnectors::SOCKET_ID, NetConnectType::Socket, 11551, 12261,
                                      "Socket");
        bool connected = false;
        NetConnectorManager::SetConnectedEvent(NetworkConnectors::SOCKET_ID,
                                               [&connected] { connected = true; });
        NetConnectorManager::Connect(NetworkConnectors::SOCKET_ID,
                                     {std::string("127.0.0.1"), m_Server.Port(), false, false});
        ASSERT_TRUE(WaitFor([&] { return connected; }));
    }

    /// The whole frames received so far.
    std::vector<Frame> Received() const
    {
        const Bytes bytes = m_Server.Received();
        std::vector<Frame> frames;
        std::size_t at = 0;
        while (at + 6 <= bytes.size())
        {
            const std::uint32_t length = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
            if (length < 2 || at + 4 + length > bytes.size())
                break;
            Frame frame;
            frame.id = static_cast<std::uint16_t>(bytes[at + 4] | bytes[at + 5] << 8);
            frame.body.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 6),
                              bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
            frames.push_back(std::move(frame));
            at += 4 + length;
        }
        return frames;
    }

    /// Sends a marker and waits until the server has it, so that everything sent before it has arrived too.
    /// Returns the frames between the previous marker and this one.
    std::vector<Frame> ReceivedUpToMarker()
    {
        msg::NetVector3 marker;
        marker.set_x(42.0f);
        NetworkConnectors::Send(mc_MarkerID, marker);
        ++m_Markers;
        std::vector<Frame> frames;
        const auto markers = [&] {
            return std::ranges::count_if(frames, [](const Frame& frame) { return frame.id == mc_MarkerID; });
        };
        EXPECT_TRUE(WaitFor([&] {
            frames = Received();
            return markers() == m_Markers;
        }));
        std::vector<Frame> since;
        int seen = 0;
        for (Frame& frame : frames)
        {
            if (frame.id == mc_MarkerID)
                ++seen;
            else if (seen == m_Markers - 1)
                since.push_back(std::move(frame));
        }
        return since;
    }

    static constexpr std::uint16_t mc_MarkerID = 12000;

    Server m_Server;
    int m_Markers = 0;
};

} // namespace Orvane::Tests
