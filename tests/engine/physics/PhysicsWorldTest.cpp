/*
 * Checks the stepping and the spatial queries of the physics world against answers worked out by
 * hand or by brute force. A test places bodies through the fixture's helpers, calls Step, and then
 * asks the physics world for hits or events. That order matters, because queries and events
 * describe the bodies as the last step saw them, not as the components stand now. Random scenes
 * use fixed seeds, so a failure can be repeated.
 */
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/PhysicsSystems.h"
#include "tests/support/Near.h"

#include <random>
#include <set>

namespace Orvane::Engine
{
namespace
{

using Tests::Near;

// A default material raises no events, as the table in FiltersAndResponsesDecideTheEvents expects,
// so a test that counts events has to give at least one body this material or Trigger.
constexpr SurfaceMaterial Solid{CollisionResponse::CollideAndRaiseEvents};
constexpr SurfaceMaterial Trigger{CollisionResponse::RaiseTriggerEvents};
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

ColliderBlob Sphere(float radius, const SurfaceMaterial& material = Solid, const CollisionFilter& filter = {})
{
    return ColliderShape::Create(SphereGeometry{.radius = radius}, filter, material);
}

ColliderBlob Box(const Vector3& size, const SurfaceMaterial& material = Solid)
{
    return ColliderShape::Create(BoxGeometry{.size = size}, {}, material);
}

/// Each has its face nearest to -z, or a point of that, at (0, 0, -1).
std::vector<ColliderBlob> EveryKind()
{
    // The shapes differ in size and depth but share the plane z = -1, so one set of expected
    // numbers serves them all. The cylinder is turned by 90 degrees to point a flat cap at -z, and
    // its height of 2 puts that cap at -1. The capsule lies along y and shows its side. The hull
    // has a flat base at -1 and its apex at 3.
    const ColliderGeometry geometries[] = {
        SphereGeometry{.radius = 1},
        BoxGeometry{.size = Vector3(2)},
        CylinderGeometry{.orientation = FromEuler(90, 0, 0), .height = 2, .radius = 3, .sideCount = 8},
        CapsuleGeometry{{0, -2, 0}, {0, 2, 0}, 1},
        HullGeometry{{{-2, -2, -1}, {2, -2, -1}, {0, 2, -1}, {0, 0, 3}}},
        TriangleGeometry{{{{-2, -2, -1}, {2, -2, -1}, {0, 2, -1}}}},
        QuadGeometry{{{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}}},
    };
    std::vector<ColliderBlob> shapes;
    for (const ColliderGeometry& geometry : geometries)
        shapes.push_back(ColliderShape::Create(geometry, {}, Solid));
    // The compound puts a turned box of size 4 at z = 1, so its near face is at 1 - 2 = -1 like
    // the others. The result is right only if the child's own pose is applied.
    shapes.push_back(ColliderShape::CreateCompound({{{Box(Vector3(4)), {{0, 0, 1}, FromEuler(0, 90, 0)}}}}));
    return shapes;
}

class PhysicsWorldTest : public testing::Test
{
protected:
    // The group has to exist before the first Step, since stepping the world is what runs the
    // physics.
    PhysicsWorldTest() { m_World.GetOrCreateSystem<PhysicsSystemGroup>(); }

    // A body without velocity and mass is static. Two static bodies raise no events even where
    // they overlap.
    Entity Static(ColliderBlob shape, const Vector3& position)
    {
        return m_Entities.Create(BodyCollider{std::move(shape)}, LocalTransform{position});
    }

    // The velocity and the kinematic mass make the body a moving one, even when the velocity is
    // zero. It goes where its velocity takes it and is not pushed by what it overlaps.
    Entity Kinematic(ColliderBlob shape, const Vector3& position, const BodyVelocity& velocity = {})
    {
        return m_Entities.Create(BodyCollider{std::move(shape)}, LocalTransform{position}, velocity,
                                 BodyMass::Kinematic());
    }

    // Builds a kinematic body and then replaces its mass with one worked out from the shape for a
    // mass of 1. The shape is dereferenced, so unlike with Kinematic it must not be null.
    Entity Dynamic(const ColliderBlob& shape, const Vector3& position, const BodyVelocity& velocity = {})
    {
        const Entity entity = Kinematic(shape, position, velocity);
        m_Entities.Set(entity, BodyMass::Dynamic(*shape, 1.0f));
        return entity;
    }

    // Advances by whole fixed steps. The expected results further down rest on a step of 1/60
    // second, so 60 steps make one second.
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_World.Step(FixedStepSystemGroup::DefaultTimeStep);
    }

    const PhysicsWorld& Physics() const { return *PhysicsWorld::Of(m_World); }
    // Hands out a reference, so a test can move a body by assigning to it. Queries notice the move
    // only after the next Step.
    Vector3& Position(Entity entity) { return m_Entities.Get<LocalTransform>(entity).position; }

