#include "engine/ecs/CommandBuffer.h"

#include "engine/ecs/Query.h"
#include "tests/engine/ecs/TestComponents.h"

#include <gmock/gmock.h>

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;

class CommandBufferTest : public testing::Test
{
protected:
    EntityManager entities;
    CommandBuffer commands;
};

TEST_F(CommandBufferTest, PlaysBySortKeyThenInRecordingOrder)
{
    const Entity entity = entities.Create(Buffer<Hit>{});
    const ParallelCommands parallel = commands.Parallel();
    commands.Append(entity, Hit{5});
    parallel.Append(9, entity, Hit{3});
    parallel.Append(-1, entity, Hit{1});
    parallel.Append(9, entity, Hit{4});
    parallel.Append(2, entity, Hit{2});
    EXPECT_TRUE(entities.Get<Hit>(entity).empty());

    commands.Playback(entities);
    EXPECT_THAT(entities.Get<Hit>(entity), ElementsAre(Hit{1}, Hit{2}, Hit{3}, Hit{4}, Hit{5}));
}

TEST_F(CommandBufferTest, PlaceholdersAreReplacedInsideValuesButNotAcrossBuffers)
{
    const Entity foreign = CommandBuffer().Create();
    Entity made[] = {commands.Create(Health{2}), {}};
    made[1] = commands.Instantiate(made[0]);
    commands.Add(made[1], Buffer<Hit>{{1, made[0]}});
    commands.Append(made[1], Hit{2, made[1]});
    commands.Append(made[1], Hit{3, foreign});
    commands.Destroy(foreign);
    commands.Playback(entities, made);

    EXPECT_EQ(entities.Count(), 2);
    EXPECT_EQ(entities.Get<Health>(made[1]).value, 2);
    EXPECT_THAT(entities.Get<Hit>(made[1]), ElementsAre(Hit{1, made[0]}, Hit{2, made[1]}, Hit{3, {}}));
}

TEST_F(CommandBufferTest, QueryCommandsActOnWhatWasSelectedWhenRecorded)
{
    const Query<Health> query(entities);
    const Entity early = entities.Create(Health{});
    commands.Add<DeadTag, EnemyTag>(query);
    commands.SetEnabled<DeadTag>(query, false);
    commands.Remove<Health>(query);
    const Entity late = entities.Create(Health{});
    commands.Playback(entities);

    EXPECT_TRUE((Query<EnemyTag, Present<DeadTag>, Without<DeadTag, Health>>(entities).Matches(early)));
    EXPECT_THAT(entities.TypesOn(late).size(), 1u);
}

TEST_F(CommandBufferTest, ReleasedBufferDropsItsValuesAndRefusesMoreEvenWhenItsMemoryIsReused)
{
    const Blob<int> blob = MakeBlob(1);
    const CommandBuffer copy = commands;
    copy.Create(Resource{blob});
    EXPECT_FALSE(commands.IsEmpty());

    commands.Release();
    EXPECT_EQ(blob.use_count(), 1);

    const CommandBuffer next;
    EXPECT_THROW(copy.Create(), std::logic_error);
    EXPECT_THROW(copy.Parallel().Destroy(0, {}), std::logic_error);
    EXPECT_THROW(copy.Playback(entities), std::logic_error);
    copy.Release();
    EXPECT_TRUE(next.IsCreated());
}

} // namespace
} // namespace Orvane::Engine
