#pragma once

#include "engine/content/BuiltInScenes.h"
#include "kernel/boot/scenes/SceneLoaderBase.h"

namespace Orvane
{

/// A loader of the same kind as `SceneAddressLoader` whose scenes, "Logo" included, all come from the
/// built-in scenes, and which reports progress from its own update while a load runs. Nothing in the kernel
/// adds it; a scene or the game logic may. Main thread only.
class SceneLoader final : public SceneLoaderBase
{
public:
    enum class State
    {
        Idle = 0,
        Loading = 1,
    };

    SceneLoader() : SceneLoaderBase("SceneLoader") {}

    static Engine::Ref<SceneLoader> Instance();
    static State CurrentState();
    static bool IsLoading() { return CurrentState() == State::Loading; }

    void Initialize();

    void LoadSceneSync(const std::string& name);
    void LoadSceneAsync(const std::string& name);

    /// Switch the per-frame progress on and off; `Off` also forgets the running load.
    void On() { SetEnabled(true); }
    void Off();

    /// Lets the running load's scene become active, or holds it back at 0.9.
    void AllowOn();
    void AllowOff();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    bool Busy() const override { return IsLoading(); }
    void Load(const std::string& name, bool async) override;
    Engine::Routine AsyncLoad(std::string name);

    void OnActiveSceneChanged(Engine::Ref<Engine::Scene> previous, Engine::Ref<Engine::Scene> next) override;
    void OnSceneLoaded(Engine::Ref<Engine::Scene> scene) override;

    std::shared_ptr<Engine::SceneRequest> m_AsyncOp;

    ORVANE_TYPE(SceneLoader, SceneLoaderBase)
};

} // namespace Orvane
