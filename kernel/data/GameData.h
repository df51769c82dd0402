#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/Component.h"
#include "kernel/core/runtime/Singleton.h"
#include "kernel/core/runtime/TypeUtils.h"
#include "kernel/data/xml/XmlRows.h"

#include <optional>
#include <thread>

namespace Orvane::inline Data
{

class IDataLoader
{
public:
    virtual ~IDataLoader() = default;

    /// A new `dicType`, which maps ids to `dataType`, with the rows of the table `key`.
    virtual Engine::Value LoadData(std::string_view key, const Engine::Type& dicType,
                                   const Engine::Type& dataType) = 0;
};

/// Base of the rows of XML tables.
class GameDataBase
{
public:
    virtual ~GameDataBase() = default;

    int id = 0;

    /// Replaces the map of this row's class by what `loader` reads. A class without a `filename` is left
    /// alone.
    void LoadTable(IDataLoader& loader) const
    {
        if (TableName())
            StoreTable(ReadTable(loader));
    }

    /// The `filename` of this row's class; nothing for a class without one.
    virtual std::optional<std::string_view> TableName() const { return std::nullopt; }

    /// The map of this row's class as `loader` reads it, without storing it.
    virtual Engine::Value ReadTable(IDataLoader& /*loader*/) const { return {}; }

    /// Makes `map`, as `ReadTable` gives it, the map of this row's class.
    virtual void StoreTable(const Engine::Value& /*map*/) const {}

protected:
    /// Loads by address and logs how long that took.
    static Engine::Value GetDataMap(std::string_view filename, const Engine::Type& dicType,
                                    const Engine::Type& dataType);

    ORVANE_TYPE(GameDataBase, void, id)
};

/// Base of a class `T` whose objects are the rows of the XML table that its static text `filename` names. The
/// columns go to its declared members of the same names.
template <class T>
class GameData : public GameDataBase
{
public:
    using Map = Engine::OrderedMap<int, T>;

    /// Blocks to load the table at the first use. Null only for an empty `filename`.
    static std::shared_ptr<Map> DataMap()
    {
        FillData();
        return Stored();
    }

    static void SetDataMap(std::shared_ptr<Map> map) { Stored() = std::move(map); }

    static void FillData()
    {
        if (Stored())
            return;
        if constexpr (requires { T::filename; })
            SetDataMap(
                GetDataMap(T::filename, Engine::TypeOf<Map>(), Engine::TypeOf<T>()).template Share<Map>());
        else
            SetDataMap(std::make_shared<Map>());
    }

    /// The next use loads the table again.
    static void ClearData()
    {
        if (const std::shared_ptr<Map> map = std::exchange(Stored(), nullptr))
            map->clear();
    }

    std::optional<std::string_view> TableName() const final
    {
        if constexpr (requires { T::filename; })
            return std::string_view(T::filename);
        else
            return std::nullopt;
    }

    Engine::Value ReadTable([[maybe_unused]] IDataLoader& loader) const final
    {
        if constexpr (requires { T::filename; })
            return loader.LoadData(T::filename, Engine::TypeOf<Map>(), Engine::TypeOf<T>());
        else
            return {};
    }

    void StoreTable([[maybe_unused]] const Engine::Value& map) const final
    {
        if constexpr (requires { T::filename; })
            SetDataMap(map.template Share<Map>());
    }

private:
    struct Slot
    {
        std::shared_ptr<Map> map;
    };

    static std::shared_ptr<Map>& Stored() { return ProcessWide<Slot>().map; }

    ORVANE_TYPE(GameData, GameDataBase)
};

/// Loads many `GameData` classes in one pass.
class DataController
{
public:
    DataController() = delete;

    using Types = std::vector<const Engine::Type*>;

    /// Takes how many tables are done, and how many there are.
    using Progress = Engine::Action<int, int>;

    /// Lists the classes of `Orvane::Data` in the library of `TAssembly` that derive from `TBase` or from
    /// `genericType`. False when there are none.
    template <class TAssembly, class TBase>
    static bool FindDataTypes(const GenericType& genericType, const Types& ignore, Types& result)
    {
        return FindDataTypes(Engine::TypeOf<TAssembly>().library, Engine::TypeOf<TBase>(), genericType,
                             ignore, result);
    }

