#pragma once

#include "engine/ecs/System.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Outlines every registered obstacle of the world once a frame while a neutral map object exists, for
/// debugging. It belongs to the debug group, but only the game-logic module adds it.
class NeutralityDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

    NeutralityDebugSystem();

private:
    void OnUpdate() override;
};

} // namespace Orvane
