/*
 * Checks what sets the weapon kinds apart, such as a delayed return, a bounce, a curve, a fade or
 * linked beams, and then that lending and returning leaves the pool's count unchanged. In the
 * first fixture the templates carry the settings of a kind while five shared bullet rows carry
 * speed, collider and strike budget. Fire joins the two and hands over a target where a kind needs
 * one. Time advances only by stepped frames, so the expected values follow from frame count times
 * frame length.
 */
#include "game/weapons/WeaponBeams.h"
#include "game/weapons/WeaponBullets.h"
#include "kernel/ui/input/UIToucher.h"
#include "tests/game/weapons/WeaponWorldTest.h"
#include "tests/support/Near.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

// Effect ids of the templates. The enum is unscoped so that its values convert to the int that the
// pool functions take.
enum Kind : int
{
    Delayed = 20,
    Trailing = 21,
    Missile = 22,
    Frisbee = 23,
    Curved = 24,
    Pulse = 25,
    Lineation = 26,
    Cluster = 27,
};

class WeaponKindsTest : public WeaponWorldTest
{
protected:
    /// Row 1 strikes once with a small sphere at speed 10; row 2 strikes every body within 3 at once and
    /// stands still; row 3 strikes twice; row 4 never strikes; row 5 is a laser's ray.
    void SetUp() override
    {
        // Rows and templates pair freely: a test about movement or drawing takes row 4 and has no
        // strike to end its bullet early. The delayed template returns 0.5 s after its end, while
        // the trailing one lives 0.5 s and has a delay of 10 s.
        Install(
            {R"("id": 1, "impact": 1, "pierce": 1, "colliderMode": 2, "sphereRadius": 0.5, "moveSpeed": 10,
                    "piercePeriod": 0)",
             R"("id": 2, "impact": 2, "pierce": 5, "colliderMode": 2, "sphereRadius": 3, "moveSpeed": 0,
                    "piercePeriod": 100)",
             R"("id": 3, "impact": 1, "pierce": 2, "colliderMode": 2, "sphereRadius": 0.5, "moveSpeed": 10,
                    "piercePeriod": 0)",
             R"("id": 4, "impact": 0, "moveSpeed": 10)",
             R"("id": 5, "impact": 1, "pierce": 1000, "colliderMode": 1, "rayAdvance": 1, "moveSpeed": 6000,
                    "piercePeriod": 0)"},
            {{Delayed, "Delayed", R"({"components": [{"$type": "WeaponBullet", "delayRevert": true,
                      "delayRevertTime": 0.5, "renderNode": "#body"}], "children": [{"name": "Body", "id": "body"}]})"},
             {Trailing, "Trailing", R"({"components": [{"$type": "WeaponTrailing", "liveTime": 0.5,
                      "delayRevert": true, "delayRevertTime": 10, "renderNode": "#body"}],
                      "children": [{"name": "Body", "id": "body"}]})"},
             {Missile, "Missile", R"({"components": [{"$type": "WeaponMissile", "autoFindTarget": false}]})"},
             {Frisbee, "Frisbee", R"({"components": [{"$type": "WeaponPopupFrisbee", "radius": 3}]})"},
             {Curved, "Curved", R"({"components": [{"$type": "WeaponCurvedBeam", "curvePoints": 3,
                      "curveHeight": 1}, {"$type": "LineRenderer"}]})"},
             {Pulse, "Pulse", R"({"components": [{"$type": "WeaponPulsewave", "fadeOutInterval": 200,
                      "fadeOutSpeed": 1}, {"$type": "MeshRenderer"}]})"},
             {Lineation, "Lineation",
              R"({"components": [{"$type": "WeaponLineation", "delayRevert": false}]})"},
             {Cluster, "Cluster", R"({"components": [{"$type": "WeaponClusterLaser", "viewport": false,
                  "attackRadius": 10, "attackPeriod": 0.5, "lasers": ["#a", "#b", "#c"],
                  "linearNode": {"linearFX": "#beam", "impactFX": "#impact"}}],
                  "children": [{"name": "Beam", "id": "beam"}, {"name": "Impact", "id": "impact"},
                               {"name": "A", "id": "a", "components": [{"$type": "EntityScaleTracker"}]},
                               {"name": "B", "id": "b", "components": [{"$type": "EntityScaleTracker"}]},
                               {"name": "C", "id": "c", "components": [{"$type": "EntityScaleTracker"}]}]})"}});
    }

    // Lends and configures a copy as the pool hands it out. The range of 1000 is far beyond the
    // flights here, so distance does not end them. The target is set before RefreshConfig and
    // stays null for kinds that need none.
    template <class Kind>
    static Ref<Kind> Fire(int effect, int bulletID, const Vector3& position,
                          const Quaternion& rotation = AlongX(),
                          const TargetElement& target = TargetElement::Null)
    {
        return Borrow<Kind>(effect, position, rotation, [&](Kind& bullet) {
            bullet.Signature(bulletID, 7, 555);
            bullet.SetFilter(StatefulUtils::TeamAEffect);
            bullet.SetDistance(1000.0f);
            bullet.SetTargetData(target);
            bullet.RefreshConfig();
        });
    }
};

