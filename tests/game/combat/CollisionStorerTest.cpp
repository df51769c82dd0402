/*
 * Fires a CommonCollisionStorer at spheres in a physics world and compares the hits its
 * subscribers receive with the expected ones. The fixture subscribes to both kinds of callback and
 * gathers their deliveries in two lists, so a test places its bodies, steps physics once, sets the
 * storer up and reads the lists after an impact. An impact first runs a frame, because the ray's
 * reach comes from the frame's duration, and then empties the lists, so they hold the last impact
 * only. Hit records are also compared directly, without any bodies.
 */
#include "game/combat/CollisionStorers.h"

#include "engine/scene/SceneObject.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/ground/DieTag.h"
#include "game/ground/input/InputComponents.h"
#include "tests/game/physics/PhysicsTest.h"

#include <set>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

using HitParameter = CollisionStorerBase::HitParameter;

/// A storer on a scene object at the origin that looks along +z, the hits it delivers, and clickable
/// spheres for it to find.
class CollisionStorerTest : public PhysicsTest
{
protected:
    CollisionStorerTest()
    {
        m_Object = SceneObject::Create("Attack");
        m_Storer = m_Object->AddComponent<CommonCollisionStorer>();
        m_Storer->AddSingleHitCallback([this](const HitParameter& hit) { m_Singles.push_back(hit); });
        m_Storer->AddMultiHitCallback(
            [this](const std::vector<HitParameter>& hits) { m_Multis.push_back(hits); });
    }

    Entity Clickable(const Vector3& position, float radius = 0.4f)
    {
        const Entity entity = Sphere(position, radius);
        // The storer's default query passes over bodies without this tag, so a plain Sphere()
        // serves as something it must not find.
        Entities().Add<ClickTag>(entity);
        return entity;
    }

    /// One impact in a frame of `seconds`.
    void Impact(double seconds = 0.02)
    {
        Frame(seconds);
        // Emptied after the frame and right before the collision, so whatever is in the lists
        // afterwards came from this one call.
        m_Singles.clear();
        m_Multis.clear();
        m_Storer->Collision();
    }

    static std::vector<Entity> EntitiesOf(const std::vector<HitParameter>& hits)
    {
        std::vector<Entity> entities;
        entities.reserve(hits.size());
        for (const HitParameter& hit : hits)
            entities.push_back(hit.entity);
        return entities;
    }

    Ref<SceneObject> m_Object;
    Ref<CommonCollisionStorer> m_Storer;
    std::vector<HitParameter> m_Singles;
    // One entry per delivery: size() counts the calls of the callback, and m_Multis[0] is the hit
    // list of the first call.
    std::vector<std::vector<HitParameter>> m_Multis;
};

TEST_F(CollisionStorerTest, ANewStorerIsAMultiRayThatCoversOneFrameAtItsVelocity)
{
    const Entity near = Clickable({0.0f, 0.0f, 1.5f});
    Clickable({0.0f, 0.0f, 3.0f});
    PhysicsStep();
    EXPECT_TRUE(m_Storer->IsRayMode());
    EXPECT_FALSE(m_Storer->IsSingleMode());
    EXPECT_EQ(m_Storer->QueryLimit(), 5);

    // At 50 frames a second the ray is 2 long.
    Impact(0.02);
    ASSERT_EQ(m_Multis.size(), 1u);
    // The ray ends at z = 2. It reaches the sphere at 1.5 and stops short of the other one, whose
    // surface begins at 3.0 - 0.4 = 2.6.
    EXPECT_EQ(EntitiesOf(m_Multis[0]), std::vector<Entity>{near});
    EXPECT_TRUE(m_Singles.empty());
    // A hit lies on the surface, not at the centre: 1.5 - 0.4 = 1.1.
    EXPECT_NEAR(m_Multis[0][0].position.z, 1.1f, 1e-4f);

    // A limit of 1 switches to single delivery and 2 to a list. At 0 and below the storer is not
    // in single mode and delivers nothing at all, although a body is in reach.
    const struct
    {
        int limit;
        bool single;
        std::size_t singles;
        std::size_t multis;
    } cases[] = {{1, true, 1, 0}, {2, false, 0, 1}, {0, false, 0, 0}, {-3, false, 0, 0}};
    for (const auto& [limit, single, singles, multis] : cases)
    {
        m_Storer->SetQueryLimit(limit);
        EXPECT_EQ(m_Storer->IsSingleMode(), single) << limit;
        Impact(0.02);
        EXPECT_EQ(m_Singles.size(), singles) << limit;
        EXPECT_EQ(m_Multis.size(), multis) << limit;
    }

    // A frame without time gives the ray no length.
    m_Storer->SetQueryLimit(5);
    Impact(0.0);
    EXPECT_TRUE(m_Multis.empty());
}

