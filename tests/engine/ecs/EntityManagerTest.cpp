/*
 * Checks the store of entities itself: creation, copying, destruction, switches, queries, lookups
 * and component types. Entities with the same set of components lie in rows together, and adding
 * or removing a component moves an entity to another set. Calls that take many entities at once
 * must end exactly as one call after another, so many tests do the work both ways in two equal
 * worlds and compare handles, row order, values and switches. Structural changes are refused while
 * a loop or a fill holds the rows, and a failed call must leave the world usable.
 */
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "tests/engine/ecs/TestComponents.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Values that own nothing move as bytes, structs of the math types among them; the others move as themselves.
static_assert(MovesAsBytes<LocalTransform> && MovesAsBytes<Health> && MovesAsBytes<Stunned>);
// A text, a shared handle and a buffer own something, so copying their bytes to a new row would
// skip their own move.
static_assert(!MovesAsBytes<Label> && !MovesAsBytes<Resource> && !MovesAsBytes<Buffer<Hit>>);

/// Its third copy fails.
struct Fragile
{
    int value = 0;
    Fragile() = default;
    explicit Fragile(int start) : value(start) {}
    // The counter is shared by all values of the type. A test sets it to 0 to make the third copy
    // throw, or to -100 to let the few copies it makes succeed.
    Fragile(const Fragile& other) : value(other.value)
    {
        if (++copies == 3)
            throw std::runtime_error("copy failed");
    }
    // Moves are not counted and cannot throw, so a value that changes its row does not bring the
    // failure nearer.
    Fragile(Fragile&&) noexcept = default;
    Fragile& operator=(const Fragile&) = default;
    Fragile& operator=(Fragile&&) noexcept = default;
    ~Fragile() = default;
    inline static int copies = 0;
};

/// Used by no other test, so that no archetype has it before a test makes one.
struct Fresh
{
    int value = 0;
};

class EntityManagerTest : public testing::Test
{
protected:
    EntityManager entities;
};

TEST_F(EntityManagerTest, SwitchesOfManyEntitiesActAsOneAfterAnother)
{
    std::vector<Entity> list;
    list.reserve(73);
    // Each seventh entity has `EnemyTag` too and so lies in another set. The order in which
    // components are named does not matter.
    for (int i = 0; i < 70; ++i)
        list.push_back(i % 7 == 0 ? entities.Create(Health{i}, DeadTag{}, EnemyTag{})
                                  : entities.Create(DeadTag{}, Health{i}));
    const Entity without = entities.Create(Health{});
    const Entity gone = entities.Create(DeadTag{});
    entities.Destroy(gone);
    // Rows across a word of switches and two archetypes, an entity named twice, one without the type and
    // one that is gone.
    list.insert(list.end(), {list[3], without, gone});
    // The list holds `list[3]` twice, one entity without `DeadTag` and one that is gone. The last
    // two have to be passed over without an addition or an error.
    entities.SetEnabled(list, ComponentType::Of<DeadTag>(), false);
    // Takes `list[60]` to `list[69]` only, so exactly these end switched on again.
    entities.SetEnabled(std::span(list).subspan(60, 10), ComponentType::Of<DeadTag>(), true);

    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(entities.IsEnabled<DeadTag>(list[i]), i >= 60) << i;
    EXPECT_FALSE(entities.Has<DeadTag>(without));
    EXPECT_FALSE(entities.Exists(gone));
}

TEST_F(EntityManagerTest, SwitchesOfManyEntitiesAcrossWordsOfSwitchesActAsOneAfterAnother)
{
    EntityManager alone;
    std::vector<Entity> list;
    for (EntityManager* const world : {&entities, &alone})
    {
        // Both worlds hand out the same handles, so the list filled last serves for either of
        // them.
        list.clear();
        for (int i = 0; i < 200; ++i)
            list.push_back(world->Create(Health{i}, DeadTag{}));
    }
    // Runs in row order and against it, gaps, words touched twice and a word left alone.
    std::vector<Entity> off;
    for (int i = 0; i < 200; ++i)
    {
        // Leaves out rows 64 to 127, one whole word of 64 switches, and every third row elsewhere.
        if (i % 3 != 1 && (i < 64 || i >= 128))
            off.push_back(list[i]);
    }
    // The last 30 of `off` from back to front, so this run goes against the order of the rows; row
    // 3 is then far away from it.
    std::vector<Entity> on(off.rbegin(), off.rbegin() + 30);
    on.push_back(list[3]);
    entities.SetEnabled(off, ComponentType::Of<DeadTag>(), false);
    entities.SetEnabled(on, ComponentType::Of<DeadTag>(), true);
    for (const Entity entity : off)
        alone.SetEnabled<DeadTag>(entity, false);
    for (const Entity entity : on)
        alone.SetEnabled<DeadTag>(entity, true);

    int switchedOff = 0;
    for (const Entity entity : list)
    {
        EXPECT_EQ(entities.IsEnabled<DeadTag>(entity), alone.IsEnabled<DeadTag>(entity)) << entity.index;
        switchedOff += entities.IsEnabled<DeadTag>(entity) ? 0 : 1;
    }
    // `off` holds 43 rows below 64 and 48 from 128 on, 91 in all. `on` holds 31 different ones of
    // them, so 60 stay switched off.
    EXPECT_EQ(switchedOff, static_cast<int>(off.size() - on.size()));
}

