/*
 * Tests the small services around the entity world: the attribute table, the audio mailbox, the
 * debug group and colours, and the record of the local player. Most tests act through static
 * functions and then read the result from singleton components or from the world's list of
 * systems. Several first call a service before CoreWorld, since what it does without a world is
 * part of what they check.
 */
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/physics/StatefulDebugSystem.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/root/access/DebugManager.h"
#include "game/root/creators/Attributes.h"
#include "game/root/creators/EntityAudio.h"
#include "kernel/media/audio/AudioManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

class EntityServicesTest : public GameWorldTest
{
protected:
    // Copies the waiting requests in order as plain pairs. The singleton buffer is dereferenced
    // directly, so the core world must already exist.
    static std::vector<std::pair<AudioType, int>> Mailbox()
    {
        std::vector<std::pair<AudioType, int>> queued;
        for (const AudioBufElement& request : *Entities().Singleton<AudioBufElement>())
            queued.emplace_back(request.audioType, request.audioID);
        return queued;
    }

    ConsoleCapture m_Console;
};

// Three attributes make a grid of 3 by 3, stored row by row, with 1 wherever the table gives no
// value. Multiplier(1, 1) is therefore entry 1 * 3 + 1 = 4, which holds 2.0.
TEST_F(EntityServicesTest, AttributeTableBecomesOneBlobThatIsFreedWithItsEntity)
{
    InstallAttributes(R"([{"multipliers": []}, {"multipliers": [0.5, 2.0]}, {}])");
    World& world = CoreWorld();
    const AttributeBlobComponent* const component = Entities().Singleton<AttributeBlobComponent>();
    ASSERT_NE(component, nullptr);
    // Holding a copy keeps the data alive after the entity is gone and lets the use count show
    // below that every other holder has let go.
    const Blob<AttributeBlob> blob = component->blob;
    EXPECT_EQ(blob->attributeCount, 3);
    EXPECT_THAT(blob->multipliers, ElementsAre(1, 1, 1, 0.5f, 2.0f, 1, 1, 1, 1));
    EXPECT_EQ(blob->Multiplier(1, 1), 2.0f);
    EXPECT_EQ(blob->Multiplier(1, 2), 1.0f);
    EXPECT_EQ(blob->Multiplier(2, 9), 1.0f) << "beyond the grid";

    // A second system makes no second blob.
    world.DestroySystem(*world.FindSystem<AttributeSystem>());
    world.GetOrCreateSystem<AttributeSystem>();
    EXPECT_EQ(Entities().CountWith(ComponentType::Of<AttributeBlobComponent>()), 1);

    const Entity holder = Entities().SingletonEntity<AttributeBlobComponent>();
    // Destroying the entity does not end it at once: it exists until its cleanup component has
    // been dealt with, so the test steps the world until then.
    Entities().Destroy(holder);
    EXPECT_TRUE(Entities().Exists(holder)) << "lingers with its cleanup component";
    ASSERT_TRUE(StepUntil([&] { return !Entities().Exists(holder); }));
    EXPECT_EQ(blob.use_count(), 1) << "only the test still holds the blob";

    // Attribute 0 means none and adds no component, while 2 is stored as given.
    const Entity entity = Entities().Create(BaseTag{});
    AttributeManager::Born(Entities(), entity, 0);
    EXPECT_FALSE(Entities().Has<AttributeComponent>(entity));
    AttributeManager::Born(Entities(), entity, 2);
    EXPECT_EQ(Entities().Get<AttributeComponent>(entity).id, 2);
}

// The table can be read, but its multipliers are a string where a list belongs. The failure is
// logged once and does not stop the world from being made.
TEST_F(EntityServicesTest, AMissingAttributeTableIsReportedAndMakesNoBlob)
{
    InstallAttributes(R"([{"multipliers": "none"}])");
    CoreWorld();
    EXPECT_EQ(m_Console.Count("AttributeSystem exception: "), 1);
    EXPECT_EQ(Entities().CountWith(ComponentType::Of<AttributeBlobComponent>()), 0);
}

// IDs of zero or below are dropped, while repeated requests are kept as separate entries in the
// order of the calls. One frame empties the mailbox.
TEST_F(EntityServicesTest, AudioRequestsWaitInTheMailboxForTheNextStep)
{
    EntityAudioManager::PlaySound(7);
    CoreWorld();
    EXPECT_THAT(Mailbox(), IsEmpty()) << "lost before the core systems";
    EntityAudioManager::PlaySound(7);
    EntityAudioManager::PlaySound(0);
    EntityAudioManager::PlayMusic(-2);
    EntityAudioManager::PlaySound(7);
    EntityAudioManager::PlayMusic(3);
    EXPECT_THAT(Mailbox(), ElementsAre(std::pair(AudioType::Sound, 7), std::pair(AudioType::Sound, 7),
                                       std::pair(AudioType::Music, 3)));
    Frame();
    EXPECT_THAT(Mailbox(), IsEmpty());
}

