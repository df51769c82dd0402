/*
 * Runs weapons, their bullets, a turret and the weapon controls in a stepped world, with small
 * JSON tables that fix each delay and duration. A local weapon takes a fire command, walks through
 * its units, takes bullet ids, borrows effects from pooled templates and sends a report for each
 * unit; a remote copy replays queued unit ids and sends nothing. The tests follow this through the
 * id counter, the free count of the templates, the hits on a body and the frames the server
 * receives. Most timing checks step 0.05 s frames to just before and just after a limit.
 */
#include "game/weapons/WeaponBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/data/BulletSOConfig.h"
#include "game/draw/render/DrawParamManager.h"
#include "game/ground/IdentityComponents.h"
#include "game/weapons/WeaponBeams.h"
#include "game/weapons/WeaponBullets.h"
#include "game/weapons/WeaponOwner.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/game/weapons/WeaponWorldTest.h"
#include "tests/support/Near.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

// The ids of the pooled effect templates. Bullet 1 names template 10 and bullet 3 names 11 as
// their bulletEffect; bullet 4 names none, so weapons that fire it show in the id counter but not
// in a pool.
constexpr int mc_Shot = 10;
constexpr int mc_Laser = 11;
// The user that SetUp makes the player. A weapon signed with this id is the player's own; one
// signed with another id is a remote copy.
constexpr std::uint32_t mc_Local = 9;
constexpr std::uint32_t mc_Remote = 77;

/// Weapon 3 fires one shot of bullet 1 after 0.1 s of a unit of 0.5 s. Weapon 4 chains unit 21 (total 0) with
/// unit 22 (total 2). Weapon 5 runs at double speed with a unit of 3 s and an end animation of 1 s. Weapon 6
/// ends a replay by itself after 2 s. Weapon 7 keeps a laser of range 20 on its socket. Weapon 8 chains unit
/// 61, which waits 0.2 s, with unit 62. Weapon 9 fires two ECS bullets from a unit of range 6.
constexpr std::string_view mc_Weapons = R"([
    {"id": 3, "units": [{"unitID": 11, "delay": 0.1, "total": 0.5, "distance": 50,
                         "bullets": [{"bulletID": 1, "bulletCount": 1, "muzzleIndex": 0}]}]},
    {"id": 4, "units": [{"unitID": 21, "delay": 0, "total": 0, "bullets": [{"bulletID": 4, "bulletCount": 1}]},
                        {"unitID": 22, "delay": 0, "total": 2, "bullets": [{"bulletID": 4, "bulletCount": 1}]}]},
    {"id": 5, "speed": 2, "endAnimTime": 1, "units": [{"unitID": 31, "total": 3}]},
    {"id": 6, "checkSyncEnd": true, "checkSyncTime": 2, "units": [{"unitID": 41, "total": 0.1}]},
    {"id": 7, "units": [{"unitID": 51, "total": 1, "distance": 20,
                         "bullets": [{"bulletID": 3, "attach": true, "bulletCount": 1}]}]},
    {"id": 8, "units": [{"unitID": 61, "delay": 0.2, "total": 0, "bullets": [{"bulletID": 4, "bulletCount": 1}]},
                        {"unitID": 62, "delay": 0, "total": 1, "bullets": [{"bulletID": 4, "bulletCount": 1}]}]},
    {"id": 9, "units": [{"unitID": 71, "total": 1, "distance": 6,
                         "bullets": [{"bulletID": 4, "entity": true, "bulletCount": 2}]}]}])";

