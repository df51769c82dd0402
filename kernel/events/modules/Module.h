#pragma once

#include "kernel/core/runtime/LibraryAttributes.h"

namespace Orvane
{

/// A long-lived piece of the application that is driven together with its peers.
class IModule
{
public:
    virtual ~IModule() = default;

    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
};

/// A module of `ModuleManager`.
class ModuleBase : public IModule
{
public:
    /// Higher priorities are driven first. The framework's own modules choose theirs.
    virtual int Priority() const { return 0; }

    void Update() override {}
    void FixedUpdate() override {}

    ORVANE_TYPE(ModuleBase, void)
};

/// A module of `ModuleGroupManager` or of one group.
class GroupModuleBase : public IModule
{
public:
    /// Set from the declaration when the module is created.
    int Priority() const { return m_Priority; }
    void SetPriority(int priority) { m_Priority = priority; }

    void Update() override {}
    void FixedUpdate() override {}

    ORVANE_TYPE(GroupModuleBase, void)

private:
    int m_Priority = 0;
};

/// Declares a module that `ModuleGroupManager` drives whichever group is current:
/// `ORVANE_LIBRARY_ATTRIBUTE(RegisterModuleAttribute(&TypeOf<Chat>(), 5))`.
class RegisterModuleAttribute : public Inspector::ModuleAttribute
{
public:
    using ModuleAttribute::ModuleAttribute;
};

/// Declares a group that `ModuleGroupManager` can change to.
class RegisterModuleGroupAttribute : public Inspector::ModuleAttribute
{
public:
    explicit RegisterModuleGroupAttribute(const Engine::Type* moduleType) : ModuleAttribute(moduleType, 0) {}
};

} // namespace Orvane