    // Collects the entities of all hits in the order the query reports them, and on the way checks
    // that each hit has a finite position and a normal of unit length. Callers compare the result
    // with a vector, so order and duplicates count.
    template <class Input>
    std::vector<Entity> Found(const Input& input) const
    {
        std::vector<typename Input::Hit> hits;
        Physics().All(input, hits);
        std::vector<Entity> entities;
        for (const auto& hit : hits)
        {
            EXPECT_TRUE(IsFinite(hit.position));
            EXPECT_NEAR(Length(hit.normal), 1.0f, 1e-5f);
            entities.push_back(hit.entity);
        }
        return entities;
    }

    World m_World{"Test"};
    EntityManager& m_Entities = m_World.Entities();
};

TEST_F(PhysicsWorldTest, EveryKindIsMetAtItsSurfaceWhateverTheScaleOfItsTransform)
{
    for (const ColliderBlob& shape : EveryKind())
    {
        SCOPED_TRACE(static_cast<int>(shape->Kind()));
        const Entity entity = Static(shape, {0, 0, 5});
        // The scale must have no effect on the collider. The near face is expected at 5 - 1 = 4,
        // whereas a scaled shape of three times the size would have it at 5 - 3 = 2.
        m_Entities.Get<LocalTransform>(entity).scale = 3;
        Step();

        // The ray is 20 long and meets the face at 4, which gives the fraction 4 / 20 = 0.2.
        const RaycastHit ray = Physics().Closest(RaycastInput{{}, {0, 0, 20}}).value();
        EXPECT_EQ(ray.entity, entity);
        EXPECT_NEAR(ray.fraction, 0.2f, 1e-5f);
        EXPECT_THAT(ray.position, Near(Vector3(0, 0, 4)));
        EXPECT_THAT(ray.normal, Near(Axis::Back));
        // One ray stops 0.01 short of the surface and the other points away from it, so neither
        // may hit.
        EXPECT_FALSE(Physics().Closest(RaycastInput{{}, {0, 0, 3.99f}}));
        EXPECT_FALSE(Physics().Closest(RaycastInput{{}, {0, 0, -20}}));

        // Both cast shapes reach 0.5 ahead of their centre. They touch the face at 4 after
        // travelling 3.5 of 10, hence 0.35, while the reported position lies on the surface
        // itself.
        for (const ColliderBlob& cast : {Sphere(0.5f), Box(Vector3(1))})
        {
            const auto hit = Physics().Closest(ColliderCastInput{cast, {}, {0, 0, 10}}).value();
            EXPECT_NEAR(hit.fraction, 0.35f, 1e-5f);
            EXPECT_NEAR(hit.position.z, 4.0f, 1e-4f);
            EXPECT_THAT(hit.normal, Near(Axis::Back));
        }

        // The surface is 4 away from the origin, so a search limit of 4.1 finds it and one of 3.9
        // does not.
        EXPECT_NEAR(Physics().Closest(PointDistanceInput{{}, 4.1f}).value().Distance(), 4.0f, 1e-5f);
        EXPECT_FALSE(Physics().Closest(PointDistanceInput{{}, 3.9f}));
        // The last argument scales the sphere of radius 1 to a radius of 2, which leaves 4 - 2 = 2
        // between the surfaces. Unscaled, the distance would be 3.
        EXPECT_NEAR(Physics().Closest(ColliderDistanceInput{Sphere(1), {}, 9, 2}).value().Distance(), 2,
                    1e-5f);
        // The next shape goes to the same place, so this one has to be gone before it is measured.
        m_Entities.Destroy(entity);
    }
}

TEST_F(PhysicsWorldTest, AnyTwoKindsThatOverlapAreReportedByCastsAndEvents)
{
    for (const ColliderBlob& a : EveryKind())
    {
        for (const ColliderBlob& b : EveryKind())
        {
            // With equal origins the two bodies give no direction from one to the other, which is
            // the hard case for finding a normal. The small offset covers the ordinary case beside
            // it.
            for (const Vector3& start : {Vector3(0), Vector3(0.3f, 0.1f, 0)})
            {
                SCOPED_TRACE(fmt::format("{} {} {}", int(a->Kind()), int(b->Kind()), start));
                m_Entities.Clear();
                const Entity body = Static(a, {});
                Step();
                // A cast of no length has to work as an overlap test, and a cast that leads away
                // must still report what it overlaps at its start.
                EXPECT_EQ(Found(ColliderCastInput{b, start, start}), std::vector{body});
                EXPECT_EQ(Found(ColliderCastInput{b, start, {0, 0, -30}}), std::vector{body});

                // The second body is kinematic because two static ones would raise nothing. The
                // pair must give a single event, however many points or leaves touch.
                Kinematic(b, start);
                Step();
                ASSERT_EQ(Physics().CollisionEvents().size(), 1u);
                EXPECT_NEAR(Length(Physics().CollisionEvents()[0].normal), 1.0f, 1e-5f);
            }
        }
    }
}

// Compares raycasts with the slab method, worked out in the box's own space where its faces are
// aligned with the axes. Only the ray's end points are carried into world space by the pose.
TEST_F(PhysicsWorldTest, RaysAgreeWithTheSlabsOfATurnedBox)
{
    const Pose pose{{100, -40, 7}, FromEuler(20, 50, 70)};
    const Vector3 half(1, 2, 0.5f);
    // This body is placed by its LocalToWorld matrix alone. The scale of 2 in the matrix must be
    // ignored, since the slabs below use the unscaled half size.
    m_Entities.Create(BodyCollider{Box(half * 2.0f)},
                      LocalToWorld{TRS(pose.position, pose.rotation, Vector3(2))});
    Step();

    std::mt19937 random(7);
    const auto point = [&] {
        std::uniform_real_distribution<float> range(-1, 1);
        return Vector3{range(random), range(random), range(random)};
    };
    for (int i = 0; i < 2000; ++i)
    {
        // The start lies 30 from the centre, far outside the box, whose corners are about 2.3
        // away. The ray aims at a random point within 2 of the centre on each axis and goes twice
        // that far, so the box sits near the middle of the ray and neither end cuts a hit short.
        const Vector3 start = Normalized(point()) * 30.0f;
        const Vector3 way = (point() * 2.0f - start) * 2.0f;
        // On each axis these are the fractions at which the ray enters and leaves the space
        // between two opposite faces. The ray is inside the box while it is between all three
        // pairs, from the largest entry to the smallest exit, so it hits when first is less than
        // last.
        const Vector3 enter = glm::min((-half - start) / way, (half - start) / way);
        const Vector3 leave = glm::max((-half - start) / way, (half - start) / way);
        const float first = std::max({enter.x, enter.y, enter.z});
        const float last = std::min({leave.x, leave.y, leave.z});
        // A ray that grazes an edge can go either way through rounding, so it is not judged.
        if (std::abs(first - last) < 1e-4f)
            continue;

        const auto hit =
            Physics().Closest(RaycastInput{pose.TransformPoint(start), pose.TransformPoint(start + way)});
        ASSERT_EQ(hit.has_value(), first < last) << i;
        if (!hit)
            continue;
        // The axis entered last is the one whose face is hit, and the normal points against the
        // ray there. If z is entered last by a ray going towards +z, the face is (0, 0, -1).
        const Vector3 face = Vector3(glm::equal(enter, Vector3(first))) * -glm::sign(way);
        ASSERT_NEAR(hit->fraction, first, 1e-4f) << i;
        ASSERT_THAT(hit->normal, Near(pose.rotation * face, 1e-2f)) << i;
    }
}

TEST_F(PhysicsWorldTest, SweptBoxHasNoMargin)
{
    // The swept box reaches 1 to either side of its path and the targets reach 0.5. The first
    // target begins at 1.499 - 0.5 = 0.999 and is overlapped by 0.001, while the second ends at
    // -1.001 and is missed by as much. Any added margin above 0.001 would report both.
    const Entity touched = Static(Box(Vector3(1)), {5, 1.499f, 0});
    Static(Box(Vector3(1)), {5, -1.501f, 0});
    Step();
    EXPECT_EQ(Found(ColliderCastInput{Box(Vector3(2)), {}, {10, 0, 0}}), std::vector{touched});
}

TEST_F(PhysicsWorldTest, KinematicOverlapsRaiseTheSameEventInEveryStepAndMoveNothing)
{
    const Entity wall = Static(Box(Vector3(2)), {10, 0, 0});
    // Overlaps the wall, yet adds no event to the two expected below, since both bodies are
    // static.
    Static(Box(Vector3(2)), {11.5f, 0, 0});
    const Entity first = Kinematic(Sphere(1), {0, 0, 0});
    const Entity second = Kinematic(Sphere(1), {1, 0, 0});
    const Entity leaning = Kinematic(Sphere(1), {8.5f, 0, 0});
    for (int step = 0; step < 4; ++step)
    {
        if (step == 2)
            m_Entities.Add<BodyGravityFactor>(first); // Changes the order of the bodies.
        Step();

        // The key keeps A and B in the order of the event, so the lookups below throw if a pair
        // comes swapped in some step, while the order of the events in the list is left open.
        std::map<std::pair<Entity, Entity>, CollisionEvent> events;
        for (const CollisionEvent& event : Physics().CollisionEvents())
            events[{event.entityA, event.entityB}] = event;
        // Counts the list and not the map, because the map would hide a pair that was reported
        // twice.
        ASSERT_EQ(Physics().CollisionEvents().size(), 2u);
        // The normal points from B towards A: first lies to the left of second, and the wall lies
        // to the right of the sphere leaning on it.
        EXPECT_THAT(events.at({first, second}).normal, Near(Axis::Left));
        EXPECT_THAT(events.at({wall, leaning}).normal, Near(Axis::Right));

        const CollisionDetails details = Physics().CalculateDetails(events.at({wall, leaning}));
        EXPECT_EQ(details.contactPointCount, 1);
        // The sphere at 8.5 with radius 1 reaches 0.5 into the wall, whose face is at 9. The
        // contact point is the sphere's deepest point, 9.5, not a point on the wall's face.
        EXPECT_THAT(details.averageContactPoint, Near(Vector3(9.5f, 0, 0)));
    }
    // The three kinematic spheres count as moving although their velocity is zero. The two walls
    // do not.
    EXPECT_EQ(Physics().MovingBodyCount(), 3);
    EXPECT_EQ(Position(first), Vector3(0));
    EXPECT_EQ(Position(second), Vector3(1, 0, 0));
    EXPECT_EQ(Position(leaning), Vector3(8.5f, 0, 0));
}

TEST_F(PhysicsWorldTest, MovingBodiesMeetWhatTheyTouchHoweverTheyMove)
{
    // Spheres of radius 0.5 on a plane, each taken along a path of its own between steps; every step's events
    // must be exactly the pairs that touch, whatever room the search gave each body after its last move.
    using Path = Vector3 (*)(int step, std::mt19937& random);
    // The paths differ in how far they go between steps: a steady walk of 0.3, a creep of 0.02, a
    // swing, a walk that stops after step 12, jumps of 2.5 that fall back by 17.5 every eighth
    // step, and random places. Together they try small moves, big moves and rest.
    const Path paths[] = {
        [](int step, std::mt19937&) { return Vector3(-8.0f + 0.3f * static_cast<float>(step), 0.4f, 0); },
        [](int step, std::mt19937&) { return Vector3(-2.0f + 0.02f * static_cast<float>(step), -0.3f, 0); },
        [](int step, std::mt19937&) {
            return Vector3(4.0f * std::sin(0.3f * static_cast<float>(step)), 0.9f, 0);
        },
        [](int step, std::mt19937&) {
            return Vector3(3.0f - 0.5f * static_cast<float>(std::min(step, 12)), 1.1f, 0);
        },
        [](int step, std::mt19937&) {
            return Vector3(-9.0f + 2.5f * static_cast<float>(step % 8), -0.8f, 0);
        },
        [](int, std::mt19937& random) {
            return Vector3(std::uniform_real_distribution(-8.0f, 8.0f)(random),
                           std::uniform_real_distribution(-1.5f, 1.5f)(random), 0);
        },
    };
    // Comes to rest exactly touching the last of the row.
    const Path resting = [](int step, std::mt19937&) {
        return Vector3(12.0f - 0.25f * static_cast<float>(std::min(step, 20)), 0, 0);
    };

    std::vector<Entity> bodies;
    std::vector<Vector3> places;
    // The fixed row has spheres of diameter 1 at a spacing of 1.5, so a gap of 0.5 lies between
    // neighbours.
    for (int place = -5; place <= 5; ++place)
    {
        places.emplace_back(1.5f * static_cast<float>(place), 0.0f, 0.0f);
        bodies.push_back(Static(Sphere(0.5f), places.back()));
    }
    const std::size_t staticCount = bodies.size();
    // The bound is inclusive on purpose: one more body than there are paths is made, and the extra
    // one follows the resting path.
    for (std::size_t path = 0; path <= std::size(paths); ++path)
    {
        places.emplace_back(0.0f);
        bodies.push_back(Kinematic(Sphere(0.5f), Vector3(0.0f)));
    }

    std::mt19937 random(7);
    bool restingTouched = false;
    for (int step = 0; step < 60; ++step)
    {
        SCOPED_TRACE(step);
        for (std::size_t path = 0; path <= std::size(paths); ++path)
        {
            const Path move = path < std::size(paths) ? paths[path] : resting;
            // The list of places runs parallel to the list of bodies. The expected touches are
            // computed from it, independently of anything the engine reports.
            places[staticCount + path] = move(step, random);
            Position(bodies[staticCount + path]) = places[staticCount + path];
        }
        Step();

        // Ordering both entities of a pair makes the lookup below independent of which one the
        // event calls A.
        std::set<std::pair<Entity, Entity>> met;
        for (const CollisionEvent& event : Physics().CollisionEvents())
            met.insert(std::minmax(event.entityA, event.entityB));
        for (std::size_t a = 0; a < bodies.size(); ++a)
        {
            // Starting at a + 1 visits a pair once, and starting no lower than staticCount leaves
            // out pairs of two static bodies, which raise no events.
            for (std::size_t b = std::max(a + 1, staticCount); b < bodies.size(); ++b)
            {
                // Pairs within rounding of touching may go either way, but for the one that rests exactly.
                const float distance = Length(places[a] - places[b]);
                const bool exact = a == staticCount - 1 && b == bodies.size() - 1 && step >= 20;
                if (!exact && std::abs(distance - 1.0f) < 1e-3f)
                    continue;
                // Tests both directions: a touching pair must have been reported, and a separate
                // pair must not.
                EXPECT_EQ(met.contains(std::minmax(bodies[a], bodies[b])), distance <= 1.0f)
                    << a << " and " << b << " are " << distance << " apart";
                restingTouched |= exact && met.contains(std::minmax(bodies[a], bodies[b]));
            }
        }
    }
    EXPECT_TRUE(restingTouched);
}

TEST_F(PhysicsWorldTest, FiltersAndResponsesDecideTheEvents)
{
    // Two filters accept each other if each one's first mask shares a bit with the other's second;
    // one side alone is not enough, as {1, 2} against {2, 4} shows. An equal positive group
    // accepts even with empty masks, an equal negative group refuses even with matching ones, and
    // different groups leave it to the masks. As for materials, one solid side is enough against a
    // default one, a trigger turns the event into a trigger event, and None silences even a
    // trigger.
    const struct
    {
        CollisionFilter a, b;
        SurfaceMaterial materialA, materialB;
        std::size_t collisions, triggers;
    } cases[] = {
        {{1, 2}, {2, 1}, Solid, {}, 1, 0},
        {{1, 2}, {2, 4}, Solid, Solid, 0, 0},
        {{1u << 31, 1u << 20}, {1u << 20, 1u << 31}, Solid, Trigger, 0, 1},
        {{0, 0, 3}, {0, 0, 3}, Trigger, Trigger, 0, 1},
        {{1, 1, -3}, {1, 1, -3}, Solid, Solid, 0, 0},
        {{1, 1, -3}, {1, 1, -4}, Solid, Solid, 1, 0},
        {{}, {}, {}, {}, 0, 0},
        {{}, {}, Trigger, {CollisionResponse::None}, 0, 0},
    };
    for (int row = 0; const auto& [a, b, materialA, materialB, collisions, triggers] : cases)
    {
        SCOPED_TRACE(row++);
        m_Entities.Clear();
        // The spheres overlap in every row, with centres 1 apart and radii of 1, so a missing
        // event can come only from the filters or the materials.
        Kinematic(Sphere(1, materialA, a), {});
        Static(Sphere(1, materialB, b), {1, 0, 0});
        Step();
        EXPECT_EQ(Physics().CollisionEvents().size(), collisions);
        EXPECT_EQ(Physics().TriggerEvents().size(), triggers);
    }
}

TEST_F(PhysicsWorldTest, LeavesOfACompoundKeepTheirKeysFiltersAndMaterials)
{
    // The offsets add up through both levels. The inner spheres end up at 5 + 1 + 3 = 9 and 5 + 1
    // + 6 = 12, and the trigger at 5.
    const ColliderBlob inner = ColliderShape::CreateCompound(
        {{{Sphere(1, {.customTags = 4}), {{0, 0, 3}}}, {Sphere(1, Solid, {2, 2}), {{0, 0, 6}}}}});
    const ColliderBlob compound =
        ColliderShape::CreateCompound({{{Sphere(1, Trigger), {}}, {inner, {{0, 0, 1}}}}});
    Static(compound, {0, 0, 5});
    Step();

    std::vector<RaycastHit> hits;
    // The ray passes through all three leaves, but its filter {1, 1} shares no bit with the {2, 2}
    // of the last, so two hits remain. The second is the sphere at 9, met at 8.
    Physics().All(RaycastInput{{}, {0, 0, 20}, {1, 1}}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_TRUE(compound->Leaf(hits[0].colliderKey)->GetMaterial().IsTrigger());
    EXPECT_EQ(hits[1].material.customTags, 4);
    EXPECT_THAT(hits[1].position, Near(Vector3(0, 0, 8)));
    // Keys count the leaves through nested compounds, here 0 to 2, so 3 lies just past the end and
    // gives null.
    EXPECT_EQ(compound->Leaf(3), nullptr);
}

TEST_F(PhysicsWorldTest, CompoundMeetsABodyThroughTheLeavesWhoseFiltersAcceptIt)
{
    const CollisionFilter blue{1, 2};
    const CollisionFilter red{2, 1};
    const CollisionFilter aloof{4, 4};
    // The keys are the places of the leaves in the compound. A refused leaf still takes up its
    // number, so {aloof, blue} reports key 1 and not 0.
    const struct
    {
        std::vector<CollisionFilter> leaves;
        std::vector<ColliderKey> keys;
    } cases[] = {
        {{aloof, blue}, {1}},
        {{blue, aloof, blue}, {0, 2}},
        {{aloof, aloof}, {}},
        {{blue, blue}, {0, 1}},
    };
    for (int row = 0; const auto& [leaves, keys] : cases)
    {
        SCOPED_TRACE(row++);
        m_Entities.Clear();
        std::vector<ColliderShape::Child> children;
        children.reserve(leaves.size());
        for (const CollisionFilter& filter : leaves)
            children.push_back({Sphere(1, Solid, filter), {}});
        // The leaves all share one spot and overlap the other sphere, so their filters alone
        // decide which of them are reported.
        const Entity compound = Kinematic(ColliderShape::CreateCompound(children), {});
        Static(Sphere(1, Solid, red), {1, 0, 0});
        Step();
        std::vector<ColliderKey> met;
        // The compound may be either side of an event, so the key has to be taken from the side it
        // is on.
        for (const CollisionEvent& event : Physics().CollisionEvents())
            met.push_back(event.entityA == compound ? event.colliderKeyA : event.colliderKeyB);
        EXPECT_EQ(met, keys);
    }
}

TEST_F(PhysicsWorldTest, ACrowdMeetsExactlyThePairsThatTouch)
{
    // Enough bodies for a deep search, resting and moving, each moving one jumping or walking in every step.
    constexpr int resting = 150;
    constexpr int moving = 450;
    constexpr float side = 24.0f;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> anywhere(0.0f, side);
    std::uniform_real_distribution<float> stride(-0.4f, 0.4f);
    std::vector<Entity> bodies;
    std::vector<Vector3> places;
    for (int body = 0; body < resting + moving; ++body)
    {
        places.emplace_back(anywhere(random), 0.0f, anywhere(random));
        bodies.push_back(body < resting ? Static(Sphere(0.5f), places.back())
                                        : Kinematic(Sphere(0.5f), places.back()));
    }
    for (int step = 0; step < 12; ++step)
    {
        SCOPED_TRACE(step);
        for (int body = resting; body < resting + moving; ++body)
        {
            Vector3& place = places[static_cast<std::size_t>(body)];
            // Every fifth body jumps to a random place in each step, and the rest walk up to 0.4
            // along either axis.
            place = body % 5 == 0 ? Vector3(anywhere(random), 0.0f, anywhere(random))
                                  : place + Vector3(stride(random), 0.0f, stride(random));
            Position(bodies[static_cast<std::size_t>(body)]) = place;
        }
        Step();

        std::set<std::pair<Entity, Entity>> met;
        // The insertion fails for a pair that is already in the set, so this also catches a pair
        // reported twice in one step.
        for (const CollisionEvent& event : Physics().CollisionEvents())
            EXPECT_TRUE(met.insert(std::minmax(event.entityA, event.entityB)).second);
        std::size_t expected = 0;
        for (std::size_t a = 0; a < bodies.size(); ++a)
        {
            for (std::size_t b = std::max<std::size_t>(a + 1, resting); b < bodies.size(); ++b)
            {
                const float distance = Length(places[a] - places[b]);
                if (std::abs(distance - 1.0f) < 1e-3f)
                {
                    // A pair too close to call is taken out of the reported set and not counted as
                    // expected, or the comparison of the sizes below would depend on rounding.
                    met.erase(std::minmax(bodies[a], bodies[b]));
                    continue;
                }
                expected += distance <= 1.0f ? 1 : 0;
                EXPECT_EQ(met.contains(std::minmax(bodies[a], bodies[b])), distance <= 1.0f)
                    << a << " and " << b << " are " << distance << " apart";
            }
        }
        // The loop does not look at pairs of two static bodies. Comparing the sizes catches any
        // such pair that was reported.
        EXPECT_EQ(met.size(), expected);
        // Keeps the test from passing on a scene so sparse that hardly anything touches.
        EXPECT_GT(expected, 100u);
    }
}

TEST_F(PhysicsWorldTest, BodiesOfManyFiltersMeetThoseThatTheirFiltersAccept)
{
    // More filters than the search keeps apart: each two bodies of a group touch each other and no others.
    constexpr int groups = 40;
    std::vector<Entity> bodies;
    for (int group = 1; group <= groups; ++group)
    {
        // The empty masks accept nothing, so a sphere meets another only through an equal group.
        const ColliderBlob sphere = Sphere(1, Solid, {0, 0, group});
        // Odd and even groups stand in separate columns. The nearest spheres of neighbouring
        // groups are 2 apart in x and 1.5 in z, which makes 2.5, more than the 2 at which they
        // would touch. Groups in the same column are at least 3 apart.
        const Vector3 place(3.0f * static_cast<float>(group % 2), 0, 1.5f * static_cast<float>(group));
        bodies.push_back(Kinematic(sphere, place));
        bodies.push_back(Kinematic(sphere, place + Vector3(1, 0, 0)));
    }
    Step();
    std::vector<std::pair<Entity, Entity>> met;
    for (const CollisionEvent& event : Physics().CollisionEvents())
        met.emplace_back(event.entityA, event.entityB);
    std::vector<std::pair<Entity, Entity>> expected;
    for (std::size_t body = 0; body < bodies.size(); body += 2)
        expected.emplace_back(bodies[body], bodies[body + 1]);
    // Compares the lists as they are, so the events must also come in the order in which the pairs
    // were created, with the earlier body as A.
    EXPECT_EQ(met, expected);

    // A body that takes another filter meets what the new one accepts.
    const Entity first = bodies.front();
    // Taking group 2 separates the first body from its partner, which leaves 39 of the 40 touches.
    // Going back to group 1 restores it. With {1, 1} the groups differ and the masks decide, but
    // the partner's are empty, so the touch is lost again.
    const struct
    {
        CollisionFilter filter;
        std::size_t collisions;
    } cases[] = {{{0, 0, 2}, groups - 1}, {{0, 0, 1}, groups}, {{1, 1}, groups - 1}};
    for (int row = 0; const auto& [filter, collisions] : cases)
    {
        SCOPED_TRACE(row++);
        m_Entities.Set(first, BodyCollider{Sphere(1, Solid, filter)});
        Step();
        EXPECT_EQ(Physics().CollisionEvents().size(), collisions);
    }
}

TEST_F(PhysicsWorldTest, CollectorChoosesAndMayQueryAgain)
{
    // Takes the nearest hit that is not a trigger, which a plain closest query could not do here,
    // as the trigger stands in front.
    struct FirstSolid final : HitCollector<RaycastHit>
    {
        // Shrinks as soon as a solid hit is kept, so that farther hits no longer qualify.
        float MaxFraction() const override { return closest ? closest->fraction : 1.0f; }
        bool AddHit(const RaycastHit& hit) override
        {
            // Runs a second query on the same world while the first is still under way. The hit
            // position lies on the sphere's surface and the spheres are 2 or more apart, so a
            // search radius of 0.1 can find just that sphere.
            EXPECT_EQ(world->Closest(PointDistanceInput{hit.position, 0.1f}).value().entity, hit.entity);
            if (!hit.material.IsTrigger())
                closest = hit;
            // Tells the query whether the hit was taken. Refusing a trigger leaves MaxFraction at
            // 1, so the solid spheres behind it stay in reach.
            return !hit.material.IsTrigger();
        }

        // Has to be set before Collect, since AddHit uses it without a check.
        const CollisionWorld* world = nullptr;
        std::optional<RaycastHit> closest;
    } collector;
    // The spheres are not created in order of distance, so taking the first one created would give
    // the wrong answer.
    Static(Sphere(1), {0, 0, 13});
    const Entity wanted = Static(Sphere(1), {0, 0, 9});
    Static(Sphere(1), {0, 0, 17});
    Static(Sphere(1, Trigger), {0, 0, 5});
    Step();

    collector.world = &Physics();
    ASSERT_TRUE(Physics().Collect(RaycastInput{{}, {0, 0, 20}}, collector));
    EXPECT_EQ(collector.closest->entity, wanted);
}

TEST_F(PhysicsWorldTest, QueriesSeeTheLastStep)
{
    const RaycastInput ray{{}, {0, 0, 20}};
    const Entity moved = Kinematic(Sphere(1), {0, 0, 5});
    const Entity destroyed = Static(Sphere(1), {0, 0, 9});
    // Belongs to another physics world, so it must stay out of the results below although it lies
    // on the ray.
    m_Entities.Add(Static(Sphere(1), {0, 0, 12}), BodyWorldIndex{1});
    EXPECT_THAT(Found(ray), testing::IsEmpty());

    Step();
    Position(moved).x = 5;
    m_Entities.Destroy(destroyed);
    // Neither change has been stepped yet, so the query still finds the moved body at its old
    // place, and even an entity that no longer exists. A caller must not assume that the entity of
    // a hit is still alive.
    EXPECT_EQ(Found(ray), (std::vector{moved, destroyed}));

    Step();
    EXPECT_THAT(Found(ray), testing::IsEmpty());
    EXPECT_EQ(Found(RaycastInput{{5, 0, 0}, {5, 0, 20}}), std::vector{moved});
}

TEST_F(PhysicsWorldTest, DegenerateBodiesAndQueriesBreakNothing)
{
    const Entity sound = Static(Sphere(1), {0, 0, 5});
    // Covers empty shapes and NaN sizes, and ends with a proper sphere so that the bad positions
    // below are also tried with a good shape.
    for (const ColliderBlob& shape : {Sphere(0), Box(Vector3(0)), Sphere(NaN), Box({1, NaN, 1}), Sphere(1)})
    {
        // 3e38 is close to the largest float, so squaring or doubling it overflows to infinity.
        for (const Vector3& position : {Vector3(9, 0, 0), Vector3(0, NaN, 5), Vector3(3e38f)})
        {
            Kinematic(shape, position);
            Dynamic(shape, position);
        }
    }
    Dynamic(Sphere(1), {9, 0, 0}, {.linear = Vector3(NaN)});
    // Stands on the path of the ray without a shape, and must be passed through.
    Kinematic(nullptr, {0, 0, 2});
    Step(5);

    // The sound body must still be the single hit after five steps among broken neighbours. The
    // cast of a box of zero size has to act like the ray.
    EXPECT_EQ(Found(RaycastInput{{}, {0, 0, 20}}), std::vector{sound});
    EXPECT_EQ(Found(ColliderCastInput{Box(Vector3(0)), {}, {0, 0, 20}}), std::vector{sound});
    // A NaN in a query means that nothing is found, while a cast without a shape is an error of
    // the caller and throws.
    EXPECT_THAT(Found(RaycastInput{{}, {0, NaN, 20}}), testing::IsEmpty());
    EXPECT_THAT(Found(PointDistanceInput{{}, NaN}), testing::IsEmpty());
    EXPECT_THROW(Found(ColliderCastInput{}), std::invalid_argument);
    for (const CollisionEvent& event : Physics().CollisionEvents())
        EXPECT_NEAR(Length(event.normal), 1.0f, 1e-5f);
}

TEST_F(PhysicsWorldTest, DynamicBodiesFallAndComeToRest)
{
    // The floor is 1 thick and centred at -0.5, which puts its top at 0. A body at rest therefore
    // has its centre at its own half height, 0.5.
    Static(Box({100, 1, 100}), {0, -0.5f, 0});
    const Entity lower = Dynamic(Box(Vector3(1)), {0, 1, 0});
    const Entity upper = Dynamic(Box(Vector3(1)), {0.1f, 2.5f, 0});
    // At 300 a second this sphere moves 5 in one step, five times the thickness of the floor, so
    // it checks that a fast body is stopped and does not jump through.
    const Entity fast = Dynamic(Sphere(0.5f), {5, 9, 0}, {.linear = {0, -300, 0}});
    const Entity tilted = Dynamic(Box(Vector3(1)), {10, 2, 0});
    const Entity ghost = Dynamic(Sphere(0.5f, Trigger), {15, 1, 0});
    m_Entities.Get<LocalTransform>(tilted).rotation = FromEuler(20, 0, 10);
    Step(240);

    EXPECT_THAT(Position(lower), Near(Vector3(0, 0.5f, 0), 0.05f));
    EXPECT_THAT(Position(upper), Near(Vector3(0.1f, 1.5f, 0), 0.05f));
    EXPECT_THAT(Position(fast), Near(Vector3(5, 0.5f, 0), 0.02f));
    EXPECT_NEAR(Position(tilted).y, 0.5f, 0.02f);
    // The trigger is not held by the floor. In 240 steps, or 4 seconds, it falls by about 9.81 *
    // 16 / 2 = 78, well below the limit.
    EXPECT_LT(Position(ghost).y, -50.0f);

    const auto events = Physics().CollisionEvents();
    const auto resting = std::ranges::find(events, fast, &CollisionEvent::entityB);
    ASSERT_NE(resting, events.end());
    // At rest, the floor has to cancel the speed that gravity adds in one step. For a mass of 1
    // that is 9.81 / 60, about 0.16.
    EXPECT_NEAR(Physics().CalculateDetails(*resting).estimatedImpulse, 9.81f / 60, 0.01f);
}

TEST_F(PhysicsWorldTest, VelocitiesMoveTurnPushAndBounce)
{
    const SurfaceMaterial rubber{.restitution = 1};
    // Half a turn a second times half, that is Pi / 2 for one second, makes a quarter turn about
    // y, which takes forward to the right, while the speed of 2 moves the body to x = 2.
    const Entity turning = Kinematic(Sphere(1), {0, 20, 0}, {{2, 0, 0}, {0, Pi / 2, 0}});
    // After one second the box is at 3 with its face at 3.5, so the sphere of radius 0.5 in front
    // of it ends near 4. The three scenes lie at heights 20, 10 and 0 to keep them apart.
    Kinematic(Box(Vector3(1)), {0, 10, 0}, {.linear = {3, 0, 0}});
    const Entity pushed = Dynamic(Sphere(0.5f), {2, 10, 0});
    Static(Box(Vector3(2), rubber), {5, 0, 0});
    const Entity bouncing = Dynamic(Sphere(0.5f, rubber), {}, {.linear = {8, 0, 0}});
    // Without gravity the push and the bounce are the sole causes of motion, so the expected
    // numbers stay simple.
    for (const Entity entity : {pushed, bouncing})
        m_Entities.Add(entity, BodyGravityFactor{0});
    Step(60);

    EXPECT_THAT(Position(turning), Near(Vector3(2, 20, 0)));
    EXPECT_THAT(m_Entities.Get<LocalTransform>(turning).Forward(), Near(Axis::Right));
    EXPECT_THAT(Position(pushed), Near(Vector3(4, 10, 0), 0.1f));
    EXPECT_THAT(m_Entities.Get<BodyVelocity>(bouncing).linear, Near(Vector3(-8, 0, 0), 0.1f));
}

} // namespace
} // namespace Orvane::Engine
