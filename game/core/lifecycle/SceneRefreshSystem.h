#pragma once

#include "engine/ecs/System.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <optional>

namespace Orvane
{

/// A standing request: while any entity has it, every game entity without `SceneSwitchDontDestroyTag` is
/// destroyed in each presentation phase.
struct SceneClearAllTag
{
};

/// Keeps a game entity through a scene clear, though not through a clear of everything.
struct SceneSwitchDontDestroyTag
{
};

/// First in `LateSystemGroup`: destroys the game entities of the scene while a clear is requested.
class SceneClearAllSystem final : public Engine::System
{
public:
    using UpdateInGroup = LateSystemGroup;

    SceneClearAllSystem();

private:
    void OnCreate() override { Require<SceneClearAllTag>(); }
    void OnUpdate() override;

    Engine::Query<BaseTag, Engine::Absent<SceneSwitchDontDestroyTag>> m_Query{*this};
};

/// Lends its world to the scene clears of `SceneRefreshManager`. Before it is created and after it is
/// destroyed the clears destroy nothing.
class SceneRefreshSystem final : public Engine::System
{
public:
    using UpdateInGroup = LateSystemGroup;

    /// Destroys the game entities of the scene, and logs how many there were.
    static void ClearEntity();

    /// Destroys every entity of the world, singletons included, and logs how many there were.
    static void ClearAllEntity();

private:
    void OnCreate() override;
    void OnDestroy() override;

    static Engine::EntityManager* ms_EntityMgr;
    static std::optional<Engine::EntityQuery> ms_Query;
};

} // namespace Orvane
