/*
 * Converts the editor's buildings, blocks and mines between records, archive text and JSON cache
 * cells, and keeps each kind in a table by unique id. The Kind structs do the conversion, and the
 * ToolMapDatabase templates do the storing, parsing, packing and cache work for whichever Kind
 * they get. ParseData and PackData handle the archive; LoadJson, SaveJson and StageJson handle the
 * cache of a map id. SaveToolMap stages all three caches, writes a commit index and lets
 * SettleToolMap move them into place. Every cache load or save settles the map first, so files
 * left by an interrupted save are never mixed with newer ones.
 */
#include "game/tool/ToolArchives.h"

#include "engine/base/Text.h"
#include "game/ground/buildings/GarrisonSlots.h"
#include "game/tool/ArchiveItems.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonNodes.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

// The form for cache cells, such as "(4, -5)". The archive text writes the same cell as "4,-5".
std::string CellText(const Vector2Int& cell)
{
    return fmt::format("({}, {})", cell.x, cell.y);
}

/// Archive records hold floats in the shortest form that reads back to the same value.
std::string FloatText(float value)
{
    return fmt::format("{}", value);
}

// Cache cells get their floats straight from JSON, so FromCell makes the check that
// ArchiveItems::Float makes for archive records.
bool Finite(std::initializer_list<float> values)
{
    return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
}

// A whole-map save writes each store's cache beside it first ("Json/BM7.pending.json"), then the index
// "Json/Map7.commit", which commits the save, and then moves the pending files into place. The index goes
// last.
constexpr std::string_view mc_PendingMark = ".pending";
// SettleToolMap and SaveToolMap walk this list. A store whose prefix is absent would have its
// pending file neither moved into place nor removed.
constexpr std::array<std::string_view, 3> mc_CachePrefixes = {
    ToolBuildingKind::CachePrefix, ToolBlockKind::CachePrefix, ToolMineKind::CachePrefix};

std::string CacheName(std::string_view prefix, int mapID)
{
    return fmt::format("{}{}", prefix, mapID);
}

std::filesystem::path CacheFile(std::string_view name)
{
    return JsonUtils::CacheFolder() + std::string(name) + SystemConfig::DATA_JSON_EXTENSION;
}

// StageJson passes the same name, "BM7.pending" for map 7, to SaveCache and then looks for the
// file here, so both must build it alike.
std::filesystem::path PendingFile(std::string_view prefix, int mapID)
{
    return CacheFile(CacheName(prefix, mapID) + std::string(mc_PendingMark));
}

// Only the existence of this file is ever tested; the names written into it are not read back
// here.
std::filesystem::path CommitFile(int mapID)
{
    return JsonUtils::CacheFolder() + fmt::format("Map{}.commit", mapID);
}

template <class Cell>
Cell Numbered(int number)
{
    Cell cell;
    cell.id = number;
    cell.key = std::to_string(number);
    cell.title = cell.key;
    return cell;
}

} // namespace

// The order of the fields must match the indices in Parse. The cell's two numbers are joined by a
// comma and so count as one item, which makes 12 items, the value of Items.
std::string ToolBuildingKind::ToText(const Record& record)
{
    return fmt::format("{}_{}_{}_{},{}_{}_{}_{}_{}_{}_{}_{}_{}", record.uniqueID, record.buildingID,
                       record.buildingLevel, record.gridPos.x, record.gridPos.y, record.slotAType,
                       record.slotAID, record.slotALevel, record.slotANumber, record.slotBType,
                       record.slotBID, record.slotBLevel, record.slotBNumber);
}

// Reads into a local record, so that the caller's record stays unchanged when any item is bad. The
// bad flag gathers over all reads and is checked once.
bool ToolBuildingKind::Parse(ArchiveItems& items, Record& record)
{
    Record read;
    read.uniqueID = items.UInt(0);
    read.buildingID = items.Int(1);
    read.buildingLevel = items.Int(2);
    read.gridPos = items.Cell(3);
    read.slotAType = items.Int(4);
    read.slotAID = items.Int(5);
    read.slotALevel = items.Int(6);
    read.slotANumber = items.Int(7);
    read.slotBType = items.Int(8);
    read.slotBID = items.Int(9);
    read.slotBLevel = items.Int(10);
    read.slotBNumber = items.Int(11);
    if (items.IsBad() || read.buildingLevel < 1)
        return false;
    record = read;
    return true;
}

