/*
 * Checks how the pool turns a borrow request and a bullet row into live bullets: which requests
 * are refused, what each component receives, which callback runs, and how the parked template of a
 * row is cloned, changed and remade. The first fixture installs four rows and builds a world. Its
 * tests mostly load the table first, so that a borrow is complete when the call returns, and then
 * find the new bullets by comparing the bullet query before and after. Templates belong to the
 * pool and not to a test, so they have to be cleared between tests. The last test runs its own
 * table through frames and counts entities to show that nothing is left over.
 */
#include "game/bullets/EntityBulletPool.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Bodies.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/core/physics/PhysicsComponents.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/AttributeSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/BulletTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SceneMapOrigin.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/effects/EffectComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/Near.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

using Pool = EntityBulletPool;

/// A mark that borrow callbacks add.
struct MarkTag
{
};

/// What game logic may add to a template, which every clone then has.
struct TemplateValue
{
    // Zero by default, so a 7 found on a clone can only have come from the template and not from a
    // freshly built component.
    int value = 0;
};
struct TemplateNote
{
    // Stored as a list for each entity: Append adds an element, and Get gives the list, not a
    // single note.
    static constexpr auto Kind = ComponentKind::Buffer;

    int note = 0;
};
struct TemplateSwitch
{
    // Can be switched off while it stays on the entity, so a clone has two things to carry over:
    // its presence and its state.
    static constexpr auto Kind = ComponentKind::Enableable;
};

// Row 4 fills nearly every column, row 5 has no body but heals, row 6 is a box with status
// options, and row 7 is close to empty. Many expected numbers below come from these rows combined
// with Request, so a change to either has to be carried into the tests.
class EntityBulletPoolTest : public GameWorldTest
{
protected:
    EntityBulletPoolTest()
    {
        const std::string none = TypeOf<BulletNoneData>().fullName;
        // The text goes through fmt::format, so doubled braces come out as single JSON braces and
        // {0} becomes the type name that each row carries in "$type".
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<BulletSOConfig>(fmt::format(R"([
                {{"$type": "{0}", "id": 4, "scaleFactor": 2, "moveSpeed": 6, "turnSpeed": 2, "drawID": 9,
                  "drawBoundSize": {{"x": 3, "y": 3, "z": 3}}, "colliderMode": "Sphere", "sphereRadius": 0.5,
                  "collisionBufDuration": 0.4, "rebound": true, "hitEffect": 12, "pierce": 2, "bounce": 3,
                  "attributeID": 2, "atk": 10, "increase": 0.5, "crit": 0.25, "critDamage": 1.5,
                  "muzzleEffect": -1}},
                {{"$type": "{0}", "id": 5, "colliderMode": "None", "damageOptions": ["Heal"]}},
                {{"$type": "{0}", "id": 6, "colliderMode": "Box", "cubeSize": {{"x": 1, "y": 2, "z": 3}},
                  "damageOptions": ["Knockback", "Silence", 3]}},
                {{"$type": "{0}", "id": 7, "colliderMode": "None"}}])",
                                               none))
            .Install(m_Content.Path());
        // The tables are installed before the world is made, and the singleton written next exists
        // only once the world does.
        CoreWorld();
        Entities().Singleton<StaticParamComponent>()->axis = AxisPair::XZ;
    }

    // Without this, templates made by one test would still be known to the pool in the next one,
    // where their entities belong to a world that is gone.
    ~EntityBulletPoolTest() override { Pool::ClearTemplates(); }

    // Called first by the tests that expect bullets as soon as the borrow returns; a borrow made
    // before the table is there is only carried out later. A failed ASSERT leaves just this
    // function, not the test that called it.
    static void LoadTable() { ASSERT_NE(DataSOManager::Get<BulletSOConfig>(), nullptr); }

    // A valid request whose ids all differ (4, 21, 77 and 5), so a value that lands in the wrong
    // field shows up. Tests copy it and spoil or change single fields.
    static Pool::BorrowParameter Request(std::int32_t bulletID = 4, std::int16_t count = 1)
    {
        return {.influence = 1,
                .bulletCount = count,
                .bulletID = bulletID,
                .unitID = 21,
                .verifyID = 77,
                .ownerID = 5,
                .origin = {.originType = DamageOrigin::Building},
                .duration = 2.0f,
                .distance = 30.0f,
                .scale = 1.5f,
                .position = {1.0f, 2.0f, 3.0f},
                .rotation = AngleAxis(90.0f, Axis::Up)};
    }

    // Parked templates have no BulletParamComponent, so this query finds borrowed bullets only and
    // a template made along the way does not disturb the counts.
    static std::vector<Entity> Bullets()
    {
        return EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<BulletParamComponent>()}})
            .ToEntities();
    }

    /// Borrows and returns the one bullet made.
    static Entity One(const Pool::BorrowParameter& parameter)
    {
        // The difference between two queries is used because earlier bullets of the same test are
        // still alive and would otherwise be counted.
        const std::vector<Entity> before = Bullets();
        Pool::BorrowBullets(parameter);
        std::vector<Entity> made;
        for (const Entity bullet : Bullets())
        {
            if (std::ranges::find(before, bullet) == before.end())
                made.push_back(bullet);
        }
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // With no bullet made, the caller gets the null entity.
        EXPECT_EQ(made.size(), 1u);
        return made.empty() ? Entity{} : made.front();
    }

    // Collects output for the whole test, so tests that count messages clear it first where
    // earlier output could matter.
    ConsoleCapture m_Console;
};

