#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>

namespace Orvane
{

/// An entry of a quadrant cell. Two entries are equal when team, unique id and entity are; the position is
/// not compared.
struct QuadrantElement
{
    std::uint8_t influence = 0;
    std::uint32_t uniqueID = 0;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};

    static const QuadrantElement Null;

    bool operator==(const QuadrantElement& other) const
    {
        return influence == other.influence && uniqueID == other.uniqueID && entity == other.entity;
    }

    /// 206839 + 529 × team + 23 × unique id + entity index, wrapping.
    std::int32_t GetHashCode() const
    {
        const std::uint32_t hash =
            206839u + 529u * influence + 23u * uniqueID + static_cast<std::uint32_t>(entity.index);
        return static_cast<std::int32_t>(hash);
    }
};

inline const QuadrantElement QuadrantElement::Null{};

/// An entry of the data map of the quadrant cells; no entity carries it.
struct QuadrantComponent
{
    std::uint8_t influence = 0;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};

    void VisitEntities(auto visit) { visit(entity); }
};

/// The search radius of a quadrant finder, in world units.
struct QuadrantFindComponent
{
    float range = 0.0f;
};

/// An entity that quadrant finders may pick.
struct QuadrantTargetTag
{
};

/// An entity of the quadrant data map.
struct QuadrantTag
{
};

} // namespace Orvane

template <>
struct std::hash<Orvane::QuadrantElement>
{
    std::size_t operator()(const Orvane::QuadrantElement& element) const noexcept
    {
        return static_cast<std::uint32_t>(element.GetHashCode());
    }
};
