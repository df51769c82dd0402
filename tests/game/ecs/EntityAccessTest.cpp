/*
 * Tests the static access layer over the entity store. Ordinary requests are recorded and played
 * back together with the frame, immediate ones change the store during the call, and queries read
 * its present state, so tests place Frame() between a recorded request and its check. The layer
 * depends on a system in the world and refuses work without it. Small component types defined here
 * stand for the storage kinds: plain, tag, switchable, buffer and shared.
 */
#include "engine/ecs/World.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/root/access/EntityCommonManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

struct Armour
{
    int value = 0;
};

// Can be present and switched off at the same time, which lets tests tell presence from the
// switch.
struct Stunned
{
    static constexpr auto Kind = ComponentKind::Enableable;
};

struct Mark
{
};

struct Other
{
};

// An entity holds a list of these rather than one value, so repeated adds collect.
struct Score
{
    static constexpr auto Kind = ComponentKind::Buffer;
    int value = 0;
};

struct Tint
{
    static constexpr auto Kind = ComponentKind::Shared;
    int value = 0;
    bool operator==(const Tint&) const = default;
};

class EntityAccessTest : public GameWorldTest
{
protected:
    static std::vector<int> Scores(Entity entity)
    {
        std::vector<int> values;
        // A missing buffer and an empty one both give an empty list. Use Has<Score> where the
        // difference matters.
        if (const Buffer<Score>* const scores = Entities().Find<Score>(entity))
            for (const Score& score : *scores)
                values.push_back(score.value);
        return values;
    }

    static Entity Placed(std::uint32_t uniqueID, Vector3 position, bool removed = false)
    {
        // The remove tag is put on in either case and then switched. A live entity therefore
        // carries it disabled, so a lookup has to read the switch and not mere presence.
        const Entity entity = Entities().Create(UniqueIDComponent{uniqueID}, RemoveTag{},
                                                LocalTransform{position}, LocalToWorld{});
        Entities().SetEnabled<RemoveTag>(entity, removed);
        return entity;
    }

    /// Parents `child` to `parent` and lets the transform systems list it.
    static Entity ChildOf(Entity parent)
    {
        // Sets just the link from child to parent. Step a frame before walking down from the
        // parent, as its list of children is made by then.
        return Entities().Create(LocalTransform{}, LocalToWorld{}, Parent{parent});
    }

    ConsoleCapture m_Console;
};

TEST_F(EntityAccessTest, RequestsOfAFrameTakeEffectTogetherAtTheNextPlayback)
{
    CoreWorld();
    // Drops whatever was logged while the world came up, because the test ends by requiring an
    // empty console.
    m_Console.Clear();
    const Entity entity = Entities().Create(LocalTransform{});
    const Entity doomed = Entities().Create(LocalTransform{});

    EntityCommonManager::AddComponent(entity, Armour{3});
    // The entity lacks the component, so playback adds it, already switched off.
    EntityCommonManager::SetComponentEnabled<Stunned>(entity, false);
    // No buffer exists yet; the first element brings it along, and the two keep the order in which
    // they were requested.
    EntityCommonManager::AddBufferElement(entity, Score{1});
    EntityCommonManager::AddBufferElement(entity, Score{2});
    EntityCommonManager::AddComponent(doomed, Armour{9});
    // Destroys the target between the request and its playback. The command must then be skipped
    // without a message.
    Entities().Destroy(doomed);

    Armour armour{7};
    // The request is still waiting, so the query fails and resets the output from 7 to its default
    // of 0.
    EXPECT_FALSE(EntityCommonManager::QueryComponent(entity, armour));
    EXPECT_EQ(armour.value, 0);
    EXPECT_FALSE(EntityCommonManager::ExistComponent<Stunned>(entity));

    Frame();
    EXPECT_TRUE(EntityCommonManager::QueryComponent(entity, armour));
    EXPECT_EQ(armour.value, 3);
    EXPECT_TRUE(Entities().Has<Stunned>(entity));
    EXPECT_FALSE(Entities().IsEnabled<Stunned>(entity));
    EXPECT_THAT(Scores(entity), ElementsAre(1, 2));
    EXPECT_FALSE(Entities().Exists(doomed));
    EXPECT_THAT(m_Console.Lines(), IsEmpty());
}

