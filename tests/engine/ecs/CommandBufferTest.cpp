/*
 * Checks that commands recorded into a buffer leave a world in the state that the same calls make
 * when done at once on an `EntityManager`. A creation recorded in a buffer hands out a
 * placeholder; playback makes the real entity and writes it over the placeholder in the caller's
 * list, so lookups by it have to wait until then. Commands of the parallel writer play by
 * ascending sort key and, within one key, in recording order; those given to the buffer itself
 * come after them. Several tests run one generic script on both a plain world and the buffer and
 * compare the two, which needs worlds that start out equal.
 */
#include "engine/ecs/CommandBuffer.h"

#include "engine/ecs/Query.h"
#include "tests/engine/ecs/TestComponents.h"

#include <fmt/format.h>
#include <functional>
#include <gmock/gmock.h>
#include <limits>
#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;

// GoogleTest builds a new fixture for each test, so the world and the buffer start empty and
// nothing recorded in one test reaches the next.
class CommandBufferTest : public testing::Test
{
protected:
    /// Does `script` on `direct` at once and records it into the buffer, which then plays back into
    /// `entities`; both must make the same entities, and `observe` must see the same in both. Returns what
    /// the buffer made, its placeholders replaced.
    template <class Script, class Observe>
    std::vector<Entity> PlayLikeDirect(EntityManager& direct, const Script& script, const Observe& observe)
    {
        // `direct` and `entities` must hold the same entities and the same free slots before this
        // point. Otherwise the handles compared below would differ for reasons that have nothing
        // to do with playback.
        const std::vector<Entity> expected = script(direct);
        std::vector<Entity> made = script(commands);
        // Until this call `made` holds placeholders. Playback overwrites the elements in place, so
        // they can be compared with `expected` only afterwards.
        commands.Playback(entities, made);
        EXPECT_EQ(made, expected);
        // Equal handles say nothing about the values of the entities or the order of their rows;
        // `observe` covers those.
        EXPECT_EQ(observe(entities), observe(direct));
        return made;
    }

    EntityManager entities;
    CommandBuffer commands;
};

// The keys play as -1, 2, 9, 9 and then the buffer's own command. So `Hit{5}`, recorded first,
// lands last, and of the two appends with key 9 `Hit{3}` stays ahead of `Hit{4}`.
TEST_F(CommandBufferTest, PlaysBySortKeyThenInRecordingOrder)
{
    const Entity entity = entities.Create(Buffer<Hit>{});
    const ParallelCommands parallel = commands.Parallel();
    commands.Append(entity, Hit{5});
    parallel.Append(9, entity, Hit{3});
    parallel.Append(-1, entity, Hit{1});
    parallel.Append(9, entity, Hit{4});
    parallel.Append(2, entity, Hit{2});
    // Recording must leave the world alone, so the entity has no hits before playback.
    EXPECT_TRUE(entities.Get<Hit>(entity).empty());

    commands.Playback(entities);
    EXPECT_THAT(entities.Get<Hit>(entity), ElementsAre(Hit{1}, Hit{2}, Hit{3}, Hit{4}, Hit{5}));
}

TEST_F(CommandBufferTest, AppendsToOneBufferKeepTheirOrderAndSkipAGoneEntity)
{
    const Entity kept = entities.Create(Buffer<Hit>{});
    const Entity doomed = entities.Create(Buffer<Hit>{});
    const ParallelCommands parallel = commands.Parallel();
    parallel.Append(3, kept, Hit{3});
    parallel.Append(1, doomed, Hit{1});
    parallel.Append(2, doomed, Hit{2});
    parallel.Append(1, kept, Hit{1});
    // Shares key 1 with the append of `Hit{1}` to the same entity and was recorded after it, so
    // that append still finds the entity. The appends with keys 2 and 4 find it gone and must be
    // skipped without disturbing those to `kept`, which share their keys.
    parallel.Destroy(1, doomed);
    parallel.Append(2, kept, Hit{2});
    parallel.Append(4, doomed, Hit{4});
    parallel.Append(4, kept, Hit{4});
    Entity made[] = {commands.Create(Buffer<Hit>{})};
    // The placeholder stands here both as the target and inside the value; playback has to replace
    // it in both places.
    commands.Append(made[0], Hit{5, made[0]});
    commands.Append(made[0], Hit{6, kept});
    commands.Playback(entities, made);

    EXPECT_THAT(entities.Get<Hit>(kept), ElementsAre(Hit{1}, Hit{2}, Hit{3}, Hit{4}));
    EXPECT_FALSE(entities.Exists(doomed));
    // `made[0]` is the real entity by now, so this also checks that the source stored in the first
    // hit was translated.
    EXPECT_THAT(entities.Get<Hit>(made[0]), ElementsAre(Hit{5, made[0]}, Hit{6, kept}));
}

