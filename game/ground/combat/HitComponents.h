#pragma once

#include "engine/ecs/Entity.h"
#include "game/ground/combat/DamageComponents.h"

namespace Orvane
{

/// The hit flash of an entity: whether it runs, and since when.
struct HitComponent
{
    bool hitted = false;
    /// The shader time at which the flash started or was last restarted.
    float hitTime = 0.0f;
    /// Seconds since the flash started.
    float time = 0.0f;
    /// Seconds that a flash lasts.
    float duration = 0.0f;
};

/// Switched on when hits arrived that start a flash. Entities are born with it switched off.
struct HitTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Switched on while the flash runs. Entities are born with it switched off.
struct HittedTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// An entity's incoming hits in order of arrival; the hit resolution drains it every frame.
struct HitBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    DamageResult data;

    void VisitEntities(auto visit) { visit(data.originEntity); }
};

/// A request for a hit effect at a world position, in the effect mailbox; ids of 0 or below are ignored.
struct HitEffectBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::int32_t effectID = 0;
    Engine::Vector3 effectPos{0.0f};
};

// Declared for the game-logic module; nothing here reads or writes them.

struct HitCounterComponent
{
    bool hitting = false;
    std::int32_t current = 0;
    std::int32_t limit = 0;
    float counterTime = 0.0f;
    float endRealTime = 0.0f;
};

struct HitCounterTag
{
};

struct IgnoreHitTag
{
};

struct HitIdentifyBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t srcID = 0;
    std::uint32_t destID = 0;
};

} // namespace Orvane
