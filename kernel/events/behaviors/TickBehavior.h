#pragma once

#include "kernel/events/behaviors/KeyedBehavior.h"

namespace Orvane
{

template <class I>
class TickBehaviorBase : public KeyedBehavior<I>
{
public:
    using KeyedBehavior<I>::KeyedBehavior;
};

/// A behaviour with single requests and a recurring part. Only its callers tick it.
template <class I, class... Args>
class TickBehavior : public TickBehaviorBase<I>
{
public:
    using TickBehaviorBase<I>::TickBehaviorBase;

    virtual void Behavior(Args... args) = 0;
    virtual void Trigger(Args... args) = 0;
    virtual void Tick(Args... args) = 0;
};

template <class I, std::derived_from<TickBehaviorBase<I>> B>
class TickBehaviorFactory : public Singleton<TickBehaviorFactory<I, B>>, public KeyedBehaviorTable<I, B>
{
};

/// Runs the behaviours of `Factory`, and of no other, by id. An id without a behaviour logs an error.
template <class I, class... Args>
class TickBehaviorManager
{
public:
    using Base = TickBehavior<I, Args...>;
    using Factory = TickBehaviorFactory<I, Base>;

    static void Behavior(const I& id, Args... args)
    {
        RunBehavior<Factory>(mc_Name, "call", &Base::Behavior, id, std::forward<Args>(args)...);
    }

    static void Trigger(const I& id, Args... args)
    {
        RunBehavior<Factory>(mc_Name, "trigger", &Base::Trigger, id, std::forward<Args>(args)...);
    }

    static void Tick(const I& id, Args... args)
    {
        RunBehavior<Factory>(mc_Name, "tick", &Base::Tick, id, std::forward<Args>(args)...);
    }

private:
    static constexpr std::string_view mc_Name = "TickBehaviorManager";
};

} // namespace Orvane