TEST_F(CommandBufferTest, AnAppendOfSeveralPlaysAsOneAppendAfterAnother)
{
    const Entity kept = entities.Create(Buffer<Hit>{});
    const Entity doomed = entities.Create(Buffer<Hit>{});
    const ParallelCommands parallel = commands.Parallel();
    // Key 0 makes the entity before keys 1 and 2 play, so the placeholder inside `first` already
    // stands for something when those hits are appended.
    Entity made[] = {parallel.Create(0, Buffer<Hit>{})};
    const Hit first[] = {{3}, {4, made[0]}};
    const Hit second[] = {{1}, {2}};
    // For `kept`, key 1 plays `second` and then the empty span, and key 2 plays `first` and then
    // `Hit{5}`. That gives 1, 2, 3, 4, 5, although `first` was recorded before `second`.
    parallel.Append(2, kept, std::span<const Hit>(first));
    parallel.Append(1, kept, std::span<const Hit>(second));
    parallel.Append(2, kept, Hit{5});
    parallel.Append(1, doomed, std::span<const Hit>(second));
    // An empty span is a valid append that adds nothing; it must not upset the appends around it.
    parallel.Append(1, kept, std::span<const Hit>());
    // Plays before the append to `doomed` with key 1 although it is recorded later, so both hits
    // of that append have to be skipped.
    parallel.Destroy(0, doomed);
    commands.Append(made[0], std::span<const Hit>(first));
    commands.Playback(entities, made);

    EXPECT_THAT(entities.Get<Hit>(kept), ElementsAre(Hit{1}, Hit{2}, Hit{3}, Hit{4, made[0]}, Hit{5}));
    EXPECT_FALSE(entities.Exists(doomed));
    EXPECT_THAT(entities.Get<Hit>(made[0]), ElementsAre(Hit{3}, Hit{4, made[0]}));
}

// Neighbouring creations of the same components, and neighbouring destructions, may be played
// together. This test mixes keys, kinds and the buffer's own commands so that joining them wrongly
// would change the order of the rows.
TEST_F(CommandBufferTest, RunsOfPlainCreationsAndDestructionsKeepTheirKeysAndTheirOrder)
{
    const std::vector<Entity> early = entities.Create(TypesOf<Health, EnemyTag>(), 4);
    const ParallelCommands parallel = commands.Parallel();
    std::vector<Entity> made;
    made.push_back(commands.Create(Health{90}, EnemyTag{}));
    made.push_back(parallel.Create(5, Health{50}, EnemyTag{}));
    made.push_back(parallel.Create(5, Health{51}, EnemyTag{}));
    parallel.Destroy(5, early[1]);
    made.push_back(parallel.Create(5, Health{52}, EnemyTag{}));
    parallel.Destroy(5, early[3]);
    // `made[3]` is the entity with `Health{52}`, created earlier under the same key, so a
    // placeholder and a real entity stand side by side in one stretch of destructions.
    parallel.Destroy(5, made[3]);
    made.push_back(parallel.Create(3, Health{30}, EnemyTag{}));
    made.push_back(commands.Create(Health{91}, EnemyTag{}));
    commands.Destroy(made[0]);
    made.push_back(commands.Create(Health{92}, EnemyTag{}));
    commands.Playback(entities, made);

    std::vector<int> values;
    Query<Health>(entities).ForEach([&](const Health& health) { values.push_back(health.value); });
    // A destroyed row is filled by the last one. After keys 3 and 5 have created 30, 50 and 51 the
    // rows are 0, 0, 0, 0, 30, 50, 51. Destroying `early[1]` pulls 51 into row 1; 52 is added and
    // then pulled into row 3 when `early[3]` goes; destroying 52 pulls 50 there. The buffer's own
    // commands add 90 and 91, put 91 in place of 90, and add 92.
    EXPECT_THAT(values, ElementsAre(0, 51, 0, 50, 30, 91, 92));
    EXPECT_FALSE(entities.Exists(made[0]));
    EXPECT_FALSE(entities.Exists(made[3]));
    EXPECT_EQ(entities.Get<Health>(made[4]).value, 30);
}

