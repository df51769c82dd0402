#pragma once

#include "kernel/events/modules/Module.h"

#include <algorithm>

namespace Orvane
{

/// Modules in the order in which they are driven.
///
/// A module may change or release the list from inside a walk: the walk keeps its modules alive, skips those
/// that have been released meanwhile, and leaves new ones to the next. An exception ends the walk.
template <std::derived_from<IModule> M>
class ModuleList
{
public:
    using Modules = std::vector<std::shared_ptr<M>>;

    Modules& Items() { return m_Modules; }

    void Walk(void (IModule::*operation)())
    {
        for (const std::shared_ptr<M>& module : Modules(m_Modules))
        {
            if (IsActive(module))
                (*module.*operation)();
        }
    }

    /// Releases each module once, front to back. All of them can still be looked up until the last is done.
    void ReleaseAll()
    {
        const Modules held = m_Modules;
        for (const std::shared_ptr<M>& module : held)
        {
            if (!IsActive(module))
                continue;
            m_Released.push_back(module);
            module->Release();
        }
        m_Modules.clear();
        m_Released.clear();
    }

private:
    bool IsActive(const std::shared_ptr<M>& module) const
    {
        return std::ranges::count(m_Modules, module) > 0 && std::ranges::count(m_Released, module) == 0;
    }

    Modules m_Modules;
    Modules m_Released;
};

} // namespace Orvane
