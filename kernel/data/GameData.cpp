/*
 * Turns XML tables into maps from id to row object and stores each map with its row class. A
 * default-made row object, the prototype, stands for its class, so that virtual calls reach the
 * right table. It passes the map and row types to an `IDataLoader`, and `MapOfRows` builds the map
 * through `FillMap` and `FillRow`. Tables load one a frame in a routine, or in a background pass
 * that reads the texts on the main thread, converts them on `m_Thread` and goes back to the main
 * thread to store the maps.
 */
#include "kernel/data/GameData.h"

#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/core/time/TimeWatcher.h"
#include "kernel/data/xml/XmlAddressParser.h"

#include <map>

namespace Orvane::inline Data
{

using namespace Engine;

namespace
{

// The id comes from the key of the row, whatever the case of the member's name. A member without a
// column keeps the value it was created with, and a failed conversion leaves by exception to
// `MapOfRows`.
void FillRow(Engine::TypedPointer row, int id, const XmlColumns& columns)
{
    for (const Member& member : row.type->members)
    {
        if (EqualsIgnoreCase(member.name, "id"))
            member.Set(row, id);
        else if (const auto column = columns.find(member.name); column != columns.end())
            member.Set(row, XmlValues::Read(column->second, member.type()));
    }
}

// Works on type descriptions alone, so the element type is checked before rows are written through
// untyped addresses. The iterator moves on once per callback, which pairs each new map entry with
// the next parsed row.
void FillMap(Engine::TypedPointer map, const Type& dataType, const XmlRows<int>& rows)
{
    if (map.type->kind != TypeKind::Map || map.type->element() != dataType)
        throw ConversionError(map.type->name + " is no map of " + dataType.name);

    auto row = rows.begin();
    map.type->fill(map.address, rows.size(), [&](TypedPointer key, TypedPointer element) {
        Assign(TypedPointer::To(row->first), key);
        FillRow(element, row->first, row->second);
        ++row;
    });
}

// The object is made only to reach the virtual `LoadTable` of its class. A null type, or one that
// gives no `GameDataBase`, is skipped.
void LoadTable(IDataLoader& loader, const Engine::Type* type)
{
    if (const auto prototype = type ? type->Create<GameDataBase>() : nullptr)
        prototype->LoadTable(loader);
}

// `types` and the callbacks are taken by value, because they must live in the routine across
// frames; the loader is only pointed to. With three tables, `progress` gets (1,3), (2,3) and (3,3)
// in successive frames, and `finished` runs in the frame after.
Engine::Routine LoadInSteps(IDataLoader* loader, DataController::Types types,
                            DataController::Progress progress, Action<> finished)
{
    const int count = static_cast<int>(types.size());
    int done = 0;
    for (const Type* type : types)
    {
        LoadTable(*loader, type);
        if (progress)
            progress(++done, count);
        co_await NextFrame{};
    }
    if (finished)
        finished();
}

} // namespace

// The time logged covers both reading the XML and building the map.
Engine::Value GameDataBase::GetDataMap(std::string_view filename, const Type& dicType, const Type& dataType)
{
    TimeWatcher watcher;
    watcher.Begin();
    Value map = GameDataController::Instance().LoadData(filename, dicType, dataType);
    watcher.End();
    watcher.Log(dataType.fullName);
    return map;
}

bool DataController::FindDataTypes(std::string_view library, const Engine::Type& base,
                                   const GenericType& genericType, const Types& ignore, Types& result)
{
    result.clear();
    try
    {
        result = Engine::TypeRegistry::TypesOf(library);
        std::erase_if(result, [&](const Engine::Type* type) {
            // The full name must be exactly the namespace, a dot and the short name, so a class in
            // a deeper namespace is left out.
            const bool isInNamespace =
                type->fullName == fmt::format("{}.{}", SystemConfig::NAMESPACE_DATA, type->name);
            // `base` itself is no table, hence the inequality; a class counts through either
            // `base` or the generic type.
            const bool isTable =
                (*type != base && type->Is(base)) || TypeUtils::InheritsFromGenericType(type, genericType);
            return !isInNamespace || !isTable || std::ranges::count(ignore, type) > 0;
        });
    }
    catch (const std::exception& error)
    {
        // Drops a list that may be only partly filtered, so that the caller never loads from it.
        result.clear();
        LogManager::Error(std::string("DataController find data types exception: ") + error.what());
        return false;
    }
    return !result.empty();
}

void DataController::LoadDataSync(IDataLoader& loader, const Types& types, bool /*mainThread*/)
{
    for (const Engine::Type* type : types)
        LoadTable(loader, type);
}

void DataController::LoadDataAsync(Engine::Ref<Engine::Component> host, IDataLoader& loader, Types types,
                                   Progress progress, Engine::Action<> finished)
{
    // Without a host nothing is loaded and neither callback runs.
    if (!host)
        return;
    if (!types.empty())
    {
        host->StartRoutine(LoadInSteps(&loader, std::move(types), std::move(progress), std::move(finished)));
        return;
    }

    // With no types, both callbacks run inside this call, and (1,1) reports a completed pass
    // rather than 0 of 0.
    if (progress)
        progress(1, 1);
    if (finished)
        finished();
}

void GameDataController::Initialize(Engine::Ref<Engine::Component> host, DataController::Progress progress,
                                    Engine::Action<> finished)
{
    DataController::LoadDataAsync(host, Instance(), Instance().m_DefaultData, std::move(progress),
                                  std::move(finished));
}

Engine::Value GameDataController::LoadData(std::string_view key, const Type& dicType, const Type& dataType)
{
    return LoadXmlData(key, dicType, dataType, true);
}

/// Serves the texts of tables that have been read already, so that any thread may turn them into maps.
class GameDataController::TextLoader final : public IDataLoader
{
public:
    /// On the main thread.
    void Read(std::string_view key)
    {
        // Keyed by the same `Location` that `LoadData` looks up. Content is touched only here, so
        // the later conversion needs just the stored text.
        const std::string location = Location(key);
        m_Texts.emplace(location, XmlDocument(FileUtils::LoadAddressBytes(location)));
    }

