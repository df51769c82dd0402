#include "kernel/net/json/NetSendData.h"
#include "tests/kernel/net/ConnectorTestSupport.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

/// Takes id 8 and runs what the test asks of it while it does.
class ActingReceiver final : public NetDataBaseReceiver
{
public:
    static inline std::function<void()> ms_Act;
    static inline std::vector<std::string> ms_Seen;

protected:
    void RegisterCallback() override
    {
        AddJsonCallback("Acting", 8, [](const NetReceiveData& data) {
            ms_Seen.push_back(data.Json());
            if (ms_Act)
                ms_Act();
            return true;
        });
    }
};

using JsonMessageTest = ConnectorTest;

TEST_F(JsonMessageTest, BuildsCompactObjectsWithKeysInOrder)
{
    NetSendData data("a", 1, "b", true, "c", "x");
    data.AddNetID(7);
    EXPECT_EQ(data.Json(), R"({"a":1,"b":true,"c":"x","ID":7})");

    NetSendData nested("inner", NetSendData("k", -2), "skip", nullptr, "", 3, "f", 0.5);
    EXPECT_EQ(nested.Json(), R"({"inner":{"k":-2},"f":0.5})");
    EXPECT_THROW(data.AddNetID(8), std::invalid_argument);
    EXPECT_THROW(NetSendData("lonely"), std::invalid_argument);

    NetSendData list = NetSendData::List({NetSendData("a", 1), NetSendData("a", 2)});
    EXPECT_EQ(list.Json(), R"([{"a":1},{"a":2}])");
    list.AddNetID(9);
    EXPECT_EQ(list.Json(), R"([{"a":1},{"a":2}])");
    EXPECT_EQ(m_Console.Count("NetSendData add net id( 9 )"), 1);
}

TEST_F(JsonMessageTest, ReceivedArraysAreQueuedWithoutHeartbeatsAndDispatchedInOrder)
{
    NetDataReceiveManager::AddNetData(R"([{"ID":5},{"ID":10000},{"ID":6}])");
    NetDataReceiveManager::AddNetData(R"({"ID":77,"x":1})");
    StepFrames(1);
    EXPECT_THAT(NoteReceiver::ms_Received, ElementsAre(5, 6));
    EXPECT_EQ(m_Console.Count(R"(NetUnknown( 77 ) <<= {"ID":77,"x":1})"), 1);

    EXPECT_THROW(NetDataReceiveManager::AddNetData("[{\"ID\":5},{\"x\":1}]"), JsonError);
    EXPECT_THROW(NetDataReceiveManager::AddNetData("no json"), JsonError);
    StepFrames(1);
    EXPECT_THAT(NoteReceiver::ms_Received, ElementsAre(5, 6, 5));
}

TEST_F(JsonMessageTest, ReadsValuesByKey)
{
    const NetReceiveData data(3, R"({"ID":3,"speed":1500,"name":"x"})");
    EXPECT_FLOAT_EQ(data.GetFloat("speed"), 1.5f);
    EXPECT_EQ(data.Get<std::string>("name"), "x");
    int missing = 4;
    EXPECT_FALSE(data.TryGet("none", missing));
    EXPECT_EQ(missing, 0);
    EXPECT_THROW(data.Get<int>("none"), JsonError);
    EXPECT_THROW(data.Get<int>("name"), JsonError);
}

TEST_F(JsonMessageTest, AHandlerMayPauseRemoveItselfOrClearTheQueue)
{
    NetDataReceiveManager::AddReceiver<ActingReceiver>();
    NetDataReceiveManager::AddReceiver<ActingReceiver>();
    EXPECT_EQ(m_Console.Count("allready existed!"), 1);
    ActingReceiver::ms_Seen.clear();

    ActingReceiver::ms_Act = [] { NetDataReceiveManager::PauseOn(); };
    NetDataReceiveManager::AddNetData(R"([{"ID":8,"n":1},{"ID":8,"n":2}])");
    StepFrames(2);
    EXPECT_THAT(ActingReceiver::ms_Seen, ElementsAre(R"({"ID":8,"n":1})"));
    ActingReceiver::ms_Act = [] { NetDataReceiveManager::RemoveReceiver<ActingReceiver>(); };
    NetDataReceiveManager::PauseOff();
    NetDataReceiveManager::AddNetData(R"({"ID":8,"n":3})");
    StepFrames(1);
    EXPECT_THAT(ActingReceiver::ms_Seen, ElementsAre(R"({"ID":8,"n":1})", R"({"ID":8,"n":2})"));
    EXPECT_EQ(m_Console.Count(R"(NetUnknown( 8 ) <<= {"ID":8,"n":3})"), 1);

    NetDataReceiveManager::AddReceiver<ActingReceiver>();
    ActingReceiver::ms_Act = [] { NetDataReceiveManager::Instance()->ClearNetMessage(); };
    NetDataReceiveManager::AddNetData(R"([{"ID":8,"n":4},{"ID":8,"n":5}])");
    StepFrames(2);
    EXPECT_EQ(ActingReceiver::ms_Seen.back(), R"({"ID":8,"n":4})");
    EXPECT_EQ(ActingReceiver::ms_Seen.size(), 3u);
    ActingReceiver::ms_Act = {};
}

} // namespace
} // namespace Orvane::Tests
