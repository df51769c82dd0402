#include "kernel/core/runtime/ThreadController.h"
#include "kernel/net/NetBaseConnector.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetworkInitializer.h"
#include "kernel/net/download/HttpDownloader.h"
#include "kernel/net/json/NetDataReceiveManager.h"
#include "kernel/net/simple/SimpleReceiveManager.h"
#include "tests/support/KernelTest.h"

#include <stdexcept>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using NetConnectorTest = KernelTest;

/// Raises the callbacks of the base on demand.
struct ProbeConnector : NetBaseConnector
{
    using NetBaseConnector::CallNetworkNotReachable;
    using NetBaseConnector::NetBaseConnector;
    using NetBaseConnector::TriggerConnectedEvent;
    using NetBaseConnector::TriggerConnectErrorEvent;
};

TEST_F(NetConnectorTest, ConnectedCallbackIsUsedUpOnlyByACallThatReturns)
{
    ProbeConnector connector(3);
    int calls = 0;
    bool fail = true;
    connector.SetConnectedEvent([&] {
        ++calls;
        if (fail)
            throw std::runtime_error("not yet");
    });
    connector.TriggerConnectedEvent();
    fail = false;
    connector.TriggerConnectedEvent();
    connector.TriggerConnectedEvent();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m_Console.Count("not yet"), 1);
}

TEST_F(NetConnectorTest, CallbackListsAddRemoveAndStopAtAThrowingEntry)
{
    ProbeConnector connector(1);
    std::vector<std::string> calls;
    const NetworkDisconnected first = [&] { calls.push_back("first"); };
    const NetworkDisconnected second = [&] { calls.push_back("second"); };
    connector.AddDisconnectedEvent(first);
    connector.AddDisconnectedEvent(first);
    connector.AddDisconnectedEvent(nullptr);
    connector.AddDisconnectedEvent(second);
    connector.RemoveDisconnectedEvent(first);
    connector.Disconnect();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    connector.SetDisconnectedEvent([] { throw std::runtime_error("broken listener"); });
    connector.AddDisconnectedEvent(second);
    connector.Disconnect();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(m_Console.Count("broken listener"), 1);

    connector.SetDisconnectedEvent(nullptr);
    connector.Disconnect();
    EXPECT_TRUE(calls.empty());
}

TEST_F(NetConnectorTest, ConnectErrorAnswersWithTheLastCallback)
{
    ProbeConnector connector(1);
    EXPECT_FALSE(connector.TriggerConnectErrorEvent("refused"));
    std::string heard;
    connector.AddConnectErrorEvent([&](const std::string& message, bool& retry) {
        heard = message;
        retry = false;
    });
    connector.AddConnectErrorEvent([](const std::string&, bool& retry) { retry = true; });
    EXPECT_TRUE(connector.TriggerConnectErrorEvent("refused"));
    EXPECT_EQ(heard, "refused");
    connector.AddConnectErrorEvent([](const std::string&, bool&) { throw std::runtime_error("bad"); });
    EXPECT_FALSE(connector.TriggerConnectErrorEvent("refused"));
}

TEST_F(NetConnectorTest, BaseDefaultsLogWhatIsNotOverridden)
{
    ProbeConnector connector(1);
    EXPECT_EQ(connector.ID(), 1);
    EXPECT_TRUE(connector.IsConnected());
    connector.Connect({});
    connector.Send({});
    EXPECT_EQ(m_Console.Count("NetBaseConnector Connect no override!"), 1);
    EXPECT_EQ(m_Console.Count("NetBaseConnector Send no override!"), 1);

    int unreachable = 0;
    connector.RegisterNetworkNotReachable([&] { ++unreachable; });
    connector.CallNetworkNotReachable();
    connector.UnregisterNetworkNotReachable();
    connector.CallNetworkNotReachable();
    EXPECT_EQ(unreachable, 1);
}