TEST_F(EntityManagerTest, SwitchesOfWhatAQuerySelectsActAsOneAfterAnother)
{
    // Two archetypes of 150 rows, the second without the switched type, and a selection with gaps that runs
    // across words of switches: the rows whose `Stunned` is on, of those that are not `DeadTag`.
    std::vector<Entity> list;
    list.reserve(300);
    for (int i = 0; i < 300; ++i)
        list.push_back(i < 150 ? entities.Create(Health{i}, Stunned{}, DeadTag{})
                               : entities.Create(Health{i}));
    for (int i = 0; i < 150; ++i)
    {
        // Turns off every fifth `Stunned`, and the next line leaves `DeadTag` on only in rows 60
        // to 69. Both kinds of gap then lie inside the selection.
        entities.SetEnabled<Stunned>(list[i], i % 5 != 0);
        entities.SetEnabled<DeadTag>(list[i], i >= 60 && i < 70);
    }
    const Query<Health, Stunned, Without<DeadTag>> stunned{entities};
    std::vector<Entity> expected;
    for (int i = 0; i < 150; ++i)
    {
        if (i % 5 != 0 && (i < 60 || i >= 70))
            expected.push_back(list[i]);
    }
    ASSERT_EQ(stunned.ToEntities(), expected);

    // The query selects by the switch that it flips: each entity selected as the call begins goes off, and
    // only those.
    entities.SetEnabled(stunned, ComponentType::Of<Stunned>(), false);
    // The call changes the very switch that the query tests. The selection must not lose rows
    // while it is being worked through, and afterwards nothing is left in it.
    EXPECT_TRUE(stunned.IsEmpty());
    // Still on are the rows that the query passed over for their `DeadTag`: 60 to 69 without 60
    // and 65, which were off from the beginning.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(entities.IsEnabled<Stunned>(list[i]), i % 5 != 0 && i >= 60 && i < 70) << i;

    const Query<Health, DeadTag> dead{entities};
    // Also selects the 150 entities without `Stunned`. A switch never adds a component, so these
    // are passed over.
    entities.SetEnabled(Query<Health>{entities}, ComponentType::Of<Stunned>(), true);
    // `dead` selects rows 60 to 69, so of the first 150 rows 140 end switched on.
    entities.SetEnabled(dead, ComponentType::Of<Stunned>(), false);
    for (int i = 0; i < 300; ++i)
    {
        EXPECT_EQ(entities.IsEnabled<Stunned>(list[i]), i < 60 || (i >= 70 && i < 150)) << i;
        EXPECT_EQ(entities.Has<Stunned>(list[i]), i < 150) << i;
    }
}

TEST_F(EntityManagerTest, TermsSelectByPresenceAndSwitch)
{
    const Entity plain = entities.Create(Health{});
    const Entity on = entities.Create(Health{}, DeadTag{});
    // Has the same components as `on`, named in another order, so the two share a set and differ
    // only by the switch.
    const Entity off = entities.Create(DeadTag{}, Health{});
    const Entity enemy = entities.Create(EnemyTag{});
    entities.SetEnabled<DeadTag>(off, false);

    // A plain term needs the component there and switched on, `Without` takes it missing or off,
    // and `Present` and `Absent` ignore the switch. So `off` counts for `Without<DeadTag>` but not
    // for `Absent<DeadTag>`, and `Any` passes over it too.
    const struct
    {
        QueryDescription description;
        std::vector<Entity> expected;
    } cases[] = {
        {Query<Health, DeadTag>::Description(), {on}},
        {Query<Health, Without<DeadTag>>::Description(), {plain, off}},
        {Query<Present<DeadTag>>::Description(), {on, off}},
        {Query<Present<DeadTag>, Without<DeadTag>>::Description(), {off}},
        {Query<Absent<DeadTag>>::Description(), {plain, enemy}},
        {Query<Any<DeadTag, EnemyTag>>::Description(), {on, enemy}},
        {Query<Label>::Description(), {}},
    };
    for (const auto& [description, expected] : cases)
    {
        const EntityQuery query(entities, description);
        EXPECT_EQ(query.ToEntities(), expected);
        EXPECT_EQ(query.Count(), std::ssize(expected));
        EXPECT_EQ(query.IsEmpty(), expected.empty());
        // Gives an entity only where exactly one is selected; none and several both give the null
        // entity.
        EXPECT_EQ(query.SingletonEntity(), expected.size() == 1 ? expected[0] : Entity{});
        // The null entity is among those tried and must match no description.
        for (const Entity entity : {plain, on, off, enemy, Entity{}})
            EXPECT_EQ(query.Matches(entity), std::ranges::count(expected, entity) == 1);
    }
}

