/*
 * Exercises the search that files opponents into square cells 50 units wide and lets a finder look
 * for the nearest one in its own cell and the cells around it. The first test checks the cell keys
 * by themselves; the other two place finders and opponents by hand, run whole frames and read the
 * finders' TargetComponent afterwards. Later steps in a test build on its earlier frames, so the
 * order of placements, moves and Frame calls matters.
 */
#include "game/ground/targets/QuadrantCells.h"
#include "game/targets/QuadrantSystem.h"
#include "game/targets/TargetManager.h"
#include "tests/game/targets/TargetWorldTest.h"

#include <limits>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class QuadrantTest : public TargetWorldTest
{
protected:
    static Entity Opponent(const Vector3& position, std::uint8_t team, std::uint32_t id)
    {
        return Place(position, QuadrantTargetTag{}, TargetTag{}, UniqueIDComponent{id}, InfluenceTag{team});
    }
};

TEST_F(QuadrantTest, CellKeysFollowThePlaneAndSaturateOutsideTheirRange)
{
    const float huge = 1e30f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A key is the cell number on the plane's first axis plus 1000 times that on its second, both
    // rounded down. (120, 5, -30) on XZ lies in cells 2 and -1, so its key is 2 - 1000 = -998.
    // Different cells can share a key: x = 50000 and z = 50 both give 1000.
    const struct
    {
        Vector3 position;
        AxisPair axis;
        std::int32_t key;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, AxisPair::XZ, 0},
        {{49.9f, 7.0f, 0.0f}, AxisPair::XZ, 0},
        {{50.0f, 0.0f, 0.0f}, AxisPair::XZ, 1},
        {{-0.1f, 0.0f, 0.0f}, AxisPair::XZ, -1},
        {{0.0f, 0.0f, 50.0f}, AxisPair::XZ, 1000},
        {{50000.0f, 0.0f, 0.0f}, AxisPair::XZ, 1000},
        {{-1.0f, 0.0f, -1.0f}, AxisPair::XZ, -1001},
        {{120.0f, 5.0f, -30.0f}, AxisPair::XZ, -998},
        {{120.0f, 5.0f, -30.0f}, AxisPair::XY, 2},
        {{120.0f, 5.0f, -30.0f}, AxisPair::YZ, -1000},
        {{120.0f, 5.0f, -30.0f}, AxisPair::XYZ, -998},
        {{huge, 0.0f, huge}, AxisPair::XZ, std::numeric_limits<std::int32_t>::max()},
        {{-huge, 0.0f, -huge}, AxisPair::XZ, std::numeric_limits<std::int32_t>::min()},
        {{nan, 0.0f, 0.0f}, AxisPair::XZ, 0},
    };
    for (const auto& [position, axis, key] : cases)
        EXPECT_EQ(QuadrantSystem::ConvertPositionKey(position, axis), key)
            << position.x << ", " << position.y << ", " << position.z << " on " << static_cast<int>(axis);

    const auto block = QuadrantCells::Block(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(block[2], std::numeric_limits<std::int32_t>::min()) << "neighbours wrap";
}

