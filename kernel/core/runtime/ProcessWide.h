#pragma once

#include <typeinfo>

namespace Orvane
{

namespace KernelDetail
{
void* FindOrCreateProcessWide(const std::type_info& type, void* (*create)());
}

/// The one `T` of the process, made on first use and never destroyed: the static state of a class template.
///
/// It is filed in the kernel under its type, so the program, the libraries and the game-logic module agree on
/// it however they were linked or loaded.
template <class T>
T& ProcessWide()
{
    static void* const instance =
        KernelDetail::FindOrCreateProcessWide(typeid(T), []() -> void* { return new T(); });
    return *static_cast<T*>(instance);
}

} // namespace Orvane
