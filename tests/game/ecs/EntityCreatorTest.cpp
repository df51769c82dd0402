/*
 * Tests making entities in groups, either queued and made on later ticks or made at once. A queued
 * request waits until Tick takes up to ten cells from its queue, makes their entities and hands
 * them to the request's callback with a command buffer, which is played back after the callback
 * returns. The tests keep the entities that the callbacks receive and then read their components
 * through the entity manager. Queued requests need the core world to exist first, and Exit drops
 * those still waiting.
 */
#include "game/core/identity/UniqueIDSynchronizer.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/root/access/EntityCommonManager.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <cmath>
#include <set>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// A component that the callbacks add through their command buffer, so that its presence on an
// entity shows that the buffer was played back.
struct Extra
{
    int value = 0;
};

class EntityCreatorTest : public GameWorldTest
{
protected:
    // The queues are reached through static functions and outlive a test, so requests left waiting
    // are dropped here before the next test starts.
    ~EntityCreatorTest() override { EntityNoDrawCreator::Exit(); }

    // Gives the cells consecutive IDs from firstID, so Cells(25, 100) runs from 100 to 124. All
    // share the position (9, 9, 9), which lies on none of the rings used here, so a test can tell
    // a placed entity from one that kept its cell's position. The list is shared with the queue,
    // which lets a caller change it while the request waits.
    static EntityNoDrawCreator::SpawnCells Cells(int count, std::uint32_t firstID)
    {
        auto cells = std::make_shared<std::vector<EntityNoDrawCreator::SpawnCell>>();
        for (int index = 0; index < count; ++index)
            cells->push_back({1, 0, firstID + static_cast<std::uint32_t>(index), 1.0f, {9, 9, 9}});
        return cells;
    }

    ConsoleCapture m_Console;
};

// A request for 25 cells is cut by the limit into groups of 10, 10 and 5. Each group is spread
// over a full circle by its own size, so the last has steps of a fifth of a turn and not of a
// twenty-fifth.
TEST_F(EntityCreatorTest, ARingRequestIsMadeInBatchesThatEachFormARing)
{
    CoreWorld();
    // The batch sizes below rest on this limit, so the test stops here if it changes.
    ASSERT_EQ(EntityNoDrawCreator::Limit(), 10);
    std::vector<std::vector<Entity>> batches;
    EntityNoDrawCreator::AddRequest(11, 2.0f, {1, 1, 0}, Cells(25, 100),
                                    EntityNoDrawCreator::EntitiesFunc(
                                        [&](const CommandBuffer& commands, std::span<const Entity> entities) {
                                            // The span is copied because the entities are examined
                                            // after the callback has returned.
                                            batches.emplace_back(entities.begin(), entities.end());
                                            commands.Add(entities.front(), Extra{7});
                                        }));
    EXPECT_THAT(batches, IsEmpty()) << "requests wait for the tick";
    // Three ticks are enough for 25 cells; the fourth shows that a finished request does not call
    // back again.
    for (int tick = 0; tick < 4; ++tick)
        EntityNoDrawCreator::Tick();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].size(), 10u);
    EXPECT_EQ(batches[1].size(), 10u);
    EXPECT_EQ(batches[2].size(), 5u);

    for (const std::vector<Entity>& batch : batches)
    {
        EXPECT_EQ(Entities().Get<Extra>(batch.front()).value, 7) << "the callback's buffer is played back";
        for (std::size_t index = 0; index < batch.size(); ++index)
        {
            // The angle is worked out in float and only then widened, because the positions are
            // compared exactly and another order of rounding could differ in the last bit. For
            // index 1 of the batch of five it is about 1.2566, which gives roughly (1.618, 2.902,
            // 0).
            const double angle = static_cast<double>(static_cast<float>(index) * 6.2831855f / batch.size());
            const Vector3 expected(1.0f + 2.0f * static_cast<float>(std::cos(angle)),
                                   1.0f + 2.0f * static_cast<float>(std::sin(angle)), 0.0f);
            EXPECT_EQ(Entities().Get<LocalTransform>(batch[index]).position, expected);
        }
        // Index 0 has angle zero, so it lies at the centre plus the radius along x: 1 + 2 = 3.
        EXPECT_EQ(Entities().Get<LocalTransform>(batch.front()).position, Vector3(3, 1, 0));
    }

    Frame();
    // Entry 4 of the third batch is cell 10 + 10 + 4 = 24 counted from zero, hence the ID 100 + 24
    // = 124.
    const Entity last = batches[2][4];
    Entity found;
    Vector3 position;
    EXPECT_TRUE(EntityCommonManager::QueryEntity(124, found, position));
    EXPECT_EQ(found, last);
    EXPECT_EQ(position, Entities().Get<LocalTransform>(last).position);
    EXPECT_TRUE(EntityCommonManager::QueryEntity(100, found, position));
    EXPECT_EQ(position, Vector3(3, 1, 0));
    // An entity marked for removal is no longer found by its ID, at once and without another
    // frame, although it has not been destroyed here.
    Entities().SetEnabled<RemoveTag>(last, true);
    EXPECT_FALSE(EntityCommonManager::QueryEntity(124, found, position));
    EXPECT_THAT(m_Console.Errors(), IsEmpty());
}

