/*
 * Checks how the effect pool turns skill, behaviour and shot requests into effect entities, on
 * small tables written for the purpose. The fixture installs those tables, starts the world and
 * offers ready requests, which the tests alter as needed. A request reaches the pool by one of two
 * roads: pushed into a singleton buffer and handled in the next frame, or by a direct call, after
 * which the effects can be queried at once. The tests then read the components of what Spawned()
 * finds. A test that spawns in several rounds destroys its effects in between, or the next count
 * would include them.
 */
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"
#include "game/core/physics/PhysicsComponents.h"
#include "game/data/BulletSOConfig.h"
#include "game/data/SkillSOConfig.h"
#include "game/effects/EffectBorrowSystems.h"
#include "game/effects/EntityEffectPool.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/EffectTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LayerComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/effects/EffectComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "kernel/core/time/TimerManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <fmt/format.h>

#include <cmath>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

using Pool = EntityEffectPool;

// Has no meaning to the game, so finding it on an effect proves that it came from the request's
// addTags or from the caller's callback.
struct MarkTag
{
};

/// Skill rows of several kinds, bullet rows and two effects, 3 with a sphere trigger and 7 without.
class SkillEffectsTest : public GameWorldTest
{
protected:
    // Each skill row isolates one behaviour: 1 has an offset, a trigger delay and no movement, 2
    // has a count of 0, 3 scatters and turns, 4 leaves offset and turn out, 5 is guided, and 6
    // moves up to a distance. Changing a value here changes the numbers that the tests expect.
    SkillEffectsTest()
    {
        // The doubled braces are fmt escapes for single ones. The braces inside `members` need
        // none, because that text is an argument and not part of the format string. The full type
        // name in "$type" tells the row kinds apart.
        const auto row = [](const Type& type, std::string_view members) {
            return fmt::format(R"({{"$type": "{}", {}}})", type.fullName, members);
        };
        const std::string skills =
            "[" +
            row(TypeOf<SkillPointData>(),
                R"("id": 1, "skillOptions": "Point", "effectID": 3, "effectCount": 1, "collisionDelay": 300,
                    "offsetPos": {"x": 2, "y": 1, "z": 0}, "effectDuration": 4, "moveSpeed": 0,
                    "effectPierce": 4, "damageOptions": [1])") +
            ", " +
            row(TypeOf<SkillPointData>(),
                R"("id": 2, "skillOptions": "Point", "effectID": 3, "effectCount": 0)") +
            ", " +
            row(TypeOf<SkillPointData>(),
                R"("id": 3, "skillOptions": "Point", "effectID": 3, "effectCount": 5, "collisionDelay": 0,
                    "offsetPos": {"x": 3, "y": 3, "z": 3}, "offsetRot": {"x": 0, "y": 0, "z": 40},
                    "moveSpeed": 0)") +
            ", " +
            row(TypeOf<SkillPointData>(),
                R"("id": 4, "skillOptions": "Point", "effectID": 3, "effectCount": 3, "moveSpeed": 0)") +
            ", " +
            row(TypeOf<SkillGuidedData>(),
                R"("id": 5, "skillOptions": "Guided", "effectID": 3, "effectCount": 3, "moveSpeed": 0,
                    "offsetRot": {"x": 30, "y": 30, "z": 30}, "guidedDirection": {"x": 0, "y": 0, "z": 2})") +
            ", " +
            row(TypeOf<SkillLinearData>(),
                R"("id": 6, "skillOptions": "Linear", "effectID": 3, "effectCount": 1, "turn2D": true,
                    "moveSpeed": 2, "turnSpeed": 0.5, "moveDistance": 10,
                    "offsetPos": {"x": 0, "y": 0, "z": 0})") +
            "]";
        // Bullet 5 is the complete row that behaviour and shot requests name. Bullet 6 has a
        // bulletEffect of 0, which gives a request with a known bullet but nothing to spawn.
        const std::string bullets =
            "[" +
            row(TypeOf<BulletLinearData>(),
                R"("id": 5, "bulletOptions": "Linear", "bulletEffect": 3, "moveSpeed": 4, "turnSpeed": 1,
                    "pierce": 2, "attributeID": 2, "atk": 30, "increase": 0.5, "crit": 0, "critDamage": 2)") +
            ", " +
            row(TypeOf<BulletLinearData>(), R"("id": 6, "bulletOptions": "Linear", "bulletEffect": 0)") + "]";
        // The tables are written before any of them is asked for below. Effect 3 carries the scale
        // factor 2 and the layer fix -2.5 that come back in the expected values, while effect 7
        // differs in its drawID, so that a test can tell which one was spawned.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<EffectSOConfig>(R"([
                {"id": 3, "drawID": 12, "layerFix": -2.5, "scaleFactor": 2, "colliderMode": "Sphere",
                 "sphereRadius": 1},
                {"id": 7, "drawID": 70}])")
            .Table<SkillSOConfig>(skills)
            .Table<BulletSOConfig>(bullets)
            .Install(m_Content.Path());
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        // A table that failed to load would make the tests for quiet endings pass for the wrong
        // reason, so all three are asked for here.
        EXPECT_NE(DataSOManager::Get<EffectSOConfig>(), nullptr);
        EXPECT_NE(DataSOManager::Get<SkillSOConfig>(), nullptr);
        EXPECT_NE(DataSOManager::Get<BulletSOConfig>(), nullptr);
    }

    // The templates belong to the pool and not to the fixture, so they are cleared here, or the
    // next test would start with those of this one's world.
    ~SkillEffectsTest() override { Pool::ClearTemplates(); }

    // An influence of 0 makes an effect without a team, which gets no EffectParamComponent. The
    // scale of 1.5 is neither 1 nor the row's factor of 2, so a result of 3 shows that both were
    // multiplied.
    static EffectSkillBorrow Skill(std::int32_t skillID, std::uint8_t influence = 1)
    {
        return {.influence = influence, .skillID = skillID, .scale = 1.5f, .position = {10.0f, 10.0f, 0.0f}};
    }

    // Fills in everything the pool asks of a behaviour request. The tests then spoil a single
    // field to see that one refused or ignored.
    static EffectBehaviorBorrow Behavior(std::int16_t count = 1)
    {
        return {.influence = 2,
                .verifyID = 41,
                .bulletID = 5,
                .bulletCount = count,
                .duration = 3.0f,
                .scale = 1.0f,
                .position = {1.0f, 2.0f, 0.0f}};
    }

    /// The spawned effects, in the order they were made; templates have no unique id.
    static std::vector<Entity> Spawned()
    {
        return EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<EffectTag>(),
                                                                ComponentType::Of<UniqueIDComponent>()}})
            .ToEntities();
    }

    // Changes the world's singleton, so it holds for each later spawn in the same test.
    static void SetAxis(AxisPair axis) { Entities().Singleton<StaticParamComponent>()->axis = axis; }

    static const LocalTransform& Local(Entity entity) { return Entities().Get<LocalTransform>(entity); }

    // As a member it is built before the constructor's body runs and may hold output of the
    // set-up. Tests that count messages therefore clear it first.
    ConsoleCapture m_Console;
};

