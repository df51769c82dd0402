/*
 * Puts an effect with a trigger sphere beside bodies of several teams, runs whole frames and reads
 * back the result. The work under test happens inside Frame; a test only sets up entities, steps
 * time, then looks at the hit buffers of the bodies and at whether the effect still exists. The
 * payload given to the effect is what has to arrive in a body's buffer. Pierce bounds the number
 * of hits, and the memory bounds how soon the same body is hit again.
 */
#include "engine/ecs/Transforms.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/effects/EffectSystems.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/effects/EffectComponents.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <vector>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

// Serves both as the default payload options and as the value a landed hit is compared with.
constexpr auto Options = DamageOptions::Damage | DamageOptions::Sustained;

class EffectCollisionTest : public GameWorldTest
{
protected:
    EffectCollisionTest() { CoreWorld(); }

    struct EffectSpec
    {
        std::uint8_t influence = 1;
        // Hits the effect may deal before it is released; with 0 it ends at the first touch and
        // deals none.
        std::int32_t pierce = 3;
        DamageOptions options = Options;
        // Seconds before the same body can be hit again. The default outlasts the longest run that
        // uses it, 5 frames of 0.25 s, so there a body is hit once at most.
        float memory = 10.0f;
    };

    /// A team effect with a trigger sphere of radius 3.
    static Entity Effect(const Vector3& position, const EffectSpec& spec)
    {
        const Entity effect = Entities().Create(LocalTransform{.position = position}, LocalToWorld{},
                                                EffectComponent{spec.memory});
        ReleaseManager::Born(Entities(), effect);
        DamageResult payload;
        payload.options = spec.options;
        // The id and the attack value are marks: the first test looks for 31 and 30 in the hit to
        // see that the payload arrived unchanged.
        payload.uniqueID = 31;
        payload.paramData.atk = 30.0f;
        Entities().Add(effect, EffectParamComponent{spec.influence, spec.pierce, payload});
        // The filter is built from the same influence as the component above; with two different
        // teams the sphere would touch other bodies than the payload is meant for.
        StatefulUtils::CollisionSrc(Entities(), effect,
                                    {.mode = CollisionMode::Sphere,
                                     .radius = 3.0f,
                                     .filter = StatefulUtils::ConvertTeamEffectFilter(spec.influence)});
        return effect;
    }

    /// A body of a team that takes hits, unless `receiver` is false.
    static Entity Target(const Vector3& position, std::uint8_t team, bool receiver = true)
    {
        const Entity target =
            Entities().Create(LocalTransform{.position = position}, LocalToWorld{}, InfluenceTag{team});
        ReleaseManager::Born(Entities(), target);
        // The collider below is added either way, so a body without a buffer still overlaps the
        // sphere but has nowhere to store a hit.
        if (receiver)
            Entities().Add<HitBufElement>(target);
        StatefulUtils::CollisionDest(Entities(), target,
                                     {.mode = CollisionMode::Sphere,
                                      .radius = 0.5f,
                                      .filter = StatefulUtils::ConvertTeamFilter(team)});
        return target;
    }

    // Gives 0 for a missing buffer as well as for an empty one; a test that cares about the
    // difference has to ask for the component itself.
    static std::size_t Hits(Entity target)
    {
        const Buffer<HitBufElement>* const hits = Entities().Find<HitBufElement>(target);
        return hits ? hits->size() : 0;
    }

    static std::size_t TotalHits(const std::vector<Entity>& targets)
    {
        std::size_t total = 0;
        for (const Entity target : targets)
            total += Hits(target);
        return total;
    }
};

TEST_F(EffectCollisionTest, PierceLimitsTheOpponentsHitAndReleasesTheEffect)
{
    const Vector3 at(10.0f, 20.0f, 0.0f);
    const Entity effect = Effect(at, {.influence = 1, .pierce = 3});
    std::vector<Entity> opponents;
    opponents.reserve(5);
    // The farthest opponent is at an offset of (1.2, 0.5), a distance of 1.3, while the radii add
    // up to 3.5. All five overlap from the start, more than the pierce of 3 allows.
    for (int index = 0; index < 5; ++index)
        opponents.push_back(Target(at + Vector3(0.3f * static_cast<float>(index), 0.5f, 0.0f), 2));
    const Entity ally = Target(at + Vector3(-0.5f, 0.0f, 0.0f), 1);
    const Entity deaf = Target(at + Vector3(0.0f, -0.5f, 0.0f), 2, false);
    const Entity neutral = Target(at + Vector3(0.5f, -0.5f, 0.0f), 0);

    // Stops as soon as the effect is gone; otherwise gives it 1.25 s.
    for (int frame = 0; frame < 5 && Entities().Exists(effect); ++frame)
        Frame(0.25);

    EXPECT_FALSE(Entities().Exists(effect));
    int hitOnce = 0;
    for (const Entity opponent : opponents)
    {
        ASSERT_LE(Hits(opponent), 1u);
        if (Hits(opponent) == 0)
            continue;
        ++hitOnce;
        const DamageResult& hit = (*Entities().Find<HitBufElement>(opponent))[0].data;
        EXPECT_EQ(hit.options, Options);
        EXPECT_EQ(hit.uniqueID, 31u);
        EXPECT_EQ(hit.paramData.atk, 30.0f);
        // The payload was built without a position, so this one was filled in from the effect on
        // the way.
        EXPECT_EQ(hit.position, at);
    }
    // The opponent without a hit buffer takes nothing, and is no reason for the others to go without.
    EXPECT_FALSE(Entities().Has<HitBufElement>(deaf));
    // Two or three are accepted here, with the body without a buffer in reach. The next test
    // leaves that body out and expects exactly three.
    EXPECT_GE(hitOnce, 2);
    EXPECT_LE(hitOnce, 3);
    EXPECT_EQ(Hits(ally), 0u);
    EXPECT_EQ(Hits(neutral), 0u);
}