TEST_F(EntityAccessTest, GuardsAreTestedAtTheCallAndPlaybackMendsWhatChangedSince)
{
    CoreWorld();
    const Entity entity = Entities().Create(Armour{1}, Mark{});

    // Present at the call: a plain add is dropped, a set is recorded.
    EntityCommonManager::AddTag<Mark>(entity);
    // Mark being present must not stop Other from being added in the same call.
    EntityCommonManager::AddTag<Mark, Other>(entity);
    // Playback takes the armour from 1 to 5, removes it, skips the set to 6 and adds it again with
    // 8. The guards let all of these through because the entity still has its armour at each call.
    EntityCommonManager::SetComponent(entity, Armour{5});
    EntityCommonManager::RemoveComponent<Armour>(entity);
    // Removed by an earlier command: the set is skipped, the add-or-set adds it again.
    EntityCommonManager::SetComponent(entity, Armour{6});
    EntityCommonManager::AddComponent(entity, Armour{8});
    EntityCommonManager::AddBuffer<Score>(entity);
    EntityCommonManager::AddBufferElement(entity, Score{4});
    // No buffer is stored at the time of either call. When played back, the second add must not
    // wipe the element 4 that came between them.
    EntityCommonManager::AddBuffer<Score>(entity);
    EntityCommonManager::AddSharedComponent(entity, Tint{2});
    // The second shared value replaces the first, so 3 remains.
    EntityCommonManager::AddSharedComponent(entity, Tint{3});
    Frame();

    EXPECT_EQ(Entities().Get<Armour>(entity).value, 8);
    EXPECT_TRUE(Entities().Has<Other>(entity));
    EXPECT_THAT(Scores(entity), ElementsAre(4));
    Tint tint;
    EXPECT_TRUE(EntityCommonManager::QuerySharedComponent(entity, tint));
    EXPECT_EQ(tint.value, 3);

    // Guards see the state at the call: a removal followed by an addition leaves the tag removed.
    EntityCommonManager::RemoveTag<Mark>(entity);
    EntityCommonManager::AddTag<Mark>(entity);
    EntityCommonManager::RemoveComponents(entity, TypesOf<Other, Score>());
    // An empty list of types is accepted and changes nothing checked here.
    EntityCommonManager::AddComponents(entity, {});
    Frame();
    EXPECT_FALSE(Entities().Has<Mark>(entity));
    EXPECT_FALSE(Entities().Has<Other>(entity));
    EXPECT_FALSE(Entities().Has<Score>(entity));
}

TEST_F(EntityAccessTest, NothingIsRecordedOrReadWithoutTheSystem)
{
    World& world = CoreWorld();
    const Entity entity = Entities().Create(Armour{4}, UniqueIDComponent{5}, LocalToWorld{});
    EXPECT_TRUE(EntityCommonManager::ExistEntity(entity));
    // Recorded while the system exists, but the system is destroyed before any playback, so this
    // request is lost as well.
    EntityCommonManager::AddTag<Mark>(entity);

    world.DestroySystem(*world.FindSystem<EntityCommonSystem>());
    EXPECT_FALSE(EntityCommonManager::ExistEntity(entity));
    EntityCommonManager::AddTag<Mark>(entity);
    // Immediate edits need the system too: the armour stays 4.
    EntityCommonManager::AddComponentImmediate(entity, Armour{9});
    Frame();
    EXPECT_FALSE(Entities().Has<Mark>(entity));
    EXPECT_EQ(Entities().Get<Armour>(entity).value, 4);

    Armour armour{3};
    EXPECT_FALSE(EntityCommonManager::QueryComponent(entity, armour));
    EXPECT_EQ(armour.value, 0);
    // Starts with a value that is not null, so the check below shows that a failed query resets
    // it.
    Entity found{1, 1};
    Vector3 position{1.0f};
    EXPECT_FALSE(EntityCommonManager::QueryEntity(5, found, position));
    EXPECT_EQ(found, Entity{});
    // Without the system a filter can't be evaluated and everything passes, even the null entity.
    // The count below is thus the length of the list, 2.
    EXPECT_TRUE(EntityCommonManager::IsSatisfyEntity(Entity{}, &Query<Armour>::Description()));
    const std::vector<Entity> list{entity, Entity{}};
    EXPECT_EQ(EntityCommonManager::QueryFilterCount(&list, &Query<Armour>::Description()), 2);
}