// Follows skill 1 from the buffer to the finished effect: nothing exists before the frame, one
// effect after it, and the trigger joins only once the row's collisionDelay has run out.
TEST_F(SkillEffectsTest, AMailedSkillRequestSpawnsInTheNextStepWithItsTagsAndALateTrigger)
{
    EffectSkillBorrow request = Skill(1);
    request.isLeft = true;
    request.addTags = {ComponentType::Of<MarkTag>()};
    // Pushing only queues the request. The empty query that follows shows that the spawn is the
    // work of the frame, which also has to empty the buffer, or the request would spawn again.
    Entities().Singleton<EffectSkillBufElement>()->push_back({request});
    ASSERT_TRUE(Spawned().empty());
    Frame();
    EXPECT_TRUE(Entities().Singleton<EffectSkillBufElement>()->empty());
    const std::vector<Entity> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 1u);
    const Entity effect = spawned[0];
    // The request stands at (10, 10, 0) and the row's offset is (2, 1, 0). With isLeft only x
    // changes its sign: 10 - 2 = 8 and 10 + 1 = 11.
    EXPECT_EQ(Local(effect).position, Vector3(8.0f, 11.0f, 0.0f)) << "the offset is mirrored in x";
    EXPECT_EQ(Local(effect).scale, 3.0f) << "the request's scale times the row's factor";
    EXPECT_TRUE(Entities().Has<MarkTag>(effect));
    EXPECT_EQ(Entities().Get<TimeLiveComponent>(effect).duration, 4.0f);
    EXPECT_EQ(Entities().Get<LayerAutoYZComponent>(effect).fix, -2.5f);
    const EffectParamComponent& param = Entities().Get<EffectParamComponent>(effect);
    EXPECT_EQ(param.influence, 1);
    EXPECT_EQ(param.pierce, 4);
    EXPECT_EQ(param.damageData.options, DamageOptions::Damage);
    EXPECT_FALSE(Entities().Has<SpeedComponent>(effect)) << "a skill that does not move";

    // The trigger waits 300 ms of frame-timer time.
    const int stepMilliseconds = static_cast<int>(std::lround(FrameTime::FixedDelta() * 1000.0));
    // A step that rounds to 0 ms would never raise `elapsed`, and the loop below would not end.
    ASSERT_GT(stepMilliseconds, 0);
    int elapsed = 0;
    // Ticks as long as the next step still ends before 300 ms. With a step of 20 ms, for example,
    // it stops at 280 ms, and the trigger must be absent on every pass until then.
    while (elapsed + stepMilliseconds < 300)
    {
        ASSERT_FALSE(Entities().Has<StatefulTriggerEvent>(effect)) << elapsed << " ms";
        TimerManager::FrameTick();
        elapsed += stepMilliseconds;
    }
    // The trigger may come up to three ticks after that, which leaves room for rounding and for
    // the tick on which the timer fires. The cap of 50 turns a trigger that never comes into a
    // failure instead of a hang.
    int more = 0;
    while (!Entities().Has<StatefulTriggerEvent>(effect) && more < 50)
    {
        TimerManager::FrameTick();
        ++more;
    }
    EXPECT_LE(more, 3);
    EXPECT_TRUE(Entities().Has<StatefulTriggerEvent>(effect));
}