TEST_F(EntityManagerTest, SelectionOfManyRowsFollowsEverySwitch)
{
    // Whole words of rows that a query selects, or not, between words that it selects in part, and a short
    // last word.
    constexpr int RowCount = 64 * 6 + 5;
    const struct
    {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        bool (*dead)(int row);
    } cases[] = {
        {"none dead", [](int) { return false; }},
        {"all dead", [](int) { return true; }},
        {"words 1 to 3 dead", [](int row) { return row >= 64 && row < 256; }},
        {"all but row 300 dead", [](int row) { return row != 300; }},
        {"every third dead", [](int row) { return row % 3 == 0; }},
        {"words 0, 2 and 4 dead", [](int row) { return row / 64 % 2 == 0; }},
    };
    for (const auto& [name, dead] : cases)
    {
        EntityManager world;
        const std::vector<Entity> made = world.Create(TypesOf<Health, DeadTag>(), RowCount);
        std::vector<Entity> living;
        for (int row = 0; row < RowCount; ++row)
        {
            // Sets each switch one way or the other, since a newly created `DeadTag` is on.
            world.SetEnabled<DeadTag>(made[row], dead(row));
            if (!dead(row))
                living.push_back(made[row]);
        }

        const Query<Health, Without<DeadTag>> alive(world);
        std::vector<Entity> visited;
        // `index` counts the entities visited, not the rows: with every third row dead, row 1 gets
        // index 0 and row 2 index 1.
        alive.ForEach([&](Entity entity, int index) {
            EXPECT_EQ(index, std::ssize(visited)) << name;
            visited.push_back(entity);
        });
        EXPECT_EQ(visited, living) << name;
        EXPECT_EQ(alive.ToEntities(), living) << name;
        EXPECT_EQ(alive.Count(), std::ssize(living)) << name;
        EXPECT_EQ(alive.IsEmpty(), living.empty()) << name;
        // Matters for the case in which only row 300 lives, a single bit in an otherwise empty
        // word; in the others there are none or several.
        EXPECT_EQ(alive.SingletonEntity(), living.size() == 1 ? living[0] : Entity{}) << name;
        // A query that does not name `DeadTag` must select each row whatever the switches say.
        EXPECT_EQ(Query<Health>(world).Count(), RowCount) << name;
        EXPECT_EQ(Query<Health>(world).ToEntities(), made) << name;
    }
}

TEST_F(EntityManagerTest, LoopGetsQueryIndicesBuffersAndOptionalComponents)
{
    // `Hit` as a term asks for the buffer of hits, even an empty one. `Label` is not part of the
    // query, so entities with and without it are selected.
    const Query<Health, Hit, Without<DeadTag>> query(entities);
    entities.Create(Health{1}, Buffer<Hit>{{5}}, DeadTag{});
    entities.Create(Health{2}, Buffer<Hit>{{6}, {7}});
    entities.Create(Health{3}, Buffer<Hit>{}, Label{"third"});

    std::vector<std::string> seen;
    // A component taken by pointer is optional and null where it is missing. The first entity is
    // ruled out by its `DeadTag`, so index 0 goes to the one with `Health{2}`.
    query.ForEach([&](int index, const Health& health, const Buffer<Hit>& hits, const Label* label) {
        seen.push_back(
            fmt::format("{} {} {} {}", index, health.value, hits.size(), label ? label->text : "-"));
    });
    EXPECT_THAT(seen, ElementsAre("0 2 2 -", "1 3 0 third"));
}

TEST_F(EntityManagerTest, SharedValueNarrowsAQuery)
{
    for (int i = 0; i < 200; ++i)
        entities.Create(Health{i}, Team{i % 70});
    // Has no `Team` at all, so no narrowing by a value of it may select this entity.
    entities.Create(Health{-1});

    // `i % 70` is 3 for 3, 73 and 143; the next would be 213, beyond the 200 created.
    EXPECT_THAT(Query<Health>(entities).Where(Team{3}).ToComponents<Health>(),
                ElementsAre(Health{3}, Health{73}, Health{143}));
}

TEST_F(EntityManagerTest, SingletonIsNullForNoneAndForSeveral)
{
    EXPECT_EQ(entities.Singleton<Health>(), nullptr);
    const Entity first = entities.Create(Health{4});
    EXPECT_EQ(entities.Singleton<Health>()->value, 4);
    // Lies in another set of components than the first, so the search for a second one must not
    // stop at the first set.
    entities.Create(Health{5}, EnemyTag{});
    EXPECT_EQ(entities.Singleton<Health>(), nullptr);
    entities.Destroy(first);
    EXPECT_EQ(entities.Singleton<Health>()->value, 5);
}

