#pragma once

#include "engine/base/Action.h"
#include "engine/base/OrderedMap.h"
#include "engine/math/Vector.h"
#include "game/data/SceneMapTables.h"
#include "game/tool/GarrisonSlot.h"
#include "kernel/data/local/LocalDatabase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The map being edited, one store per kind of map object. Each keeps its records in an archive in the cache
// folder ("Building:" or "Block:" or "Mines:" and the records joined by ";") and writes them to, and reads
// them from, a JSON cache per map id ("Json/BM7.json" and the like). Main thread only.

namespace Orvane
{

/// A building that the map editor placed.
struct ToolBuildingRecord
{
    std::uint32_t uniqueID = 0;
    int buildingID = -1;
    int buildingLevel = 1;
    Engine::Vector2Int gridPos{0, 0};
    int slotAType = 0;
    int slotBType = 0;
    int slotAID = -1;
    int slotBID = -1;
    int slotALevel = 0;
    int slotBLevel = 0;
    int slotANumber = 0;
    int slotBNumber = 0;
};

/// A scene block that the map editor placed. Switching its type keeps the values of the other types.
struct ToolBlockRecord
{
    std::uint32_t uniqueID = 0;
    int blockID = -1;
    SceneBlockType blockType = SceneBlockType::Static;
    Engine::Vector2Int gridPos{0, 0};
    float positionY = 0.0f;
    int minimapID = -1;
    float oscillatingSpeed = 0.0f;
    float oscillatingRadius = 0.0f;
    Engine::Vector3 oscillatingDirection{0.0f, 0.0f, 0.0f};
    float prepareTime = 0.0f;
    float backTime = 0.0f;
    float recoverTime = 0.0f;
};

/// A mine that the map editor placed.
struct ToolMineRecord
{
    std::uint32_t uniqueID = 0;
    int mineID = -1;
    Engine::Vector2Int gridPos{0, 0};
    float positionY = 0.0f;
    int minimapID = -1;
};

/// One element of a building cache; the members are named as the rows of the building map table.
struct ToolBuildingCell
{
    int id = 0;
    std::string key;
    std::string title;
    int buildingID = -1;
    int buildingLevel = 1;
    /// "(x, y)".
    std::string gridPos;
    int slotAType = 0;
    int slotBType = 0;
    int slotAID = -1;
    int slotBID = -1;
    int slotALevel = 0;
    int slotBLevel = 0;
    int slotANumber = 0;
    int slotBNumber = 0;

    ORVANE_TYPE(ToolBuildingCell, void, id, key, title, buildingID, buildingLevel, gridPos, slotAType,
                slotBType, slotAID, slotBID, slotALevel, slotBLevel, slotANumber, slotBNumber)
};

struct ToolBlockCell
{
    int id = 0;
    std::string key;
    std::string title;
    int blockID = -1;
    SceneBlockType blockType = SceneBlockType::Static;
    /// "(x, y)".
    std::string gridPos;
    float positionY = 0.0f;
    int minimapID = -1;
    float oscillatingSpeed = 0.0f;
    float oscillatingRadius = 0.0f;
    /// "(x, y, z)", each with two decimals.
    std::string oscillatingDirection;
    float prepareTime = 0.0f;
    float backTime = 0.0f;
    float recoverTime = 0.0f;

    ORVANE_TYPE(ToolBlockCell, void, id, key, title, blockID, blockType, gridPos, positionY, minimapID,
                oscillatingSpeed, oscillatingRadius, oscillatingDirection, prepareTime, backTime, recoverTime)
};

struct ToolMineCell
{
    int id = 0;
    std::string key;
    std::string title;
    int mineID = -1;
    /// "(x, y)".
    std::string gridPos;
    float positionY = 0.0f;
    int minimapID = -1;

    ORVANE_TYPE(ToolMineCell, void, id, key, title, mineID, gridPos, positionY, minimapID)
};

template <class Cell>
struct ToolCells
{
    std::vector<Cell> cells;

    ORVANE_TYPE(ToolCells, void, cells)
};

/// The records of a store by unique id, in the order in which they were added.
template <class Record>
using ToolRecords = Engine::OrderedMap<std::uint32_t, std::shared_ptr<Record>>;

/// What the three stores share. `Kind` names the store, its files and messages, and converts its records.
template <class Database, class Kind>
class ToolMapDatabase : public LocalDatabase<Database, typename Kind::Data>
{
public:
    using Record = typename Kind::Record;
    using Data = typename Kind::Data;
    using JsonCell = typename Kind::Cell;
    using JsonData = ToolCells<JsonCell>;

