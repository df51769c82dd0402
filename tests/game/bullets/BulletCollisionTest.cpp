/*
 * Checks who a bullet strikes, how often, and when it ends or turns. The tests place entities with
 * Bullet, Body and Wall, advance them with Step and then read m_Hits and m_Effects, into which
 * Step gathers what the world's buffers hold after each frame. The first four tests build
 * motionless bullets that overlap their targets from the start, so contact needs no flight. The
 * last two borrow moving bullets from EntityBulletPool and depend on the two table rows that the
 * constructor installs before it creates the world.
 */
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "game/bullets/BulletCollisionSystems.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/combat/DamageManager.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HitManager.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/AttributeSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/combat/HealthComponent.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/field/NeutralityTag.h"
#include "kernel/data/DataSOManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/Near.h"

#include <fmt/format.h>

#include <algorithm>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

class BulletCollisionTest : public GameWorldTest
{
protected:
    // Row 1 is a plain bullet that deals 10 and strikes once. Row 2 rebounds and has two bounces.
    // The expected health and the number of walls in the last two tests follow from these rows, so
    // change them together.
    BulletCollisionTest()
    {
        // Fills the `$type` of both rows through the index {0}. The doubled braces in the text are
        // how fmt writes a literal brace.
        const std::string none = TypeOf<BulletNoneData>().fullName;
        TestTables()
            .Table<AttributeSOConfig>("[{}]")
            .Table<BulletSOConfig>(fmt::format(R"([
                {{"$type": "{0}", "id": 1, "colliderMode": "Sphere", "sphereRadius": 0.25, "moveSpeed": 6,
                  "atk": 10, "increase": 0, "crit": 0, "pierce": 1, "hitEffect": 0}},
                {{"$type": "{0}", "id": 2, "colliderMode": "Sphere", "sphereRadius": 0.25, "moveSpeed": 6,
                  "rebound": true, "bounce": 2, "collisionBufDuration": 0.5, "pierce": 1}}])",
                                               none))
            .Install(m_Content.Path());
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        EXPECT_NE(DataSOManager::Get<BulletSOConfig>(), nullptr);
    }

    // The pool is reached through static calls rather than through the fixture, so its templates
    // are cleared here and not left to the next test.
    ~BulletCollisionTest() override { EntityBulletPool::ClearTemplates(); }

    // The tests set these fields with designated initialisers, which C++ accepts only in the order
    // of declaration, so moving a field can break the calls.
    struct BulletSpec
    {
        std::uint8_t influence = 1;
        std::int32_t pierce = 2;
        std::int32_t bounce = 0;
        bool rebound = false;
        std::int32_t hitEffectID = 7;
        DamageOptions options = DamageOptions::Damage;
        // Seconds for which a struck target is remembered. The tests that keep this default step
        // for about a second, so in them a lasting contact counts once.
        float memory = 10.0f;
        bool trigger = false;
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    /// A bullet that stands still, with a sphere of radius 1.
    static Entity Bullet(const Vector3& position, const BulletSpec& spec)
    {
        const LocalTransform local{position, spec.rotation, 1.0f};
        const Entity bullet = Entities().Create(local, LocalToWorld{local.ToMatrix()}, BulletTag{},
                                                BulletCommonComponent{spec.rebound, spec.memory});
        DamageResult record;
        record.options = spec.options;
        record.uniqueID = 41;
        // A place where no bullet stands. A hit that passed the record's position on unchanged
        // would show up in the comparison with the bullet's own place.
        record.position = Vector3(-100.0f);
        Entities().Add(
            bullet, BulletParamComponent{spec.influence, spec.hitEffectID, spec.pierce, spec.bounce, record});
        // The filter comes from the bullet's team and has to match the one that Body derives from
        // its own team, or the two would never meet.
        StatefulUtils::CollisionSrc(Entities(), bullet,
                                    {.mode = CollisionMode::Sphere,
                                     .radius = 1.0f,
                                     .filter = StatefulUtils::ConvertTeamEffectFilter(spec.influence)},
                                    spec.trigger ? 1 : 0);
        return bullet;
    }

    /// A solid body of a team, that takes hits unless `receiver` is false.
    static Entity Body(const Vector3& position, std::uint8_t team, bool receiver = true, bool trigger = false)
    {
        const LocalTransform local{position, Quaternion(), 1.0f};
        const Entity body = Entities().Create(local, LocalToWorld{local.ToMatrix()}, InfluenceTag{team});
        ReleaseManager::Born(Entities(), body);
        // Step collects hits from this buffer only. A body without it reads as zero hits whatever
        // touches it, so a test that expects zero from an ignored body should leave it in.
        if (receiver)
            Entities().Add<HitBufElement>(body);
        StatefulUtils::CollisionDest(
            Entities(), body,
            {.mode = CollisionMode::Sphere, .radius = 0.5f, .filter = StatefulUtils::ConvertTeamFilter(team)},
            trigger ? 1 : 0);
        return body;
    }

    /// A neutral box of 1 by 4 by 4, optionally of a team too.
    static Entity Wall(const Vector3& position, std::uint8_t team = 0)
    {
        const LocalTransform local{position, Quaternion(), 1.0f};
        const Entity wall = Entities().Create(local, LocalToWorld{local.ToMatrix()}, NeutralityTag{});
        // A wall with a team could take hits like a body. That gives a count of zero its meaning:
        // the wall was treated as neutral, not merely unable to record a strike.
        if (team != 0)
        {
            Entities().Add(wall, InfluenceTag{team});
            Entities().Add<HitBufElement>(wall);
        }
        StatefulUtils::CollisionDest(Entities(), wall,
                                     {.mode = CollisionMode::Box,
                                      .size = Vector3(1.0f, 4.0f, 4.0f),
                                      .filter = StatefulUtils::Neutrality},
                                     0);
        return wall;
    }

    /// Whether the bullet is still in play; a destroyed one may linger until its collider is freed.
    static bool Alive(Entity entity)
    {
        return Entities().Exists(entity) && Entities().Has<BulletParamComponent>(entity);
    }

    /// The hits that reached a body so far; the hit systems drain them once they have seen them.
    std::size_t Hits(Entity body) const
    {
        // Looks the body up without inserting, since a body that was never struck has no entry and
        // must read as zero.
        const auto found = m_Hits.find(body.index);
        return found == m_Hits.end() ? 0 : found->second.size();
    }

    // `at` throws for a body without an entry, so the callers check Hits first.
    const std::vector<DamageResult>& HitsOf(Entity body) const { return m_Hits.at(body.index); }

    /// One frame, collecting the hits and hit effects that it delivers. The hits are taken from the buffers
    /// unless the hit systems are to see them.
    void Step(double seconds = 0.25, bool keepHits = false)
    {
        // The frame runs first, so what is collected below includes the hits of this very step.
        Frame(seconds);
        Query<HitBufElement>(Entities()).ForEach([&](Entity entity, Buffer<HitBufElement>& hits) {
            for (const HitBufElement& hit : hits)
                m_Hits[entity.index].push_back(hit.data);
            // Clearing makes each element count once. When hits are kept, the hit systems have to
            // empty the buffer before the next Step, or the same element would be copied into
            // m_Hits again.
            if (!keepHits)
                hits.clear();
        });
        // The singleton may be absent, in which case there is nothing to gather. Effects are
        // cleared even when hits are kept.
        if (Buffer<HitEffectBufElement>* const effects = Entities().Singleton<HitEffectBufElement>())
        {
            m_Effects.insert(m_Effects.end(), effects->begin(), effects->end());
            effects->clear();
        }
    }

    // Keyed by the entity's index alone, so a body that took over the index of a destroyed one
    // would share its list. The tests read only bodies that they keep.
    std::map<std::uint32_t, std::vector<DamageResult>> m_Hits;
    // Grows over all steps. A test that counts the effects of one phase has to clear it
    // beforehand.
    std::vector<HitEffectBufElement> m_Effects;
};

