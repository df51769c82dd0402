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
        : Listener(action ? new Typed<Params...>(action) : nullptr)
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
        return arguments.size() == Parameters().size() && m_Body->TryCall(arguments.begin());
    }

private:
    struct Body
    {
        explicit Body(Signature signature) : parameters(signature) {}
        virtual ~Body() = default;
        virtual const Engine::ActionBase& Delegate() const = 0;
        virtual bool TryCall(const Argument* arguments) const = 0;

        Signature parameters;
    };

    template <class... Params>
    struct Typed final : Body
    {
        explicit Typed(const Engine::Action<Params...>& held) : Body(mc_Parameters), action(held) {}

        const Engine::ActionBase& Delegate() const override { return action; }

        bool TryCall(const Argument* arguments) const override
        {
            return Unpack(arguments, std::index_sequence_for<Params...>());
        }

        template <std::size_t... Index>
        bool Unpack([[maybe_unused]] const Argument* arguments, std::index_sequence<Index...>) const
        {
            return Call(Parameter<Plain<Params>>(arguments[Index])...);
        }

        bool Call(const Parameter<Plain<Params>>&... values) const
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

    /// Takes ownership.
    explicit Listener(const Body* body);

    std::shared_ptr<const Body> m_Body;
};

} // namespace Orvane
