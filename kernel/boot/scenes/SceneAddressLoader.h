#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Changes the engine scene, one load at a time, always replacing the current scene. "Logo" comes from the
/// built-in scenes; every other scene is the addressable asset at its name + `mc_SceneExtension`.
///
/// It lives on the persistent driver object. Begin and end callbacks fire once and are then forgotten, unless
/// they throw; the progress callback is kept. The end callback of a successful load fires from the engine's
/// scene-loaded notification. Main thread only.
class SceneAddressLoader final : public Component
{
public:
    enum class State
    {
        Idle = 0,
        Loading = 1,
    };

    using LoadBegin = Action<>;
    using LoadProgress = Action<float>;
    using LoadEnd = Action<bool>;

    static constexpr std::string_view mc_Logo = "Logo";
    static constexpr std::string_view mc_SceneExtension = ".scene";
    /// Engine progress at or above this counts as complete.
    static constexpr float mc_ProgressDone = 0.899999f;

    /// Null until the component is created, and again once it is destroyed.
    static Ref<SceneAddressLoader> Instance();
    static State CurrentState();

    /// Puts the default progress callback in place: whole percentages to the scene-change bar.
    void Initialize();

    void RegisterBegin(LoadBegin begin) { m_LoadBegin = std::move(begin); }
    void RegisterProgress(LoadProgress progress) { m_LoadProgress = std::move(progress); }
    void RegisterEnd(LoadEnd end) { m_LoadEnd = std::move(end); }

    /// The scene of a row of the scene table. A missing row does nothing.
    void LoadScene(int sceneID, bool async);
    void ManualLoadScene(const std::string& sceneName, bool async);

    void LoadSceneSync(const std::string& name);
    void LoadSceneAsync(const std::string& name);

    static std::string ConvertSceneName(std::string_view name);

    static void StateReset();
    static void StateLoading();
    static bool IsLoading() { return CurrentState() == State::Loading; }

    const std::string& TargetScene() const { return m_TargetScene; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool RefuseWhenBusy(std::string_view scene) const;
    void Load(const std::string& name, bool async);
    Routine AsyncLoad(std::string name);
    void Fail(std::string_view message);

    void FireBegin();
    void FireEnd(bool result);
    void Progress(float progress) const;

    void EventActiveSceneChanged(Ref<Scene> previous, Ref<Scene> next);
    void EventSceneLoaded(Ref<Scene> scene, SceneLoadMode mode);
    void EventSceneUnloaded(Ref<Scene> scene);

    LoadBegin m_LoadBegin;
    LoadProgress m_LoadProgress;
    LoadEnd m_LoadEnd;
    std::string m_TargetScene;

    ORVANE_TYPE(SceneAddressLoader, Component)
};

} // namespace Orvane
