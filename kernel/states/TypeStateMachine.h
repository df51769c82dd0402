#pragma once

#include "engine/base/Type.h"
#include "kernel/core/log/GenericName.h"
#include "kernel/core/runtime/Singleton.h"
#include "kernel/states/ClassNamedStateSlots.h"
#include "kernel/states/StateSlots.h"
#include "kernel/states/StateTable.h"

namespace Orvane
{

/// The base of every state that is known by a class, as a rule its own.
class TypeStateBase
{
public:
    virtual ~TypeStateBase() = default;

    /// Called once the state is registered.
    virtual void Initialize() {}

    /// Called once the state is unregistered, but not when its factory is cleared.
    virtual void Release() {}

    ORVANE_TYPE(TypeStateBase, void)
};

/// A state of `TypeStateMachine<S, Args...>`, which hands every hook the machine's arguments.
template <class... Args>
class TypeState : public TypeStateBase
{
public:
    virtual void Enter(Args... args) = 0;
    virtual void Exit(Args... args) = 0;
    virtual void Update(Args... args) = 0;
    virtual void FixedUpdate(Args... args) = 0;

    ORVANE_TYPE(TypeState, TypeStateBase)
};

/// The one registry of the states `S` by class. A state is found only under the exact class that it was
/// registered with, and only when it is an instance of the class that is asked for.
template <std::derived_from<TypeStateBase> S>
class TypeStateFactory : public Singleton<TypeStateFactory<S>>, public StateTable<const Engine::Type*, S>
{
public:
    TypeStateFactory() = default;

    /// Stores and initialises the state under `key`. A taken key logs an error and keeps the first state; a
    /// null key or state is ignored.
    void Register(const Engine::Type* key, std::shared_ptr<S> state)
    {
        if (!key || !state)
            return;
        if (!this->Add(key, state))
            return mc_Log.Repeated(key->name);
        state->Initialize();
        mc_Log.Registered(key->name);
    }

    template <class T>
    void Register(std::shared_ptr<S> state)
    {
        Register(&Engine::TypeOf<T>(), std::move(state));
    }

    /// Releases the state stored under `key`; nothing for a null or unknown key.
    void Unregister(const Engine::Type* key)
    {
        if (!key)
            return;
        if (const std::shared_ptr<S> state = this->Take(key))
        {
            state->Release();
            mc_Log.Unregistered(key->name);
        }
    }

    template <class T>
    void Unregister()
    {
        Unregister(&Engine::TypeOf<T>());
    }

    /// Null, after an error, unless a `T` is stored under `T`.
    template <class T>
    std::shared_ptr<T> Get() const
    {
        std::shared_ptr<T> state = std::dynamic_pointer_cast<T>(this->Find(&Engine::TypeOf<T>()));
        if (!state)
            mc_Log.Missing("get an invalid", Engine::TypeOf<T>().name);
        return state;
    }

    /// False unless a `T` is stored under `T`; only a missing key logs an error.
    template <class T>
    bool TryGet(std::shared_ptr<T>& state) const
    {
        const std::shared_ptr<S> stored = this->Find(&Engine::TypeOf<T>());
        if (!stored)
            mc_Log.Missing("try get an invalid", Engine::TypeOf<T>().name);
        state = std::dynamic_pointer_cast<T>(stored);
        return state != nullptr;
    }

    /// Forgets every state; nothing is released or logged.
    void Clear() { this->Forget(); }

private:
    static constexpr StateRegistryLog mc_Log{"TypeStateFactory"};
};

/// The global, previous and current state of a machine of states known by class.
template <std::derived_from<TypeStateBase> S>
class TypeStateMachineBase : public ClassNamedStateSlots<S>
{
public:
    /// Whether the current state is a `T`, or of a class derived from it.
    template <class T>
    bool IsCurrentState() const
    {
        return dynamic_cast<const T*>(this->m_Current.get()) != nullptr;
    }

protected:
    TypeStateMachineBase() = default;

    /// Changes to the state registered under `T`, unless the current state is a `T` already.
    template <std::derived_from<S> T, class Shape, class Exit, class Enter>
    void ChangeToClass(Shape&& shape, Exit&& exit, Enter&& enter)
    {
        if (IsCurrentState<T>())
            return;
        std::shared_ptr<T> state;
        if (TypeStateFactory<S>::Instance().TryGet(state))
            this->ChangeTo(std::move(state), shape, exit, enter);
    }
};

/// Switches between the states of `TypeStateFactory<S>` by class and passes its arguments, unchanged and in
/// order, to every state call. A revert goes back one step only.
///
///     TypeStateMachine<HeroState, float> hero;
///     hero.ChangeState<Running>(speed);
template <class S, class... Args>
requires std::derived_from<S, TypeState<Args...>>
class TypeStateMachine : public TypeStateMachineBase<S>
{
public:
    using Factory = TypeStateFactory<S>;

    template <std::derived_from<S> T>
    void ChangeState(Args... args)
    {
        this->template ChangeToClass<T>(&Shape, Calls::Exit(args...), Calls::Enter(args...));
    }

    void RevertState(Args... args) { this->RevertBack(&Shape, Calls::Exit(args...), Calls::Enter(args...)); }

    void Update(Args... args) { this->TickAll(Calls::Update(args...)); }

    void FixedUpdate(Args... args) { this->TickAll(Calls::FixedUpdate(args...)); }

private:
    static std::string Shape() { return GenericName("TypeStateMachine", sizeof...(Args)); }

    using Calls = StateCalls<S, Args...>;
};

} // namespace Orvane