TEST_F(CommandBufferTest, PlaceholdersAreReplacedInsideValuesButNotAcrossBuffers)
{
    // A placeholder of another buffer, which is gone by the end of this statement. It must not be
    // taken for one of the placeholders that `commands` hands out.
    const Entity foreign = CommandBuffer().Create();
    Entity made[] = {commands.Create(Health{2}), {}};
    // Copies an entity that does not exist yet; playback has to make `made[0]` first and then copy
    // its `Health{2}`.
    made[1] = commands.Instantiate(made[0]);
    commands.Add(made[1], Buffer<Hit>{{1, made[0]}});
    commands.Append(made[1], Hit{2, made[1]});
    commands.Append(made[1], Hit{3, foreign});
    // Must do nothing. If the foreign placeholder were matched with one of this buffer's
    // creations, the count below would be 1.
    commands.Destroy(foreign);
    commands.Playback(entities, made);

    EXPECT_EQ(entities.Count(), 2);
    EXPECT_EQ(entities.Get<Health>(made[1]).value, 2);
    // The buffer's own placeholders become the real entities, while the foreign one inside the
    // third hit turns into the null entity.
    EXPECT_THAT(entities.Get<Hit>(made[1]), ElementsAre(Hit{1, made[0]}, Hit{2, made[1]}, Hit{3, {}}));
}

/// Everything that the order of storage and the handed-out entities decide.
auto Observe(const EntityManager& world)
{
    std::vector<std::tuple<Entity, int, std::string, bool, Buffer<Hit>>> rows;
    // The cast only lets a const world be queried; the loop reads and changes nothing.
    Query<Health>(const_cast<EntityManager&>(world)).ForEach([&](Entity entity, const Health& health) {
        const Label* const label = world.Find<Label>(entity);
        const Buffer<Hit>* const hits = world.Find<Hit>(entity);
        // A missing label is noted as an empty text and a missing buffer as an empty one, so
        // entities with different sets of components fit into one kind of row.
        rows.emplace_back(entity, health.value, label ? label->text : "", world.IsEnabled<Stunned>(entity),
                          hits ? *hits : Buffer<Hit>{});
    });
    return rows;
}

TEST_F(CommandBufferTest, RunsOfCreationsAndDestructionsPlayAsEachCommandWouldAlone)
{
    EntityManager direct;
    for (EntityManager* const world : {&entities, &direct})
    {
        // Switches the even ones on and the odd ones off, so a row that moves without its switch
        // shows up in `Observe`.
        for (int i = 0; i < 6; ++i)
            world->SetEnabled<Stunned>(world->Create(Health{i}, Label{"early"}, Stunned{}), i % 2 == 0);
        // `Resource` outlives the destruction of its entity. `early[6]` therefore loses `Health`
        // when it is destroyed but still exists, which is checked at the end.
        world->Create(Health{6}, Resource{MakeBlob(6)});
    }
    const std::vector<Entity> early = Query<Health>(entities).ToEntities();
    // The script names entities of `early` in both worlds, so the handles have to be the same in
    // both; without that the rest would mean nothing, hence the assertion that stops the test.
    ASSERT_EQ(early, Query<Health>(direct).ToEntities());

    // `world` is the `EntityManager` in one run and the `CommandBuffer` in the other, so the
    // script may use only calls that both offer.
    const auto script = [&](auto& world) {
        std::vector<Entity> made;
        made.reserve(10);
        for (int i = 0; i < 5; ++i)
            made.push_back(world.Create(Health{10 + i}, Label{fmt::format("long enough for the heap: {}", i)},
                                        Stunned{}));
        // Another set of components between creations of one kind, which ends their run; the
        // creation after it starts a new one.
        made.push_back(world.Create(Health{20}));
        made.push_back(world.Create(Health{21}, Label{"after another kind"}, Stunned{}));
        made.push_back(world.Create(Health{22}, Buffer<Hit>{{1, made[1]}}));
        // `made[7]` is the entity created just before with the same components, so a value in the
        // run names an earlier creation of that run.
        made.push_back(world.Create(Health{23}, Buffer<Hit>{{2, made[7]}}));
        // Mixes existing entities with placeholders, names `early[1]` twice, where the second time
        // must do nothing, and includes the lingering `early[6]`.
        for (const Entity doomed :
             {early[1], made[2], early[4], early[1], made[5], early[6], early[0], made[0]})
            world.Destroy(doomed);
        // Created after the destructions, so its handle shows whether playback frees and reuses
        // slots in the same order as the direct calls.
        made.push_back(world.Create(Health{30}, Label{"late"}, Stunned{}));
        return made;
    };
    const std::vector<Entity> made = PlayLikeDirect(direct, script, Observe);
    EXPECT_EQ(entities.Count(), direct.Count());
    EXPECT_TRUE(entities.Exists(early[6]));
    EXPECT_FALSE(entities.Exists(made[2]));
}

