/*
 * Fires bullets, lasers and flames from an effect pool at still physics bodies and checks the
 * hits, the range and the return to the pool. The fixture installs six bullet rows and four effect
 * templates, and each shot pairs one template with one row. Fire configures the lent copy inside
 * the pool's callback; the test then steps frames by hand and reads the hits buffered on the
 * bodies. Tests that compare pool counts take the free count before they lend.
 */
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "game/weapons/WeaponBeams.h"
#include "game/weapons/WeaponBullets.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/ui/input/UIToucher.h"
#include "tests/game/weapons/WeaponWorldTest.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/Near.h"
#include "tests/support/RenderTest.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

constexpr int mc_Shot = 10;
constexpr int mc_Laser = 11;
constexpr int mc_Flame = 12;
constexpr int mc_Accelerated = 13;

constexpr std::string_view mc_ShotPrefab = R"({"components": [{"$type": "WeaponBullet", "liveTime": 5}]})";
// The beam's line is one unit long on local z, so its z scale equals its drawn length: scale 20
// draws 20 units. References such as #beam name the ids of the children below.
constexpr std::string_view mc_LaserPrefab = R"({
    "components": [{"$type": "WeaponLaser", "linearNode": {"linearFX": "#beam", "impactFX": "#impact"},
                    "nodes": [{"linearFX": "#beam", "impactFX": "#impact"}]}],
    "children": [{"name": "Beam", "id": "beam", "components": [{"$type": "LineRenderer", "worldSpace": false,
                      "points": [[0, 0, 0], [0, 0, 1]], "startWidth": 1.5, "endWidth": 1.5,
                      "startColor": [1, 0.2, 0.1, 1], "endColor": [1, 0.9, 0.2, 1]}]},
                 {"name": "Impact", "id": "impact"}]})";
constexpr std::string_view mc_FlamePrefab =
    R"({"components": [{"$type": "WeaponFlamethrower", "delayTime": 100}]})";
// The test's speeds, 20 and then 25, lie between the two velocity bounds, so neither bound shapes
// the result.
constexpr std::string_view mc_AcceleratedPrefab =
    R"({"components": [{"$type": "WeaponAcceleratedBullet", "acceleration": 10, "minVelocity": 1, "maxVelocity": 100}]})";

class WeaponBulletTest : public WeaponWorldTest
{
protected:
    /// Row 1: a sphere that strikes once; row 2 the same with a budget of 5 on every body its radius of 3
    /// touches, and a long pierce period; row 3 a laser's ray; row 4 never strikes; row 5 a cylinder; row 6 a
    /// bullet of speed 20.
    void SetUp() override
    {
        // In a frame of 0.05 s row 1 moves 10 * 0.05 = 0.5 units, well under a body's diameter of
        // 2, so it cannot jump over one between two queries.
        Install(
            {R"("id": 1, "bulletEffect": 10, "impact": 1, "pierce": 1, "colliderMode": 2, "sphereRadius": 0.5,
                    "moveSpeed": 10, "atk": 10, "increase": 0.5, "crit": 0.25, "critDamage": 2, "piercePeriod": 0)",
             R"("id": 2, "impact": 2, "pierce": 5, "colliderMode": 2, "sphereRadius": 3, "moveSpeed": 0,
                    "piercePeriod": 100)",
             R"("id": 3, "impact": 1, "pierce": 1000, "colliderMode": 1, "rayAdvance": 1, "moveSpeed": 6000,
                    "piercePeriod": 0)",
             R"("id": 4, "impact": 0, "moveSpeed": 0)",
             R"("id": 5, "impact": 1, "pierce": 1, "colliderMode": 4, "sphereRadius": 3, "moveSpeed": 0)",
             R"("id": 6, "impact": 0, "moveSpeed": 20)"},
            {{mc_Shot, "Shot", std::string(mc_ShotPrefab)},
             {mc_Laser, "Laser", std::string(mc_LaserPrefab)},
             {mc_Flame, "Flame", std::string(mc_FlamePrefab)},
             {mc_Accelerated, "Accelerated", std::string(mc_AcceleratedPrefab)}});
    }

    // Lends a copy and configures it before its first frame. RefreshConfig comes last because it
    // looks up the row by the id that Signature sets. The result is empty when the template has no
    // component of this kind.
    template <class Kind = WeaponBullet>
    static Ref<Kind> Fire(int effect, int bulletID, const Vector3& position, float distance = 100.0f,
                          std::uint32_t verifyID = 555, const Quaternion& rotation = AlongX())
    {
        return Borrow<Kind>(effect, position, rotation, [&](Kind& bullet) {
            bullet.Signature(bulletID, 7, verifyID);
            bullet.SetFilter(StatefulUtils::TeamAEffect);
            bullet.SetDistance(distance);
            bullet.RefreshConfig();
        });
    }
};

