/*
 * Checks how StatefulUtils turns teams, influence flags, size recipes and table rows into filters,
 * colliders and physics components. The first tests call it without a world and compare masks,
 * geometry and directions. The BodyRecipeTest cases apply recipes to entities, either directly or
 * through a CommandBuffer whose effect appears only after Playback(), and then look at which
 * components arrived. Colliders are shared between bodies of the same recipe, so their identity
 * and lifetime are tested too. The last tests take the recipe from a physics table, loaded before
 * or after the entity is gone.
 */
#include "game/core/physics/StatefulUtils.h"
#include "game/data/PhysicSOConfig.h"
#include "kernel/data/DataSOManager.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Param = StatefulUtils::ColliderParam;

// Also requires group 0, since a group index can override what the two masks say.
bool Equal(const CollisionFilter& filter, std::uint32_t belongsTo, std::uint32_t collidesWith)
{
    return filter.belongsTo == belongsTo && filter.collidesWith == collidesWith && filter.groupIndex == 0;
}

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(CollisionLayersTest, FiltersByTeamAndInfluence)
{
    // The two masks leave out the team itself: the body bit 0x400 is missing from 0xFB82, and the
    // effect bit 0x40000 is missing from 0xFB0000.
    EXPECT_TRUE(Equal(StatefulUtils::ConvertTeamFilter(3), 0x400, 0xFB0000));
    EXPECT_TRUE(Equal(StatefulUtils::ConvertTeamEffectFilter(3), 0x40000, 0xFB82));
    // Numbers that are no team get the filter None instead of a shifted bit that would mean
    // something else.
    for (const int team : {0, 9, 255})
    {
        EXPECT_EQ(StatefulUtils::ConvertTeamFilter(team), StatefulUtils::None) << team;
        EXPECT_EQ(StatefulUtils::ConvertTeamEffectFilter(team), StatefulUtils::None) << team;
    }
    EXPECT_EQ(StatefulUtils::ConvertTeamFilter(100), StatefulUtils::Initial);
    // Only the low byte of the team counts: 356 is treated like 100.
    EXPECT_EQ(StatefulUtils::ConvertTeamEffectFilter(256 + 100), StatefulUtils::Initial);

    EXPECT_EQ(StatefulUtils::ConvertFilter(InfluenceFlag::ALL), StatefulUtils::AllEffect);
    EXPECT_EQ(StatefulUtils::ConvertFilter(InfluenceFlag::None), StatefulUtils::None);
    EXPECT_EQ(StatefulUtils::ConvertTargetFilter(InfluenceFlag::Friend), StatefulUtils::OpponentEffect);
    EXPECT_EQ(StatefulUtils::ConvertEffectFilter(InfluenceFlag::Neutrality), StatefulUtils::None);

    const CollisionFilter effect = StatefulUtils::ConvertTeamEffectFilter(3);
    EXPECT_TRUE(effect.Accepts(StatefulUtils::ConvertTeamFilter(5)));
    EXPECT_TRUE(effect.Accepts(StatefulUtils::Neutrality));
    // An effect of team 3 passes over bodies of its own team, because 0x400 is not in its mask.
    EXPECT_FALSE(effect.Accepts(StatefulUtils::ConvertTeamFilter(3)));
    EXPECT_FALSE(StatefulUtils::Initial.Accepts(StatefulUtils::Player));
}

