#include "engine/scene/MainLoop.h"
#include "kernel/net/cipher/NetEncryptUtils.h"
#include "kernel/net/simple/SimpleNetClient.h"
#include "kernel/net/simple/SimpleSocketManager.h"
#include "kernel/net/tcp/NetTCPWorker.h"
#include "tests/fuzz/targets/Fuzz.h"
#include "tests/fuzz/targets/Loopback.h"

#include <chrono>
#include <thread>

namespace
{

Orvane::Fuzz::LoopbackServer* g_Server = nullptr;

/// Until the client has met the end of what the server sent.
template <class Connected>
void AwaitEnd(Connected connected)
{
    while (connected())
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orvane::Fuzz::Quiet();
    Orvane::NetEncryptUtils::SetKey("0123456789abcdefgh");
    g_Server = new Orvane::Fuzz::LoopbackServer(false);
    return 0;
}

/// The first byte picks the client: the worker of length-prefixed packets, or the client of enciphered
/// command frames, whose packs then go through a frame of the main loop. The rest is what the server sends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    if (size == 0)
        return 0;
    g_Server->Answer(Fuzz::Bytes(data + 1, size - 1));
    return Fuzz::Feed([&] {
        if (data[0] % 2 == 0)
        {
            NetTCPWorker worker;
            worker.ThreadSendOff();
            worker.Connect("127.0.0.1", g_Server->Port());
            AwaitEnd([&] { return worker.Connected(); });
            while (worker.Receive())
                continue;
            return;
        }
        SimpleSocketManager& manager = *SimpleSocketManager::Instance();
        {
            SimpleNetClient client(manager);
            if (client.Connect("127.0.0.1", g_Server->Port(), false, {}, {}))
                AwaitEnd([&] { return client.IsConnected(); });
        }
        Engine::MainLoop::Step(1.0 / 60.0);
        manager.ClearPacks();
    });
}