TEST_F(BulletCollisionTest, ABulletStrikesOpponentsUntilItsPierceIsSpentAndIgnoresAlliesAndTheTeamless)
{
    // The same scene runs twice, first with solid colliders and then with triggers, and has to
    // give the same counts.
    for (const bool trigger : {false, true})
    {
        if (trigger)
            EntityWorldManager::GetWorld().GetOrCreateSystem<BulletCollisionSystem>();
        // The second scene stands 40 away from the first, whose bodies are still in the world, so
        // the two cannot touch.
        const Vector3 at(trigger ? 40.0f : 0.0f, 0.0f, 0.0f);
        const Entity bullet = Bullet(at, {.pierce = 2, .trigger = trigger});
        std::vector<Entity> opponents;
        opponents.reserve(3);
        // The opponents stand about 0.5, 0.54 and 0.64 from the bullet, well within the joint
        // reach of 1 + 0.5. All three touch it at once, and only the pierce of 2 limits the
        // strikes.
        for (int index = 0; index < 3; ++index)
            opponents.push_back(
                Body(at + Vector3(0.2f * static_cast<float>(index), 0.5f, 0.0f), 2, true, trigger));
        const Entity ally = Body(at + Vector3(-0.5f, 0.0f, 0.0f), 1, true, trigger);
        const Entity teamless = Body(at + Vector3(0.0f, -0.5f, 0.0f), 0, true, trigger);
        m_Effects.clear();
        for (int frame = 0; frame < 4 && Alive(bullet); ++frame)
            Step();

        EXPECT_FALSE(Alive(bullet)) << trigger;
        std::size_t struck = 0;
        // Which two of the three are struck is left open, because they are in contact together.
        // Only the sum is fixed.
        for (const Entity opponent : opponents)
        {
            ASSERT_LE(Hits(opponent), 1u);
            if (Hits(opponent) == 0)
                continue;
            ++struck;
            const DamageResult& hit = HitsOf(opponent)[0];
            EXPECT_EQ(hit.uniqueID, 41u);
            // Where the bullet was when it struck, not where its record was made.
            EXPECT_EQ(hit.position, at);
        }
        EXPECT_EQ(struck, 2u) << trigger;
        EXPECT_EQ(Hits(ally) + Hits(teamless), 0u) << trigger;
        ASSERT_EQ(m_Effects.size(), 2u) << trigger;
        EXPECT_EQ(m_Effects[0].effectID, 7);
        EXPECT_EQ(m_Effects[0].effectPos, at);
    }
}

