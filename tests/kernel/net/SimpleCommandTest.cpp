/*
 * Drives the simple socket manager while it has no connection, and checks its replies to callers
 * and its bookkeeping of listeners and handlers. Both tests reach the manager through Instance(),
 * and the second takes back the listeners and the handler it registers.
 */
#include "kernel/net/simple/SimpleSocketManager.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using SimpleCommandTest = KernelTest;

TEST_F(SimpleCommandTest, UntilConnectedNothingIsSentAndWaitingCallersAreAnsweredAtOnce)
{
    SimpleSocketManager& manager = *SimpleSocketManager::Instance();
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_FALSE(manager.IsValid());

    int answers = 0;
    NetCmdBase cmd;
    cmd.SetCmd(NetSubCmd::Sub_C_Clock);
    // The callback must run before SendProtocol returns: it captures a local by reference, and the
    // count is checked without stepping a frame. A null pack is how the caller learns that no
    // reply will come.
    manager.SendProtocol(static_cast<int>(cmd.GetCmd()), cmd, [&](const NetCmdPack* pack) {
        EXPECT_EQ(pack, nullptr);
        ++answers;
    });
    EXPECT_EQ(answers, 1);

    const std::vector<std::uint8_t> body = {1, 2, 3};
    EXPECT_FALSE(manager.Handle(body, 0, 3));
    EXPECT_FALSE(manager.Handle(body, 2, 5));
    EXPECT_FALSE(manager.Handle(1, 2, body));
    manager.Disconnect();
    manager.ClearSends();
}

TEST_F(SimpleCommandTest, ListenersAreKeptByTargetAndPair)
{
    SimpleSocketManager& manager = *SimpleSocketManager::Instance();
    // Only the addresses matter, as the two targets; the equal values show that a listener is told
    // apart by pointer.
    const int first = 0;
    const int second = 0;
    const Action<const void*, const NetCmdPack&> callback = [](const void*, const NetCmdPack&) {};
    EXPECT_TRUE(manager.AddListener(&first, callback, 100, 1));
    EXPECT_TRUE(manager.AddListener(&second, callback, 100, 1));
    EXPECT_FALSE(manager.AddListener(&first, callback, 100, 1));
    EXPECT_FALSE(manager.AddListener(nullptr, callback, 100, 2));
    EXPECT_EQ(m_Console.Count("Repeat add the net cmd listener: 100 <-> 1"), 1);
    EXPECT_TRUE(manager.AddListener(&first, callback, 100, 2));
    EXPECT_TRUE(manager.RemoveListener(&first, 100, 1));
    EXPECT_FALSE(manager.RemoveListener(&first, 100, 1));
    // The pair 100 and 2 is still held for this target, so the first call finds something to
    // remove and the second does not.
    EXPECT_TRUE(manager.RemoveListenerByTarget(&first));
    EXPECT_FALSE(manager.RemoveListenerByTarget(&first));
    EXPECT_TRUE(manager.RemoveListener(&second, 100, 1));

    class Handler final : public INetCmdHandler
    {
        bool CanHandle() override { return true; }
        bool Handle(const NetCmdPack&) override { return true; }
        void StateChanged(NetState) override {}
    };
    const auto handler = std::make_shared<Handler>();
    manager.RegisterHandler(handler);
    // The repeat is logged and not stored, so a single unregister removes the handler and the next
    // one logs that it is unknown.
    manager.RegisterHandler(handler);
    manager.UnregisterHandler(handler);
    manager.UnregisterHandler(handler);
    EXPECT_EQ(m_Console.Count("Duplicate register net cmd handler: "), 1);
    EXPECT_EQ(m_Console.Count("Remove unregistered net cmd handler: "), 1);
}

} // namespace
} // namespace Orvane::Tests
