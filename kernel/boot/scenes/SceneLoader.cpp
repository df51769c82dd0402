/*
 * Loads built-in scenes either at once or through a routine that spans frames, and ends a
 * successful load when the engine reports the target scene as loaded. The routine keeps the
 * request in m_AsyncOp, and OnUpdate reads its progress while the component is enabled. The
 * instance and the Idle or Loading state are shared statics, so they can be asked for without a
 * loader at hand. Before an end callback runs, the state is back to Idle, which lets the callback
 * start the next load.
 */
#include "kernel/boot/scenes/SceneLoader.h"

#include "engine/base/Immortal.h"
#include "engine/content/BuiltInScenes.h"
#include "kernel/assets/ResourceFactory.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/UILayerManager.h"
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
    Ref<SceneLoader> instance;
    SceneLoader::State state = SceneLoader::State::Idle;
};

LoaderState& Shared()
{
    return Immortal<LoaderState>();
}

} // namespace

Ref<SceneLoader> SceneLoader::Instance()
{
    return Shared().instance;
}

SceneLoader::State SceneLoader::CurrentState()
{
    return Shared().state;
}

void SceneLoader::OnCreate()
{
    SceneLoaderBase::OnCreate();
    Shared().instance = this;
    // Updates are needed only while an asynchronous load runs; On enables them again.
    SetEnabled(false);
}

void SceneLoader::OnDestroy()
{
    SceneLoaderBase::OnDestroy();
    // If a later loader has taken over the shared instance, destroying this one must leave it
    // registered.
    if (Shared().instance.Get() == this)
        Shared().instance = {};
}

void SceneLoader::Initialize()
{
    LogManager::Info("-----SceneLoader initialize( Logo B=False )-----");
    UseDefaultProgress();
}

void SceneLoader::Off()
{
    SetEnabled(false);
    m_AsyncOp.reset();
}

void SceneLoader::AllowOn()
{
    if (m_AsyncOp)
        m_AsyncOp->SetAllowActivation(true);
}

void SceneLoader::AllowOff()
{
    if (m_AsyncOp)
        m_AsyncOp->SetAllowActivation(false);
}

// The logo scene is loaded synchronously even when async is true.
void SceneLoader::Load(const std::string& name, bool async)
{
    if (name == mc_Logo || !async)
        LoadSceneSync(name);
    else
        LoadSceneAsync(name);
}

void SceneLoader::LoadSceneSync(const std::string& name)
{
    LogManager::Info("SceneLoader sync load scene begin: " + name);
    FireBegin();
    // Only a failure ends the load here; success is reported by OnSceneLoaded when the scene
    // arrives.
    if (!BuiltInScenes::Load(name))
    {
        LogManager::Error(fmt::format("SceneLoader sync load scene {0} exception: missing or damaged", name));
        FireEnd(false);
    }
    LogManager::Info("SceneLoader sync load scene end: " + name);
}

void SceneLoader::LoadSceneAsync(const std::string& name)
{
    StartRoutine(AsyncLoad(name));
}

// The name is taken by value because the routine goes on after its caller has returned, when a
// reference could dangle.
Routine SceneLoader::AsyncLoad(std::string name)
{
    LogManager::Info("SceneLoader async load scene begin: " + name);
    Shared().state = State::Loading;
    FireBegin();
    co_await NextFrame{};

    m_AsyncOp = BuiltInScenes::LoadAsync(name);
    if (!m_AsyncOp)
    {
        LogManager::Error(fmt::format("SceneLoader async load scene( {0} )exception: missing", name));
        // Copied because the end callback may start another load and so change m_TargetScene.
        // ForgetTarget then sees a different name and keeps it.
        const std::string target = m_TargetScene;
        Shared().state = State::Idle;
        FireEnd(false);
        ForgetTarget(target);
        co_return;
    }
    m_AsyncOp->SetAllowActivation(true);
    co_await NextFrame{};
    // A scene that arrived within that frame has already ended the load and switched the loader off.
    if (m_AsyncOp)
        On();
}

void SceneLoader::OnUpdate()
{
    // Off may have dropped the request, and then there is no progress to read.
    if (!m_AsyncOp)
        return;
    const float progress = m_AsyncOp->Progress();
    LogManager::Debug(fmt::format("Scene load progress: {0}", progress));
    Progress(EngineProgress(progress));
}

void SceneLoader::OnActiveSceneChanged(Ref<Scene> previous, Ref<Scene> next)
{
    LogSceneChanged(previous, next);
    // False leaves the time scale as it is.
    ClearSceneData(false);
    if (ResourceFactory* const factory = ResourceFactory::Instance())
        factory->ImmediateUpdate();
    ResourceManager::ReleaseGC();
}

void SceneLoader::OnSceneLoaded(Ref<Scene> scene)
{
    const std::string name = scene ? scene->Name() : "";
    LogManager::Info(fmt::format("Scene loaded: {0} Target={1}", name, m_TargetScene));
    // Other scenes can be loaded too; they must not end the load that is waiting for its target.
    if (name != m_TargetScene)
        return;

    // The state and the request are reset before the end callback. If Off came later, it would
    // drop the request of a load started from there.
    Shared().state = State::Idle;
    Off();
    const std::string target = m_TargetScene;
    try
    {
        if (target == mc_Logo)
            FireEnd(true);
        else
        {
            // Other scenes end only once the UI root has been rebuilt, so the end callback finds
            // the new root. The progress bar is finished after that callback.
            UILayerManager::RebuildRoot(Action<>(this, [this] {
                FireEnd(true);
                if (const Ref<ProgressController> progress = ProgressController::Instance())
                    progress->SceneProgressEnd();
            }));
            InputManager::UnsetDrag();
        }
    }
    catch (const std::exception& error)
    {
        LogError(Text("scene loaded initialize data exception: "), error.what());
    }
    // If the end callback for "A" has already begun loading "B", the target is "B" and stays.
    ForgetTarget(target);
}

} // namespace Orvane
