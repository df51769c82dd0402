/*
 * Follows JSON from text to typed data: tables keyed by row, a cache file, a shared serializer,
 * and loaders that turn table rows into values. Bad input mostly ends in a default result and a
 * console line, while the table constructor throws. The loader tests install content first, then
 * either pump frames until the loader is filled or load the table at once.
 */
#include "engine/base/Clock.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonExtension.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/data/DataContentBase.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using JsonTablesTest = KernelTest;

struct CellSheet
{
    int version = 0;
    std::vector<int> cells;

    ORVANE_TYPE(CellSheet, void, version, cells)
};

class HeroLoader final : public JsonDataLoader<HeroLoader, int>
{
    std::string DataFilename() const override { return "Hero"; }
    void AddData(int id, const Json& token) override
    {
        // A row without `hp` is an error here rather than a hero with 0.
        m_Datas[id] = JsonNodes::To<int>(JsonNodes::Require(token, "hp"));
    }
};

class Greetings final : public DataContentBase<Greetings>
{
    std::string DataFilename() const override { return "Greetings"; }
};

TEST_F(JsonTablesTest, RowsAreKeyedByTheirFirstMember)
{
    // The name of the first member does not matter: `a` gives key 7, `b` gives 3, read from text.
    // The second row with key 7 is reported and dropped, so `v` stays 1 and does not become 2.
    const JsonTable table("T", R"([{"a": 7, "v": "1"}, {"b": "3"}, {"a": 7, "v": 2}])");
    EXPECT_EQ(std::tuple(table.Count(), table.MinKey(), table.MaxKey()), std::tuple(2, 3, 7));
    EXPECT_EQ(table.GetValue<int>(7, "v"), 1);
    EXPECT_EQ(table.GetValue<int>(3, "v"), 0);
    EXPECT_EQ(m_Console.Count("JsonTable[ T ] already had key[ 7 ]..."), 1);
    // An unfinished text, a row without members, a row that is no object, and a key that is no
    // number.
    for (const char* text : {"[{", "[{}]", "[1]", R"([{"a": "x"}])"})
        EXPECT_THROW(JsonTable("T", text), JsonError) << text;

    const LineTable line("L", R"({"p": [{"x": 4}, {"x": 5}], "q": 1})");
    // Index 1 is the second element of the list under `p`.
    EXPECT_EQ(line.GetValue<int>(1, "x"), 5);
    EXPECT_EQ(line.ToString(), R"({"p":[{"x":4},{"x":5}],"q":1})");
}

TEST_F(JsonTablesTest, CacheFileSurvivesDataThatCannotBeEncoded)
{
    // Only the cells are written, so the version 3 does not reach the cache file.
    EXPECT_EQ(JsonUtils::Encode(CellSheet{3, {1, 2}}), "[1,2]");
    EXPECT_TRUE(JsonUtils::LoadCache<CellSheet>("BM7").cells.empty());
    JsonUtils::SaveCache("BM7", CellSheet{3, {1, 2}});
    EXPECT_TRUE(m_Console.Errors().empty());

    // A plain number cannot be encoded. The old file has to outlive the failed save, so encoding
    // must come before the file is touched.
    JsonUtils::SaveCache("BM7", 5);
    EXPECT_EQ(m_Console.Count("JsonUtils encode json exception: "), 1);
    EXPECT_EQ(FileUtils::LoadFileText(JsonUtils::CacheFolder() + "BM7.json"), "[\n  1,\n  2\n]");
    EXPECT_THAT(JsonUtils::LoadCache<CellSheet>("BM7").cells, ElementsAre(1, 2));
}

TEST_F(JsonTablesTest, BadInputGivesTheFailureResult)
{
    // The version is readable, but the bad `cells` discard the whole object and a default one
    // comes back.
    EXPECT_EQ(JsonUtils::Deserialize<CellSheet>(R"({"version": 2, "cells": {}})").version, 0);
    EXPECT_EQ(JsonUtils::Format("{x"), "{x");
    EXPECT_FALSE(JsonUtils::PackJson(std::shared_ptr<CellSheet>()));
    EXPECT_EQ(JsonUtils::PackJson(CellSheet{}), R"({"version":0,"cells":[]})");
    EXPECT_EQ(m_Console.Errors().size(), 3u);
}

