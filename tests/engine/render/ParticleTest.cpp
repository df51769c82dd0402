/*
 * Steps particle systems and trails through chosen lengths of time and checks how many particles
 * or positions remain and which pixels they cover. Emitter builds a quiet system whose particles
 * neither move nor change, and the tests then alter just the settings they study before calling
 * Play. StepFrames takes a number of frames and the seconds for each, so ages, cycles and
 * distances can be worked out exactly. A step of zero seconds draws the current state without
 * ageing it.
 */
#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/RenderTest.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

class ParticleTest : public RenderTest
{
protected:
    /// A system at (x, y) that emits nothing by itself, whose particles stand still for a second.
    static Ref<ParticleSystem> Emitter(float x, float y)
    {
        const Ref<SceneObject> object = SceneObject::Create("Sparks");
        object->GetTransform().SetPosition({x, y, 0.0f});
        const Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->emissionRate = 0.0f;
        system->startSpeed = 0.0f;
        system->startLifetime = 1.0f;
        // Equal start and end values keep a particle the same throughout its life, unless a test
        // changes one of them.
        system->startSize = 40.0f;
        system->endSize = 40.0f;
        system->startColor = Color::Red;
        system->endColor = Color::Red;
        // It began to play as it was added.
        system->Stop();
        return system;
    }

    Ref<Camera> m_Camera = PixelCamera();
};

TEST_F(ParticleTest, APlayedSystemDrawsItsParticlesAndAClearedOneNothing)
{
    const Ref<ParticleSystem> system = Emitter(50, 50);
    system->burstCount = 3;
    StepFrames();
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Black)) << "nothing plays before Play";

    system->Play();
    StepFrames();
    KeepScreenshot("ParticlesPlayed");
    EXPECT_EQ(system->ParticleCount(), 3);
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Red));
    EXPECT_THAT(ScreenPixel(50, 80), Shows(Color::Black)) << "a particle is a disc, not its square";
    // Inside the 40 wide square, which reaches to 70, but about 25 from the centre and so outside
    // the disc's radius of 20.
    EXPECT_THAT(ScreenPixel(68, 68), Shows(Color::Black));

    system->Clear();
    StepFrames();
    KeepScreenshot("ParticlesCleared");
    // Clearing must not set off the burst again either, or the count would be back at 3.
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Black));
    EXPECT_TRUE(system->IsEmitting()) << "clearing leaves emission as it is";
}

TEST_F(ParticleTest, EmissionFollowsTheRateTheCycleAndTheLifetime)
{
    // At 8 per second, 8 frames of 0.125 s emit 8 particles. Without looping, the cycle of 0.5 s
    // ends after 4. A burst of 4 at 0, 0.5 and 1 s adds 12 to the 8 and makes 20. The last case
    // stops at its limit of 3.
    const struct
    {
        bool looping;
        int burst;
        int maxParticles;
        int countAfterOneSecond;
        bool emittingAfterOneSecond;
    } cases[] = {{true, 0, 1000, 8, true},
                 {false, 0, 1000, 4, false},
                 {true, 4, 1000, 20, true},
                 {true, 0, 3, 3, true}};
    for (const auto& [looping, burst, maxParticles, count, emitting] : cases)
    {
        const Ref<ParticleSystem> system = Emitter(50, 50);
        system->emissionRate = 8.0f;
        system->duration = 0.5f;
        system->looping = looping;
        system->burstCount = burst;
        system->maxParticles = maxParticles;
        // Slightly over a second, so that no particle dies before the count is taken.
        system->startLifetime = 1.05f;
        system->Play();
        StepFrames(8, 0.125);
        EXPECT_EQ(system->ParticleCount(), count) << "looping " << looping << ", burst " << burst;
        EXPECT_EQ(system->IsEmitting(), emitting) << "looping " << looping << ", burst " << burst;

        system->Stop();
        // 9 * 0.125 = 1.125 s, longer than the lifetime of 1.05 s, so even the youngest particle
        // is gone.
        StepFrames(9, 0.125);
        EXPECT_EQ(system->ParticleCount(), 0) << "stopped systems keep none beyond their lifetime";
        EXPECT_FALSE(system->IsAlive());
        DestroyNow(&system->Owner());
    }
}

TEST_F(ParticleTest, ACycleFarShorterThanAFrameEmitsWithinTheLimitAndLetsTheFrameEnd)
{
    const Ref<ParticleSystem> system = Emitter(50, 50);
    // A frame of 1000 s holds about 1e12 such cycles. Going through them one by one would stall
    // the frame, and an infinite rate gives no finite number to emit, so maxParticles has to bound
    // the work.
    system->duration = 1e-9f;
    system->burstCount = 1;
    system->emissionRate = std::numeric_limits<float>::infinity();
    system->maxParticles = 100;
    system->Play();
    StepFrames(1, 1000.0);
    EXPECT_EQ(system->ParticleCount(), 100);
    EXPECT_TRUE(system->IsEmitting());
}