ToolBuildingCell ToolBuildingKind::ToCell(const Record& record)
{
    // The id, key and title stay blank here, because only Cells knows the position of the record
    // in the table.
    ToolBuildingCell cell{.id = 0,
                          .key = {},
                          .title = {},
                          .buildingID = record.buildingID,
                          .buildingLevel = record.buildingLevel,
                          .gridPos = CellText(record.gridPos)};
    CopyGarrisonSlots(record, cell);
    return cell;
}

// Leaves uniqueID alone, since LoadJson has already set it from the cell's position. A false
// return can come after part of the record was written, so the caller must drop the record.
bool ToolBuildingKind::FromCell(const Cell& cell, Record& record)
{
    if (cell.buildingLevel < 1 || !ArchiveItems::ReadCell(cell.gridPos, record.gridPos))
        return false;
    record.buildingID = cell.buildingID;
    record.buildingLevel = cell.buildingLevel;
    CopyGarrisonSlots(cell, record);
    return true;
}

// The direction's three parts are joined by commas into the single item 8, which keeps the count
// at 12. The floats read back exactly, unlike the direction in the cache cell.
std::string ToolBlockKind::ToText(const Record& record)
{
    const Vector3& direction = record.oscillatingDirection;
    return fmt::format("{}_{}_{}_{},{}_{}_{}_{}_{}_{},{},{}_{}_{}_{}", record.uniqueID, record.blockID,
                       static_cast<int>(record.blockType), record.gridPos.x, record.gridPos.y,
                       FloatText(record.positionY), record.minimapID, FloatText(record.oscillatingSpeed),
                       FloatText(record.oscillatingRadius), FloatText(direction.x), FloatText(direction.y),
                       FloatText(direction.z), FloatText(record.prepareTime), FloatText(record.backTime),
                       FloatText(record.recoverTime));
}

bool ToolBlockKind::Parse(ArchiveItems& items, Record& record)
{
    Record read;
    read.uniqueID = items.UInt(0);
    read.blockID = items.Int(1);
    read.blockType = static_cast<SceneBlockType>(items.Int(2));
    read.gridPos = items.Cell(3);
    read.positionY = items.Float(4);
    read.minimapID = items.Int(5);
    read.oscillatingSpeed = items.Float(6);
    read.oscillatingRadius = items.Float(7);
    read.oscillatingDirection = items.Direction(8);
    read.prepareTime = items.Float(9);
    read.backTime = items.Float(10);
    read.recoverTime = items.Float(11);
    if (items.IsBad())
        return false;
    record = read;
    return true;
}

ToolBlockCell ToolBlockKind::ToCell(const Record& record)
{
    const Vector3& direction = record.oscillatingDirection;
    // The direction is rounded to two decimals, so a part of 0.333 comes back from the cache as
    // 0.33. The other floats are passed on as numbers.
    return {.id = 0,
            .key = {},
            .title = {},
            .blockID = record.blockID,
            .blockType = record.blockType,
            .gridPos = CellText(record.gridPos),
            .positionY = record.positionY,
            .minimapID = record.minimapID,
            .oscillatingSpeed = record.oscillatingSpeed,
            .oscillatingRadius = record.oscillatingRadius,
            .oscillatingDirection =
                fmt::format("({:.2f}, {:.2f}, {:.2f})", direction.x, direction.y, direction.z),
            .prepareTime = record.prepareTime,
            .backTime = record.backTime,
            .recoverTime = record.recoverTime};
}

bool ToolBlockKind::FromCell(const Cell& cell, Record& record)
{
    // All checks come before the plain copies. The two text readers fill their field of the record
    // as they pass, so a later failure leaves the record half filled, and LoadJson then discards
    // it.
    if (!ArchiveItems::ReadCell(cell.gridPos, record.gridPos) ||
        !ArchiveItems::ReadDirection(cell.oscillatingDirection, record.oscillatingDirection) ||
        !Finite({cell.positionY, cell.oscillatingSpeed, cell.oscillatingRadius, cell.prepareTime,
                 cell.backTime, cell.recoverTime}))
        return false;
    record.blockID = cell.blockID;
    record.blockType = cell.blockType;
    record.positionY = cell.positionY;
    record.minimapID = cell.minimapID;
    record.oscillatingSpeed = cell.oscillatingSpeed;
    record.oscillatingRadius = cell.oscillatingRadius;
    record.prepareTime = cell.prepareTime;
    record.backTime = cell.backTime;
    record.recoverTime = cell.recoverTime;
    return true;
}

