#pragma once

#include "engine/base/Enum.h"

#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/stringize.hpp>
#include <boost/preprocessor/variadic/to_seq.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Orvane::Engine
{

class Mortal;
class Value;
struct Type;

/// The description of any type. It is made on first use and exists once in the process.
template <class T>
const Type& TypeOf();

/// Sees to it that `TypeRegistry::Find(typeid(T))` succeeds, also for a class without an `ORVANE_TYPE`.
template <class T>
void MakeTypeKnown();

/// Types that hold one another are named through this, so that describing one does not describe the other.
using TypeGetter = const Type& (*)();

/// An object whose type is known only at run time.
struct TypedPointer
{
    void* address = nullptr;
    const Type* type = nullptr;

    /// The object as its most derived described class. The caller respects constness.
    template <class T>
    static TypedPointer To(const T& object)
    {
        return TypedPointer{const_cast<T*>(&object), &TypeOf<T>()}.MostDerived();
    }

    explicit operator bool() const { return address != nullptr; }

    TypedPointer MostDerived() const;

    /// What this pointer or optional holds, as its most derived class; null when it is empty.
    TypedPointer Pointee() const;

    /// The address of the object as `target`, which is its type or a base of it; else null.
    void* As(const Type& target) const;

    template <class T>
    T* As() const
    {
        return static_cast<T*>(As(TypeOf<std::remove_cv_t<T>>()));
    }
};

/// A field, or a property with its two accessors.
struct Member
{
    using Visitor = std::function<void(TypedPointer value)>;

    /// A field `m_LocalScale` is named "localScale"; every other member keeps its spelling.
    std::string name;
    TypeGetter type = nullptr;
    const Type* owner = nullptr;
    std::size_t offset = 0;
    void (*get)(void* object, void* result) = nullptr;
    void (*set)(void* object, void* value) = nullptr;

    bool IsProperty() const { return get != nullptr; }

    /// Shows the member's value in `object` to `reader`.
    void Read(TypedPointer object, const Visitor& reader) const;

    /// Lets `editor` change the member's value in `object`.
    void Edit(TypedPointer object, const Visitor& editor) const;

    Value Get(TypedPointer object) const;

    /// Converts as `Value::To` does.
    void Set(TypedPointer object, const Value& value) const;
};

/// A function that can be called by name, with one parameter at most.
struct Method
{
    std::string name;
    const Type* owner = nullptr;
    TypeGetter parameter = nullptr;
    bool isStatic = false;
    void (*call)(void* object, void* argument) = nullptr;

    /// Converts the argument as `Value::To` does; a method without a parameter ignores it.
    void Invoke(TypedPointer object, const Value& argument) const;
    void InvokeStatic() const;
};

/// Base of the notes that can be attached to a type or a library.
struct Attribute
{
    virtual ~Attribute() = default;
};

enum class TypeKind
{
    Opaque, ///< Has an identity and nothing else.
    Bool,
    Integer,
    Float,
    Enum,
    Text, ///< A string, or a value that is stored as one.
    List, ///< A vector, a set or an array.
    Map,
    Optional,
    Pointer,   ///< A shared or unique pointer; it owns an `element` or a subclass of that.
    Reference, ///< A handle to a `Mortal` that is owned elsewhere.
    Record,
};

struct Type
{
    /// `key` is null except in a map.
    using ElementVisitor = std::function<void(TypedPointer key, TypedPointer element)>;

    std::string name;        ///< "Lantern": no namespace, outer class or template arguments.
    std::string fullName;    ///< "Orvane.Lantern"
    std::string genericName; ///< "Orvane.Pool" for every `Pool<T>`; empty for what is no template.
    std::string library;     ///< Empty unless the type itself has an `ORVANE_TYPE` and is no template.
    TypeKind kind = TypeKind::Opaque;
    std::size_t size = 0;
    bool isSigned = false;
    bool isAbstract = false;

    const Type* base = nullptr;
    std::vector<Member> members; ///< In declaration order, inherited ones first.
    std::vector<Method> methods;
    std::vector<std::shared_ptr<const Attribute>> attributes;
    std::span<const Enumerator> enumerators;
    TypeGetter key = nullptr;
    TypeGetter element = nullptr;
    std::optional<std::size_t> fixedCount; ///< Of an array.

    void* (*create)() = nullptr; ///< Null without a public default constructor.
    void (*destroy)(void*) = nullptr;
    void (*copyBits)(const void* from, void* to) = nullptr; ///< Only for trivially copyable opaque types.
    void* (*toBase)(void*) = nullptr;
    std::pair<void*, const std::type_info*> (*identify)(void*) = nullptr; ///< Only for polymorphic types.

    std::string (*toText)(const void*) = nullptr;
    bool (*fromText)(void*, std::string_view) = nullptr;

    /// Lists, maps, optionals and pointers: shows each element that is there.
    void (*forEach)(const void* container, const ElementVisitor& visitor) = nullptr;

    /// Lists, maps and optionals: replaces the content by `count` elements, each set up by `filler`.
    void (*fill)(void* container, std::size_t count, const ElementVisitor& filler) = nullptr;

    /// Pointers: takes over a new `element` (or null). Only shared pointers have the other two.
    void (*adopt)(void* pointer, void* target) = nullptr;
    std::shared_ptr<void> (*ownerOf)(const void* pointer) = nullptr;
    void (*share)(void* pointer, const std::shared_ptr<void>& owner, void* target) = nullptr;

    /// References. `refer` is false, and changes nothing, when the target is no `element`.
    Mortal* (*referent)(const void* reference) = nullptr;
    bool (*refer)(void* reference, Mortal* target) = nullptr;

    bool operator==(const Type& other) const { return this == &other; }

    /// Whether this is `other` or derives from it.
    bool Is(const Type& other) const;
    bool IsNumber() const { return kind == TypeKind::Integer || kind == TypeKind::Float; }
    bool CanCreate() const { return create != nullptr; }

    /// A new object as its base `T`; null when it cannot be created or is no `T`.
    template <class T>
    std::unique_ptr<T> Create() const
    {
        return std::unique_ptr<T>(static_cast<T*>(CreateAs(TypeOf<T>())));
    }
    void* CreateAs(const Type& target) const;

    const Member* FindMember(std::string_view memberName) const;
    const Method* FindMethod(std::string_view methodName) const;

    template <class A>
    const A* FindAttribute() const
    {
        for (const auto& attribute : attributes)
        {
            if (const auto* found = dynamic_cast<const A*>(attribute.get()))
                return found;
        }
        return nullptr;
    }
};

/// Every declared type of every loaded library. Any thread may ask.
class TypeRegistry
{
public:
    /// Null for a type that nobody has described yet.
    static const Type* Find(const std::type_info& id);

    /// The declared type of that full name, or else of that short name, that is a `base` if one is given.
    static const Type* Find(std::string_view name, const Type* base = nullptr);

    static const Type* FindIn(std::string_view library, std::string_view fullName);

    /// Sorted by full name.
    static std::vector<const Type*> TypesOf(std::string_view library);

    /// In the order of their declaration.
    static std::vector<const Attribute*> AttributesOf(std::string_view library);

    /// The libraries that have declared anything, in the order in which they were loaded.
    static std::vector<std::string> Libraries();
};

/// Specialised with a static `Describe(Type&)` for a type that cannot hold an `ORVANE_TYPE` itself.
template <class T>
struct TypeDescription;

/// Specialised by a layer above for a family of declared types, with a static `Add(Type&)` that attaches the
/// attributes which each of them carries without declaring them.
template <class T>
struct ImpliedAttributes;

} // namespace Orvane::Engine