TEST_F(EntityManagerTest, LookupOutlivesStructuralChanges)
{
    // Made before any entity has `Health`, so it cannot rest on places found at this moment; the
    // changes below move or add rows again and again.
    const Lookup<Health> health(entities);
    const Entity entity = entities.Create(Health{7});
    const std::vector<Entity> copies = entities.Instantiate(entity, 500);
    // Moves the entity to another set while its copies stay, so `health` has to find the two at
    // different places.
    entities.Add<Label, EnemyTag>(entity);
    EXPECT_EQ(health[entity].value, 7);
    EXPECT_EQ(health[copies.at(499)].value, 7);

    entities.Destroy(entity);
    // The new entity takes the slot with the same index. The old handle must not reach its
    // `Health{8}`: `Find` gives null, and the index operator throws.
    EXPECT_EQ(entities.Create(Health{8}).index, entity.index);
    EXPECT_EQ(health.Find(entity), nullptr);
    EXPECT_THROW(health[entity], std::out_of_range);
    // Copying a gone entity gives no copies instead of an error.
    EXPECT_TRUE(entities.Instantiate(entity, 3).empty());
}

TEST_F(EntityManagerTest, BufferOnTheStorageOfAGoneOneStartsEmptyAndKeepsItsOwnEntries)
{
    const Entity gone = entities.Create(Health{1}, Buffer<Hit>{{5}, {6}});
    entities.Get<Hit>(gone).push_back(Hit{7});
    entities.Destroy(gone);

    // Created by types alone, in the set that `gone` has just left empty. The hits of the earlier
    // entity must not show through.
    const Entity made = entities.Create(TypesOf<Health, Hit>());
    EXPECT_TRUE(entities.Get<Hit>(made).empty());
    entities.Get<Hit>(made).push_back(Hit{8});
    // Moves the entity, and its buffer with it, to another set; the entry added before has to come
    // along.
    entities.Add<EnemyTag, Label>(made);
    const Entity copy = entities.Instantiate(made);
    entities.Remove<Label>(made);
    entities.Get<Hit>(made).push_back(Hit{9});
    // The copy took over `Hit{8}` but not the storage behind it, so destroying it must leave the
    // entries of `made` alone.
    entities.Destroy(copy);
    const Entity last = entities.Instantiate(made);

    EXPECT_THAT(entities.Get<Hit>(made), ElementsAre(Hit{8}, Hit{9}));
    EXPECT_THAT(entities.Get<Hit>(last), ElementsAre(Hit{8}, Hit{9}));
    // Adding a buffer that is there already keeps its entries.
    entities.Add<Hit>(last);
    EXPECT_EQ(entities.Get<Hit>(last).size(), 2u);
}

TEST_F(EntityManagerTest, LookupReachesTagsBuffersAndTypesThatArriveLater)
{
    // No set of components has this type yet, so the lookup starts with nothing to find and must
    // still notice the type once it arrives.
    const Lookup<const Fresh> fresh(entities);
    const Lookup<EnemyTag> tags(entities);
    const Lookup<Hit> hits(entities);
    const Entity entity = entities.Create(Health{1}, EnemyTag{}, Buffer<Hit>{{3}, {4}});
    const Entity other = entities.Create(Health{2});

    EXPECT_FALSE(fresh.Has(entity));
    EXPECT_THROW(fresh[entity], std::out_of_range);
    EXPECT_TRUE(tags.Has(entity));
    EXPECT_FALSE(tags.Has(other));
    // The lookup gives the stored buffer itself, so the entry added here is seen through
    // `entities`.
    hits[entity].push_back(Hit{5});
    EXPECT_THAT(entities.Get<Hit>(entity), ElementsAre(Hit{3}, Hit{4}, Hit{5}));
    EXPECT_EQ(hits.Find(other), nullptr);

    entities.Add(other, Fresh{6});
    // Its set is made after `Fresh` came into use but does not contain it, so the lookup must not
    // mistake a newer set for one with the type.
    const Entity later = entities.Create(Label{"later"});
    EXPECT_EQ(fresh[other].value, 6);
    EXPECT_EQ(fresh.Find(entity), nullptr);
    EXPECT_EQ(fresh.Find(later), nullptr);
    EXPECT_EQ(entities.Find<Fresh>(later), nullptr);
}