TEST_F(EntityAccessTest, HierarchyWalksSkipTheSelfAndGoneSubtrees)
{
    CoreWorld();
    const Entity root = Entities().Create(LocalTransform{}, LocalToWorld{}, Armour{1});
    const Entity a = ChildOf(root);
    const Entity aChild = Entities().Create(LocalTransform{}, LocalToWorld{}, Parent{a}, Armour{2});
    const Entity b = Entities().Create(LocalTransform{}, LocalToWorld{}, Parent{root}, Armour{3});
    const Entity bChild = ChildOf(b);
    // Lets the transform systems build the child lists, without which the walks below would find
    // no one.
    Frame();

    Armour armour;
    EXPECT_TRUE(EntityCommonManager::QueryComponentInChildren(root, armour));
    EXPECT_EQ(armour.value, 1);
    // With the root's own armour gone the search goes level by level. It finds 3 on b before 2 on
    // the grandchild, although a comes ahead of b.
    Entities().Remove<Armour>(root);
    EXPECT_TRUE(EntityCommonManager::QueryComponentInChildren(root, armour));
    EXPECT_EQ(armour.value, 3) << "every child is tried before a grandchild";

    // Changes just the first holder found in that same order: b becomes 7 and the grandchild keeps
    // 2.
    EntityCommonManager::SetComponentInChildren(root, Armour{7});
    EntityCommonManager::AddTagToAllChildNoSelf<Mark>(root);
    Frame();
    EXPECT_EQ(Entities().Get<Armour>(b).value, 7);
    EXPECT_EQ(Entities().Get<Armour>(aChild).value, 2);
    for (const Entity entity : {a, aChild, b, bChild})
        EXPECT_TRUE(Entities().Has<Mark>(entity));
    EXPECT_FALSE(Entities().Has<Mark>(root));

    // Destroys a alone. Its child lives on but can no longer be reached from the root, so it keeps
    // both its armour and its mark.
    Entities().Destroy(a);
    EntityCommonManager::SetComponentToAllChildNoSelf(root, Armour{9});
    EntityCommonManager::RemoveComponentToAllChildNoSelf<Mark>(root);
    Frame();
    EXPECT_EQ(Entities().Get<Armour>(b).value, 9);
    EXPECT_EQ(Entities().Get<Armour>(aChild).value, 2) << "the subtree of a gone child is skipped";
    EXPECT_TRUE(Entities().Has<Mark>(aChild));
    EXPECT_FALSE(Entities().Has<Mark>(bChild));
}