/// Inside a class, under any access label: names the class, its base (`void` for none) and the fields that
/// are stored and cloned, and enters it in the registry under the library that is being compiled. The types
/// of those fields must be complete by the end of the header.
#define ORVANE_TYPE(Class, Base, ...)                                                                        \
    friend struct ::Orvane::Engine::Detail::TypeAccess;                                                      \
    using DescribedClass = Class;                                                                            \
    using DescribedBase = Base;                                                                              \
    template <std::same_as<Class> Described>                                                                 \
    static void DescribeFields([[maybe_unused]] ::Orvane::Engine::Detail::TypeBuilder<Described>& builder)   \
    {                                                                                                        \
        ORVANE_FOR_EACH(ORVANE_DESCRIBE_FIELD, __VA_ARGS__)                                                  \
    }                                                                                                        \
    [[maybe_unused]] static bool DeclareType()                                                               \
    {                                                                                                        \
        return ::Orvane::Engine::Detail::declared<Class, ORVANE_DECLARES_HERE>;                              \
    }

/// After `ORVANE_TYPE`: the properties, each a pair `Name()` and `SetName()`.
#define ORVANE_PROPERTIES(...)                                                                               \
    template <std::same_as<DescribedClass> Described>                                                        \
    static void DescribeProperties(::Orvane::Engine::Detail::TypeBuilder<Described>& builder)                \
    {                                                                                                        \
        ORVANE_FOR_EACH(ORVANE_DESCRIBE_PROPERTY, __VA_ARGS__)                                               \
    }

/// After `ORVANE_TYPE`: the receivers of messages and the static entry points. None may be overloaded.
#define ORVANE_METHODS(...)                                                                                  \
    template <std::same_as<DescribedClass> Described>                                                        \
    static void DescribeMethods(::Orvane::Engine::Detail::TypeBuilder<Described>& builder)                   \
    {                                                                                                        \
        ORVANE_FOR_EACH(ORVANE_DESCRIBE_METHOD, __VA_ARGS__)                                                 \
    }

/// After `ORVANE_TYPE`: objects derived from `Attribute`. They must not ask for the class's own type.
#define ORVANE_ATTRIBUTES(...)                                                                               \
    template <std::same_as<DescribedClass> Described>                                                        \
    static void DescribeAttributes(::Orvane::Engine::Detail::TypeBuilder<Described>& builder)                \
    {                                                                                                        \
        builder.AddAttributes(__VA_ARGS__);                                                                  \
    }

/// In a source file, at namespace scope: attaches an attribute to the library that is being compiled.
#define ORVANE_LIBRARY_ATTRIBUTE(...)                                                                        \
    [[maybe_unused]] static const bool BOOST_PP_CAT(libraryAttribute, __LINE__) =                            \
        ::Orvane::Engine::Detail::DeclareAttribute(::Orvane::Engine::Detail::Share(__VA_ARGS__),             \
                                                   ORVANE_LIBRARY);

/// In `Orvane::Engine`: describes the public fields of a plain value type, without declaring it in a library.
#define ORVANE_EXTERNAL_TYPE(Class, ...)                                                                     \
    template <>                                                                                              \
    struct TypeDescription<Class>                                                                            \
    {                                                                                                        \
        template <class Described = Class>                                                                   \
        static void Describe(Type& type)                                                                     \
        {                                                                                                    \
            Detail::NameRecord(type, "Orvane.Engine." #Class);                                               \
            Detail::TypeBuilder<Described> builder{type};                                                    \
            ORVANE_FOR_EACH(ORVANE_DESCRIBE_FIELD, __VA_ARGS__)                                              \
        }                                                                                                    \
    };

#include "engine/base/TypeBuilder.inl"
