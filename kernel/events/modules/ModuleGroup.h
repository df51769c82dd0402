#pragma once

#include "kernel/events/modules/ModuleList.h"

namespace Orvane
{

/// One of several sets of modules, of which one at a time is current.
class IModuleGroup
{
public:
    virtual ~IModuleGroup() = default;

    virtual void Enter() = 0;
    virtual void Exit() = 0;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
};

/// A subclass fills and initialises `Modules` when it is entered; leaving releases and drops them.
class ModuleGroupBase : public IModuleGroup
{
public:
    using GroupModules = ModuleList<GroupModuleBase>::Modules;

    GroupModules& Modules() { return m_Modules.Items(); }

    void Enter() override {}
    void Exit() override { m_Modules.ReleaseAll(); }
    void Update() override { m_Modules.Walk(&IModule::Update); }
    void FixedUpdate() override { m_Modules.Walk(&IModule::FixedUpdate); }

    /// For the subclasses' own use.
    virtual GroupModules* GetSubmodules() { return nullptr; }

    ORVANE_TYPE(ModuleGroupBase, void)

private:
    ModuleList<GroupModuleBase> m_Modules;
};

} // namespace Orvane
