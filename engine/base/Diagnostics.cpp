/*
 * Turns types, exceptions and the current stack into readable text; `DescribeCurrentException`
 * recovers the exception and leaves its wording to `Describe`.
 */
#include "engine/base/Diagnostics.h"

#include <boost/core/demangle.hpp>
#include <boost/stacktrace.hpp>
#include <fmt/format.h>

namespace Orvane::Engine
{

std::string Demangle(const std::type_info& type)
{
    return boost::core::demangle(type.name());
}

std::string Describe(const std::exception& error)
{
    return fmt::format("{}: {}", Demangle(typeid(error)), error.what());
}

std::string DescribeCurrentException()
{
    try
    {
        // Rethrowing gives the handlers below a typed object; with no exception being handled it
        // ends the process through `std::terminate`.
        throw;
    }
    catch (const std::exception& error)
    {
        return Describe(error);
    }
    catch (...)
    {
        return "unknown exception";
    }
}

std::vector<std::string> CallStack(std::size_t skip)
{
    constexpr std::size_t maxDepth = 32;
    std::vector<std::string> names;
    // The extra one leaves out the frame of `CallStack` itself.
    for (const auto& frame : boost::stacktrace::stacktrace(skip + 1, maxDepth))
    {
        std::string name = frame.name();
        names.push_back(name.empty() ? fmt::format("{}", frame.address()) : std::move(name));
    }
    return names;
}

} // namespace Orvane::Engine