    static void LoadDataSync(IDataLoader& loader, const Types& types, bool mainThread = true);

    /// One table a frame, and `finished` a frame after the last. `loader` must outlive that.
    static void LoadDataAsync(Engine::Ref<Engine::Component> host, IDataLoader& loader, Types types,
                              Progress progress, Engine::Action<> finished);

private:
    friend class GameDataController;

    /// A failure of the scan is logged and gives false.
    static bool FindDataTypes(std::string_view library, const Engine::Type& base,
                              const GenericType& genericType, const Types& ignore, Types& result);
};

/// Reads XML tables. A column that does not convert is logged and ends its table; the rows before it stay.
class GameDataController final : public Singleton<GameDataController>, public IDataLoader
{
public:
    ~GameDataController() override;

    /// Loads the default tables, one a frame.
    static void Initialize(Engine::Ref<Engine::Component> host, DataController::Progress progress,
                           Engine::Action<> finished);

    /// Loads the other table classes of `Orvane::Data` in the library of `TAssembly`, one a frame. Neither
    /// callback runs when there is none.
    template <class TAssembly = GameDataController>
    static void LoadSecond(Engine::Ref<Engine::Component> host, const DataController::Progress& progress,
                           const Engine::Action<>& finished)
    {
        LoadSecondOf(Engine::TypeOf<TAssembly>().library, host, progress, finished);
    }

    /// Loads the same tables in the background. Their texts are read from the content at once, since the
    /// content is served on the main thread only; a thread of its own turns them into maps, and a later frame
    /// stores the maps and then calls `finished`, also when there was no table. Until then the tables keep
    /// what they held. A call while that thread runs waits for it first.
    template <class TAssembly = GameDataController>
    static void InitThread(const Engine::Action<>& finished = {})
    {
        InitThreadOf(Engine::TypeOf<TAssembly>().library, finished);
    }

    /// From the address `key` + ".xml". No value for an empty key.
    Engine::Value LoadData(std::string_view key, const Engine::Type& dicType,
                           const Engine::Type& dataType) override;

    template <class T>
    std::shared_ptr<Engine::OrderedMap<int, T>> LoadAddressData(std::string_view key)
    {
        return Load<T>(key, true);
    }

    /// From the folder "Data/Xml/" of the mode's resources.
    template <class T>
    std::shared_ptr<Engine::OrderedMap<int, T>> LoadModeData(std::string_view filename)
    {
        return Load<T>(filename, false);
    }

private:
    template <class T, class Map = Engine::OrderedMap<int, T>>
    static std::shared_ptr<Map> Load(std::string_view name, bool addressable)
    {
        return LoadXmlData(name, Engine::TypeOf<Map>(), Engine::TypeOf<T>(), addressable)
            .template Share<Map>();
    }

    class TextLoader;

    static Engine::Value LoadXmlData(std::string_view name, const Engine::Type& dicType,
                                     const Engine::Type& dataType, bool addressable);

    /// The map of the rows that `read` gives, logging what goes wrong with `location`.
    static Engine::Value MapOfRows(std::string_view location, const Engine::Type& dicType,
                                   const Engine::Type& dataType,
                                   const std::function<bool(XmlRows<int>& rows)>& read);

    static void LoadSecondOf(std::string_view library, Engine::Ref<Engine::Component> host,
                             const DataController::Progress& progress, const Engine::Action<>& finished);
    static void InitThreadOf(std::string_view library, const Engine::Action<>& finished);

    /// The tables that `LoadSecond` and `InitThread` load.
    DataController::Types FindSecondTypes(std::string_view library) const;

    /// The thread's work: the maps of `types` from the texts that `loader` holds.
    static std::vector<Engine::Value> LoadThread(TextLoader& loader, const DataController::Types& types);

    DataController::Types m_DefaultData;
    std::jthread m_Thread;

    ORVANE_TYPE(GameDataController, void)
};

} // namespace Orvane::inline Data
