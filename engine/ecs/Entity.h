#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Engine
{

/// Names one entity of a world. Indices are reused, versions are not; `Entity{}` is the null entity.
struct Entity
{
    std::int32_t index = 0;
    std::int32_t version = 0;

    /// Whether this is other than null. Only the entity manager knows whether it still exists.
    explicit operator bool() const { return index != 0 || version != 0; }

    auto operator<=>(const Entity&) const = default;
};

/// As in "Entity(12:3)" or "Entity.Null".
std::string ToString(Entity entity);

/// Any copyable struct is a component, and one without fields is a tag. It asks for more with
/// `static constexpr auto Kind = ComponentKind::Enableable;`. Kinds combine with `|`.
enum class ComponentKind : std::uint8_t
{
    Data = 0,
    Enableable = 1, ///< Has a switch that queries honour and that changes without moving the entity.
    Buffer = 2,     ///< The struct is an element: the entity holds a `Buffer` of them.
    Shared = 4,     ///< A value with `==` that many entities have in common and queries filter by.
    Cleanup = 8,    ///< Stays on a destroyed entity until it is removed. Never instantiated.
    Uncopied = 16,  ///< Left out when the entity is instantiated.
};

constexpr ComponentKind operator|(ComponentKind left, ComponentKind right)
{
    return static_cast<ComponentKind>(static_cast<int>(left) | static_cast<int>(right));
}

constexpr bool HasAny(ComponentKind kind, ComponentKind wanted)
{
    return (static_cast<int>(kind) & static_cast<int>(wanted)) != 0;
}

/// What an entity holds for a component of the kind `Buffer`.
template <class Element>
using Buffer = std::vector<Element>;

/// Immutable data that components share, and that lives as long as any of them.
template <class T>
using Blob = std::shared_ptr<const T>;

template <class T>
Blob<T> MakeBlob(T value)
{
    return std::make_shared<T>(std::move(value));
}

} // namespace Orvane::Engine

template <>
struct std::hash<Orvane::Engine::Entity>
{
    std::size_t operator()(Orvane::Engine::Entity entity) const noexcept
    {
        return std::size_t{static_cast<std::uint32_t>(entity.version)} << 32 |
               static_cast<std::uint32_t>(entity.index);
    }
};
