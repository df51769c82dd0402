#include "kernel/boot/scenes/SceneAddressLoader.h"

#include "engine/base/Numeric.h"
#include "engine/content/BuiltInScenes.h"
#include "engine/scene/FrameTime.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/UIManager.h"
#include "kernel/ui/progress/ProgressManager.h"
#include "kernel/ui/prompts/UIAssistant.h"

#include <fmt/format.h>

namespace Orvane
{
namespace
{

struct LoaderState
{
    Ref<SceneAddressLoader> instance;
    SceneAddressLoader::State state = SceneAddressLoader::State::Idle;
};

LoaderState& Shared()
{
    static LoaderState shared;
    return shared;
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

void DefaultProgress(float progress)
{
    ProgressManager::ProgressUpdate(Saturate<int>(progress * 100.0f), 100, ProgressManager::Source::Scene);
}

void RecoverTimeScale()
{
    if (PauseState::TimeScalePause())
        FrameTime::SetScale(1.0f);
}

} // namespace

Ref<SceneAddressLoader> SceneAddressLoader::Instance()
{
    return Shared().instance;
}

SceneAddressLoader::State SceneAddressLoader::CurrentState()
{
    return Shared().state;
}

void SceneAddressLoader::StateReset()
{
    Shared().state = State::Idle;
}

void SceneAddressLoader::StateLoading()
{
    Shared().state = State::Loading;
}

void SceneAddressLoader::OnCreate()
{
    Shared().instance = this;
    SceneManager::ActiveSceneChanged().Add({this, &SceneAddressLoader::EventActiveSceneChanged});
    SceneManager::Loaded().Add({this, &SceneAddressLoader::EventSceneLoaded});
    SceneManager::Unloaded().Add({this, &SceneAddressLoader::EventSceneUnloaded});
}

void SceneAddressLoader::OnDestroy()
{
    SceneManager::ActiveSceneChanged().Remove({this, &SceneAddressLoader::EventActiveSceneChanged});
    SceneManager::Loaded().Remove({this, &SceneAddressLoader::EventSceneLoaded});
    SceneManager::Unloaded().Remove({this, &SceneAddressLoader::EventSceneUnloaded});
    if (Shared().instance.Get() == this)
        Shared().instance = {};
}

void SceneAddressLoader::Initialize()
{
    LogManager::Info("-----SceneAddressLoader initialize( Logo )-----");
    m_LoadProgress = &DefaultProgress;
}

std::string SceneAddressLoader::ConvertSceneName(std::string_view name)
{
    return std::string(name) + std::string(mc_SceneExtension);
}

bool SceneAddressLoader::RefuseWhenBusy(std::string_view scene) const
{
    if (!IsLoading())
        return false;
    LogManager::Error(fmt::format("SceneAddressLoader are busy loading scene {0}, cannot load the scene: {1}",
                                  m_TargetScene, scene));
    return true;
}

void SceneAddressLoader::LoadScene(int sceneID, bool async)
{
    if (RefuseWhenBusy(std::to_string(sceneID)))
        return;
    DataSOManager::AsyncGet<ScenesSOConfig>(
        {this, [this, sceneID, async](const ScenesSOConfig& scenes) {
             const ScenesSOData* row = scenes.Get(sceneID);
             if (!row)
                 return;
             if (row->assetScene.empty())
             {
                 LogManager::Error(fmt::format("SceneAddressLoader load scene name is null: {0}", sceneID));
                 return;
             }
             // The table may arrive frames later, after another load began.
             if (RefuseWhenBusy(std::to_string(sceneID)))
                 return;
             m_TargetScene = row->assetScene;
             LogManager::Info(fmt::format("SceneAddressLoader load scene( {0} ) async: {1}", m_TargetScene,
                                          BoolText(async)));
             Load(m_TargetScene, async);
         }});
}

void SceneAddressLoader::ManualLoadScene(const std::string& sceneName, bool async)
{
    if (sceneName.empty())
    {
        LogManager::Error("SceneAddressLoader manual load scene name is null!");
        return;
    }
    if (RefuseWhenBusy(sceneName))
        return;
    m_TargetScene = sceneName;
    LogManager::Info(
        fmt::format("SceneAddressLoader manual load scene( {0} ) async: {1}", sceneName, BoolText(async)));
    Load(sceneName, async);
}

void SceneAddressLoader::Load(const std::string& name, bool async)
{
    if (name == mc_Logo || !async)
        LoadSceneSync(name);
    else
        LoadSceneAsync(name);
}

void SceneAddressLoader::LoadSceneSync(const std::string& name)
{
    LogManager::Info("SceneAddressLoader sync load scene begin: " + name);
    FireBegin();
    if (name == mc_Logo)
        BuiltInScenes::Load(mc_Logo);
    else
    {
        const SceneHandle handle = AddressManager::LoadSceneSync(ConvertSceneName(name));
        LogManager::Info(
            fmt::format("SceneAddressLoader address sync load scene( {0} ): {1}", name, handle.Status()));
        if (handle.Status() == OperationStatus::Failed)
        {
            const std::string error = handle.Error();
            handle.Release();
            LogManager::Error(
                fmt::format("SceneAddressLoader sync load scene {0} exception: {1}", name, error));
            FireEnd(false);
        }
    }
    LogManager::Info("SceneAddressLoader sync load scene end: " + name);
}

void SceneAddressLoader::LoadSceneAsync(const std::string& name)
{
    StartRoutine(AsyncLoad(name));
}

Routine SceneAddressLoader::AsyncLoad(std::string name)
{
    LogManager::Info("SceneAddressLoader async load scene begin: " + name);
    StateLoading();
    FireBegin();
    co_await NextFrame{};

    if (name == mc_Logo)
    {
        const std::shared_ptr<SceneRequest> request = BuiltInScenes::LoadAsync(mc_Logo);
        if (!request)
        {
            Fail("SceneAddressLoader async load scene Logo failed!");
            co_return;
        }
        while (!request->IsDone())
        {
            const float progress = request->Progress();
            Progress(progress < mc_ProgressDone ? progress : 1.0f);
            co_await NextFrame{};
        }
        LogManager::Info("SceneAddressLoader async load scene end: " + name);
        co_return;
    }

    SceneHandle handle = AddressManager::LoadSceneAsync(ConvertSceneName(name));
    LogManager::Info(
        fmt::format("SceneAddressLoader address async load scene( {0} ): {1}", name, handle.Status()));
    while (!handle.IsDone())
    {
        Progress(handle.GetDownloadStatus().Percent());
        co_await NextFrame{};
    }
    if (handle.Status() == OperationStatus::Failed)
    {
        const std::string error = handle.Error();
        handle.Release();
        Fail(fmt::format("SceneAddressLoader async load scene( {0} )exception: {1}", name, error));
        co_return;
    }
    handle = {};
    LogManager::Info("SceneAddressLoader async load scene end: " + name);
}

void SceneAddressLoader::Fail(std::string_view message)
{
    LogManager::Error(message);
    const std::string target = m_TargetScene;
    // Idle first, so that the end callback may start the next load.
    StateReset();
    FireEnd(false);
    if (m_TargetScene == target)
        m_TargetScene.clear();
}

void SceneAddressLoader::FireBegin()
{
    if (!m_LoadBegin)
        return;
    const LoadBegin begin = m_LoadBegin;
    try
    {
        begin();
        if (m_LoadBegin == begin)
            m_LoadBegin = {};
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("SceneAddressLoader handle load begin function exception: ") +
                          error.what());
    }
}

void SceneAddressLoader::FireEnd(bool result)
{
    if (!m_LoadEnd)
        return;
    const LoadEnd end = m_LoadEnd;
    try
    {
        end(result);
        // A callback that starts the next load may register that load's own callback.
        if (m_LoadEnd == end)
            m_LoadEnd = {};
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("SceneAddressLoader handle load end function exception: ") +
                          error.what());
    }
}