TEST_F(EntityAccessTest, UniqueIDsFindLiveEntitiesInStorageOrder)
{
    // Keeps the removed entity, which the lookups must pass over while it is still stored.
    CoreWorld().FindSystem<EntityRemoveSystem>()->SetEnabled(false);
    const Entity five = Placed(5, {1, 2, 3});
    const Entity removed = Placed(6, {0, 0, 0}, true);
    const Entity sevenA = Placed(7, {7, 0, 0});
    const Entity sevenB = Placed(7, {8, 0, 0});
    const Entity bare = Entities().Create(LocalTransform{});
    Frame();

    Entity entity;
    Vector3 position;
    // Id 0 counts as no id and finds nothing.
    EXPECT_FALSE(EntityCommonManager::QueryEntity(0, entity, position));
    EXPECT_TRUE(EntityCommonManager::QueryEntity(5, entity, position));
    EXPECT_EQ(entity, five);
    EXPECT_EQ(position, Vector3(1, 2, 3));
    EXPECT_FALSE(EntityCommonManager::QueryEntity(6, entity, position));
    // Switching the tag off makes the entity visible to lookups again, with no frame in between.
    Entities().SetEnabled<RemoveTag>(removed, false);
    EXPECT_TRUE(EntityCommonManager::QueryEntity(6, entity, position));
    EXPECT_TRUE(EntityCommonManager::QueryEntity(7, entity, position));
    // Two entities share id 7, and a single lookup gives the one stored first.
    EXPECT_EQ(entity, sevenA);

    // Has a repeated and an unknown id. The result lists each match once, in storage order and not
    // in the order asked: 5 comes first although 7 was named first.
    const std::vector<std::uint32_t> ids{7, 7, 5, 99};
    // Begins with an unrelated entity to show that the output list is replaced, not appended to.
    std::vector<Entity> entities{bare};
    std::vector<Vector3> positions;
    EXPECT_TRUE(EntityCommonManager::QueryEntities(&ids, &entities, &positions));
    EXPECT_THAT(entities, ElementsAre(five, sevenA, sevenB));
    EXPECT_EQ(positions.size(), 3u);
    const std::vector<std::uint32_t> unknown{99};
    EXPECT_FALSE(EntityCommonManager::QueryEntities(&unknown, &entities, &positions));
    EXPECT_THAT(entities, IsEmpty());

    const std::vector<Entity> asked{five, Entity{}, bare};
    std::vector<std::uint32_t> found;
    std::vector<int> invalid;
    // Keeps one result per entity asked, with 0 for those without an id, so positions in both
    // lists correspond.
    EXPECT_TRUE(EntityCommonManager::QueryUniqueIDs(&asked, &found));
    EXPECT_THAT(found, ElementsAre(5u, 0u, 0u));
    // Leaves out the entities without an id and reports their positions in the input, 1 and 2, so
    // the ids no longer line up with the list that was asked.
    EXPECT_TRUE(EntityCommonManager::QueryValidUniqueIDs(&asked, &found, &invalid));
    EXPECT_THAT(found, ElementsAre(5u));
    EXPECT_THAT(invalid, ElementsAre(1, 2));
    const std::vector<Entity> none{bare};
    EXPECT_FALSE(EntityCommonManager::QueryValidUniqueIDs(&none, &found, &invalid));
}

TEST_F(EntityAccessTest, FiltersTestPresenceWhateverTheSwitch)
{
    CoreWorld();
    const Entity armoured = Entities().Create(Armour{}, Stunned{});
    Entities().SetEnabled<Stunned>(armoured, false);
    const Entity marked = Entities().Create(Mark{});
    QueryDescription onlyArmour;
    onlyArmour.all = TypesOf<Armour>();
    QueryDescription notStunned;
    notStunned.none = TypesOf<Stunned>();
    QueryDescription anyOf;
    anyOf.any = TypesOf<Mark, Other>();

    // No description means no condition.
    EXPECT_TRUE(EntityCommonManager::IsSatisfyEntity(armoured, nullptr));
    EXPECT_TRUE(EntityCommonManager::IsSatisfyEntity(armoured, &onlyArmour));
    // The switch is off, but the component is there, and an exclusion looks at presence.
    EXPECT_FALSE(EntityCommonManager::IsSatisfyEntity(armoured, &notStunned));
    EXPECT_FALSE(EntityCommonManager::IsSatisfyEntity(Entity{}, &onlyArmour));
    // The null entity has no components, so it fails a filter that requires one and passes a
    // filter that only excludes.
    EXPECT_TRUE(EntityCommonManager::IsSatisfyEntity(Entity{}, &notStunned));

    std::vector<Entity> list{armoured, marked, armoured};
    // Entries are counted, not distinct entities: the armoured one is listed twice and counts 2.
    EXPECT_EQ(EntityCommonManager::QueryFilterCount(&list, &onlyArmour), 2);
    EXPECT_EQ(EntityCommonManager::QueryFilterCount(&list, nullptr), 3);
    // Filters the list in place; both entries of the armoured entity go.
    EntityCommonManager::FilterEntities(&list, &anyOf);
    EXPECT_THAT(list, ElementsAre(marked));

    EXPECT_TRUE((EntityCommonManager::ExistAndComponent<Armour, Stunned>(armoured)));
    EXPECT_FALSE((EntityCommonManager::ExistAndComponent<Armour, Mark>(armoured)));
    EXPECT_TRUE((EntityCommonManager::ExistOrComponent<Mark, Stunned>(armoured)));
    Armour armour{5};
    UniqueIDComponent id{5};
    // One missing component fails the whole query. Both outputs are reset, even the armour that
    // the entity does have.
    EXPECT_FALSE(EntityCommonManager::QueryComponent(armoured, armour, id));
    EXPECT_EQ(armour.value, 0);
    EXPECT_EQ(id.identify, 0u);
}

