#include "sample/server/MatchMap.h"

#include "sample/module/FieldLayout.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::FieldLayout;
using Sample::MatchMap;

/// A wall across column 20 from row 10 to row 29, a ring of blocks round the free cell (5, 5), and rows that
/// place nothing: one without a block, one off the grid.
std::string WallTable()
{
    std::string rows;
    for (int row = 10; row < 30; ++row)
        rows += fmt::format(R"({{"blockID": 303, "gridPos": {{"x": 20, "y": {}}}}}, )", row);
    for (const auto& [x, y] : {std::pair{4, 4}, {5, 4}, {6, 4}, {4, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}})
        rows += fmt::format(R"({{"blockID": 301, "gridPos": {{"x": {}, "y": {}}}}}, )", x, y);
    rows += R"({"blockID": 0, "gridPos": {"x": 1, "y": 1}}, {"blockID": 301, "gridPos": {"x": 40, "y": 3}})";
    return fmt::format(R"({{"$type": "SM1001SOConfig", "datas": [{}]}})", rows);
}

Vector3 Centre(int x, int y)
{
    return FieldLayout::CellCentre(x, y);
}

/// Whether a walker that goes straight from each point to the next ever stands in a blocked cell.
bool StepsIntoABlock(const MatchMap& map, const Vector3& from, const std::vector<Vector3>& route)
{
    constexpr int mc_Samples = 64;
    Vector3 position = from;
    for (const Vector3& point : route)
    {
        for (int sample = 0; sample <= mc_Samples; ++sample)
        {
            const float share = static_cast<float>(sample) / mc_Samples;
            if (map.IsBlocked(position + (point - position) * share))
                return true;
        }
        position = point;
    }
    return false;
}

TEST(MatchMapTest, RoutesGoRoundTheBlocksAndEndWhereTheyWereAskedTo)
{
    const MatchMap map(WallTable());
    EXPECT_EQ(map.BlockedCount(), 28u);
    EXPECT_TRUE(map.IsBlocked(Vector2Int(20, 15)));
    EXPECT_FALSE(map.IsBlocked(Vector2Int(1, 1)));

    const struct
    {
        Vector3 from;
        Vector3 to;
    } crossings[] = {
        {Centre(15, 20), Centre(25, 20)},
        {Vector3(-4.3f, 0.0f, 0.2f), Vector3(6.7f, 0.0f, -1.1f)},
        {Centre(19, 10), Centre(21, 29)},
        {Centre(25, 5), Centre(15, 35)},
    };
    for (const auto& [from, to] : crossings)
    {
        const std::vector<Vector3> route = map.Route(from, to);
        ASSERT_FALSE(route.empty()) << from.x << ", " << from.z;
        EXPECT_EQ(route.back(), to);
        EXPECT_FALSE(StepsIntoABlock(map, from, route)) << from.x << ", " << from.z;
        // Round the wall's end: somewhere the route leaves the rows that the wall spans.
        EXPECT_TRUE(std::ranges::any_of(route, [](const Vector3& point) {
            const int row = FieldLayout::CellOf(point.z);
            return row < 10 || row >= 30;
        }));
    }

    // In one cell the walker goes straight there; into a boxed-in block or off the grid there is no route.
    EXPECT_EQ(map.Route(Vector3(-19.9f, 0.0f, -19.9f), Vector3(-19.2f, 0.0f, -19.6f)),
              std::vector<Vector3>{Vector3(-19.2f, 0.0f, -19.6f)});
    EXPECT_TRUE(map.Route(Centre(30, 30), Centre(5, 5)).empty());
    EXPECT_TRUE(map.Route(Centre(30, 30), Vector3(25.0f, 0.0f, 0.0f)).empty());
}

TEST(MatchMapTest, AFreePlaceIsThePlaceItselfOrTheNearestFreeCentre)
{
    const MatchMap map(WallTable());
    const struct
    {
        Vector3 asked;
        Vector3 free;
    } cases[] = {
        {Vector3(3.3f, 0.0f, 1.7f), Vector3(3.3f, 0.0f, 1.7f)},
        {Vector3(0.2f, 0.0f, 0.5f), Centre(19, 20)},
        {Vector3(0.8f, 0.0f, 0.5f), Centre(21, 20)},
        {Centre(5, 4) + Vector3(0.0f, 0.0f, -0.3f), Centre(5, 3)},
        {Centre(20, 31) + Vector3(0.0f, 0.0f, -0.2f), Centre(20, 31) + Vector3(0.0f, 0.0f, -0.2f)},
        {Centre(20, 29) + Vector3(0.1f, 0.0f, 0.2f), Centre(20, 30)},
    };
    for (const auto& [asked, free] : cases)
        EXPECT_EQ(map.FreePlace(asked), free) << asked.x << ", " << asked.z;
}

TEST(MatchMapTest, TheSamplesMapBlocksTheCellsOfTheContentsTable)
{
    std::ifstream file(ORVANE_SAMPLE_MAP);
    const nlohmann::json table = nlohmann::json::parse(file);
    std::set<std::pair<int, int>> cells;
    for (const nlohmann::json& row : table.at("datas"))
        if (row.at("blockID").get<int>() > 0)
            cells.emplace(row.at("gridPos").at("x").get<int>(), row.at("gridPos").at("y").get<int>());
    ASSERT_FALSE(cells.empty());
    const MatchMap& map = MatchMap::Sample();
    EXPECT_EQ(map.BlockedCount(), cells.size());
    for (const auto& [x, y] : cells)
        EXPECT_TRUE(map.IsBlocked(Vector2Int(x, y))) << x << ", " << y;
}

} // namespace

} // namespace Orvane::Tests
