#pragma once

#include "kernel/world/ecs/SystemGroupController.h"

namespace Orvane
{

/// A group in the simulation that only the game-logic module puts systems into.
class OtherSystemGroup final : public ManualSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    ORVANE_TYPE(OtherSystemGroup, ManualSystemGroup)
};

class OtherGroupController final : public SystemGroupController<OtherSystemGroup>
{
    ORVANE_TYPE(OtherGroupController, SystemGroupController<OtherSystemGroup>)
};

} // namespace Orvane
