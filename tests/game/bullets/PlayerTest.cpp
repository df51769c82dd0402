/*
 * Checks the player side of the game world: the features that PlayerManager::Born gives an entity,
 * the search for a living player, zero health, the entity that PlayerEntityLinker keeps for a
 * scene object, and what PlayerMaker and PlayerCollider refuse. The tests install their tables
 * before they start the battle world, and Frame then runs its systems. Several tags are present
 * but switched off, so presence and enabled state are checked apart.
 */
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Bodies.h"
#include "engine/scene/SceneObject.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/AttributeSOConfig.h"
#include "game/data/PlayerSOConfig.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/PlayerComponents.h"
#include "game/ground/combat/DamageComponents.h"
#include "game/ground/combat/HealthComponent.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "game/root/creators/PlayerManager.h"
#include "game/root/creators/PlayerObjects.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

class PlayerTest : public GameWorldTest
{
protected:
    // The attribute table is installed empty, so no attribute row adds to what the given player
    // rows say. Tests call this before BattleWorld.
    void Install(std::string_view rows) const
    {
        TestTables().Table<AttributeSOConfig>("[]").Table<PlayerSOConfig>(rows).Install(m_Content.Path());
    }

    static void BattleWorld()
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    // Both tags are added in any case and only their enabled state differs. LocalToWorld is filled
    // from the same transform, so the world position is right before any system has run.
    static Entity Player(const Vector3& position, bool dying = false, bool removed = false)
    {
        const LocalTransform local{position, Quaternion(), 1.0f};
        const Entity player =
            Entities().Create(local, LocalToWorld{local.ToMatrix()}, PlayerTag{}, DieTag{}, RemoveTag{});
        Entities().SetEnabled<DieTag>(player, dying);
        Entities().SetEnabled<RemoveTag>(player, removed);
        return player;
    }

    ConsoleCapture m_Console;
};

TEST_F(PlayerTest, BornGivesThePlayersFeaturesFromTheFirstRowAndNothingWithoutOne)
{
    Install(R"([{"id": 3, "healthLimit": 250, "healthHeal": 4, "colliderMode": "Sphere", "sphereRadius": 0.75,
                 "damageAtk": 6, "damageDef": 2, "damageCritDamage": 3},
                {"id": 4, "healthLimit": 1}])");
    BattleWorld();
    const Entity player = Entities().Create(LocalTransform{}, LocalToWorld{});
    // The row is not chosen by the number passed: 3 happens to be the id of the first row, but the
    // 1 given below matches no row and still brings the limit of 250.
    PlayerManager::Born(Entities(), player, 3);

    EXPECT_EQ(Entities().Get<HealthComponent>(player).limit, 250);
    EXPECT_EQ(Entities().Get<HealthComponent>(player).current, 250);
    EXPECT_EQ(Entities().Get<HealthComponent>(player).heal, 4);
    EXPECT_TRUE(Entities().Has<RemoveTag>(player));
    EXPECT_FALSE(Entities().IsEnabled<RemoveTag>(player));
    const ColliderBlob& collider = Entities().Get<BodyCollider>(player).value;
    // As answers null for another geometry, so this must hold before the radius is read.
    ASSERT_NE(collider->As<SphereGeometry>(), nullptr);
    EXPECT_EQ(collider->As<SphereGeometry>()->radius, 0.75f);
    EXPECT_EQ(collider->Filter(), StatefulUtils::TeamC);
    // A solid body that is only touched.
    EXPECT_FALSE(Entities().Has<StatefulCollisionEvent>(player));
    EXPECT_FALSE(Entities().Has<StatefulTriggerEvent>(player));
    const DamageIdentifyComponent& identity = Entities().Get<DamageIdentifyComponent>(player);
    EXPECT_EQ(identity.origin, DamageOrigin::Unknown);
    EXPECT_EQ(identity.configID, 0);
    EXPECT_EQ(identity.classifyID, -1);
    EXPECT_EQ(Entities().Get<DamageBaseComponent>(player).baseATK, 6.0f);
    EXPECT_EQ(Entities().Get<DefendBaseComponent>(player).baseDEF, 2.0f);
    EXPECT_TRUE(Entities().Has<HitBufElement>(player));
    EXPECT_TRUE(Entities().Has<HitComponent>(player));
    // Born leaves the identity to others: in the linker test below, these two components are found
    // on the linker's entity.
    EXPECT_FALSE(Entities().Has<PlayerTag>(player));
    EXPECT_FALSE(Entities().Has<UniqueIDComponent>(player));

    // The command-buffer form records the same, for its playback.
    const Entity later = Entities().Create(LocalTransform{}, LocalToWorld{});
    const CommandBuffer commands;
    PlayerManager::Born(commands, later, 1);
    // Recording changes nothing on the entity; its health appears only with the playback.
    EXPECT_FALSE(Entities().Has<HealthComponent>(later));
    commands.Playback(Entities());
    EXPECT_EQ(Entities().Get<HealthComponent>(later).limit, 250);
}