// Spawn cells and element cells wait in separate queues, and one tick may take ten from each. The
// test also shortens a list that is already being worked through.
TEST_F(EntityCreatorTest, QueuesTakeTurnsAndEachHasItsOwnBudget)
{
    CoreWorld();
    std::vector<std::size_t> made;
    const auto record = EntityNoDrawCreator::EntitiesFunc(
        [&](const CommandBuffer&, std::span<const Entity> entities) { made.push_back(entities.size()); });
    // The test keeps this pointer so that it can resize the list after the request has been
    // queued.
    const auto first = Cells(25, 1);
    EntityNoDrawCreator::AddRequest(0, 1.0f, {}, first, record);
    EntityNoDrawCreator::AddRequest(0, 1.0f, {}, Cells(12, 100), record);
    auto cells = std::make_shared<std::vector<EntityNoDrawCreator::Cell>>();
    // Fifteen cells need two ticks, ten and then five, so the callback below appends to its list
    // instead of replacing it.
    for (int index = 0; index < 15; ++index)
        cells->push_back({InfluenceMode::Tag, InfluenceFlag::None, 4, 3, 200u + index, 2.0f, {1, 2, 3}});
    std::vector<Entity> fromCells;
    EntityNoDrawCreator::AddRequest(
        cells, EntityNoDrawCreator::EntitiesFunc([&](const CommandBuffer&, std::span<const Entity> entities) {
            fromCells.insert(fromCells.end(), entities.begin(), entities.end());
        }));

    EntityNoDrawCreator::Tick();
    EXPECT_THAT(made, ElementsAre(10u));
    EXPECT_EQ(fromCells.size(), 10u) << "the element queue has its own budget";
    EntityNoDrawCreator::Tick();
    EXPECT_THAT(made, ElementsAre(10u, 10u));
    // The caller shortens its list: the request ends at its new length.
    first->resize(20);
    // With 20 cells left in the first list and 12 in the second, the batches add up to 32: 10, 10,
    // 10 and 2. The last of these three ticks finds nothing to make.
    EntityNoDrawCreator::Tick();
    EntityNoDrawCreator::Tick();
    EntityNoDrawCreator::Tick();
    EXPECT_THAT(made, ElementsAre(10u, 10u, 10u, 2u));

    // The size is asserted before front() is called, which needs a list that is not empty.
    ASSERT_EQ(fromCells.size(), 15u);
    const Entity cell = fromCells.front();
    EXPECT_EQ(Entities().Get<InfluenceTag>(cell).team, 4);
    EXPECT_EQ(Entities().Get<DrawComponent>(cell).drawID, 3);
    EXPECT_EQ(Entities().Get<ScaleComponent>(cell).scale, 2.0f);
    EXPECT_EQ(Entities().Get<LocalTransform>(cell).position, Vector3(1, 2, 3)) << "cells are not placed";
    EXPECT_EQ(Entities().Get<LocalToWorld>(cell).Position(), Vector3(1, 2, 3));
    EXPECT_TRUE(Entities().Has<BaseTag>(cell));
    EXPECT_FALSE(Entities().IsEnabled<RemoveTag>(cell));
}

// If skipped cells counted against the limit, the first tick would end after the IDs 300 to 309
// and make five entities. Instead it passes over all fifteen and makes eight.
TEST_F(EntityCreatorTest, AQueuedCellNoLongerWantedIsSkippedAndTakesNothingOfTheLimit)
{
    CoreWorld();
    // Of 15 cells, those with an odd id are withdrawn before their turn; the answer is asked at that turn.
    std::set<std::uint32_t> withdrawn;
    // Records every call of a cell's predicate, so the test can tell how often and when it is
    // asked.
    std::vector<std::uint32_t> asked;
    auto cells = std::make_shared<std::vector<EntityNoDrawCreator::Cell>>();
    // The ID is captured by value because the loop variable changes and then ends, while the two
    // lists are captured by reference so that the predicate sees later withdrawals.
    for (std::uint32_t id = 300; id < 315; ++id)
        cells->push_back({.uniqueID = id, .wanted = [&, id] {
                              asked.push_back(id);
                              return !withdrawn.contains(id);
                          }});
    std::vector<std::uint32_t> made;
    EntityNoDrawCreator::AddRequest(
        cells, EntityNoDrawCreator::EntitiesFunc([&](const CommandBuffer&, std::span<const Entity> entities) {
            // The ID is read inside the callback, so the entities must already carry their
            // components when it runs.
            for (const Entity entity : entities)
                made.push_back(Entities().Get<UniqueIDComponent>(entity).identify);
        }));
    // The seven odd IDs are withdrawn only after the request is queued. An answer taken at
    // queueing time would still let them through.
    for (std::uint32_t id = 301; id < 315; id += 2)
        withdrawn.insert(id);
    EntityNoDrawCreator::Tick();
    EXPECT_THAT(made, ElementsAre(300u, 302u, 304u, 306u, 308u, 310u, 312u, 314u))
        << "the eight wanted cells fill less than one tick's limit of ten";
    EXPECT_EQ(asked.size(), 15u) << "each cell is asked once";
    EntityNoDrawCreator::Tick();
    EXPECT_EQ(made.size(), 8u);
    EXPECT_EQ(asked.size(), 15u);
}

