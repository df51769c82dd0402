/*
 * Builds the parameter list behind `leading`, with a comma only before a parameter that follows
 * another; an empty list leaves the bare name.
 */
#include "kernel/core/log/GenericName.h"

#include <fmt/format.h>

namespace Orvane
{

std::string GenericName(std::string_view name, std::size_t arity, std::string_view leading)
{
    std::string parameters(leading);
    for (std::size_t number = 1; number <= arity; ++number)
        parameters += fmt::format("{}T{}", parameters.empty() ? "" : ", ", number);
    return parameters.empty() ? std::string(name) : fmt::format("{}<{}>", name, parameters);
}

} // namespace Orvane
