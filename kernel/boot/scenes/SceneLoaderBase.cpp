/*
 * Holds what the scene loaders share: turning a scene id or name into a target, refusing a second
 * load, running the callbacks and clearing the old scene's data. A request sets m_TargetScene and
 * then calls the derived Load; engine events report back through the handlers added in OnCreate.
 * The begin and end callbacks serve one load, while the progress callback stays registered.
 * Derived classes supply Busy and must call the base OnCreate and OnDestroy when they override
 * them.
 */
#include "kernel/boot/scenes/SceneLoaderBase.h"

#include "engine/base/Numeric.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/UIManager.h"
#include "kernel/ui/progress/ProgressManager.h"
#include "kernel/ui/prompts/UIAssistant.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

// Turns the fraction into whole steps out of 100: 0.5 is reported as 50 of 100.
void DefaultProgress(float progress)
{
    ProgressManager::ProgressUpdate(Saturate<int>(progress * 100.0f), 100, ProgressManager::Source::Scene);
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

} // namespace

std::string SceneLoaderBase::ConvertSceneName(std::string_view name)
{
    return std::string(name) + std::string(mc_SceneExtension);
}

// Replaces a progress callback registered earlier.
void SceneLoaderBase::UseDefaultProgress()
{
    m_LoadProgress = &DefaultProgress;
}

void SceneLoaderBase::OnCreate()
{
    SceneManager::ActiveSceneChanged().Add({this, &SceneLoaderBase::EventActiveSceneChanged});
    SceneManager::Loaded().Add({this, &SceneLoaderBase::EventSceneLoaded});
    SceneManager::Unloaded().Add({this, &SceneLoaderBase::EventSceneUnloaded});
}

// Removes the same object and method pairs that OnCreate added, so the engine events no longer
// call into a destroyed loader. Keep the two lists in step.
void SceneLoaderBase::OnDestroy()
{
    SceneManager::ActiveSceneChanged().Remove({this, &SceneLoaderBase::EventActiveSceneChanged});
    SceneManager::Loaded().Remove({this, &SceneLoaderBase::EventSceneLoaded});
    SceneManager::Unloaded().Remove({this, &SceneLoaderBase::EventSceneUnloaded});
}

void SceneLoaderBase::EventSceneUnloaded(Ref<Scene> scene)
{
    LogManager::Info("Scene unloaded: " + (scene ? scene->Name() : std::string()));
}

// Checks for a running load before asking for the table, so a refused request does not even fetch
// it. An unknown id ends without a message, an empty scene name with an error.
void SceneLoaderBase::LoadScene(int sceneID, bool async)
{
    if (RefuseWhenBusy(std::to_string(sceneID)))
        return;
    DataSOManager::AsyncGet<ScenesSOConfig>(
        {this, [this, sceneID, async](const ScenesSOConfig& scenes) {
             const ScenesSOData* row = scenes.Get(sceneID);
             if (!row)
                 return;
             if (row->assetScene.empty())
                 return LogError(Text("load scene name is null: "), std::to_string(sceneID));
             // The table may arrive frames later, after another load began.
             if (RefuseWhenBusy(std::to_string(sceneID)))
                 return;
             // Must be set before Load, because the arriving scene is recognised by comparing its
             // name with the target.
             m_TargetScene = row->assetScene;
             LogManager::Info(
                 fmt::format("{0}{1} ) async: {2}", Text("load scene( "), m_TargetScene, BoolText(async)));
             Load(m_TargetScene, async);
         }});
}

void SceneLoaderBase::ManualLoadScene(const std::string& sceneName, bool async)
{
    if (sceneName.empty())
        return LogManager::Error(Text("manual load scene name is null!"));
    // One check is enough here: the name is already known, so nothing is waited for before Load.
    if (RefuseWhenBusy(sceneName))
        return;
    m_TargetScene = sceneName;
    LogManager::Info(
        fmt::format("{0}{1} ) async: {2}", Text("manual load scene( "), sceneName, BoolText(async)));
    Load(sceneName, async);
}

// Logs the refusal itself, so callers just return. The argument is an id from LoadScene and a name
// from ManualLoadScene; the running load is named by m_TargetScene.
bool SceneLoaderBase::RefuseWhenBusy(std::string_view scene) const
{
    const bool loading = Busy();
    if (loading)
        LogManager::Error(fmt::format("{0}{1}, cannot load the scene: {2}", Text("are busy loading scene "),
                                      m_TargetScene, scene));
    return loading;
}

void SceneLoaderBase::FireBegin()
{
    if (!m_LoadBegin)
        return;
    // The copy keeps the running callback apart from the member, which the callback may replace by
    // registering another.
    const LoadBegin begin = m_LoadBegin;
    try
    {
        begin();
        // Cleared only if unchanged: when callback X registers Y for the next load, the member
        // equals Y and is kept. A callback that throws skips this step and stays registered.
        if (m_LoadBegin == begin)
            m_LoadBegin = {};
    }
    catch (const std::exception& error)
    {
        LogError(Text("handle load begin function exception: "), error.what());
    }
}

// Works as FireBegin does, with the result passed on: true when the scene arrived, false when it
// could not be loaded.
void SceneLoaderBase::FireEnd(bool result)
{
    if (!m_LoadEnd)
        return;
    const LoadEnd end = m_LoadEnd;
    try
    {
        end(result);
        if (m_LoadEnd == end)
            m_LoadEnd = {};
    }
    catch (const std::exception& error)
    {
        LogError(Text("handle load end function exception: "), error.what());
    }
}

void SceneLoaderBase::Progress(float progress) const
{
    if (m_LoadProgress)
        m_LoadProgress(progress);
}

// The comparison protects a newer load: forgetting "A" does nothing once the target is "B".
void SceneLoaderBase::ForgetTarget(const std::string& target)
{
    if (m_TargetScene == target)
        m_TargetScene.clear();
}

// Either scene may be null, in which case its name is printed as empty text.
void SceneLoaderBase::LogSceneChanged(const Ref<Scene>& previous, const Ref<Scene>& next) const
{
    LogManager::Info(
        fmt::format("Scene changed: {0} -> {1}", previous ? previous->Name() : "", next ? next->Name() : ""));
}

void SceneLoaderBase::ClearSceneData(bool recoverTimeScale) const
{
    // One try block covers all the steps, so an exception skips those after it, the time scale
    // included. It is logged here and the caller's scene change goes on.
    try
    {
        UIManager::ClearUI();
        UILayerManager::ClearWorldUI();
        UIAssistant::ClearCache();
        EffectPoolManager::Clear();
        AudioManager::ClearSound();
        DrawManager::Exit();
        if (recoverTimeScale)
            DriverAssistant::RecoverTimeScale();
    }
    catch (const std::exception& error)
    {
        LogError(Text("scene changed clear data exception: "), error.what());
    }
}

void SceneLoaderBase::LogError(std::string_view message, std::string_view detail)
{
    LogManager::Error(fmt::format("{0}{1}", message, detail));
}

} // namespace Orvane
