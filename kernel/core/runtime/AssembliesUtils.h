#pragma once

#include "engine/base/Type.h"

namespace Orvane
{

/// Finds subclasses by the short name of a base, in the libraries that are loaded already.
class AssembliesUtils
{
public:
    AssembliesUtils() = delete;

    /// Whether that is the kernel, the game library or the game-logic module.
    static bool IsValid(std::string_view assembly);

    /// Every class that is not abstract and has a base named like `T`, whatever its namespace or arguments.
    template <class T>
    static std::vector<const Engine::Type*> GetSubclassTypes()
    {
        return GetSubclassTypes(Engine::TypeOf<T>().name);
    }

    /// Every table class. As only names are compared, the row class `T` does not narrow the result.
    template <class T>
    static std::vector<const Engine::Type*> GetSOClassTypes()
    {
        return GetSubclassTypes("DataSOConfigBase");
    }

private:
    static std::vector<const Engine::Type*> GetSubclassTypes(std::string_view baseName);
};

} // namespace Orvane
