/*
 * Checks stateful contact events from real physics steps down to the sort and merge beneath them.
 * The fixture tests place entities, give them bodies through StatefulUtils, call PhysicsStep() and
 * then read the event buffer of the listening entity, so the setup has to come before the step
 * whose events are read. A state comes from comparing the pairs of one step with those of the step
 * before, and the merge tests check that comparison on hand-made lists. The remaining tests cover
 * timed hit entries, direct casts and components authored on scene objects.
 */
#include "engine/scene/Scene.h"
#include "game/core/physics/StatefulEventAuthoring.h"
#include "game/core/physics/StatefulEventSystems.h"
#include "game/core/physics/StatefulUtils.h"
#include "tests/game/physics/PhysicsTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

class ContactEventTest : public PhysicsTest
{
protected:
    // Gives the entity a place but no body; the collider comes afterwards from CollisionSrc() or
    // CollisionDest().
    static Entity Placed(const Vector3& position)
    {
        return Entities().Create(LocalTransform{.position = position}, LocalToWorld{});
    }

    // Copies the states out, because the buffer belongs to the entity and its content changes with
    // the next step.
    static std::vector<StatefulEventState> States(const Buffer<StatefulTriggerEvent>& events)
    {
        std::vector<StatefulEventState> states;
        for (const StatefulTriggerEvent& event : events)
            states.push_back(event.State);
        return states;
    }

    static StatefulUtils::ColliderParam SphereParam(const CollisionFilter& filter)
    {
        return {.mode = CollisionMode::Sphere, .radius = 1.0f, .filter = filter};
    }
};

TEST_F(ContactEventTest, ATriggerHearsEnterStayAndExitOfAnotherTeamsBody)
{
    const Entity trigger = Placed(Vector3(0.0f));
    StatefulUtils::CollisionSrc(Entities(), trigger, SphereParam(StatefulUtils::ConvertTeamEffectFilter(3)));
    // Both spheres have radius 1, so at distance 1 they overlap (1 < 2), and at distance 10, from
    // step 4 on, they no longer do.
    const Entity body = Placed({1.0f, 0.0f, 0.0f});
    StatefulUtils::CollisionDest(Entities(), body, SphereParam(StatefulUtils::ConvertTeamFilter(5)));
    // Just as near as the other body, but its filter puts it in 0x400, a bit that the trigger's
    // mask 0xFB82 lacks, so it must not appear in the events.
    const Entity ally = Placed({-1.0f, 0.0f, 0.0f});
    StatefulUtils::CollisionDest(Entities(), ally, SphereParam(StatefulUtils::ConvertTeamFilter(3)));
    // An excluded trigger hears nothing and keeps what its buffer held.
    const Entity deaf = Placed({1.5f, 0.0f, 0.0f});
    StatefulUtils::CollisionSrc(Entities(), deaf, SphereParam(StatefulUtils::ConvertTeamEffectFilter(3)));
    Entities().Add<StatefulTriggerEventExclude>(deaf);
    StatefulTriggerEvent kept;
    kept.State = StatefulEventState::Stay;
    Entities().Append(deaf, kept);

    std::vector<std::vector<StatefulEventState>> steps;
    for (int step = 1; step <= 5; ++step)
    {
        // Moving the body before the fourth step makes that step the first without overlap: it
        // reports Exit once, and the fifth has nothing left to report.
        if (step == 4)
            Entities().Get<LocalTransform>(body).position = {10.0f, 0.0f, 0.0f};
        PhysicsStep();
        const Buffer<StatefulTriggerEvent>& events = Entities().Get<StatefulTriggerEvent>(trigger);
        steps.push_back(States(events));
        // The trigger may be either side of the pair, so the partner is asked for through
        // GetOtherEntity() instead of being read from a fixed side.
        for (const StatefulTriggerEvent& event : events)
            EXPECT_EQ(event.GetOtherEntity(trigger), body);
    }
    using enum StatefulEventState;
    EXPECT_THAT(steps, ElementsAre(ElementsAre(Enter), ElementsAre(Stay), ElementsAre(Stay),
                                   ElementsAre(Exit), IsEmpty()));
}