// The shot passes the untagged body at 2 and strikes the one at 5, whose surface its sphere
// reaches at x = 5 - 1 - 0.5 = 3.5. That hit uses up the pierce budget of 1, so the body at 8 is
// left alone.
TEST_F(WeaponBulletTest, ABulletStrikesTheOpponentInItsWayOnceAndGoesBackToThePoolOnce)
{
    const Entity friendly = Body({2.0f, 0.0f, 0.0f}, false);
    const Entity opponent = Body({5.0f, 0.0f, 0.0f});
    const Entity beyond = Body({8.0f, 0.0f, 0.0f});
    StepFrames(3, 0.05);

    const int free = Template(mc_Shot)->Count();
    const Ref<WeaponBullet> bullet = Fire(mc_Shot, 1, Vector3(0.0f));
    EXPECT_EQ(Template(mc_Shot)->Count(), free - 1);
    ASSERT_TRUE(bullet);
    // Pierce counts the strikes already made, not those left, so a fresh bullet starts at 0.
    EXPECT_EQ(bullet->Pierce(), 0);
    ASSERT_TRUE(StepUntil([&] { return !bullet->IsLent(); }, 0.05));
    // Two further frames give a late second hit the chance to show up in the buffers.
    StepFrames(2, 0.05);

    EXPECT_TRUE(Hits(friendly).empty()) << "no opponent tag";
    EXPECT_TRUE(Hits(beyond).empty()) << "the budget was spent";
    const std::vector<DamageResult> hits = Hits(opponent);
    ASSERT_EQ(hits.size(), 1u);
    // The signature comes back in the hit: verify id 555 as uniqueID, row id 1 as configID and 7
    // as classifyID. The attack values below are the row's own.
    EXPECT_EQ(hits[0].ownerID, 0u);
    EXPECT_EQ(hits[0].uniqueID, 555u);
    EXPECT_EQ(hits[0].configID, 1);
    EXPECT_EQ(hits[0].classifyID, 7);
    EXPECT_EQ(hits[0].options, DamageOptions::Damage);
    EXPECT_EQ(hits[0].originType, DamageOrigin::Player);
    EXPECT_FALSE(hits[0].originEntity);
    EXPECT_EQ(hits[0].paramData.atk, 10.0f);
    EXPECT_EQ(hits[0].paramData.increase, 0.5f);
    EXPECT_EQ(hits[0].paramData.crit, 0.25f);
    EXPECT_EQ(hits[0].paramData.critDamage, 2.0f);
    EXPECT_EQ(Template(mc_Shot)->Count(), free);

    // Given back again, by force or by range, the pool does not take it twice.
    bullet->ForceRevert();
    bullet->CheckDistance();
    EXPECT_EQ(Template(mc_Shot)->Count(), free);
}

// All four near bodies lie 2 from the centre, inside the sphere of 3, while the nearest point of
// the far one is 19 away. Four hits in one query cost one of the five units.
TEST_F(WeaponBulletTest, AMultiHitStrikesEveryBodyItTouchesForOneUnitOfItsBudget)
{
    const Entity bodies[] = {Body({2.0f, 0.0f, 0.0f}), Body({-2.0f, 0.0f, 0.0f}), Body({0.0f, 2.0f, 0.0f}),
                             Body({0.0f, -2.0f, 0.0f})};
    const Entity far = Body({20.0f, 0.0f, 0.0f});
    StepFrames(3, 0.05);

    const Ref<WeaponBullet> bullet = Fire(mc_Shot, 2, Vector3(0.0f));
    StepFrames(4, 0.05);
    for (const Entity body : bodies)
        EXPECT_EQ(Hits(body).size(), 1u);
    EXPECT_TRUE(Hits(far).empty());
    EXPECT_EQ(bullet->Pierce(), 1) << "one event, and the pierce period holds the next";
    EXPECT_TRUE(bullet->IsLent());
}