// Gives each test the weapon table above, three bullet rows, two pooled templates and a player of
// team 1. Tests compare a template's free count before and after, which shows both a bullet that
// was not returned and one returned twice.
class WeaponBehaviourTest : public WeaponWorldTest
{
protected:
    void SetUp() override
    {
        Install(
            {R"("id": 1, "bulletEffect": 10, "impact": 1, "pierce": 1, "colliderMode": 2, "sphereRadius": 0.5,
                    "moveSpeed": 10, "piercePeriod": 0)",
             R"("id": 3, "bulletEffect": 11, "impact": 1, "pierce": 1000, "colliderMode": 1, "rayAdvance": 1,
                    "moveSpeed": 6000, "piercePeriod": 0)",
             R"("id": 4, "impact": 0, "moveSpeed": 0)"},
            {{mc_Shot, "Shot", R"({"components": [{"$type": "WeaponBullet", "liveTime": 5}]})"},
             {mc_Laser, "Laser", R"({"components": [{"$type": "WeaponLaser",
                  "linearNode": {"linearFX": "#beam", "impactFX": "#impact"}}],
                  "children": [{"name": "Beam", "id": "beam"}, {"name": "Impact", "id": "impact"}]})"}},
            mc_Weapons);
        ASSERT_TRUE(DataSOManager::Get<WeaponSOConfig>());
        PlayerSelfDatabase::SyncUserID(mc_Local);
        PlayerSelfDatabase::SyncInfluence(1);
        // With automatic attack off, a weapon fires only on command; the one test that needs it
        // switches it on itself.
        PlayerSelfDatabase::SyncAutoAttack(false);
        // The counter reads 5000 until an id is taken, so the first bullet module gets 5001. Tests
        // read the number of ids taken from the difference.
        BulletIdentifyManager::SetIDRange(5000, 1000);
    }

    /// A weapon along +x with one socket at its origin, of the given user.
    static Ref<WeaponBehaviour> Weapon(int weaponID, std::uint32_t userID)
    {
        const Ref<SceneObject> gun = SceneObject::Create("Gun");
        // The object stays inactive while the weapon gets its id and sockets, so the component
        // does not start up half configured. The user is signed after activation, and one frame
        // passes before the weapon is handed out.
        gun->SetActive(false);
        gun->GetTransform().SetRotation(AlongX());
        const Ref<SceneObject> muzzle = SceneObject::Create("Muzzle");
        muzzle->GetTransform().SetParent(&gun->GetTransform(), KeepPose::Local);
        const Ref<WeaponBehaviour> weapon = gun->AddComponent<WeaponBehaviour>();
        weapon->m_WeaponID = weaponID;
        weapon->m_Sockets = {&muzzle->GetTransform()};
        gun->SetActive(true);
        weapon->Signature(userID);
        StepFrames(1, 0.05);
        return weapon;
    }

    /// The unit ids of the weapon reports sent since the last look.
    std::vector<std::int32_t> Reports()
    {
        std::vector<std::int32_t> units;
        for (const Frame& frame : ReceivedUpToMarker())
        {
            // Other messages may arrive on the same connection and are skipped, so an empty result
            // means no weapon report, not silence.
            if (frame.id != msg::ID_SyncWeaponUnit_C2S)
                continue;
            msg::SyncWeaponUnit_C2S report;
            EXPECT_TRUE(report.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
            EXPECT_EQ(report.userid(), mc_Local);
            units.push_back(report.unitid());
            m_ReportTargets.push_back(report.uniqueid());
        }
        return units;
    }

    // Filled by Reports() in the order of the unit ids it returns. It is not cleared between calls
    // and holds the targets of every report read so far in the test.
    std::vector<std::uint32_t> m_ReportTargets;
};