TEST_F(SkillEffectsTest, RequestsThatNameNothingToSpawnEndQuietlyAndBadScalesAreRefused)
{
    // Each row names a skill, an optional effect that overrules the skill's own, and a scale, then
    // the expected number of effects, their drawID and the number of errors. An effectID of 0
    // leaves the choice to the skill row, so {1, 0} draws 12 and {1, 7} draws 70.
    const struct
    {
        std::int32_t skillID;
        std::int32_t effectID;
        float scale;
        std::size_t spawned;
        std::int32_t drawID;
        int refusals;
    } cases[] = {
        {1, 0, 1.0f, 1, 12, 0}, // the row's effect
        {1, 7, 1.0f, 1, 70, 0}, // the request's effect, whatever the row says
        {1, 9, 1.0f, 0, 0, 0},  // no such effect
        {2, 0, 1.0f, 0, 0, 0},  // a count of 0
        {99, 0, 1.0f, 0, 0, 0}, // no such skill
        {0, 0, 1.0f, 0, 0, 0},  // dropped by the system
        {1, 0, 0.0f, 0, 0, 0},  // dropped by the system
        {1, 0, -1.0f, 0, 0, 1}, // passes the system, refused by the pool
    };
    for (const auto& [skillID, effectID, scale, spawned, drawID, refusals] : cases)
    {
        // Messages are counted per case, so those of the case before must go.
        m_Console.Clear();
        EffectSkillBorrow request = Skill(skillID);
        request.effectID = effectID;
        request.scale = scale;
        Entities().Singleton<EffectSkillBufElement>()->push_back({request});
        Frame();
        const std::vector<Entity> made = Spawned();
        EXPECT_EQ(made.size(), spawned) << "skill " << skillID << " effect " << effectID;
        // The size check above does not stop the test, so the first element is read only if there
        // is one.
        if (!made.empty())
        {
            EXPECT_EQ(Entities().Get<DrawComponent>(made[0]).drawID, drawID) << "effect " << effectID;
        }
        EXPECT_EQ(m_Console.Count("EntityEffectPool borrow skill effects parameter is invalid: skillID="),
                  refusals)
            << "scale " << scale;
        // Counts all errors and not just the pool's refusal, which is what proves that the quiet
        // cases end without any other complaint.
        EXPECT_EQ(static_cast<int>(m_Console.Errors().size()), refusals) << "skill " << skillID;
        for (const Entity entity : made)
            Entities().Destroy(entity);
    }
}