TEST_F(EntityAccessTest, ImmediateEditsChangeOnlyTheirFields)
{
    CoreWorld();
    // Twelve different values, so a field that was wrongly cleared or mixed up shows.
    SpeedComponent speed{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Entity entity = Entities().Create(speed, HealthComponent{1, 0.5f, 3, 10, 2},
                                            LocalTransform{{1, 1, 1}, Quaternion(1, 0, 0, 0), 2.0f});
    const Entity bare = Entities().Create(Armour{});
    EntityCommonManager::ClearSpeed(entity);
    EntityCommonManager::ResetHealth(entity);
    EntityCommonManager::SetPosition(entity, {4, 5, 6});
    EntityCommonManager::SetScale(entity, 3.0f);
    // This entity has no transform, and setting a scale must not give it one.
    EntityCommonManager::SetScale(bare, 3.0f);
    // Unlike the scale, this call adds the missing component, switched off.
    EntityCommonManager::SetComponentEnabledImmediate<Stunned>(bare, false);
    EntityCommonManager::AddTagImmediate<Mark>(bare);

    const SpeedComponent& cleared = Entities().Get<SpeedComponent>(entity);
    // The values given were all positive, so a sum of 0 after the clear means that the four rates
    // were zeroed.
    EXPECT_EQ(cleared.accelRate + cleared.decelRate + cleared.fixMove + cleared.fixTurn, 0.0f);
    // The first and the last of the values given, 1 and 12, are still in place.
    EXPECT_EQ(cleared.currentMove, 1.0f);
    EXPECT_EQ(cleared.obstacleDecel, 12.0f);
    EXPECT_EQ(Entities().Get<HealthComponent>(entity).current, 10);
    EXPECT_EQ(Entities().Get<LocalTransform>(entity).position, Vector3(4, 5, 6));
    EXPECT_EQ(Entities().Get<LocalTransform>(entity).scale, 3.0f);
    EXPECT_FALSE(Entities().Has<LocalTransform>(bare));
    EXPECT_TRUE(Entities().Has<Stunned>(bare));
    EXPECT_FALSE(Entities().IsEnabled<Stunned>(bare));
    EXPECT_TRUE(Entities().Has<Mark>(bare));

    // A recorded request played back later has the last word.
    EntityCommonManager::AddComponent(bare, Armour{2});
    // Takes effect at once with 5, but the addition recorded before it is played back in the frame
    // and leaves 2.
    EntityCommonManager::SetComponentImmediate(bare, Armour{5});
    Frame();
    EXPECT_EQ(Entities().Get<Armour>(bare).value, 2);
    // There is no buffer to clear on this entity, which must do no harm.
    EntityCommonManager::ClearBufferElement<Score>(bare);
    EntityCommonManager::RemoveComponentImmediate<Armour>(bare);
    // Checked without a frame in between, since an immediate removal needs no playback.
    EXPECT_FALSE(Entities().Has<Armour>(bare));
}

} // namespace
} // namespace Orvane::Tests