// The single hit of row 1 ends the bullet: its render node is switched off at once, but the copy
// stays lent and moving for another 0.5 s.
TEST_F(WeaponKindsTest, AnEndedBulletFliesOnUnseenUntilItsDelayIsOver)
{
    Body({3.0f, 0.0f, 0.0f});
    StepFrames(3, 0.05);
    const Ref<WeaponBullet> bullet = Fire<WeaponBullet>(Delayed, 1, Vector3(0.0f));
    const Ref<Transform> body = bullet->m_RenderNode;
    ASSERT_TRUE(body);
    ASSERT_TRUE(StepUntil([&] { return bullet->Pierce() == 1; }, 0.05));
    EXPECT_FALSE(body->Owner().IsActiveSelf()) << "ended at its last hit";
    const float x = bullet->GetTransform().Position().x;
    // Nine frames make 0.45 s, short of the delay, and at speed 10 carry the bullet about 4.5
    // units. Two more bring it to 0.55 s, past the delay.
    StepFrames(9, 0.05);
    EXPECT_TRUE(bullet->IsLent()) << "0.45 s after the end";
    EXPECT_GT(bullet->GetTransform().Position().x, x + 4.0f) << "and still flying";
    StepFrames(2, 0.05);
    EXPECT_FALSE(bullet->IsLent());
}

// Row 4 never strikes, so no budget can be spent. When the live time runs out the body is hidden
// and the clock restarts, but the copy is not returned.
TEST_F(WeaponKindsTest, ABlastBulletWhoseLifeEndsEndsAgainAndKeepsFlying)
{
    const Ref<WeaponTrailing> bullet = Fire<WeaponTrailing>(Trailing, 4, Vector3(0.0f));
    // Eleven frames make 0.55 s, just past the live time of 0.5 s. Without the restart Time would
    // read at least 0.5.
    StepFrames(11, 0.05);
    EXPECT_TRUE(bullet->IsLent());
    EXPECT_FALSE(bullet->m_RenderNode->Owner().IsActiveSelf());
    EXPECT_LT(bullet->Time(), 0.5f) << "its time started over";
    // Another second covers two more live times. The whole run of 1.55 s stays below the revert
    // delay of 10 s and, at speed 10, far inside the range.
    StepFrames(20, 0.05);
    EXPECT_TRUE(bullet->IsLent()) << "by range or by a spent budget only";
}

// The limit lies between 2.9 and 3.1 and is measured to the target's centre. At 3.1 the body's
// surface is only 2.1 away, inside the blast radius of 3, so a missing hit means that the missile
// did not detonate.
TEST_F(WeaponKindsTest, AMissileDetonatesWithinItsDistanceWithoutItsRay)
{
    const struct
    {
        float distance;
        bool strikes;
    } cases[] = {{2.9f, true}, {3.1f, false}};
    for (const auto& [distance, strikes] : cases)
    {
        // The cases stand at z = 145 and z = 155. The gap of 10 keeps the first case's body, which
        // stays in the world, out of reach of the second blast.
        const Vector3 place{0.0f, 0.0f, 50.0f * distance};
        const Entity target = Body(place + Vector3(distance, 0.0f, 0.0f));
        StepFrames(3, 0.05);
        const Ref<WeaponMissile> missile =
            Fire<WeaponMissile>(Missile, 2, place, AlongX(), {.uniqueID = 1, .entity = target});
        StepFrames(2, 0.05);
        EXPECT_EQ(Hits(target).empty(), !strikes) << distance;
        missile->ForceRevert();
    }
}

// Row 3 allows two strikes, so the frisbee is still in flight after the first. With no other
// opponent in the world it turns back from the wall it met head on: forward goes from +z to -z.
TEST_F(WeaponKindsTest, AFrisbeeBouncesOffWhatItStruckWhenNothingElseIsNear)
{
    const Entity wall = Body({0.0f, 0.0f, 3.0f});
    StepFrames(3, 0.05);
    const Ref<WeaponPopupFrisbee> frisbee =
        Fire<WeaponPopupFrisbee>(Frisbee, 3, Vector3(0.0f), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return frisbee->Pierce() == 1; }, 0.05));
    EXPECT_EQ(Hits(wall).size(), 1u);
    EXPECT_THAT(frisbee->GetTransform().Forward(), Near(Vector3(0.0f, 0.0f, -1.0f), 1e-3f));
}