TEST_F(WeaponBehaviourTest, TheFirePadFiresTheLocalWeaponWhoseBulletStrikesAndReturns)
{
    Connect();
    const Entity opponent = Body({4.0f, 0.0f, 0.0f});
    const Ref<WeaponBehaviour> weapon = Weapon(3, mc_Local);
    ASSERT_TRUE(weapon->IsSelf());
    ASSERT_EQ(weapon->Units().size(), 1u);
    const Ref<UIWeaponFirer> firer = SceneObject::Create("Pad")->AddComponent<UIWeaponFirer>();
    // Read after the weapon exists and before it fires, as the mark that the pool must come back
    // to.
    const int free = Template(mc_Shot)->Count();

    PointerEvent event;
    firer->OnPointerDown(event);
    EXPECT_TRUE(weapon->IsEnabled());
    StepFrames(1, 0.05);
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 5000u) << "not before the delay";
    // The delay of 0.1 s is not over after the first frame of 0.05 s; these two bring the time to
    // 0.15 s.
    StepFrames(2, 0.05);
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 5001u) << "one id for the one bullet module";
    EXPECT_EQ(Template(mc_Shot)->Count(), free - 1);
    EXPECT_EQ(Reports(), std::vector<std::int32_t>{11});

    firer->OnPointerUp(event);
    // Letting go does not switch the weapon off at once, so frames are stepped until it is, and
    // only then is the end report expected.
    ASSERT_TRUE(StepUntil([&] { return !weapon->IsEnabled(); }, 0.05));
    EXPECT_EQ(Reports(), std::vector<std::int32_t>{WeaponBehaviour::mc_EndUnitID});
    StepFrames(4, 0.05);
    EXPECT_TRUE(Reports().empty()) << "one end report";

    // The shot covers 10 units a second, so it reaches the body at x = 4 in about 0.4 s. With a
    // pierce of 1 it is back in the pool after one strike, long before its live time of 5 s is
    // over.
    const std::vector<DamageResult> hits = Hits(opponent);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].uniqueID, 5001u);
    EXPECT_EQ(hits[0].options, DamageOptions::Damage);
    EXPECT_EQ(hits[0].originType, DamageOrigin::Player);
    EXPECT_EQ(Template(mc_Shot)->Count(), free) << "back in the pool, once";
}

TEST_F(WeaponBehaviourTest, ChainedUnitsFireTogetherAndTheGroupIsTimedByItsLast)
{
    Connect();
    const Ref<WeaponBehaviour> weapon = Weapon(4, mc_Local);
    // A single command is given for the whole test; the second round below comes from the command
    // still being held.
    weapon->On();
    StepFrames(1, 0.05);
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 5002u) << "one id for each unit's module";
    EXPECT_EQ(weapon->CurrentIndex(), 1);

    // The pair lasts as long as its last unit; then the weapon starts over from the first.
    StepFrames(38, 0.05);
    // 39 frames make 1.95 s, just short of the 2 s of unit 22. Unit 21 has a total of 0, which
    // chains the next unit to it instead of ending the group.
    EXPECT_EQ(weapon->CurrentIndex(), 1);
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 5002u);
    // These bring the time to 2.05 s: the index goes back to 0 first, and the shot comes with the
    // frame after.
    StepFrames(2, 0.05);
    EXPECT_EQ(weapon->CurrentIndex(), 0);
    StepFrames(1, 0.05);
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 5004u) << "the fire command still holds";
    EXPECT_EQ(Reports(), (std::vector<std::int32_t>{21, 22, 21, 22}));

    weapon->Stop(mc_Local);
    ASSERT_TRUE(StepUntil([&] { return !weapon->IsEnabled(); }, 0.05));
    EXPECT_EQ(Reports(), std::vector<std::int32_t>{WeaponBehaviour::mc_EndUnitID});
}

TEST_F(WeaponBehaviourTest, AChainedUnitWithADelayFiresWithTheOthersOnceItsDelayIsOver)
{
    Connect();
    const Ref<WeaponBehaviour> weapon = Weapon(8, mc_Local);
    weapon->On();
    // Three frames make 0.15 s, less than the 0.2 s delay of unit 61. Unit 62 has no delay of its
    // own but is held back with it; the fourth frame fires both and takes two ids.
    StepFrames(3, 0.05);
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 5000u) << "the group waits for its first unit";
    EXPECT_EQ(weapon->CurrentIndex(), 0) << "and stays on it while it waits";
    StepFrames(1, 0.05);
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 5002u);
    EXPECT_EQ(weapon->CurrentIndex(), 1);
    EXPECT_EQ(Reports(), (std::vector<std::int32_t>{61, 62}));
}

