#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/TargetLayer.h"
#include "game/ground/targets/TargetComponent.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Orvane
{

/// One further target of a finder.
struct TargetBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    Engine::Entity entity;

    void VisitEntities(auto visit) { visit(entity); }
};

/// The layers that an entity belongs to.
struct TargetLayerComponent
{
    TargetLayer layers = TargetLayer::None;

    /// `ALL` asks for any layer at all; any other value for every one of its bits, so `None` always holds.
    bool Contains(TargetLayer layer) const
    {
        const auto own = static_cast<std::int32_t>(layers);
        if (layer == TargetLayer::ALL)
            return own != 0;
        const auto wanted = static_cast<std::int32_t>(layer);
        return (own & wanted) == wanted;
    }

    void On(TargetLayer layer) { layers = layers | layer; }
    void Off(TargetLayer layer)
    {
        layers =
            static_cast<TargetLayer>(static_cast<std::int32_t>(layers) & ~static_cast<std::int32_t>(layer));
    }
};

/// The squared search radius of a range finder.
struct TargetRangeComponent
{
    float findDistSq = 0.0f;
};

/// Switched on while a range finder wants a search; the search switches it off once it found a target.
struct TargetRangeFindTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// An entity that range finders may pick.
struct TargetTag
{
};

/// A target of the queued nearest and random requests.
struct Target3DTag
{
};

/// What the world-wide target point names.
enum class TargetState : std::int32_t
{
    None = 0,
    Position = 1,
    Entity = 2,
};

/// The world-wide target point, on the static entity.
struct TargetPointComponent
{
    TargetState state = TargetState::None;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};

    void VisitEntities(auto visit) { visit(entity); }
};

/// Kept for the game-logic module; no system reads it.
struct TargetAssignmentComponent
{
    bool isAssigned = false;
    Engine::Entity assignedTo;

    void VisitEntities(auto visit) { visit(assignedTo); }
};

/// A target as it travels between jobs and the main thread.
struct TargetElement
{
    std::uint32_t uniqueID = 0;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};

    static const TargetElement Null;

    /// Coordinates compare exactly.
    bool operator==(const TargetElement&) const = default;

    /// As in "TE( 7-12-(1.00, 2.00, 3.00) )", with the entity's index.
    std::string Log() const;
};

inline const TargetElement TargetElement::Null{};

/// A target of the range search, with its team.
struct InfluenceTarget
{
    /// 0 is none.
    std::uint8_t influence = 0;
    std::uint32_t uniqueID = 0;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};

    static const InfluenceTarget Null;

    bool Same(std::uint8_t team) const { return influence != 0 && team != 0 && influence == team; }
    bool Matching(std::uint8_t team) const { return influence != 0 && team != 0 && influence != team; }

    bool operator==(const InfluenceTarget&) const = default;
};

inline const InfluenceTarget InfluenceTarget::Null{};

/// An entity whose turn direction follows its current target.
struct PursuerTag
{
};

/// A finder of the nearest player target; only `radiusSq` is read, and whoever adds it sets both.
struct PlayerTargetFindComponent
{
    float radius = 0.0f;
    float radiusSq = 0.0f;
};

/// A candidate of the player target search.
struct PlayerTargetTag
{
};

namespace Detail
{

inline std::size_t CombineHash(std::size_t seed, std::size_t value)
{
    return seed * 31 + value;
}

inline std::size_t HashOf(const Engine::Vector3& position)
{
    const std::hash<float> hash;
    return CombineHash(CombineHash(hash(position.x), hash(position.y)), hash(position.z));
}

} // namespace Detail

} // namespace Orvane

template <>
struct std::hash<Orvane::TargetElement>
{
    std::size_t operator()(const Orvane::TargetElement& element) const noexcept
    {
        using namespace Orvane::Detail;
        return CombineHash(CombineHash(element.uniqueID, std::hash<Orvane::Engine::Entity>{}(element.entity)),
                           HashOf(element.position));
    }
};

template <>
struct std::hash<Orvane::InfluenceTarget>
{
    std::size_t operator()(const Orvane::InfluenceTarget& target) const noexcept
    {
        using namespace Orvane::Detail;
        const std::size_t head = CombineHash(target.influence, target.uniqueID);
        return CombineHash(CombineHash(head, std::hash<Orvane::Engine::Entity>{}(target.entity)),
                           HashOf(target.position));
    }
};