// The three points are the start, the middle and the target. The middle lies at x = 5, raised by
// the curve height of 1, and the last is the target's centre at 10, not its surface at 9.
TEST_F(WeaponKindsTest, ACurvedBeamArchesUpToItsTarget)
{
    const Entity target = Body({10.0f, 0.0f, 0.0f});
    const Ref<WeaponCurvedBeam> beam = Fire<WeaponCurvedBeam>(
        Curved, 4, Vector3(0.0f), Quaternion(1, 0, 0, 0), {.uniqueID = 1, .entity = target});
    StepFrames(1, 0.05);
    const std::vector<Vector3>& points = beam->m_Renderer->points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_THAT(points[0], Near(Vector3(0.0f)));
    EXPECT_THAT(points[1], Near(Vector3(5.0f, 1.0f, 0.0f)));
    EXPECT_THAT(points[2], Near(Vector3(10.0f, 0.0f, 0.0f)));
}

// The wave has scale 0 when lent and grows frame by frame. Nine frames of 0.02 s reach 180 ms,
// before the fade interval of 200 ms, and three more reach 240 ms, when the tint's alpha must have
// dropped.
TEST_F(WeaponKindsTest, APulseWaveGrowsAndFadesFromItsIntervalOn)
{
    const Ref<WeaponPulsewave> pulse = Fire<WeaponPulsewave>(Pulse, 4, Vector3(0.0f));
    EXPECT_EQ(pulse->GetTransform().LocalScale(), Vector3(0.0f));
    StepFrames(9, 0.02);
    EXPECT_GT(pulse->GetTransform().LocalScale().x, 0.0f);
    const Color before = pulse->m_Renderer->properties.GetColor(PropertyID("_TintColor"));
    EXPECT_EQ(before, Color::White) << "no fading before 200 ms";
    StepFrames(3, 0.02);
    EXPECT_LT(pulse->m_Renderer->properties.GetColor(PropertyID("_TintColor")).a, 1.0f);
    pulse->ForceRevert();
    // Frames go on after the return, so that work the wave left behind would run while it lies in
    // the pool.
    StepFrames(20, 0.02);
}

// The pad is already pressed when the line is lent. The line is still out after the frame of the
// release and is returned in the one after it, even with delayRevert off.
TEST_F(WeaponKindsTest, ALineWithoutDelayGoesBackTheFrameAfterTheRelease)
{
    const Ref<UIToucher> toucher = SceneObject::Create("Pad")->AddComponent<UIToucher>();
    PointerEvent event;
    toucher->OnPointerDown(event);
    const Ref<WeaponLineation> line = Fire<WeaponLineation>(Lineation, 4, Vector3(0.0f));
    StepFrames(2, 0.05);
    toucher->OnPointerUp(event);
    StepFrames(1, 0.05);
    EXPECT_TRUE(line->IsLent()) << "the frame of the release";
    StepFrames(1, 0.05);
    EXPECT_FALSE(line->IsLent());
}

// The main beam runs along x and stops at the body at 9. The other four bodies stand 4 units off
// its axis with radius 1, so the ray misses them, yet they are within the attack radius of 10
// around its end.
TEST_F(WeaponKindsTest, AClusterLaserLinksItsIdleBeamsToTheNextTargetsNearItsEnd)
{
    const Entity main = Body({9.0f, 0.0f, 0.0f});
    const Entity tracked = Body({7.5f, 0.0f, 4.0f});
    const Entity candidates[] = {Body({7.5f, 4.0f, 0.0f}), Body({7.5f, -4.0f, 0.0f}),
                                 Body({7.5f, 0.0f, -4.0f})};
    StepFrames(3, 0.05);
    const Ref<WeaponClusterLaser> laser =
        Borrow<WeaponClusterLaser>(Cluster, Vector3(0.0f), AlongX(), [](WeaponClusterLaser& lent) {
            lent.Signature(5, 7, 555);
            lent.SetDistance(20.0f);
            lent.RefreshConfig();
        });
    ASSERT_TRUE(laser);
    ASSERT_EQ(laser->m_Lasers.size(), 3u);
    // One beam gets its target before the first frame, so only the other two are idle when the
    // laser looks for links.
    laser->m_Lasers[0]->Track(tracked);
    StepFrames(2, 0.05);

    Entity targets[3];
    // IsIdle also hands out the beam's target through its second argument. The large range of 1000
    // keeps distance from making a linked beam count as idle.
    for (int index = 0; index < 3; ++index)
        EXPECT_FALSE(laser->m_Lasers[static_cast<std::size_t>(index)]->IsIdle(1000.0f, targets[index]))
            << index;
    EXPECT_EQ(targets[0], tracked) << "a beam in range keeps its target";
    // The three candidates are equally far from the beam's end, so the choice of two is left open.
    // The test asks only that they are candidates and differ.
    for (const Entity target : {targets[1], targets[2]})
    {
        EXPECT_NE(target, main);
        EXPECT_NE(target, tracked);
        EXPECT_TRUE(std::ranges::find(candidates, target) != std::end(candidates));
    }
    EXPECT_NE(targets[1], targets[2]);
    EXPECT_EQ(laser->Targets().size(), 3u);
    // Two frames with a pierce period of 0 give two hits. They cover 0.1 s, less than the attack
    // period of 0.5 s.
    EXPECT_EQ(Hits(main).size(), 2u) << "the main beam strikes every frame; the linked ones do not";
    for (const Entity candidate : candidates)
        EXPECT_TRUE(Hits(candidate).empty());
}