TEST_F(EntityManagerTest, BlobLivesUntilTheCleanupComponentIsRemoved)
{
    const Entity entity = entities.Create(Health{}, Resource{MakeBlob(3)});
    // A weak pointer watches the value without keeping it alive; a shared one would make the last
    // check fail.
    const std::weak_ptr<const int> blob = entities.Get<Resource>(entity).handle;
    const Query<Resource, Without<Health>> destroyed(entities);

    // Takes away `Health` but leaves `Resource`, and the entity stays until that is removed. This
    // gives a query for `Resource` without `Health` the chance to find what has to be cleaned up.
    entities.Destroy(entity);
    EXPECT_THAT(destroyed.ToEntities(), ElementsAre(entity));
    EXPECT_FALSE(blob.expired());

    // Removing the last component that held the entity back ends it and drops the last handle to
    // the value.
    entities.Remove(destroyed, TypesOf<Resource>());
    EXPECT_FALSE(entities.Exists(entity));
    EXPECT_TRUE(blob.expired());
}

TEST_F(EntityManagerTest, DestroyingRowsThatFollowEachOtherEndsAsDestroyingThemOneByOne)
{
    constexpr int RowCount = 8;
    // Stands for the null entity in the lists below, since the other numbers are rows.
    constexpr int Null = -1;
    // Stretches of rows, and stretches that a repeated, missing or null entity or a gap breaks.
    const std::vector<int> cases[] = {{0, 1, 2, 3, 4, 5, 6, 7},
                                      {6, 7},
                                      {0},
                                      {1, 2},
                                      {2, 3, 4},
                                      {3, 4, 5, 6},
                                      {1, 2, 3, 4, 5, 6, 7},
                                      {2, 3, 3, 4},
                                      {1, 2, 5, 6},
                                      {4, 5, 6, 7, 0},
                                      {2, 3, Null, 4, 5},
                                      {5, 6, 7, 7}};
    for (const std::vector<int>& rows : cases)
    {
        EntityManager together;
        EntityManager alone;
        std::vector<Entity> made;
        for (EntityManager* const world : {&together, &alone})
        {
            // Both worlds are new and are filled alike, so the handles kept from the second also
            // name the rows of the first.
            made.clear();
            for (int i = 0; i < RowCount; ++i)
            {
                made.push_back(world->Create(Health{i}, Label{fmt::format("long enough for the heap: {}", i)},
                                             Stunned{i}));
                world->SetEnabled<Stunned>(made.back(), i % 3 != 0);
            }
        }
        std::vector<Entity> doomed;
        doomed.reserve(rows.size());
        for (const int row : rows)
            doomed.push_back(row == Null ? Entity{} : made[row]);
        // One by one, the last row always fills the gap. For rows 2, 3 and 4 that puts 7, 6 and 5
        // in their places and leaves 0, 1, 7, 6, 5. Moving the tail over as a block would give 5,
        // 6, 7 there, which this test would notice.
        together.Destroy(doomed);
        for (const Entity entity : doomed)
            alone.Destroy(entity);

        const auto observe = [](EntityManager& world) {
            std::vector<std::tuple<Entity, int, std::string, bool>> rows;
            Query<Health, Label, Present<Stunned>>(world).ForEach(
                [&](Entity entity, const Health& health, const Label& label) {
                    rows.emplace_back(entity, health.value, label.text, world.IsEnabled<Stunned>(entity));
                });
            // Two new entities show in which order the destroyed slots are handed out again. They
            // are made after the loop, as creation is refused inside it.
            rows.emplace_back(world.Create(Health{}), 0, "", false);
            rows.emplace_back(world.Create(Health{}), 0, "", false);
            return rows;
        };
        EXPECT_EQ(observe(together), observe(alone)) << "rows " << testing::PrintToString(rows);
    }
}

TEST_F(EntityManagerTest, CopiesAtOnceEndAsCopiesOneByOne)
{
    EntityManager together;
    EntityManager alone;
    Entity original;
    for (EntityManager* const world : {&together, &alone})
    {
        original = world->Create(Health{3}, Label{"long enough for the heap, once copied"}, Stunned{2},
                                 DeadTag{}, Buffer<Hit>{{5}, {6}}, Resource{});
        // `Stunned` is off and `DeadTag` stays on, so the copies have to take over each switch as
        // it is and not just start switched on.
        world->SetEnabled<Stunned>(original, false);
        // Free slots, taken first and the latest first.
        const std::vector<Entity> spare = world->Create(TypesOf<Health>(), 3);
        // Leaves two free slots. The one of `spare[2]` is freed last and taken first, then that of
        // `spare[0]`; the other two of the four copies need new slots.
        world->Destroy(spare[0]);
        world->Destroy(spare[2]);
    }
    const std::vector<Entity> copies = together.Instantiate(original, 4);
    std::vector<Entity> single;
    single.reserve(4);
    for (int i = 0; i < 4; ++i)
        single.push_back(alone.Instantiate(original));
    EXPECT_EQ(copies, single);

    for (EntityManager* const world : {&together, &alone})
    {
        // Changes the hits of one copy and, below, the text of another. If copies shared storage,
        // the change would appear in further rows.
        world->Get<Hit>(copies[1]).push_back({7});
        world->Get<Label>(copies[2]).text = "changed";
    }
    const auto observe = [](EntityManager& world) {
        std::vector<std::tuple<Entity, int, std::string, bool, bool, std::size_t, bool>> rows;
        Query<Health, Label, Present<Stunned>, Hit>(world).ForEach(
            [&](Entity entity, const Health& health, const Label& label, const Buffer<Hit>& hits) {
                rows.emplace_back(entity, health.value, label.text, world.IsEnabled<Stunned>(entity),
                                  world.IsEnabled<DeadTag>(entity), hits.size(), world.Has<Resource>(entity));
            });
        return rows;
    };
    EXPECT_EQ(observe(together), observe(alone));
    EXPECT_EQ(together.Count(), alone.Count());
}

