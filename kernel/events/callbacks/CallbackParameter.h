#pragma once

#include "kernel/events/callbacks/CallbackRouter.h"
#include "kernel/events/listeners/StoredArguments.h"

namespace Orvane
{

/// Holds a router, so that its owner can fire it once, later.
class CallbackParameterBase
{
public:
    virtual ~CallbackParameterBase() = default;

    void SetRouter(std::shared_ptr<CallbackRouter> router) { m_Router = std::move(router); }

    /// Fires the router, if there is one, and ends unbound even if a listener has bound another.
    void Trigger()
    {
        if (const std::shared_ptr<CallbackRouter> router = m_Router)
            Fire(*router);
        m_Router.reset();
    }

    /// Unbinds the router and sets the arguments back to their defaults.
    void Clear()
    {
        m_Router.reset();
        Reset();
    }

protected:
    virtual void Reset() = 0;
    virtual void Fire(const CallbackRouter& router) const = 0;

private:
    std::shared_ptr<CallbackRouter> m_Router;
};

/// A held callback with its arguments, which stay after it has fired.
template <class... Args>
class CallbackParameter final : public CallbackParameterBase, public StoredArguments<Args...>
{
    void Reset() override { this->ResetArguments(); }
    void Fire(const CallbackRouter& router) const override { this->DeliverTo(router); }
};

} // namespace Orvane
