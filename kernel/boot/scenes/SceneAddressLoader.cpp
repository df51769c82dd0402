/*
 * Loads scenes and turns what happens on the way into begin, progress and end callbacks. Load
 * picks the synchronous or the asynchronous path; both announce the beginning, and a successful
 * load is ended later by OnSceneLoaded, once the loaded scene's name matches m_TargetScene. A
 * failed addressable load is ended by the load path itself. The state and the current instance are
 * shared statics, and of the two paths only the asynchronous one sets Loading.
 */
#include "kernel/boot/scenes/SceneAddressLoader.h"

#include "engine/base/Immortal.h"
#include "engine/content/BuiltInScenes.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/input/InputManager.h"
#include "kernel/ui/progress/ProgressManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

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
    SceneLoaderBase::OnCreate();
    Shared().instance = this;
}

// The shared instance is cleared only while it still points here, so a newer loader that has taken
// its place stays registered.
void SceneAddressLoader::OnDestroy()
{
    SceneLoaderBase::OnDestroy();
    if (Shared().instance.Get() == this)
        Shared().instance = {};
}

void SceneAddressLoader::Initialize()
{
    LogManager::Info("-----SceneAddressLoader initialize( Logo )-----");
    UseDefaultProgress();
}

// The logo scene takes the synchronous path even when async is asked for, so the logo branch of
// AsyncLoad is reached by calling LoadSceneAsync directly.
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
            // The text is copied out before Release, after which the handle is not read again.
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

// The name is taken by value because the routine lives across frames, possibly longer than the
// caller's string.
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
            // From mc_ProgressDone on, the report is a full 1, although the request is not done
            // yet.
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
    // Drops the routine's own handle without the Release call that a failure gets; the end
    // callback is left to OnSceneLoaded.
    handle = {};
    LogManager::Info("SceneAddressLoader async load scene end: " + name);
}

void SceneAddressLoader::Fail(std::string_view message)
{
    LogManager::Error(message);
    // Copied because the end callback may set a new target. If loading A fails and the callback
    // starts B, ForgetTarget is still told A.
    const std::string target = m_TargetScene;
    // Idle first, so that the end callback may start the next load.
    StateReset();
    FireEnd(false);
    ForgetTarget(target);
}

void SceneAddressLoader::OnActiveSceneChanged(Ref<Scene> previous, Ref<Scene> next)
{
    LogSceneChanged(previous, next);
    ClearSceneData(true);
    ResourceManager::ReleaseGC();
}

void SceneAddressLoader::OnSceneLoaded(Ref<Scene> scene)
{
    const std::string name = scene ? scene->Name() : "";
    LogManager::Info(fmt::format("Scene loaded: {0} Target={1}", name, m_TargetScene));
    // A scene other than the target ends the Loading state without an end callback, and is logged
    // as an error only if a target was set.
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
            // The old camera nodes go before the end callback, so nodes which that callback adds
            // are not cleared with them.
            CameraFollow::Off();
            CameraManager::ClearCameraNodes();
            FireEnd(true);
            if (const Ref<ProgressController> progress = ProgressController::Instance())
                progress->SceneProgressEnd();
        }
        catch (const std::exception& error)
        {
            // A throw skips the rest of the block, but the drag reset and ForgetTarget below still
            // run.
            LogError(Text("scene loaded initialize data exception: "), error.what());
        }
    }
    InputManager::UnsetDrag();
    ForgetTarget(target);
}

} // namespace Orvane