TEST_F(ParticleTest, ParticlesShrinkAndChangeColourOverTheirLives)
{
    const Ref<ParticleSystem> system = Emitter(50, 50);
    system->burstCount = 1;
    system->startSize = 40.0f;
    system->endSize = 0.0f;
    system->endColor = Color::Blue;
    system->Play();
    // Draws the particle at age zero, before size and colour begin to change.
    StepFrames(1, 0.0);
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Red));
    EXPECT_NE(ScreenPixel(50, 64).r, 0.0f) << "the disc is 40 wide at its birth";

    StepFrames(1, 0.5);
    KeepScreenshot("ParticleHalfLife");
    EXPECT_THAT(ScreenPixel(50, 50), Shows({0.5f, 0.0f, 0.5f}));
    // At half the lifetime the radius is 10, and this pixel lies about 14 from the centre; at
    // birth the radius of 20 covered it.
    EXPECT_THAT(ScreenPixel(50, 64), Shows(Color::Black)) << "and 20 wide half way";

    // The age now equals the lifetime of one second, at which a particle is already removed.
    StepFrames(1, 0.5);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleTest, ParticlesFlyAlongTheEmittersForwardAxisWithinTheCone)
{
    const Ref<ParticleSystem> system = Emitter(20, 50);
    // A yaw of 90 degrees turns the forward axis from z to x, so the flight can be seen across the
    // screen.
    system->GetTransform().SetRotation(FromEuler(0.0f, 90.0f, 0.0f));
    system->startSpeed = 60.0f;
    system->startSize = 10.0f;
    system->endSize = 10.0f;
    system->coneAngle = 0.0f;
    system->burstCount = 1;
    system->Play();
    StepFrames(1, 0.0);
    EXPECT_THAT(ScreenPixel(20, 50), Shows(Color::Red));
    StepFrames(1, 0.5);
    EXPECT_THAT(ScreenPixel(20, 50), Shows(Color::Black));
    // 60 units per second for 0.5 s carry the particle 30 units, from x = 20 to 50.
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Red));

    // Clear removes the living particles and Stop ends the run, so the next Play starts afresh
    // with the new burst.
    system->Clear();
    system->Stop();
    system->coneAngle = 30.0f;
    system->burstCount = 200;
    system->startSpeed = 1.0f;
    system->startLifetime = 2.0f;
    system->Play();
    StepFrames(1, 1.0);
    // The box holds the emitter, every particle, and the size of one all round.
    const Bounds bounds = system->WorldBounds();
    // Along x the box runs from the emitter at 20 to the farthest particle at 21, widened by 10 on
    // both sides: 10 to 31, with centre 20.5 and half-width 10.5.
    EXPECT_NEAR(bounds.extents.x, 10.5f, 1e-3f) << "no particle flies farther than its speed";
    EXPECT_NEAR(bounds.center.x, 20.5f, 1e-3f);
    for (const float across : {bounds.extents.y, bounds.extents.z})
    {
        // The cone's 30 degrees are measured from its axis, so a particle strays at most sin(30) =
        // 0.5 sideways, for a half-width of up to 10.5. With 200 particles the spread should come
        // close to that.
        EXPECT_GT(across, 10.4f) << "directions spread out";
        EXPECT_LT(across, 10.5f + 1e-3f) << "but not beyond the cone";
    }
}

class TrailTest : public RenderTest
{
protected:
    Ref<Camera> m_Camera = PixelCamera();
};

TEST_F(TrailTest, ATrailFollowsItsObjectAgesAwayAndClears)
{
    const Ref<SceneObject> object = SceneObject::Create("Comet");
    object->GetTransform().SetPosition({20.0f, 50.0f, 0.0f});
    const Ref<TrailRenderer> trail = object->AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->minVertexDistance = 1.0f;
    trail->startWidth = 10.0f;
    trail->endWidth = 10.0f;
    trail->startColor = Color::Green;
    trail->endColor = Color::Green;
    // Seven stops from x = 20 to 80. Each is 10 apart, beyond minVertexDistance, and all are laid
    // within the trail's time of one second, so none is dropped yet.
    for (int step = 0; step <= 6; ++step)
    {
        object->GetTransform().SetPosition({20.0f + step * 10.0f, 50.0f, 0.0f});
        StepFrames(1, 0.1);
    }
    KeepScreenshot("Trail");
    EXPECT_EQ(trail->PositionCount(), 7);
    EXPECT_THAT(ScreenPixel(25, 50), Shows(Color::Green));
    EXPECT_THAT(ScreenPixel(75, 50), Shows(Color::Green));
    // The band reaches 5 to either side of y = 50.
    EXPECT_THAT(ScreenPixel(50, 58), Shows(Color::Black)) << "the band is 10 wide";
    EXPECT_THAT(ScreenPixel(90, 50), Shows(Color::Black)) << "and ends at the object";

    StepFrames(1, 1.05);
    EXPECT_EQ(trail->PositionCount(), 1) << "places older than a second are gone, and the object's is taken";
    EXPECT_THAT(ScreenPixel(25, 50), Shows(Color::Black));
    // A single position makes no band, so nothing is drawn even right beside the object.
    EXPECT_THAT(ScreenPixel(78, 50), Shows(Color::Black));

    // Together with the place taken at x = 80 this gives two positions, and the band between them
    // covers x = 70.
    object->GetTransform().SetPosition({60.0f, 50.0f, 0.0f});
    StepFrames(1, 0.1);
    EXPECT_THAT(ScreenPixel(70, 50), Shows(Color::Green));
    trail->Clear();
    // No time passes here, so the band must vanish through Clear and not through age.
    StepFrames(1, 0.0);
    KeepScreenshot("TrailCleared");
    EXPECT_EQ(trail->PositionCount(), 1) << "only the object's own place is taken again";
    EXPECT_THAT(ScreenPixel(70, 50), Shows(Color::Black));
}

} // namespace
} // namespace Orvane::Tests
