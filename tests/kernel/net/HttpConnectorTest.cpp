#include "engine/base/Device.h"
#include "kernel/net/cache/NetCacheSendManager.h"
#include "kernel/net/http/NetHttpBaseConnector.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/kernel/net/ConnectorTestSupport.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::HttpReply;
using Sample::LoopbackHttpServer;
using Sample::ServedRequest;
using testing::ElementsAre;

class HttpConnectorTest : public ConnectorTest
{
protected:
    HttpConnectorTest()
    {
        Device::SetDeviceId("device-7");
        NetConnectorManager::Register(1, NetConnectType::HttpBytes, 20984, 21000, "bytes");
        NetConnectorManager::Register(3, NetConnectType::Http, 500, 600, "text");
        NetConnectorManager::AddConnectErrorEvent(
            1, [this](const std::string& text, bool&) { m_ErrorTexts.push_back(text); });
        NetConnectorManager::Connect(1, {m_Server.Url("/api_auth/p"), m_Server.Url("/api_auth/s/")});
        NetConnectorManager::Connect(3, {m_Server.Url("/json/"), m_Server.Url("/path/")});
    }

    /// Our own headers of a request, in the order in which they came.
    static std::vector<std::string> OwnHeaders(const ServedRequest& request)
    {
        static const std::set<std::string> own = {"Content-Type", "Osversion",    "Appversion",
                                                  "Channel",      "Deviceid",     "Apppackage",
                                                  "Devicemodel",  "Authorization"};
        std::vector<std::string> names;
        for (const auto& [name, value] : request.headers)
        {
            if (own.contains(name))
                names.push_back(name);
        }
        return names;
    }

    LoopbackHttpServer m_Server;
    std::vector<std::string> m_ErrorTexts;
};

TEST_F(HttpConnectorTest, BytesArePostedToTheUrlOfTheirIdWithTheHeadersInOrder)
{
    m_Server.Serve("/api_auth/p", {.status = 500, .body = "no"});
    NetConnectorManager::SetSpecial("tok");
    const NetBytes frame = MakeNetBytes({4, 0, 0, 0, 0xF8, 0x51, 1, 2});
    NetConnectorManager::Send(20984, frame);
    ASSERT_TRUE(Run([this] { return m_ErrorTexts.size() == 1; }));

    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api_auth/p20984");
    EXPECT_EQ(requests[0].body, std::string(frame->begin(), frame->end()));
    EXPECT_THAT(OwnHeaders(requests[0]),
                ElementsAre("Content-Type", "Appversion", "Channel", "Deviceid", "Authorization"));
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(requests[0].Header("Authorization"), "tok");
    EXPECT_EQ(requests[0].Header("Deviceid"), "device-7");
    EXPECT_THAT(m_ErrorTexts, ElementsAre("no"));
    for (const std::string& line : m_Console.Lines())
        EXPECT_EQ(line.find("tok"), std::string::npos) << line;
}

TEST_F(HttpConnectorTest, AReplyFrameReachesItsReceiverOnTheMainThread)
{
    const std::string reply = {2, 0, 0, 0, static_cast<char>(0xF9), 0x51};
    m_Server.Serve("/api_auth/p", {.status = 200, .body = reply});
    NetConnectorManager::Send(20984, MakeNetBytes({2, 0, 0, 0, static_cast<std::uint8_t>(0xF8), 0x51}));
    ASSERT_TRUE(Run([] { return FrameReceiver::ms_Frames.size() == 1; }));
    EXPECT_EQ(FrameReceiver::ms_Frames[0], std::vector<std::uint8_t>(reply.begin(), reply.end()));

    NetConnectorManager::SendBytesToSelf(1, 20985, MakeNetBytes({2, 0, 0, 0, 0xF9, 0x51}));
    ASSERT_TRUE(Run([] { return FrameReceiver::ms_Frames.size() == 2; }));
}

