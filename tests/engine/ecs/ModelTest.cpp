/*
 * Drives an `EntityManager` through a long, repeatable run of random operations and applies the
 * same operations to a plain map of rows, which says what the entities should look like. Roughly
 * half of the operations run on the manager at once; the others are recorded in a command buffer
 * that is played back when the round ends. The map takes the recorded ones only after playback, so
 * both sides see the same order. At intervals every entity is read back into a row and compared,
 * and a query's result is checked against the rows.
 */
#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/Query.h"
#include "tests/engine/ecs/TestComponents.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace Orvane::Engine
{
namespace
{

/// What one entity should look like.
struct Row
{
    // An empty optional means that the entity lacks the component, which differs from having one
    // that is zero or an empty buffer.
    std::optional<std::string> label;
    std::optional<int> team;
    std::optional<int> stunnedTurns;
    std::optional<Buffer<Hit>> hits;
    std::optional<int> resource;
    // Kept apart from `stunnedTurns` because a switched-off component keeps its value: turns may
    // be 5 while this is false.
    bool isStunned = false;
    bool isEnemy = false;
    bool lingers = false;

    bool operator==(const Row&) const = default;
};

// `Create` and `Instantiate` must stay first, since the test takes every kind up to `Instantiate`
// as one that makes an entity. `Count` must stay last: it bounds the random draw.
enum class Kind
{
    Create,
    Instantiate,
    Destroy,
    AddLabel,
    SetLabel,
    AddTeam,
    AddStunned,
    Switch,
    AddEnemyAndHits,
    Append,
    AddResource,
    RemoveResource,
    RemoveLabelAndStunned,
    RemoveEnemyAndHits,
    Count,
};

/// Entities are named by the number of the operation that made them.
struct Operation
{
    Kind kind;
    int target;
    int number;

    std::string Text() const { return fmt::format("a label that needs the heap: {}", number); }
};

void ApplyToRow(const Operation& operation, Row& row)
{
    switch (operation.kind)
    {
    case Kind::AddLabel:
    case Kind::SetLabel:
        // Adding writes the label in any case, while setting changes only a label that is already
        // there.
        if (row.label || operation.kind == Kind::AddLabel)
            row.label = operation.Text();
        break;
    case Kind::AddTeam:
        row.team = operation.number % 3;
        break;
    case Kind::AddStunned:
        // Must run before the turns are written. Only a newly added component starts enabled;
        // adding over a switched-off one replaces its turns and leaves it off.
        row.isStunned |= !row.stunnedTurns;
        row.stunnedTurns = operation.number;
        break;
    case Kind::Switch:
        row.isStunned = row.stunnedTurns && operation.number % 2 == 0;
        break;
    case Kind::AddEnemyAndHits:
        row.isEnemy = true;
        // Adding the buffer again keeps the hits it already holds.
        row.hits = row.hits.value_or(Buffer<Hit>{});
        break;
    case Kind::Append:
        if (row.hits)
            row.hits->push_back({operation.number});
        break;
    case Kind::AddResource:
        row.resource = operation.number;
        break;
    case Kind::RemoveResource:
        row.resource.reset();
        break;
    case Kind::RemoveLabelAndStunned:
        row.label.reset();
        row.stunnedTurns.reset();
        row.isStunned = false;
        break;
    case Kind::RemoveEnemyAndHits:
        row.isEnemy = false;
        row.hits.reset();
        break;
    default:
        // Only `Destroy` gets here, as `ApplyToModel` handles the two making kinds itself.
        row.lingers = true;
    }
}

void ApplyToModel(const Operation& operation, std::map<int, Row>& model)
{
    const auto found = model.find(operation.target);
    if (operation.kind == Kind::Create)
    {
        model[operation.number] = {.label = operation.Text(), .team = 0};
    }
    else if (found != model.end() && operation.kind == Kind::Instantiate)
    {
        // A copy never takes the resource along, and a lingering entity yields no copy, so its
        // number then stays without a row.
        if (!found->second.lingers)
            (model[operation.number] = found->second).resource.reset();
    }
    else if (found != model.end())
    {
        Row& row = found->second;
        ApplyToRow(operation, row);
        // Runs after every operation, not just `Destroy`. A destroyed entity that has a resource
        // stays with that alone, so a label added to it later is dropped again; removing the
        // resource finally erases the row.
        if (row.lingers && row.resource)
            row = {.resource = row.resource, .lingers = true};
        else if (row.lingers)
            model.erase(found);
    }
}

/// `world` is the entity manager or a command buffer.
void ApplyToWorld(const Operation& operation, auto& world, std::vector<Entity>& handles)
{
    const Entity entity = handles[operation.target];
    switch (operation.kind)
    {
    case Kind::Create:
        return void(handles[operation.number] = world.Create(Label{operation.Text()}, Team{}));
    case Kind::Instantiate:
        return void(handles[operation.number] = world.Instantiate(entity));
    case Kind::AddLabel:
        return world.Add(entity, Label{operation.Text()});
    case Kind::SetLabel:
        return void(world.Set(entity, Label{operation.Text()}));
    case Kind::AddTeam:
        return world.Add(entity, Team{operation.number % 3});
    case Kind::AddStunned:
        return world.Add(entity, Stunned{operation.number});
    case Kind::Switch:
        return world.template SetEnabled<Stunned>(entity, operation.number % 2 == 0);
    case Kind::AddEnemyAndHits:
        return world.template Add<EnemyTag, Hit>(entity);
    case Kind::Append:
        return void(world.Append(entity, Hit{operation.number}));
    case Kind::AddResource:
        return world.Add(entity, Resource{MakeBlob(operation.number)});
    case Kind::RemoveResource:
        return world.template Remove<Resource>(entity);
    case Kind::RemoveLabelAndStunned:
        return world.template Remove<Label, Stunned>(entity);
    case Kind::RemoveEnemyAndHits:
        return world.Remove(entity, TypesOf<Hit, EnemyTag>());
    default:
        return world.Destroy(entity);
    }
}

Row Observe(const EntityManager& entities, Entity entity, bool lingers)
{
    Row row{.isStunned = entities.IsEnabled<Stunned>(entity),
            .isEnemy = entities.Has<EnemyTag>(entity),
            .lingers = lingers};
    if (const auto* const label = entities.Find<Label>(entity))
        row.label = label->text;
    if (const auto* const team = entities.Find<Team>(entity))
        row.team = team->id;
    if (const auto* const stunned = entities.Find<Stunned>(entity))
        row.stunnedTurns = stunned->turns;
    if (const auto* const hits = entities.Find<Hit>(entity))
        row.hits = *hits;
    if (const auto* const resource = entities.Find<Resource>(entity))
        row.resource = *resource->handle;
    return row;
}

void ExpectEqual(EntityManager& entities, const std::vector<Entity>& handles, const std::map<int, Row>& model)
{
    // Equal counts, together with each row's entity existing, rule out entities that the model
    // doesn't know. Lingering ones count too.
    ASSERT_EQ(entities.Count(), std::ssize(model));
    std::set<Entity> expected;
    for (const auto& [number, row] : model)
    {
        ASSERT_TRUE(entities.Exists(handles[number])) << number;
        ASSERT_TRUE(Observe(entities, handles[number], row.lingers) == row) << number;
        if (row.label && !row.isStunned && row.team == 0)
            expected.insert(handles[number]);
    }

    const auto selected = Query<Label, Without<Stunned>>(entities).Where(Team{0}).ToEntities();
    // Compared before the sets, which would hide an entity that the query returned twice.
    EXPECT_EQ(selected.size(), expected.size());
    EXPECT_EQ(std::set(selected.begin(), selected.end()), expected);
}

TEST(EntityModelTest, RandomOperationsLeaveTheWorldEqualToANaiveModel)
{
    constexpr int OperationCount = 100'000;
    // Must divide `OperationCount`, or the last round would index past the end of `handles`.
    constexpr int RoundLength = 200;
    constexpr int CheckInterval = 10'000;

    std::mt19937 random(2024);
    EntityManager entities;
    std::map<int, Row> model;
    std::vector<Entity> handles(OperationCount);
    // Starts with one entry so that the first draw has a target; until something is made under
    // number 0, operations on it find no row.
    std::vector<int> made{0};

    for (int first = 0; first < OperationCount; first += RoundLength)
    {
        const CommandBuffer commands;
        std::vector<Operation> recorded;
        for (int number = first; number < first + RoundLength; ++number)
        {
            // Three draws in four pick among the 30 newest, so that entities see several
            // operations while some old ones are still hit.
            const std::size_t reach =
                random() % 4 == 0 ? made.size() : std::min<std::size_t>(made.size(), 30);
            const Operation operation{static_cast<Kind>(random() % static_cast<int>(Kind::Count)),
                                      made[made.size() - 1 - random() % reach], number};
            if (operation.kind <= Kind::Instantiate)
                made.push_back(number);

            if (random() % 2 == 0)
            {
                ApplyToWorld(operation, entities, handles);
                ApplyToModel(operation, model);
            }
            else
            {
                // Immediate operations of the round come before all recorded ones: if 5 is
                // recorded and 6 is immediate, both sides apply 6 first. An immediate operation on
                // an entity that is so far only recorded must therefore change nothing.
                ApplyToWorld(operation, commands, handles);
                recorded.push_back(operation);
            }
        }

        // Only this round's slots can hold handles that came from this buffer, and the later
        // checks need each to name a real entity.
        commands.Playback(entities, std::span(handles).subspan(first, RoundLength));
        for (const Operation& operation : recorded)
            ApplyToModel(operation, model);
        if ((first + RoundLength) % CheckInterval == 0)
        {
            ASSERT_NO_FATAL_FAILURE(ExpectEqual(entities, handles, model));
        }
    }
    // Guards against a run that proves little: many entities must survive, and many numbers must
    // have ended without one.
    EXPECT_GT(model.size(), 1000u);
    EXPECT_GT(made.size() - model.size(), 1000u);
}

} // namespace
} // namespace Orvane::Engine
