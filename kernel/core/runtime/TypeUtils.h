#pragma once

#include "engine/base/Value.h"
#include "kernel/core/runtime/LibraryAttributes.h"

namespace Orvane
{

struct ModuleInfo
{
    const Engine::Type* moduleType = nullptr;
    int priority = 0;
};

struct DataSOInfo
{
    const Engine::Type* configType = nullptr;
    const Engine::Type* dataType = nullptr;
};

/// A class template without its arguments: `GenericType::Of<Pool>()`.
class GenericType
{
public:
    template <template <class...> class Template>
    static GenericType Of()
    {
        return GenericType(typeid(Tag<Template>));
    }

    /// As in `Type::genericName`.
    const std::string& Name() const { return m_Name; }

private:
    template <template <class...> class>
    struct Tag
    {
    };

    explicit GenericType(const std::type_info& tag);

    std::string m_Name;
};

/// Finds pluggable classes, and converts values to a type that is known only at run time.
///
/// Discovery searches the kernel, the game library and then the game-logic module, if that can be had. A
/// class derives from what the chain of `ORVANE_TYPE` declarations names.
class TypeUtils
{
public:
    TypeUtils() = delete;

    /// The classes that attributes of class `A` declare, that derive from `T` and that can be created; by
    /// falling priority and then by name. Each is logged.
    template <class T, std::derived_from<Inspector::ModuleAttribute> A>
    static std::vector<ModuleInfo> FindModules()
    {
        return FindModules(&IsA<A>, {.type = &Engine::TypeOf<T>()});
    }

    template <template <class...> class T, std::derived_from<Inspector::ModuleAttribute> A>
    static std::vector<ModuleInfo> FindModules()
    {
        return FindModules(&IsA<A>, {.generic = GenericType::Of<T>()});
    }

    /// The same for tables, in the order of their declaration.
    template <class T, std::derived_from<Inspector::DataSOAttribute> A>
    static std::vector<DataSOInfo> FindSOs()
    {
        return FindSOs(&IsA<A>, {.type = &Engine::TypeOf<T>()});
    }

    template <template <class...> class T, std::derived_from<Inspector::DataSOAttribute> A>
    static std::vector<DataSOInfo> FindSOs()
    {
        return FindSOs<A>(GenericType::Of<T>());
    }

    template <std::derived_from<Inspector::DataSOAttribute> A>
    static std::vector<DataSOInfo> FindSOs(const GenericType& genericBase)
    {
        return FindSOs(&IsA<A>, {.generic = genericBase});
    }

    /// Every declared class below `T` that is not abstract; by full name within each library.
    template <class T>
    static std::vector<const Engine::Type*> FindSubtypes()
    {
        return FindSubtypes(Engine::TypeOf<T>());
    }

    static std::vector<const Engine::Type*> FindSubtypes(const Engine::Type& base);

    /// The type of that full name in the game-logic module, or null. It does not load the module.
    static const Engine::Type* FindHotType(std::string_view name);

    /// Whether a base of `type`, not counting `type` itself, is made from the template.
    static bool InheritsFromGenericType(const Engine::Type* type, const GenericType& genericType);

    /// Reads a keyword such as "int" or "vector3", or the full name of a declared type, in any letter case.
    /// Null for an empty text, and with an error for an unknown one.
    static const Engine::Type* ParseType(std::string_view type);

    /// Converts to a bool, number, character, text or date, or throws `ConversionError`. An enumeration gives
    /// its underlying integer, a list or map goes through `ConvertObject`, and any other type leaves `obj`.
    static Engine::Value ConvertType(const Engine::Value& obj, const Engine::Type* type);

    /// Converts as `Value::To` does; logs a failure and gives no value.
    static Engine::Value ConvertObject(const Engine::Value& obj, const Engine::Type& type);

    /// The `T` that `obj` holds or shares, or null.
    template <class T>
    static std::shared_ptr<T> ConvertClass(const Engine::Value& obj)
    {
        return std::static_pointer_cast<T>(ShareAs(obj, Engine::TypeOf<T>()));
    }

    /// Converts as `Value::To` does; logs a failure and gives the zero value.
    template <class T>
    static T ConvertStruct(const Engine::Value& obj)
    {
        const Engine::Value converted = ConvertStruct(obj, Engine::TypeOf<T>());
        return converted.HasValue() ? *converted.TryGet<T>() : T();
    }

private:
    using AttributeTest = bool (*)(const Engine::Attribute&);

    /// What a discovered class must derive from: one of the two.
    struct RequiredBase
    {
        const Engine::Type* type = nullptr;
        std::optional<GenericType> generic;

        bool Admits(const Engine::Type* candidate) const;
    };

    template <class A>
    static bool IsA(const Engine::Attribute& attribute)
    {
        return dynamic_cast<const A*>(&attribute) != nullptr;
    }

    static std::vector<ModuleInfo> FindModules(AttributeTest isWanted, const RequiredBase& base);
    static std::vector<DataSOInfo> FindSOs(AttributeTest isWanted, const RequiredBase& base);
    static std::shared_ptr<void> ShareAs(const Engine::Value& obj, const Engine::Type& type);
    static Engine::Value ConvertStruct(const Engine::Value& obj, const Engine::Type& type);
};

} // namespace Orvane