TEST_F(CommandBufferTest, RunsOfAdditionsPlayAsEachCommandWouldAlone)
{
    EntityManager direct;
    for (EntityManager* const world : {&entities, &direct})
    {
        for (int i = 0; i < 8; ++i)
        {
            const Entity entity =
                world->Create(Health{i}, Label{fmt::format("long enough for the heap: {}", i)}, Stunned{},
                              Buffer<Hit>{{i, {}}});
            world->SetEnabled<Stunned>(entity, i % 3 != 0);
        }
        world->Create(Health{8}, EnemyTag{});
        world->Create(Health{9});
        world->Create(Health{10}, Resource{MakeBlob(10)});
    }
    const std::vector<Entity> early = Query<Health>(entities).ToEntities();
    ASSERT_EQ(early, Query<Health>(direct).ToEntities());
    // Destroyed in both worlds before anything is recorded. Its `Resource` keeps it in existence,
    // and the script then tries to add a tag to what is left of it.
    entities.Destroy(early[10]);
    direct.Destroy(early[10]);

    // Rows from the middle and the end of one set, twice the same entity, one that has the tag, one of
    // another set in between, a lingering one, a destroyed one and one made in the same buffer.
    const auto script = [&](auto& world) {
        // Its placeholder is used in the run of additions below, so the entity has to exist before
        // that run plays.
        std::vector<Entity> made{world.Create(Health{20}, Label{"made"}, Stunned{})};
        for (const Entity entity : {early[1], early[7], early[3], early[1], early[8], early[2], early[9],
                                    early[5], early[10], made[0], early[6]})
            world.template Add<EnemyTag>(entity);
        // The addition recorded right after this has to find the entity gone and skip it rather
        // than bring it back.
        world.Destroy(early[4]);
        world.template Add<EnemyTag>(early[4]);
        // Adds two types in one command, unlike the run before it, so it cannot simply join that
        // run.
        world.template Add<EnemyTag, DeadTag>(early[0]);
        return made;
    };
    const std::vector<Entity> made = PlayLikeDirect(direct, script, Observe);
    // `Observe` does not report `EnemyTag` or `DeadTag`; the number of types on each entity covers
    // the tags.
    for (const Entity entity : Query<Health>(direct).ToEntities())
        EXPECT_EQ(entities.TypesOn(entity).size(), direct.TypesOn(entity).size()) << entity.index;
    EXPECT_TRUE(entities.Has<EnemyTag>(early[7]));
    // An entity that lingers only for its `Resource` takes no new component.
    EXPECT_FALSE(entities.Has<EnemyTag>(early[10]));
    EXPECT_FALSE(entities.Exists(early[4]));
}

/// The switches of every entity with `Health`, with the value of `Stunned` where it is there.
auto ObserveSwitches(const EntityManager& world)
{
    std::vector<std::tuple<Entity, int, int, bool, bool, bool, bool>> rows;
    Query<Health>(const_cast<EntityManager&>(world)).ForEach([&](Entity entity, const Health& health) {
        const Stunned* const stunned = world.Find<Stunned>(entity);
        // A missing `Stunned` is noted as -1, a value that no entity here carries, so it cannot be
        // confused with `turns` of 0. `Has` and `IsEnabled` are both kept for `DeadTag` because a
        // component that is switched off is still there.
        rows.emplace_back(entity, health.value, stunned ? stunned->turns : -1,
                          world.IsEnabled<Stunned>(entity), world.Has<DeadTag>(entity),
                          world.IsEnabled<DeadTag>(entity), world.Has<EnemyTag>(entity));
    });
    return rows;
}

/// What a buffer's added switch does at playback, done at once.
template <EnableableComponent T, class World>
void AddAndSwitch(World& world, Entity entity, bool enabled)
{
    // The branch is chosen at compile time, so only the calls in the branch taken have to exist
    // for `World`.
    if constexpr (std::is_same_v<World, EntityManager>)
    {
        // The addition has to come first: a switch on an entity without the component does
        // nothing, and the component would then stay on, as it is when newly added.
        world.template Add<T>(entity);
        world.template SetEnabled<T>(entity, enabled);
    }
    else
    {
        world.template AddAndSetEnabled<T>(entity, enabled);
    }
}

