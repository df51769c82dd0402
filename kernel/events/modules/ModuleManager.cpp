/*
 * Keeps the application's modules in one process-wide list, sorted as they are created. `Get` adds
 * a module on its first request, and the walks then drive the list from front to back.
 * `Initialize` reaches the modules that are in the list when its walk starts.
 */
#include "kernel/events/modules/ModuleManager.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/modules/ModuleUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    ModuleList<ModuleBase> modules;
};

ModuleList<ModuleBase>& Modules()
{
    return Immortal<State>().modules;
}

} // namespace

void ModuleManager::Initialize()
{
    Modules().Walk(&IModule::Initialize);
}

void ModuleManager::Update()
{
    Modules().Walk(&IModule::Update);
}

void ModuleManager::FixedUpdate()
{
    Modules().Walk(&IModule::FixedUpdate);
}

void ModuleManager::Exit()
{
    Modules().ReleaseAll();
}

std::shared_ptr<ModuleBase> ModuleManager::Get(const Type& type)
{
    auto& modules = Modules().Items();
    if (auto existing = ModuleUtils::FindExact(modules, type))
        return existing;

    std::shared_ptr<ModuleBase> created = type.Create<ModuleBase>();
    if (!created)
    {
        LogManager::FormatError("ModuleManager create module failure: {0}", type.fullName);
        return nullptr;
    }

    // The new module goes in front of the first one with a lower priority. Into 10, 5, 0 a new 5
    // is put between 5 and 0, which keeps equals in order of creation.
    const auto ranksLower = [&](const auto& module) { return module->Priority() < created->Priority(); };
    modules.insert(std::ranges::find_if(modules, ranksLower), created);
    LogManager::FormatInfo("ModuleManager create module finish: {0}", type.fullName);
    return created;
}

} // namespace Orvane