// The first four cases break one rule each: id zero, count zero, scale zero and scale NaN. The
// last breaks two, a negative count and influence 0, and still gives a single message. NaN needs
// its own case because a comparison such as scale <= 0 is false for it.
TEST_F(EntityBulletPoolTest, InvalidRequestsAreLoggedWithTheirFourValuesAndSpawnNothing)
{
    LoadTable();
    const struct
    {
        std::int32_t bulletID;
        std::int16_t count;
        float scale;
        std::uint8_t influence;
        const char* log;
    } cases[] = {
        {0, 1, 1.0f, 1, "bulletID=0 bulletCount=1 scale=1 influence=1"},
        {4, 0, 1.0f, 1, "bulletID=4 bulletCount=0 scale=1 influence=1"},
        {4, 1, 0.0f, 1, "bulletID=4 bulletCount=1 scale=0 influence=1"},
        {4, 1, std::numeric_limits<float>::quiet_NaN(), 1, "bulletID=4 bulletCount=1 scale=nan influence=1"},
        {4, -2, 1.0f, 0, "bulletID=4 bulletCount=-2 scale=1 influence=0"},
    };
    for (const auto& [bulletID, count, scale, influence, log] : cases)
    {
        m_Console.Clear();
        Pool::BorrowParameter parameter = Request(bulletID, count);
        parameter.scale = scale;
        parameter.influence = influence;
        // One flag serves both callbacks, since neither may run for a refused request, whatever
        // its count.
        bool called = false;
        Pool::BorrowBullets(
            parameter, [&](const CommandBuffer&, Entity) { called = true; },
            [&](const CommandBuffer&, std::span<const Entity>) { called = true; });
        EXPECT_EQ(
            m_Console.Count(std::string("EntityBulletPool borrow bullets parameter is invalid: ") + log), 1)
            << log;
        EXPECT_FALSE(called) << log;
    }
    EXPECT_TRUE(Bullets().empty());

    // A row that the table lacks drops the request without a word.
    m_Console.Clear();
    // The request itself is valid, so it passes the checks that log and ends only at the row
    // lookup.
    Pool::BorrowBullets(Request(99));
    EXPECT_TRUE(Bullets().empty());
    EXPECT_EQ(m_Console.Count("EntityBulletPool"), 0);
}