    Engine::Value LoadData(std::string_view key, const Type& dicType, const Type& dataType) override
    {
        if (key.empty())
            return {};
        const std::string location = Location(key);
        const auto text = m_Texts.find(location);
        // A text that was never read is passed on as empty, together with the message prefix and
        // the location for the report.
        return MapOfRows(location, dicType, dataType, [&](XmlRows<int>& rows) {
            return XmlAddressParser::FillTextMap(text == m_Texts.end() ? "" : text->second,
                                                 "Addressable asset not exist: ", location, rows);
        });
    }

private:
    static std::string Location(std::string_view key)
    {
        return fmt::format("{}{}", key, SystemConfig::DATA_XML_EXTENSION);
    }

    std::map<std::string, std::string, std::less<>> m_Texts;
};

// Destroying `m_Thread` joins it, so a pass still running is waited for.
GameDataController::~GameDataController() = default;

DataController::Types GameDataController::FindSecondTypes(std::string_view library) const
{
    DataController::Types found;
    // The default tables are the ignore list, which keeps them out of the second pass. The
    // returned flag is not needed, since an empty list says the same.
    DataController::FindDataTypes(library, TypeOf<GameDataBase>(), GenericType::Of<GameData>(), m_DefaultData,
                                  found);
    return found;
}

void GameDataController::LoadSecondOf(std::string_view library, Engine::Ref<Engine::Component> host,
                                      const DataController::Progress& progress,
                                      const Engine::Action<>& finished)
{
    DataController::Types found = Instance().FindSecondTypes(library);
    // The check keeps an empty list from `LoadDataAsync`, which would call both callbacks.
    if (!found.empty())
        DataController::LoadDataAsync(host, Instance(), std::move(found), progress, finished);
}

void GameDataController::InitThreadOf(std::string_view library, const Engine::Action<>& finished)
{
    GameDataController& controller = Instance();
    // Waits for the conversion of an earlier pass; its maps are stored by the callback it has
    // queued, not by this join.
    if (controller.m_Thread.joinable())
        controller.m_Thread.join();

    DataController::Types found = controller.FindSecondTypes(library);
    // Shared ownership keeps the texts alive on the thread after this function returns.
    auto loader = std::make_shared<TextLoader>();
    for (const Type* type : found)
    {
        const auto prototype = type->Create<GameDataBase>();
        if (const auto name = prototype ? prototype->TableName() : std::nullopt)
            loader->Read(*name);
    }
    controller.m_Thread = std::jthread([found = std::move(found), loader, finished] {
        std::vector<Value> maps = LoadThread(*loader, found);
        // `self` is taken on the worker, because inside the callback the current thread is the
        // main one. Storing the maps there keeps the static maps of the row classes from being
        // replaced on the worker.
        MainThreadInvoker::Invoke(
            [found, maps = std::move(maps), finished, self = std::this_thread::get_id()] {
                // The thread has done its work; a later pass may have replaced it already.
                if (std::jthread& thread = Instance().m_Thread; thread.get_id() == self)
                    thread.join();
                for (std::size_t index = 0; index < found.size(); ++index)
                {
                    // `maps[index]` belongs to `found[index]`; the test matches the one in
                    // `LoadThread`, so an entry left without a value is not stored.
                    if (const auto prototype = found[index]->Create<GameDataBase>();
                        prototype && prototype->TableName())
                        prototype->StoreTable(maps[index]);
                }
                if (finished)
                    finished();
            });
    });
}

std::vector<Engine::Value> GameDataController::LoadThread(TextLoader& loader,
                                                          const DataController::Types& types)
{
    // Sized up front so that indexes match `types`: if the second of three classes has no table
    // name, its entry stays without a value and the third keeps its place.
    std::vector<Value> maps(types.size());
    for (std::size_t index = 0; index < types.size(); ++index)
    {
        if (const auto prototype = types[index]->Create<GameDataBase>(); prototype && prototype->TableName())
            maps[index] = prototype->ReadTable(loader);
    }
    return maps;
}

Engine::Value GameDataController::LoadXmlData(std::string_view name, const Type& dicType,
                                              const Type& dataType, bool addressable)
{
    if (name.empty())
        return {};

    // For the name "Grid", the addressable location is "Grid.xml"; otherwise the mode's resource
    // folder and the XML folder go in front.
    const std::string folder =
        addressable ? "" : SystemConfig::ModeResFolder() + SystemConfig::DATA_XML_FOLDER;
    const std::string location = fmt::format("{}{}{}", folder, name, SystemConfig::DATA_XML_EXTENSION);
    return MapOfRows(location, dicType, dataType, [&](XmlRows<int>& rows) {
        return addressable ? XmlAddressParser::FillAddressMap(location, rows)
                           : XmlAddressParser::FillModeMap(location, rows);
    });
}

Engine::Value GameDataController::MapOfRows(std::string_view location, const Type& dicType,
                                            const Type& dataType,
                                            const std::function<bool(XmlRows<int>& rows)>& read)
{
    Value map;
    try
    {
        // Created before reading, so when `read` gives false the result is an empty map rather
        // than no value.
        map = Value::Default(dicType);
        XmlRows<int> rows;
        if (read(rows))
            FillMap(map.Pointer(), dataType, rows);
    }
    catch (const std::exception& error)
    {
        // One bad table does not stop the pass. This matters most on the worker, where an
        // exception that escaped the thread function would end the process. Rows already filled
        // are still returned.
        LogManager::FormatError("Load xml {0} exception: {1}", location, error.what());
    }
    return map;
}

} // namespace Orvane::inline Data
