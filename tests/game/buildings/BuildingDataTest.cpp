/*
 * Checks the rules of the building tables, the id generator and the effect manager without a game
 * world. Build limits and level dependencies ask an archive through a replaceable accessor, and
 * the fixture points that accessor at a fake whose contents each test fills in. The generator and
 * the effect manager are used through static calls, so the generator's test resets it before and
 * after.
 */
#include "game/buildings/BuildingEffectManager.h"
#include "game/buildings/BuildingIDGenerator.h"
#include "game/data/BuildingSOConfig.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>
#include <map>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// An archive of building id to (count, stored level).
class FakeArchive final : public IBuildingArchive
{
public:
    // An id that is not in the map counts as none owned and fails the level condition, whatever
    // level is asked for.
    std::map<std::int32_t, std::pair<int, std::int32_t>> buildings;

    int GetBuildingNumber(std::int32_t buildingID) const override
    {
        const auto found = buildings.find(buildingID);
        return found != buildings.end() ? found->second.first : 0;
    }

    bool ConditionLevel(std::int32_t buildingID, std::int32_t level) const override
    {
        const auto found = buildings.find(buildingID);
        return found != buildings.end() && found->second.second >= level;
    }
};

// The accessor lambda captures nothing and returns a reference, so the archive needs static
// storage. It therefore outlives each test, and the fixture's constructor has to clear it.
FakeArchive& Archive()
{
    static FakeArchive archive;
    return archive;
}

class BuildingTablesTest : public testing::Test
{
protected:
    BuildingTablesTest()
    {
        Archive().buildings.clear();
        m_Installed = IBuildingArchive::SetAccess([]() -> const IBuildingArchive& { return Archive(); });
    }
    // SetAccess hands back the accessor it replaces; putting that one back keeps the fake from
    // reaching later tests.
    ~BuildingTablesTest() override { IBuildingArchive::SetAccess(m_Installed); }

    IBuildingArchive::Access m_Installed = nullptr;
};

TEST_F(BuildingTablesTest, TheBuildLimitCountsTheArchivesBuildingsOfTheRow)
{
    BuildingSOData row;
    row.id = 3;
    // A limit of 0 or less means no limit; otherwise the owned count must be below it. With a
    // limit of 2, owning 1 permits another building and owning 2 does not.
    const struct
    {
        std::int32_t limit;
        int owned;
        bool permitted;
    } cases[] = {{0, 9, true}, {-1, 9, true}, {2, 2, false}, {2, 1, true}, {1, 0, true}, {1, 1, false}};
    for (const auto& [limit, owned, permitted] : cases)
    {
        row.buildLimit = limit;
        Archive().buildings[3] = {owned, 1};
        EXPECT_EQ(row.ConditionPermit(), permitted) << "limit " << limit << ", owned " << owned;
    }
    // The fixture's destructor still restores the accessor from before the test, so clearing it
    // here does not leak out.
    IBuildingArchive::SetAccess(nullptr);
    row.buildLimit = 1;
    EXPECT_TRUE(row.ConditionPermit()) << "no archive counts as none owned";
}

TEST_F(BuildingTablesTest, TheLevelDependenciesNameTheFirstThatIsMissing)
{
    BuildingLevelSOData level;
    // Both start at 0 so that the -1 expected after a permitted check is seen to be written by the
    // call.
    std::int32_t id = 0;
    std::int32_t least = 0;
    EXPECT_TRUE(level.ConditionPermit(id, least));
    EXPECT_EQ(std::pair(id, least), std::pair(-1, -1));

    level.buildDependencies.emplace();
    level.buildDependencies->insert_or_assign(3, 2);
    level.buildDependencies->insert_or_assign(5, 1);
    // Building 3 is stored at level 1 but level 2 is needed, and building 5 is not stored at all.
    // Both are missing, and the report names 3.
    Archive().buildings[3] = {1, 1};
    EXPECT_FALSE(level.ConditionPermit(id, least));
    EXPECT_EQ(std::pair(id, least), std::pair(3, 2));

    Archive().buildings[3] = {1, 2};
    EXPECT_FALSE(level.ConditionPermit(id, least));
    EXPECT_EQ(std::pair(id, least), std::pair(5, 1)) << "a building that is not stored is missing";

    // Level 4 exceeds the needed 1: a dependency is a least level, not an exact one.
    Archive().buildings[5] = {1, 4};
    EXPECT_TRUE(level.ConditionPermit(id, least));
    EXPECT_EQ(std::pair(id, least), std::pair(-1, -1));
}

