#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Orvane::Engine
{
template <class T>
class Ref;
} // namespace Orvane::Engine

namespace Orvane
{

namespace ArgumentTraits
{

template <class T>
constexpr bool IsText =
    std::is_same_v<T, const char*> || std::is_same_v<T, char*> || std::is_same_v<T, std::string_view>;

/// Describes the types that point at an object, which a listener may see as one of its base classes.
template <class T>
struct Handle
{
    using Spelling = T;
};

template <class T>
requires std::is_class_v<T>
struct Handle<T*>
{
    using Object = T;
    using Spelling = std::remove_const_t<T>*;
};

template <class T>
requires std::is_class_v<T>
struct Handle<std::shared_ptr<T>>
{
    using Object = T;
    using Spelling = std::shared_ptr<std::remove_const_t<T>>;
};

template <class T>
struct Handle<Engine::Ref<T>>
{
    using Object = T;
    using Spelling = Engine::Ref<T>;
};

template <class T>
concept IsHandle = requires
{
    typename Handle<T>::Object;
};

template <class T>
concept IsShared = IsHandle<T> && std::is_same_v<T, std::shared_ptr<typename Handle<T>::Object>>;

} // namespace ArgumentTraits

/// The type under which a `T` travels to a listener: no reference, no const, and all text as `std::string`.
template <class T>
using Plain = std::conditional_t<ArgumentTraits::IsText<std::decay_t<T>>, std::string, std::decay_t<T>>;

/// What a trigger hands on for `value`: a copy, so that one listener cannot change what the next one gets.
/// Polymorphic objects, and those that cannot be copied, are handed on themselves.
template <class T>
decltype(auto) Passed(const T& value)
{
    static_assert(!std::is_null_pointer_v<T>, "Pass an empty value of the listener's parameter type.");
    if constexpr (std::is_polymorphic_v<T> || !std::is_copy_constructible_v<Plain<T>>)
        return value;
    else if constexpr (std::is_pointer_v<T> && ArgumentTraits::IsText<T>)
        return std::string(value ? value : "");
    else
        return Plain<T>(value);
}

/// What is known at run time of the type of an argument or a parameter.
struct ArgumentType
{
    const std::type_info& exact;

    /// The type without the const of what it points at; signatures are compared by this.
    const std::type_info& spelling;

    /// Throws a pointer to the object that a value is or points at; null for mere values. A catch clause is
    /// the language's one way to convert to a base class when neither side knows the other's type.
    void (*throwObject)(const void* value) = nullptr;

    /// Set for a `shared_ptr`.
    std::shared_ptr<const void> (*owner)(const void* value) = nullptr;

    template <class T>
    static constexpr ArgumentType Describe()
    {
        ArgumentType type{typeid(T), typeid(typename ArgumentTraits::Handle<T>::Spelling)};
        if constexpr (ArgumentTraits::IsHandle<T> || std::is_polymorphic_v<T>)
            type.throwObject = [](const void* value) { throw ObjectOf(*static_cast<const T*>(value)); };
        if constexpr (ArgumentTraits::IsShared<T>)
            type.owner = [](const void* value) {
                return std::shared_ptr<const void>(*static_cast<const T*>(value));
            };
        return type;
    }

private:
    template <class T>
    static auto* ObjectOf(const T& value)
    {
        if constexpr (!ArgumentTraits::IsHandle<T>)
            return &value;
        else if constexpr (std::is_pointer_v<T>)
            return value;
        else if constexpr (ArgumentTraits::IsShared<T>)
            return value.get();
        else
            return value.Get();
    }
};

template <class T>
inline constexpr ArgumentType ArgumentTypeOf = ArgumentType::Describe<T>();

/// A view of one argument of a trigger, valid for as long as the value it was made from.
class Argument
{
public:
    template <class T>
    explicit Argument(const T& value) : m_Value(&value), m_Type(&ArgumentTypeOf<T>)
    {
    }

    const ArgumentType& Type() const { return *m_Type; }

    /// The value if it is exactly a `T`, else null.
    template <class T>
    const T* Exactly() const
    {
        const bool same = m_Type == &ArgumentTypeOf<T> || m_Type->exact == typeid(T);
        return same ? static_cast<const T*>(m_Value) : nullptr;
    }

    /// Whether the argument is, or points at, an object of `Base` or of a class derived from it.
    template <class Base>
    bool TryUpcast(Base*& object) const
    {
        if (!m_Type->throwObject)
            return false;
        try
        {
            m_Type->throwObject(m_Value);
        }
        catch (Base* base)
        {
            object = base;
            return true;
        }
        catch (const void*)
        {
        }
        return false;
    }

    /// Only for an argument whose type has an `owner`.
    std::shared_ptr<const void> Owner() const { return m_Type->owner(m_Value); }

private:
    const void* m_Value;
    const ArgumentType* m_Type;
};

using Arguments = std::initializer_list<Argument>;

/// An argument as a listener that takes a `T` sees it. Tests false if the argument does not fit.
template <class T>
class Parameter
{
public:
    explicit Parameter(const Argument& argument) : m_Value(argument.Exactly<T>())
    {
        if constexpr (std::is_polymorphic_v<T>)
        {
            if (!m_Value)
                argument.TryUpcast(m_Value);
        }
    }

    explicit operator bool() const { return m_Value != nullptr; }
    const T& operator*() const { return *m_Value; }

private:
    const T* m_Value;
};

template <ArgumentTraits::IsHandle T>
class Parameter<T>
{
public:
    explicit Parameter(const Argument& argument) : m_Fits(TryRead(argument)) {}

    explicit operator bool() const { return m_Fits; }
    const T& operator*() const { return m_Handle; }

private:
    bool TryRead(const Argument& argument)
    {
        if (const T* handle = argument.Exactly<T>())
        {
            m_Handle = *handle;
            return true;
        }

        typename ArgumentTraits::Handle<T>::Object* object = nullptr;
        if (!argument.TryUpcast(object) || (ArgumentTraits::IsShared<T> && !argument.Type().owner))
            return false;
        if constexpr (ArgumentTraits::IsShared<T>)
            m_Handle = T(argument.Owner(), object);
        else
            m_Handle = object;
        return true;
    }

    T m_Handle{};
    bool m_Fits;
};

} // namespace Orvane