TEST_F(BulletCollisionTest, SpentDisabledAndDeafBulletsAndTargets)
{
    // Pierce already spent: released at its first contact, whoever it is, without striking.
    const Entity spent = Bullet({0.0f, 20.0f, 0.0f}, {.pierce = 0});
    // Each pair overlaps at a distance of 0.5, while the pairs lie 20 apart in y, far beyond the
    // reach of 1.5, so the four cases cannot disturb each other.
    const Entity spentTarget = Body({0.5f, 20.0f, 0.0f}, 2);
    // A record without options never strikes and is never released.
    const Entity idle = Bullet({0.0f, 40.0f, 0.0f}, {.options = DamageOptions::None});
    const Entity idleTarget = Body({0.5f, 40.0f, 0.0f}, 2);
    // A rebounding bullet without bounces left goes at its first contact.
    const Entity tired = Bullet({0.0f, 60.0f, 0.0f}, {.bounce = 0, .rebound = true});
    const Entity tiredTarget = Body({0.5f, 60.0f, 0.0f}, 2);
    // An opponent without hit handling takes nothing, but the bullet's other changes stand.
    const Entity deafShot = Bullet({0.0f, 80.0f, 0.0f}, {.pierce = 1, .hitEffectID = 9});
    const Entity deaf = Body({0.5f, 80.0f, 0.0f}, 2, false);
    m_Effects.clear();
    for (int frame = 0; frame < 3; ++frame)
        Step();

    EXPECT_FALSE(Alive(spent));
    EXPECT_EQ(Hits(spentTarget), 0u);
    EXPECT_TRUE(Alive(idle));
    EXPECT_EQ(Hits(idleTarget), 0u);
    EXPECT_FALSE(Alive(tired));
    EXPECT_EQ(Hits(tiredTarget), 0u);
    // Its single pierce is used up although the target had no buffer to receive the hit.
    EXPECT_FALSE(Alive(deafShot));
    EXPECT_FALSE(Entities().Has<HitBufElement>(deaf));
    // Of the four bullets only this one leaves an effect. The id 9 tells it from the default 7
    // that the other three carry.
    ASSERT_EQ(m_Effects.size(), 1u);
    EXPECT_EQ(m_Effects[0].effectID, 9);
}

