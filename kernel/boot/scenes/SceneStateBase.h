#pragma once

#include "engine/base/Action.h"
#include "kernel/states/IntStateMachine.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupBase.h"

namespace Orvane
{

/// The base of the game's scene states: one per screen or mode, each with the row of `SceneStatesSOConfig`
/// that has its id. Every state call takes a scene id; entering with an id below 1 loads the row's default
/// scene, and a successful load starts the state's music and loads its panels.
class SceneStateBase : public IntState<int>
{
public:
    void Enter(int sceneID) override;
    void Exit(int /*sceneID*/) override {}
    void Update(int /*sceneID*/) override {}
    void FixedUpdate(int /*sceneID*/) override {}

    /// A refused or failed load reaches it with false; a load refused as busy does not reach it.
    virtual void SceneLoaded(bool result, int sceneID);

    /// Ids below 1 mean the row's default scene.
    void LoadScene(int sceneID, const Engine::Action<bool, int>& loaded);

    /// Refuses ids below 1.
    void ChangeScene(int sceneID);

    void PlaySceneMusic(int sceneID);
    void PlayGlobalMusic(int sceneID, int musicID);
    void ChangeLoadBackground();

    /// Has the main camera close in when the row asks for it; otherwise calls `ended` at once.
    void ViewAsymptotic(bool movable, const Engine::Action<>& ended);
    void PreloadDrawData();
    void ShowSceneUI();

    /// Fills or empties the world's system group `T`, creating the group if need be.
    template <std::derived_from<ISystemGroupLoader> T>
    static void AddGroup()
    {
        EntityWorldManager::GetWorld().GetOrCreateSystem<T>().AddSystem();
    }

    template <std::derived_from<ISystemGroupLoader> T>
    static void RemoveGroup()
    {
        EntityWorldManager::GetWorld().GetOrCreateSystem<T>().RemoveSystem();
    }

    ORVANE_TYPE(SceneStateBase, IntState<int>)
};

} // namespace Orvane