void SceneAddressLoader::Progress(float progress) const
{
    if (m_LoadProgress)
        m_LoadProgress(progress);
}

void SceneAddressLoader::EventActiveSceneChanged(Ref<Scene> previous, Ref<Scene> next)
{
    LogManager::Info(
        fmt::format("Scene changed: {0} -> {1}", previous ? previous->Name() : "", next ? next->Name() : ""));
    try
    {
        UIManager::ClearUI();
        UILayerManager::ClearWorldUI();
        UIAssistant::ClearCache();
        EffectPoolManager::Clear();
        AudioManager::ClearSound();
        DrawManager::Exit();
        RecoverTimeScale();
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("SceneAddressLoader scene changed clear data exception: ") +
                          error.what());
    }
    ResourceManager::ReleaseGC();
}

void SceneAddressLoader::EventSceneLoaded(Ref<Scene> scene, SceneLoadMode /*mode*/)
{
    const std::string name = scene ? scene->Name() : "";
    LogManager::Info(fmt::format("Scene loaded: {0} Target={1}", name, m_TargetScene));
    if (name != m_TargetScene)
    {
        if (!m_TargetScene.empty())
            LogManager::Error(
                fmt::format("Scene loaded names are different: {0} <> {1}", name, m_TargetScene));
        StateReset();
        return;
    }

    StateReset();
    const std::string target = m_TargetScene;
    if (target == mc_Logo)
        FireEnd(true);
    else
    {
        try
        {
            CameraFollow::Off();
            CameraManager::ClearCameraNodes();
            FireEnd(true);
            if (const Ref<ProgressController> progress = ProgressController::Instance())
                progress->SceneProgressEnd();
        }
        catch (const std::exception& error)
        {
            LogManager::Error(std::string("SceneAddressLoader scene loaded initialize data exception: ") +
                              error.what());
        }
    }
    if (m_TargetScene == target)
        m_TargetScene.clear();
}

void SceneAddressLoader::EventSceneUnloaded(Ref<Scene> scene)
{
    LogManager::Info("Scene unloaded: " + (scene ? scene->Name() : std::string()));
}

} // namespace Orvane
