#pragma once

#include <string_view>

namespace Orvane
{

/// The last two parts of a function's qualified name, without template arguments.
struct FunctionName
{
    std::string_view owner; ///< The class; for a free function its namespace, if any.
    std::string_view method;

    /// Reads a signature as the compiler or the demangler prints it, and points into it.
    /// A lambda goes by the name of the function that holds it.
    static FunctionName Parse(std::string_view signature);
};

} // namespace Orvane