TEST_F(WeaponBehaviourTest, ARemoteCopyReplaysAtTheLocalPaceAndSendsNothing)
{
    Connect();
    const Ref<WeaponBehaviour> weapon = Weapon(5, mc_Remote);
    ASSERT_FALSE(weapon->IsSelf());
    // Entries go through the event bus, as a weapon hears them in play, so the weapon itself has
    // to sort out those meant for another user.
    const auto sync = [](std::int32_t unitID) {
        EventDispatcher::TriggerEvent(Events::WeaponEvent::WeaponSync, mc_Remote,
                                      WeaponBehaviour::SyncTarget{.unitID = unitID});
    };
    // Unit 99 is not in weapon 5's list. It is queued like the others and is thrown away when its
    // turn comes, at the cost of one frame.
    sync(99);
    sync(31);
    sync(31);
    sync(WeaponBehaviour::mc_EndUnitID);
    EventDispatcher::TriggerEvent(Events::WeaponEvent::WeaponSync, mc_Local,
                                  WeaponBehaviour::SyncTarget{.unitID = 31});
    EventDispatcher::TriggerEvent(Events::WeaponEvent::WeaponSync, mc_Remote,
                                  WeaponBehaviour::SyncTarget::Null);
    EXPECT_EQ(weapon->SyncQueueCount(), 4u) << "another user's entries and the null entry are dropped";

    StepFrames(1, 0.05);
    EXPECT_EQ(weapon->SyncQueueCount(), 3u) << "an unknown unit holds nothing up";
    EXPECT_FALSE(weapon->IsSyncing());
    StepFrames(1, 0.05);
    EXPECT_EQ(weapon->SyncQueueCount(), 2u);
    EXPECT_TRUE(weapon->IsSyncing());

    // A unit of 3 at double speed lasts 1.5 s, here as on the weapon that fired it.
    StepFrames(29, 0.05);
    // The unit began in the second frame and lasts 3 / 2 = 1.5 s, or 30 frames. After 29 more it
    // still runs, and the next entry waits.
    EXPECT_EQ(weapon->SyncQueueCount(), 2u);
    StepFrames(2, 0.05);
    EXPECT_EQ(weapon->SyncQueueCount(), 1u);
    // The second run of unit 31 takes another 30 frames, after which the end entry is taken and
    // the replay stops.
    StepFrames(31, 0.05);
    EXPECT_EQ(weapon->SyncQueueCount(), 0u);
    EXPECT_FALSE(weapon->IsSyncing()) << "the end entry";
    EXPECT_TRUE(Reports().empty());
}

TEST_F(WeaponBehaviourTest, AReplayThatIsNotEndedEndsItselfAfterTheCheckTime)
{
    const Ref<WeaponBehaviour> weapon = Weapon(6, mc_Remote);
    // Just the unit is queued and no end entry follows, so the replay has to be ended by the
    // weapon's own check.
    weapon->AddSyncData(mc_Remote, {.unitID = 41});
    StepFrames(1, 0.05);
    ASSERT_TRUE(weapon->IsSyncing());
    // 39 frames make 1.95 s. The unit's total of 0.1 s is long over, yet the replay holds until
    // the check time of 2 s has passed.
    StepFrames(38, 0.05);
    EXPECT_TRUE(weapon->IsSyncing());
    StepFrames(4, 0.05);
    EXPECT_FALSE(weapon->IsSyncing());
}