// No frame runs between the borrow and the checks, so everything here, the world matrix included,
// must be set by the borrow itself.
TEST_F(EntityBulletPoolTest, ABulletIsPlacedScaledAndArmedFromItsRequestAndRow)
{
    LoadTable();
    const Pool::BorrowParameter parameter = Request();
    const Entity bullet = One(parameter);
    ASSERT_TRUE(Entities().Exists(bullet));

    // The row's scale factor 2 times the request's 1.5.
    const LocalTransform& local = Entities().Get<LocalTransform>(bullet);
    // Values that are copied or are exact products are compared exactly; those that pass through
    // the rotation matrix further down are compared with a tolerance.
    EXPECT_EQ(local.position, parameter.position);
    EXPECT_EQ(local.rotation, parameter.rotation);
    EXPECT_EQ(local.scale, 3.0f);
    const LocalToWorld& world = Entities().Get<LocalToWorld>(bullet);
    EXPECT_THAT(world.Position(), Near(parameter.position));
    // The columns of the matrix are the rotated axes times the scale, so column 0 is the turned
    // right axis with length 3.
    EXPECT_THAT(Vector3(world.value[0]), Near(parameter.rotation * Axis::Right * 3.0f));
    EXPECT_THAT(Vector3(world.value[2]), Near(parameter.rotation * Axis::Forward * 3.0f));
    const ColliderBlob& collider = Entities().Get<BodyCollider>(bullet).value;
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(collider->As<SphereGeometry>(), nullptr);
    // The collider is built at the final size: radius 0.5 from the row times scale 3 gives 1.5.
    EXPECT_FLOAT_EQ(collider->As<SphereGeometry>()->radius, 1.5f);
    // The filter follows the request's influence, here 1.
    EXPECT_EQ(collider->Filter(), StatefulUtils::TeamAEffect);
    EXPECT_TRUE(Entities().Has<StatefulCollisionEvent>(bullet));
    EXPECT_FALSE(Entities().Has<StatefulTriggerEvent>(bullet));
    // The buffer is there from the start but empty, as nothing has been hit yet.
    EXPECT_TRUE(Entities().Get<Buffer<CollisionBufElement>>(bullet).empty());
    EXPECT_EQ(Entities().Get<BodyGravityFactor>(bullet).value, 0.0f);

    EXPECT_TRUE(Entities().Has<BulletTag>(bullet));
    EXPECT_TRUE(Entities().Has<MoveForwardTag>(bullet));
    EXPECT_TRUE(Entities().Has<DrawMeshComponent>(bullet));
    EXPECT_FALSE(Entities().Has<RemoveTag>(bullet));
    EXPECT_EQ(Entities().Get<DrawComponent>(bullet).drawID, 9);
    EXPECT_EQ(Entities().Get<DrawCheckComponent>(bullet).boundSize, Vector3(3.0f));
    EXPECT_EQ(Entities().Get<AttributeComponent>(bullet).id, 2);
    const BulletCommonComponent& common = Entities().Get<BulletCommonComponent>(bullet);
    EXPECT_TRUE(common.rebound);
    EXPECT_EQ(common.collisionBufDuration, 0.4f);
    const SpeedComponent& speed = Entities().Get<SpeedComponent>(bullet);
    EXPECT_EQ(speed.currentMove, 6.0f);
    EXPECT_EQ(speed.baseMove, 6.0f);
    EXPECT_EQ(speed.currentTurn, 2.0f);
    EXPECT_EQ(speed.baseTurn, 2.0f);
    // One sum covers the four fields that neither row nor request sets.
    EXPECT_EQ(speed.accelRate + speed.decelRate + speed.fixMove + speed.obstacleRate, 0.0f);
    EXPECT_EQ(Entities().Get<TimeLiveComponent>(bullet).duration, 2.0f);
    const EffectDistanceComponent& travel = Entities().Get<EffectDistanceComponent>(bullet);
    EXPECT_EQ(travel.limitDist, 30.0f);
    // The travelled distance is measured from the spawn point. With any other start, the first
    // step would count the gap to it against the limit of 30.
    EXPECT_EQ(travel.lastPosition, parameter.position);
    EXPECT_EQ(Entities().Get<VerifyIDComponent>(bullet).identify, 77u);
    EXPECT_NE(Entities().Get<UniqueIDComponent>(bullet).identify, 0u);

    const BulletParamComponent& param = Entities().Get<BulletParamComponent>(bullet);
    EXPECT_EQ(param.influence, 1);
    EXPECT_EQ(param.hitEffectID, 12);
    EXPECT_EQ(param.pierce, 2);
    EXPECT_EQ(param.bounce, 3);
    const DamageResult& hit = param.damageData;
    EXPECT_EQ(hit.ownerID, 5u);
    // The hit record carries the request's verify id, 77, and not the bullet's own unique id.
    EXPECT_EQ(hit.uniqueID, 77u);
    EXPECT_EQ(hit.configID, 4);
    // The request's unitID ends up here, while configID above is the id of the row.
    EXPECT_EQ(hit.classifyID, 21);
    // Row 4 lists no damage options, so the Damage bit is set without being asked for.
    EXPECT_EQ(hit.options, DamageOptions::Damage);
    EXPECT_EQ(hit.originType, DamageOrigin::Building);
    EXPECT_EQ(hit.position, parameter.position);
    EXPECT_EQ(hit.paramData.atk, 10.0f);
    EXPECT_EQ(hit.paramData.increase, 0.5f);
    EXPECT_EQ(hit.paramData.crit, 0.25f);
    EXPECT_EQ(hit.paramData.critDamage, 1.5f);
    EXPECT_EQ(hit.knockData.force + hit.changeSpeedData.duration, 0.0f);

    // Unverified, unlimited in time and distance.
    Pool::BorrowParameter plain = Request();
    // Zero or negative limits mean no limit: the component is left out altogether instead of being
    // added with a limit of zero. The verify component stays and holds 0.
    plain.verifyID = 0;
    plain.duration = 0.0f;
    plain.distance = -1.0f;
    const Entity free = One(plain);
    EXPECT_EQ(Entities().Get<VerifyIDComponent>(free).identify, 0u);
    EXPECT_EQ(Entities().Get<BulletParamComponent>(free).damageData.uniqueID, 0u);
    EXPECT_FALSE(Entities().Has<TimeLiveComponent>(free));
    EXPECT_FALSE(Entities().Has<EffectDistanceComponent>(free));
    // The unique id is drawn for each bullet, whether or not the request is verified.
    EXPECT_NE(Entities().Get<UniqueIDComponent>(free).identify,
              Entities().Get<UniqueIDComponent>(bullet).identify);
}