TEST(ColliderRecipeTest, ShapesScaleTheirSizesButNotTheirCentres)
{
    // The scale doubles the radius to 1.0, while the centre stays at x = 1. Without a second
    // argument the collider is a trigger.
    const ColliderBlob sphere = StatefulUtils::CreateCollider(
        {.mode = CollisionMode::Sphere, .scale = 2.0f, .radius = 0.5f, .center = {1.0f, 0.0f, 0.0f}});
    EXPECT_EQ(*sphere->As<SphereGeometry>(), (SphereGeometry{{1.0f, 0.0f, 0.0f}, 1.0f}));
    EXPECT_TRUE(sphere->GetMaterial().IsTrigger());

    // The axis is size.y * scale = 3 long, so its ends lie at -1.5 and 1.5. The radius is not
    // taken off, unlike for a capsule made from mesh bounds.
    const ColliderBlob capsule = StatefulUtils::CreateCollider(
        {.mode = CollisionMode::Capsule, .scale = 1.5f, .radius = 0.2f, .size = {0.0f, 2.0f, 0.0f}}, false);
    EXPECT_EQ(capsule->As<CapsuleGeometry>()->vertex0, Vector3(0.0f, -1.5f, 0.0f));
    EXPECT_EQ(capsule->As<CapsuleGeometry>()->vertex1, Vector3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(capsule->GetMaterial().response, CollisionResponse::CollideAndRaiseEvents);

    const ColliderBlob cylinder = StatefulUtils::CreateCollider(
        {.mode = CollisionMode::Cylinder, .radius = 1.0f, .size = {0.0f, 3.0f, 0.0f}});
    EXPECT_EQ(cylinder->As<CylinderGeometry>()->height, 3.0f);
    EXPECT_EQ(cylinder->As<CylinderGeometry>()->sideCount, 8);

    // These modes have no shape to build, and a null collider is the answer, not an exception.
    for (const CollisionMode mode : {CollisionMode::None, CollisionMode::Ray, CollisionMode::Mesh})
        EXPECT_EQ(StatefulUtils::CreateCollider({.mode = mode}), nullptr);
    EXPECT_EQ(StatefulUtils::CreateSphere(0.0f, {}), nullptr);
    // NaN fails every ordered comparison, so a test for radius <= 0 alone would let it through.
    EXPECT_EQ(StatefulUtils::CreateSphere(std::nanf(""), {}), nullptr);
}

TEST(BounceTest, DirectionsAfterAContact)
{
    ExpectNear(
        StatefulUtils::CalculateBounceDirection(Vector3(0.0f), {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}),
        {1.0f, 0.0f, 0.0f});
    // The part along the normal is flipped, (1, 0, -1) to (1, 0, 1), and the result is brought to
    // length 1.
    ExpectNear(StatefulUtils::CalculateBounceDirectionByNormal({1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}),
               {0.70710678f, 0.0f, 0.70710678f});
    // A head-on hit has nothing left along the surface, yet the result is a full sideways
    // direction instead of zero.
    ExpectNear(StatefulUtils::CalculateSlideDirection({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}),
               {1.0f, 0.0f, 0.0f});
    ExpectNear(StatefulUtils::CalculateSlideDirection({1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}),
               {1.0f, 0.0f, 0.0f});
    // Here the normal points straight up and so defines no horizontal direction along a wall. The
    // result is exactly zero, where a plain projection would have kept (1, 0, 0).
    EXPECT_EQ(StatefulUtils::CalculateSlideDirection({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}), Vector3(0.0f));
}

TEST(ColliderRecordTest, EqualityAndHash)
{
    const StatefulUtils::SCollider sphere{CollisionMode::Sphere, 1.0f, Vector3(1.0f), Vector3(0.0f)};
    EXPECT_EQ(sphere, sphere);
    EXPECT_NE(sphere, StatefulUtils::SCollider::Null);
    // Equal records must have equal hashes, or a hash table would miss them.
    EXPECT_EQ(StatefulUtils::SCollider::Null.Hash(), (StatefulUtils::SCollider{}.Hash()));
    EXPECT_EQ(StatefulUtils::HitParam::Null, StatefulUtils::HitParam{});
    // Fields are compared as floats, not as bytes: NaN differs from itself, so two otherwise equal
    // hits are unequal.
    EXPECT_NE((StatefulUtils::HitParam{.normal = Vector3(std::nanf(""))}),
              (StatefulUtils::HitParam{.normal = Vector3(std::nanf(""))}));
}

class BodyRecipeTest : public PhysicsTest
{
protected:
    // Expands to one answer per type, in the order of the template arguments.
    template <class... Ts>
    static std::vector<bool> Carries(Entity entity)
    {
        return {Entities().Has<Ts>(entity)...};
    }

    // The order of the types here is the order of the flags in the table of cases below; change
    // both together.
    static std::vector<bool> Parts(Entity entity)
    {
        return Carries<BodyCollider, BodyVelocity, BodyMass, BodyGravityFactor, BodyWorldIndex,
                       CollisionBufElement, StatefulCollisionEvent, StatefulTriggerEvent>(entity);
    }

    static const Param mc_Sphere;
};

const Param BodyRecipeTest::mc_Sphere{.mode = CollisionMode::Sphere, .radius = 1.0f};

TEST_F(BodyRecipeTest, SourcesHearAndDestinationsAreOnlyTouched)
{
    struct Case
    {
        bool source;
        Param param;
        std::uint8_t trigger;
        std::vector<bool> parts;
    } cases[] = {
        {true, mc_Sphere, 1, {true, true, true, true, true, true, false, true}},
        {true, mc_Sphere, 0, {true, true, true, true, true, true, true, false}},
        {false, mc_Sphere, 1, {true, true, true, true, true, false, false, false}},
        {true, {.mode = CollisionMode::None}, 1, {false, false, false, false, false, false, false, false}},
        {true, {.mode = CollisionMode::Ray}, 1, {false, true, true, true, true, true, false, true}},
    };
    for (const Case& c : cases)
    {
        const Entity immediate = Entities().Create();
        const Entity recorded = Entities().Create();
        // Each case goes through both forms, and the two entities must end up with the same parts.
        // The recorded one is created up front, since the commands address it, and it stays bare
        // until the playback.
        CommandBuffer commands;
        if (c.source)
        {
            StatefulUtils::CollisionSrc(Entities(), immediate, c.param, c.trigger);
            StatefulUtils::CollisionSrc(commands, recorded, c.param, c.trigger);
        }
        else
        {
            StatefulUtils::CollisionDest(Entities(), immediate, c.param, c.trigger);
            StatefulUtils::CollisionDest(commands, recorded, c.param, c.trigger);
        }
        commands.Playback(Entities());
        EXPECT_EQ(Parts(immediate), c.parts)
            << c.source << " " << static_cast<int>(c.param.mode) << " " << static_cast<int>(c.trigger);
        EXPECT_EQ(Parts(recorded), c.parts)
            << c.source << " " << static_cast<int>(c.param.mode) << " " << static_cast<int>(c.trigger);
    }
    // The default source is moved by its transform alone: it has a mass component, but neither
    // forces nor gravity act on it.
    const Entity kinematic = Entities().Create();
    StatefulUtils::CollisionSrc(Entities(), kinematic, mc_Sphere);
    EXPECT_FALSE(Entities().Get<BodyMass>(kinematic).IsDynamic());
    EXPECT_EQ(Entities().Get<BodyGravityFactor>(kinematic).value, 0.0f);
}

TEST_F(BodyRecipeTest, BodiesOfOneRecipeShareTheirColliderWhileOneHoldsIt)
{
    std::vector<Entity> bodies;
    // Remembers each body, so the collider stays held by an entity after the returned pointer is
    // gone, and the bodies can be found for destruction later.
    const auto colliderOf = [&](const Param& param, std::uint8_t trigger) {
        const Entity entity = bodies.emplace_back(Entities().Create());
        StatefulUtils::CollisionDest(Entities(), entity, param, trigger);
        return Entities().Get<BodyCollider>(entity).value;
    };
    const ColliderBlob first = colliderOf(mc_Sphere, 1);
    // Compares pointers: the second body gets the very same collider, not an equal copy.
    EXPECT_EQ(colliderOf(mc_Sphere, 1), first);
    // A sphere does not turn, so its rotation makes no other collider.
    Param turned = mc_Sphere;
    turned.rotation = Quaternion(0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(colliderOf(turned, 1), first);

    Param larger = mc_Sphere;
    larger.radius = 2.0f;
    Param team = mc_Sphere;
    team.filter = StatefulUtils::TeamB;
    Param box{.mode = CollisionMode::Box, .size = Vector3(1.0f)};
    // Radius, filter, trigger flag and mode each make a collider of their own. Asking twice shows
    // that these are shared as well.
    for (const auto& [param, trigger] : {std::pair{larger, 1}, {team, 1}, {mc_Sphere, 0}, {box, 1}})
    {
        const ColliderBlob other = colliderOf(param, static_cast<std::uint8_t>(trigger));
        EXPECT_NE(other, first);
        EXPECT_EQ(colliderOf(param, static_cast<std::uint8_t>(trigger)), other);
    }
    EXPECT_EQ(first->GetMaterial().response, CollisionResponse::RaiseTriggerEvents);
    EXPECT_EQ(colliderOf(mc_Sphere, 0)->GetMaterial().response, CollisionResponse::CollideAndRaiseEvents);
    EXPECT_EQ(colliderOf(team, 1)->Filter(), StatefulUtils::TeamB);
    EXPECT_EQ(colliderOf(larger, 1)->As<SphereGeometry>()->radius, 2.0f);

    // Once no body holds it, the next body of the recipe gets a new one: none is kept for later.
    const std::weak_ptr<const ColliderShape> released = colliderOf(larger, 1);
    for (const Entity entity : bodies)
    {
        // Four bodies share the larger sphere by now. The pointer from lock() ends with the
        // condition, so it does not outlast the last holder; after that lock() gives null, which
        // matches none of the remaining bodies.
        if (Entities().Get<BodyCollider>(entity).value == released.lock())
            Entities().Destroy(entity);
    }
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(colliderOf(larger, 1)->As<SphereGeometry>()->radius, 2.0f);
}

TEST_F(BodyRecipeTest, CompoundBoxesNeedCompleteLists)
{
    using Box = StatefulUtils::CompoundColliderBox;
    // Gives null when no collider was added, which is how a refused list shows itself.
    const auto build = [](const Box& box) {
        const Entity entity = Entities().Create();
        StatefulUtils::CollisionDest(Entities(), entity, box);
        const BodyCollider* const collider = Entities().Find<BodyCollider>(entity);
        return collider ? collider->value : nullptr;
    };
    const std::vector<Vector3> three(3, Vector3(0.0f));
    const std::vector<Vector3> two(2, Vector3(1.0f));
    // Centres, sizes and angles belong together by index, so lists of different lengths are
    // refused whole, as are empty ones.
    EXPECT_EQ(build({.centers = three, .sizes = two, .eulers = three}), nullptr);
    EXPECT_EQ(build({.centers = two, .sizes = two, .eulers = {}}), nullptr);
    EXPECT_EQ(build({.centers = {}, .sizes = {}, .eulers = {}}), nullptr);

    // A single box becomes a plain box, not a compound with one child. As with the other shapes,
    // the scale reaches the size (1 * 2 = 2) but not the centre.
    const ColliderBlob single = build({.scale = 2.0f,
                                       .centers = {{1.0f, 0.0f, 0.0f}},
                                       .sizes = {Vector3(1.0f)},
                                       .eulers = {Vector3(0.0f)}});
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->As<BoxGeometry>()->size, Vector3(2.0f));
    EXPECT_EQ(single->As<BoxGeometry>()->center, Vector3(1.0f, 0.0f, 0.0f));

    const ColliderBlob compound =
        build({.centers = two, .sizes = two, .eulers = {Vector3(0.0f), {0.0f, 90.0f, 0.0f}}});
    ASSERT_NE(compound, nullptr);
    EXPECT_EQ(compound->Kind(), ColliderKind::Compound);
    EXPECT_EQ(compound->LeafCount(), 2u);
}

TEST_F(BodyRecipeTest, BornPhysicBuildsTheRowOfThePhysicsTable)
{
    // Must be installed before the first BornPhysic(), which looks the row up. The radius will be
    // 0.5 * 3 = 1.5.
    TestTables()
        .Table<PhysicSOConfig>(R"([{"id": 4, "colliderMode": "Sphere", "sphereRadius": 0.5, "scale": 3}])")
        .Install(m_Content.Path());
    const StatefulUtils::Parameter dest{.trigger = 0, .physicID = 4, .role = CollisionRole::Dest};

    // The command-buffer form reads the table at once, so the buffer holds the body when it returns.
    const Entity recorded = Entities().Create();
    CommandBuffer commands;
    StatefulUtils::BornPhysic(commands, recorded, dest);
    commands.Playback(Entities());
    ASSERT_TRUE(Entities().Has<BodyCollider>(recorded));
    EXPECT_EQ(Entities().Get<BodyCollider>(recorded).value->As<SphereGeometry>()->radius, 1.5f);
    EXPECT_FALSE(Entities().Has<CollisionBufElement>(recorded));

    const Entity immediate = Entities().Create();
    StatefulUtils::BornPhysic(Entities(), immediate,
                              {.trigger = 1, .physicID = 4, .role = CollisionRole::Src});
    // Checked without pumping, so this call has taken effect by the time it returns.
    EXPECT_TRUE(Entities().Has<StatefulTriggerEvent>(immediate));

    const Entity gone = Entities().Create();
    Entities().Destroy(gone);
    // A call for a destroyed entity has to return quietly.
    StatefulUtils::BornPhysic(Entities(), gone, dest);
    // The table has no row for these ids, and without a row the entity stays as it was.
    for (const int id : {0, 5})
    {
        const Entity untouched = Entities().Create();
        StatefulUtils::BornPhysic(Entities(), untouched, {.physicID = id});
        EXPECT_FALSE(Entities().Has<BodyCollider>(untouched)) << id;
    }
}

TEST_F(BodyRecipeTest, ALateTableLeavesADestroyedEntityAlone)
{
    TestTables()
        .Table<PhysicSOConfig>(R"([{"id": 4, "colliderMode": "Box", "cubeSize": [1, 1, 1]}])")
        .Install(m_Content.Path());
    const Entity waiting = Entities().Create();
    const Entity gone = Entities().Create();
    StatefulUtils::BornPhysic(Entities(), waiting, {.physicID = 4, .role = CollisionRole::Dest});
    StatefulUtils::BornPhysic(Entities(), gone, {.physicID = 4, .role = CollisionRole::Dest});
    // Destroyed while its request is still waiting for the table. An entity created right after it
    // may take over its index, and then only the version tells the two apart.
    Entities().Destroy(gone);
    const Entity successor = Entities().Create();

    bool loaded = false;
    // Requested after both bodies, so its callback marks the moment the table is there. The flag
    // is captured by reference, so the test must not return before the callback has run.
    DataSOManager::AsyncGet<PhysicSOConfig>([&](const PhysicSOConfig&) { loaded = true; });
    PumpUntil([&] { return loaded; });
    EXPECT_TRUE(Entities().Has<BodyCollider>(waiting));
    EXPECT_FALSE(Entities().Has<BodyCollider>(successor));
    // The one body belongs to the waiting entity; the request of the destroyed one leaves no trace
    // anywhere in the world.
    EXPECT_EQ(Query<BodyCollider>(Entities()).Count(), 1);
}

} // namespace
} // namespace Orvane::Tests
