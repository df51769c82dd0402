#pragma once

#include "kernel/events/EventRouter.h"
#include "kernel/events/listeners/StoredArguments.h"

namespace Orvane
{

/// A queued event: the router to fire and the ticks that are still to wait.
class EventParameterBase
{
public:
    virtual ~EventParameterBase() = default;

    int DelayFrame() const { return m_DelayFrame; }
    bool IsDelay() const { return m_DelayFrame > 0; }
    void CostDelay() { --m_DelayFrame; }
    void SetDelay(int delay) { m_DelayFrame = delay; }
    void SetRouter(std::shared_ptr<EventRouter> router) { m_Router = std::move(router); }

    /// Fires the router, if there is one, and then forgets it.
    void TriggerEvent();

    /// Leaves no delay, no router and default arguments.
    void Clear();

protected:
    virtual void Reset() = 0;
    virtual void Fire(const EventRouter& router) const = 0;

private:
    int m_DelayFrame = 0;
    std::shared_ptr<EventRouter> m_Router;
};

/// A queued event with its arguments.
template <class... Args>
class EventParameter final : public EventParameterBase, public StoredArguments<Args...>
{
public:
    using StoredArguments<Args...>::StoredArguments;

private:
    void Reset() override { this->ResetArguments(); }
    void Fire(const EventRouter& router) const override { this->DeliverTo(router); }
};

} // namespace Orvane