// Each row's list is added on top of Damage and never replaces it. Row 5, for instance, names only
// Heal and yields both.
TEST_F(EntityBulletPoolTest, TheRowsStatusListAddsItsBitsAndTheColliderModeChoosesTheBody)
{
    LoadTable();
    const struct
    {
        std::int32_t bulletID;
        DamageOptions options;
    } cases[] = {{4, DamageOptions::Damage},
                 {5, DamageOptions::Damage | DamageOptions::Heal},
                 {6, DamageOptions::Damage | DamageOptions::Knockback | DamageOptions::Silence}};
    for (const auto& [bulletID, options] : cases)
    {
        const Entity bullet = One(Request(bulletID));
        EXPECT_EQ(Entities().Get<BulletParamComponent>(bullet).damageData.options, options) << bulletID;
        // The numbers pin the bit values as well as the names: Damage alone is 1, Heal brings it
        // to 3, and Knockback with Silence add 48 for 49. The bare number 3 in the list of row 6
        // adds no further bit.
        EXPECT_EQ(static_cast<int>(options), bulletID == 4 ? 1 : bulletID == 5 ? 3 : 49);
    }

    // Mode None leaves out the collider and also the velocity and collision buffer that go with a
    // body. The attribute component is missing because row 5 names no attribute.
    const Entity bodiless = One(Request(5));
    EXPECT_FALSE(Entities().Has<BodyCollider>(bodiless));
    EXPECT_FALSE(Entities().Has<BodyVelocity>(bodiless));
    EXPECT_FALSE(Entities().Has<CollisionBufElement>(bodiless));
    EXPECT_FALSE(Entities().Has<AttributeComponent>(bodiless));

    const Entity box = One(Request(6));
    const ColliderBlob& collider = Entities().Get<BodyCollider>(box).value;
    ASSERT_NE(collider->As<BoxGeometry>(), nullptr);
    // Row 6 sets no scale factor, so only the request's 1.5 applies: (1, 2, 3) becomes (1.5, 3,
    // 4.5).
    EXPECT_EQ(collider->As<BoxGeometry>()->size, Vector3(1.5f, 3.0f, 4.5f));
}

