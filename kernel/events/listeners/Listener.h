#pragma once

#include "engine/base/Action.h"
#include "kernel/events/listeners/Argument.h"

#include <array>
#include <span>

namespace Orvane
{

/// A delegate of any signature. Callers just pass an `Action`, or `{this, &Class::Method}`.
///
/// Parameters are taken by value or by const reference, and the classes they point at must be complete. A
/// target that is neither an `Object` nor held by `shared_ptr` must outlive every pass that has begun.
class Listener
{
public:
    using Signature = std::span<const ArgumentType* const>;

    Listener(std::nullptr_t) {}

    template <class... Params>
    Listener(const Engine::Action<Params...>& action)
        : Listener(action ? new Typed<Params...>(action) : nullptr, &Typed<Params...>::Call)
    {
    }

    template <class Pointer, class Class, class Method>
    Listener(Pointer object, Method Class::*method) : Listener(Engine::Action(std::move(object), method))
    {
    }

    /// The operations below are only for a listener that tests true.
    explicit operator bool() const { return m_Body != nullptr; }

    const Engine::ActionBase& Delegate() const { return m_Body->Delegate(); }
    Signature Parameters() const { return m_Body->parameters; }

    /// Returns false, and calls nothing, if the arguments do not fit the parameters.
    bool TryCall(Arguments arguments) const
    {
        return arguments.size() == m_Arity && m_Call(*m_Body, arguments.begin());
    }

private:
    struct Body
    {
        explicit Body(Signature signature) : parameters(signature) {}
        virtual ~Body() = default;
        virtual const Engine::ActionBase& Delegate() const = 0;

        Signature parameters;
    };

    /// The listener keeps its body's call and arity itself, so that a call need not read the body to find
    /// them.
    using Call = bool (*)(const Body& body, const Argument* arguments);

    template <class... Params>
    struct Typed final : Body
    {
        explicit Typed(const Engine::Action<Params...>& held) : Body(mc_Parameters), action(held) {}

        const Engine::ActionBase& Delegate() const override { return action; }

        static bool Call(const Body& body, const Argument* arguments)
        {
            return static_cast<const Typed&>(body).Unpack(arguments, std::index_sequence_for<Params...>());
        }

        template <std::size_t... Index>
        bool Unpack([[maybe_unused]] const Argument* arguments, std::index_sequence<Index...>) const
        {
            return CallWith(Parameter<Plain<Params>>(arguments[Index])...);
        }

        bool CallWith(const Parameter<Plain<Params>>&... values) const
        {
            if (!(values && ...))
                return false;
            action.CallHeld(*values...);
            return true;
        }

        static constexpr std::array<const ArgumentType*, sizeof...(Params)> mc_Parameters{
            &ArgumentTypeOf<Plain<Params>>...};

        Engine::Action<Params...> action;
    };

    /// Takes ownership of `body`, which `call` calls.
    Listener(const Body* body, Call call);

    std::shared_ptr<const Body> m_Body;
    Call m_Call = nullptr;
    std::size_t m_Arity = 0;
};

} // namespace Orvane