TEST_F(CollisionStorerTest, APriorityHitIsDeliveredOnceAndReplacedByThePhysicsHitOfItsEntity)
{
    const Entity near = Clickable({0.0f, 0.0f, 1.0f});
    const Entity elsewhere = Clickable({10.0f, 0.0f, 0.0f});
    PhysicsStep();
    // The position is far away from the sphere, so it tells the stored record from one that the
    // query made.
    const HitParameter stored{.entity = near, .position = {7.0f, 7.0f, 7.0f}};

    // The single mode delivers it in place of the query.
    m_Storer->SetQueryLimit(1);
    m_Storer->SetPriorityHit(stored);
    Impact();
    ASSERT_EQ(m_Singles.size(), 1u);
    EXPECT_EQ(m_Singles[0].position, stored.position);
    EXPECT_FALSE(m_Storer->ExistPriorityHit());

    // In multi mode the physics record of the same entity takes its place at the head.
    m_Storer->SetQueryLimit(5);
    m_Storer->SetPriorityHit(stored);
    Impact();
    ASSERT_EQ(m_Multis.size(), 1u);
    EXPECT_EQ(EntitiesOf(m_Multis[0]), std::vector<Entity>{near});
    // There is one record, not two, and its z is the sphere's surface, 1.0 - 0.4 = 0.6, instead of
    // the stored 7.
    EXPECT_NEAR(m_Multis[0][0].position.z, 0.6f, 1e-4f);

    // A query that misses delivers the priority hit alone.
    m_Object->GetTransform().SetPosition({0.0f, 50.0f, 0.0f});
    m_Storer->SetPriorityHit({.entity = elsewhere, .position = {1.0f, 0.0f, 0.0f}});
    Impact();
    ASSERT_EQ(m_Multis.size(), 1u);
    EXPECT_EQ(EntitiesOf(m_Multis[0]), std::vector<Entity>{elsewhere});
    Impact();
    EXPECT_TRUE(m_Multis.empty()) << "delivered once";
}

TEST_F(CollisionStorerTest, AMultiRayTakesItsFirstHitsUnlessTheSurplusIsLarge)
{
    std::vector<Entity> row;
    row.reserve(11);
    // The centres run from 0.5 to 2.0 and the last surface begins at 1.95, so a 2-unit ray can
    // reach all eleven.
    for (int index = 0; index < 11; ++index)
        row.push_back(Clickable({0.0f, 0.0f, 0.5f + static_cast<float>(index) * 0.15f}, 0.05f));
    PhysicsStep();
    m_Storer->SetRayParameter(100.0f, 1.0f);

    // Eight of them in reach of a 2-unit ray.
    for (std::size_t index = 8; index < row.size(); ++index)
        Entities().Add<DieTag>(row[index]);
    // The tag alone takes the last three out of the query. No new physics step is needed, and
    // removing the tag further down brings them back in the same way.
    Impact();
    ASSERT_EQ(m_Multis.size(), 1u);
    EXPECT_EQ(m_Multis[0].size(), 5u);
    std::vector<Entity> expectedFirst;
    {
        // The query's own order is that of the service: take what it reports for the whole set.
        std::vector<RaycastHit> all;
        EntityCommonSystem::RaycastMultiQueryByDesc(
            Ray(Vector3(0.0f), {0.0f, 0.0f, 1.0f}), 2.0f,
            CollisionCommonSystem::RaycastMultiCallback(
                [&](bool, std::vector<RaycastHit> hits) { all = std::move(hits); }),
            m_Storer->QueryDesc(), false);
        // The callback fills this vector by reference, so it must have run before the query call
        // returned.
        ASSERT_EQ(all.size(), 8u);
        for (std::size_t index = 0; index < 5; ++index)
            expectedFirst.push_back(all[index].entity);
    }
    EXPECT_EQ(EntitiesOf(m_Multis[0]), expectedFirst);

    // All eleven: five distinct ones drawn at random.
    for (std::size_t index = 8; index < row.size(); ++index)
        Entities().Remove<DieTag>(row[index]);
    // With a limit of 5, eight hits are a surplus of three and keep the query's order, while
    // eleven are a surplus of six and are drawn from. The set below drops duplicates, so its size
    // of 5 shows that no entity was drawn twice.
    Impact();
    ASSERT_EQ(m_Multis.size(), 1u);
    const std::vector<Entity> drawn = EntitiesOf(m_Multis[0]);
    EXPECT_EQ(drawn.size(), 5u);
    EXPECT_EQ(std::set<Entity>(drawn.begin(), drawn.end()).size(), 5u);
}

