#pragma once

#include "game/ground/SystemGroups.h"
#include "kernel/world/ecs/SystemGroupBase.h"

namespace Orvane
{

// The game's system groups, which the world makes when it is made. Each names the group that updates it, as
// every system does, and its constructor orders it there (`game/root/groups/GameGroups.cpp`). The features
// register its members from their own folders (see `GroupRun`); members whose place inside the group matters
// for update declare it themselves. A file that only names a group includes `SystemGroups.h` instead.

/// First in the simulation: world singletons, identity, input, pointer picking and the per-world managers.
class FirstSystemGroup final : public RegistSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    FirstSystemGroup();

    SystemGroupManager::Classify GetClassify() const override { return SystemGroupManager::Classify::Core; }

    ORVANE_TYPE(FirstSystemGroup, RegistSystemGroup)
};

/// Only the game-logic module puts systems into it.
class LobbySystemGroup final : public RegistSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    LobbySystemGroup();

    SystemGroupManager::Classify GetClassify() const override { return SystemGroupManager::Classify::Lobby; }

    ORVANE_TYPE(LobbySystemGroup, RegistSystemGroup)
};

/// The game logic of the play field.
class CommonLogicGroup final : public RegistSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    CommonLogicGroup();

    SystemGroupManager::Classify GetClassify() const override { return SystemGroupManager::Classify::Battle; }

    ORVANE_TYPE(CommonLogicGroup, RegistSystemGroup)
};

/// Flocking; only the game-logic module puts systems into it.
class BoidSystemGroup final : public RegistSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    BoidSystemGroup();

    SystemGroupManager::Classify GetClassify() const override { return SystemGroupManager::Classify::Battle; }

    ORVANE_TYPE(BoidSystemGroup, RegistSystemGroup)
};

/// Debug views, filled on request.
class DebugLogicGroup final : public ManualSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    DebugLogicGroup();

    ORVANE_TYPE(DebugLogicGroup, ManualSystemGroup)
};

/// Turns the entities' state into the data that their shaders read.
class SyncShaderGroup final : public RegistSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    SyncShaderGroup();

    SystemGroupManager::Classify GetClassify() const override { return SystemGroupManager::Classify::Battle; }

    ORVANE_TYPE(SyncShaderGroup, RegistSystemGroup)
};

/// Movement and health, after the fixed steps and before the world matrices are computed.
class PreTransformGroup final : public RegistSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    PreTransformGroup();

    SystemGroupManager::Classify GetClassify() const override { return SystemGroupManager::Classify::Battle; }

    ORVANE_TYPE(PreTransformGroup, RegistSystemGroup)
};

/// Decisions of the non-player entities, after `PreTransformGroup`.
class AISystemGroup final : public RegistSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    AISystemGroup();

    SystemGroupManager::Classify GetClassify() const override { return SystemGroupManager::Classify::Battle; }

    ORVANE_TYPE(AISystemGroup, RegistSystemGroup)
};

/// What needs this frame's world matrices: scene-object sync, death, camera follow.
class PostTransformGroup final : public RegistSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    PostTransformGroup();

    SystemGroupManager::Classify GetClassify() const override { return SystemGroupManager::Classify::Battle; }

    ORVANE_TYPE(PostTransformGroup, RegistSystemGroup)
};

/// The map editor's tools, filled on request.
class ToolGroup final : public ManualSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    ToolGroup();

    ORVANE_TYPE(ToolGroup, ManualSystemGroup)
};

/// Statistics; only the game-logic module puts systems into it.
class StatsSystemGroup final : public RegistSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    StatsSystemGroup();

    SystemGroupManager::Classify GetClassify() const override { return SystemGroupManager::Classify::Battle; }

    ORVANE_TYPE(StatsSystemGroup, RegistSystemGroup)
};

/// Last in the simulation, from the first frame on: sends, buffer clears and removal.
class LastSystemGroup final : public AutoSystemGroup
{
public:
    using UpdateInGroup = Engine::SimulationSystemGroup;

    LastSystemGroup();

    ORVANE_TYPE(LastSystemGroup, AutoSystemGroup)
};

/// First in the presentation: scene clears and the release of removed entities.
class LateSystemGroup final : public AutoSystemGroup
{
public:
    using UpdateInGroup = Engine::PresentationSystemGroup;

    LateSystemGroup();

    ORVANE_TYPE(LateSystemGroup, AutoSystemGroup)
};

/// Frees what destroyed entities leave behind.
class CleanupSystemGroup final : public AutoSystemGroup
{
public:
    using UpdateInGroup = Engine::PresentationSystemGroup;

    CleanupSystemGroup();

    ORVANE_TYPE(CleanupSystemGroup, AutoSystemGroup)
};

/// Last in the presentation: camera, culling and the draw systems.
class DrawRenderGroup final : public AutoSystemGroup
{
public:
    using UpdateInGroup = Engine::PresentationSystemGroup;

    DrawRenderGroup();

    ORVANE_TYPE(DrawRenderGroup, AutoSystemGroup)
};

} // namespace Orvane