// Five items, with the cell as one of them: mine 4 with id 1 at cell (2, 3), height 0 and minimap
// id -1 gives "1_4_2,3_0_-1".
std::string ToolMineKind::ToText(const Record& record)
{
    return fmt::format("{}_{}_{},{}_{}_{}", record.uniqueID, record.mineID, record.gridPos.x,
                       record.gridPos.y, FloatText(record.positionY), record.minimapID);
}

bool ToolMineKind::Parse(ArchiveItems& items, Record& record)
{
    Record read;
    read.uniqueID = items.UInt(0);
    read.mineID = items.Int(1);
    read.gridPos = items.Cell(2);
    read.positionY = items.Float(3);
    read.minimapID = items.Int(4);
    if (items.IsBad())
        return false;
    record = read;
    return true;
}

ToolMineCell ToolMineKind::ToCell(const Record& record)
{
    return {.id = 0,
            .key = {},
            .title = {},
            .mineID = record.mineID,
            .gridPos = CellText(record.gridPos),
            .positionY = record.positionY,
            .minimapID = record.minimapID};
}

bool ToolMineKind::FromCell(const Cell& cell, Record& record)
{
    if (!ArchiveItems::ReadCell(cell.gridPos, record.gridPos) || !Finite({cell.positionY}))
        return false;
    record.mineID = cell.mineID;
    record.positionY = cell.positionY;
    record.minimapID = cell.minimapID;
    return true;
}

// The copied table shares the record objects. Changes that the action makes to a record reach the
// store, and a record that it removes stays alive until the loop ends.
template <class Database, class Kind>
void ToolMapDatabase<Database, Kind>::ForEach(
    const Action<std::uint32_t, const std::shared_ptr<Record>&>& func) const
{
    if (!func)
        return;
    // A copy, so that the action may change the table.
    for (const auto& [uniqueID, record] : ToolRecords<Record>(Kind::Records(m_Data)))
        func(uniqueID, record);
}

// Rejects a null record, id 0, a record that the Kind finds invalid and an id already in the
// table; the record stored earlier then stays.
template <class Database, class Kind>
bool ToolMapDatabase<Database, Kind>::Add(std::shared_ptr<Record> record)
{
    if (!record || record->uniqueID == 0 || !Kind::IsValid(*record))
    {
        LogManager::FormatError("{0} add {1} parameter is invalid!", Kind::Store, Kind::Noun);
        return false;
    }
    ToolRecords<Record>& records = Kind::Records(m_Data);
    // The id is taken out first, because `record` is null once it has been moved into the table.
    const std::uint32_t uniqueID = record->uniqueID;
    if (records.contains(uniqueID))
    {
        LogManager::FormatError("{0} add an existing {1}: {2}", Kind::Store, Kind::Noun, uniqueID);
        return false;
    }
    records.emplace(uniqueID, std::move(record));
    UniqueIdentifyManager::Refresh(uniqueID);
    return true;
}

template <class Database, class Kind>
void ToolMapDatabase<Database, Kind>::Remove(std::uint32_t uniqueID)
{
    if (uniqueID != 0)
        Kind::Records(m_Data).erase(uniqueID);
}

// On a miss or for id 0 the output is set to null, so a pointer the caller held in it before is
// released.
template <class Database, class Kind>
bool ToolMapDatabase<Database, Kind>::TryGet(std::uint32_t uniqueID, std::shared_ptr<Record>& record) const
{
    const ToolRecords<Record>& records = Kind::Records(m_Data);
    const auto found = uniqueID != 0 ? records.find(uniqueID) : records.end();
    record = found != records.end() ? found->second : nullptr;
    return record != nullptr;
}

// The table owns the record behind the returned pointer. The pointer must not be kept past a
// removal, a clear or a load, since the local shared pointer ends with this call.
template <class Database, class Kind>
typename Kind::Record* ToolMapDatabase<Database, Kind>::Find(std::uint32_t uniqueID, std::string_view invalid)
{
    if (uniqueID == 0)
    {
        LogManager::Error(fmt::format("{}{}", invalid, uniqueID));
        return nullptr;
    }
    std::shared_ptr<Record> record;
    if (!TryGet(uniqueID, record))
        LogManager::FormatError("{0} update a nonexistent {1}: {2}", Kind::Store, Kind::Noun, uniqueID);
    return record.get();
}

