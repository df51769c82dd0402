/*
 * Times how fast encoded network frames get from raw bytes to their callbacks. Stream encodes the
 * snapshots, a cutter splits them into frames, the receive manager queues those, and one
 * HandleNetBytes call drains the queue into HealthReceiver, which keeps a running total. That
 * total is checked after the loop, so a lost frame fails the benchmark. The baseline parses the
 * same bytes directly, and the backlog pair measures the queue alone with empty frames.
 */
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetFrameCutter.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <benchmark/benchmark.h>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int mc_Snapshots = 100'000;
constexpr int mc_Connector = 2;

/// One health snapshot of four entries, as the server sends it.
msg::SyncHealths_S2C Snapshot(int number)
{
    msg::SyncHealths_S2C snapshot;
    for (int entry = 0; entry < 4; ++entry)
    {
        msg::NetMsgHealth& health = *snapshot.add_healths();
        health.set_owner(entry);
        // Four numbers for each snapshot, so none repeats in a stream: snapshot 2 uses 8 to 11.
        // The current values are 100, 99, 98 and 97, a sum of 394 that Receive checks against.
        health.set_uniqueid(static_cast<std::uint32_t>(number * 4 + entry));
        health.set_current(100 - entry);
        health.set_limit(100);
    }
    return snapshot;
}

std::vector<std::uint8_t> Stream(int count)
{
    std::vector<std::uint8_t> stream;
    for (int number = 0; number < count; ++number)
    {
        const NetBytes frame = NetDataWrapper::Encode(msg::ID_SyncHealths_S2C, Snapshot(number));
        stream.insert(stream.end(), frame->begin(), frame->end());
    }
    return stream;
}

/// Adds up the health of every snapshot.
struct HealthReceiver : NetBytesBaseReceiver
{
    void RegisterCallback() override
    {
        AddByteCallback(msg::ID_SyncHealths_S2C, [](const NetBytes& frame) {
            std::uint16_t netID = 0;
            const msg::SyncHealths_S2C snapshot =
                NetDataWrapper::Decode<msg::SyncHealths_S2C>(*frame, netID).value();
            for (const msg::NetMsgHealth& health : snapshot.healths())
                total += health.current();
            return true;
        });
        // Backlog's empty frames carry ID 1 and count one each.
        AddByteCallback(1, [](const NetBytes&) {
            ++total;
            return true;
        });
    }

    // Static, so the callbacks reach it without a capture. It outlives a benchmark, so each user
    // sets it to 0 before its loop.
    static inline std::int64_t total = 0;
};

/// The receive manager on an object of its own with the receiver, for the length of one benchmark, and no log
/// lines below warnings. The frame's drain budget is lifted, since these measure draining everything at once.
class NetServices
{
public:
    NetServices()
    {
        LogManager::LevelHideInfo();
        NetBytesReceiveManager::AddReceiver<HealthReceiver>();
        NetBytesReceiveManager::SetDrainBudget(mc_Unbounded);
    }

    ~NetServices()
    {
        // Undoes the constructor's work while the manager still exists; its object goes last.
        NetBytesReceiveManager::SetDrainBudget(m_Budget);
        NetBytesReceiveManager::RemoveReceiver<HealthReceiver>();
        DestroyNow(&m_Manager->Owner());
    }

    NetBytesReceiveManager& Manager() const { return *m_Manager; }

private:
    static constexpr double mc_Unbounded = 1e9;

    // Initialized before the constructor body runs, so it holds the budget from before the limit
    // was lifted.
    double m_Budget = NetBytesReceiveManager::DrainBudget();
    Ref<NetBytesReceiveManager> m_Manager =
        SceneObject::Create("~Driver")->AddComponent<NetBytesReceiveManager>();
};

void Receive(benchmark::State& state)
{
    const NetServices services;
    const std::vector<std::uint8_t> stream = Stream(mc_Snapshots);
    HealthReceiver::total = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        NetFrameCutter cutter(16 << 20);
        cutter.Append(stream, [](NetBytes frame, std::size_t) {
            NetBytesReceiveManager::AddNetBytes(mc_Connector, std::move(frame));
        });
        services.Manager().HandleNetBytes();
    }
    // One iteration adds 100,000 * 394, or 39,400,000, so the total passes the 32-bit signed range
    // after 55 iterations and has to be 64 bits wide.
    if (HealthReceiver::total != state.iterations() * mc_Snapshots * (100 + 99 + 98 + 97))
        state.SkipWithError("A snapshot was lost.");
}

void ReceiveBaseline(benchmark::State& state)
{
    const std::vector<std::uint8_t> stream = Stream(mc_Snapshots);
    std::int64_t total = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        for (std::size_t offset = 0; offset < stream.size();)
        {
            // The length is little-endian: bytes 0x2C and 0x01 give 300. It leaves out the first
            // four bytes but counts the two before the payload, so the payload is 298 bytes from
            // offset 6 and the next frame starts 304 bytes on.
            const auto length = static_cast<std::size_t>(stream[offset] | stream[offset + 1] << 8);
            msg::SyncHealths_S2C snapshot;
            snapshot.ParseFromArray(stream.data() + offset + 6, static_cast<int>(length - 2));
            for (const msg::NetMsgHealth& health : snapshot.healths())
                total += health.current();
            offset += length + 4;
        }
    }
    benchmark::DoNotOptimize(total);
}

/// Queues `frames` empty frames and drains them in one go.
void Backlog(benchmark::State& state, int frames)
{
    const NetServices services;
    const NetBytes frame = NetDataWrapper::Encode(1, ProtobufUtils::NullMessage);
    HealthReceiver::total = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        for (int i = 0; i < frames; ++i)
            NetBytesReceiveManager::AddNetBytes(mc_Connector, frame);
        services.Manager().HandleNetBytes();
    }
    if (HealthReceiver::total != state.iterations() * frames)
        state.SkipWithError("A frame was lost.");
}

BENCHMARK(Receive)->Name("Net/Receive")->Unit(benchmark::kMillisecond);
BENCHMARK(ReceiveBaseline)->Name("Net/Receive/Baseline")->Unit(benchmark::kMillisecond);
void BacklogLong(benchmark::State& state)
{
    Backlog(state, 100'000);
}

void BacklogShort(benchmark::State& state)
{
    Backlog(state, 10'000);
}

BENCHMARK(BacklogLong)->Name("Net/Backlog")->Unit(benchmark::kMillisecond);
// Runs the same code with a tenth of the frames, so a drain whose cost grows in step with the
// backlog takes about a tenth of the time.
BENCHMARK(BacklogShort)->Name("Net/Backlog/Baseline")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvane
