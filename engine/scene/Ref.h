#pragma once

#include "engine/base/Lifetime.h"
#include "engine/base/Type.h"

#include <stdexcept>

namespace Orvane::Engine
{

/// An empty `Ref`, or one whose object is gone, was dereferenced.
struct DeadReferenceError : std::logic_error
{
    DeadReferenceError() : std::logic_error("the object is missing or has been destroyed") {}
};

/// A checked handle to an `Object`, or to an interface of one. It owns nothing, is trivially copyable, and
/// tests false once the object is destroyed; dereferencing it then throws `DeadReferenceError`.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_Object(object), m_Life(LifeOf(object)) {}
    Ref(T& object) : Ref(&object) {}

    template <class Derived>
    requires std::convertible_to<Derived*, T*> Ref(const Ref<Derived>& other)
        : m_Object(other.Get()), m_Life(other.Life())
    {
    }

    /// Null once the object is destroyed.
    T* Get() const { return m_Life.IsAlive() ? m_Object : nullptr; }

    explicit operator bool() const { return m_Life.IsAlive(); }
    T* operator->() const { return &**this; }

    T& operator*() const
    {
        if (T* object = Get())
            return *object;
        throw DeadReferenceError();
    }

    /// Empty when the object is no `Other`.
    template <class Other>
    Ref<Other> As() const
    {
        return dynamic_cast<Other*>(Get());
    }

    const LifeToken& Life() const { return m_Life; }

    /// The object's `InstanceID`, also after its death; 0 for an empty handle.
    std::uint64_t ID() const { return m_Life.ID(); }

    /// Handles are equal when they were made for the same object, so a dead one still finds its entry in a
    /// map.
    template <class Other>
    bool operator==(const Ref<Other>& other) const
    {
        return ID() == other.ID();
    }

    bool operator==(const T* object) const { return Get() == object; }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    T* m_Object = nullptr;
    LifeToken m_Life;
};

template <class T>
struct TypeDescription<Ref<T>>
{
    static void Describe(Type& type)
    {
        using Target = std::remove_const_t<T>;
        type.kind = TypeKind::Reference;
        type.element = &TypeOf<Target>;
        type.referent = [](const void* reference) {
            return dynamic_cast<Mortal*>(const_cast<Target*>(static_cast<const Ref<T>*>(reference)->Get()));
        };
        type.refer = [](void* reference, Mortal* target) {
            T* typed = dynamic_cast<T*>(target);
            if (target && !typed)
                return false;
            *static_cast<Ref<T>*>(reference) = typed;
            return true;
        };
    }
};

} // namespace Orvane::Engine

template <class T>
struct std::hash<Orvane::Engine::Ref<T>>
{
    std::size_t operator()(const Orvane::Engine::Ref<T>& ref) const { return ref.ID(); }
};
