#pragma once

#include "kernel/events/behaviors/KeyedBehavior.h"

namespace Orvane
{

template <class I>
class BehaviorBase : public KeyedBehavior<I>
{
public:
    using KeyedBehavior<I>::KeyedBehavior;
};

/// A behaviour that lasts: callers begin, tick and end it, in whatever order they choose.
template <class I, class... Args>
class Behavior : public BehaviorBase<I>
{
public:
    using BehaviorBase<I>::BehaviorBase;

    virtual void Begin(Args... args) = 0;
    virtual void End(Args... args) = 0;
    virtual void Tick(Args... args) = 0;
};

template <class I, std::derived_from<BehaviorBase<I>> B>
class BehaviorFactory : public Singleton<BehaviorFactory<I, B>>, public KeyedBehaviorTable<I, B>
{
};

/// Runs the behaviours of `Factory`, and of no other, by id. An id without a behaviour logs an error.
template <class I, class... Args>
class BehaviorManager
{
public:
    using Base = Behavior<I, Args...>;
    using Factory = BehaviorFactory<I, Base>;

    static void Begin(const I& id, Args... args)
    {
        RunBehavior<Factory>(mc_Name, "begin", &Base::Begin, id, std::forward<Args>(args)...);
    }

    static void End(const I& id, Args... args)
    {
        RunBehavior<Factory>(mc_Name, "end", &Base::End, id, std::forward<Args>(args)...);
    }

    static void Tick(const I& id, Args... args)
    {
        RunBehavior<Factory>(mc_Name, "tick", &Base::Tick, id, std::forward<Args>(args)...);
    }

private:
    static constexpr std::string_view mc_Name = "BehaviorManager";
};

} // namespace Orvane