TEST(BuildingRowsTest, NewRowsHoldTheTablesDefaults)
{
    const BuildingSOData building;
    EXPECT_EQ(building.classify, BuildingClassify::Core);
    EXPECT_EQ(building.buildLimit, 1);
    EXPECT_EQ(building.colliderMode, CollisionMode::Box);
    EXPECT_EQ(building.viewRadius, 10.0f);
    const BuildingLevelSOData level;
    // Unset, which is different from a present but empty set of resources.
    EXPECT_FALSE(level.buildResources.has_value());
    EXPECT_EQ(level.positionY, 0.1f);
    const TrapSOData trap;
    EXPECT_EQ(trap.triggerMode, TrapTriggerMode::Opponent);
    EXPECT_FALSE(trap.dressedUrl.has_value());
}

TEST(BuildingIDGeneratorTest, IdsFollowTheLatestStoredOneAndWrapBeforeTheMaximum)
{
    BuildingIDGenerator::Reset();
    EXPECT_EQ(BuildingIDGenerator::GenerateID(), 1u);
    // Asking for zero ids gives no value rather than an empty list.
    EXPECT_FALSE(BuildingIDGenerator::GenerateID(0).has_value());
    BuildingIDGenerator::Refresh(500);
    EXPECT_EQ(BuildingIDGenerator::CurrentID(), 500u);
    BuildingIDGenerator::Refresh(20);
    EXPECT_EQ(BuildingIDGenerator::CurrentID(), 500u) << "a smaller id changes nothing";
    EXPECT_EQ(BuildingIDGenerator::GenerateID(), 501u);
    EXPECT_EQ(BuildingIDGenerator::GenerateID(3), (std::vector<std::uint32_t>{502, 503, 504}));

    // One below the maximum, so the next id is the maximum itself and the one after it wraps to 1.
    // The wrap passes over 0, which is what the current id reads after a reset.
    BuildingIDGenerator::Refresh(BuildingIDGenerator::ms_MaxID - 1);
    EXPECT_EQ(BuildingIDGenerator::GenerateID(), BuildingIDGenerator::ms_MaxID);
    EXPECT_EQ(BuildingIDGenerator::GenerateID(), 1u) << "the id after the maximum is 1";
    BuildingIDGenerator::Reset();
    EXPECT_EQ(BuildingIDGenerator::CurrentID(), 0u);
}

TEST(BuildingEffectManagerTest, WithoutAPoolNothingIsRegisteredAndBadIdsAreIgnored)
{
    const ConsoleCapture console;
    // A zero in either of the first two arguments is tried on its own. The later call with 7 and 5
    // has neither, so there it is the lack of a pool that keeps the effect out.
    BuildingEffectManager::AddEffect(0, 5, Vector3(0.0f), Quaternion(1, 0, 0, 0));
    BuildingEffectManager::AddEffect(7, 0, Vector3(0.0f), Quaternion(1, 0, 0, 0));
    EXPECT_FALSE(BuildingEffectManager::HasEffect(7));
    BuildingEffectManager::AddEffect(7, 5, Vector3(0.0f), Quaternion(1, 0, 0, 0));
    EXPECT_FALSE(BuildingEffectManager::HasEffect(7));
    // Nothing was registered, so removal and exit run on an empty manager; they pass by returning.
    BuildingEffectManager::RemoveEffect(7);
    BuildingEffectManager::Exit();
}

} // namespace
} // namespace Orvane::Tests
