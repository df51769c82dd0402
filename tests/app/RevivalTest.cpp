#include "engine/ecs/Transforms.h"
#include "game/combat/HealthManager.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/sync/TransformComponents.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/LoopbackTcpServer.h"
#include "tests/app/FieldAppTest.h"
#include "tests/app/FieldUnits.h"
#include "tests/app/ScriptedAppTest.h"

#include <gmock/gmock.h>

#include <string>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::FieldLayout;

/// The field in this process against a server whose every message the script writes itself, so that what the
/// field hears, and in which order against its own countdowns, is the script's to say.
class RevivalTest : public FieldAppTest
{
protected:
    static bool Fallen(std::uint32_t uniqueID)
    {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const Entity unit = UnitOf(uniqueID);
        return unit != Entity{} && entities.IsEnabled<DieTag>(unit);
    }

    static Vector3 PositionOf(std::uint32_t uniqueID)
    {
        return EntityWorldManager::GetEntityManager().Get<LocalTransform>(UnitOf(uniqueID)).position;
    }

    static std::int32_t HealthOf(std::uint32_t uniqueID)
    {
        return EntityWorldManager::GetEntityManager().Get<HealthComponent>(UnitOf(uniqueID)).current;
    }

    template <class Message>
    void Send(msg::MsgKernelID netID, const Message& message)
    {
        const NetBytes frame = NetDataWrapper::Encode(static_cast<std::uint16_t>(netID), message);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(m_Server.Send(*frame));
    }

    void SendPlace(std::uint32_t uniqueID, const Vector3& position)
    {
        msg::SyncTransforms_S2C message;
        PutTransform(*message.add_transforms(), uniqueID, position);
        Send(msg::ID_SyncTransforms_S2C, message);
    }

    void SendHealth(std::uint32_t uniqueID, std::int32_t current)
    {
        msg::SyncHealths_S2C message;
        msg::NetMsgHealth* health = message.add_healths();
        health->set_uniqueid(uniqueID);
        health->set_current(current);
        health->set_limit(FieldLayout::mc_HealthLimit);
        Send(msg::ID_SyncHealths_S2C, message);
    }

    /// Connects the field, once it is open, to the script's server.
    void ThenConnectToTheScript()
    {
        ThenConnect(m_Server.Port());
        ThenWaitFor([this] { return m_Server.ConnectionCount() > 0; }, 0);
    }

    Sample::LoopbackTcpServer m_Server;
};

TEST_F(RevivalTest, AFallenUnitStandsUpWhereTheOneThatMovesItPutItOnceItStoodUpAndAtItsStartBefore)
{
    // Unit 2 is another client's player: that client's countdown ends first, it stands its player up at its
    // start and walks on, all before this field's countdown ends. Unit 4 is walked by the server, which has
    // not revived it yet: it falls here first, to this field's own damage, and all that comes while it lies
    // is a snapshot that was under way before that, the server's word of the fall and the place where it
    // lies.
    constexpr std::uint32_t played = 2;
    constexpr std::uint32_t walked = 4;
    constexpr std::uint32_t marker = 6;
    const Vector3 playedFell(3.0f, 0.0f, -2.0f);
    const Vector3 walkedFell(5.0f, 0.0f, 4.0f);
    const Vector3 walkedOn(-2.0f, 0.0f, 6.0f);
    ASSERT_GT(glm::distance(walkedOn, FieldLayout::StartOf(played)), 3.0f);
    ASSERT_GT(glm::distance(walkedFell, FieldLayout::StartOf(walked)), 3.0f);

    ThenConnectToTheScript();
    ThenWaitFor([] { return UnitOf(played) != Entity{} && UnitOf(walked) != Entity{}; }, 0);
    Then([&] {
        SendPlace(played, playedFell);
        SendPlace(walked, walkedFell);
        return true;
    });
    ThenWaitFor(
        [&] {
            return glm::distance(PositionOf(played), playedFell) < 0.05f &&
                   glm::distance(PositionOf(walked), walkedFell) < 0.05f;
        },
        0);
    Then([&] {
        SendHealth(played, 0);
        HealthManager::AdjustHealth(UnitOf(walked), HealthAdjustType::Damage, FieldLayout::mc_HealthLimit);
        return true;
    });
    ThenWaitFor([&] { return Fallen(played) && Fallen(walked); }, 0);
    Then([&] {
        SendHealth(walked, 120);
        SendHealth(walked, 0);
        SendPlace(walked, walkedFell);
        SendHealth(played, FieldLayout::mc_HealthLimit);
        SendPlace(played, FieldLayout::StartOf(played));
        SendPlace(played, walkedOn);
        // The connection keeps its order: once this is taken, so is all before it.
        SendHealth(marker, 150);
        return true;
    });
    ThenWaitFor([&] { return HealthOf(marker) == 150; }, 0);
    Then([&] {
        EXPECT_TRUE(Fallen(played) && Fallen(walked)) << "all of it came while both lie";
        return true;
    });
    ThenWaitFor([&] { return !Fallen(played) && !Fallen(walked); }, 2);
    Then([&] {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        EXPECT_LT(glm::distance(PositionOf(played), walkedOn), 0.01f)
            << "another client's player stands where its client put it, not at its start";
        EXPECT_EQ(entities.Get<TransformSyncComponent>(UnitOf(played)).position, walkedOn);
        EXPECT_LT(glm::distance(PositionOf(walked), FieldLayout::StartOf(walked)), 0.01f)
            << "what the server walks stands up at its start, where the server revives it";
        EXPECT_EQ(entities.Get<TransformSyncComponent>(UnitOf(walked)).position,
                  FieldLayout::StartOf(walked));
        EXPECT_EQ(HealthOf(played), FieldLayout::mc_HealthLimit);
        EXPECT_EQ(HealthOf(walked), FieldLayout::mc_HealthLimit);
        return true;
    });

    EXPECT_EQ(Run({"--field", "--units", "8"}, 3000), 0);
    EXPECT_TRUE(Finished());
}

} // namespace

} // namespace Orvane::Tests