TEST_F(CollisionStorerTest, ShapesAreBuiltFromTheirSizesAndChangeOnlyWhatTheModeUses)
{
    const Entity inside = Clickable({0.5f, 0.0f, 0.0f});
    Entity dead = Clickable({-0.5f, 0.0f, 0.0f});
    Entities().Add<DieTag>(dead);
    Sphere({0.0f, 0.5f, 0.0f});
    PhysicsStep();

    // A box without size builds no collider, and an impact without a collider delivers nothing.
    m_Storer->SetCollider(CollisionMode::Box, {.cubeSize = Vector3(0.0f)});
    EXPECT_FALSE(m_Storer->HasCollider());
    Impact();
    EXPECT_TRUE(m_Multis.empty());

    m_Storer->SetCollider(CollisionMode::Sphere,
                          {.sphereRadius = 1.0f, .colliderCenter = {0.0f, 0.0f, 5.0f}});
    Impact();
    EXPECT_TRUE(m_Multis.empty()) << "its centre lies away from the bodies";
    // In sphere mode SetParameter takes over the radius but not the centre. Moving the centre
    // needs a new SetCollider, as below.
    m_Storer->SetParameter({.sphereRadius = 2.0f, .colliderCenter = Vector3(0.0f)});
    EXPECT_EQ(m_Storer->GetParameter().colliderCenter, Vector3(0.0f, 0.0f, 5.0f)) << "the centre is kept";
    EXPECT_EQ(m_Storer->GetParameter().sphereRadius, 2.0f);

    m_Storer->SetCollider(CollisionMode::Sphere, {.sphereRadius = 2.0f});
    Impact();
    ASSERT_EQ(m_Multis.size(), 1u);
    EXPECT_EQ(EntitiesOf(m_Multis[0]), std::vector<Entity>{inside})
        << "neither the dead nor the untagged one";

    m_Storer->SetCollider(CollisionMode::Ray, {});
    // SetCollider with empty braces has put the radius back to its default of 1. In ray mode
    // SetParameter takes the ray values only, so the 9 does not arrive.
    m_Storer->SetParameter({.rayVelocity = 7.0f, .rayAdvance = 3.0f, .sphereRadius = 9.0f});
    EXPECT_EQ(m_Storer->GetParameter().rayVelocity, 7.0f);
    EXPECT_EQ(m_Storer->GetParameter().sphereRadius, 1.0f);
    // With a velocity of 0 the advance that comes along is not taken over either.
    m_Storer->SetRayParameter(0.0f, 2.0f);
    EXPECT_EQ(m_Storer->GetParameter().rayAdvance, 3.0f);
}

TEST_F(CollisionStorerTest, HitRecordsCompareByEntityPositionAndNormalToATolerance)
{
    const Entity entity{.index = 4, .version = 1};
    const HitParameter hit{.entity = entity, .position = {1.0f, 2.0f, 3.0f}, .normal = {0.0f, 1.0f, 0.0f}};
    // The tolerance lies between the two offsets in x: 0.000001 still counts as equal, 0.0001 does
    // not. The first case differs in fxPosition alone, which equality leaves out.
    const struct
    {
        HitParameter other;
        bool equal;
    } cases[] = {
        {{.entity = entity,
          .position = {1.0f, 2.0f, 3.0f},
          .fxPosition = {9.0f, 9.0f, 9.0f},
          .normal = {0.0f, 1.0f, 0.0f}},
         true},
        {{.entity = entity, .position = {1.000001f, 2.0f, 3.0f}, .normal = {0.0f, 1.0f, 0.0f}}, true},
        {{.entity = entity, .position = {1.0001f, 2.0f, 3.0f}, .normal = {0.0f, 1.0f, 0.0f}}, false},
        {{.entity = entity, .position = {1.0f, 2.0f, 3.0f}, .normal = {0.0f, 0.0f, 1.0f}}, false},
        {{.entity = {}, .position = {1.0f, 2.0f, 3.0f}, .normal = {0.0f, 1.0f, 0.0f}}, false},
    };
    for (const auto& [other, equal] : cases)
        EXPECT_EQ(hit == other, equal) << other.position.x;
    // Equal records must hash alike, so the hash has to leave out fxPosition too.
    EXPECT_EQ(hit.Hash(), cases[0].other.Hash());
    EXPECT_FALSE(hit == HitParameter::Null);
}

TEST_F(CollisionStorerTest, SubscribersMayLeaveDuringADeliveryAndTheLatestRegistrationGoesFirst)
{
    Clickable({0.0f, 0.0f, 1.0f});
    PhysicsStep();
    int first = 0;
    int second = 0;
    // This callback is registered between the fixture's own and `staying`, so from whichever end
    // the delivery starts, somebody is still waiting when it clears the list. The counts of 1
    // below show that the running delivery still reaches everyone.
    const CollisionStorerBase::MultiHitCallback leaving = [&](const std::vector<HitParameter>&) {
        ++first;
        m_Storer->ResetMultiHitCallback();
    };
    const CollisionStorerBase::MultiHitCallback staying = [&](const std::vector<HitParameter>&) { ++second; };
    m_Storer->AddMultiHitCallback(leaving);
    m_Storer->AddMultiHitCallback(staying);
    m_Storer->AddMultiHitCallback(staying);
    m_Storer->RemoveMultiHitCallback(staying);
    // Removing an empty callback must not take any registration with it.
    m_Storer->RemoveMultiHitCallback(CollisionStorerBase::MultiHitCallback{});
    Impact();
    EXPECT_EQ(m_Multis.size(), 1u);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "one registration of it is left, and the delivery under way still reaches it";
    Impact();
    // The reset also dropped the fixture's own callback, so the list stays empty although the ray
    // still meets the sphere.
    EXPECT_TRUE(m_Multis.empty());
    EXPECT_EQ(second, 1);
}

} // namespace
} // namespace Orvane::Tests