TEST_F(EntityManagerTest, CopiesThatFailLeaveNothingBehind)
{
    const Entity original =
        entities.Create(Health{1}, Label{"long enough for the heap, once copied"}, Fragile(4));
    const int before = entities.Count();
    // Set after the original is made, so that copies made while creating it do not count.
    Fragile::copies = 0;
    // Of five copies the third fails. Two values of `Fragile` are made by then, and they have to
    // go again together with the other components and the entities.
    EXPECT_THROW(entities.Instantiate(original, 5), std::runtime_error);
    EXPECT_EQ(entities.Count(), before);
    EXPECT_EQ(Query<Fragile>(entities).Count(), 1);

    // Five copies bring the counter to -95, far from the 3 that throws.
    Fragile::copies = -100;
    const std::vector<Entity> copies = entities.Instantiate(original, 5);
    ASSERT_EQ(copies.size(), 5U);
    EXPECT_EQ(entities.Get<Fragile>(copies.back()).value, 4);
    EXPECT_EQ(entities.Get<Label>(copies.front()).text, "long enough for the heap, once copied");
    EXPECT_EQ(Query<Fragile>(entities).Count(), 6);
}

TEST_F(EntityManagerTest, CreationInPlaceEndsAsCreationsOneByOne)
{
    EntityManager together;
    EntityManager alone;
    for (EntityManager* const world : {&together, &alone})
    {
        // Free slots, taken first and the latest first.
        const std::vector<Entity> spare = world->Create(TypesOf<Health>(), 3);
        world->Destroy(spare[0]);
        world->Destroy(spare[2]);
    }
    // The order given here also decides the order of `values` and of the columns that the fill
    // gets: column 1 is `Health` and column 3 `LocalTransform`.
    const ComponentTypes types{ComponentType::Of<Label>(), ComponentType::Of<Health>(),
                               ComponentType::Of<Stunned>(), ComponentType::Of<LocalTransform>()};
    const Label label{"long enough for the heap, once copied"};
    const Stunned stunned{4};
    // One pointer for each type. Null asks for the default value; otherwise the value is copied to
    // each new row.
    const void* const values[] = {&label, nullptr, &stunned, nullptr};

    // The length of the list sets how many entities are made; the call writes their handles into
    // it.
    std::vector<Entity> made(5);
    together.CreateInPlace(types, values, made, [&](std::span<std::byte* const> columns) {
        auto* const health = reinterpret_cast<Health*>(columns[1]);
        auto* const local = reinterpret_cast<LocalTransform*>(columns[3]);
        for (int row = 0; row < 5; ++row)
        {
            // The values are in place before the fill runs, so it can read and assign them like
            // ordinary objects: the label is copied and `Health` is at its default.
            EXPECT_EQ(reinterpret_cast<Label*>(columns[0])[row].text, label.text);
            EXPECT_EQ(health[row].value, 0);
            health[row].value = 10 + row;
            local[row].position.x = static_cast<float>(row);
        }
    });
    std::vector<Entity> single;
    for (int row = 0; row < 5; ++row)
    {
        // Builds the same values outside the store, one entity at a time, as the result to compare
        // with.
        LocalTransform local;
        local.position.x = static_cast<float>(row);
        single.push_back(alone.Create(label, Health{10 + row}, stunned, local));
    }
    EXPECT_EQ(made, single);

    const auto observe = [](EntityManager& world) {
        std::vector<std::tuple<Entity, std::string, int, int, bool, float>> rows;
        Query<Label, Health, Stunned, LocalTransform>(world).ForEach(
            [&](Entity entity, const Label& text, const Health& health, const Stunned& turns,
                const LocalTransform& local) {
                rows.emplace_back(entity, text.text, health.value, turns.turns,
                                  world.IsEnabled<Stunned>(entity), local.position.x);
            });
        return rows;
    };
    EXPECT_EQ(observe(together), observe(alone));
    EXPECT_EQ(together.Count(), alone.Count());
}