// Both callbacks are passed to both borrows, so the count alone decides which one runs.
TEST_F(EntityBulletPoolTest, OneBulletGoesToTheSingleCallbackAndSeveralToTheMultiCallback)
{
    LoadTable();
    int singles = 0;
    std::size_t multi = 0;
    // The callback records its change in the command buffer it is handed instead of changing the
    // world directly.
    const Pool::SingleFunc single = [&](const CommandBuffer& commands, Entity bullet) {
        commands.Add<MarkTag>(bullet);
        ++singles;
    };
    const Pool::MultiFunc many = [&](const CommandBuffer& commands, std::span<const Entity> bullets) {
        for (const Entity bullet : bullets)
            commands.Add<MarkTag>(bullet);
        // Adds the size of the span, so the total is the number of bullets handed over and not the
        // number of calls.
        multi += bullets.size();
    };
    Pool::BorrowBullets(Request(4, 1), single, many);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(multi, 0u);
    Pool::BorrowBullets(Request(4, 3), single, many);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(multi, 3u);
    // What the callbacks recorded is there when the borrow returns.
    EXPECT_EQ(EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<MarkTag>()}}).Count(), 4);

    // The bullets of one request share place and hit record, and each has its own body.
    const std::vector<Entity> bullets = Bullets();
    // One bullet from the first borrow and three from the second.
    ASSERT_EQ(bullets.size(), 4u);
    for (const Entity bullet : bullets)
    {
        EXPECT_EQ(Entities().Get<LocalTransform>(bullet).position, Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(Entities().Get<BodyCollider>(bullet).value->As<SphereGeometry>()->radius, 1.5f);
        EXPECT_TRUE(Entities().Has<StatefulCollisionEvent>(bullet));
    }
}

// Follows one template through its life: made by the first borrow, found again by the second,
// removed, and made anew under another entity.
TEST_F(EntityBulletPoolTest, TheTemplateIsParkedReusedAndRemade)
{
    LoadTable();
    One(Request());
    const Entity parked = Pool::GetTemplate(4).Bullet();
    One(Request());
    EXPECT_EQ(Pool::GetTemplate(4).Bullet(), parked);
    // A template waits at the map origin with scale 0, and each bullet then overwrites that
    // transform with its own.
    EXPECT_EQ(Entities().Get<LocalTransform>(parked).position, SceneMapOriginPos);
    EXPECT_EQ(Entities().Get<LocalTransform>(parked).scale, 0.0f);
    EXPECT_TRUE(Entities().Has<BulletTag>(parked));
    EXPECT_TRUE(Entities().Has<BaseTag>(parked));
    // Hit data, speed and body are added to the clone at the borrow, so a template must not have
    // them.
    EXPECT_FALSE(Entities().Has<BulletParamComponent>(parked));
    EXPECT_FALSE(Entities().Has<SpeedComponent>(parked));
    EXPECT_FALSE(Entities().Has<BodyCollider>(parked));

    Entity clone;
    // Clone alone gives a copy of the template, without the parts that a borrow adds.
    EXPECT_TRUE(Pool::GetTemplate(4).Clone(Entities(), clone));
    EXPECT_TRUE(Entities().Has<BulletCommonComponent>(clone));

    Pool::RemoveTemplates();
    // The template entities are looked for only after a frame has run, since RemoveTemplates is
    // not expected to destroy them at once.
    Frame();
    EXPECT_FALSE(Entities().Exists(parked));
    One(Request());
    EXPECT_NE(Pool::GetTemplate(4).Bullet(), parked);

    // A template without a row keeps only its parking.
    const Entity rowless = Pool::GetTemplate(98).Bullet();
    EXPECT_TRUE(Entities().Has<BulletTag>(rowless));
    EXPECT_FALSE(Entities().Has<BulletCommonComponent>(rowless));
    EXPECT_FALSE(Entities().Has<DrawComponent>(rowless));

    // The variable still holds the clone made above, so this also shows that a failed Clone resets
    // its output to the null entity.
    Pool::Template cleared(7, Entity{});
    EXPECT_FALSE(cleared.Clone(Entities(), clone));
    EXPECT_EQ(clone, Entity{});
}

// Entity handles are only unique within one world. A pool that merely asked whether its remembered
// entity exists would say yes in the new world and clone whatever stands there.
TEST_F(EntityBulletPoolTest, ANewWorldMakesItsOwnTemplateThoughItHandsOutTheOldTemplatesEntityAgain)
{
    LoadTable();
    One(Request());
    const Entity parked = Pool::GetTemplate(4).Bullet();

    // The world is torn down without clearing the templates, so the pool still remembers the old
    // entity when the new world starts.
    EntityWorldManager::Exit();
    SystemGroupManager::Exit();
    CoreWorld();
    // The singleton belongs to the world, so the axis set by the fixture is gone and has to be set
    // again.
    Entities().Singleton<StaticParamComponent>()->axis = AxisPair::XZ;
    // Entities of the new world, one of which stands where the old template stood.
    Entity reused;
    // Fills slots one by one until the index of the old template is reached. The ASSERT that
    // follows makes sure the whole handle matches, as the test would prove nothing otherwise.
    while (reused.index < parked.index)
        reused = Entities().Create(HealthComponent{.current = 1, .limit = 1});
    ASSERT_EQ(reused, parked);

    const Entity bullet = One(Request());
    EXPECT_NE(Pool::GetTemplate(4).Bullet(), reused);
    // Health is on every entity created by the loop and on no bullet, so it gives away a clone
    // taken from the wrong entity.
    EXPECT_FALSE(Entities().Has<HealthComponent>(bullet)) << "a bullet is not a copy of a stranger";
    EXPECT_TRUE(Entities().Has<BulletCommonComponent>(bullet));
}

