#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/WireNumbers.h"

#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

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

/// A client's frame of moves: its player's and its minecart's, as the sample server takes it.
msg::SyncTransforms_C2S Moves()
{
    msg::SyncTransforms_C2S message;
    for (std::uint32_t id : {1u, 40'001u})
    {
        msg::NetTransform& transform = *message.add_transforms();
        transform.set_uniqueid(id);
        transform.mutable_position()->set_x(-8.0f);
        transform.mutable_position()->set_z(0.5f);
        transform.mutable_rotation()->set_w(1.0f);
        transform.set_scale(1.0f);
    }
    return message;
}

msg::SyncBulletHit_C2S ClientHit()
{
    msg::SyncBulletHit_C2S message;
    message.set_userid(1);
    message.set_verifyid(1'000'001);
    message.set_hituniqueid(2);
    message.set_atk(20.0f);
    message.set_crit(0.1f);
    message.set_critdamage(1.5f);
    return message;
}

msg::SyncAdjustHealth_C2S HealthReport()
{
    msg::SyncAdjustHealth_C2S message;
    message.mutable_data()->set_adjustvalue(20);
    message.mutable_data()->set_srcuniqueid(1'000'001);
    message.mutable_data()->set_srcclassifyid(3);
    message.mutable_data()->set_destuniqueid(2);
    return message;
}

/// The most entries of a list of a parsed message, its messages' lists among them, by reflection: how a
/// server counted a report's entries apart from the walk of its numbers.
int MostEntriesByReflection(const google::protobuf::Message& message)
{
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection& reflection = *message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection.ListFields(message, &fields);
    int most = 0;
    for (const FieldDescriptor* field : fields)
    {
        const bool holdsMessages = field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
        if (!field->is_repeated())
        {
            if (holdsMessages)
                most = std::max(most, MostEntriesByReflection(reflection.GetMessage(message, field)));
            continue;
        }
        const int size = reflection.FieldSize(message, field);
        most = std::max(most, size);
        for (int index = 0; holdsMessages && index < size; ++index)
            most =
                std::max(most, MostEntriesByReflection(reflection.GetRepeatedMessage(message, field, index)));
    }
    return most;
}

/// What the sample server checks of a client's report once it has parsed it: its numbers and the entries of
/// its lists, in the one walk of the body.
template <class Message, Message (*make)()>
void Report(benchmark::State& state)
{
    const std::string encoded = make().SerializeAsString();
    const std::span body(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size());
    const WireNumbers::Kind& kind = WireNumbers::KindOf<Message>();
    int entries = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        const WireNumbers::Verdict verdict = WireNumbers::Check(kind, body);
        entries += verdict.Sound() ? verdict.mostEntries : -1'000;
        benchmark::DoNotOptimize(entries);
    }
    if (entries != MostEntriesByReflection(make()) * static_cast<int>(state.iterations()))
        state.SkipWithError("The entries were miscounted, or a number taken for no number.");
}

/// The same check with the entries counted by a walk of the parsed report.
template <class Message, Message (*make)()>
void ReportBaseline(benchmark::State& state)
{
    const Message message = make();
    const std::string encoded = message.SerializeAsString();
    const std::span body(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size());
    const WireNumbers::Kind& kind = WireNumbers::KindOf<Message>();
    int entries = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        const WireNumbers::Verdict verdict = WireNumbers::Check(kind, body);
        entries += verdict.Sound() ? MostEntriesByReflection(message) : -1'000;
        benchmark::DoNotOptimize(entries);
    }
    if (entries < 0)
        state.SkipWithError("A number was taken for no number.");
}

BENCHMARK(Report<msg::SyncTransforms_C2S, &Moves>)->Name("WireNumbers/Report/Moves");
BENCHMARK(ReportBaseline<msg::SyncTransforms_C2S, &Moves>)->Name("WireNumbers/Report/Moves/Baseline");
BENCHMARK(Report<msg::SyncBulletHit_C2S, &ClientHit>)->Name("WireNumbers/Report/Hit");
BENCHMARK(ReportBaseline<msg::SyncBulletHit_C2S, &ClientHit>)->Name("WireNumbers/Report/Hit/Baseline");
BENCHMARK(Report<msg::SyncAdjustHealth_C2S, &HealthReport>)->Name("WireNumbers/Report/HealthReport");
BENCHMARK(ReportBaseline<msg::SyncAdjustHealth_C2S, &HealthReport>)
    ->Name("WireNumbers/Report/HealthReport/Baseline");
BENCHMARK(Check<msg::SyncTransforms_S2C, &Transforms>)->Name("WireNumbers/Transforms");
BENCHMARK(Parse<msg::SyncTransforms_S2C, &Transforms>)->Name("WireNumbers/Transforms/Baseline");
BENCHMARK(Check<msg::SyncBulletUnits_S2C, &Bullets>)->Name("WireNumbers/BulletUnits");
BENCHMARK(Parse<msg::SyncBulletUnits_S2C, &Bullets>)->Name("WireNumbers/BulletUnits/Baseline");
BENCHMARK(Check<msg::SyncBulletHit_S2C, &Hit>)->Name("WireNumbers/Hit");
BENCHMARK(Parse<msg::SyncBulletHit_S2C, &Hit>)->Name("WireNumbers/Hit/Baseline");
BENCHMARK(Walk<msg::SyncTransforms_S2C, &Transforms>)->Name("WireNumbers/Walk/Transforms");

} // namespace

} // namespace Orvane