TEST_F(JsonTablesTest, SharedSerializerKeepsVectorsAsText)
{
    JsonExtension::Initialize();
    const JsonSerializer& serializer = JsonExtension::Serializer();
    EXPECT_EQ(serializer.Serialize(Vector2(1.5f, 2)), "\"(1.5000,2.0000)\"");
    EXPECT_EQ(serializer.Deserialize<Vector2>("\"(1.5,2)\""), Vector2(1.5f, 2));
    // Three parts do not fit a Vector2, so the result is zero and not the first two numbers.
    EXPECT_EQ(serializer.Deserialize<Vector2>("\"(1,2,3)\""), Vector2(0, 0));
    EXPECT_EQ(serializer.Deserialize<Vector3Int>(serializer.Serialize(Vector3Int(1, -2, 3))),
              Vector3Int(1, -2, 3));
}

TEST_F(JsonTablesTest, LoaderHoldsRequestsBackAndThenLetsGoOfTheTable)
{
    TestContent()
        .Add("Json/Hero.json", R"([{"id": 0, "hp": 1}, {"id": 5, "hp": 50}, {"id": 9, "hp": 90}])")
        .Install(m_Content.Path());
    Clock::Freeze();
    // The timers count time from their first tick. Without this one the 0.1 s advanced below could
    // go uncounted and the table would not be let go.
    TimerManager::Tick();
    HeroLoader& heroes = HeroLoader::Instance();
    std::vector<int> calls;
    heroes.GetDataAsync(5, [&](int hp) { calls.push_back(hp); });
    heroes.GetDataAsync(5, [&](int hp) { calls.push_back(-hp); });
    heroes.GetDataAsync(7, [&](int hp) { calls.push_back(hp); });
    heroes.ForEach([&](int id, int) { calls.push_back(id); });
    EXPECT_TRUE(calls.empty());

    PumpUntil([&] { return !heroes.IsFilling(); });
    // Held requests are answered in the order they were made: both for 5, none for the missing 7,
    // then the ids of the walk.
    EXPECT_THAT(calls, ElementsAre(50, -50, 0, 5, 9));
    EXPECT_EQ(heroes.Count(), 3);
    EXPECT_EQ(m_Console.Count("JsonDataLoader data not found when handle await callback: 7"), 1);

    const SharedJsonTable cached = JsonAddressParser::GetSync("Hero");
    // One reference is `cached`, the other is held by the kernel until the tick after the 0.1 s.
    EXPECT_EQ(cached.use_count(), 2);
    Clock::Advance(0.1);
    TimerManager::Tick();
    EXPECT_EQ(cached.use_count(), 1);
}

TEST_F(JsonTablesTest, DrawSkipsWeightlessAndBrokenRows)
{
    TestContent()
        .Add("Json/Bad.json", "[{")
        .Add("Json/Greetings.json", R"([{"id": 1, "weight": 0, "content": "never"},
        {"id": 2, "weight": 5, "content": "hi"}, {"id": 3, "weight": 9}])")
        .Install(m_Content.Path());
    EXPECT_FALSE(JsonAddressParser::GetSync("Bad"));
    ASSERT_TRUE(JsonAddressParser::GetSync("Greetings"));
    // Row 1 has no weight and row 3 was dropped for its missing content. If row 3 still counted,
    // it would take 9 of 14 draws, so twenty draws would show it.
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(Greetings::Instance().GetContent(), "hi");
    // Asking by id ignores the weight.
    EXPECT_EQ(Greetings::Instance().GetContent(1), "never");
    EXPECT_EQ(m_Console.Count("JsonDataLoader add the data( 3 ) exception: "), 1);
}

} // namespace

} // namespace Orvane::Tests