TEST_F(ContactEventTest, SolidKinematicBodiesCollideWithoutPushingAndComputeDetailsOnRequest)
{
    for (const bool askForDetails : {false, true})
    {
        const Entity source = Placed(Vector3(0.0f, 5.0f, 0.0f));
        StatefulUtils::CollisionSrc(Entities(), source,
                                    SphereParam(StatefulUtils::ConvertTeamEffectFilter(3)), 0);
        // The near face of the box lies at z = 1.2 - 0.5 = 0.7, which is 0.3 inside the sphere of
        // radius 1, so the two touch from the first step.
        const Entity box = Placed({0.0f, 5.0f, 1.2f});
        StatefulUtils::CollisionDest(
            Entities(), box,
            {.mode = CollisionMode::Box, .size = Vector3(1.0f), .filter = StatefulUtils::Neutrality}, 0);
        // The request sits on the box while the events are read from the source: asking on one
        // body of the pair is enough.
        if (askForDetails)
            Entities().Add(box, StatefulCollisionEventDetails{true});

        PhysicsStep();
        // The first step makes the pair Enter and the second turns it into Stay. The buffer holds
        // the current state of a pair, not a history, so its size stays 1.
        PhysicsStep();
        const Buffer<StatefulCollisionEvent>& events = Entities().Get<StatefulCollisionEvent>(source);
        ASSERT_EQ(events.size(), 1u) << askForDetails;
        EXPECT_EQ(events[0].State, StatefulEventState::Stay);
        EXPECT_NEAR(Length(events[0].Normal), 1.0f, 1e-5f);
        // One normal is stored for the pair and its sign depends on the entity asked; negation is
        // exact, so no tolerance is needed.
        EXPECT_EQ(events[0].GetNormalFrom(source), -events[0].GetNormalFrom(box));
        StatefulCollisionEvent::Details details;
        EXPECT_EQ(events[0].TryGetDetails(details), askForDetails);
        EXPECT_EQ(details.NumberOfContactPoints > 0, askForDetails);
        // Compared exactly: an overlap of 0.3 would push dynamic bodies apart, while these must
        // not move at all.
        EXPECT_EQ(Entities().Get<LocalTransform>(source).position, Vector3(0.0f, 5.0f, 0.0f));
        EXPECT_EQ(Entities().Get<LocalTransform>(box).position, Vector3(0.0f, 5.0f, 1.2f));
        // The next round puts its bodies in the same place, so the old pair has to go first or it
        // would add events of its own.
        Entities().Destroy(source);
        Entities().Destroy(box);
        PhysicsStep();
    }
}