    /// Every record; nothing for an empty action.
    void ForEach(const Engine::Action<std::uint32_t, const std::shared_ptr<Record>&>& func) const;

    std::size_t Count() const { return Kind::Records(m_Data).size(); }

    /// Writes the records to the cache of the map id, numbered from 1 in their order.
    void SaveJson(int mapID) const;

    /// Writes the cache of the map id beside it, for `SaveToolMap` to put in its place; false when nothing
    /// was written.
    bool StageJson(int mapID) const;

    /// Replaces the records with those of the cache of the map id, with the unique ids 1 to n. A cache that
    /// is missing or holds no cell that reads leaves the records as they are. A whole-map save that the
    /// process ended during is settled first (`SettleToolMap`).
    void LoadJson(int mapID);

    std::string DataFilename() const override { return std::string(Kind::File); }
    void ParseData(std::string_view content) override;
    std::string PackData() override;
    void Clear() override { Kind::Records(m_Data).clear(); }
    void First() override {}
    Data& GetData() override { return m_Data; }
    void SetData(Data) override { FileDatabase::RefuseSetData(Kind::Store); }

protected:
    /// Checks the record and stores the caller's object; the unique id source moves past its id.
    bool Add(std::shared_ptr<Record> record);
    void Remove(std::uint32_t uniqueID);
    bool TryGet(std::uint32_t uniqueID, std::shared_ptr<Record>& record) const;

    /// The stored record of the id, or null after logging `invalid` (for id 0) or the nonexistent message.
    Record* Find(std::uint32_t uniqueID, std::string_view invalid);

    Data m_Data;

private:
    JsonData Cells() const;
};

struct ToolBuildingKind
{
    using Record = ToolBuildingRecord;
    using Cell = ToolBuildingCell;
    struct Data
    {
        ToolRecords<Record> buildings;
    };

    static constexpr std::string_view Store = "ToolBuildingDatabase";
    static constexpr std::string_view Noun = "building";
    static constexpr std::string_view File = "ToolBuildingArchive.txt";
    static constexpr std::string_view Prefix = "Building:";
    static constexpr std::string_view CachePrefix = "BM";
    static constexpr std::string_view ParseNull = "Building parse content is null!";
    static constexpr std::string_view TooShort =
        "The length of the tool building content parsing is too short: ";
    static constexpr std::size_t Items = 12;

    static ToolRecords<Record>& Records(Data& data) { return data.buildings; }
    static const ToolRecords<Record>& Records(const Data& data) { return data.buildings; }
    static bool IsValid(const Record& record) { return record.buildingID >= 1 && record.buildingLevel >= 1; }
    static std::string ToText(const Record& record);
    /// False when an item does not read or a value is out of range.
    static bool Parse(class ArchiveItems& items, Record& record);
    static Cell ToCell(const Record& record);
    static bool FromCell(const Cell& cell, Record& record);
};

struct ToolBlockKind
{
    using Record = ToolBlockRecord;
    using Cell = ToolBlockCell;
    struct Data
    {
        ToolRecords<Record> blocks;
    };

    static constexpr std::string_view Store = "ToolSceneDatabase";
    static constexpr std::string_view Noun = "block";
    static constexpr std::string_view File = "ToolSceneArchive.txt";
    static constexpr std::string_view Prefix = "Block:";
    static constexpr std::string_view CachePrefix = "SM";
    static constexpr std::string_view ParseNull = "Block parse content is null!";
    static constexpr std::string_view TooShort =
        "The length of the tool block content parsing is too short: ";
    static constexpr std::size_t Items = 12;

    static ToolRecords<Record>& Records(Data& data) { return data.blocks; }
    static const ToolRecords<Record>& Records(const Data& data) { return data.blocks; }
    static bool IsValid(const Record& record) { return record.blockID >= 1; }
    static std::string ToText(const Record& record);
    static bool Parse(class ArchiveItems& items, Record& record);
    static Cell ToCell(const Record& record);
    static bool FromCell(const Cell& cell, Record& record);
};

struct ToolMineKind
{
    using Record = ToolMineRecord;
    using Cell = ToolMineCell;
    struct Data
    {
        ToolRecords<Record> mines;
    };