// Covers refusal of requests without a world or without cells, the calls that need no tick, and a
// callback that throws.
TEST_F(EntityCreatorTest, ImmediateCallsMakeEverythingAtOnceAndRefuseBadInput)
{
    EntityNoDrawCreator::AddRequest(0, 1.0f, {}, Cells(3, 1), {});
    EXPECT_EQ(m_Console.Count("EntityNoDrawCreator add request parameter is invalid!"), 1)
        << "before the world";
    CoreWorld();
    // Clears the refusal counted above, so that the counts below start from zero.
    m_Console.Clear();
    EntityNoDrawCreator::AddRequest(0, 1.0f, {},
                                    std::make_shared<std::vector<EntityNoDrawCreator::SpawnCell>>(), {});
    EntityNoDrawCreator::CreateEntities(std::span<const EntityNoDrawCreator::SpawnCell>(), {});
    EXPECT_EQ(m_Console.Count("EntityNoDrawCreator add request parameter is invalid!"), 1);
    EXPECT_EQ(m_Console.Count("EntityNoDrawCreator create entities parameter is invalid!"), 1);

    // A lone entity of a group keeps its cell's position.
    std::vector<Entity> lone;
    // On a ring of radius 5 around the origin a single entity would land at (5, 0, 0), so (9, 9,
    // 9) shows that no ring was applied.
    EntityNoDrawCreator::AddRequest(
        0, 5.0f, {}, Cells(1, 50),
        EntityNoDrawCreator::EntitiesFunc(
            [&](const CommandBuffer&, std::span<const Entity> e) { lone.assign(e.begin(), e.end()); }));
    EntityNoDrawCreator::Tick();
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_EQ(Entities().Get<LocalTransform>(lone[0]).position, Vector3(9, 9, 9));

    Entity simple;
    EntityNoDrawCreator::CreateSimpleEntity(
        EntityNoDrawCreator::EntityFunc([&](const CommandBuffer& commands, Entity entity) {
            simple = entity;
            commands.Add(entity, Extra{2});
        }));
    // The exact list of types shows that a simple entity starts with nothing but its base tag, and
    // that the added component arrived before the call returned.
    EXPECT_THAT(Entities().TypesOn(simple),
                testing::UnorderedElementsAre(ComponentType::Of<BaseTag>(), ComponentType::Of<Extra>()));

    const EntityNoDrawCreator::SpawnCell cell{0, 0, 7, 1.0f, {4, 0, 0}};
    Entity made;
    EntityNoDrawCreator::CreateEntity(
        cell, EntityNoDrawCreator::EntityFunc([&](const CommandBuffer&, Entity e) { made = e; }));
    EXPECT_EQ(Entities().Get<InfluenceTag>(made).team, 0);
    EXPECT_FALSE(Entities().Has<DrawComponent>(made));

    // A failing callback reaches the caller, and its batch's commands are dropped.
    const EntityNoDrawCreator::SpawnCell cells[] = {cell, cell};
    EXPECT_THROW(EntityNoDrawCreator::CreateEntities(
                     cells, EntityNoDrawCreator::EntitiesFunc(
                                [](const CommandBuffer& commands, std::span<const Entity> e) {
                                    commands.Add(e[0], Extra{1});
                                    throw std::runtime_error("refused");
                                })),
                 std::runtime_error);
    // The one entity counted is the simple one made above; the component commanded before the
    // throw was never added.
    EXPECT_EQ(Entities().CountWith(ComponentType::Of<Extra>()), 1);

    // Exit runs before the first tick that could take these five cells, so the later tick has
    // nothing to make.
    EntityNoDrawCreator::AddRequest(0, 1.0f, {}, Cells(5, 300), {});
    EntityNoDrawCreator::Exit();
    EntityNoDrawCreator::Tick();
    Vector3 position;
    EXPECT_FALSE(EntityCommonManager::QueryEntity(300, made, position)) << "dropped by the exit";
}

