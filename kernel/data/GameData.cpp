#include "kernel/data/GameData.h"

#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimeWatcher.h"
#include "kernel/data/xml/XmlAddressParser.h"

namespace Orvane::inline Data
{

using namespace Engine;

namespace
{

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

void LoadTable(IDataLoader& loader, const Engine::Type* type)
{
    if (const auto prototype = type ? type->Create<GameDataBase>() : nullptr)
        prototype->LoadTable(loader);
}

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
            const bool isInNamespace =
                type->fullName == fmt::format("{}.{}", SystemConfig::NAMESPACE_DATA, type->name);
            const bool isTable =
                (*type != base && type->Is(base)) || TypeUtils::InheritsFromGenericType(type, genericType);
            return !isInNamespace || !isTable || std::ranges::count(ignore, type) > 0;
        });
    }
    catch (const std::exception& error)
    {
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
    if (!host)
        return;
    if (!types.empty())
    {
        host->StartRoutine(LoadInSteps(&loader, std::move(types), std::move(progress), std::move(finished)));
        return;
    }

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

Engine::Value GameDataController::LoadXmlData(std::string_view name, const Type& dicType,
                                              const Type& dataType, bool addressable)
{
    if (name.empty())
        return {};

    const std::string folder =
        addressable ? "" : SystemConfig::ModeResFolder() + SystemConfig::DATA_XML_FOLDER;
    const std::string location = fmt::format("{}{}{}", folder, name, SystemConfig::DATA_XML_EXTENSION);
    Value map;
    try
    {
        map = Value::Default(dicType);
        XmlRows<int> rows;
        if (addressable ? XmlAddressParser::FillAddressMap(location, rows)
                        : XmlAddressParser::FillModeMap(location, rows))
            FillMap(map.Pointer(), dataType, rows);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Load xml {0} exception: {1}", location, error.what());
    }
    return map;
}

} // namespace Orvane::inline Data
