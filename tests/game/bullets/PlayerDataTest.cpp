/*
 * Checks how PlayerDataManager turns the semicolon-separated threshold texts of a JSON table into
 * levels, costs and maxima. The one test installs three rows, asks before the table has been
 * filled, pumps the kernel until filling ends, and then checks the parsed rows, the lookups and
 * their console messages. The manager is a singleton, so the fixture exits it when the test ends.
 */
#include "game/bullets/PlayerDataManager.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

class PlayerDataTest : public KernelTest
{
protected:
    ~PlayerDataTest() override { PlayerDataManager::Instance().Exit(); }
};

TEST_F(PlayerDataTest, LevelsComeFromTheCumulativeThresholdsOfRowZero)
{
    TestContent()
        .Add("Json/PlayerCom.json", R"([{"id": 0, "upgradeExp": "100; 300 ;600", "popularity": "10;50"},
                                        {"id": 1, "upgradeExp": "", "popularity": ""},
                                        {"id": 2, "upgradeExp": "5"}])")
        .Install(m_Content.Path());
    const ConsoleCapture console;
    PlayerDataManager& data = PlayerDataManager::Instance();
    // Before the table is there every list counts as empty.
    int before = 7;
    EXPECT_EQ(data.GetExpLevel(0), -1);
    EXPECT_EQ(data.GetUpgradeExp(1, before), -1);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(data.GetBeforeExp(2), 0);
    PumpUntil([&] { return !data.IsFilling(); });

    const PlayerDataManager::Data common = data.GetCommonData();
    // Three thresholds give 3 as the maximum level, and the last entry of each list gives maxExp
    // and maxPopular; the spaces around 300 are ignored.
    EXPECT_EQ(common.maxLevel, 3);
    EXPECT_EQ(common.maxExp, 600);
    EXPECT_EQ(common.maxPopular, 50);
    const PlayerDataManager::Data empty = data.GetData(1);
    EXPECT_TRUE(data.ExistData(1));
    EXPECT_EQ(empty.maxLevel, 1);
    EXPECT_EQ(empty.maxExp + empty.maxPopular, 0);
    // A row without one of its texts is left out, and said so.
    EXPECT_FALSE(data.ExistData(2));
    EXPECT_EQ(console.Count("JsonDataLoader add the data( 2 ) exception"), 1);

    const struct
    {
        int exp;
        int level;
    } levels[] = {{0, 1}, {99, 1}, {100, 2}, {599, 3}, {600, -1}, {-5, 1}};
    // The level is one more than the number of thresholds reached: 99 gives 1, 100 gives 2, and
    // 600 passes the last one and gives -1.
    for (const auto& [exp, level] : levels)
        EXPECT_EQ(data.GetExpLevel(exp), level) << exp;
    EXPECT_EQ(console.Count("PlayerDataManager can't find exp level: 600"), 1);

    const struct
    {
        int level;
        int upgrade;
        int before;
    } upgrades[] = {{1, 100, 0}, {3, 600, 300}, {4, -1, 0}, {0, -1, 0}};
    for (const auto& [level, upgrade, expected] : upgrades)
    {
        // The 99 shows that a failed lookup also writes its output, as 0.
        before = 99;
        EXPECT_EQ(data.GetUpgradeExp(level, before), upgrade) << level;
        EXPECT_EQ(before, expected) << level;
    }
    EXPECT_EQ(console.Count("PlayerDataManager can't find upgrade exp: 4"), 1);
    EXPECT_EQ(console.Count("PlayerDataManager can't find upgrade exp: 0"), 1);

    const struct
    {
        int level;
        int before;
    } befores[] = {{1, 0}, {2, 100}, {4, 600}, {5, 0}, {-1, 0}};
    // One past the maximum is still answered: level 4 starts at 600, while level 5 gives 0.
    for (const auto& [level, expected] : befores)
        EXPECT_EQ(data.GetBeforeExp(level), expected) << level;

    EXPECT_EQ(data.GetPopularLevel(49), 2);
    EXPECT_EQ(data.GetPopularLevel(50), -1);
    EXPECT_EQ(console.Count("PlayerDataManager can't find popular level: 50"), 1);
}

} // namespace
} // namespace Orvane::Tests
