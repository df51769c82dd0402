#pragma once

#include "engine/base/Type.h"
#include "engine/ecs/SystemGroup.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"

namespace Orvane
{

/// Fills and empties a system group of any kind.
class ISystemGroupLoader
{
public:
    virtual ~ISystemGroupLoader() = default;

    virtual void AddSystem() = 0;
    virtual void RemoveSystem() = 0;
};

/// The base of the game's groups, which create and destroy their own members. A concrete group has an
/// `ORVANE_TYPE`, so that the world makes it, and states its place in its constructor; the features register
/// its members from their own folders (see `GroupRun`).
class SystemGroupBase : public Engine::SystemGroup, public ISystemGroupLoader
{
public:
    /// Creates the members that the features registered for this group, in their order.
    void AddSystem() override;

    /// Removes the same members in the same order, not in reverse, and those that it only removes.
    void RemoveSystem() override;

    /// Creates the system unless it exists; it joins the group that its class names. A member list names only
    /// systems of its own group, so one that names another is logged as an error, and stays in its own.
    template <std::derived_from<Engine::System> T>
    T& Add()
    {
        T& system = GetWorld().GetOrCreateSystem<T>();
        if (system.Group() != this)
            ReportForeignMember(system);
        return system;
    }

    /// Destroys the system if it exists, but only while the world manager is initialised.
    template <std::derived_from<Engine::System> T>
    void Remove()
    {
        if (T* const system = EntityWorldManager::TryGetSystem<T>())
            system->GetWorld().DestroySystem(*system);
    }

    /// The same for a managed member.
    template <std::derived_from<Engine::System> T>
    T& AddManaged()
    {
        return Add<T>();
    }

    template <std::derived_from<Engine::System> T>
    void RemoveManaged()
    {
        Remove<T>();
    }

protected:
    SystemGroupBase() = default;

    ORVANE_TYPE(SystemGroupBase, Engine::System)

private:
    void ReportForeignMember(const Engine::System& system) const;
};

/// Fills itself as soon as it is created.
class AutoSystemGroup : public SystemGroupBase
{
protected:
    AutoSystemGroup() = default;

    void OnCreate() override { AddSystem(); }

    ORVANE_TYPE(AutoSystemGroup, SystemGroupBase)
};

/// Is filled only by an explicit call.
class ManualSystemGroup : public SystemGroupBase
{
protected:
    ManualSystemGroup() = default;

    ORVANE_TYPE(ManualSystemGroup, SystemGroupBase)
};

/// Is filled and emptied with its mode, through `SystemGroupManager`.
class RegistSystemGroup : public SystemGroupBase
{
public:
    virtual SystemGroupManager::Classify GetClassify() const { return SystemGroupManager::Classify::Unknown; }

protected:
    RegistSystemGroup() = default;

    void OnCreate() override;
    void OnDestroy() override;

    ORVANE_TYPE(RegistSystemGroup, SystemGroupBase)
};

/// Short forms for a group's managed members, which a feature's registration unit goes through.
class SystemGroupExtensions
{
public:
    SystemGroupExtensions() = delete;

    template <std::derived_from<Engine::System> T>
    static T& Add(SystemGroupBase& group)
    {
        return group.AddManaged<T>();
    }

    template <std::derived_from<Engine::System> T>
    static void Remove(SystemGroupBase& group)
    {
        group.RemoveManaged<T>();
    }
};

} // namespace Orvane
