/*
 * Discovers declared classes by attribute or by base, library by library. FindModules and FindSOs
 * share FindDeclarations, which tests the attribute's class first and then asks RequiredBase about
 * the class it declares; FindModules also sorts the result. The base is either a type or a
 * template, and a template is compared by name: GenericType derives the name from a type tag, and
 * InheritsFromGenericType looks for it along the chain of bases.
 */
#include "kernel/core/runtime/TypeUtils.h"

#include "engine/base/Diagnostics.h"
#include "engine/base/Text.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Libraries.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

struct SearchedLibrary
{
    std::string name;
    bool isHot = false;
};

// The order shows in the results: FindSOs and FindSubtypes keep it, and FindModules falls back on
// it when priority and name are equal. The hot assembly is left out when HotAssembly gives no
// name.
std::vector<SearchedLibrary> SearchOrder()
{
    std::vector<SearchedLibrary> libraries{{std::string(Libraries::mc_Kernel)},
                                           {std::string(Libraries::mc_NonHot)}};
    if (std::optional<std::string> module = Libraries::HotAssembly())
        libraries.push_back({std::move(*module), true});
    return libraries;
}

/// The attributes that `isWanted` picks and whose class `base` admits.
template <class A, class Test, class Base>
std::vector<const A*> FindDeclarations(std::string_view what, Test isWanted, const Base& base,
                                       const Type* (A::*declaredClass)() const)
{
    std::vector<const A*> found;
    for (const SearchedLibrary& library : SearchOrder())
    {
        for (const Attribute* attribute : TypeRegistry::AttributesOf(library.name))
        {
            if (!isWanted(*attribute))
                continue;
            // Valid only after the test above, which has established the attribute's class with a
            // `dynamic_cast`.
            const auto* declaration = static_cast<const A*>(attribute);
            const Type* type = (declaration->*declaredClass)();
            // Admits also refuses null, so the log line below can use the type.
            if (!base.Admits(type))
                continue;
            found.push_back(declaration);
            LogManager::FormatInfo("TypeUtils find {0} type( {1} ) in {2}: {3}", what, type->fullName,
                                   library.isHot ? "hot assembly" : "assembly", library.name);
        }
    }
    return found;
}

} // namespace

GenericType::GenericType(const std::type_info& tag)
{
    // For a template `Orvane::Pool` the tag's name ends in `Tag<Orvane::Pool>`, which becomes
    // "Orvane.Pool". The anonymous namespace is removed first, while its "::" is still there to be
    // matched.
    const std::string tagName = Demangle(tag);
    const std::string_view argument = Trim(std::string_view(tagName).substr(tagName.find('<')), "<> ");
    m_Name = Replace(Replace(argument, "(anonymous namespace)::", ""), "::", ".");
}

// If both members are set, the type decides; if neither is, nothing is admitted.
bool TypeUtils::RequiredBase::Admits(const Type* candidate) const
{
    return candidate && candidate->CanCreate() &&
           (type ? candidate->Is(*type) : generic && InheritsFromGenericType(candidate, *generic));
}

std::vector<ModuleInfo> TypeUtils::FindModules(AttributeTest isWanted, const RequiredBase& base)
{
    std::vector<ModuleInfo> modules;
    for (const auto* found :
         FindDeclarations("module", isWanted, base, &Inspector::ModuleAttribute::ModuleType))
        modules.push_back({found->ModuleType(), found->Priority()});

    // Modules with priorities 5, 9 and 5, named B, C and A, come out as C, A, B. The name makes
    // the order of equal priorities independent of where the classes were declared.
    std::ranges::stable_sort(modules, [](const ModuleInfo& a, const ModuleInfo& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.moduleType->name < b.moduleType->name;
    });
    return modules;
}

std::vector<DataSOInfo> TypeUtils::FindSOs(AttributeTest isWanted, const RequiredBase& base)
{
    std::vector<DataSOInfo> tables;
    for (const auto* found :
         FindDeclarations("dataSO", isWanted, base, &Inspector::DataSOAttribute::ConfigType))
        tables.push_back({found->ConfigType(), found->DataType()});
    return tables;
}

std::vector<const Type*> TypeUtils::FindSubtypes(const Type& base)
{
    std::vector<const Type*> subtypes;
    for (const SearchedLibrary& library : SearchOrder())
    {
        std::ranges::copy_if(
            TypeRegistry::TypesOf(library.name), std::back_inserter(subtypes),
            [&](const Type* type) { return !type->isAbstract && type != &base && type->Is(base); });
    }
    return subtypes;
}

const Type* TypeUtils::FindHotType(std::string_view name)
{
    return TypeRegistry::FindIn(Libraries::mc_HotUpdate, name);
}

// Recursion starts from the base, which is why the type itself does not count, and ends with false
// at a class without one.
bool TypeUtils::InheritsFromGenericType(const Type* type, const GenericType& genericType)
{
    const Type* base = type ? type->base : nullptr;
    return base && (base->genericName == genericType.Name() || InheritsFromGenericType(base, genericType));
}

} // namespace Orvane
