#pragma once

namespace Orvane::Engine
{

/// The one `T` of the process, made on first use and never destroyed, so that static constructors and
/// destructors may use it in any order. Meant for a private state struct: `Immortal<State>().count`.
template <class T>
T& Immortal()
{
    static T* const instance = new T();
    return *instance;
}

} // namespace Orvane::Engine
