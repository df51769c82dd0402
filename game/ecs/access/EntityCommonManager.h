#pragma once

#include "game/ecs/access/EntityCommonSystem.h"

namespace Orvane
{

/// The static facade through which managers, creators, scene components and the game-logic module change,
/// read and query the entities of the one world without a system of their own. Every entity operation is
/// that of `EntityCommonSystem`, which owns the state; see there.
class EntityCommonManager final : public EntityCommonSystem
{
public:
    static constexpr float CENTER_RADIUS = 100.0f;
    static constexpr float CLICK_DISTANCE = 400.0f;
    static constexpr float CLICK_RADIUS = 80.0f;

    EntityCommonManager() = delete;
};

} // namespace Orvane
