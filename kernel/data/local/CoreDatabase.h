#pragma once

#include "kernel/data/local/LocalDatabase.h"

namespace Orvane
{

/// Owns one store of each class, on the main thread. A store is created and initialised when it is first
/// named, also before `Initialize`, and lives until `Unregister` or `Exit`.
class CoreDatabase
{
public:
    CoreDatabase() = delete;

    /// From now on "SystemEvent.FirstGame" saves the stores that exist.
    static void Initialize();

    /// Saves and drops every store.
    static void Exit();
    static void SaveAll(bool exit);

    /// The store is taken as it is, without being loaded. A second one of its class is refused.
    template <std::derived_from<IDatabase> Database>
    static void Register(std::shared_ptr<Database> database)
    {
        Add(Engine::TypeOf<Database>(), std::move(database));
    }

    template <std::derived_from<IDatabase> Database>
    static void Unregister()
    {
        Remove(Engine::TypeOf<Database>());
    }

    template <std::derived_from<IDatabase> Database>
    static Database& Get()
    {
        const auto create = []() -> std::shared_ptr<IDatabase> { return std::make_shared<Database>(); };
        return static_cast<Database&>(GetDatabase(Engine::TypeOf<Database>(), create));
    }

    template <class Database>
    static void Perch()
    {
        Get<Database>();
    }

    template <class Database>
    static bool Load()
    {
        return Get<Database>().Load();
    }

    template <class Database>
    static void Save()
    {
        Get<Database>().Save();
    }

    template <class Database>
    static void Clear()
    {
        Get<Database>().Clear();
    }

    template <class Database, class Record = typename Database::Data>
    static Record& GetData()
    {
        return Get<Database>().GetData();
    }

    template <class Database, class Record = typename Database::Data>
    static void SetData(Record data)
    {
        Get<Database>().SetData(std::move(data));
    }

private:
    static IDatabase& GetDatabase(const Engine::Type& type, std::shared_ptr<IDatabase> (*create)());
    static void Add(const Engine::Type& type, std::shared_ptr<IDatabase> database);
    static void Remove(const Engine::Type& type);
};

} // namespace Orvane