// The row has speed 0, so the test alone moves the bullet. The range is inclusive, since exactly
// 10 returns it, and has no sign, since -12 does too.
TEST_F(WeaponBulletTest, TheRangeCountsFromWhereTheBulletWasConfigured)
{
    const struct
    {
        float x;
        bool returned;
    } cases[] = {{0.0f, false}, {9.99f, false}, {10.0f, true}, {-12.0f, true}};
    for (const auto& [x, returned] : cases)
    {
        const Ref<WeaponBullet> bullet = Fire(mc_Shot, 4, {0.0f, 5.0f, 0.0f}, 10.0f);
        ASSERT_TRUE(bullet);
        StepFrames(1, 0.05);
        // The height of 5 tells the firing point from the world's origin: at x = 9.99 the origin
        // is about 11.2 away, beyond the range of 10, yet the bullet must stay lent.
        bullet->GetTransform().SetPosition({x, 5.0f, 0.0f});
        StepFrames(1, 0.05);
        EXPECT_EQ(!bullet->IsLent(), returned) << "x " << x;
        // Ends the cases that are still lent, so that the next one finds the template's single
        // copy free. For those already back it changes nothing.
        bullet->ForceRevert();
    }
}

// The body sits at the firing point, so a query of any size would find it. Row 5 has a collider
// mode that makes no query, and id 99 has no row, which leaves impact at 0.
TEST_F(WeaponBulletTest, ModesWithoutAQueryAndMissingRowsNeverStrike)
{
    const Entity opponent = Body(Vector3(0.0f));
    StepFrames(3, 0.05);
    const Ref<WeaponBullet> cylinder = Fire(mc_Shot, 5, Vector3(0.0f));
    StepFrames(3, 0.05);
    EXPECT_TRUE(Hits(opponent).empty()) << "a cylinder";
    EXPECT_EQ(cylinder->Pierce(), 0);
    cylinder->ForceRevert();

    ConsoleCapture console;
    const Ref<WeaponBullet> missing = Fire(mc_Shot, 99, Vector3(0.0f), 42.0f);
    EXPECT_EQ(console.Count("Weapon bullet config data not found: 99"), 1);
    EXPECT_EQ(missing->GetBaseParam().impact, 0);
    EXPECT_EQ(missing->GetBaseParam().distance, 42.0f) << "the range is never the row's";
    StepFrames(3, 0.05);
    EXPECT_TRUE(Hits(opponent).empty());
}

TEST_F(WeaponBulletTest, AnAcceleratingBulletStartsFromItsRowsSpeedOnEveryBorrow)
{
    const Ref<WeaponAcceleratedBullet> bullet =
        Fire<WeaponAcceleratedBullet>(mc_Accelerated, 6, Vector3(0.0f));
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->GetBaseParam().moveSpeed, 20.0f) << "the row's, not the default of 1";
    // One frame of 0.5 s at acceleration 10 adds 5 to the row's speed of 20.
    StepFrames(1, 0.5);
    EXPECT_NEAR(bullet->GetBaseParam().moveSpeed, 25.0f, 1e-4f);
    // The pool holds one copy per template, so the second lend gets the object that had sped up to
    // 25 and must start from 20 again.
    bullet->ForceRevert();
    const Ref<WeaponAcceleratedBullet> again =
        Fire<WeaponAcceleratedBullet>(mc_Accelerated, 6, Vector3(0.0f));
    EXPECT_EQ(again->GetBaseParam().moveSpeed, 20.0f);
}

