#pragma once

#include "engine/base/Type.h"
#include "kernel/core/runtime/Singleton.h"

#include <unordered_map>

namespace Orvane
{

/// A shared strategy that is registered under a type, as a rule its own class.
class TypeBehaviorBase
{
public:
    virtual ~TypeBehaviorBase() = default;

    /// Called once it has been registered.
    virtual void Initialize() {}

    /// Called once it has been unregistered, but not when its factory is cleared.
    virtual void Exit() {}
};

template <class... Args>
class TypeBehavior : public TypeBehaviorBase
{
public:
    virtual void Trigger(Args... args) = 0;
};

/// The part of a `TypeBehaviorFactory` that is the same for every list of arguments.
class TypeBehaviorTable
{
public:
    /// Does nothing for a null or unknown key.
    void Unregister(const Engine::Type* key);

    void Clear();

protected:
    void Add(const Engine::Type* key, std::shared_ptr<TypeBehaviorBase> behavior);
    std::shared_ptr<TypeBehaviorBase> Find(const Engine::Type& key) const;
    static void ReportInvalid(std::string_view verb, const Engine::Type& key);

private:
    std::unordered_map<const Engine::Type*, std::shared_ptr<TypeBehaviorBase>> m_Behaviors;
};

/// Holds at most one behaviour for each type. It takes no lock and catches no exception.
template <std::derived_from<TypeBehaviorBase> B>
class TypeBehaviorFactory : public Singleton<TypeBehaviorFactory<B>>, public TypeBehaviorTable
{
public:
    /// A key that is taken logs an error and keeps its behaviour. A null key or behaviour is ignored.
    void Register(const Engine::Type* key, std::shared_ptr<B> behavior) { Add(key, std::move(behavior)); }

    template <std::derived_from<B> T>
    void Register(std::shared_ptr<B> behavior)
    {
        Add(&Engine::TypeOf<T>(), std::move(behavior));
    }

    using TypeBehaviorTable::Unregister;

    template <class T>
    void Unregister()
    {
        Unregister(&Engine::TypeOf<T>());
    }

    /// Logs an error and gives null unless a `T` is stored under `T`.
    template <class T>
    std::shared_ptr<T> Get() const
    {
        auto behavior = std::dynamic_pointer_cast<T>(Find(Engine::TypeOf<T>()));
        if (!behavior)
            ReportInvalid("get", Engine::TypeOf<T>());
        return behavior;
    }

    /// Logs an error for a missing key, but not for a stored behaviour that is no `T`.
    template <class T>
    bool TryGet(std::shared_ptr<T>& behavior) const
    {
        const std::shared_ptr<TypeBehaviorBase> stored = Find(Engine::TypeOf<T>());
        if (!stored)
            ReportInvalid("try get", Engine::TypeOf<T>());
        behavior = std::dynamic_pointer_cast<T>(stored);
        return behavior != nullptr;
    }
};

/// Triggers the behaviours of `Factory`, and of no other, by class.
template <class... Args>
class TypeBehaviorManager
{
public:
    using Base = TypeBehavior<Args...>;
    using Factory = TypeBehaviorFactory<Base>;

    template <std::derived_from<Base> T>
    static void Trigger(Args... args)
    {
        std::shared_ptr<T> behavior;
        Trigger<T>(std::forward<Args>(args)..., behavior);
    }

    /// Also hands out the behaviour, and tells whether there was one.
    template <std::derived_from<Base> T>
    static bool Trigger(Args... args, std::shared_ptr<T>& behavior)
    {
        if (!Factory::Instance().TryGet(behavior))
            return false;
        const std::shared_ptr<Base> held = behavior;
        held->Trigger(std::forward<Args>(args)...);
        return true;
    }
};

} // namespace Orvane
