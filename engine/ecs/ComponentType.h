#pragma once

#include "engine/base/FunctionRef.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/SpareBuffers.h"

#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace Orvane::Engine
{

template <class T>
inline constexpr ComponentKind KindOf = ComponentKind::Data;

template <class T>
requires std::is_same_v<decltype(T::Kind), const ComponentKind>
inline constexpr ComponentKind KindOf<T> = T::Kind;

template <class T>
concept EnableableComponent = HasAny(KindOf<T>, ComponentKind::Enableable);

template <class T>
concept BufferElement = HasAny(KindOf<T>, ComponentKind::Buffer);

/// Whether `T` is what an entity holds for a component of the kind `Buffer`.
template <class T>
inline constexpr bool IsBuffer = false;

template <BufferElement T>
inline constexpr bool IsBuffer<Buffer<T>> = true;

template <class T>
concept SharedComponent = HasAny(KindOf<T>, ComponentKind::Shared);

/// The value of a component: anything but a lone element of a buffer.
template <class T>
concept ComponentValue = std::is_class_v<T> && !BufferElement<T>;

template <class T>
struct ComponentTraits
{
    using Declared = T;
    using Stored = std::conditional_t<BufferElement<T>, Buffer<T>, T>;
};

template <BufferElement T>
struct ComponentTraits<Buffer<T>> : ComponentTraits<T>
{
};

template <class T>
struct ComponentTraits<const T> : ComponentTraits<T>
{
    using Stored = const typename ComponentTraits<T>::Stored;
};

/// The struct that declares a component, which may also be named as `const T` or `Buffer<T>`.
template <class T>
using Declared = typename ComponentTraits<T>::Declared;

/// What an entity holds for the component `T`: a `T`, or a `Buffer<T>` if `T` is an element.
template <class T>
using Stored = typename ComponentTraits<T>::Stored;

using EntityVisitor = FunctionRef<void(Entity&)>;

/// Whether a value may be moved by copying its bytes and forgetting the original. That holds for what is
/// trivially copyable, and for aggregates that need no destructor: they own nothing, and their members are
/// plain values like the math types, whose copies are written out by hand only because their default values
/// are zeroed.
template <class T>
inline constexpr bool MovesAsBytes = std::is_trivially_copyable_v<T> ||
                                     (std::is_aggregate_v<T> && std::is_trivially_destructible_v<T>);

/// How to handle values whose type is known only at run time.
struct ValueOperations
{
    std::size_t size = 0; ///< 0 for a tag.
    std::size_t alignment = 1;
    void (*construct)(void* place) = nullptr;

    /// Null for a type whose bytes can simply be copied, moved and dropped, in turn.
    void (*copyConstruct)(void* place, const void* source) = nullptr;
    void (*moveConstruct)(void* place, void* source) = nullptr;
    void (*destroy)(void* value) = nullptr;

    /// Null unless the type has `void VisitEntities(auto visit)`, or is a buffer of such a type.
    void (*visitEntities)(void* value, EntityVisitor visit) = nullptr;

    void Copy(void* place, const void* source) const
    {
        if (copyConstruct)
            copyConstruct(place, source);
        else
            CopyBytes(place, source);
    }
    void Move(void* place, void* source) const
    {
        if (moveConstruct)
            moveConstruct(place, source);
        else
            CopyBytes(place, source);
    }
    void MoveAssign(void* target, void* source) const;

    template <class T>
    static constexpr ValueOperations Of();

private:
    /// Most components are a few words long; copies of a known length stay inline instead of calling the C
    /// library for every value.
    void CopyBytes(void* place, const void* source) const
    {
        switch (size)
        {
        case 0:
            return;
        case 4:
            return CopyFixed<4>(place, source);
        case 8:
            return CopyFixed<8>(place, source);
        case 12:
            return CopyFixed<12>(place, source);
        case 16:
            return CopyFixed<16>(place, source);
        case 24:
            return CopyFixed<24>(place, source);
        case 32:
            return CopyFixed<32>(place, source);
        default:
            std::memcpy(place, source, size);
        }
    }

    template <std::size_t Size>
    static void CopyFixed(void* place, const void* source)
    {
        std::memcpy(place, source, Size);
    }
};

/// The one description of a component type in the process, whichever library asks for it.
struct ComponentInfo
{
    const std::type_info* type = nullptr;
    ComponentKind kind = ComponentKind::Data;
    ValueOperations value;
    ValueOperations element;                                       ///< For buffers.
    void (*append)(void* buffer, void* element) = nullptr;         ///< For buffers; moves the element.
    bool (*equals)(const void* left, const void* right) = nullptr; ///< For shared components.
    std::uint32_t id = 0;
};

/// A component type as a run-time value.
class ComponentType
{
public:
    template <class T>
    static ComponentType Of()
    {
        if constexpr (std::is_same_v<T, Declared<T>>)
        {
            static constexpr ComponentInfo description = Describe<T>();
            static const ComponentType type = Register(description);
            return type;
        }
        else
        {
            return Of<Declared<T>>();
        }
    }

    /// The type of that full name, its parts joined by "::" or by "." ("Orvane::RemoveTag" or
    /// "Orvane.RemoveTag"). Only the types that the process has used so far, through `Of` or anything that
    /// names them, are known.
    static std::optional<ComponentType> Find(std::string_view name);

    /// Small and dense, but not the same from run to run.
    std::uint32_t ID() const { return m_Info->id; }

    std::string Name() const;
    bool Is(ComponentKind kind) const { return HasAny(m_Info->kind, kind); }
    bool IsTag() const { return m_Info->value.size == 0; }
    const ComponentInfo& Info() const { return *m_Info; }

    bool operator==(const ComponentType&) const = default;
    std::strong_ordering operator<=>(const ComponentType& other) const { return ID() <=> other.ID(); }

private:
    explicit ComponentType(const ComponentInfo& info) : m_Info(&info) {}

    template <class T>
    static constexpr ComponentInfo Describe();
    static ComponentType Register(const ComponentInfo& description);

    const ComponentInfo* m_Info;
};

/// A set of component types. Order and repeats do not matter.
using ComponentTypes = std::vector<ComponentType>;
using ComponentTypeSpan = std::span<const ComponentType>;

template <class... Ts>
const ComponentTypes& TypesOf()
{
    static const auto* const types = new ComponentTypes{ComponentType::Of<Ts>()...};
    return *types;
}

template <class T>
constexpr ValueOperations ValueOperations::Of()
{
    ValueOperations operations{std::is_empty_v<T> ? 0 : sizeof(T), alignof(T)};
    if constexpr (!std::is_empty_v<T>)
        operations.construct = [](void* place) { new (place) T(); };

    if constexpr (!std::is_trivially_copyable_v<T>)
    {
        static_assert(!std::is_empty_v<T>, "A tag has no constructor or destructor of its own.");
        operations.copyConstruct = [](void* place, const void* source) {
            new (place) T(*static_cast<const T*>(source));
        };
    }
    if constexpr (!MovesAsBytes<T>)
    {
        operations.moveConstruct = [](void* place, void* source) {
            new (place) T(static_cast<T&&>(*static_cast<T*>(source)));
        };
    }
    if constexpr (!std::is_trivially_destructible_v<T>)
        operations.destroy = [](void* value) { static_cast<T*>(value)->~T(); };

    // The buffers of entities pass their storage on, from those that go to those that come.
    if constexpr (IsBuffer<T>)
    {
        using Spares = SpareBuffers<typename T::value_type>;
        operations.construct = [](void* place) { new (place) T(Spares::Take()); };
        operations.copyConstruct = [](void* place, const void* source) {
            const T& original = *static_cast<const T*>(source);
            T copy = Spares::Take();
            copy.assign(original.begin(), original.end());
            new (place) T(std::move(copy));
        };
        operations.destroy = [](void* value) {
            T& buffer = *static_cast<T*>(value);
            Spares::Keep(buffer);
            buffer.~T();
        };
    }

    if constexpr (requires(Declared<T> & value, EntityVisitor visit) { value.VisitEntities(visit); })
    {
        operations.visitEntities = [](void* value, EntityVisitor visit) {
            if constexpr (std::is_same_v<T, Declared<T>>)
            {
                static_cast<T*>(value)->VisitEntities(visit);
            }
            else
            {
                for (auto& element : *static_cast<T*>(value))
                    element.VisitEntities(visit);
            }
        };
    }
    return operations;
}

template <class T>
constexpr ComponentInfo ComponentType::Describe()
{
    static_assert(std::is_class_v<T> && !std::is_same_v<T, Entity> && !std::is_same_v<T, ComponentType>,
                  "A component is a struct of its own.");

    ComponentInfo info{&typeid(T), KindOf<T>, ValueOperations::Of<Stored<T>>()};
    if constexpr (BufferElement<T>)
    {
        info.element = ValueOperations::Of<T>();
        info.append = [](void* buffer, void* element) {
            static_cast<Buffer<T>*>(buffer)->push_back(static_cast<T&&>(*static_cast<T*>(element)));
        };
    }
    if constexpr (SharedComponent<T>)
    {
        info.equals = [](const void* left, const void* right) {
            return *static_cast<const T*>(left) == *static_cast<const T*>(right);
        };
    }
    return info;
}

} // namespace Orvane::Engine