// Finds the line that starts with the Kind's prefix and rebuilds the table from it. Other lines
// are passed over, and content with no such line leaves the table as it is. One bad record is
// logged and skipped without losing the rest.
template <class Database, class Kind>
void ToolMapDatabase<Database, Kind>::ParseData(std::string_view content)
{
    for (const std::string& line : Split(content, '\n'))
    {
        std::string_view text = Trim(line);
        if (!text.starts_with(Kind::Prefix))
            continue;
        ToolRecords<Record>& records = Kind::Records(m_Data);
        // Clearing happens for each matching line, so if there are several, the last one decides
        // the content.
        records.clear();
        text.remove_prefix(Kind::Prefix.size());
        for (const std::string& recordText : StringConverter::ParseList(Trim(text), ';'))
        {
            ArchiveItems items(recordText);
            // Checked before Parse, so that a short record gets its own message. Extra items pass,
            // as Parse reads by fixed index and ignores what follows.
            if (items.Count() < Kind::Items)
            {
                LogManager::Error(fmt::format("{}{}", Kind::TooShort, items.Count()));
                continue;
            }
            auto record = std::make_shared<Record>();
            if (!Kind::Parse(items, *record))
            {
                LogManager::FormatError("{0} skips a record that does not read: {1}", Kind::Store,
                                        recordText);
                continue;
            }
            if (record->uniqueID == 0)
                continue;
            if (records.contains(record->uniqueID))
                LogManager::FormatError("{0} repeated add {1}: {2}", Kind::Store, Kind::Noun,
                                        record->uniqueID);
            else
            {
                // The pointer is copied and not moved, because the id is read from `record` again
                // below.
                records.emplace(record->uniqueID, record);
                LogManager::FormatInfo("{0} add {1}: {2}", Kind::Store, Kind::Noun, recordText);
            }
            // Runs for a repeated id as well; only ids that were skipped above do not reach the id
            // source.
            UniqueIdentifyManager::Refresh(record->uniqueID);
        }
    }
}

// Writes what ParseData reads: the prefix, then the records with ";" between them and none at the
// end. An empty table gives the prefix alone, which ParseData takes as a reason to clear the
// table.
template <class Database, class Kind>
std::string ToolMapDatabase<Database, Kind>::PackData()
{
    constexpr std::size_t initialCapacity = 4096;
    std::string text;
    text.reserve(initialCapacity);
    text += Kind::Prefix;
    bool first = true;
    for (const auto& [uniqueID, record] : Kind::Records(m_Data))
    {
        if (!first)
            text += ';';
        text += Kind::ToText(*record);
        first = false;
    }
    return text;
}

// The cells carry their position and not the unique id. Records with ids 5 and 9 are written as 1
// and 2, and LoadJson gives them the ids 1 and 2.
template <class Database, class Kind>
typename ToolMapDatabase<Database, Kind>::JsonData ToolMapDatabase<Database, Kind>::Cells() const
{
    JsonData data;
    int number = 0;
    for (const auto& [uniqueID, record] : Kind::Records(m_Data))
    {
        JsonCell cell = Kind::ToCell(*record);
        const JsonCell numbered = Numbered<JsonCell>(++number);
        cell.id = numbered.id;
        cell.key = numbered.key;
        cell.title = numbered.title;
        data.cells.push_back(std::move(cell));
    }
    return data;
}

template <class Database, class Kind>
void ToolMapDatabase<Database, Kind>::SaveJson(int mapID) const
{
    if (mapID < 1)
    {
        LogManager::Error("Save json file map id is invalid: " + std::to_string(mapID));
        return;
    }
    // A whole-map save that the process left unfinished goes first, so that it cannot replace this one later.
    SettleToolMap(mapID);
    JsonUtils::SaveCache(CacheName(Kind::CachePrefix, mapID), Cells());
}

// Success is judged by whether the pending file exists afterwards. SaveToolMap settles the map
// before staging, which clears away the pending files of an earlier save.
template <class Database, class Kind>
bool ToolMapDatabase<Database, Kind>::StageJson(int mapID) const
{
    JsonUtils::SaveCache(CacheName(Kind::CachePrefix, mapID) + std::string(mc_PendingMark), Cells());
    std::error_code error;
    return std::filesystem::exists(PendingFile(Kind::CachePrefix, mapID), error);
}

