#pragma once

#include "engine/base/Lifetime.h"

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace Orvane::Engine
{

template <class... Args>
class Action;

template <class... Args>
class Event;

/// What all delegates have in common, whatever their signature: emptiness, liveness and equality.
class ActionBase
{
public:
    explicit operator bool() const { return m_Target != nullptr; }

    /// False for an empty delegate, and for one whose `Mortal` target is gone.
    bool IsAlive() const { return m_Target && (m_Target->life.ID() == 0 || m_Target->life.IsAlive()); }

    bool operator==(const ActionBase& other) const;
    bool operator==(std::nullptr_t) const { return !m_Target; }

protected:
    /// Room for the largest kind of function pointer, a pointer to a member function.
    using FunctionBits = std::array<std::byte, sizeof(void (ActionBase::*)())>;

    struct Target
    {
        const void* object = nullptr;
        FunctionBits function{}; ///< All zero for a lambda, which is equal only to itself.
        LifeToken life;
    };

    template <class Function>
    static FunctionBits BitsOf(Function function)
    {
        FunctionBits bits{};
        std::memcpy(bits.data(), &function, sizeof function);
        return bits;
    }

    /// Not a template, so that a lambda costs little to compile.
    void Own(Target* target, void (*destroy)(Target*));

    std::shared_ptr<Target> m_Target;

    template <class...>
    friend class Action;
};

/// The one delegate type: a function, a method with its object, or a lambda.
///
///     button.onClick.Add({this, &Shop::Buy});
///     button.onClick.Remove({this, &Shop::Buy});
///
/// Delegates are equal by target and function; a lambda is equal to copies of the delegate that holds it.
/// Calling an empty delegate, or one bound to an `Object` that is gone, does nothing.
template <class... Args>
class Action : public ActionBase
{
public:
    Action() = default;
    Action(std::nullptr_t) {}

    template <class Function>
    requires(!std::same_as<Function, Action> && std::invocable<Function&, Args...>) Action(Function function)
    {
        Target identity;
        if constexpr (std::is_pointer_v<Function> || std::derived_from<Function, ActionBase>)
        {
            if (!function)
                return;
        }
        if constexpr (std::is_pointer_v<Function>)
            identity.function = BitsOf(function);
        Bind(identity, std::move(function));
    }

    /// An object that is no `Mortal` must outlive the calls.
    template <class T, class Class, class Method>
    requires std::invocable<Method Class::*, T*, Args...> Action(T* object, Method Class::*method)
    {
        BindMethod(object, object, method);
    }

    /// Keeps the object alive. Equal to a delegate that names it by plain pointer.
    template <class T, class Class, class Method>
    requires std::invocable<Method Class::*, T*, Args...> Action(std::shared_ptr<T> object,
                                                                 Method Class::*method)
    {
        BindMethod(object.get(), object, method);
    }

    /// A lambda that is called only while `owner` lives, and may therefore use it.
    template <class Function>
    requires(!std::is_member_pointer_v<Function> && std::invocable<Function&, Args...>)
        Action(const Mortal* owner, Function function)
    {
        if (owner)
            Bind({.life = owner->Life()}, std::move(function));
    }

    /// The callee may reassign or destroy this delegate.
    void operator()(Args... args) const { Call(ActionBase(*this), std::forward<Args>(args)...); }

    /// The cheaper call, for a caller that itself keeps this delegate unchanged until it returns.
    void CallHeld(Args... args) const { Call(*this, std::forward<Args>(args)...); }

private:
    friend class Event<Args...>;

    static void Call(const ActionBase& action, Args... args)
    {
        if (!action.IsAlive())
            return;
        auto& callable = static_cast<Callable&>(*action.m_Target);
        callable.invoke(callable, std::forward<Args>(args)...);
    }

    struct Callable : Target
    {
        void (*invoke)(Callable&, Args&&...);
    };

    template <class Function>
    struct Holder : Callable
    {
        Holder(const Target& identity, Function&& held) : Callable{identity, &Invoke}, body(std::move(held))
        {
        }

        static void Invoke(Callable& self, Args&&... args)
        {
            static_cast<void>(static_cast<Holder&>(self).body(std::forward<Args>(args)...));
        }

        static void Destroy(Target* self) { delete static_cast<Holder*>(self); }

        Function body;
    };

    template <class Function>
    void Bind(const Target& identity, Function function)
    {
        Own(new Holder<Function>(identity, static_cast<Function&&>(function)), &Holder<Function>::Destroy);
    }

    template <class T, class Pointer, class Class, class Method>
    void BindMethod(T* object, Pointer pointer, Method Class::*method)
    {
        if (!object || !method)
            return;
        Bind(
            {static_cast<const Class*>(object), BitsOf(method), LifeOf(object)},
            [pointer, method](Args&&... args) { std::invoke(method, pointer, std::forward<Args>(args)...); });
    }
};

template <class Result, class... Args>
Action(Result (*)(Args...)) -> Action<Args...>;

template <class Pointer, class Result, class Class, class... Args>
Action(Pointer, Result (Class::*)(Args...)) -> Action<Args...>;

template <class Pointer, class Result, class Class, class... Args>
Action(Pointer, Result (Class::*)(Args...) const) -> Action<Args...>;

} // namespace Orvane::Engine
