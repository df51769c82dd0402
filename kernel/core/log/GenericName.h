#pragma once

#include <string>
#include <string_view>

namespace Orvane
{

/// How messages name the form of a template that takes `arity` arguments: "listener" for none,
/// "listener<T1, T2>" for two, and "BehaviorManager<I, T1>" for one after the `leading` parameter "I".
std::string GenericName(std::string_view name, std::size_t arity, std::string_view leading = {});

} // namespace Orvane
