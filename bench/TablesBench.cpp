/*
 * Times loading a data table of 50,000 rows from JSON text against a bare parse of the same text.
 * The text is built before the timed loop, so neither figure includes that cost. The load also
 * turns the JSON into an asset, destroys it and collects, so its time covers a table's whole life.
 */
#include "engine/base/Json.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneReader.h"
#include "kernel/data/DataSOConfigBase.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace Orvane::Bench
{

using namespace Engine;

namespace
{

constexpr int RowCount = 50'000;

/// Twenty fields, with the three that every row has.
struct UnitSOData : DataSOBase
{
    int level = 0, health = 0, attack = 0, defence = 0, price = 0, drawID = 0, soundID = 0, group = 0;
    float speed = 0, range = 0, radius = 0, delay = 0;
    bool flying = false, boss = false;
    std::string prefab, icon;
    std::vector<int> skills;

    ORVANE_TYPE(UnitSOData, DataSOBase, level, health, attack, defence, price, drawID, soundID, group, speed,
                range, radius, delay, flying, boss, prefab, icon, skills)
};

struct UnitSOConfig : DataSOConfigBase<UnitSOData>
{
    ORVANE_TYPE(UnitSOConfig, DataSOConfigBase)
};

std::string TableText()
{
    std::string text = R"({"$type": "UnitSOConfig", "datas": [)";
    for (int row = 0; row < RowCount; ++row)
    {
        // Doubled braces come out as single ones, and each `{0}` takes the row number: row 7 gets
        // id 7 and key "unit7".
        text += fmt::format(R"({{"id": {0}, "key": "unit{0}", "title": "Unit {0}", "level": 3, "health": {0},
            "attack": 12, "defence": 7, "price": 250, "drawID": {0}, "soundID": 4, "group": 2, "speed": 1.5,
            "range": 6.25, "radius": 0.5, "delay": 0.2, "flying": false, "boss": true,
            "prefab": "Units/Unit{0}.prefab", "icon": "unit", "skills": [1, 2, 3]}},)",
                            row);
    }
    // Every row ends in a comma, and the closing bracket overwrites the last one. With no rows it
    // would overwrite the opening bracket instead.
    text.back() = ']';
    return text + '}';
}

void LoadTable(benchmark::State& state)
{
    const std::string text = TableText();
    for ([[maybe_unused]] auto _ : state)
    {
        DestroyNow(ReadDataAsset(ParseJson(text), "SO/UnitSOConfig.asset"));
        Objects::Collect();
    }
}

void ParseTree(benchmark::State& state)
{
    const std::string text = TableText();
    // The temporary tree is also freed inside the timed loop.
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
}

BENCHMARK(LoadTable)->Name("Tables/Load");
BENCHMARK(ParseTree)->Name("Tables/Load/Baseline");

} // namespace
} // namespace Orvane::Bench