TEST_F(QuadrantTest, QuadrantFindersTakeTheNearestOpponentOfTheirBlock)
{
    World& world = BattleWorld(AxisPair::XZ);
    world.GetOrCreateSystem<QuadrantSystem>();
    const auto finderAt = [](const Vector3& position, std::uint8_t team, float range) {
        const Entity finder =
            Place(position, QuadrantFindTag{}, QuadrantFindComponent{range}, InfluenceTag{team});
        TargetManager::Born(Entities(), finder);
        return finder;
    };
    const Entity finder = finderAt({10.0f, 0.0f, 10.0f}, 1, 100.0f);
    const Entity unaware = finderAt({10.0f, 0.0f, 10.0f}, 1, 100.0f);
    Entities().SetEnabled<QuadrantFindTag>(unaware, false);
    const Entity teamless = finderAt({10.0f, 0.0f, 10.0f}, 0, 100.0f);
    // Born is skipped here, so there is no TargetComponent, and the search must not add one.
    const Entity withoutTarget =
        Place({10.0f, 0.0f, 10.0f}, QuadrantFindTag{}, QuadrantFindComponent{100.0f}, InfluenceTag{1});
    // None of these may be found. The first shares the finder's team, the second has team 0, and x
    // = -60 lies in cell -2, outside the block around cell 0 although it is just 70 away from a
    // finder with range 100.
    Opponent({11.0f, 0.0f, 10.0f}, 1, 1);
    Opponent({10.0f, 0.0f, 11.0f}, 0, 2);
    Opponent({-60.0f, 0.0f, 10.0f}, 2, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Opponent({nan, 0.0f, nan}, 2, 7);
    Opponent({1e30f, 0.0f, -1e30f}, 2, 8);
    const Entity lost = finderAt({nan, 0.0f, 10.0f}, 1, 1e30f);
    Frame();
    EXPECT_EQ(Target(finder).entity, Entity{}) << "a team-mate, no team, or two cells away";
    EXPECT_EQ(Target(lost).entity, Entity{}) << "a place that is no number finds nothing";

    const Entity neighbour = Opponent({-40.0f, 0.0f, 10.0f}, 2, 4);
    Frame();
    EXPECT_EQ(Target(finder).entity, neighbour);
    EXPECT_EQ(Target(finder).uniqueID, 4u);
    EXPECT_EQ(Target(finder).position, Vector3(-40.0f, 0.0f, 10.0f));
    EXPECT_EQ(Target(unaware).entity, Entity{});
    EXPECT_EQ(Target(teamless).entity, Entity{});
    EXPECT_FALSE(Entities().Has<TargetComponent>(withoutTarget));

    // This one is 50 away in cell 1 and the neighbour is 50 away in cell -1, an exact tie. The
    // next one is 20 away and wins by distance.
    const Entity sameDistance = Opponent({60.0f, 0.0f, 10.0f}, 2, 5);
    Frame();
    EXPECT_EQ(Target(finder).entity, neighbour) << "the cell met first wins a tie";
    const Entity own = Opponent({30.0f, 0.0f, 10.0f}, 2, 6);
    Frame();
    EXPECT_EQ(Target(finder).entity, own);

    // The current target is destroyed too, yet the finder goes on holding its handle, because a
    // search without a result leaves the component as it was.
    Entities().Destroy(std::vector<Entity>{neighbour, sameDistance, own});
    MoveTo(finder, {10.0f, 0.0f, 500.0f});
    Frame();
    EXPECT_EQ(Target(finder).entity, own) << "nothing found keeps what it had";
    Entities().Get<QuadrantFindComponent>(finder).range = std::numeric_limits<float>::quiet_NaN();
    MoveTo(finder, {10.0f, 0.0f, 10.0f});
    Frame();
    EXPECT_EQ(Target(finder).entity, own) << "a radius that is no number finds nothing";
}

TEST_F(QuadrantTest, RangeFindersSearchUntilTheyFindAndThenWait)
{
    BattleWorld(AxisPair::XZ);
    const Entity finder = Place({10.0f, 0.0f, 10.0f}, InfluenceTag{1});
    TargetManager::Born(Entities(), finder);
    TargetManager::BornFind(Entities(), finder, 100.0f);
    Entities().SetEnabled<TargetRangeFindTag>(finder, true);
    const Entity standing = Place(Vector3(0.0f));
    // Standing and current target start as the same entity, so a failed search shows as a cleared
    // entity and id while Target() falls back to primary.
    Target(finder) = {.uniqueID = 9, .primary = standing, .entity = standing};
    Opponent({11.0f, 0.0f, 10.0f}, 1, 1);
    Opponent({-60.0f, 0.0f, 10.0f}, 2, 2);
    Frame();
    EXPECT_EQ(Target(finder).entity, Entity{});
    EXPECT_EQ(Target(finder).uniqueID, 0u);
    EXPECT_EQ(Target(finder).Target(), standing) << "the standing target stays";
    EXPECT_TRUE(Entities().IsEnabled<TargetRangeFindTag>(finder));

    const Entity opponent = Opponent({-40.0f, 0.0f, 10.0f}, 2, 3);
    Frame();
    EXPECT_EQ(Target(finder).entity, opponent);
    EXPECT_EQ(Target(finder).uniqueID, 3u);
    EXPECT_FALSE(Entities().IsEnabled<TargetRangeFindTag>(finder));

    // The successful search switched the finder's tag off, so nothing replaces the dropped target
    // in this frame.
    Entities().SetEnabled<DieTag>(opponent, true);
    Frame();
    EXPECT_EQ(Target(finder).entity, Entity{}) << "dropped at the start of the next step";

    Entities().SetEnabled<DieTag>(opponent, false);
    Entities().SetEnabled<TargetRangeFindTag>(finder, true);
    Frame(0.0);
    EXPECT_EQ(Target(finder).entity, Entity{}) << "no search without time";
    // 2500 is 50 squared, the exact distance from x = 10 to x = -40, so an opponent right on the
    // bound is still found.
    Entities().Get<TargetRangeComponent>(finder).findDistSq = 2500.0f;
    Frame();
    EXPECT_EQ(Target(finder).entity, opponent) << "the bound counts";
}

} // namespace
} // namespace Orvane::Tests