TEST_F(WeaponBehaviourTest, AnAttachedBeamStaysOnItsSocketForTheAttackAndGoesBackOnce)
{
    const Entity opponent = Body({9.0f, 0.0f, 0.0f});
    const Ref<WeaponBehaviour> weapon = Weapon(7, mc_Local);
    const int free = Template(mc_Laser)->Count();
    weapon->On();
    StepFrames(2, 0.05);
    ASSERT_EQ(weapon->AttachBullets().size(), 1u);
    // The weapon keeps its attached bullets by a base type. The cast gives null for anything but a
    // laser, which the assertion below catches.
    const Ref<WeaponLaser> laser =
        Ref<WeaponLaser>(dynamic_cast<WeaponLaser*>(weapon->AttachBullets().front().Get()));
    ASSERT_TRUE(laser);
    EXPECT_EQ(laser->GetTransform().Parent(), weapon->m_Sockets.front()) << "on the socket";
    EXPECT_EQ(laser->VerifyID(), 5001u);
    // The body at x = 9 cuts the beam short; without it the unit's range of 20 would apply.
    EXPECT_NEAR(laser->CurrentLength(), 8.0f, 1e-3f);
    EXPECT_FALSE(Hits(opponent).empty());

    // The next unit gives the same beam a new verify id and a fresh budget.
    StepFrames(20, 0.05);
    // The unit lasts 1 s, so 20 frames bring on the next one. The beam is kept rather than
    // returned and borrowed again, which is why the free count stays at one less.
    ASSERT_EQ(weapon->AttachBullets().size(), 1u);
    EXPECT_EQ(weapon->AttachBullets().front(), laser);
    EXPECT_EQ(laser->VerifyID(), 5002u);
    EXPECT_EQ(laser->Pierce(), 2) << "cleared at the shot, then counted in this frame and the last";
    EXPECT_EQ(Template(mc_Laser)->Count(), free - 1);

    // A beam that went back by itself leaves the weapon; the next unit borrows another.
    laser->ForceRevert();
    // The weapon has to forget the beam at once. A kept reference would let it go on using an
    // object that the pool may hand to another weapon.
    EXPECT_TRUE(weapon->AttachBullets().empty());
    EXPECT_EQ(Template(mc_Laser)->Count(), free);
    StepFrames(20, 0.05);
    ASSERT_EQ(weapon->AttachBullets().size(), 1u);
    EXPECT_EQ(Template(mc_Laser)->Count(), free - 1);

    // The end of the attack gives it back, and destroying the weapon afterwards gives back nothing more.
    weapon->Off(true);
    EXPECT_TRUE(weapon->AttachBullets().empty());
    EXPECT_EQ(Template(mc_Laser)->Count(), free);
    // The beam is already back, so a second return would show here as a free count of one too
    // many.
    DestroyNow(&weapon->Owner());
    StepFrames(1, 0.05);
    EXPECT_EQ(Template(mc_Laser)->Count(), free);
}

TEST_F(WeaponBehaviourTest, AWeaponDestroyedWhileItsBulletRowLoadsSpawnsNothing)
{
    // The first pass is the control: with the weapon alive the bullet does appear once its row is
    // loaded. That proves that the second pass spawns nothing because of the destruction and not
    // because loading failed.
    for (const bool destroyed : {false, true})
    {
        // Loaded anew in each pass, because the previous one emptied the tables with Exit.
        ASSERT_TRUE(DataSOManager::Get<WeaponSOConfig>());
        const Ref<WeaponBehaviour> weapon = Weapon(3, mc_Local);
        const int free = Template(mc_Shot)->Count();
        const std::uint32_t before = BulletIdentifyManager::GetCurrentID();
        // The weapon already has its units, so it can fire, but the bullet row must be loaded
        // again. The shot takes its id at once and waits for the row to spawn the bullet.
        DataSOManager::Exit();
        weapon->On();
        ASSERT_TRUE(StepUntil([&] { return BulletIdentifyManager::GetCurrentID() == before + 1; }, 0.05));
        EXPECT_EQ(Template(mc_Shot)->Count(), free) << "the row is still on its way";
        // Ends the fire after one shot, so that exactly one bullet can be missing from the pool.
        weapon->Stop(mc_Local);
        if (destroyed)
            DestroyNow(&weapon->Owner());
        // The row comes from a loading thread, in as many frames as that takes on this machine.
        ASSERT_TRUE(StepUntil([] { return DataSOManager::Cached<BulletSOConfig>() != nullptr; }, 0.05));
        // One second is enough for the waiting bullet to appear and too short for its live time of
        // 5 s to return it.
        StepFrames(20, 0.05);
        EXPECT_EQ(Template(mc_Shot)->Count(), destroyed ? free : free - 1) << destroyed;
        if (!destroyed)
            DestroyNow(&weapon->Owner());
    }
}

