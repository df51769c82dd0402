/*
 * Plays one scripted field twice, on one thread and on eight, and demands the same hash after
 * every frame as well as the committed total. PlayField builds a world, feeds and steps it frame
 * by frame, hashes each state and tears the world down again, so the two plays share nothing but
 * the process. Counts of moved and hurt units guard against a field that agrees only because
 * nothing happens in it.
 */
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/BulletTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/combat/HealthComponent.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/game/field/ExpectedFieldHash.h"
#include "tests/game/field/FieldHash.h"
#include "tests/game/field/FieldScene.h"

#include <fmt/format.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// What a play of the field gave: the hash of each frame, and what moved and was hurt.
struct Play
{
    // Kept one by one so that a mismatch can be traced to the first frame that differs.
    std::vector<std::uint64_t> frames;
    std::uint64_t total = 0;
    int moved = 0;
    int hurt = 0;
};

class FieldDeterminismTest : public GameWorldTest
{
protected:
    // The thread count outlives the test, so it is put back for those that follow.
    ~FieldDeterminismTest() override { Parallel::SetThreadCount(Parallel::MaxThreads); }

    /// Plays the whole field in a fresh world, with the parallel loops on `threads` threads.
    static Play PlayField(int threads)
    {
        Parallel::SetThreadCount(threads);
        EntityWorldManager::Initialize();
        const FieldScene scene;
        const std::vector<Engine::Vector3> starts = Positions();

        Play play;
        // The state before the first step is folded in too, so a different birth shows even if the
        // frames agree.
        play.total = FieldHash::Combine(0, FieldHash::Of(Entities()).value);
        for (int frame = 0; frame < FieldScene::mc_Frames; ++frame)
        {
            // Input goes in before the step that consumes it, and the hash is taken after it.
            scene.Feed(frame);
            Frame(FieldScene::mc_Step);
            const FieldHash hash = FieldHash::Of(Entities());
            EXPECT_EQ(hash.fault, "") << "frame " << frame << " on " << threads << " threads";
            play.frames.push_back(hash.value);
            play.total = FieldHash::Combine(play.total, hash.value);
        }

        const std::vector<Engine::Vector3> ends = Positions();
        for (std::size_t unit = 0; unit < starts.size(); ++unit)
            play.moved += ends[unit] != starts[unit] ? 1 : 0;
        Engine::Query<HealthComponent>(Entities()).ForEach([&](const HealthComponent& health) {
            play.hurt += health.current < health.limit ? 1 : 0;
        });

        // Both must be shut down before the next play initializes a world of its own.
        EntityWorldManager::Exit();
        SystemGroupManager::Exit();
        return play;
    }

    static std::vector<Engine::Vector3> Positions()
    {
        // Ids start at 1, so unit 1 sits at index 0. `at` throws for an id above mc_Units instead
        // of writing past the end.
        std::vector<Engine::Vector3> positions(FieldScene::mc_Units);
        Engine::Query<UniqueIDComponent, Engine::LocalTransform, Engine::Absent<BulletTag>>(Entities())
            .ForEach([&](const UniqueIDComponent& id, const Engine::LocalTransform& local) {
                positions.at(id.identify - 1) = local.position;
            });
        return positions;
    }

    static std::string Hex(std::uint64_t value) { return fmt::format("0x{:016X}", value); }
};

TEST_F(FieldDeterminismTest, FieldPlaysTheSameOnOneThreadAndOnEightAndAsCommitted)
{
    const Play single = PlayField(1);
    const Play eight = PlayField(8);
    // On a single core both plays would run alike and prove nothing.
    ASSERT_GT(Engine::Parallel::ThreadCount(), 1) << "the loops could not use more than one thread";

    EXPECT_EQ(single.moved, FieldScene::mc_Units) << "every unit walks";
    EXPECT_GT(single.hurt, FieldScene::mc_Units / 2) << "the snapshots reach the health";
    ASSERT_EQ(single.frames.size(), eight.frames.size());
    for (std::size_t frame = 0; frame < single.frames.size(); ++frame)
    {
        if (single.frames[frame] != eight.frames[frame])
        {
            ADD_FAILURE() << "one thread and eight part at frame " << frame;
            // Later frames build on the first difference, so reporting them adds nothing.
            break;
        }
    }
    EXPECT_EQ(Hex(single.total), Hex(eight.total));
    EXPECT_EQ(Hex(single.total), Hex(mc_ExpectedFieldHash))
        << "the field plays differently; if that is meant, commit the new value with the change";
}

} // namespace
} // namespace Orvane::Tests
