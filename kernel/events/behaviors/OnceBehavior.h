#pragma once

#include "kernel/events/behaviors/KeyedBehavior.h"

namespace Orvane
{

template <class I>
class OnceBehaviorBase : public KeyedBehavior<I>
{
public:
    using KeyedBehavior<I>::KeyedBehavior;
};

/// A behaviour that acts on single requests. What its two operations mean is up to the subclass.
template <class I, class... Args>
class OnceBehavior : public OnceBehaviorBase<I>
{
public:
    using OnceBehaviorBase<I>::OnceBehaviorBase;

    virtual void Behavior(Args... args) = 0;
    virtual void Trigger(Args... args) = 0;
};

template <class I, std::derived_from<OnceBehaviorBase<I>> B>
class OnceBehaviorFactory : public Singleton<OnceBehaviorFactory<I, B>>, public KeyedBehaviorTable<I, B>
{
};

/// Runs the behaviours of `Factory`, and of no other, by id. An id without a behaviour logs an error.
template <class I, class... Args>
class OnceBehaviorManager
{
public:
    using Base = OnceBehavior<I, Args...>;
    using Factory = OnceBehaviorFactory<I, Base>;

    static void Behavior(const I& id, Args... args)
    {
        RunBehavior<Factory>(mc_Name, "call", &Base::Behavior, id, std::forward<Args>(args)...);
    }

    static void Trigger(const I& id, Args... args)
    {
        RunBehavior<Factory>(mc_Name, "trigger", &Base::Trigger, id, std::forward<Args>(args)...);
    }

private:
    static constexpr std::string_view mc_Name = "OnceBehaviorManager";
};

} // namespace Orvane