// Skill 3 covers the random placing and turning of several clones, skill 4 the same path with no
// offset and no turn. The draws are random, so the first half checks bounds and sums instead of
// exact places.
TEST_F(SkillEffectsTest, SeveralEffectsScatterInThePlaneAndTheirTurnsAddUp)
{
    // The callback gets all clones of a request in one call, not one call per clone. The tags it
    // adds through the command buffer must be on the entities by the time the borrow returns.
    int calls = 0;
    Pool::BorrowSkillEffects(Skill(3, 0), {},
                             [&](const CommandBuffer& commands, std::span<const Entity> clones) {
                                 ++calls;
                                 EXPECT_EQ(clones.size(), 5u);
                                 for (const Entity clone : clones)
                                     commands.Add<MarkTag>(clone);
                             });
    EXPECT_EQ(calls, 1);
    const std::vector<Entity> scattered = Spawned();
    ASSERT_EQ(scattered.size(), 5u);
    int moved = 0;
    for (const Entity clone : scattered)
    {
        EXPECT_TRUE(Entities().Has<MarkTag>(clone));
        EXPECT_FALSE(Entities().Has<EffectParamComponent>(clone)) << "no team";
        // Taking the request's position away leaves the scatter alone.
        const Vector3 offset = Local(clone).position - Vector3(10.0f, 10.0f, 0.0f);
        EXPECT_EQ(offset.z, 0.0f) << "the scatter keeps the request's depth";
        // The offset must lie in the ellipse whose half axes are the row's offsetPos, here 3 and
        // 3. An offset of (1.8, 2.4) gives 0.36 + 0.64 = 1 and is just on the edge; the extra
        // 0.0001 is for float rounding.
        EXPECT_LE((offset.x / 3.0f) * (offset.x / 3.0f) + (offset.y / 3.0f) * (offset.y / 3.0f), 1.0001f);
        moved += offset != Vector3(0.0f) ? 1 : 0;
    }
    // One clone off the centre is enough, since a random draw may put any single one close to it.
    EXPECT_GT(moved, 0);
    // Each clone turns a random amount about z from where the last one stood.
    float turned = 0.0f;
    // Adds up the angles between neighbouring clones. The sum stays at 0 only if all of them share
    // one rotation.
    for (std::size_t i = 1; i < scattered.size(); ++i)
        turned += Angle(Local(scattered[i - 1]).rotation, Local(scattered[i]).rotation);
    EXPECT_GT(turned, 0.0f);

    for (const Entity clone : scattered)
        Entities().Destroy(clone);
    // Row 4 gives neither offsetPos nor offsetRot, so its three clones must coincide exactly and
    // plain equality is right here.
    Pool::BorrowSkillEffects(Skill(4, 0));
    const std::vector<Entity> stacked = Spawned();
    ASSERT_EQ(stacked.size(), 3u);
    for (const Entity clone : stacked)
    {
        EXPECT_EQ(Local(clone).position, Vector3(10.0f, 10.0f, 0.0f)) << "a zero offset";
        EXPECT_EQ(Local(clone).rotation, Quaternion(1.0f, 0.0f, 0.0f, 0.0f)) << "a zero turn";
    }
}

// Row 5 also has an offsetRot of 30 on each axis and a count of 3, which would turn the clones at
// random if it were used for this kind of skill.
TEST_F(SkillEffectsTest, AGuidedSkillTakesItsRotationFromItsGuidedDirectionAlone)
{
    Pool::BorrowSkillEffects(Skill(5, 0));
    const std::vector<Entity> guided = Spawned();
    ASSERT_EQ(guided.size(), 3u);
    // The row's direction is (0, 0, 2), yet the expected turn about z is 1 degree and not 2, so
    // the length of the direction does not count.
    const Quaternion expected = FromEuler(0.0f, 0.0f, 1.0f);
    for (const Entity clone : guided)
        EXPECT_TRUE(NearlyEqual(Local(clone).rotation, expected)) << "one degree about z, no random turns";
}

