/*
 * Keeps one store for each type in a process-wide registry and drives their life cycle.
 * GetDatabase creates a store on first use, SaveAll and the FirstGame listener walk the stores
 * that exist, and Exit saves them before it empties the registry.
 */
#include "kernel/data/local/CoreDatabase.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using Registry = OrderedMap<const Type*, std::shared_ptr<IDatabase>>;

struct State
{
    Registry databases;
};

Registry& Databases()
{
    return Immortal<State>().databases;
}

/// A store that throws must not cost the others their save.
void ForEachDatabase(const Action<IDatabase&>& step)
{
    // Iterates over a copy whose shared pointers keep the stores alive, so a step may add or
    // remove stores meanwhile.
    for (const auto& entry : Registry(Databases()))
        RunGuarded(step, *entry.second);
}

void FirstDatabase()
{
    ForEachDatabase([](IDatabase& database) {
        database.First();
        database.Save();
    });
}

} // namespace

void CoreDatabase::Initialize()
{
    EventDispatcher::AddEventListener(Events::SystemEvent::FirstGame, Action<>(&FirstDatabase));
}

void CoreDatabase::Exit()
{
    EventDispatcher::RemoveEventListener(Events::SystemEvent::FirstGame, Action<>(&FirstDatabase));
    SaveAll(true);
    Databases().clear();
}

void CoreDatabase::SaveAll(bool exit)
{
    ForEachDatabase([exit](IDatabase& database) {
        database.Save();
        if (exit)
            database.Exit();
    });
}

IDatabase& CoreDatabase::GetDatabase(const Type& type, std::shared_ptr<IDatabase> (*create)())
{
    if (!Databases().contains(&type))
    {
        const std::shared_ptr<IDatabase> database = create();
        RunGuarded([&] { database->Initialize(); });
        // If Initialize has registered a store of this type itself, that one stays and is what the
        // line below returns.
        Databases().try_emplace(&type, database);
    }
    return *Databases()[&type];
}

void CoreDatabase::Add(const Type& type, std::shared_ptr<IDatabase> database)
{
    if (database && !Databases().try_emplace(&type, database).second)
        LogManager::Error("Duplicate registration database: " + type.fullName);
}

void CoreDatabase::Remove(const Type& type)
{
    if (!Databases().contains(&type))
        return;

    // This pointer keeps the store alive through its Exit, even if the registry lets go of it.
    // Unlike SaveAll(true), this path does not call Save first.
    const std::shared_ptr<IDatabase> database = Databases()[&type];
    database->Exit();
    Databases().erase(&type);
}

} // namespace Orvane
