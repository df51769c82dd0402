#pragma once

#include "engine/base/Type.h"

#include <stdexcept>

namespace Orvane::Engine
{

/// A value does not fit the type that was asked for.
struct ConversionError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// Stores `source` in `target`, or throws `ConversionError`.
///
/// Bools, numbers, enumerations and texts convert into one another where nothing overflows: fractions round
/// half to even, and texts are parsed. Shared pointers and references convert along their target's bases.
/// Anything else must be of the target's type, and is copied. An absent source empties what can be empty.
void Assign(TypedPointer source, TypedPointer target);

/// The text of a bool, number, enumeration or text; for anything else the full name of its type.
std::string TextOf(TypedPointer value);

/// A value of any type, or none. Copies share the boxed object.
class Value
{
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(std::string_view text) : Value(std::string(text)) {}

    template <class T>
    requires(!std::is_same_v<T, Value> && !std::is_same_v<T, TypedPointer>) Value(T value)
        : m_Object(std::make_shared<T>(std::move(value))), m_Type(&TypeOf<T>())
    {
    }

    /// A default-constructed object; throws `ConversionError` for a type that has none.
    static Value Default(const Type& type);

    bool HasValue() const { return m_Type != nullptr; }
    const Type* GetType() const { return m_Type; }
    TypedPointer Pointer() const { return {m_Object.get(), m_Type}; }

    /// The boxed object if it is a `T` or derives from it; else null.
    template <class T>
    T* TryGet() const
    {
        return Pointer().As<T>();
    }

    template <class T>
    bool Is() const
    {
        return TryGet<T>() != nullptr;
    }

    /// As `TryGet`, with a share in the object.
    template <class T>
    std::shared_ptr<T> Share() const
    {
        T* object = TryGet<T>();
        return object ? std::shared_ptr<T>(m_Object, object) : nullptr;
    }

    /// A copy, converted as `Assign` does.
    template <class T>
    T To() const
    {
        if (const T* exact = TryGet<T>())
            return *exact;
        return *To(TypeOf<T>()).template TryGet<T>();
    }

    Value To(const Type& type) const;

    /// As `TextOf`; empty for no value.
    std::string ToString() const { return TextOf(Pointer()); }

private:
    std::shared_ptr<void> m_Object;
    const Type* m_Type = nullptr;
};

} // namespace Orvane::Engine