TEST_F(EntityManagerTest, ManyCreationsInPlaceEachTakeTheWholeValue)
{
    // Enough rows for several blocks of every column, and a count that is no multiple of any block.
    constexpr std::size_t Count = 5'003;
    const ComponentTypes types{ComponentType::Of<Health>(), ComponentType::Of<LocalTransform>(),
                               ComponentType::Of<Stunned>()};
    const Stunned stunned{9};
    const Health seven{7};
    // The cast gives both elements of the list one type, which a bare `nullptr` would not allow.
    // The second pass adds its rows after the 5'003 of the first.
    for (const Health* health : {static_cast<const Health*>(nullptr), &seven})
    {
        const void* const values[] = {health, nullptr, &stunned};
        std::vector<Entity> made(Count);
        entities.CreateInPlace(types, values, made, [](std::span<std::byte* const>) {});
        const int expected = health ? 7 : 0;
        std::size_t wrong = 0;
        for (const Entity entity : made)
        {
            // The default transform has a scale of 1 and a rotation that is not all zero, so rows
            // that were merely zeroed would be counted as wrong. Counting gives one message in
            // place of thousands.
            const LocalTransform& local = entities.Get<LocalTransform>(entity);
            wrong += entities.Get<Health>(entity).value != expected || local.scale != 1.0f ||
                     local.rotation != Quaternion(1.0f, 0.0f, 0.0f, 0.0f) ||
                     local.position != Vector3(0.0f) || entities.Get<Stunned>(entity).turns != 9 ||
                     !entities.IsEnabled<Stunned>(entity);
        }
        EXPECT_EQ(wrong, 0u) << expected;
    }
}

TEST_F(EntityManagerTest, CreationInPlaceLeavesTheLastValuesForTheFillToMake)
{
    const ComponentTypes types{ComponentType::Of<Label>(), ComponentType::Of<Health>(),
                               ComponentType::Of<Stunned>(), ComponentType::Of<LocalTransform>()};
    // A row whose switch was left off by the entity that had it before.
    const Entity before = entities.Create(Label{}, Health{}, Stunned{}, LocalTransform{});
    // Leaves a switch turned off in a row that is free again; the new entity that takes the row
    // must start switched on all the same.
    entities.SetEnabled<Stunned>(before, false);
    entities.Destroy(before);

    const Label label{"long enough for the heap, once copied"};
    const Health health{3};
    // Only two values for four types: the 2 at the end of the call leaves the last two, `Stunned`
    // and `LocalTransform`, to the fill.
    const void* const values[] = {&label, &health};
    std::vector<Entity> made(4);
    entities.CreateInPlace(
        types, values, made,
        [&](std::span<std::byte* const> columns) {
            // Nothing has been made in these two columns yet, so the fill constructs the objects
            // in place instead of assigning to them, and it has to do so for each row.
            for (int row = 0; row < 4; ++row)
            {
                ::new (columns[2] + row * sizeof(Stunned)) Stunned{row};
                ::new (columns[3] + row * sizeof(LocalTransform))
                    LocalTransform{Vector3(static_cast<float>(row), 0.0f, 0.0f)};
            }
        },
        2);
    for (int row = 0; row < 4; ++row)
    {
        const Entity entity = made[static_cast<std::size_t>(row)];
        EXPECT_EQ(entities.Get<Label>(entity).text, label.text);
        EXPECT_EQ(entities.Get<Health>(entity).value, 3);
        EXPECT_EQ(entities.Get<Stunned>(entity).turns, row);
        EXPECT_TRUE(entities.IsEnabled<Stunned>(entity)) << row;
        EXPECT_EQ(entities.Get<LocalTransform>(entity).position.x, static_cast<float>(row));
        EXPECT_EQ(entities.Get<LocalTransform>(entity).scale, 1.0f);
    }

    // A fill that fails leaves the values that it was to make at their defaults.
    std::vector<Entity> failed(3);
    // The fill makes one `Stunned{9}` and then throws. Unlike a copy that fails, this keeps the
    // three entities.
    EXPECT_THROW(entities.CreateInPlace(
                     types, values, failed,
                     [&](std::span<std::byte* const> columns) {
                         ::new (columns[2]) Stunned{9};
                         throw std::runtime_error("fill");
                     },
                     2),
                 std::runtime_error);
    // Even the value that the fill did make is put back to its default, so no row depends on how
    // far the fill got.
    for (const Entity entity : failed)
    {
        EXPECT_EQ(entities.Get<Stunned>(entity).turns, 0);
        EXPECT_EQ(entities.Get<LocalTransform>(entity).scale, 1.0f);
    }

    // A value with a destructor cannot be left unmade.
    const int count = entities.Count();
    // The 4 would leave `Label` to the fill as well. Its destructor would run on raw memory if the
    // fill skipped a row, so the call is refused before it makes an entity.
    std::vector<Entity> refused(2);
    EXPECT_THROW(entities.CreateInPlace(
                     types, values, refused, [](std::span<std::byte* const>) {}, 4),
                 std::invalid_argument);
    EXPECT_EQ(entities.Count(), count);
}