TEST_F(WeaponBehaviourTest, DestroyingAWeaponGivesItsBeamBack)
{
    const Ref<WeaponBehaviour> weapon = Weapon(7, mc_Local);
    const int free = Template(mc_Laser)->Count();
    weapon->On();
    StepFrames(2, 0.05);
    ASSERT_EQ(Template(mc_Laser)->Count(), free - 1);
    // No Off and no frame comes in between: the beam must be returned by the destruction itself.
    DestroyNow(&weapon->Owner());
    EXPECT_EQ(Template(mc_Laser)->Count(), free);
}

TEST_F(WeaponBehaviourTest, AnEntityModuleSpawnsThePlayersBulletsWithoutARange)
{
    const Ref<WeaponBehaviour> weapon = Weapon(9, mc_Local);
    const std::vector<Entity> before = EntityBullets();
    // Plays unit 71 without a fire command. The unit's range of 6 is there to show that it is not
    // passed on to the bullets.
    weapon->DirectUnitPlay(71, {.uniqueID = 70, .position = Vector3(4.0f, 0.0f, 0.0f)});
    StepFrames(1, 0.05);

    // The bullets are told from any that existed before by comparing with the list taken before
    // the shot.
    const std::vector<Entity> made = NewEntityBullets(before);
    ASSERT_EQ(made.size(), 2u);
    for (const Entity bullet : made)
    {
        const BulletParamComponent& param = Entities().Get<BulletParamComponent>(bullet);
        EXPECT_EQ(param.influence, 1);
        EXPECT_EQ(param.damageData.ownerID, mc_Local);
        EXPECT_EQ(param.damageData.originType, DamageOrigin::Player);
        EXPECT_FALSE(Entities().Has<EffectDistanceComponent>(bullet))
            << "the unit's range is not the bullet's";
    }
}

TEST_F(WeaponBehaviourTest, AnAutomaticWeaponFiresAtATargetInRangeAndEndsWhenItIsGone)
{
    Connect();
    Screen::SetResolution(1200, 800);
    const Ref<SceneObject> eye = SceneObject::Create("Camera");
    eye->SetTag(std::string(Camera::mc_MainTag));
    eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    const Entity opponent = Body({4.0f, 0.0f, 0.0f});
    // This id is what the target cache and the first weapon report must name.
    Entities().Add(opponent, UniqueIDComponent{5});
    DrawParamManager::Born(Entities(), opponent, {.drawID = 1, .boundSize = Vector3(1.0f)});
    // Switched on before the weapon exists. Nothing in this test calls On, so each shot comes from
    // the weapon finding a target.
    PlayerSelfDatabase::SyncAutoAttack(true);

    const Ref<WeaponBehaviour> weapon = Weapon(3, mc_Local);
    ASSERT_TRUE(StepUntil([&] { return BulletIdentifyManager::GetCurrentID() == 5001u; }, 0.05));
    EXPECT_EQ(weapon->TargetCache().uniqueID, 5u);
    EXPECT_EQ(weapon->TargetCache().entity, opponent);
    ASSERT_TRUE(StepUntil([&] { return !Hits(opponent).empty(); }, 0.05));

    // Gone before the next shot: no bullet, and the attack's end is reported.
    EntityRemoveManager::Remove(opponent);
    // 0.6 s is longer than the unit's 0.5 s, so a weapon that still held its target would have
    // fired again by now.
    StepFrames(12, 0.05);
    EXPECT_EQ(BulletIdentifyManager::GetCurrentID(), 5001u);
    EXPECT_EQ(Reports(), (std::vector<std::int32_t>{11, WeaponBehaviour::mc_EndUnitID}));
    // The shot names target 5; the end report names none and carries 0.
    EXPECT_EQ(m_ReportTargets, (std::vector<std::uint32_t>{5, 0}));
    PlayerSelfDatabase::SyncAutoAttack(false);
}

