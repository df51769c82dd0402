#pragma once

#include "kernel/boot/scenes/SceneLoaderBase.h"

namespace Orvane
{

/// Changes the engine scene, one load at a time, always replacing the current scene. "Logo" comes from the
/// built-in scenes; every other scene is the addressable asset at its name + `mc_SceneExtension`.
///
/// It lives on the persistent driver object. Begin and end callbacks fire once and are then forgotten, unless
/// they throw; the progress callback is kept. The end callback of a successful load fires from the engine's
/// scene-loaded notification. Main thread only.
class SceneAddressLoader final : public SceneLoaderBase
{
public:
    enum class State
    {
        Idle = 0,
        Loading = 1,
    };

    SceneAddressLoader() : SceneLoaderBase("SceneAddressLoader") {}

    /// Null until the component is created, and again once it is destroyed.
    static Engine::Ref<SceneAddressLoader> Instance();
    static State CurrentState();

    /// Puts the default progress callback in place: whole percentages to the scene-change bar.
    void Initialize();

    void LoadSceneSync(const std::string& name);
    void LoadSceneAsync(const std::string& name);

    static void StateReset();
    static void StateLoading();
    static bool IsLoading() { return CurrentState() == State::Loading; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool Busy() const override { return IsLoading(); }
    void Load(const std::string& name, bool async) override;
    Engine::Routine AsyncLoad(std::string name);
    void Fail(std::string_view message);

    void OnActiveSceneChanged(Engine::Ref<Engine::Scene> previous, Engine::Ref<Engine::Scene> next) override;
    void OnSceneLoaded(Engine::Ref<Engine::Scene> scene) override;

    ORVANE_TYPE(SceneAddressLoader, SceneLoaderBase)
};

} // namespace Orvane
