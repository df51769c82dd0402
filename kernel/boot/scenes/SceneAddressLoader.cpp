#include "kernel/boot/scenes/SceneAddressLoader.h"

#include "engine/base/Immortal.h"
#include "engine/content/BuiltInScenes.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/input/InputManager.h"
#include "kernel/ui/progress/ProgressManager.h"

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
    return Immortal<LoaderState>();
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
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
    UseDefaultProgress();
}

void SceneAddressLoader::LoadScene(int sceneID, bool async)
{
    if (RefuseWhenBusy(IsLoading(), std::to_string(sceneID)))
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
             if (RefuseWhenBusy(IsLoading(), std::to_string(sceneID)))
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
    if (RefuseWhenBusy(IsLoading(), sceneName))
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
    ForgetTarget(target);
}

void SceneAddressLoader::EventActiveSceneChanged(Ref<Scene> previous, Ref<Scene> next)
{
    LogSceneChanged(previous, next);
    ClearSceneData(true);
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
            LogError(mc_Texts.loadedException, error.what());
        }
    }
    InputManager::UnsetDrag();
    ForgetTarget(target);
}

void SceneAddressLoader::EventSceneUnloaded(Ref<Scene> scene)
{
    LogManager::Info("Scene unloaded: " + (scene ? scene->Name() : std::string()));
}

} // namespace Orvane