TEST_F(EntityManagerTest, CreationInPlaceThatFailsLeavesNothingBehindAndRefusesStructuralChanges)
{
    const ComponentTypes types{ComponentType::Of<Health>(), ComponentType::Of<Fragile>()};
    const Fragile fragile(4);
    const void* const values[] = {nullptr, &fragile};
    std::vector<Entity> made(5);
    Fragile::copies = 0;
    // The third of five copies throws before the fill is reached, so the entities go again and no
    // row with a `Fragile` remains.
    EXPECT_THROW(entities.CreateInPlace(types, values, made, [](std::span<std::byte* const>) {}),
                 std::runtime_error);
    EXPECT_EQ(entities.Count(), 0);
    EXPECT_EQ(Query<Fragile>(entities).Count(), 0);

    Fragile::copies = -100;
    // The fill holds pointers into the rows, and destroying an entity would move rows under it.
    // The call is refused; the exception leaves the fill, but the finished entities stay.
    EXPECT_THROW(entities.CreateInPlace(types, values, made,
                                        [&](std::span<std::byte* const>) { entities.Destroy(made[0]); }),
                 std::logic_error);
    EXPECT_TRUE(entities.Exists(made[0]));
    EXPECT_EQ(entities.Get<Fragile>(made[4]).value, 4);
    // The ban ends with the call, even when it ends by an exception; of the five entities four are
    // left.
    entities.Destroy(made[0]);
    EXPECT_EQ(entities.Count(), 4);
}

TEST_F(EntityManagerTest, StructuralChangeInsideALoopIsRefused)
{
    const Entity entity = entities.Create(Health{});
    // Destroying the entity would change the rows that the loop is walking over, so it throws, and
    // the exception passes out through `ForEach`.
    EXPECT_THROW(Query<Health>(entities).ForEach([&](Entity own) { entities.Destroy(own); }),
                 std::logic_error);
    EXPECT_TRUE(entities.Exists(entity));

    // Works now, which shows that the loop lifted its ban although an exception ended it.
    entities.Destroy(entity);
    EXPECT_FALSE(entities.Exists(entity));
}

TEST_F(EntityManagerTest, LoadedModuleSharesTypesAndBringsItsOwn)
{
    const Entity entity = entities.Create(Health{1});
    // `RTLD_LOCAL` keeps the module's symbols from other libraries, so its component types have to
    // match those of the program by more than a shared symbol.
    void* const module = dlopen(TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    // Stops the test here, since the next line would otherwise look up and call a function through
    // a null handle.
    ASSERT_NE(module, nullptr) << dlerror();
    reinterpret_cast<void (*)(EntityManager&)>(dlsym(module, "HealAndMark"))(entities);

    const Entity copy = entities.Instantiate(entity);
    // The module raised `Health` from 1 to 11, so it reached the component through the same type
    // as this program.
    EXPECT_EQ(entities.Get<Health>(copy).value, 11);
    ASSERT_EQ(entities.TypesOn(copy).size(), 2u);
    // The type that the module brought has no name here. It is taken from the copy, as the second
    // type on it, and put into a description at run time.
    const EntityQuery marked(entities, {.all = {entities.TypesOn(copy)[1]}});
    EXPECT_THAT(marked.ToEntities(), UnorderedElementsAre(entity, copy));
}

} // namespace

/// Used by this test only, so that no other test of the program has made its type known before.
struct Bewitched
{
    int turns = 0;
};

namespace
{

TEST_F(EntityManagerTest, ComponentTypesAreFoundByTheirFullNameOnceUsed)
{
    // A type is unknown until something uses it, so this has to come before the creation on the
    // next line. The struct lies outside the unnamed namespace to have a plain full name.
    EXPECT_FALSE(ComponentType::Find("Orvane::Engine::Bewitched"));
    const Entity entity = entities.Create(Health{}, Bewitched{});
    EXPECT_EQ(ComponentType::Find("Orvane::Engine::Health"), ComponentType::Of<Health>());
    // Dots are taken for `::`, so both spellings find the same type.
    EXPECT_EQ(ComponentType::Find("Orvane.Engine.Bewitched"), ComponentType::Of<Bewitched>());
    // A name must match in full: neither the bare type name nor one with a trailing space or a
    // doubled dot is accepted.
    for (const std::string_view name : {"Health", "Orvane::Engine::Health ", "", "Orvane..Engine.Health"})
        EXPECT_FALSE(ComponentType::Find(name)) << name;

    // A type found by name serves like one named in code, here to remove the component.
    entities.Remove(entity, ComponentTypes{*ComponentType::Find("Orvane.Engine.Bewitched")});
    EXPECT_FALSE(entities.Has<Bewitched>(entity));
}

} // namespace
} // namespace Orvane::Engine
