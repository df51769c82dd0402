#include "bench/SampleMatch.h"
#include "engine/base/Clock.h"
#include "engine/ecs/Parallel.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "tests/game/field/FieldHash.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

/// A twentieth of the whole match: 500 units with their turrets, traps, flags, monsters, minecarts, bullets
/// and fish, on a field of a twentieth of the area.
constexpr Bench::MatchSize mc_Size = Bench::MatchSize::Part(20);
constexpr int mc_Frames = 20 * Bench::mc_MatchRound;

/// Plays the sample's match from its start, with the parallel loops on `threads` threads: the hash of the
/// field in each frame.
std::vector<std::uint64_t> PlayMatch(int threads)
{
    Parallel::SetThreadCount(threads);
    Bench::Match match(mc_Size);
    std::vector<std::uint64_t> frames;
    if (!match.Ready())
    {
        ADD_FAILURE() << "the match did not come together on " << threads << " threads";
        return frames;
    }
    for (int frame = 0; frame < mc_Frames; ++frame)
    {
        match.Frame();
        const FieldHash hash = FieldHash::Of(EntityWorldManager::GetEntityManager());
        EXPECT_EQ(hash.fault, "") << "frame " << frame << " on " << threads << " threads";
        frames.push_back(hash.value);
    }
    return frames;
}

TEST(MatchRepeatTest, TheMatchPlaysTheSameThreeTimesInAProcessOnOneThreadAndOnEight)
{
    // The clock seeds the bullets' spreads, the target searches and the creators' placements.
    Clock::Freeze(DateTime(2024, 5, 8, 15, 30, 0, DateTimeKind::Utc));
    constexpr std::array<int, 6> threads{1, 8, 1, 8, 1, 8};
    std::vector<std::vector<std::uint64_t>> plays;
    plays.reserve(threads.size());
    for (const int count : threads)
        plays.push_back(PlayMatch(count));
    Parallel::SetThreadCount(Parallel::MaxThreads);
    ASSERT_EQ(plays[0].size(), static_cast<std::size_t>(mc_Frames));
    EXPECT_NE(plays[0].front(), plays[0].back()) << "the units walk and are hurt";
    for (std::size_t play = 1; play < plays.size(); ++play)
    {
        const auto parted = std::mismatch(plays[play].begin(), plays[play].end(), plays[0].begin());
        EXPECT_EQ(parted.first, plays[play].end())
            << "play " << play + 1 << ", on " << threads[play] << " threads, parts from the first at frame "
            << parted.first - plays[play].begin();
    }
}

} // namespace
} // namespace Orvane::Tests