// AddSystem creates the view in the world and RemoveSystem destroys it, and the pair can be
// repeated. The pointer in first must not be used after the removal.
TEST_F(EntityServicesTest, TheDebugGroupHoldsItsViewsOnlyBetweenItsCalls)
{
    World& world = CoreWorld();
    DebugLogicGroup& group = world.GetOrCreateSystem<DebugLogicGroup>();
    EXPECT_EQ(world.FindSystem<StatefulDebugSystem>(), nullptr);
    group.AddSystem();
    StatefulDebugSystem* const first = world.FindSystem<StatefulDebugSystem>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Group(), &group);
    group.RemoveSystem();
    EXPECT_EQ(world.FindSystem<StatefulDebugSystem>(), nullptr);
    group.AddSystem();
    EXPECT_NE(world.FindSystem<StatefulDebugSystem>(), nullptr);
}

// The three forms hold the same colour: 30 is 0x1E in the encoded value and 30 / 255 in the float
// one. Teams 0 and 9 both fall back to opaque white.
TEST_F(EntityServicesTest, DebugColoursComeFromTheTeam)
{
    const DebugComponent red = DebugManager::Make({1});
    EXPECT_EQ(red.src, (Color32{255, 30, 30, 255}));
    EXPECT_EQ(red.encoded, 0xFF1E1EFFu);
    EXPECT_EQ(red.dest, Color(1.0f, 30 / 255.0f, 30 / 255.0f, 1.0f));
    EXPECT_EQ(DebugManager::Make({0}).encoded, 0xFFFFFFFFu);
    EXPECT_EQ(DebugManager::Make({9}).encoded, 0xFFFFFFFFu);
}

// The record is static, so each step builds on the values synchronised before it. The flag for a
// team depends on the player's own: team 3 is neutral to a player of team 2, but a friend once the
// player joins team 3.
TEST_F(EntityServicesTest, ThePlayerRecordTellsOwnThingsFromOthers)
{
    EXPECT_FALSE(PlayerSelfDatabase::IsPlayer(0));
    EXPECT_FALSE(PlayerSelfDatabase::SameTeam(0));
    EXPECT_EQ(PlayerSelfDatabase::ConvertFlag(2), InfluenceFlag::Opponent) << "no team counts as team 1";
    PlayerSelfDatabase::SyncUserID(8);
    PlayerSelfDatabase::SyncInfluence(2);
    PlayerSelfDatabase::SyncAutoAttack(true);
    PlayerSelfDatabase::SyncUniqueID(5);
    EXPECT_TRUE(PlayerSelfDatabase::IsPlayer(8));
    EXPECT_TRUE(PlayerSelfDatabase::SameTeam(2));
    EXPECT_EQ(PlayerSelfDatabase::ConvertFlag(2), InfluenceFlag::Friend);
    EXPECT_EQ(PlayerSelfDatabase::ConvertFlag(3), InfluenceFlag::Neutrality);
    EXPECT_EQ(PlayerSelfDatabase::ConvertFlag(0), InfluenceFlag::None);
    PlayerSelfDatabase::SyncInfluence(3);
    EXPECT_EQ(PlayerSelfDatabase::ConvertFlag(3), InfluenceFlag::Friend);
    EXPECT_EQ(PlayerSelfDatabase::ConvertFlag(1), InfluenceFlag::Opponent);
    PlayerSelfDatabase::SyncInfluence(4);
    EXPECT_EQ(PlayerSelfDatabase::ConvertFlag(1), InfluenceFlag::None);

    CoreWorld();
    EXPECT_EQ(PlayerSelfDatabase::Position(), Vector3(0.0f));
    // The quaternion takes w first, so this is no rotation and the position in the matrix is
    // exactly (1, 2, 3).
    const Entity entity = Entities().Create(
        LocalToWorld{TRS(Vector3(1, 2, 3), Quaternion(1, 0, 0, 0), Vector3(1))}, UniqueIDComponent{5});
    PlayerSelfDatabase::SyncEntity(entity);
    EXPECT_EQ(PlayerSelfDatabase::Position(), Vector3(1, 2, 3));
    EXPECT_EQ(PlayerSelfDatabase::GetPlayerComponentData<UniqueIDComponent>().identify, 5u);
    // The entity has no SpeedComponent, and the answer is then a value with zero speed.
    EXPECT_EQ(PlayerSelfDatabase::GetPlayerComponentData<SpeedComponent>().baseMove, 0.0f);

    // Exit forgets the entity and its unique ID, but the user ID and the auto-attack setting
    // outlast it.
    PlayerSelfDatabase::Exit();
    EXPECT_EQ(PlayerSelfDatabase::UniqueID(), 0u);
    EXPECT_FALSE(PlayerSelfDatabase::ExistEntity());
    EXPECT_EQ(PlayerSelfDatabase::Position(), Vector3(0.0f));
    EXPECT_EQ(PlayerSelfDatabase::UserID(), 8u);
    EXPECT_TRUE(PlayerSelfDatabase::AutoAttack());
    EXPECT_EQ(PlayerSelfDatabase::Level(), 1);
    EXPECT_EQ(PlayerSelfDatabase::Exp(), 0);
}

} // namespace
} // namespace Orvane::Tests