TEST(StatefulMergeTest, TheSortWithKeptStorageKeepsEqualPairsInTheOrderTheyCame)
{
    // Few distinct pairs, so that most events have equals; the version, which takes no part in the order,
    // tells equal events apart. The wide spread of entity indices takes several bytes to order, and one
    // entity A with many partners a long run.
    using Buffers = StatefulSimulationEventBuffers<StatefulTriggerEvent>;
    // One storage serves all fourteen runs. When the spread changes, a run of 1'000 is followed by
    // an empty one, so leftovers must not reach the result.
    Buffers::SortStorage storage;
    for (const int spread : {1, 70'001})
        for (const int count : {0, 1, 2, 16, 17, 33, 1'000})
        {
            std::vector<StatefulTriggerEvent> events;
            unsigned state = 0x2545u;
            for (int made = 0; made < count; ++made)
            {
                // Unsigned arithmetic wraps, so the sequence repeats exactly on each run of the
                // test. The fields are cut from the high bits, since the low bits of such a
                // generator have short periods.
                state = state * 1'103'515'245u + 12'345u;
                StatefulTriggerEvent event;
                // Four bits give 0 to 15, so the index ends at 16 for spread 1 and at 1'050'016
                // for spread 70'001, which needs three bytes. With 4 partners and 2 x 2 keys there
                // are 256 distinct pairs, so 1'000 events must contain equal ones.
                event.EntityA = {static_cast<int>(state >> 28u) * spread + 1, made};
                event.EntityB = {static_cast<int>((state >> 24u) & 3u), 1};
                event.ColliderKeyA = (state >> 20u) & 1u;
                event.ColliderKeyB = (state >> 19u) & 1u;
                events.push_back(event);
            }
            std::vector<StatefulTriggerEvent> expected = events;
            std::ranges::stable_sort(expected,
                                     [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
            Buffers::SortStably(events, storage);
            ASSERT_EQ(events.size(), expected.size());
            for (std::size_t index = 0; index < events.size(); ++index)
            {
                // Takes the entities whole, so that the version, which holds `made`, gives away
                // two equal events that changed places.
                const auto pair = [](const StatefulTriggerEvent& event) {
                    return std::tuple(event.EntityA, event.EntityB, event.ColliderKeyA, event.ColliderKeyB);
                };
                ASSERT_EQ(pair(events[index]), pair(expected[index]))
                    << spread << ", " << count << ", " << index;
            }
        }
}

TEST(StatefulMergeTest, SortsTheCurrentEventsAndMatchesEqualPairsOneToOne)
{
    const auto event = [](int a, int b, ColliderKey key = 0) {
        StatefulTriggerEvent made;
        made.EntityA = {a, 1};
        made.EntityB = {b, 7}; // versions take no part
        made.ColliderKeyA = key;
        return made;
    };
    const std::vector<StatefulTriggerEvent> previous{event(1, 2), event(1, 3), event(4, 5, 1)};
    // Deliberately out of order, unlike the previous list; it is passed as a mutable list because
    // it gets sorted on the way.
    std::vector<StatefulTriggerEvent> current{event(4, 5, 2), event(1, 2), event(4, 5, 1), event(4, 5, 1)};
    std::vector<StatefulTriggerEvent> merged;
    StatefulSimulationEventBuffers<StatefulTriggerEvent>::GetStatefulEvents(previous, current, merged);

    std::vector<std::tuple<int, int, ColliderKey, StatefulEventState>> seen;
    seen.reserve(merged.size());
    for (const StatefulTriggerEvent& stateful : merged)
        seen.emplace_back(stateful.EntityA.index, stateful.EntityB.index, stateful.ColliderKeyA,
                          stateful.State);
    using enum StatefulEventState;
    // The key (4, 5, 1) occurs once before and twice now: the first match uses up the old event
    // and stays, the second finds none left and enters. (1, 3) has no current partner and exits.
    EXPECT_THAT(seen, ElementsAre(std::tuple(1, 2, 0u, Stay), std::tuple(1, 3, 0u, Exit),
                                  std::tuple(4, 5, 1u, Stay), std::tuple(4, 5, 1u, Enter),
                                  std::tuple(4, 5, 2u, Enter)));
}

TEST(HitMemoryTest, EntriesAgeBeforeTheyAreTestedAndDropAtTheirDuration)
{
    Buffer<CollisionBufElement> memory{{.duration = 0.5f}, {.duration = 0.0f}};
    const CollisionBufferClearSystem::ClearJob job{0.2f};
    std::vector<std::size_t> sizes;
    for (int update = 0; update < 4; ++update)
    {
        job.Execute(memory);
        sizes.push_back(memory.size());
    }
    // The entry of zero duration is gone after the first update. For the other, 0.4 has passed
    // before the third update and 0.6 before the fourth, so 0.5 runs out at the fourth.
    EXPECT_THAT(sizes, ElementsAre(1u, 1u, 1u, 0u));
}

TEST_F(ContactEventTest, DirectCastsReachThePhysicsWorld)
{
    const Entity target = Placed({0.0f, 0.0f, 5.0f});
    StatefulUtils::CollisionDest(Entities(), target, SphereParam(StatefulUtils::Neutrality));
    // Casts look into the physics world, which has the target only after a step.
    PhysicsStep();
    RaycastHit ray;
    EXPECT_TRUE(StatefulUtils::CheckCollision(Vector3(0.0f), {0.0f, 0.0f, 10.0f}, {}, ray));
    EXPECT_EQ(ray.entity, target);
    // A sphere of radius 0.5 meets the target of radius 1 when its centre reaches z = 5 - 1 - 0.5
    // = 3.5.
    ColliderCastHit cast;
    EXPECT_TRUE(StatefulUtils::CheckCollision(StatefulUtils::CreateSphere(0.5f, {}), Vector3(0.0f),
                                              {0.0f, 0.0f, 10.0f}, cast));
    EXPECT_EQ(cast.entity, target);
    EXPECT_FALSE(StatefulUtils::CheckCollision(Vector3(0.0f), {0.0f, 0.0f, -10.0f}, {}, ray));
    // The hit still held the target from the first cast, so this shows that a miss resets it.
    EXPECT_EQ(ray, RaycastHit());

    // Stays at the end, since nothing can use the entities afterwards; without a world a cast is a
    // plain miss that also resets the hit.
    EntityWorldManager::Exit();
    EXPECT_FALSE(StatefulUtils::CheckCollision(Vector3(0.0f), {0.0f, 0.0f, 10.0f}, {}, ray));
    EXPECT_EQ(ray, RaycastHit());
}

TEST_F(ContactEventTest, AuthoredObjectsAskForEvents)
{
    const Ref<SceneObject> content = SceneObject::CreateTemplate("Scene");
    SceneObject::Create("Detailed", &content->GetTransform())
        ->AddComponent<StatefulCollisionEventAuthoring>()
        ->calculateDetails = true;
    SceneObject::Create("Plain", &content->GetTransform())->AddComponent<StatefulCollisionEventAuthoring>();
    SceneObject::Create("Trigger", &content->GetTransform())->AddComponent<StatefulTriggerEventAuthoring>();
    SceneManager::Load(*Asset::Create<SceneAsset>(content));
    Frame();

    EXPECT_EQ(Query<StatefulCollisionEvent>(Entities()).Count(), 2);
    // Both collision objects carry the event buffer, but only the one with calculateDetails set
    // gets the details component.
    EXPECT_EQ(
        Query<StatefulCollisionEventDetails>(Entities()).ToComponents<StatefulCollisionEventDetails>().size(),
        1u);
    EXPECT_EQ(Query<StatefulTriggerEvent>(Entities()).Count(), 1);
}

} // namespace
} // namespace Orvane::Tests
