/*
 * Drives turrets frame by frame and reads back whether they are enabled, which unit is current and
 * how many bullet ids were drawn. The fixture installs the weapon table and the local player, and
 * its helper builds a turret for a given owner. The owner decides the path: the local player's
 * turret answers fire events and direct plays and draws ids, while another player's replays queued
 * records and draws none.
 */
#include "game/buildings/BuildingAttackBehaviour.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/game/weapons/WeaponWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

// A user id, not a weapon: Turret(9, mc_Local) takes weapon 9 and user 9, which are unrelated.
constexpr std::uint32_t mc_Local = 9;
constexpr std::uint32_t mc_Building = 11;
// An eighth of a second is exact in binary, so summed steps meet the delays without rounding: 4
// steps are 0.5 and 12 are 1.5.
constexpr double mc_Step = 0.125;

/// Weapon 9: units 1 and 2 (total 0) chain with unit 3 (total 1.5) after unit 1's delay of 0.5; unit 4 lasts
/// 2. Weapon 10 ends a replay by itself after 1 s, at double speed. Weapon 11 fires two bullets of range 6
/// and a module without a bullet.
constexpr std::string_view mc_Weapons = R"([
    {"id": 9, "units": [
        {"unitID": 1, "delay": 0.5, "total": 0, "bullets": [{"bulletID": 4, "bulletCount": 1}]},
        {"unitID": 2, "total": 0, "bullets": [{"bulletID": 4, "bulletCount": 1}]},
        {"unitID": 3, "total": 1.5, "bullets": [{"bulletID": 4, "bulletCount": 1}]},
        {"unitID": 4, "total": 2, "bullets": [{"bulletID": 4, "bulletCount": 1}]}]},
    {"id": 10, "checkSyncEnd": true, "checkSyncTime": 1, "speed": 2, "units": [{"unitID": 5, "total": 1}]},
    {"id": 11, "units": [{"unitID": 6, "total": 1, "distance": 6,
                          "bullets": [{"bulletID": 4, "bulletCount": 2}, {"bulletID": 0, "bulletCount": 1}]}]}])";

class BuildingAttackTest : public WeaponWorldTest
{
protected:
    void SetUp() override
    {
        Install({R"("id": 4, "impact": 0, "moveSpeed": 0)"}, {}, mc_Weapons);
        // A fatal failure here keeps the test body from running without its weapon table.
        ASSERT_TRUE(DataSOManager::Get<WeaponSOConfig>());
        PlayerSelfDatabase::SyncUserID(mc_Local);
        PlayerSelfDatabase::SyncInfluence(1);
        // The range starts at 5000, the number that Ids() subtracts; the two must change together.
        BulletIdentifyManager::SetIDRange(5000, 1000);
    }

    // The tower stays inactive until its attack id and sockets are set, so that activation finds
    // them in place. Muzzle n sits at x = n, which lets a test tell the sockets apart by position.
    // The closing frame runs after the signature has given the building and its owner.
    static Ref<BuildingAttackBehaviour> Turret(int attackID, std::uint32_t userID, int muzzles = 1)
    {
        const Ref<SceneObject> tower = SceneObject::Create("Turret");
        tower->SetActive(false);
        const Ref<BuildingAttackBehaviour> turret = tower->AddComponent<BuildingAttackBehaviour>();
        turret->m_AttackID = attackID;
        for (int index = 0; index < muzzles; ++index)
        {
            const Ref<SceneObject> muzzle = SceneObject::Create("Muzzle");
            muzzle->GetTransform().SetParent(&tower->GetTransform(), KeepPose::Local);
            muzzle->GetTransform().SetLocalPosition(Vector3(static_cast<float>(index), 0.0f, 0.0f));
            turret->m_Sockets.push_back(&muzzle->GetTransform());
        }
        tower->SetActive(true);
        turret->Signature(mc_Building, userID);
        StepFrames(1, 0.05);
        return turret;
    }

    // The number of bullet ids drawn since SetUp; the subtraction is unsigned, so it holds only
    // while the current id is at least 5000.
    static std::uint32_t Ids() { return BulletIdentifyManager::GetCurrentID() - 5000; }
};

TEST_F(BuildingAttackTest, AGroupFiresTogetherAfterItsFirstUnitsDelayAndTheCycleGoesOnFromItsLast)
{
    const Entity opponent = Body({4.0f, 0.0f, 0.0f});
    const Ref<BuildingAttackBehaviour> turret = Turret(9, mc_Local);
    ASSERT_TRUE(turret->IsSelf());
    ASSERT_EQ(turret->Units().size(), 4u);

    EventDispatcher::TriggerEvent(Events::BuildingEvent::AttackFire, mc_Building);
    ASSERT_TRUE(turret->IsEnabled());
    // Four steps are 0.5 s, as long as unit 1's delay, so a clock that ran without a target would
    // show here.
    StepFrames(4, mc_Step);
    EXPECT_EQ(turret->AttackTime(), 0.0f) << "without a target the clock stands still";

    // The direct play also gives the turret its target, and from here the clock runs.
    turret->DirectUnitPlay(4, {.uniqueID = 70, .entity = opponent, .position = Vector3(4.0f, 0.0f, 0.0f)});
    EXPECT_EQ(Ids(), 0u) << "a direct play fires unverified";
    // Three steps make 0.375 s, short of the delay of 0.5; the fourth reaches it.
    StepFrames(3, mc_Step);
    EXPECT_EQ(Ids(), 0u);
    EXPECT_EQ(turret->CurrentIndex(), 0) << "the group stays on its first unit while aiming";
    StepFrames(1, mc_Step);
    EXPECT_EQ(Ids(), 3u) << "units 0 to 2 fire together, each module with a fresh id";
    EXPECT_EQ(turret->CurrentIndex(), 2);

    // With the 4 steps before, 7 more make 1.375 s, still under unit 3's total of 1.5; the eighth
    // brings the clock to exactly 1.5.
    StepFrames(7, mc_Step);
    EXPECT_EQ(turret->CurrentIndex(), 2);
    StepFrames(1, mc_Step);
    EXPECT_EQ(turret->CurrentIndex(), 3) << "at 1.5 the cycle turns to unit 3";
    EXPECT_EQ(turret->AttackTime(), 0.0f);
    StepFrames(1, mc_Step);
    EXPECT_EQ(Ids(), 4u) << "unit 3 has no delay";

    // No turret here has building id 99, so only the second event is addressed to this one.
    EventDispatcher::TriggerEvent(Events::BuildingEvent::AttackStop, std::uint32_t{99});
    EventDispatcher::TriggerEvent(Events::BuildingEvent::AttackStop, mc_Building);
    EXPECT_TRUE(turret->IsEnabled()) << "a stop waits for the end of the volley";
    // One step of unit 4 has already run, so these 16 bring it to 2.125 s, past its total of 2.
    StepFrames(16, mc_Step);
    EXPECT_FALSE(turret->IsEnabled());
    EXPECT_EQ(turret->CurrentIndex(), 0) << "past the last unit the index wraps";
}

