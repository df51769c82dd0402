#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/ComponentType.h"
#include "engine/ecs/Entity.h"
#include "game/ground/OreType.h"

#include <cstdint>

namespace Orvane
{

/// An ore mine and its stock. A mine at 0 ore or below is removed.
struct MineComponent
{
    OreType oreType = OreType::Common;
    std::int32_t oreLimit = 0;
    std::int32_t oreRemain = 0;
};

/// A minecart's load and how it mines.
struct MinecartComponent
{
    /// Also the row id of the minecart table.
    std::int32_t level = 0;
    std::int32_t currentCapacity = 0;
    std::int32_t limitCapacity = 0;
    /// Ore per second.
    std::int32_t miningRate = 0;
    /// It mines, and unloads, within this squared distance of its mine or factory.
    float miningRadiusSq = 0.0f;
    /// Ore mined and not yet moved into the cart.
    float miningAccumulator = 0.0f;
    /// The factory that it returns to; null when there was none.
    Engine::Entity owner;

    void VisitEntities(auto visit) { visit(owner); }
};

/// Enableable, on a mine: a minecart mines it and mine finding skips it.
struct MineLockTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Enableable, on a minecart: it is idle and looks for a mine.
struct MineFindTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Enableable, on the mine factory: minecarts at it wait instead of unloading.
struct MineStopTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The state ids of a minecart.
enum class MinecartState : std::int32_t
{
    Idle = 0,
    Moving = 1,
    Mining = 2,
    GoBack = 3,
    Unload = 4,
};

ORVANE_ENUM(MinecartState, Idle, Moving, Mining, GoBack, Unload)

/// Ore delivered at the factory, for the report to the server.
struct MineAdjustBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint8_t influence = 0;
    std::int32_t oreNumber = 0;
};

/// An upgrade of every minecart of a team.
struct MinecartAdjustBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint8_t influence = 0;
    std::int32_t level = 0;
};

/// A minecart to be removed: the live one `entity` of the unique id, or with the null entity the one that
/// carries the id when the request is served.
struct MinecartRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    Engine::Entity entity;

    void VisitEntities(auto visit) { visit(entity); }
};

} // namespace Orvane