TEST_F(PlayerTest, AnEmptyPlayerTableGivesNothing)
{
    Install("[]");
    BattleWorld();
    const Entity entity = Entities().Create(LocalTransform{});
    PlayerManager::Born(Entities(), entity, 1);
    EXPECT_FALSE(Entities().Has<HealthComponent>(entity));
    EXPECT_FALSE(Entities().Has<RemoveTag>(entity));
}

TEST_F(PlayerTest, ThePositionIsTheFirstLivingPlayersAndIsPlayerAsksForTheTag)
{
    Install("[]");
    // The 5 is a marker: a failed search must overwrite it with zero, here even before the battle
    // world is started.
    Vector3 position(5.0f);
    EXPECT_FALSE(PlayerManager::TryGetPosition(position));
    EXPECT_EQ(position, Vector3(0.0f));

    BattleWorld();
    // One is dying and the other is marked for removal; either state alone takes a player out of
    // the search.
    Player({1.0f, 2.0f, 3.0f}, true);
    Player({4.0f, 5.0f, 6.0f}, false, true);
    Frame();
    position = Vector3(5.0f);
    EXPECT_FALSE(PlayerManager::TryGetPosition(position));
    EXPECT_EQ(position, Vector3(0.0f));

    const Entity first = Player({7.0f, 8.0f, 9.0f});
    const Entity second = Player({-1.0f, 0.0f, 0.0f});
    Frame();
    ASSERT_TRUE(PlayerManager::TryGetPosition(position));
    // The query's order need not be the order of creation, so the test collects it and compares
    // with its first entry.
    std::vector<Vector3> order;
    Query<const PlayerTag, const LocalToWorld, InPlay>(Entities()).ForEach([&](const LocalToWorld& world) {
        order.push_back(world.Position());
    });
    // Two, not four: the dying and the removed player are missing here as well.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(position, order.front());

    EXPECT_TRUE(PlayerManager::IsPlayer(first));
    EXPECT_TRUE(PlayerManager::IsPlayer(second));
    EXPECT_FALSE(PlayerManager::IsPlayer(Entities().Create(LocalTransform{})));
    // The handle outlives its entity, and asking about it then gives false.
    Entities().Destroy(second);
    EXPECT_FALSE(PlayerManager::IsPlayer(second));
}

TEST_F(PlayerTest, APlayerAtZeroHealthDiesAndAnUnknownKindIsRemoved)
{
    Install("[]");
    BattleWorld();
    // Makes an entity already marked as out of health, with its death and removal tags off, so one
    // that is on afterwards was switched on by the systems. Besides their ids, the two entities
    // differ only in PlayerTag.
    const auto atZero = [](std::uint32_t uniqueID, bool player) {
        const Entity entity = Entities().Create(LocalTransform{}, LocalToWorld{}, UniqueIDComponent{uniqueID},
                                                ClassifyComponent{6}, HealthZeroTag{}, DieTag{}, RemoveTag{});
        Entities().SetEnabled<DieTag>(entity, false);
        Entities().SetEnabled<RemoveTag>(entity, false);
        if (player)
            Entities().Add<PlayerTag>(entity);
        return entity;
    };
    const Entity player = atZero(31, true);
    const Entity other = atZero(32, false);
    Frame();
    Frame();
    ASSERT_TRUE(Entities().Exists(player));
    EXPECT_TRUE(Entities().IsEnabled<DieTag>(player));
    EXPECT_FALSE(Entities().IsEnabled<RemoveTag>(player));
    EXPECT_EQ(m_Console.Count("The unknown type of entity is zero health: id=31"), 0);
    // Still one message after two frames, so it is not repeated in each of them.
    EXPECT_EQ(m_Console.Count("The unknown type of entity is zero health: id=32 classify=6"), 1);
    // The removal may be only marked or already carried out; existence is asked first so that a
    // destroyed entity is not asked for its tag.
    EXPECT_TRUE(!Entities().Exists(other) || Entities().IsEnabled<RemoveTag>(other));
}