TEST_F(BuildingAttackTest, AnotherPlayersTurretReplaysWhatReachesItAndEndsByItself)
{
    // User 3 is not the local player, which puts the turret on the replay path.
    const Ref<BuildingAttackBehaviour> turret = Turret(10, 3);
    ASSERT_FALSE(turret->IsSelf());
    EventDispatcher::TriggerEvent(Events::BuildingEvent::AttackSync, std::uint32_t{12},
                                  BuildingAttackBehaviour::SyncTarget{.unitID = 5});
    EventDispatcher::TriggerEvent(Events::BuildingEvent::AttackSync, mc_Building,
                                  BuildingAttackBehaviour::SyncTarget::Null);
    EXPECT_EQ(turret->SyncQueueCount(), 0u) << "another building's and the null record are ignored";

    EventDispatcher::TriggerEvent(
        Events::BuildingEvent::AttackSync, mc_Building,
        BuildingAttackBehaviour::SyncTarget{.unitID = 5, .position = Vector3(2.0f)});
    StepFrames(1, mc_Step);
    EXPECT_TRUE(turret->IsSyncing());
    EXPECT_EQ(turret->Target().position, Vector3(2.0f));
    EXPECT_EQ(Ids(), 0u) << "replays draw no ids";
    // 13 steps are now 1.625 s. The sync check fell due at 1 s, so an end marker that cut the wait
    // short would already have ended the replay; the doubled wait lasts 2 s.
    StepFrames(12, mc_Step);
    EXPECT_TRUE(turret->IsSyncing()) << "the speed of 2 doubles the wait after the unit";
    // 19 steps are 2.375 s, past the wait of 2 s, so the queued end marker has had its turn.
    StepFrames(6, mc_Step);
    EXPECT_FALSE(turret->IsSyncing()) << "the end marker that the check queued came after the wait";
}

TEST_F(BuildingAttackTest, AShotSpawnsTheBuildingsOwnBulletsWithTheUnitsRange)
{
    const Entity opponent = Body({4.0f, 0.0f, 0.0f});
    const Ref<BuildingAttackBehaviour> turret = Turret(11, mc_Local);
    // Bullets are told apart by comparing with this list, so it has to be taken before the shot.
    const std::vector<Entity> before = EntityBullets();
    turret->DirectUnitPlay(6, {.uniqueID = 70, .entity = opponent, .position = Vector3(4.0f, 0.0f, 0.0f)});
    // Unit 6 has no delay, so one frame is enough for the shot.
    StepFrames(1, mc_Step);

    const std::vector<Entity> made = NewEntityBullets(before);
    ASSERT_EQ(made.size(), 2u) << "one bullet for each of the module's count, none for the empty module";
    for (const Entity bullet : made)
    {
        const BulletParamComponent& param = Entities().Get<BulletParamComponent>(bullet);
        // The influence is the one that SetUp gave the local player.
        EXPECT_EQ(param.influence, 1);
        EXPECT_EQ(param.damageData.ownerID, mc_Building);
        EXPECT_EQ(param.damageData.originType, DamageOrigin::Building);
        EXPECT_EQ(Entities().Get<EffectDistanceComponent>(bullet).limitDist, 6.0f);
    }
}

TEST_F(BuildingAttackTest, MuzzlesPastTheEndAreTheFirstAndNegativeOnesAreRefused)
{
    const Ref<BuildingAttackBehaviour> turret = Turret(9, mc_Local, 3);
    // Starts at a value that no muzzle has, so a lookup that wrote nothing would be noticed.
    Vector3 position(9.0f);
    // Three muzzles have indices 0 to 2; 7 falls back to muzzle 0 at the origin.
    EXPECT_TRUE(turret->FindSocketPos(7, position));
    EXPECT_EQ(position, Vector3(0.0f));
    EXPECT_TRUE(turret->FindSocketPos(2, position));
    EXPECT_EQ(position, Vector3(2.0f, 0.0f, 0.0f));
    const ConsoleCapture console;
    Ref<Transform> socket;
    EXPECT_FALSE(turret->FindSocket(-1, socket));
    EXPECT_EQ(console.Count("Building Turret can't find socket: -1"), 1);
    // Weapon 9 gives its units no distance, so even the origin, where the first muzzle stands, is
    // out of range.
    EXPECT_FALSE(turret->InAttackRange(Vector3(0.0f))) << "the current unit's distance is 0";
}

} // namespace
} // namespace Orvane::Tests