TEST_F(CommandBufferTest, RunsOfSwitchesPlayAsEachCommandWouldAlone)
{
    EntityManager direct;
    for (EntityManager* const world : {&entities, &direct})
    {
        for (int i = 0; i < 8; ++i)
            world->SetEnabled<Stunned>(world->Create(Health{i}, Stunned{i}), i % 3 != 0);
        for (int i = 8; i < 11; ++i)
            world->Create(Health{i});
        world->Create(Health{11}, Resource{MakeBlob(11)});
    }
    const std::vector<Entity> early = Query<Health>(entities).ToEntities();
    ASSERT_EQ(early, Query<Health>(direct).ToEntities());

    // Runs on one type broken by other commands, by a switch of another kind or type, and by structural
    // changes between them; a run longer than a block of the buffer's memory; switches of an entity made in
    // the buffer, of a destroyed one whose slot a later creation takes, of a lingering one, and of a
    // component that is missing, removed or there already.
    const auto script = [&](auto& world) {
        std::vector<Entity> made{world.Create(Health{20}, Stunned{20})};
        // Three rounds over the same eight entities, each turning every switch the other way. The
        // last has `round` 2 and leaves the even ones on, so a run that kept an earlier switch of
        // an entity would be noticed.
        for (int round = 0; round < 3; ++round)
        {
            for (int i = 0; i < 8; ++i)
                world.template SetEnabled<Stunned>(early[i], (i + round) % 2 == 0);
        }
        world.template SetEnabled<Stunned>(made[0], false);
        world.Destroy(early[3]);
        // Takes the slot that `early[3]` has just left. The old handle then shares its index with
        // a living entity, and the switch that follows must not turn off the `Stunned` of the new
        // one.
        made.push_back(world.Create(Health{21}, Stunned{21}));
        world.template SetEnabled<Stunned>(early[3], false);
        world.template Remove<Stunned>(early[4]);
        // `Stunned` was removed by the command before, so this finds nothing to switch; the later
        // `AddAndSwitch` gives the entity the component anew.
        world.template SetEnabled<Stunned>(early[4], false);
        world.template SetEnabled<DeadTag>(early[8], true);
        // The entity has `Stunned{5}` already. Only the switch may change; the value must stay,
        // which is checked by `turns` being 5.
        AddAndSwitch<Stunned>(world, early[5], false);
        AddAndSwitch<Stunned>(world, early[4], false);
        AddAndSwitch<Stunned>(world, early[9], true);
        world.Destroy(early[11]);
        AddAndSwitch<Stunned>(world, early[10], true);
        // Holds `early[8]` twice, the destroyed `early[3]`, a placeholder and the lingering
        // `early[11]`. Only `early[8]` ends with the tag on.
        for (const Entity entity : {early[8], early[9], early[0], early[8], early[3], made[0], early[11]})
            AddAndSwitch<DeadTag>(world, entity, entity == early[8]);
        // Moves the entity to another set of components between two commands on its `DeadTag`, so
        // the switch after it has to find the entity at its new place.
        world.template Add<EnemyTag>(early[9]);
        world.template SetEnabled<DeadTag>(early[9], true);
        AddAndSwitch<DeadTag>(world, early[10], true);
        world.template SetEnabled<DeadTag>(early[10], false);
        // The last switches of the three entities come at `k` 19998, 19999 and 19997. None of
        // these is a multiple of 5, so all three end switched off, whatever the earlier ones did.
        for (int k = 0; k < 20'000; ++k)
            world.template SetEnabled<Stunned>(early[k % 3], k % 5 == 0);
        AddAndSwitch<DeadTag>(world, made[1], false);
        return made;
    };
    const std::vector<Entity> made = PlayLikeDirect(direct, script, ObserveSwitches);
    // The equal index proves that the slot was reused; without that, the check that the stale
    // switch left `made[1]` alone would test nothing.
    EXPECT_EQ(made[1].index, early[3].index);
    EXPECT_TRUE(entities.IsEnabled<Stunned>(made[1]));
    EXPECT_FALSE(entities.IsEnabled<Stunned>(made[0]));
    EXPECT_EQ(entities.Get<Stunned>(early[5]).turns, 5);
    EXPECT_TRUE(entities.Has<Stunned>(early[4]) && !entities.IsEnabled<Stunned>(early[4]));
    EXPECT_TRUE(entities.Has<DeadTag>(early[9]) && entities.IsEnabled<DeadTag>(early[9]));
    EXPECT_TRUE(entities.Exists(early[11]));
    EXPECT_FALSE(entities.Has<DeadTag>(early[11]));
}

TEST_F(CommandBufferTest, LongRunsOfSwitchesAcrossWordsOfSwitchesPlayAsEachWouldAlone)
{
    EntityManager direct;
    for (EntityManager* const world : {&entities, &direct})
    {
        // Of the 300 entities 27 lack `Stunned` (5, 16, up to 291). Queries go set by set, so
        // `early` holds the 273 with it first and the 27 without it at the end.
        for (int i = 0; i < 300; ++i)
        {
            if (i % 11 == 5)
                world->Create(Health{i});
            else
                world->SetEnabled<Stunned>(world->Create(Health{i}, Stunned{i}), i % 3 == 0);
        }
    }
    const std::vector<Entity> early = Query<Health>(entities).ToEntities();
    ASSERT_EQ(early, Query<Health>(direct).ToEntities());

    // Runs over many words of switches, in row order and against it, where additions move entities in
    // between, and where one entity comes twice.
    const auto script = [&](auto& world) {
        // The first 273 have the component already and are only switched; the last 27 gain it and
        // so move to the set of the others while the run is under way.
        for (std::size_t i = 0; i < early.size(); ++i)
            AddAndSwitch<Stunned>(world, early[i], i % 4 != 1);
        // The condition tests `i` before lowering it, so the body sees the last index down to 0
        // and the unsigned counter is never used after it wraps.
        for (std::size_t i = early.size(); i-- > 0;)
        {
            if (i % 5 != 2)
                world.template SetEnabled<Stunned>(early[i], false);
        }
        for (std::size_t i = 60; i < 200; i += 2)
            world.template SetEnabled<Stunned>(early[i], true);
        // 70 was already switched on by the loop from 60 in steps of 2, so this names one entity a
        // second time.
        world.template SetEnabled<Stunned>(early[70], true);
        // The script creates nothing, so the lists of entities are both empty and the comparison
        // rests on `ObserveSwitches`.
        return std::vector<Entity>{};
    };
    PlayLikeDirect(direct, script, ObserveSwitches);
}

TEST_F(CommandBufferTest, SwitchesPlayBySortKeyThenInRecordingOrder)
{
    struct Switch
    {
        int sortKey; ///< `Serial` for the buffer itself.
        bool adds;
        bool enabled;
    };
    // Marks a switch that goes to the buffer itself instead of the parallel writer. It is never
    // passed on as a key, and no case may use it as one.
    static constexpr int Serial = std::numeric_limits<int>::max();
    struct Case
    {
        const char* name;
        // Whether the entity has `Stunned` from the beginning; it is then switched on, as a newly
        // created component is.
        bool startsWith;
        std::vector<Switch> switches;
        bool has;
        bool enabled;
    };
    // In the second case the switch on, with key 1, plays before the switch off with key 2, so the
    // component ends off although on was recorded last. In the fourth, the switch with key 2 finds
    // no component yet, and key 3 then adds it switched off. In the last, three commands of one
    // key play as off, on, off.
    const std::vector<Case> cases{
        {"one key plays in recording order", true, {{1, false, false}, {1, false, true}}, true, true},
        {"a lower key plays first", true, {{2, false, false}, {1, false, true}}, true, false},
        {"the buffer's own come after its writer's",
         true,
         {{Serial, false, false}, {5, false, true}},
         true,
         false},
        {"an addition keeps the rank of its switch",
         false,
         {{3, true, false}, {2, false, true}},
         true,
         false},
        {"a plain switch before the addition finds nothing",
         false,
         {{1, false, true}, {2, true, false}},
         true,
         false},
        {"two kinds of one key keep their order",
         true,
         {{4, true, false}, {4, false, true}, {4, true, false}},
         true,
         false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EntityManager world;
        const Entity entity = test.startsWith ? world.Create(Health{}, Stunned{}) : world.Create(Health{});
        const CommandBuffer buffer;
        const ParallelCommands parallel = buffer.Parallel();
        for (const auto& [sortKey, adds, enabled] : test.switches)
        {
            if (sortKey == Serial)
                adds ? buffer.AddAndSetEnabled<Stunned>(entity, enabled)
                     : buffer.SetEnabled<Stunned>(entity, enabled);
            else if (adds)
                parallel.AddAndSetEnabled<Stunned>(sortKey, entity, enabled);
            else
                parallel.SetEnabled<Stunned>(sortKey, entity, enabled);
        }
        buffer.Playback(world);
        EXPECT_EQ(world.Has<Stunned>(entity), test.has);
        EXPECT_EQ(world.IsEnabled<Stunned>(entity), test.enabled);
    }
}

// The keys run against the list: `early[5]` has key 0 and `early[0]` key 5. Entities enter the set
// with the tag in the order they play, so the loop at the end sees that order.
TEST_F(CommandBufferTest, AdditionsOfManyEntitiesKeepTheirKeys)
{
    const std::vector<Entity> early = entities.Create(TypesOf<Health>(), 6);
    for (int i = 0; i < 6; ++i)
        entities.Set(early[i], Health{i});
    const ParallelCommands parallel = commands.Parallel();
    for (int i = 0; i < 6; ++i)
        parallel.Add<EnemyTag>(5 - i, early[i]);
    // Plays with key 2, before both additions to `early[1]`, whose keys are 3 and 4. They have to
    // be skipped, which leaves 5, 4, 3, 2, 0.
    parallel.Destroy(2, early[1]);
    parallel.Add<EnemyTag>(3, early[1]);
    commands.Playback(entities);

    std::vector<int> values;
    Query<Health, EnemyTag>(entities).ForEach([&](const Health& health) { values.push_back(health.value); });
    EXPECT_THAT(values, ElementsAre(5, 4, 3, 2, 0));
    EXPECT_FALSE(entities.Exists(early[1]));
}

TEST_F(CommandBufferTest, LongRunsOfPlainCreationsKeepEachValueAndPlaceholder)
{
    EntityManager direct;
    const auto script = [&](auto& world) {
        std::vector<Entity> made;
        for (int i = 0; i < 3000; ++i)
        {
            made.push_back(world.Create(Health{i}, Stunned{i % 5}));
            // Breaks the run of creations at 999, 1999 and 2999 with a switch of `made[499]`,
            // `made[999]` and `made[1499]`, far back in what was recorded.
            if (i % 1000 == 999)
                world.template SetEnabled<Stunned>(made[i / 2], false);
            // Adds an entity of another kind to `made`, so from here on an entity's place in the
            // list is one more than its `Health`.
            if (i == 2500)
                made.push_back(world.Create(Health{-1}, Label{"between"}));
        }
        for (std::size_t i = 0; i < made.size(); i += 7)
            world.Destroy(made[i]);
        // A stretch of neighbours in which every seventh is gone already; `made[1250]` is then
        // named once more after it.
        for (std::size_t i = 1200; i < 1300; ++i)
            world.Destroy(made[i]);
        world.Destroy(made[1250]);
        return made;
    };
    const std::vector<Entity> made = PlayLikeDirect(direct, script, Observe);

    // `Present` takes the entities whose `Stunned` is switched off as well; `Observe` does not
    // report the value, so it is compared here.
    const auto turns = [](EntityManager& world) {
        std::vector<int> all;
        Query<Present<Stunned>>(world).ForEach([&](const Stunned& stunned) { all.push_back(stunned.turns); });
        return all;
    };
    EXPECT_EQ(turns(entities), turns(direct));
    EXPECT_EQ(entities.Count(), direct.Count());
    // Two more creations in each world show whether the destructions left the free slots in the
    // same order.
    const std::vector<Entity> later = {entities.Create(Health{}), entities.Create(Health{})};
    EXPECT_EQ(later, (std::vector{direct.Create(Health{}), direct.Create(Health{})}));
}

/// A value that has no move, only a copy, and whose copy fails for one text.
struct Fragile
{
    Fragile() = default;
    explicit Fragile(std::string text) : text(std::move(text)) {}
    // Declaring the copy constructor keeps the compiler from adding a move, so an attempt to move
    // such a value copies it, and that copy can fail too.
    Fragile(const Fragile& other) : text(other.text)
    {
        if (text == "breaks")
            throw std::runtime_error("The value broke on the way.");
    }
    Fragile& operator=(const Fragile&) = default;

    std::string text;
};

TEST_F(CommandBufferTest, CreationWhoseValueFailsLeavesTheOthersOfItsRun)
{
    const Entity first = commands.Create(Health{1}, Fragile{"first, long enough for the heap"});
    // Building the value does not throw; copying it into the buffer does. The failure comes while
    // recording, after `first` is stored, and must leave neither a half-made creation nor a
    // damaged run.
    EXPECT_THROW(commands.Create(Health{2}, Fragile{"breaks"}), std::runtime_error);
    Entity made[] = {first, commands.Create(Health{3}, Fragile{"third, long enough for the heap"})};
    commands.Playback(entities, made);

    EXPECT_EQ(entities.Count(), 2);
    EXPECT_EQ(entities.Get<Fragile>(made[0]).text, "first, long enough for the heap");
    EXPECT_EQ(entities.Get<Health>(made[1]).value, 3);
    EXPECT_EQ(entities.Get<Fragile>(made[1]).text, "third, long enough for the heap");
}

TEST_F(CommandBufferTest, QueryCommandsActOnWhatWasSelectedWhenRecorded)
{
    const Query<Health> query(entities);
    // Created before the commands are recorded, so the query selects it; `late` is created
    // afterwards but before playback and must be left alone.
    const Entity early = entities.Create(Health{});
    commands.Add<DeadTag, EnemyTag>(query);
    // `early` has no `DeadTag` at this point, but the addition recorded before this plays first.
    // Were the query evaluated again at playback, `late` would be changed as well.
    commands.SetEnabled<DeadTag>(query, false);
    commands.Remove<Health>(query);
    const Entity late = entities.Create(Health{});
    commands.Playback(entities);

    // The extra parentheses keep the commas between template arguments from splitting the macro's
    // argument. `Present<DeadTag>` with `Without<DeadTag>` means there but switched off.
    EXPECT_TRUE((Query<EnemyTag, Present<DeadTag>, Without<DeadTag, Health>>(entities).Matches(early)));
    EXPECT_THAT(entities.TypesOn(late).size(), 1u);
}

TEST_F(CommandBufferTest, PlaceholdersAmongAQuerysDestructionsAreDestroyedToo)
{
    // A placeholder before the query's entities, and one after them, in one run of destructions each.
    const Query<Health> query(entities);
    for (const bool placeholderFirst : {true, false})
    {
        entities.Create(Health{1});
        entities.Create(Health{2});
        const CommandBuffer buffer;
        // Has no `Health` and is not in the world yet, so the query cannot select it; only the
        // command that names its placeholder destroys it.
        const Entity made = buffer.Create(Label{"made"});
        if (placeholderFirst)
            buffer.Destroy(made);
        buffer.Destroy(query);
        if (!placeholderFirst)
            buffer.Destroy(made);
        buffer.Playback(entities);
        // Both passes share the world, so a count of 0 is also what the next pass starts from.
        EXPECT_EQ(entities.Count(), 0) << placeholderFirst;
    }
}

TEST_F(CommandBufferTest, PlaceholderNamedBeforeItsCreationPlaysNamesNoEntityInAReusedBuffer)
{
    // Each buffer takes the memory of the one before, whose placeholders stood for the entities made first.
    const std::function<void(const ParallelCommands&, Entity)> early[] = {
        [](const ParallelCommands& buffer, Entity made) { buffer.Destroy(0, made); },
        [](const ParallelCommands& buffer, Entity made) { buffer.Set(0, made, Health{9}); },
        [](const ParallelCommands& buffer, Entity made) { buffer.Add<DeadTag>(0, made); },
        [](const ParallelCommands& buffer, Entity made) { buffer.Instantiate(0, made); },
        [](const ParallelCommands& buffer, Entity made) {
            buffer.Create(0, Buffer<Hit>{{1, made}});
        },
    };
    for (std::size_t i = 0; i < std::size(early); ++i)
    {
        EntityManager world;
        Entity first[2];
        {
            // The inner scope destroys the first buffer before the second one is made, so that its
            // memory can be taken over.
            const CommandBuffer buffer;
            first[0] = buffer.Create(Health{1});
            first[1] = buffer.Create(Health{2});
            buffer.Playback(world, first);
        }
        const CommandBuffer buffer;
        const ParallelCommands parallel = buffer.Parallel();
        // Created under key 1, while each command in `early` names it under key 0. It is not made
        // yet when that command plays, so the placeholder must stand for no entity, not for one
        // made by the buffer before.
        const Entity made = parallel.Create(1, Health{7});
        early[i](parallel, made);
        buffer.Playback(world);

        EXPECT_EQ(world.Get<Health>(first[0]).value, 1) << i;
        EXPECT_EQ(world.Get<Health>(first[1]).value, 2) << i;
        EXPECT_FALSE(world.Has<DeadTag>(first[0])) << i;
        // The two first entities and the new one. A third copy or a lost entity here would mean
        // that the command with key 0 had acted on a stale one.
        EXPECT_EQ(Query<Health>(world).Count(), 3) << i;
        // Only the last command adds a fourth entity, the one with hits. The source in its hit
        // must be null; in the other cases nothing is looked up.
        const Buffer<Hit>* const hits =
            world.Count() == 4 ? world.Find<Hit>(Query<Hit>(world).ToEntities()[0]) : nullptr;
        EXPECT_EQ(hits ? hits->at(0).source : Entity{}, Entity{}) << i;
    }
}

TEST_F(CommandBufferTest, ReleasedBufferDropsItsValuesAndRefusesMoreEvenWhenItsMemoryIsReused)
{
    const Blob<int> blob = MakeBlob(1);
    // The copy shares the recording with `commands`: what is recorded through one makes the other
    // non-empty, and releasing one ends both.
    const CommandBuffer copy = commands;
    copy.Create(Resource{blob});
    EXPECT_FALSE(commands.IsEmpty());

    commands.Release();
    // Only the local handle is left, so the release destroyed the recorded `Resource` without
    // playing it.
    EXPECT_EQ(blob.use_count(), 1);

    // May take over the memory just released. The calls through `copy` below must be refused
    // instead of landing in this buffer.
    const CommandBuffer next;
    next.Create(Health{1});
    next.Destroy(Entity{});
    EXPECT_THROW(copy.Create(), std::logic_error);
    EXPECT_THROW(copy.Create(Health{2}), std::logic_error);
    EXPECT_THROW(copy.Destroy(Entity{}), std::logic_error);
    EXPECT_THROW(copy.Parallel().Destroy(0, {}), std::logic_error);
    EXPECT_THROW(copy.Playback(entities), std::logic_error);
    // A second release does not throw, and it must not release `next`, which is checked right
    // after.
    copy.Release();
    EXPECT_TRUE(next.IsCreated());
    next.Playback(entities);
    // One entity from `next`: destroying the null entity does nothing, and none of the refused
    // commands got in.
    EXPECT_EQ(entities.Count(), 1);
}

} // namespace
} // namespace Orvane::Engine
