#pragma once

#include <type_traits>

namespace Orvane::Engine
{

template <class Signature>
class FunctionRef;

/// Lends a callable to a function that calls it before returning. It owns nothing and never allocates.
template <class Result, class... Args>
class FunctionRef<Result(Args...)>
{
public:
    template <class Function>
    FunctionRef(const Function& function)
        : m_Function(&function), m_Call([](const void* target, Args... args) -> Result {
              return (*static_cast<const Function*>(target))(static_cast<Args&&>(args)...);
          })
    {
    }

    Result operator()(Args... args) const { return m_Call(m_Function, static_cast<Args&&>(args)...); }

private:
    const void* m_Function;
    Result (*m_Call)(const void*, Args...);
};

} // namespace Orvane::Engine
