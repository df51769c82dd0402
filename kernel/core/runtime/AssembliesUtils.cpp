/*
 * Looks up classes by the name of a base across a fixed list of libraries. The same list decides
 * which library names are valid, so a library added to it counts for both.
 */
#include "kernel/core/runtime/AssembliesUtils.h"

#include "kernel/core/runtime/Libraries.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::string_view AssemblyNames[] = {Libraries::mc_Kernel, Libraries::mc_NonHot,
                                              Libraries::mc_HotUpdate};

// Climbs the chain of bases until a name matches or the chain ends. It starts at the parent, so a
// type does not count as its own subclass.
bool HasBaseNamed(const Type& type, std::string_view name)
{
    return type.base && (type.base->name == name || HasBaseNamed(*type.base, name));
}

} // namespace

bool AssembliesUtils::IsValid(std::string_view assembly)
{
    return std::ranges::count(AssemblyNames, assembly) > 0;
}

std::vector<const Type*> AssembliesUtils::GetSubclassTypes(std::string_view baseName)
{
    std::vector<const Type*> subclasses;
    // The result is grouped by library, in the order of the list.
    for (const std::string_view library : AssemblyNames)
    {
        std::ranges::copy_if(
            TypeRegistry::TypesOf(library), std::back_inserter(subclasses),
            [&](const Type* type) { return !type->isAbstract && HasBaseNamed(*type, baseName); });
    }
    return subclasses;
}

} // namespace Orvane
