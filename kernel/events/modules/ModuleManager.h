#pragma once

#include "kernel/events/modules/Module.h"

namespace Orvane
{

/// The application's modules: one of each class, driven by falling priority and then in order of creation.
/// Main thread only. A module's exception ends the walk and reaches the caller.
class ModuleManager
{
public:
    ModuleManager() = delete;

    /// Creates the module at the first request, without initialising it. Null if it cannot be created.
    template <std::derived_from<ModuleBase> T>
    static std::shared_ptr<T> Get()
    {
        return std::static_pointer_cast<T>(Get(Engine::TypeOf<T>()));
    }

    template <std::derived_from<ModuleBase> T>
    static bool TryGet(std::shared_ptr<T>& module)
    {
        module = Get<T>();
        return module != nullptr;
    }

    static void Initialize();
    static void Update();
    static void FixedUpdate();

    /// Releases the modules, in the same order as the other walks, and drops them.
    static void Exit();

private:
    static std::shared_ptr<ModuleBase> Get(const Engine::Type& type);
};

} // namespace Orvane
