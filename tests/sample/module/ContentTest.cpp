/*
 * Checks the sample's shipped tables against the ids that the module and the server use in code.
 * The fixture installs the tables as content, and `Table` loads one and compares its row count
 * with the raw asset, so that a lookup that fails later points at the data and not at a table read
 * in part. One test covers the texts; the other follows references from row to row, such as
 * building to level to firing sequence to bullet to effect and draw. A row that is about to be
 * dereferenced is asserted first, since going on with a null would crash the test.
 */
#include "engine/base/Files.h"
#include "game/data/BuildingSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/data/EffectSOConfig.h"
#include "game/data/MapObjectTables.h"
#include "game/data/SceneMapTables.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/data/tables/LanguageSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "sample/module/ConnectionStatus.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/FieldLooks.h"
#include "sample/server/MatchContent.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <set>

namespace Orvane::Tests
{

using namespace Engine;
using Sample::FieldContent;

namespace
{

/// The sample's own tables, installed as the app's shipped content.
class ContentTest : public KernelTest
{
protected:
    // The files go under "SO/" in the test's content folder before a test body first asks for a
    // table.
    ContentTest() { TestContent().AddFolder("SO/", ORVANE_SAMPLE_TABLES).Install(m_Content.Path()); }

    /// The table, with every row of its asset read.
    template <class T>
    const T& Table()
    {
        // Null when the table cannot be had. The expectation names the table in the report; the
        // throw then ends the test, because an ASSERT needs a function that returns void and this
        // one returns a reference.
        const T* table = DataSOManager::Get<T>();
        EXPECT_NE(table, nullptr) << TypeOf<T>().name;
        if (table == nullptr)
            throw std::runtime_error("no table");
        // The asset is found by the type's name, so a table type and its file must be named alike.
        const std::string asset = Files::Read(std::filesystem::path(ORVANE_SAMPLE_TABLES) /
                                              (std::string(TypeOf<T>().name) + ".asset"));
        // Counted from the JSON itself: if the asset lists 12 rows and the table holds 11, a row
        // was lost in reading, and this fails although the lookups of the other 11 would pass.
        EXPECT_EQ(table->datas.size(), nlohmann::json::parse(asset)["datas"].size()) << TypeOf<T>().name;
        return *table;
    }
};

TEST_F(ContentTest, EveryTextThatTheModuleShowsHasItsChineseAndItsEnglishRow)
{
    const auto& language = Table<LanguageSOConfig>();
    for (const int id : FieldContent::mc_Texts)
    {
        const LanguageSOData* row = language.Get(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_FALSE(row->cn.empty()) << id;
        EXPECT_FALSE(row->en.empty()) << id;
        // Equal texts would mean that a row was copied and never translated.
        EXPECT_NE(row->cn, row->en) << id;
    }
    // The classes that show them name them from the one list.
    for (const int id :
         {ConnectionStatus::mc_LostText, ConnectionStatus::mc_UnreachableText, ConnectionStatus::mc_BackText,
          ConnectionStatus::mc_FullText, ConnectionStatus::mc_JoinedText, FieldLooks::mc_FallText})
        EXPECT_THAT(FieldContent::mc_Texts, testing::Contains(id));
    // A set drops repeats: ids 5, 6 and 5 would leave two of three, and the sizes would differ.
    std::set<int> apart(FieldContent::mc_Texts.begin(), FieldContent::mc_Texts.end());
    EXPECT_EQ(apart.size(), FieldContent::mc_Texts.size()) << "each text has a row of its own";
}

TEST_F(ContentTest, EveryRowThatTheFieldNamesIsThereAndItsReferencesResolve)
{
    const auto& draws = Table<DrawSOConfig>();
    const auto& meshes = Table<MeshesSOConfig>();
    // A draw has no way to say "no mesh": unlike the ids checked below, -1 is not let through
    // here.
    for (const auto& draw : draws.datas)
        EXPECT_NE(meshes.Get(draw->meshID), nullptr) << "draw " << draw->id;
    const auto& effects = Table<EffectSOConfig>();
    // In these tables -1 stands for "none", so it passes; any other id must have its row. Both
    // helpers are meant for optional references, and what is required is looked up directly.
    const auto hasDraw = [&](int id) { return id == -1 || draws.Get(id) != nullptr; };
    const auto hasEffect = [&](int id) { return id == -1 || effects.Get(id) != nullptr; };
    for (const auto& effect : effects.datas)
        EXPECT_TRUE(hasDraw(effect->drawID)) << "effect " << effect->id;
    EXPECT_NE(effects.Get(FieldContent::mc_DamageFigureEffect), nullptr);

    const auto& buildings = Table<BuildingSOConfig>();
    const auto& levels = Table<BuildingLevelSOConfig>();
    const auto& units = Table<BulletUnitSOConfig>();
    for (const int id : {FieldContent::mc_TurretBuilding, FieldContent::mc_BlueTurretBuilding,
                         FieldContent::mc_WallBuilding})
    {
        const BuildingSOData* building = buildings.Get(id);
        // Fatal, as the levels are read from this row next and the checks after the loop use the
        // turrets' rows without asking again.
        ASSERT_NE(building, nullptr) << id;
        // The first level is read with `front()` further down, which needs a list that is not
        // empty.
        ASSERT_FALSE(building->levels.empty());
        for (const int levelID : building->levels)
        {
            const BuildingLevelSOData* level = levels.Get(levelID);
            ASSERT_NE(level, nullptr) << levelID;
            EXPECT_TRUE(hasDraw(level->redDrawID) && hasDraw(level->blueDrawID) && hasDraw(level->barDrawID));
            // A building need not shoot, as a wall may not, so -1 passes; a sequence that is named
            // must exist.
            EXPECT_TRUE(level->unitID == -1 || units.Get(level->unitID) != nullptr) << levelID;
        }
    }
    EXPECT_EQ(buildings.Get(FieldContent::mc_TurretBuilding)->behavior, BuildingBehavior::Attack);
    // The code names the first level by its own constant, so the order of the list in the table
    // matters: a level put in front of it breaks this.
    EXPECT_EQ(buildings.Get(FieldContent::mc_TurretBuilding)->levels.front(), FieldContent::mc_TurretLevel1);
    EXPECT_EQ(buildings.Get(FieldContent::mc_BlueTurretBuilding)->behavior, BuildingBehavior::Attack);
    EXPECT_EQ(buildings.Get(FieldContent::mc_BlueTurretBuilding)->levels.front(),
              FieldContent::mc_BlueTurretLevel1);
    // Buildings are drawn by their level alone, so the two teams' turrets must differ there.
    EXPECT_NE(levels.Get(FieldContent::mc_TurretLevel1)->redDrawID,
              levels.Get(FieldContent::mc_BlueTurretLevel1)->redDrawID);

    const auto& traps = Table<TrapSOConfig>();
    ASSERT_NE(traps.Get(FieldContent::mc_SlowTrap), nullptr);
    ASSERT_NE(traps.Get(FieldContent::mc_SpyTrap), nullptr);
    EXPECT_EQ(traps.Get(FieldContent::mc_SpyTrap)->triggerMode, TrapTriggerMode::OpponentSpy);
    ASSERT_NE(Table<FlagSOConfig>().Get(FieldContent::mc_Flag), nullptr);
    const GadaboutSOData* monster = Table<GadaboutSOConfig>().Get(FieldContent::mc_Monster);
    ASSERT_NE(monster, nullptr);
    // Exactly one level, and this one; a second level added to the table fails here as well.
    EXPECT_THAT(monster->levels, testing::ElementsAre(FieldContent::mc_MonsterLevel1));
    const GadaboutLevelSOData* monsterLevel =
        Table<GadaboutLevelSOConfig>().Get(FieldContent::mc_MonsterLevel1);
    ASSERT_NE(monsterLevel, nullptr);
    // No -1 here, unlike for buildings: the monster must have a firing sequence.
    EXPECT_NE(units.Get(monsterLevel->unitID), nullptr);
    EXPECT_TRUE(hasEffect(monster->effectDieID));
    ASSERT_NE(Table<ItemSOConfig>().Get(FieldContent::mc_HealItem), nullptr);
    ASSERT_NE(Table<MineSOConfig>().Get(FieldContent::mc_OreMine), nullptr);
    ASSERT_NE(Table<MineFactorySOConfig>().Get(FieldContent::mc_MineFactory), nullptr);
    // The module and the server place things by the cells of this grid.
    const GridSOData* grid = Table<GridSOConfig>().Get(Sample::FieldLayout::mc_GridID);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->width, Sample::FieldLayout::mc_GridCells);
    EXPECT_EQ(grid->height, Sample::FieldLayout::mc_GridCells);
    // With cells of 1, a step of one cell is one unit of the world, and the grid reaches
    // `mc_GridCells` units from its corner on both axes.
    EXPECT_EQ(grid->cellSize, 1.0f);
    EXPECT_EQ(grid->origin,
              Engine::Vector3(Sample::FieldLayout::mc_GridCorner, 0.0f, Sample::FieldLayout::mc_GridCorner));
    // A minecart's row is its level, and the server upgrades them up to the largest level.
    static_assert(FieldContent::mc_LargestMinecart == Sample::MatchContent::mc_LargestMinecartLevel);
    // Both ends count, since the level is the row's id: levels 1 to 3, say, would need rows 1, 2
    // and 3 without a gap.
    for (int level = FieldContent::mc_Minecart; level <= FieldContent::mc_LargestMinecart; ++level)
    {
        const MinecartSOData* minecart = Table<MinecartSOConfig>().Get(level);
        ASSERT_NE(minecart, nullptr) << level;
        EXPECT_TRUE(hasDraw(minecart->redDrawID) && hasDraw(minecart->blueDrawID));
    }
    ASSERT_NE(Table<BoidSOConfig>().Get(FieldContent::mc_FishSchool), nullptr);
    ASSERT_NE(Table<BoidSOConfig>().Get(FieldContent::mc_DeviceFishSchool), nullptr);
    // The server names the item nodes 1 to the node count.
    const auto& nodes = Table<ItemNodeSOConfig>();
    // Ids start at 1 and the count itself is the last one, hence `<=`.
    for (int id = 1; id <= FieldContent::mc_ItemNodes; ++id)
        EXPECT_NE(nodes.Get(id), nullptr) << "item node " << id;
    ASSERT_NE(Table<BulletSocketSOConfig>().Get(FieldContent::mc_Socket), nullptr);

    // The weapons shoot bullets of the bullet table, as entities.
    const auto& weapons = Table<WeaponSOConfig>();
    for (const int id : {FieldContent::mc_PlayerWeapon, FieldContent::mc_TurretWeapon})
    {
        const WeaponSOData* weapon = weapons.Get(id);
        ASSERT_NE(weapon, nullptr) << id;
        // Guards the `front()` below; the bullets checked are those of the weapon's first unit.
        ASSERT_FALSE(weapon->units.empty());
        for (const WeaponBulletModule& module : weapon->units.front().bullets)
        {
            EXPECT_TRUE(module.entity);
            EXPECT_NE(Table<BulletSOConfig>().Get(module.bulletID), nullptr) << module.bulletID;
        }
    }

    // Every bullet that a firing sequence shoots is a row of its kind, with effects that exist.
    const auto& bullets = Table<BulletSOConfig>();
    for (const int id : {FieldContent::mc_PlayerBulletUnit, FieldContent::mc_TurretBulletUnit,
                         FieldContent::mc_MonsterBulletUnit})
    {
        const BulletUnitSOData* unit = units.Get(id);
        ASSERT_NE(unit, nullptr) << id;
        ASSERT_FALSE(unit->units.empty());
        for (const BulletCellModule& cell : unit->units.front().bullets)
        {
            // Fatal, because the row is read right after; the id in the message tells which cell
            // of the sequence points nowhere.
            const BulletSOData* bullet = bullets.Get(cell.bulletID);
            ASSERT_NE(bullet, nullptr) << cell.bulletID;
            EXPECT_EQ(bullet->bulletOptions, BulletOptions::Linear);
            // A bullet may go without a hit effect or a draw of its own by -1, but may not name
            // one that is missing.
            EXPECT_TRUE(hasEffect(bullet->hitEffect) && hasDraw(bullet->drawID));
        }
    }
}

} // namespace

} // namespace Orvane::Tests