/// A turret whose yaw part carries its pitch part, both at rest along +z.
class WeaponOwnerTest : public WeaponWorldTest
{
protected:
    Ref<WeaponOwner> Turret(const Vector2& yawLimit, const Vector2& pitchLimit)
    {
        const Ref<SceneObject> holder = SceneObject::Create("Turret");
        holder->SetActive(false);
        m_Yaw = SceneObject::Create("Yaw");
        m_Yaw->GetTransform().SetParent(&holder->GetTransform(), KeepPose::Local);
        m_Pitch = SceneObject::Create("Pitch");
        m_Pitch->GetTransform().SetParent(&m_Yaw->GetTransform(), KeepPose::Local);
        const Ref<WeaponOwner> owner = holder->AddComponent<WeaponOwner>();
        owner->m_HorizontalMount = m_Yaw;
        owner->m_VerticalMount = m_Pitch;
        // The yaw limits belong in m_VerticalLimit and the pitch limits in m_HorizontalLimit,
        // although the yaw part is m_HorizontalMount. Crossing them over would swap the bounds of
        // the two parts.
        owner->m_VerticalLimit = yawLimit;
        owner->m_HorizontalLimit = pitchLimit;
        // Automatic turning is off so that the frame stepped below leaves both parts at rest.
        owner->AutoTurnOff();
        holder->SetActive(true);
        StepFrames(1, 0.05);
        return owner;
    }

    // In degrees, where a turn to the left of -60 reads as 300.
    float Yaw() const { return m_Yaw->GetTransform().LocalEulerAngles().y; }
    float Pitch() const { return m_Pitch->GetTransform().LocalEulerAngles().x; }

    Ref<SceneObject> m_Yaw;
    Ref<SceneObject> m_Pitch;
};

TEST_F(WeaponOwnerTest, TheTurretTurnsAtOnceWithinItsLimits)
{
    // The expected angles are the direction to the target, clamped to the limits. (100, 0, 10)
    // lies about 84 degrees to the right and stops at 60; a target straight behind could go either
    // way and stops at the lower bound, -60, read as 300. Looking up is negative pitch, so 45
    // degrees up reads as 315.
    const struct
    {
        const char* name;
        Vector2 yawLimit;
        Vector3 target;
        float yaw;
        float pitch;
    } cases[] = {
        {"ahead and right", {-60.0f, 60.0f}, {100.0f, 0.0f, 100.0f}, 45.0f, 0.0f},
        {"behind stops at the bound", {-60.0f, 60.0f}, {0.0f, 0.0f, -100.0f}, 300.0f, 0.0f},
        {"far right stops at the bound", {-60.0f, 60.0f}, {100.0f, 0.0f, 10.0f}, 60.0f, 0.0f},
        {"full circle", {-180.0f, 180.0f}, {0.0f, 0.0f, -100.0f}, 180.0f, 0.0f},
        {"up a little", {-60.0f, 60.0f}, {0.0f, 100.0f, 100.0f}, 0.0f, 315.0f},
        {"nearly straight up", {-60.0f, 60.0f}, {0.0f, 1000.0f, 10.0f}, 0.0f, 300.0f},
    };
    for (const auto& [name, yawLimit, target, yaw, pitch] : cases)
    {
        const Ref<WeaponOwner> owner = Turret(yawLimit, {-60.0f, 60.0f});
        // Turns both parts within the call, so the angles are read without a frame in between.
        owner->SetMomentTarget(target);
        EXPECT_NEAR(Yaw(), yaw, 0.05f) << name;
        // Folds a negative pitch into the range from 0 to 360: -60 becomes 300, and 300 stays 300.
        EXPECT_NEAR(std::fmod(Pitch() + 360.0f, 360.0f), pitch, 0.05f) << name;
        EXPECT_EQ(owner->FullAccess(), yawLimit.y - yawLimit.x >= 359.9f) << name;

        // A smooth turn moves only part of the way; an owner that does not turn stays.
        owner->SetVerticalSpeed(0.0f);
        // A speed of 0 is not stored; the field reads 2 after the call.
        EXPECT_EQ(owner->m_VerticalSpeed, 2.0f) << name;
    }

    const Ref<WeaponOwner> smooth = Turret({-60.0f, 60.0f}, {-60.0f, 60.0f});
    smooth->SetTarget({100.0f, 0.0f, 100.0f});
    smooth->AutoTurnOn();
    // The target lies 45 degrees to the right. One frame must move the yaw visibly, but not all
    // the way.
    StepFrames(1, 0.05);
    EXPECT_GT(Yaw(), 1.0f);
    EXPECT_LT(Yaw(), 44.0f);
}