TEST_F(BulletCollisionTest, AnOpponentInLastingContactIsStruckOncePerMemoryTime)
{
    // The pierce of 100 cannot run out here, so the memory alone limits the strikes. A hitEffectID
    // of 0 must leave no effect, which the last check confirms.
    const Entity bullet = Bullet({0.0f, 0.0f, 0.0f}, {.pierce = 100, .hitEffectID = 0, .memory = 1.0f});
    const Entity opponent = Body({0.5f, 0.0f, 0.0f}, 2);
    for (int frame = 0; frame < 16; ++frame)
        Step(0.25);
    EXPECT_TRUE(Alive(bullet));
    // Four seconds: a strike at the start and one after each second of memory, plus at most a frame.
    EXPECT_GE(Hits(opponent), 3u);
    // With a strike every four or five frames, frames 1, 5, 9, 13 or 1, 6, 11, 16 give four. A
    // start one frame later can give 2, 7, 12 and so three, hence the lower bound.
    EXPECT_LE(Hits(opponent), 4u);
    EXPECT_TRUE(m_Effects.empty());
}

TEST_F(BulletCollisionTest, ANeutralObjectEndsABulletOrTurnsARebounderUntilItsBouncesAreSpent)
{
    // Neutral comes first, whatever the object's team.
    const Entity ended = Bullet({0.0f, 0.0f, 0.0f}, {.pierce = 5});
    const Entity teamWall = Wall({0.9f, 0.0f, 0.0f}, 2);
    // The turn of 90 degrees about the up axis makes the bullet face +x. The wall's near face is
    // at 1.2 - 0.5 = 0.7, inside the bullet's radius of 1, while the bullet's centre stays outside
    // the box.
    const Entity turned =
        Bullet({0.0f, 30.0f, 0.0f}, {.bounce = 5, .rebound = true, .rotation = AngleAxis(90.0f, Axis::Up)});
    const Entity wall = Wall({1.2f, 30.0f, 0.0f});
    // The same scene with a single bounce, which the wall uses up, so this bullet has to be gone
    // where the one above flies on.
    const Entity last =
        Bullet({0.0f, 60.0f, 0.0f}, {.bounce = 1, .rebound = true, .rotation = AngleAxis(90.0f, Axis::Up)});
    Wall({1.2f, 60.0f, 0.0f});
    Step();
    Step();

    EXPECT_FALSE(Alive(ended));
    EXPECT_EQ(Hits(teamWall), 0u);
    EXPECT_FALSE(Alive(last));
    ASSERT_TRUE(Alive(turned));
    // It flew along +x into a wall whose normal it sees as -x, and now heads along -x.
    EXPECT_THAT(Entities().Get<LocalTransform>(turned).Forward(), Near(Vector3(-1.0f, 0.0f, 0.0f)));
    // One bounce of five is gone after two steps in contact, so the second step did not count the
    // wall again.
    EXPECT_EQ(Entities().Get<BulletParamComponent>(turned).bounce, 4);
    // The wall stays in its memory: it neither turns it again nor ends it.
    Entities().Set(turned, LocalTransform{{0.0f, 30.0f, 0.0f}, AngleAxis(90.0f, Axis::Up), 1.0f});
    Step();
    EXPECT_EQ(Entities().Get<BulletParamComponent>(turned).bounce, 4);
    EXPECT_THAT(Entities().Get<LocalTransform>(turned).Forward(), Near(Vector3(1.0f, 0.0f, 0.0f)));
    static_cast<void>(wall);
}