TEST_F(HttpConnectorTest, PathSendsCarryThePathHeadersAndNoToken)
{
    m_Server.Serve("/", {.status = 200});
    NetConnectorManager::SetSpecial("");
    NetConnectorManager::SendBytes(1, "login", MakeNetBytes({1, 2, 3}));
    ASSERT_TRUE(Run([this] { return m_Server.Requests().size() == 1; }));
    const auto request = m_Server.Requests()[0];
    EXPECT_EQ(request.target, "/api_auth/s/login");
    EXPECT_THAT(OwnHeaders(request),
                ElementsAre("Osversion", "Appversion", "Channel", "Deviceid", "Apppackage", "Devicemodel"));
    EXPECT_EQ(request.Header("Osversion"), "10");
    EXPECT_EQ(request.Header("Devicemodel"), "Android");
}

TEST_F(HttpConnectorTest, TextRepliesReachTheJsonReceivers)
{
    m_Server.Serve("/json/", {.status = 200, .body = R"([{"ID":5},{"ID":6}])"});
    NetConnectorManager::Send(500, std::string(R"({"a":1,"ID":500})"));
    ASSERT_TRUE(Run([] { return NoteReceiver::ms_Received.size() == 2; }));
    EXPECT_EQ(m_Server.Targets(), std::vector<std::string>({"/json/500"}));
    EXPECT_EQ(m_Server.Requests()[0].body, R"({"a":1,"ID":500})");
    EXPECT_TRUE(NetConnectorManager::IsConnected(3));
}

TEST_F(HttpConnectorTest, BadArgumentsAndLateRepliesDoNothing)
{
    m_Server.Serve("/", {.status = 500, .body = "late", .delay = std::chrono::milliseconds(200)});
    NetConnectorManager::ManualSend(1, {std::string("not a frame"), 20984});
    NetConnectorManager::ManualSend(1, {MakeNetBytes({1}), true});
    NetConnectorManager::ManualSend(3, {MakeNetBytes({1}), 500});
    EXPECT_EQ(m_Console.Errors().size(), 3u);
    NetConnectorManager::Send(20984, MakeNetBytes({1, 2}));
    NetConnectorManager::Exit();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    StepFrames(10);
    EXPECT_TRUE(m_ErrorTexts.empty());
}

TEST_F(HttpConnectorTest, ARequestWithoutAResponseRaisesTheConnectErrorWithAnEmptyText)
{
    NetConnectorManager::Connect(1,
                                 {std::string("http://127.0.0.1:1/p"), std::string("http://127.0.0.1:1/s")});
    NetConnectorManager::Send(20990, MakeNetBytes({1, 2}));
    ASSERT_TRUE(Run([this] { return m_ErrorTexts.size() == 1; }));
    EXPECT_EQ(m_ErrorTexts[0], "");
}

TEST_F(HttpConnectorTest, CachedSendsOfOnePeriodGoOutAsOneBatch)
{
    m_Server.Serve("/", {.status = 200});
    SceneObject::Create("cache")->AddComponent<NetCacheSendManager>();
    NetCacheSendManager::CacheSend("report", 500, NetSendData("a", 1));
    NetCacheSendManager::CacheSend("report", 500, NetSendData("a", 2));
    NetCacheSendManager::CacheSend("inform", 500, NetSendData("b", 1), true);
    ASSERT_TRUE(Run([this] { return m_Server.Requests().size() == 1; }));
    StepFrames(10);

    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/json/500");
    EXPECT_EQ(requests[0].body, R"({"Cache":[{"a":1},{"a":2}],"ID":500})");

    // The first group goes out ahead of the second; an immediate send takes only its own batch.
    NetCacheSendManager::CacheSend("second", 501, NetSendData("s", 1));
    NetCacheSendManager::CacheSend("first", 502, NetSendData("f", 1), false, true);
    PassTime(1.1);
    ASSERT_TRUE(Run([this] { return m_Server.Requests().size() == 3; }));
    NetCacheSendManager::CacheSend("later", 503, NetSendData("l", 1));
    const NetSendData now("n", 1);
    NetCacheSendManager::ImmediateSend("now", 504, &now, false, false);
    ASSERT_TRUE(Run([this] { return m_Server.Requests().size() == 4; }));
    const auto targets = m_Server.Targets();
    EXPECT_EQ(std::set<std::string>(targets.begin() + 1, targets.begin() + 3),
              std::set<std::string>({"/json/501", "/json/502"}));
    EXPECT_EQ(targets[3], "/json/504");
}

} // namespace
} // namespace Orvane::Tests
