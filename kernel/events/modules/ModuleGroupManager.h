#pragma once

#include "engine/base/Lifetime.h"
#include "kernel/events/modules/ModuleGroup.h"

namespace Orvane
{

/// The module that creates every declared group and module, drives those modules, and then the current group.
/// "ModuleEvent.ChangeGroup", raised with `&TypeOf<Group>()`, changes the group like `ChangeGroup`.
class ModuleGroupManager : public ModuleBase, public Engine::Mortal
{
public:
    int Priority() const override { return mc_Priority; }

    /// No group is current until the first change.
    void Initialize() override;

    void Release() override;
    void Update() override;
    void FixedUpdate() override;

    /// Exits the current group and enters the one of exactly that class. An undeclared class logs an error.
    template <class T>
    void ChangeGroup()
    {
        ChangeGroup(&Engine::TypeOf<T>());
    }

    std::shared_ptr<ModuleGroupBase> GetCurrentGroup() const { return m_CurrentGroup; }

    ORVANE_TYPE(ModuleGroupManager, ModuleBase)

private:
    static constexpr int mc_Priority = 10;

    void ChangeGroup(const Engine::Type* groupType);
    void OnChangeGroup(const Engine::Type* groupType) { ChangeGroup(groupType); }

    std::shared_ptr<ModuleGroupBase> m_CurrentGroup;
    std::vector<std::shared_ptr<ModuleGroupBase>> m_Groups;
    ModuleList<GroupModuleBase> m_Modules;
};

} // namespace Orvane