TEST_F(NetConnectorTest, RegistrationsRouteByTheirRangesInTheirOrder)
{
    NetConnectorManager::Register(-1, NetConnectType::Socket, 0, 100, "ignored");
    NetConnectorManager::Register(5, NetConnectType::Socket, 300, 100, "swapped");
    NetConnectorManager::Register(6, NetConnectType::HttpBytes, 200, 400, "overlapping");
    NetConnectorManager::Register(5, NetConnectType::Http, 0, 1000, "repeated");
    EXPECT_EQ(m_Console.Count("NetConnectorManager repeated registration connector: 5"), 1);

    const struct
    {
        int netID, uniqueID;
    } cases[] = {{99, -1}, {100, 5}, {299, 5}, {300, 6}, {399, 6}, {400, -1}};
    for (const auto& [netID, expected] : cases)
    {
        int uniqueID = 0;
        NetConnectType type{};
        EXPECT_EQ(NetConnectorManager::FindElement(netID, uniqueID, type), expected >= 0) << netID;
        EXPECT_EQ(uniqueID, expected) << netID;
    }
    EXPECT_EQ(NetConnectorManager::GetConnectType(6), NetConnectType::HttpBytes);
    EXPECT_EQ(NetConnectorManager::GetConnectType(7), NetConnectType::Http);
    EXPECT_EQ(m_Console.Count("NetConnectorManager no registration connector id: 7"), 1);

    NetConnectorManager::Exit();
    NetConnectorManager::Send(150, MakeNetBytes({2, 0, 0, 0, 150, 0}));
    EXPECT_EQ(m_Console.Count("NetConnectorManager send data is outside the range of registration: 150"), 1);
}

TEST_F(NetConnectorTest, SendsAreRefusedWithoutDataOrConnector)
{
    NetConnectorManager::Register(9, static_cast<NetConnectType>(17), 10, 20, "strange");
    EXPECT_EQ(m_Console.Count("NetConnectorManager unknown connector type: 17"), 1);

    NetConnectorManager::Send(15, MakeNetBytes({}));
    NetConnectorManager::Send(15, NetBytes());
    EXPECT_EQ(m_Console.Count("NetConnectorManager send null data: 15"), 2);
    NetConnectorManager::SendToSelf(15, NetBytes());
    EXPECT_EQ(m_Console.Count("NetConnectorManager send to self null data: 15"), 1);
    NetConnectorManager::SendToSelf(25, MakeNetBytes({1}));
    EXPECT_EQ(
        m_Console.Count("NetConnectorManager send to self data is outside the range of registration: 25"), 1);

    NetConnectorManager::Send(15, std::string());
    NetConnectorManager::Send(15, MakeNetBytes({2, 0, 0, 0, 15, 0}));
    EXPECT_EQ(m_Console.Count("NetConnectorManager no registration connector id: 9"), 2);

    NetConnectorManager::HttpSend("", std::string("{}"));
    EXPECT_EQ(m_Console.Count("NetConnectorManager http send data is null message!"), 1);
    NetConnectorManager::HttpSendToSelf("", MakeNetBytes({1}));
    EXPECT_EQ(m_Console.Count("NetConnectorManager http send to self data is null message!"), 1);
    NetConnectorManager::ManualHttpSendText({});
    EXPECT_EQ(m_Console.Count("NetConnectorManager http send null data!"), 1);
    NetConnectorManager::HttpSend("login", std::string("{}"));
    EXPECT_EQ(m_Console.Count("NetConnectorManager no registration connector type: Http"), 1);
    NetConnectorManager::Exit();
}

TEST_F(NetConnectorTest, HeartbeatIsOneSharedFrameAndTheSpecialTextIsNeverLogged)
{
    const NetBytes& heartbeat = NetConnectorManager::Heartbeat();
    EXPECT_EQ(*heartbeat, (std::vector<std::uint8_t>{0x02, 0x00, 0x00, 0x00, 0x10, 0x27}));
    EXPECT_EQ(NetConnectorManager::Heartbeat().get(), heartbeat.get());

    EXPECT_FALSE(NetConnectorManager::ExistSpecial());
    NetConnectorManager::SetSpecial("secret-token");
    EXPECT_TRUE(NetConnectorManager::ExistSpecial());
    EXPECT_EQ(NetConnectorManager::GetSpecial(), "secret-token");
    EXPECT_EQ(m_Console.Count("secret-token"), 0);
}

TEST_F(NetConnectorTest, InitializerPutsTheNetworkOnTheDriver)
{
    NetworkInitializer::Initialize(nullptr);
    const Ref<SceneObject> driver = SceneObject::Create("~Driver");
    NetworkInitializer::Initialize(driver);
    EXPECT_TRUE(driver->GetComponent<HttpDownloader>());
    EXPECT_TRUE(driver->GetComponent<NetDataReceiveManager>());
    EXPECT_TRUE(driver->GetComponent<SimpleReceiveManager>());
    EXPECT_TRUE(driver->GetComponent<ThreadController>());
    EXPECT_EQ(NetBytesReceiveManager::Instance(), driver->GetComponent<NetBytesReceiveManager>());

    NetConnectorManager::Register(2, NetConnectType::Socket, 1, 10, "Socket");
    NetworkInitializer::Exit();
    EXPECT_FALSE(NetConnectorManager::GetConnector(2));
}

} // namespace
} // namespace Orvane::Tests
