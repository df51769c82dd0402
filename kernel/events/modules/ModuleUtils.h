#pragma once

#include "kernel/core/runtime/TypeUtils.h"
#include "kernel/events/modules/ModuleGroup.h"

namespace Orvane
{

/// Fills lists with new objects of the declared classes, in the order of `TypeUtils::FindModules`.
class ModuleUtils
{
public:
    ModuleUtils() = delete;

    template <std::derived_from<ModuleGroupBase> T>
    static void FillModuleGroups(std::vector<std::shared_ptr<T>>& groups)
    {
        for (const ModuleInfo& info : TypeUtils::FindModules<T, RegisterModuleGroupAttribute>())
            groups.push_back(info.moduleType->Create<T>());
    }

    /// A group passes an attribute class of its own for `A` to get its own modules.
    template <std::derived_from<GroupModuleBase> T, class A = RegisterModuleAttribute>
    static void FillModules(std::vector<std::shared_ptr<T>>& modules)
    {
        for (const ModuleInfo& info : TypeUtils::FindModules<T, A>())
            modules.emplace_back(info.moduleType->Create<T>())->SetPriority(info.priority);
    }

    /// The first module whose class is exactly `T`, or null.
    template <class T, class Base>
    static std::shared_ptr<T> GetModule(const std::vector<std::shared_ptr<Base>>& modules)
    {
        return std::static_pointer_cast<T>(FindExact(modules, Engine::TypeOf<T>()));
    }

    template <class T, class Base>
    static bool TryGetModule(const std::vector<std::shared_ptr<Base>>& modules, std::shared_ptr<T>& module)
    {
        module = GetModule<T>(modules);
        return module != nullptr;
    }

    template <class Base>
    static std::shared_ptr<Base> FindExact(const std::vector<std::shared_ptr<Base>>& objects,
                                           const Engine::Type& type)
    {
        const auto found = std::ranges::find_if(objects, [&](const auto& object) {
            return object && Engine::TypeRegistry::Find(typeid(*object)) == &type;
        });
        return found != objects.end() ? *found : nullptr;
    }
};

} // namespace Orvane