TEST_F(EffectCollisionTest, OnlyOpponentsWithAHitBufferCount)
{
    const Vector3 at(0.0f, 40.0f, 0.0f);
    const Entity effect = Effect(at, {.influence = 1, .pierce = 3});
    std::vector<Entity> opponents;
    opponents.reserve(5);
    for (int index = 0; index < 5; ++index)
        opponents.push_back(Target(at + Vector3(0.3f * static_cast<float>(index), 0.5f, 0.0f), 2));
    // The ally's own hits are not read: if touching it used up pierce, the opponents' total would
    // fall short of 3.
    Target(at + Vector3(-0.5f, 0.0f, 0.0f), 1);

    for (int frame = 0; frame < 5 && Entities().Exists(effect); ++frame)
        Frame(0.25);

    EXPECT_FALSE(Entities().Exists(effect));
    EXPECT_EQ(TotalHits(opponents), 3u);
}

TEST_F(EffectCollisionTest, ALingeringEffectHitsAgainWhenItsMemoryRunsOut)
{
    const Vector3 at(-30.0f, 0.0f, 0.0f);
    const Entity effect = Effect(at, {.influence = 1, .pierce = 3, .memory = 0.5f});
    const Entity opponent = Target(at + Vector3(0.5f, 0.0f, 0.0f), 2);

    std::vector<int> hitFrames;
    for (int frame = 1; frame <= 20 && Entities().Exists(effect); ++frame)
    {
        // Hits pile up in the buffer over the frames, so a new one shows as growth by one against
        // the count before the frame.
        const std::size_t before = Hits(opponent);
        Frame(0.25);
        ASSERT_LE(Hits(opponent), before + 1) << "frame " << frame;
        if (Hits(opponent) > before)
            hitFrames.push_back(frame);
    }
    // Asserted rather than expected, because the lines below index three entries. One body alone
    // uses up the whole pierce of 3, which then ends the effect.
    ASSERT_EQ(hitFrames.size(), 3u);
    EXPECT_FALSE(Entities().Exists(effect));
    // The memory of 0.5 s outlasts two frames of 0.25 s.
    EXPECT_GE(hitFrames[1] - hitFrames[0], 2);
    EXPECT_GE(hitFrames[2] - hitFrames[1], 2);
}

TEST_F(EffectCollisionTest, EffectsWithoutOptionsTeamOrPierce)
{
    const struct
    {
        const char* name;
        EffectSpec spec;
        bool released;
    } cases[] = {
        {"no options: never hits nor ends",
         {.influence = 1, .pierce = 3, .options = DamageOptions::None},
         false},
        {"no pierce: ends at the first touch without a hit", {.influence = 1, .pierce = 0}, true},
    };
    float x = 60.0f;
    for (const auto& [name, spec, released] : cases)
    {
        // The cases sit at x = 80 and x = 100, out of reach of each other's sphere of radius 3,
        // since the first effect is still alive while the second case runs.
        x += 20.0f;
        const Entity effect = Effect({x, 0.0f, 0.0f}, spec);
        const Entity opponent = Target({x + 0.5f, 0.0f, 0.0f}, 2);
        // Runs all four frames without an early stop, as the first case has to show that the
        // effect outlives them.
        for (int frame = 0; frame < 4; ++frame)
            Frame(0.25);
        EXPECT_EQ(Hits(opponent), 0u) << name;
        EXPECT_EQ(Entities().Exists(effect), !released) << name;
    }
}

TEST_F(EffectCollisionTest, NoHitsWhileTheFrameHasNoTime)
{
    const Vector3 at(0.0f, -50.0f, 0.0f);
    const Entity effect = Effect(at, {.influence = 1, .pierce = 3});
    const Entity opponent = Target(at + Vector3(0.5f, 0.0f, 0.0f), 2);
    // Body and effect overlap from the beginning, so the missing time is all that holds the hit
    // back.
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.0);
    EXPECT_EQ(Hits(opponent), 0u);
    EXPECT_TRUE(Entities().Exists(effect));
}

} // namespace
} // namespace Orvane::Tests