TEST_F(WeaponBulletTest, ALaserReachesItsRangeInTheOpenAndStopsShortOfAnOpponent)
{
    Engine::Window window("Laser", 320, 160);
    const Ref<SceneObject> eye = SceneObject::Create("Camera");
    eye->SetTag(std::string(Camera::mc_MainTag));
    eye->GetTransform().SetPosition({10.0f, 0.0f, -10.0f});
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    // The view is 12 units high on 160 pixels, about 13.3 pixels a unit, and centred on x = 10.
    // Its left edge is therefore at x = -2, pixel column 240 at x = 16 and column 120 at x = 7.
    camera->orthographic = true;
    camera->orthographicSize = 6.0f;

    const Ref<WeaponLaser> laser = Fire<WeaponLaser>(mc_Laser, 3, Vector3(0.0f), 20.0f);
    ASSERT_TRUE(laser);
    StepFrames(2, 0.05);
    EXPECT_FLOAT_EQ(laser->CurrentLength(), 20.0f);
    EXPECT_FLOAT_EQ(laser->GetLinearFX()->LocalScale().z, 20.0f);
    EXPECT_THAT(laser->GetImpactFX()->Position(), Near(Vector3(20.0f, 0.0f, 0.0f)));
    const Color background = ScreenPixel(240, 150);
    EXPECT_THAT(ScreenPixel(240, 80), testing::Not(Shows(background))) << "the beam is drawn far along";
    KeepScreenshot("WeaponLaserOpen");

    const Entity opponent = Body({9.0f, 0.0f, 0.0f});
    StepFrames(3, 0.05);
    // The body's near surface is at 9 - 1 = 8, which is the length. The impact effect sits half a
    // unit before that, at 7.5.
    EXPECT_NEAR(laser->CurrentLength(), 8.0f, 1e-3f);
    EXPECT_THAT(laser->GetImpactFX()->Position(), Near(Vector3(7.5f, 0.0f, 0.0f), 1e-3f));
    // With a pierce period of 0 the laser may strike again on later frames, so the test fixes only
    // the lower bound.
    EXPECT_GE(Hits(opponent).size(), 1u);
    EXPECT_THAT(ScreenPixel(240, 80), Shows(background)) << "and not past the opponent";
    EXPECT_THAT(ScreenPixel(120, 80), testing::Not(Shows(background))) << "but short of it";
    KeepScreenshot("WeaponLaserAgainstOpponent");

    laser->ForceRevert();
    EXPECT_FLOAT_EQ(laser->GetLinearFX()->LocalScale().z, 1.0f) << "back at rest in the pool";
}

// The flame keeps burning until a press on the pad is released, and a timer then returns it. The
// early ForceRevert has to cancel that timer.
TEST_F(WeaponBulletTest, AFlameGoesOutOnceAndItsTimerDiesWithTheReturn)
{
    const int free = Template(mc_Flame)->Count();
    const Ref<WeaponFlamethrower> flame = Fire<WeaponFlamethrower>(mc_Flame, 4, Vector3(0.0f));
    ASSERT_TRUE(flame);
    StepFrames(1, 0.02);
    EXPECT_FALSE(flame->Extinguished());
    const Ref<UIToucher> toucher = SceneObject::Create("Pad")->AddComponent<UIToucher>();
    PointerEvent event;
    toucher->OnPointerDown(event);
    StepFrames(1, 0.02);
    toucher->OnPointerUp(event);
    StepFrames(1, 0.02);
    EXPECT_TRUE(flame->Extinguished());
    StepFrames(1, 0.02);

    // Given back before its timer: the timer must not give it back a second time, when it is lent again.
    flame->ForceRevert();
    EXPECT_EQ(Template(mc_Flame)->Count(), free);
    const Ref<WeaponFlamethrower> again = Fire<WeaponFlamethrower>(mc_Flame, 4, Vector3(0.0f));
    // The check below means something only for the same object, since a leftover timer would act
    // on that one.
    ASSERT_EQ(again, flame) << "the pool lends the same copy";
    // Half a second passes with the copy lent again. A timer surviving from the first lend would
    // show as a copy that is no longer lent.
    StepTo(FrameTime::NowPrecise() + 0.5, 0.02);
    EXPECT_TRUE(again->IsLent());
    EXPECT_EQ(Template(mc_Flame)->Count(), free - 1);
}

} // namespace
} // namespace Orvane::Tests
