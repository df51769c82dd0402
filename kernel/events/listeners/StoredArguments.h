#pragma once

#include "kernel/events/listeners/Argument.h"

#include <tuple>

namespace Orvane
{

/// The arguments of a trigger that happens later.
template <class... Args>
class StoredArguments
{
public:
    StoredArguments() = default;
    explicit StoredArguments(std::in_place_t, Plain<Args>... args) : m_Args(std::move(args)...) {}

    /// Arguments count from 1.
    template <std::size_t Number>
    void SetArg(std::tuple_element_t<Number - 1, std::tuple<Plain<Args>...>> value)
    {
        std::get<Number - 1>(m_Args) = std::move(value);
    }

protected:
    void ResetArguments() { m_Args = {}; }

    /// The listeners get a copy, so they may refill or clear the holder.
    template <class Router>
    void DeliverTo(const Router& router) const
    {
        std::apply([&](const auto&... args) { router.Deliver({Argument(args)...}); }, Values(m_Args));
    }

private:
    using Values = std::tuple<Plain<Args>...>;

    Values m_Args;
};

} // namespace Orvane