TEST_F(PlayerTest, TheLinkerMakesStampsFollowsAndDestroysItsEntity)
{
    Install("[]");
    // Before the world is initialised no entity is made.
    const Ref<SceneObject> early = SceneObject::Create("Early");
    const Ref<PlayerEntityLinker> unlinked = early->AddComponent<PlayerEntityLinker>();
    BattleWorld();
    EXPECT_EQ(unlinked->GetEntity(), Entity{});

    const Ref<SceneObject> avatar = SceneObject::Create("Avatar");
    // Kept inactive so that the id and the function are in place before the linker is switched on;
    // its entity is there as soon as SetActive(true) returns.
    avatar->SetActive(false);
    avatar->GetTransform().SetPosition(Vector3(2.0f, 0.0f, 1.0f));
    const Ref<PlayerEntityLinker> linker = avatar->AddComponent<PlayerEntityLinker>();
    linker->m_UniqueID = 12;
    int calls = 0;
    linker->SetFunction([&](EntityManager& entities, Entity entity) {
        ++calls;
        entities.Add(entity, ClassifyComponent{9});
    });
    avatar->SetActive(true);
    const Entity entity = linker->GetEntity();
    ASSERT_TRUE(Entities().Exists(entity));
    EXPECT_TRUE(Entities().Has<PlayerTag>(entity));
    EXPECT_TRUE(Entities().Has<BaseTag>(entity));
    EXPECT_EQ(Entities().Get<UniqueIDComponent>(entity).identify, 12u);
    EXPECT_EQ(Entities().Get<PlayerIDComponent>(entity).userID, 12u);
    EXPECT_EQ(Entities().Get<LocalTransform>(entity).position, Vector3(2.0f, 0.0f, 1.0f));
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Entities().Get<ClassifyComponent>(entity).classifyID, 9);

    // The id is the low 32 bits of a positive number: 7 * 2^32 + 40 gives 40. When those bits are
    // zero, as in 7 * 2^32, or the number is negative, the id stays 12. The low bits of -5 are not
    // zero, so the sign matters by itself.
    const struct
    {
        std::int64_t playerID;
        std::uint32_t expected;
    } signatures[] = {{0, 12}, {-5, 12}, {std::int64_t{7} << 32, 12}, {(std::int64_t{7} << 32) + 40, 40}};
    for (const auto& [playerID, expected] : signatures)
    {
        linker->Signature(playerID);
        EXPECT_EQ(Entities().Get<UniqueIDComponent>(entity).identify, expected) << playerID;
        EXPECT_EQ(Entities().Get<PlayerIDComponent>(entity).userID, expected) << playerID;
    }
    // The unsigned form refuses zero too, so the 40 of the last case remains.
    linker->Signature(std::uint32_t{0});
    EXPECT_EQ(Entities().Get<UniqueIDComponent>(entity).identify, 40u);

    // Only the position follows, and only a move of 0.001 or more.
    Frame();
    // The odd rotation and scale reveal a write, because a follow sets the whole transform, back
    // to no rotation and scale 1. The move of 0.0005 leaves the scale at 2; the move to x = 3
    // resets it.
    Entities().Set(entity, LocalTransform{Vector3(2.0f, 0.0f, 1.0f), AngleAxis(30.0f, Axis::Up), 2.0f});
    avatar->GetTransform().SetPosition(Vector3(2.0005f, 0.0f, 1.0f));
    Frame();
    EXPECT_EQ(Entities().Get<LocalTransform>(entity).scale, 2.0f);
    avatar->GetTransform().SetPosition(Vector3(3.0f, 0.0f, 1.0f));
    Frame();
    EXPECT_EQ(Entities().Get<LocalTransform>(entity).position, Vector3(3.0f, 0.0f, 1.0f));
    EXPECT_EQ(Entities().Get<LocalTransform>(entity).rotation, Quaternion());
    EXPECT_EQ(Entities().Get<LocalTransform>(entity).scale, 1.0f);

    DestroyNow(avatar);
    EXPECT_FALSE(Entities().Exists(entity));
}

TEST_F(PlayerTest, TheMakerAndTheColliderRefuseWhatTheyCannotDo)
{
    Install("[]");
    BattleWorld();
    EXPECT_EQ(PlayerMaker::PlayerEntity(), Entity{});
    PlayerMaker::CreatePlayer(1);
    EXPECT_EQ(m_Console.Count("PlayerMaker uninitialized!"), 2);

    const Ref<SceneObject> avatar = SceneObject::Create("Avatar");
    const Ref<PlayerCollider> collider = avatar->AddComponent<PlayerCollider>();
    ColliderCastHit hit;
    // A marker again: a refused check still clears the hit.
    hit.fraction = 0.5f;
    EXPECT_FALSE(collider->CheckCollision(Vector3(0.0f), Vector3(1.0f), hit));
    EXPECT_EQ(hit.fraction, 0.0f);
    // A radius of 0 and a negative height are both refused, and the collider stays without a
    // shape, so the next check fails too.
    collider->Capsule(0.0f, 2.0f);
    collider->Capsule(0.5f, -1.0f);
    EXPECT_EQ(m_Console.Count("PlayerCollider capsule parameter is invalid: r=0 h=2"), 1);
    EXPECT_EQ(m_Console.Count("PlayerCollider capsule parameter is invalid: r=0.5 h=-1"), 1);
    EXPECT_FALSE(collider->CheckCollision(Vector3(0.0f), hit));

    // A capsule standing on a neutral body finds it.
    const LocalTransform local{Vector3(0.0f, 1.0f, 0.0f), Quaternion(), 1.0f};
    const Entity body = Entities().Create(local, LocalToWorld{local.ToMatrix()});
    StatefulUtils::CollisionDest(
        Entities(), body,
        {.mode = CollisionMode::Sphere, .radius = 0.5f, .filter = StatefulUtils::Neutrality}, 0);
    Frame();
    collider->Capsule(0.5f, 2.0f);
    // The sphere spans y from 0.5 to 1.5, so a capsule of height 2 at the origin overlaps it
    // whether measured from its foot or its centre.
    EXPECT_TRUE(collider->CheckCollision(Vector3(0.0f), hit));
    EXPECT_EQ(hit.entity, body);
}

} // namespace
} // namespace Orvane::Tests
