#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// A capture flag. While `state` is 0 the flag is open: every player but its owner who stands within
/// `radius` occupies it. Other states are closed; what each means belongs to the game-logic module.
struct FlagComponent
{
    std::uint8_t state = 0;
    std::uint32_t ownerID = 0;
    float radius = 0.0f;
};

enum class FlagEventType : std::int32_t
{
    Enter = 1, ///< a player began to occupy a flag
    Exit = 2,  ///< a player stopped occupying it
};

/// An occupation event, waiting to be raised on the event bus.
struct FlagEventBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    FlagEventType eventType = FlagEventType::Enter;
    std::uint32_t flagUniqueID = 0;
    std::uint32_t userID = 0;
};

/// A flag to be removed: the live one `entity` of the unique id, or with the null entity the one that
/// carries the id when the request is served.
struct FlagRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    Engine::Entity entity;

    void VisitEntities(auto visit) { visit(entity); }
};

/// A state for a flag, by unique id.
struct FlagStateBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    std::uint8_t state = 0;
};

} // namespace Orvane
