#include "bench/SampleMatch.h"
#include "engine/base/Clock.h"
#include "engine/ecs/Query.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/sync/TransformComponents.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/WireNumbers.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldContent.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/MatchContent.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

#include <google/protobuf/descriptor.h>

#include <fmt/format.h>

#include <functional>
#include <limits>
#include <map>
#include <string>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

constexpr float mc_NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float mc_Infinity = std::numeric_limits<float>::infinity();

bool Standing(std::uint32_t uniqueID)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const QueryDescription identified{.all = {ComponentType::Of<UniqueIDComponent>()}};
    for (const Entity entity : EntityQuery(entities, identified).ToEntities())
    {
        if (entities.Get<UniqueIDComponent>(entity).identify == uniqueID)
            return true;
    }
    return false;
}

/// A message of a kind whose entries stand on their own: a sound entry under `sound` and one under `bad` that
/// holds what is no number; and where the field shows whether an entry under an id was taken.
struct EntryCase
{
    std::function<NetBytes(std::uint32_t sound, std::uint32_t bad)> frame;
    std::function<bool(std::uint32_t uniqueID)> taken;
    /// The frames that the field takes to make what the entry asks for; none where it waits in a mailbox.
    int frames = 0;
};

/// Where the entries are put: inside the field, near its middle, where no unit of the match stands.
constexpr Vector3 mc_Here{1.5f, 0.0f, 2.5f};

std::map<std::uint16_t, EntryCase> ClientCases(const Bench::Match& match)
{
    const Bench::MatchLayout layout(Bench::MatchSize{.units = 20, .turrets = 4});
    const Vector2Int cell = match.Ground().Cell(layout.turrets[0], 0);
    std::map<std::uint16_t, EntryCase> cases;
    cases[msg::ID_SyncTransforms_S2C] = {
        .frame =
            [](std::uint32_t sound, std::uint32_t bad) {
                msg::SyncTransforms_S2C message;
                for (const std::uint32_t id : {bad, sound})
                {
                    msg::NetTransform& transform = *message.add_transforms();
                    transform.set_uniqueid(id);
                    transform.mutable_position()->set_x(mc_Here.x);
                    transform.mutable_position()->set_z(mc_Here.z);
                    transform.mutable_rotation()->set_w(id == bad ? mc_NaN : 1.0f);
                    transform.set_scale(1.0f);
                }
                return NetDataWrapper::Encode(msg::ID_SyncTransforms_S2C, message);
            },
        .taken =
            [](std::uint32_t uniqueID) {
                const auto* mailbox = EntityWorldManager::GetEntityManager().Singleton<TransformBufElement>();
                return mailbox && std::ranges::any_of(*mailbox, [&](const TransformBufElement& element) {
                           return element.uniqueID == uniqueID && element.position.x == mc_Here.x;
                       });
            }};
    cases[msg::ID_SyncBulletUnits_S2C] = {
        .frame =
            [](std::uint32_t sound, std::uint32_t bad) {
                msg::SyncBulletUnits_S2C message;
                for (const std::uint32_t id : {sound, bad})
                {
                    msg::NetMsgBulletUnit& unit = *message.add_units();
                    unit.set_ownerid(2);
                    unit.set_uniqueid(id);
                    unit.set_unitid(1);
                    unit.set_influence(2);
                    unit.set_posx(mc_Here.x);
                    unit.set_posy(id == bad ? -mc_Infinity : 0.0f);
                    unit.set_posz(mc_Here.z);
                }
                return NetDataWrapper::Encode(msg::ID_SyncBulletUnits_S2C, message);
            },
        .taken =
            [](std::uint32_t uniqueID) {
                const auto* mailbox =
                    EntityWorldManager::GetEntityManager().Singleton<BulletUnitSyncBufElement>();
                return mailbox && std::ranges::any_of(*mailbox, [&](const BulletUnitSyncBufElement& element) {
                           return element.unit.uniqueID == uniqueID;
                       });
            }};
    cases[msg::ID_CreateBuildings_S2C] = {
        .frame =
            [cell](std::uint32_t sound, std::uint32_t bad) {
                msg::CreateBuildings_S2C message;
                for (const std::uint32_t id : {bad, sound})
                {
                    msg::NetMsgBuilding& building = *message.add_buildings();
                    building.set_uniqueid(id);
                    building.set_buildingid(Sample::MatchContent::mc_BlueTurret);
                    building.set_buildinglevel(1);
                    building.set_influence(1);
                    building.mutable_gridpos()->set_x(cell.x + (id == bad ? 2 : 0));
                    building.mutable_gridpos()->set_y(cell.y);
                    building.mutable_rotation()->set_w(1.0f);
                    building.mutable_rotation()->set_y(id == bad ? mc_NaN : 0.0f);
                }
                return NetDataWrapper::Encode(msg::ID_CreateBuildings_S2C, message);
            },
        .taken = &Standing,
        .frames = 30};
    cases[msg::ID_CreateMinecarts_S2C] = {
        .frame =
            [](std::uint32_t sound, std::uint32_t bad) {
                msg::CreateMinecarts_S2C message;
                for (const std::uint32_t id : {sound, bad})
                {
                    msg::NetMsgMinecart& minecart = *message.add_minecarts();
                    minecart.set_uniqueid(id);
                    minecart.set_influence(1);
                    minecart.set_level(1);
                    minecart.mutable_position()->set_x(id == bad ? mc_Infinity : mc_Here.x);
                    minecart.mutable_position()->set_z(mc_Here.z);
                }
                return NetDataWrapper::Encode(msg::ID_CreateMinecarts_S2C, message);
            },
        .taken = &Standing,
        .frames = 30};
    cases[msg::ID_CreateGadabouts_S2C] = {
        .frame =
            [](std::uint32_t sound, std::uint32_t bad) {
                msg::CreateGadabouts_S2C message;
                for (const std::uint32_t id : {bad, sound})
                {
                    msg::NetMsgGadabout& gadabout = *message.add_gadabouts();
                    gadabout.set_uniqueid(id);
                    gadabout.set_configid(Sample::FieldContent::mc_Monster);
                    gadabout.set_level(1);
                    gadabout.set_influence(Sample::MatchContent::mc_Wild);
                    gadabout.mutable_position()->set_x(mc_Here.x);
                    gadabout.mutable_position()->set_z(id == bad ? mc_NaN : mc_Here.z);
                }
                return NetDataWrapper::Encode(msg::ID_CreateGadabouts_S2C, message);
            },
        .taken = &Standing,
        .frames = 30};
    return cases;
}

