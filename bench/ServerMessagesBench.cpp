// What a message from the server costs the client's main thread, from the receive manager's hand-over to
// the managers that apply it, when the server sends it at a flood: a message that the client refuses or
// cannot apply against a sound one of the same kind and size, on the sample's match. `X` is the refused
// message, `X/Baseline` the sound one.

#include "bench/SampleMatch.h"
#include "engine/base/Clock.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldFlags.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/MatchContent.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace Orvane::Bench
{
namespace
{

using namespace Engine;

/// The entries of a message of a kind that has them.
constexpr int mc_Entries = 200;

/// Messages handed over between two frames of the match, which make what the sound ones ask for.
constexpr int mc_MessagesAFrame = 100;

/// Ids that the match hands out to nothing.
constexpr std::uint32_t mc_FirstStranger = Sample::FieldFeed::mc_FirstOwnedID + 200'000;

/// A message of the kind for the iteration `sent`.
using Message = std::function<NetBytes(std::int64_t sent)>;

/// The same frame for every iteration.
Message Always(NetBytes frame)
{
    return [frame = std::move(frame)](std::int64_t) { return frame; };
}

/// Hands `message` to the receive manager as a connector does, and drains it, once an iteration; `after`
/// runs in the same iteration, for what a kind costs in the frames after it.
void RunMessages(benchmark::State& state, const Message& message, const std::function<void()>& after = {},
                 int entries = 1)
{
    // The log keeps warnings and errors, as the sample's content has it.
    LogManager::HideLog(LogHideMode::Info);
    Match match(MatchSize{
        .units = 20, .turrets = 4, .traps = 1, .flags = 1, .monsters = 1, .minecarts = 1, .fish = 1});
    if (!match.Ready())
        return state.SkipWithError("the match did not come together");
    for (int frame = 0; frame < 10; ++frame)
        match.Frame();
    const Ref<NetBytesReceiveManager> manager = NetBytesReceiveManager::Instance();
    std::int64_t sent = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        NetBytesReceiveManager::AddNetBytes(1, message(sent));
        manager->HandleNetBytes();
        if (after)
            after();
        // A thousand a second.
        Clock::Advance(0.001);
        if (++sent % mc_MessagesAFrame == 0)
        {
            state.PauseTiming();
            match.Frame();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * entries);
    LogManager::LevelShowAll();
}

msg::SyncHealths_S2C Healths(std::uint32_t firstID, int units)
{
    msg::SyncHealths_S2C snapshot;
    for (int entry = 0; entry < mc_Entries; ++entry)
    {
        msg::NetMsgHealth& health = *snapshot.add_healths();
        health.set_owner(1);
        health.set_uniqueid(firstID + static_cast<std::uint32_t>(entry % units));
        health.set_current(50 + entry % 20);
        health.set_limit(100);
    }
    return snapshot;
}

/// Health snapshots of the match's units, against those of ids that name nothing on the field.
void Healths(benchmark::State& state)
{
    const NetBytes frame =
        NetDataWrapper::Encode(msg::ID_SyncHealths_S2C, Healths(mc_FirstStranger, mc_Entries));
    RunMessages(state, Always(frame));
}

void HealthsBaseline(benchmark::State& state)
{
    const NetBytes frame = NetDataWrapper::Encode(msg::ID_SyncHealths_S2C, Healths(2, 19));
    RunMessages(state, Always(frame));
}

msg::SyncTransforms_S2C Transforms(float x)
{
    msg::SyncTransforms_S2C message;
    for (int entry = 0; entry < mc_Entries; ++entry)
    {
        msg::NetTransform& transform = *message.add_transforms();
        transform.set_uniqueid(static_cast<std::uint32_t>(2 + entry % 19));
        transform.mutable_position()->set_x(x + 0.01f * static_cast<float>(entry % 19));
        transform.mutable_position()->set_z(2.0f);
        transform.mutable_rotation()->set_w(1.0f);
        transform.set_scale(1.0f);
    }
    return message;
}

/// The units' transforms, each off the field, against the same transforms on it.
void Transforms(benchmark::State& state)
{
    const NetBytes frame = NetDataWrapper::Encode(msg::ID_SyncTransforms_S2C, Transforms(1.0e6f));
    RunMessages(state, Always(frame));
}

void TransformsBaseline(benchmark::State& state)
{
    const NetBytes frame = NetDataWrapper::Encode(msg::ID_SyncTransforms_S2C, Transforms(1.5f));
    RunMessages(state, Always(frame));
}

/// A body that does not decode, of the size of the sound transforms, against those: the entries, then a
/// field that claims more bytes than follow.
void TransformsUndecodable(benchmark::State& state)
{
    std::string body = Transforms(1.5f).SerializeAsString();
    body += std::string("\x0a\xff\xff\x0f", 4);
    std::vector<std::uint8_t> frame;
    for (const std::uint8_t byte : NetDataWrapper::Encode32(static_cast<std::uint32_t>(body.size() + 2)))
        frame.push_back(byte);
    for (const std::uint8_t byte : NetDataWrapper::Encode16(std::uint16_t{msg::ID_SyncTransforms_S2C}))
        frame.push_back(byte);
    frame.insert(frame.end(), body.begin(), body.end());
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(frame));
    RunMessages(state, Always(bytes));
}

void TransformsUndecodableBaseline(benchmark::State& state)
{
    TransformsBaseline(state);
}

/// `count` monsters from `firstID` on, spread over two units of the field near its middle.
msg::CreateGadabouts_S2C Gadabouts(std::uint32_t firstID, std::int32_t configID, int count = mc_Entries)
{
    msg::CreateGadabouts_S2C message;
    for (int entry = 0; entry < count; ++entry)
    {
        msg::NetMsgGadabout& gadabout = *message.add_gadabouts();
        gadabout.set_uniqueid(firstID + static_cast<std::uint32_t>(entry));
        gadabout.set_configid(configID);
        gadabout.set_level(1);
        gadabout.set_influence(Sample::MatchContent::mc_Wild);
        gadabout.mutable_position()->set_x(1.5f +
                                           2.0f * static_cast<float>(entry) / static_cast<float>(count));
        gadabout.mutable_position()->set_z(2.5f);
    }
    return message;
}

/// Wandering monsters of no configuration, each refused, against as many sound ones under the same ids,
/// which take the places of those that the message before made.
void Gadabouts(benchmark::State& state)
{
    const NetBytes frame =
        NetDataWrapper::Encode(msg::ID_CreateGadabouts_S2C, Gadabouts(mc_FirstStranger, 0));
    RunMessages(state, Always(frame));
}

void GadaboutsBaseline(benchmark::State& state)
{
    const NetBytes frame = NetDataWrapper::Encode(
        msg::ID_CreateGadabouts_S2C, Gadabouts(mc_FirstStranger, Sample::FieldContent::mc_Monster));
    RunMessages(state, Always(frame));
}

/// Sound monsters in a message of many thousands of entries against the same in messages of a few hundred,
/// by the entry: a message's check for duplicates should cost each entry alike, however many come with it.
constexpr int mc_HugeEntries = 20'000;

void HugeGadabouts(benchmark::State& state)
{
    const NetBytes frame =
        NetDataWrapper::Encode(msg::ID_CreateGadabouts_S2C,
                               Gadabouts(mc_FirstStranger, Sample::FieldContent::mc_Monster, mc_HugeEntries));
    RunMessages(state, Always(frame), {}, mc_HugeEntries);
}

void HugeGadaboutsBaseline(benchmark::State& state)
{
    const NetBytes frame = NetDataWrapper::Encode(
        msg::ID_CreateGadabouts_S2C, Gadabouts(mc_FirstStranger, Sample::FieldContent::mc_Monster));
    RunMessages(state, Always(frame), {}, mc_Entries);
}

msg::CreateMinecarts_S2C Minecarts(std::int32_t level)
{
    msg::CreateMinecarts_S2C message;
    for (int entry = 0; entry < mc_Entries; ++entry)
    {
        msg::NetMsgMinecart& minecart = *message.add_minecarts();
        minecart.set_uniqueid(mc_FirstStranger + static_cast<std::uint32_t>(entry));
        minecart.set_level(level);
        minecart.set_influence(Sample::MatchContent::mc_MinecartTeams[entry % 2]);
        minecart.mutable_position()->set_x(1.5f);
        minecart.mutable_position()->set_z(2.5f);
    }
    return message;
}

/// Minecarts of level 0, each refused with an error, against sound ones under the same ids.
void Minecarts(benchmark::State& state)
{
    const NetBytes frame = NetDataWrapper::Encode(msg::ID_CreateMinecarts_S2C, Minecarts(0));
    RunMessages(state, Always(frame));
}

void MinecartsBaseline(benchmark::State& state)
{
    const NetBytes frame = NetDataWrapper::Encode(msg::ID_CreateMinecarts_S2C,
                                                  Minecarts(Sample::MatchContent::mc_MinecartLevel));
    RunMessages(state, Always(frame));
}

NetBytes Flag(std::uint32_t flagID)
{
    msg::OccupyFlag_S2C message;
    message.set_flaguniqueid(flagID);
    message.set_influence(1);
    return NetDataWrapper::Encode(msg::ID_OccupyFlag_S2C, message);
}

/// A flag's confirmation for a new id that is no flag of the field each time, with the flags' step of a
/// frame after it, against one for a flag of the field.
void Flags(benchmark::State& state)
{
    RunMessages(
        state, [](std::int64_t sent) { return Flag(mc_FirstStranger + static_cast<std::uint32_t>(sent)); },
        [] { FieldFlags::Tick(EntityWorldManager::GetEntityManager(), 0.001f); });
}

void FlagsBaseline(benchmark::State& state)
{
    const NetBytes frame = Flag(Sample::FieldContent::mc_FirstFlagID);
    RunMessages(state, Always(frame),
                [] { FieldFlags::Tick(EntityWorldManager::GetEntityManager(), 0.001f); });
}

} // namespace

#define ORVANE_SERVER_MESSAGE(Kind, Count)                                                                   \
    BENCHMARK(Kind)->Name("Client/ServerMessage/" #Kind)->Iterations(Count)->Unit(benchmark::kMicrosecond);  \
    BENCHMARK(Kind##Baseline)                                                                                \
        ->Name("Client/ServerMessage/" #Kind "/Baseline")                                                    \
        ->Iterations(Count)                                                                                  \
        ->Unit(benchmark::kMicrosecond)

ORVANE_SERVER_MESSAGE(Healths, 3000);
ORVANE_SERVER_MESSAGE(Transforms, 3000);
ORVANE_SERVER_MESSAGE(TransformsUndecodable, 3000);
ORVANE_SERVER_MESSAGE(Gadabouts, 3000);
BENCHMARK(HugeGadabouts)
    ->Name("Client/ServerMessage/HugeGadabouts")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HugeGadaboutsBaseline)
    ->Name("Client/ServerMessage/HugeGadabouts/Baseline")
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);
ORVANE_SERVER_MESSAGE(Minecarts, 3000);
ORVANE_SERVER_MESSAGE(Flags, 20000);

} // namespace Orvane::Bench