TEST_F(BulletCollisionTest, APoolBulletFliesThroughAnAllyAndTakesTenHealthFromAnOpponent)
{
    // The ally stands in the line of flight and has a hit buffer, so its count of zero shows that
    // it was passed over.
    const Entity ally = Body({2.0f, 0.0f, 0.0f}, 1);
    const Entity opponent = Body({5.0f, 0.0f, 0.0f}, 2, false);
    HealthManager::Born(Entities(), opponent, {.limit = 100});
    // With no defence the opponent loses the row's whole attack of 10, which leaves 90 of its 100.
    DamageManager::Born(Entities(), opponent, {.def = 0.0f});
    HitManager::Born(Entities(), opponent, 1.0f);
    Entities().Add(opponent, UniqueIDComponent{4});
    Entities().Add(opponent, ClassifyComponent{2});
    EntityBulletPool::BorrowBullets({.influence = 1,
                                     .bulletCount = 1,
                                     .bulletID = 1,
                                     .scale = 1.0f,
                                     .position = {0.0f, 0.0f, 0.0f},
                                     .rotation = AngleAxis(90.0f, Axis::Up)});
    const std::vector<Entity> bullets =
        EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<BulletParamComponent>()}})
            .ToEntities();
    ASSERT_EQ(bullets.size(), 1u);
    // The bullet covers 6 units a second and touches the opponent at about 5 - 0.5 - 0.25 = 4.25,
    // after some 0.7 seconds or 22 frames. The limit of 120 frames only keeps a failing test from
    // running on.
    for (int frame = 0; frame < 120 && Alive(bullets[0]); ++frame)
        Step(1.0 / 30.0, true);
    EXPECT_FALSE(Alive(bullets[0]));
    // Health need not change in the frame in which the bullet ends, so a few more frames let the
    // hit systems work through the buffer.
    for (int frame = 0; frame < 4; ++frame)
        Step(1.0 / 30.0, true);
    ASSERT_EQ(Hits(opponent), 1u);
    // Struck on the way, well past the muzzle.
    EXPECT_GT(HitsOf(opponent)[0].position.x, 3.0f);
    EXPECT_EQ(Hits(ally), 0u);
    EXPECT_EQ(Entities().Get<HealthComponent>(opponent).current, 90);
}

TEST_F(BulletCollisionTest, ARebounderTurnsAtTheFirstWallAndEndsAtTheSecond)
{
    // The near faces are at 3.5 and -3.5, so a bullet of radius 0.25 turns at about 3.25 and flies
    // 6.5 back. Those 9.75 units take about 1.6 seconds at speed 6, well within the 240 frames
    // below.
    Wall({4.0f, 0.0f, 0.0f});
    Wall({-4.0f, 0.0f, 0.0f});
    EntityBulletPool::BorrowBullets({.influence = 1,
                                     .bulletCount = 1,
                                     .bulletID = 2,
                                     .scale = 1.0f,
                                     .position = {0.0f, 0.0f, 0.0f},
                                     .rotation = AngleAxis(90.0f, Axis::Up)});
    const std::vector<Entity> bullets =
        EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<BulletParamComponent>()}})
            .ToEntities();
    ASSERT_EQ(bullets.size(), 1u);
    const Entity bullet = bullets[0];
    bool turned = false;
    for (int frame = 0; frame < 240 && Alive(bullet); ++frame)
    {
        Step(1.0 / 60.0);
        // Noted during the flight, because the bullet is gone by the end. Alive is asked again
        // since the Step just made may have ended it, and Get needs the component.
        if (Alive(bullet) && Entities().Get<LocalTransform>(bullet).Forward().x < -0.99f)
            turned = true;
    }
    EXPECT_TRUE(turned);
    EXPECT_FALSE(Alive(bullet));
}

} // namespace
} // namespace Orvane::Tests