// Collects the records in a separate table and replaces the stored one only at the end, when at
// least one cell was read. A failure at any point before that leaves the current map untouched.
template <class Database, class Kind>
void ToolMapDatabase<Database, Kind>::LoadJson(int mapID)
{
    if (mapID < 1)
    {
        LogManager::Error("Load json file map id is invalid: " + std::to_string(mapID));
        return;
    }
    SettleToolMap(mapID);
    const std::string path = CacheFile(CacheName(Kind::CachePrefix, mapID)).string();
    // A missing cache and an empty one are treated alike: the load ends without an error message.
    const std::string text = FileUtils::FileExists(path) ? FileUtils::LoadFileText(path) : std::string();
    if (text.empty())
        return;

    Json cells;
    try
    {
        cells = ParseJson(text, path);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("{0} cache cannot be read: {1}", Kind::Store, error.what());
        return;
    }
    if (!cells.is_array())
    {
        LogManager::FormatError("{0} cache holds no list of cells: {1}", Kind::Store, path);
        return;
    }

    ToolRecords<Record> read;
    for (std::size_t position = 0; position < cells.size(); ++position)
    {
        auto record = std::make_shared<Record>();
        // The id follows the position even when cells are skipped. If the second of three cells
        // does not read, the records get the ids 1 and 3.
        record->uniqueID = static_cast<std::uint32_t>(position + 1);
        bool isRead = false;
        try
        {
            isRead = Kind::FromCell(JsonNodes::To<JsonCell>(cells[position]), *record);
        }
        catch (const std::exception&)
        {
            // A cell whose JSON does not convert throws, and is handled like one that FromCell
            // refuses: it costs that cell and not the whole cache.
            isRead = false;
        }
        if (!isRead)
        {
            LogManager::FormatError("{0} skips a cache cell that does not read: {1}", Kind::Store, position);
            continue;
        }
        read.emplace(record->uniqueID, std::move(record));
    }
    if (read.empty())
        return;
    Kind::Records(m_Data) = std::move(read);
    // The id source must learn of the loaded ids, or it could hand out one that is already in the
    // table.
    for (const auto& [uniqueID, record] : Kind::Records(m_Data))
        UniqueIdentifyManager::Refresh(uniqueID);
}

// The commit index decides the direction: with it, pending files replace the caches; without it,
// they are deleted. Repeating the call does no harm. If the process ended after BM7 was moved but
// before SM7 and MO7, the next call finds no pending BM7, passes over it and moves the other two.
void SettleToolMap(int mapID)
{
    namespace fs = std::filesystem;
    // The overloads that take an error code are used throughout, so a failed file operation is
    // logged and does not throw out of a load or save.
    std::error_code error;
    const fs::path commit = CommitFile(mapID);
    const bool committed = fs::exists(commit, error);
    bool settled = true;
    for (const std::string_view prefix : mc_CachePrefixes)
    {
        const fs::path pending = PendingFile(prefix, mapID);
        if (!fs::exists(pending, error))
            continue;
        if (committed)
            fs::rename(pending, CacheFile(CacheName(prefix, mapID)), error);
        else
            fs::remove(pending, error);
        // The loop goes on after a failure, so one blocked file does not hold up the others.
        if (error)
        {
            settled = false;
            LogManager::FormatError("The tool map cache {0} cannot be settled: {1}", pending.string(),
                                    error.message());
        }
    }
    // Until every pending file of a committed save is in place, the index stays, and the next load goes on.
    if (committed && settled && !fs::remove(commit, error))
        LogManager::FormatError("The tool map index {0} cannot be removed: {1}", commit.string(),
                                error.message());
}

// The order matters: settle what is left over, stage all three caches, write the index, then move
// the files. Until the index exists, the old caches have not been touched; from then on, the new
// ones win.
bool SaveToolMap(int mapID, const ToolBuildingDatabase& buildings, const ToolSceneDatabase& blocks,
                 const ToolMineDatabase& mines)
{
    if (mapID < 1)
    {
        LogManager::Error("Save json file map id is invalid: " + std::to_string(mapID));
        return false;
    }
    SettleToolMap(mapID);
    std::string names;
    for (const std::string_view prefix : mc_CachePrefixes)
        names += CacheName(prefix, mapID) + SystemConfig::DATA_JSON_EXTENSION + "\n";
    // Evaluation stops at the first failure, so the index is written only after all three pending
    // files exist.
    if (!buildings.StageJson(mapID) || !blocks.StageJson(mapID) || !mines.StageJson(mapID) ||
        !FileUtils::SaveText(CommitFile(mapID).string(), names))
    {
        LogManager::FormatError("Map {0} is not saved; its caches stay as they were", mapID);
        // With no index present, this removes whichever files were staged before the failure.
        SettleToolMap(mapID);
        return false;
    }
    // The save already counts as done here. If a move fails, the index remains and a later settle
    // completes it, so the result is still true.
    SettleToolMap(mapID);
    return true;
}