// Spawns skill 6 three times, free in the XY plane, under a parent and free in the XZ plane, to
// show which components each of these ways adds and which it leaves out.
TEST_F(SkillEffectsTest, AMovingSkillEffectTurnsAndRunsAndAParentedOneOnlyFollows)
{
    EffectSkillBorrow request = Skill(6, 0);
    // The length of 3 is deliberate: the heading must come out as the unit vector (0, 1), and the
    // speed of 2 must come from the row alone.
    request.direction = {0.0f, 3.0f, 0.0f};
    Pool::BorrowSkillEffects(request);
    ASSERT_EQ(Spawned().size(), 1u);
    const Entity moving = Spawned()[0];
    // In the plane the effect's x axis is turned onto the direction, and from +x to +y that is 90
    // degrees about z.
    EXPECT_NEAR(Angle(Local(moving).rotation, AngleAxis(90.0f, Vector3(0.0f, 0.0f, 1.0f))), 0.0f, 0.01f);
    EXPECT_EQ(Entities().Get<SpeedComponent>(moving).baseMove, 2.0f);
    EXPECT_EQ(Entities().Get<SpeedComponent>(moving).baseTurn, 0.5f);
    EXPECT_EQ(Entities().Get<Move2DDirectionComponent>(moving).direction, Vector2(0.0f, 1.0f));
    EXPECT_EQ(Entities().Get<EffectDistanceComponent>(moving).limitDist, 10.0f);
    EXPECT_TRUE(Entities().Has<LayerAutoYZComponent>(moving));
    EXPECT_TRUE(Entities().Has<LocalToWorld>(moving));
    Entities().Destroy(moving);

    request.parent = Entities().Create(LocalTransform{}, LocalToWorld{});
    // Far from the origin on purpose. Under a parent the request's position is ignored, and had it
    // been used, the local position below would show the 50s.
    request.position = {50.0f, 50.0f, 50.0f};
    Pool::BorrowSkillEffects(request);
    ASSERT_EQ(Spawned().size(), 1u);
    const Entity child = Spawned()[0];
    EXPECT_EQ(Entities().Get<Parent>(child).value, request.parent);
    EXPECT_EQ(Local(child).position, Vector3(0.0f, 0.0f, -2.5f)) << "the skill's offset at the layer's depth";
    EXPECT_EQ(Local(child).scale, 2.0f) << "the row's factor alone";
    // The child keeps its depth in this component, as it gets no LayerAutoYZComponent that would
    // set it.
    EXPECT_EQ(Entities().Get<DirectionOriginComponent>(child).z, -2.5f);
    EXPECT_FALSE(Entities().Has<LayerAutoYZComponent>(child));
    EXPECT_FALSE(Entities().Has<SpeedComponent>(child));
    EXPECT_FALSE(Entities().Has<EffectDistanceComponent>(child));
    EXPECT_FALSE(Entities().Has<Move2DDirectionComponent>(child)) << "the row's kind is not asked";
    Entities().Destroy(child);

    // Out of the XY plane the effect looks along its direction and moves in space.
    SetAxis(AxisPair::XZ);
    // The request is used again, so the parent must be cleared, or the spatial effect would become
    // a child as well.
    request.parent = Entity{};
    request.direction = {0.0f, 0.0f, -2.0f};
    Pool::BorrowSkillEffects(request);
    ASSERT_EQ(Spawned().size(), 1u);
    const Entity spatial = Spawned()[0];
    EXPECT_TRUE(NearlyEqual(Local(spatial).rotation, LookRotation(request.direction)));
    EXPECT_EQ(Entities().Get<MoveDirectionComponent>(spatial).direction, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_FALSE(Entities().Has<LayerAutoYZComponent>(spatial));
}

// Calls the payload builder directly, without spawning, and checks which option bits survive and
// that owner, origin and position are carried over. The skill cases come first, then the bullets,
// which follow different rules.
TEST_F(SkillEffectsTest, HitPayloadsCarryTheOriginAndOnlyTheListedStatuses)
{
    EffectSkillBorrow request = Skill(1, 2);
    request.ownerID = 9;
    request.entity = Entities().Create();
    request.origin = {.uniqueID = 77, .configID = 6, .classifyID = 5, .originType = DamageOrigin::Hero};
    request.damageParam = {.atk = 40.0f, .increase = 0.5f, .crit = 0.25f, .critDamage = 2.0f};
    const auto skillOf = [](std::vector<DamageOptions> options) {
        SkillSOData skill;
        skill.damageOptions = std::move(options);
        return skill;
    };
    // Lets the lists hold values that are no single option, as a table row could.
    const auto bit = [](int value) { return static_cast<DamageOptions>(value); };
    const struct
    {
        std::vector<DamageOptions> list;
        // Only single known bits count. {1, 64} gives 65, while in {3, 256, -1, 2} the 3 mixes two
        // bits and 256 and -1 are out of range, so just 2 is left. A skill with an empty list gets
        // 0 and not a default.
        int options;
    } cases[] = {{{}, 0}, {{bit(1), bit(64)}, 65}, {{bit(3), bit(256), bit(-1), bit(2)}, 2}, {{bit(16)}, 16}};
    for (const auto& [list, options] : cases)
    {
        const DamageResult result = Pool::GenerateDamageResult(request, skillOf(list));
        EXPECT_EQ(static_cast<int>(result.options), options);
        EXPECT_EQ(result.ownerID, 9u);
        EXPECT_EQ(result.uniqueID, 77u);
        EXPECT_EQ(result.configID, 6);
        EXPECT_EQ(result.classifyID, 5);
        EXPECT_EQ(result.originType, DamageOrigin::Hero);
        EXPECT_EQ(result.originEntity, request.entity);
        EXPECT_EQ(result.position, request.position);
        EXPECT_EQ(result.paramData.atk, 40.0f);
        // The expected payload depends on the options that came out, so the same lines check that
        // a listed status is filled and that an unlisted one stays at zero.
        EXPECT_EQ(result.sustainedData.duration,
                  HasOption(result.options, DamageOptions::Sustained) ? 5.0f : 0.0f);
        EXPECT_EQ(result.knockData.force, HasOption(result.options, DamageOptions::Knockback) ? 0.3f : 0.0f);
        EXPECT_EQ(result.knockData.position,
                  HasOption(result.options, DamageOptions::Knockback) ? request.position : Vector3(0.0f));
        EXPECT_EQ(result.dizzinessData.duration, 0.0f);
    }
    const DamageResult sustained = Pool::GenerateDamageResult(request, skillOf({bit(64)}));
    // The nested payload does not repeat the origin: its id stays 0 and its type Unknown, although
    // the result around it carries 77 and Hero.
    EXPECT_EQ(sustained.sustainedData.uniqueID, 0u);
    EXPECT_EQ(sustained.sustainedData.damageAtk, 1.0f);
    EXPECT_EQ(sustained.sustainedData.originType, DamageOrigin::Unknown);

    BulletSOData bullet;
    bullet.atk = 30.0f;
    bullet.critDamage = 3.0f;
    // Unlike a skill, a bullet with no listed options still does damage.
    EXPECT_EQ(Pool::GenerateDamageResult(Behavior(), bullet).options, DamageOptions::Damage);
    bullet.damageOptions = {bit(2), bit(8), bit(1000)};
    const DamageResult shot = Pool::GenerateDamageResult(EffectShootBorrow{}, bullet);
    // The damage bit is added to the listed ones and 1000 is dropped: 1 + 2 + 8 = 11.
    EXPECT_EQ(static_cast<int>(shot.options), 11);
    EXPECT_EQ(shot.paramData.atk, 30.0f);
    EXPECT_EQ(shot.paramData.critDamage, 3.0f);
    EXPECT_EQ(shot.dizzinessData.duration, 0.0f) << "bullets carry no status payloads";
}

// Behaviour requests take their heading from the rotation and their speed, pierce, attribute and
// attack from the bullet row, whereas duration and verify id come from the request itself.
TEST_F(SkillEffectsTest, BehaviourEffectsHeadAlongTheirRotationWithTheirBulletsAttack)
{
    m_Console.Clear();
    EffectBehaviorBorrow neutral = Behavior();
    // A skill effect may be without a team, but a behaviour effect may not: this one is refused
    // with an error that names its bullet, 5.
    neutral.influence = 0;
    Pool::BorrowBehaviorEffects(neutral);
    EXPECT_EQ(m_Console.Count("EntityEffectPool borrow behavior effects parameter is invalid: 5"), 1);
    Pool::BorrowBehaviorEffects([] {
        EffectBehaviorBorrow noEffect = Behavior();
        noEffect.bulletID = 6;
        return noEffect;
    }());
    EXPECT_TRUE(Spawned().empty());

    EffectBehaviorBorrow request = Behavior(3);
    request.rotation = AngleAxis(90.0f, Vector3(0.0f, 0.0f, 1.0f));
    // Starts at 0, so a callback that never runs fails the check as surely as one with the wrong
    // number of clones.
    std::size_t handed = 0;
    Pool::BorrowBehaviorEffects(
        request, {}, [&](const CommandBuffer&, std::span<const Entity> clones) { handed = clones.size(); });
    EXPECT_EQ(handed, 3u);
    const std::vector<Entity> volley = Spawned();
    ASSERT_EQ(volley.size(), 3u);
    for (const Entity effect : volley)
    {
        EXPECT_EQ(Local(effect).position, Vector3(1.0f, 2.0f, 0.0f));
        EXPECT_EQ(Entities().Get<VerifyIDComponent>(effect).identify, 41u);
        EXPECT_EQ(Entities().Get<AttributeComponent>(effect).id, 2);
        EXPECT_EQ(Entities().Get<TimeLiveComponent>(effect).duration, 3.0f);
        EXPECT_EQ(Entities().Get<SpeedComponent>(effect).baseMove, 4.0f);
        const Vector2 heading = Entities().Get<Move2DDirectionComponent>(effect).direction;
        // Turning +x by 90 degrees leaves a tiny rest in x because the sine and cosine are floats,
        // hence the tolerance.
        EXPECT_NEAR(heading.x, 0.0f, 1e-6f);
        EXPECT_NEAR(heading.y, 1.0f, 1e-6f);
        const EffectParamComponent& param = Entities().Get<EffectParamComponent>(effect);
        EXPECT_EQ(param.pierce, 2);
        EXPECT_EQ(param.damageData.paramData.atk, 30.0f);
        EXPECT_TRUE(Entities().Has<StatefulTriggerEvent>(effect)) << "at once";
        EXPECT_FALSE(Entities().Has<EffectDistanceComponent>(effect));
    }
}

// A count of 0 is refused with an error. A shot with a count of 1 then flies twice, without and
// with a distance, as only a distance above 0 may add the limit component.
TEST_F(SkillEffectsTest, ShotsGetTheirDistanceLimitAndAnEmptyVolleyIsRefused)
{
    EffectShootBorrow shot{.influence = 1, .bulletID = 5, .bulletCount = 0, .duration = 9.0f, .scale = 1.0f};
    m_Console.Clear();
    Pool::BorrowShootEffects(shot);
    EXPECT_EQ(m_Console.Count("EntityEffectPool borrow shoot effects parameter is invalid: 5"), 1);

    const struct
    {
        float distance;
        bool limited;
    } cases[] = {{0.0f, false}, {50.0f, true}};
    for (const auto& [distance, limited] : cases)
    {
        shot.bulletCount = 1;
        shot.distance = distance;
        shot.direction = {0.0f, -1.0f, 0.0f};
        // A decoy: in the XY plane the heading comes from `direction`, and the 45 degrees must not
        // show in the effect's rotation.
        shot.rotation = AngleAxis(45.0f, Vector3(0.0f, 0.0f, 1.0f));
        Entity handed;
        // Shots hand over one clone per call and not a span, so the captured entity must be the
        // spawned one.
        Pool::BorrowShootEffects(shot, [&](const CommandBuffer&, Entity clone) { handed = clone; });
        ASSERT_EQ(Spawned().size(), 1u);
        const Entity effect = Spawned()[0];
        EXPECT_EQ(handed, effect);
        EXPECT_EQ(Local(effect).rotation, Quaternion(1.0f, 0.0f, 0.0f, 0.0f)) << "in the XY plane";
        EXPECT_EQ(Entities().Get<Move2DDirectionComponent>(effect).direction, Vector2(0.0f, -1.0f));
        EXPECT_EQ(Entities().Has<EffectDistanceComponent>(effect), limited) << distance;
        if (limited)
        {
            EXPECT_EQ(Entities().Get<EffectDistanceComponent>(effect).limitDist, 50.0f);
        }
        Entities().Destroy(effect);
    }
}

} // namespace
} // namespace Orvane::Tests