TEST_F(WeaponOwnerTest, TheChangerCyclesTheWeaponIdsFromTheSecond)
{
    PlayerSelfDatabase::SyncUserID(mc_Local);
    std::vector<std::int32_t> chosen;
    EventDispatcher::AddEventListener(
        Events::WeaponEvent::ChangeWeapon,
        Action<std::uint32_t, std::int32_t>([&](std::uint32_t userID, std::int32_t id) {
            EXPECT_EQ(userID, mc_Local);
            chosen.push_back(id);
        }));
    const Ref<UIWeaponChanger> changer = SceneObject::Create("Changer")->AddComponent<UIWeaponChanger>();
    changer->HandleClick();
    EXPECT_TRUE(chosen.empty()) << "no ids";
    // The first id counts as the one already in use, so the first click chooses 7, and the fourth
    // comes round to 7 again after 5.
    changer->m_WeaponID = {5, 7, 9};
    for (int click = 0; click < 4; ++click)
        changer->HandleClick();
    EXPECT_EQ(chosen, (std::vector<std::int32_t>{7, 9, 5, 7}));
}

/// Turrets and weapons reach as far as their current unit: strictly nearer than its distance.
TEST(WeaponUnitSequenceTest, TheRangeIsTheCurrentUnitsDistanceFromTheShooter)
{
    WeaponUnitSequence sequence;
    const Vector3 origin(1.0f, 0.0f, 0.0f);
    // Even a distance of 0 is refused, so an empty sequence does not act as one with unlimited
    // range.
    EXPECT_FALSE(sequence.InRange(origin, origin)) << "without units nothing is in range";
    WeaponUnitModule longer;
    longer.unitID = 1;
    longer.distance = 5.0f;
    WeaponUnitModule shorter;
    shorter.unitID = 2;
    shorter.distance = 1.0f;
    sequence.Assign({longer, shorter});
    struct Case
    {
        float x;
        bool first;
        bool second;
    };
    // The shooter stands at x = 1, so the distances are 3.9, 5, 0.5 and 4.5, against ranges of 5
    // and 1. The position 6 is exactly 5 away and is refused, and -3.5 shows that the side does
    // not matter.
    for (const Case& c : {Case{4.9f, true, false}, Case{6.0f, false, false}, Case{1.5f, true, true},
                          Case{-3.5f, true, false}})
    {
        const Vector3 position(c.x, 0.0f, 0.0f);
        // The previous case left the sequence on its second unit, so it is set back before the
        // longer range is checked.
        sequence.ResetCurrentIndex();
        EXPECT_EQ(sequence.InRange(origin, position), c.first) << c.x;
        sequence.ChangeCurrentIndex();
        EXPECT_EQ(sequence.InRange(origin, position), c.second) << c.x;
    }
}

} // namespace
} // namespace Orvane::Tests