// LocatePosition moves each axis by the step times its direction and then turns the direction at a
// bound. From 4.5 the step of 0.5 down gives z = 4, below the limit of 5; that position is
// returned as it is, and only the next step goes upward.
TEST_F(WeaponKindsTest, APopupBulletTurnsAtTheEdgeOfItsDepthRange)
{
    WeaponBulletPopupBase::Boundary boundary{.rebound = true, .boundaryZ = {5.0f, 200.0f}};
    boundary.Initialize();
    // Directions and bounds are set after Initialize, so that the values given here are the ones
    // in force.
    boundary.m_DirectionZ = -1;
    boundary.m_BoundaryX = {-100.0f, 100.0f};
    boundary.m_BoundaryY = {-100.0f, 100.0f};
    const Vector3 next = boundary.LocatePosition({0.0f, 0.0f, 4.5f}, 0.5f);
    EXPECT_THAT(next, Near(Vector3(0.5f, 0.5f, 4.0f)));
    EXPECT_EQ(boundary.m_DirectionZ, 1);
    EXPECT_EQ(boundary.m_DirectionX, 1);
}

/// Every kind, each on a template of its own from id 30 on.
constexpr std::string_view mc_Kinds[] = {
    "WeaponBullet",       "WeaponProjectile",   "WeaponAcceleratedBullet",
    "WeaponBeamBall",     "WeaponTrailing",     "WeaponGuideBullet",
    "WeaponMissile",      "WeaponHoverMissile", "WeaponPopupBullet",
    "WeaponPopupFrisbee", "WeaponLaser",        "WeaponClusterLaser",
    "WeaponCurvedBeam",   "WeaponFlamethrower", "WeaponLineation",
    "WeaponPulsewave"};

// Has no SetUp of its own, as its test installs a pool with one template for each kind.
class WeaponRoundsTest : public WeaponWorldTest
{
};

// The sixteen kinds each go out and back a thousand times on a pool of one copy, so a single
// return lost or counted twice shows in the free count.
TEST_F(WeaponRoundsTest, AThousandRoundsOfEveryKindLeaveThePoolAsItWas)
{
    std::vector<Effect> effects;
    // Each template holds the bare component without nodes or settings, so the kinds must also get
    // through a lend, a frame and a return on their defaults. Doubled braces are how fmt prints a
    // single one.
    for (std::size_t index = 0; index < std::size(mc_Kinds); ++index)
        effects.push_back({30 + static_cast<int>(index), std::string(mc_Kinds[index]),
                           fmt::format(R"({{"components": [{{"$type": "{}"}}]}})", mc_Kinds[index])});
    InstallEffects(effects, {R"("id": 1, "impact": 1, "pierce": 1, "colliderMode": 2, "sphereRadius": 0.5)"});
    for (const Effect& effect : effects)
    {
        const int free = Template(effect.id)->Count();
        for (int round = 0; round < 1000; ++round)
        {
            const Ref<WeaponBulletBase> bullet =
                Borrow<WeaponBulletBase>(effect.id, Vector3(0.0f), AlongX(), [](WeaponBulletBase& lent) {
                    lent.Signature(1, 7, 555);
                    lent.SetDistance(100.0f);
                    lent.RefreshConfig();
                });
            ASSERT_TRUE(bullet) << effect.name;
            // Rounds 0, 250, 500 and 750 run a frame while lent. The others return the copy before
            // any frame has passed.
            if (round % 250 == 0)
                StepFrames(1, 0.05);
            bullet->ForceRevert();
            // The second call must do nothing; otherwise the free count would end above its start.
            bullet->ForceRevert();
        }
        EXPECT_EQ(Template(effect.id)->Count(), free) << effect.name;
    }
}

} // namespace
} // namespace Orvane::Tests
