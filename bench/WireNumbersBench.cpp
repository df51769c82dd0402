#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/WireNumbers.h"

#include <benchmark/benchmark.h>

#include <span>
#include <string>

namespace Orvane
{

namespace
{

/// As many transforms as one send of the sample server holds.
constexpr int mc_Entries = 60;

msg::SyncTransforms_S2C Transforms()
{
    msg::SyncTransforms_S2C message;
    for (int index = 0; index < mc_Entries; ++index)
    {
        msg::NetTransform& transform = *message.add_transforms();
        transform.set_uniqueid(static_cast<std::uint32_t>(index) + 1);
        transform.mutable_position()->set_x(0.5f * static_cast<float>(index));
        transform.mutable_position()->set_y(0.0f);
        transform.mutable_position()->set_z(-0.25f * static_cast<float>(index));
        transform.mutable_rotation()->set_y(0.38f);
        transform.mutable_rotation()->set_w(0.92f);
        transform.set_scale(1.0f);
    }
    return message;
}

msg::SyncBulletUnits_S2C Bullets()
{
    msg::SyncBulletUnits_S2C message;
    for (int index = 0; index < mc_Entries; ++index)
    {
        msg::NetMsgBulletUnit& unit = *message.add_units();
        unit.set_ownerid(7);
        unit.set_uniqueid(static_cast<std::uint32_t>(index) + 100'000);
        unit.set_unitid(3);
        unit.set_posx(0.5f * static_cast<float>(index));
        unit.set_posy(1.0f);
        unit.set_posz(-0.25f * static_cast<float>(index));
    }
    return message;
}

msg::SyncBulletHit_S2C Hit()
{
    msg::SyncBulletHit_S2C message;
    message.set_userid(7);
    message.set_verifyid(12);
    message.set_hituniqueid(3);
    message.set_atk(30.0f);
    message.set_increase(0.1f);
    message.set_crit(0.2f);
    message.set_critdamage(1.5f);
    return message;
}

/// The check of every number of a message as its receiver runs it, on the body of one that holds only
/// numbers.
template <class Message, Message (*make)()>
void Check(benchmark::State& state)
{
    const std::string encoded = make().SerializeAsString();
    const std::span body(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size());
    const WireNumbers::Kind& kind = WireNumbers::KindOf<Message>();
    std::size_t refused = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        const WireNumbers::Verdict verdict = WireNumbers::Check(kind, body);
        refused += verdict.Sound() ? 0 : 1;
        benchmark::DoNotOptimize(refused);
    }
    if (refused != 0)
        state.SkipWithError("A number was taken for no number.");
}

/// The walk of the parsed message by reflection that names what a refusal's line tells.
template <class Message, Message (*make)()>
void Walk(benchmark::State& state)
{
    const Message message = make();
    std::size_t found = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        found += WireNumbers::FindNonFinite(message).size();
        benchmark::DoNotOptimize(found);
    }
    if (found != 0)
        state.SkipWithError("A number was taken for no number.");
}

/// The parse of the same message into one kept from parse to parse, the cheapest that a receiver does.
template <class Message, Message (*make)()>
void Parse(benchmark::State& state)
{
    const std::string body = make().SerializeAsString();
    Message message;
    for ([[maybe_unused]] auto _ : state)
    {
        if (!message.ParseFromArray(body.data(), static_cast<int>(body.size())))
            state.SkipWithError("The message does not parse.");
        benchmark::DoNotOptimize(message);
    }
}

BENCHMARK(Check<msg::SyncTransforms_S2C, &Transforms>)->Name("WireNumbers/Transforms");
BENCHMARK(Parse<msg::SyncTransforms_S2C, &Transforms>)->Name("WireNumbers/Transforms/Baseline");
BENCHMARK(Check<msg::SyncBulletUnits_S2C, &Bullets>)->Name("WireNumbers/BulletUnits");
BENCHMARK(Parse<msg::SyncBulletUnits_S2C, &Bullets>)->Name("WireNumbers/BulletUnits/Baseline");
BENCHMARK(Check<msg::SyncBulletHit_S2C, &Hit>)->Name("WireNumbers/Hit");
BENCHMARK(Parse<msg::SyncBulletHit_S2C, &Hit>)->Name("WireNumbers/Hit/Baseline");
BENCHMARK(Walk<msg::SyncTransforms_S2C, &Transforms>)->Name("WireNumbers/Walk/Transforms");

} // namespace

} // namespace Orvane