    static constexpr std::string_view Store = "ToolMineDatabase";
    static constexpr std::string_view Noun = "mine";
    static constexpr std::string_view File = "ToolMineArchive.txt";
    static constexpr std::string_view Prefix = "Mines:";
    static constexpr std::string_view CachePrefix = "MO";
    static constexpr std::string_view ParseNull = "Mine parse content is null!";
    static constexpr std::string_view TooShort = "The length of the tool mine content parsing is too short: ";
    static constexpr std::size_t Items = 5;

    static ToolRecords<Record>& Records(Data& data) { return data.mines; }
    static const ToolRecords<Record>& Records(const Data& data) { return data.mines; }
    static bool IsValid(const Record& record) { return record.mineID >= 1; }
    static std::string ToText(const Record& record);
    static bool Parse(class ArchiveItems& items, Record& record);
    static Cell ToCell(const Record& record);
    static bool FromCell(const Cell& cell, Record& record);
};

/// The buildings of the map being edited.
class ToolBuildingDatabase final : public ToolMapDatabase<ToolBuildingDatabase, ToolBuildingKind>
{
public:
    using Building = ToolBuildingRecord;

    bool AddBuilding(std::shared_ptr<Building> building) { return Add(std::move(building)); }
    void RemoveBuilding(std::uint32_t uniqueID) { Remove(uniqueID); }
    bool TryGetBuilding(std::uint32_t uniqueID, std::shared_ptr<Building>& building) const
    {
        return TryGet(uniqueID, building);
    }

    void UpdateBuildingPos(std::uint32_t uniqueID, const Engine::Vector2Int& gridPos);
    /// These two save the archive at once.
    void UpdateGarrisonSlotA(std::uint32_t uniqueID, const GarrisonSlot& slot);
    void UpdateGarrisonSlotB(std::uint32_t uniqueID, const GarrisonSlot& slot);
};

/// The scene blocks of the map being edited.
class ToolSceneDatabase final : public ToolMapDatabase<ToolSceneDatabase, ToolBlockKind>
{
public:
    using Block = ToolBlockRecord;

    bool AddBlock(std::shared_ptr<Block> block) { return Add(std::move(block)); }
    void RemoveBlock(std::uint32_t uniqueID) { Remove(uniqueID); }
    bool TryGetBlock(std::uint32_t uniqueID, std::shared_ptr<Block>& block) const
    {
        return TryGet(uniqueID, block);
    }

    void UpdateBlockPos(std::uint32_t uniqueID, const Engine::Vector2Int& gridPos);
    void UpdateBlockStatic(std::uint32_t uniqueID, float posY);
    void UpdateBlockOscillation(std::uint32_t uniqueID, float speed, float radius,
                                const Engine::Vector3& direction);
    void UpdateBlockFlicker(std::uint32_t uniqueID, float prepareTime, float backTime, float recoverTime);
};

/// The mines of the map being edited.
class ToolMineDatabase final : public ToolMapDatabase<ToolMineDatabase, ToolMineKind>
{
public:
    using Mine = ToolMineRecord;

    bool AddMine(std::shared_ptr<Mine> mine) { return Add(std::move(mine)); }
    void RemoveMine(std::uint32_t uniqueID) { Remove(uniqueID); }
    bool TryGetMine(std::uint32_t uniqueID, std::shared_ptr<Mine>& mine) const
    {
        return TryGet(uniqueID, mine);
    }

    void UpdateMinePos(std::uint32_t uniqueID, const Engine::Vector2Int& gridPos);
    void UpdateMineY(std::uint32_t uniqueID, float posY);
};

/// Saves the caches of all three stores for a map id as one step: whenever the process ends, a later load
/// reads the whole map of the earlier save or the whole map of this one. False, with an error logged, when
/// the save did not happen; the caches are then as they were.
bool SaveToolMap(int mapID, const ToolBuildingDatabase& buildings, const ToolSceneDatabase& blocks,
                 const ToolMineDatabase& mines);

/// Completes the whole-map save of the map id that the process ended during once it was committed, and
/// otherwise drops what it had written. Loads and single saves of a cache do this first.
void SettleToolMap(int mapID);

extern template class ToolMapDatabase<ToolBuildingDatabase, ToolBuildingKind>;
extern template class ToolMapDatabase<ToolSceneDatabase, ToolBlockKind>;
extern template class ToolMapDatabase<ToolMineDatabase, ToolMineKind>;

} // namespace Orvane