// The member functions of the template are defined in this source file only, so the three stores
// must be instantiated here to match the extern declarations in the header. A new store needs a
// line in both places.
template class ToolMapDatabase<ToolBuildingDatabase, ToolBuildingKind>;
template class ToolMapDatabase<ToolSceneDatabase, ToolBlockKind>;
template class ToolMapDatabase<ToolMineDatabase, ToolMineKind>;

// Changes the record in memory only. Unlike the garrison updates, it does not call Save.
void ToolBuildingDatabase::UpdateBuildingPos(std::uint32_t uniqueID, const Vector2Int& gridPos)
{
    if (Building* const building =
            Find(uniqueID, "ToolBuildingDatabase update building pos parameter is invalid: "))
        building->gridPos = gridPos;
}

void ToolBuildingDatabase::UpdateGarrisonSlotA(std::uint32_t uniqueID, const GarrisonSlot& slot)
{
    Building* const building =
        Find(uniqueID, "ToolBuildingDatabase update building garrison slotA parameter is invalid: ");
    // Find has already logged the reason, and nothing is saved when no record changed.
    if (!building)
        return;
    slot.IntoSlotA(*building);
    Save();
}

void ToolBuildingDatabase::UpdateGarrisonSlotB(std::uint32_t uniqueID, const GarrisonSlot& slot)
{
    Building* const building =
        Find(uniqueID, "ToolBuildingDatabase update building garrison slotB parameter is invalid: ");
    if (!building)
        return;
    // Only the four slot B fields are overwritten; slot A keeps its values.
    slot.IntoSlotB(*building);
    Save();
}

void ToolSceneDatabase::UpdateBlockPos(std::uint32_t uniqueID, const Vector2Int& gridPos)
{
    if (Block* const block = Find(uniqueID, "ToolSceneDatabase update block pos parameter is invalid: "))
        block->gridPos = gridPos;
}

// Sets the type along with the height. The oscillation and flicker values stay in the record,
// ready for a switch back.
void ToolSceneDatabase::UpdateBlockStatic(std::uint32_t uniqueID, float posY)
{
    if (Block* const block = Find(uniqueID, "ToolSceneDatabase update block parameter is invalid: "))
    {
        block->blockType = SceneBlockType::Static;
        block->positionY = posY;
    }
}

// Also turns the block into an oscillating one, whatever its type was, and leaves its height and
// flicker times as they are.
void ToolSceneDatabase::UpdateBlockOscillation(std::uint32_t uniqueID, float speed, float radius,
                                               const Vector3& direction)
{
    if (Block* const block = Find(uniqueID, "ToolSceneDatabase update block parameter is invalid: "))
    {
        block->oscillatingSpeed = speed;
        block->oscillatingRadius = radius;
        block->oscillatingDirection = direction;
        block->blockType = SceneBlockType::Oscillation;
    }
}

// Works like the oscillation update, with the three times in place of speed, radius and direction.
void ToolSceneDatabase::UpdateBlockFlicker(std::uint32_t uniqueID, float prepareTime, float backTime,
                                           float recoverTime)
{
    if (Block* const block = Find(uniqueID, "ToolSceneDatabase update block parameter is invalid: "))
    {
        block->prepareTime = prepareTime;
        block->backTime = backTime;
        block->recoverTime = recoverTime;
        block->blockType = SceneBlockType::Flicker;
    }
}

void ToolMineDatabase::UpdateMinePos(std::uint32_t uniqueID, const Vector2Int& gridPos)
{
    if (Mine* const mine = Find(uniqueID, "ToolMineDatabase update mine pos parameter is invalid: "))
        mine->gridPos = gridPos;
}

// Changes only the height in memory; the cell is set through UpdateMinePos, and neither of them
// saves.
void ToolMineDatabase::UpdateMineY(std::uint32_t uniqueID, float posY)
{
    if (Mine* const mine = Find(uniqueID, "ToolMineDatabase update mine parameter is invalid: "))
        mine->positionY = posY;
}

} // namespace Orvane