// Whatever is added to a template after it was made must reach later bullets, whether they are
// borrowed singly or several at once.
TEST_F(EntityBulletPoolTest, ABulletCopiesWhatTheTemplateHasAsItStandsAndLeavesTheTemplateAsItWas)
{
    LoadTable();
    One(Request());
    const Entity parked = Pool::GetTemplate(4).Bullet();
    // One component of each storage kind: a plain value, a buffer with one element, and a switch
    // that is present but off. Each needs its own handling when an entity is copied.
    Entities().Add(parked, TemplateValue{7});
    Entities().Add<TemplateNote, TemplateSwitch>(parked);
    Entities().Append(parked, TemplateNote{3});
    Entities().SetEnabled<TemplateSwitch>(parked, false);

    const Entity single = One(Request());
    // Taken after the single bullet was made, so that bullet is put into the list by hand and is
    // not found a second time.
    const std::vector<Entity> before = Bullets();
    Pool::BorrowBullets(Request(4, 2));
    std::vector<Entity> made{single};
    for (const Entity bullet : Bullets())
    {
        if (std::ranges::find(before, bullet) == before.end())
            made.push_back(bullet);
    }
    ASSERT_EQ(made.size(), 3u);
    for (const Entity bullet : made)
    {
        EXPECT_EQ(Entities().Get<TemplateValue>(bullet).value, 7);
        ASSERT_EQ(Entities().Get<TemplateNote>(bullet).size(), 1u);
        EXPECT_EQ(Entities().Get<TemplateNote>(bullet).front().note, 3);
        EXPECT_TRUE(Entities().Has<TemplateSwitch>(bullet));
        // Presence and state are checked apart: a copy that added the switch in its default state
        // would pass the check above and fail here.
        EXPECT_FALSE(Entities().IsEnabled<TemplateSwitch>(bullet));
        // The bullet's own values replace the template's parking.
        EXPECT_EQ(Entities().Get<LocalTransform>(bullet).position, Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(Entities().Get<DrawComponent>(bullet).drawID, 9);
    }
    EXPECT_EQ(Entities().Get<TemplateValue>(parked).value, 7);
    ASSERT_EQ(Entities().Get<TemplateNote>(parked).size(), 1u);
    EXPECT_EQ(Entities().Get<LocalTransform>(parked).position, SceneMapOriginPos);

    // A template that changes again is cloned as it is then.
    Entities().Remove<TemplateValue>(parked);
    // The template now differs in both its components and its switch state from what the earlier
    // bullets copied, so anything the pool remembered about its former shape would show in the
    // next bullet.
    Entities().SetEnabled<TemplateSwitch>(parked, true);
    const Entity later = One(Request());
    EXPECT_FALSE(Entities().Has<TemplateValue>(later));
    EXPECT_TRUE(Entities().IsEnabled<TemplateSwitch>(later));
    EXPECT_TRUE(Entities().Has<BulletParamComponent>(later));
}

// The overload for many requests takes each parameter together with its row. Its results must
// match single borrows in order, ids and template contents, even where a run of like bullets is
// interrupted.
TEST_F(EntityBulletPoolTest, LoneBulletsBorrowedTogetherComeOutAsTheyWouldOneByOne)
{
    LoadTable();
    const BulletSOConfig& table = *DataSOManager::Get<BulletSOConfig>();
    // Makes the template of row 5 ahead of time so that it can be changed below. Row 7 is not
    // touched here, so its template has to be made in the middle of the batch.
    One(Request(5));
    const Entity parked = Pool::GetTemplate(5).Bullet();
    Entities().Add(parked, TemplateValue{7});
    Entities().Add<TemplateNote, TemplateSwitch>(parked);
    Entities().Append(parked, TemplateNote{3});
    Entities().SetEnabled<TemplateSwitch>(parked, false);

    // Bodiless bullets of one row, broken by a bullet with a body, an invalid request, a missing row and
    // a row whose template is made in the middle.
    std::vector<Pool::LoneBorrow> borrows;
    // The verify id doubles as the x position, so each bullet found later can be matched to its
    // request: request 4 must stand at x = 4.
    const auto borrow = [&](std::int32_t bulletID, std::uint32_t verifyID, const BulletSOData* row) {
        Pool::BorrowParameter parameter = Request(bulletID);
        parameter.verifyID = verifyID;
        parameter.position = {static_cast<float>(verifyID), 0.0f, 0.0f};
        borrows.push_back({parameter, row});
    };
    borrow(5, 1, table.Get(5));
    borrow(5, 2, table.Get(5));
    borrow(4, 3, table.Get(4));
    borrow(5, 4, table.Get(5));
    borrow(5, 0, table.Get(5));
    // Spoils the request just added, the one with verify id 0, so it is refused with a message.
    borrows.back().parameter.scale = 0.0f;
    // The table has a row 5, but the row passed along is null, and that alone drops the request.
    borrow(5, 5, nullptr);
    borrow(7, 6, table.Get(7));
    borrow(5, 7, table.Get(5));
    borrow(6, 8, table.Get(6));
    borrow(5, 9, table.Get(5));

    const std::vector<Entity> before = Bullets();
    // Draws an id right before the batch as a lower bound, so the first bullet's id can be checked
    // as well.
    const std::uint32_t firstUnique = UniqueIdentifyManager::GenerateID();
    Pool::BorrowBullets(borrows);
    std::vector<Entity> made;
    for (const Entity bullet : Bullets())
    {
        if (std::ranges::find(before, bullet) == before.end())
            made.push_back(bullet);
    }
    // Ten requests less the one with scale 0 and the one without a row.
    ASSERT_EQ(made.size(), 8u);
    // The query promises no order of requests, so the bullets are sorted by verify id, which rises
    // in the order they were asked for.
    std::ranges::sort(made, {},
                      [](Entity bullet) { return Entities().Get<VerifyIDComponent>(bullet).identify; });
    EXPECT_EQ(m_Console.Count("bulletID=5 bulletCount=1 scale=0 influence=1"), 1);

    // The ids that survive; 5 is missing because its request had no row.
    const std::uint32_t verifyIDs[] = {1, 2, 3, 4, 6, 7, 8, 9};
    for (std::size_t index = 0; index < made.size(); ++index)
    {
        const Entity bullet = made[index];
        const std::uint32_t verifyID = verifyIDs[index];
        SCOPED_TRACE(verifyID);
        EXPECT_EQ(Entities().Get<VerifyIDComponent>(bullet).identify, verifyID);
        EXPECT_EQ(Entities().Get<LocalTransform>(bullet).position.x, static_cast<float>(verifyID));
        // Unique ids are drawn in the order of the requests.
        EXPECT_GT(Entities().Get<UniqueIDComponent>(bullet).identify,
                  index == 0 ? firstUnique : Entities().Get<UniqueIDComponent>(made[index - 1]).identify);
        EXPECT_EQ(Entities().Get<TimeLiveComponent>(bullet).duration, 2.0f);
        EXPECT_EQ(Entities().Get<BulletParamComponent>(bullet).damageData.uniqueID, verifyID);
        // Only requests 3 and 8 use rows with a collider, rows 4 and 6.
        EXPECT_EQ(Entities().Has<BodyCollider>(bullet), verifyID == 3 || verifyID == 8);
        EXPECT_EQ(Entities().Get<BulletParamComponent>(bullet).damageData.configID, verifyID == 3   ? 4
                                                                                    : verifyID == 6 ? 7
                                                                                    : verifyID == 8 ? 6
                                                                                                    : 5);
        // These three come from rows 4, 7 and 6, whose templates were not changed, so only the
        // bullets of row 5 carry the added components.
        if (verifyID == 3 || verifyID == 6 || verifyID == 8)
            continue;
        EXPECT_EQ(Entities().Get<TemplateValue>(bullet).value, 7);
        ASSERT_EQ(Entities().Get<TemplateNote>(bullet).size(), 1u);
        EXPECT_EQ(Entities().Get<TemplateNote>(bullet).front().note, 3);
        EXPECT_FALSE(Entities().IsEnabled<TemplateSwitch>(bullet));
    }
    // The template made in the middle takes its slot after the bullets before it.
    EXPECT_GT(Pool::GetTemplate(7).Bullet().index, made[3].index);
    // The fifth bullet, request 6, is the first of row 7, so its template must be created before
    // it and not before the whole batch.
    EXPECT_LT(Pool::GetTemplate(7).Bullet().index, made[4].index);
    EXPECT_EQ(Entities().Get<TemplateValue>(parked).value, 7);
}

// The table is deliberately not loaded first, so the request has to wait for it.
TEST_F(EntityBulletPoolTest, ARequestMadeWhileTheTableLoadsSpawnsFromAFullTemplateWhenItArrives)
{
    Pool::BorrowBullets(Request(4, 2));
    // Frames are run until both bullets appear, as the borrow has nothing to show when it returns.
    PumpUntil([&] { return Bullets().size() == 2; }, [] { Frame(); });
    for (const Entity bullet : Bullets())
    {
        // These parts come from the row. A template made before the table arrived would lack them,
        // as the rowless one above does, and so would its clones.
        EXPECT_TRUE(Entities().Has<BulletCommonComponent>(bullet));
        EXPECT_EQ(Entities().Get<DrawComponent>(bullet).drawID, 9);
    }
}

/// A thousand bullets of every kind, borrowed and released by their lifetime, leave only the templates.
class BulletRoundsTest : public GameWorldTest
{
};

// Compares entity counts at three points: before the borrows, after the bullets have expired, and
// after the templates are removed.
TEST_F(BulletRoundsTest, BulletsOfEveryKindComeAndGoWithoutLeavingAnything)
{
    const std::vector<const Type*> kinds = BulletSOConfig::GetBulletClasses();
    std::string rows = "[";
    // Writes one row for each bullet class with ids from 1, since id 0 is refused. The collider
    // mode cycles through None, Sphere and Box, so the classes at 0, 3 and 6 have no body.
    for (std::size_t kind = 0; kind < kinds.size(); ++kind)
        rows += fmt::format(R"({}{{"$type": "{}", "id": {}, "colliderMode": "{}", "sphereRadius": 0.3}})",
                            kind == 0 ? "" : ", ", kinds[kind]->fullName, kind + 1,
                            kind % 3 == 0   ? "None"
                            : kind % 3 == 1 ? "Sphere"
                                            : "Box");
    rows += "]";
    TestTables().Table<AttributeSOConfig>("[]").Table<BulletSOConfig>(rows).Install(m_Content.Path());
    CoreWorld();
    // Added before the first frame, so it takes part in the frames that release the bullets.
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    ASSERT_NE(DataSOManager::Get<BulletSOConfig>(), nullptr);
    const EntityQuery bullets(Entities(),
                              QueryDescription{.all = {ComponentType::Of<BulletParamComponent>()}});
    // Anything that the first frame creates is thereby part of the baseline and is not mistaken
    // for a leftover.
    Frame();
    const int before = Entities().Count();
    for (std::size_t kind = 0; kind < kinds.size(); ++kind)
    {
        for (int round = 0; round < 1000; ++round)
        {
            // The count alternates between 1 and 2, and the position runs along a grid with 40
            // places to a row. Round 85 asks for two bullets at x = 5 * 4 = 20 and z = 2 * 4 = 8,
            // on the height of its kind.
            EntityBulletPool::BorrowBullets(
                {.influence = 1,
                 .bulletCount = static_cast<std::int16_t>(round % 2 + 1),
                 .bulletID = static_cast<std::int32_t>(kind + 1),
                 .duration = 0.01f,
                 .scale = 1.0f,
                 // Apart, so that the broad phase pairs nothing.
                 .position = {static_cast<float>(round % 40) * 4.0f, static_cast<float>(kind) * 4.0f,
                              std::floor(static_cast<float>(round) / 40.0f) * 4.0f}});
        }
    }
    // Each kind has 500 rounds of one bullet and 500 of two, 1500 together.
    EXPECT_EQ(bullets.Count(), static_cast<int>(kinds.size()) * 1500);
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_EQ(bullets.Count(), 0);
    // What remains is one parked template for each kind.
    EXPECT_EQ(Entities().Count(), before + static_cast<int>(kinds.size()));
    EntityBulletPool::RemoveTemplates();
    Frame();
    EXPECT_EQ(Entities().Count(), before);
}

} // namespace
} // namespace Orvane::Tests