// Groups made from a parameter have no cells, so position, scale and layer come from the parameter
// and the IDs are made for them. The same parameter is changed step by step for the three groups.
TEST_F(EntityCreatorTest, ParameterGroupsAreFilledInTheirPlane)
{
    CoreWorld();
    EntityNoDrawCreator::Parameter parameter;
    parameter.fillMode = 1;
    parameter.matrixParam = {2.0f, {}, {0, 0, 5}};
    parameter.layerParam = {true, LayerAutoMode::Once, -2.0f};
    std::vector<Entity> ring;
    EntityNoDrawCreator::CreateEntities(
        4, 2.0f, parameter,
        EntityNoDrawCreator::EntitiesFunc(
            [&](const CommandBuffer&, std::span<const Entity> e) { ring.assign(e.begin(), e.end()); }));
    ASSERT_EQ(ring.size(), 4u);
    // Four entities stand a quarter turn apart around (0, 0, 5). The radius stays 2 although the
    // scale is also 2, so the two are not multiplied.
    const Vector3 expected[] = {{2, 0, 5}, {0, 2, 5}, {-2, 0, 5}, {0, -2, 5}};
    std::set<std::uint32_t> ids;
    for (std::size_t index = 0; index < ring.size(); ++index)
    {
        const LocalTransform& transform = Entities().Get<LocalTransform>(ring[index]);
        // A tolerance is needed because the cosine of a quarter turn in floating point is not
        // exactly zero.
        EXPECT_NEAR(glm::distance(transform.position, expected[index]), 0.0f, 1e-6f) << index;
        EXPECT_EQ(transform.scale, 2.0f);
        EXPECT_EQ(Entities().Get<LocalToWorld>(ring[index]).Position(), Vector3(0, 0, 5))
            << "until the transforms run";
        ids.insert(Entities().Get<UniqueIDComponent>(ring[index]).identify);
        const LayerAutoYZComponent& layer = Entities().Get<LayerAutoYZComponent>(ring[index]);
        EXPECT_EQ(layer.offset, 0.1f);
        EXPECT_EQ(layer.fix, -2.0f);
        EXPECT_EQ(layer.autoMode, LayerAutoMode::Once);
    }
    // Equal IDs would collapse in the set, so a size of four proves them distinct.
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.count(0), 0u);

    parameter.is3D = true;
    parameter.layerParam.addLayer = false;
    EntityNoDrawCreator::CreateEntities(
        3, 2.0f, parameter,
        EntityNoDrawCreator::EntitiesFunc(
            [&](const CommandBuffer&, std::span<const Entity> e) { ring.assign(e.begin(), e.end()); }));
    EXPECT_NEAR(glm::distance(Entities().Get<LocalTransform>(ring[0]).position, Vector3(2, 0, 5)), 0.0f,
                1e-6f);
    EXPECT_FALSE(Entities().Has<LayerAutoYZComponent>(ring[0]));

    // With this fill mode the entities are not placed at all: even the centre (0, 0, 5) is left
    // out of the local position.
    parameter.fillMode = 7;
    EntityNoDrawCreator::CreateEntities(
        2, 2.0f, parameter,
        EntityNoDrawCreator::EntitiesFunc(
            [&](const CommandBuffer&, std::span<const Entity> e) { ring.assign(e.begin(), e.end()); }));
    EXPECT_EQ(Entities().Get<LocalTransform>(ring[1]).position, Vector3(0.0f));
}

// The answers keep the order and length of the input, with 0 for an object without a synchroniser
// and for a null entry.
TEST_F(EntityCreatorTest, SceneObjectsAnswerWithTheirSynchronisersIDs)
{
    const Ref<SceneObject> plain = SceneObject::Create("Plain");
    const Ref<SceneObject> flagged = SceneObject::Create("Flagged");
    flagged->AddComponent<UniqueIDSynchronizer>()->SetIdentify(7);
    const Ref<SceneObject> objs[] = {plain, flagged, nullptr};
    std::vector<std::uint32_t> ids;
    EXPECT_TRUE(GameObjectCommonManager::QueryUniqueID(objs, ids));
    EXPECT_THAT(ids, ElementsAre(0u, 7u, 0u));
    // Starts at 3 so that the zero below proves that a failed query overwrites its output.
    std::uint32_t id = 3;
    EXPECT_FALSE(GameObjectCommonManager::QueryUniqueID(plain, id));
    EXPECT_EQ(id, 0u);
}

} // namespace
} // namespace Orvane::Tests
