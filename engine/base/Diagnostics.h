#pragma once

#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

namespace Orvane::Engine
{

/// The C++ name of a type, as in "Orvane::Engine::Transform".
std::string Demangle(const std::type_info& type);

/// The type and message of an exception, as in "std::out_of_range: no row 7".
std::string Describe(const std::exception& error);

/// The same for whatever is being handled; only for use inside a catch block.
std::string DescribeCurrentException();

/// The names of the functions on the caller's stack, innermost first, less the first `skip`.
std::vector<std::string> CallStack(std::size_t skip = 0);

} // namespace Orvane::Engine
