#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

namespace Orvane
{

/// What the scene loaders share: the one-shot begin and end callbacks, the progress callback that is kept
/// across loads, the name of the scene being loaded, and the clearing of scene-bound state when the active
/// scene changes. A callback that throws is logged and stays registered. Main thread only.
class SceneLoaderBase : public Engine::Component
{
public:
    using LoadBegin = Engine::Action<>;
    using LoadProgress = Engine::Action<float>;
    using LoadEnd = Engine::Action<bool>;

    static constexpr std::string_view mc_Logo = "Logo";
    static constexpr std::string_view mc_SceneExtension = ".scene";
    /// Engine progress at or above this counts as complete.
    static constexpr float mc_ProgressDone = 0.899999f;

    void RegisterBegin(LoadBegin begin) { m_LoadBegin = std::move(begin); }
    void RegisterProgress(LoadProgress progress) { m_LoadProgress = std::move(progress); }
    void RegisterEnd(LoadEnd end) { m_LoadEnd = std::move(end); }

    /// The scene of a row of the scene table. A missing row does nothing.
    void LoadScene(int sceneID, bool async);
    void ManualLoadScene(const std::string& sceneName, bool async);

    /// Empty when no load is under way.
    const std::string& TargetScene() const { return m_TargetScene; }

    static std::string ConvertSceneName(std::string_view name);

protected:
    /// `loader` begins each of the loader's messages.
    explicit SceneLoaderBase(std::string_view loader) : m_Loader(loader) {}

    /// Subscribe to and leave the engine's scene notifications.
    void OnCreate() override;
    void OnDestroy() override;

    virtual bool Busy() const { return false; }

    /// Loads the target scene, which is set.
    virtual void Load(const std::string& /*name*/, bool /*async*/) {}
    virtual void OnActiveSceneChanged(Engine::Ref<Engine::Scene> /*previous*/,
                                      Engine::Ref<Engine::Scene> /*next*/)
    {
    }
    virtual void OnSceneLoaded(Engine::Ref<Engine::Scene> /*scene*/) {}

    /// Whole percentages to the scene-change bar.
    void UseDefaultProgress();

    /// Logs the refusal when busy.
    bool RefuseWhenBusy(std::string_view scene) const;

    /// Each clears its callback afterwards, unless the callback registered a new one.
    void FireBegin();
    void FireEnd(bool result);
    void Progress(float progress) const;
    static float EngineProgress(float progress) { return progress < mc_ProgressDone ? progress : 1.0f; }

    /// Forgets the target, unless something called meanwhile has started a load of its own.
    void ForgetTarget(const std::string& target);

    void LogSceneChanged(const Engine::Ref<Engine::Scene>& previous,
                         const Engine::Ref<Engine::Scene>& next) const;

    /// The interface, effects, sounds and drawing of the old scene; an exception stops the list and is
    /// logged.
    void ClearSceneData(bool recoverTimeScale) const;

    static void LogError(std::string_view message, std::string_view detail);

private:
    void EventActiveSceneChanged(Engine::Ref<Engine::Scene> previous, Engine::Ref<Engine::Scene> next)
    {
        OnActiveSceneChanged(previous, next);
    }
    void EventSceneLoaded(Engine::Ref<Engine::Scene> scene, Engine::SceneLoadMode /*mode*/)
    {
        OnSceneLoaded(scene);
    }
    void EventSceneUnloaded(Engine::Ref<Engine::Scene> scene);

protected:
    /// One of the loader's messages: its name, then `text`, to which the detail follows.
    std::string Text(std::string_view text) const { return fmt::format("{0} {1}", m_Loader, text); }

    std::string_view m_Loader;
    LoadBegin m_LoadBegin;
    LoadProgress m_LoadProgress;
    LoadEnd m_LoadEnd;
    std::string m_TargetScene;

    ORVANE_TYPE(SceneLoaderBase, Engine::Component)
};

} // namespace Orvane