TEST(NumberEntriesTest, AnEntryThatHoldsNoNumberIsRefusedAloneAndTheSoundOneBesideItReachesTheField)
{
    Bench::Match match(Bench::MatchSize{
        .units = 20, .turrets = 4, .traps = 1, .flags = 1, .monsters = 1, .minecarts = 1, .fish = 1});
    ASSERT_TRUE(match.Ready());
    for (int frame = 0; frame < 10; ++frame)
        match.Frame();
    const std::map<std::uint16_t, EntryCase> cases = ClientCases(match);
    std::uint32_t nextID = Sample::FieldFeed::mc_FirstOwnedID + 20'000;
    int walked = 0;
    for (const WireNumbers::Kind& kind : WireNumbers::Kinds())
    {
        // What the server sends, where an entry can hold what is no number.
        if (!kind.type->name().ends_with("_S2C") || !kind.EntriesHoldNumbers())
            continue;
        SCOPED_TRACE(kind.type->name());
        const auto found = cases.find(kind.netID);
        if (found == cases.end())
        {
            ADD_FAILURE() << "no case for the entries of " << kind.type->name();
            continue;
        }
        ++walked;
        const EntryCase& entry = found->second;
        // Ids of a unit of the match for a transform, which only its agents take; fresh ones for the rest.
        const bool moves = kind.netID == msg::ID_SyncTransforms_S2C;
        const std::uint32_t sound = moves ? 5 : nextID++;
        const std::uint32_t bad = moves ? 6 : nextID++;
        const ConsoleCapture console;
        // Straight to the receivers, as the receive manager hands them a frame that a connector cut.
        NetBytesReceiveManager::HandleResponse(entry.frame(sound, bad));
        for (int frame = 0; frame < entry.frames; ++frame)
            match.Frame();
        EXPECT_TRUE(entry.taken(sound)) << "the sound entry is taken";
        EXPECT_FALSE(entry.taken(bad)) << "the entry that holds what is no number is not";
        EXPECT_EQ(
            console.Count(fmt::format("FieldReceiver refused 1 of 2 {} of a {} from the server: its {}[",
                                      kind.entries->name(), kind.type->name(), kind.entries->name())),
            1);
        // The next refusal's line is due only a second later.
        Clock::Advance(RepeatRun::mc_LineInterval);
    }
    EXPECT_EQ(walked, static_cast<int>(cases.size())) << "every case belongs to a kind of the table";
}

} // namespace
} // namespace Orvane::Tests
