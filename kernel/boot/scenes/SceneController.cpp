/*
 * Carries out a scene switch in two asynchronous steps: the scenes table gives the asset name,
 * then the instantiated template goes to Instantiate, which makes it current, adds its stored
 * nodes and starts the music. Node requests share InstantiateNode, which compares the scene root
 * at the time of the request with the one at arrival. m_Loading covers the time from the template
 * request to the end of Instantiate. The delay and the UI hooks live outside the controller, so
 * they can be set before it exists.
 */
#include "kernel/boot/scenes/SceneController.h"

#include "engine/base/Immortal.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/SceneNodes.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/world/NavMeshController.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The scene of a scene state's music: none, so that the state's own musics are drawn.
constexpr int mc_MusicScene = -1;

struct Hooks
{
    // Zero skips the timer, and the loaded callback is then called straight from Instantiate.
    std::uint32_t delayTime = 0;
    Action<int> showUI;
    Action<int> hideUI;
};

Hooks& SharedHooks()
{
    return Immortal<Hooks>();
}

// Late callbacks pass on whatever came, including the empty reference of a failed load, hence the
// test.
void Discard(Ref<SceneObject> instance)
{
    if (instance)
        Destroy(instance);
}

} // namespace

void SceneController::Exit()
{
    DestroyScene();
    m_Loading = false;
    m_CurrentID = -1;
}

// Emptying m_SceneNode also settles node requests still under way: their root no longer equals it,
// so their instances are discarded on arrival. m_CurrentID keeps its value, which is why IsCurrent
// tests the root as well.
void SceneController::DestroyScene()
{
    if (m_Scene)
        Destroy(m_Scene);
    m_Scene = {};
    m_SceneNode = {};
}

void SceneController::LoadScene(int sceneStateID, int sceneID, const Action<>& loaded)
{
    if (m_Loading)
    {
        LogManager::Error(
            fmt::format("SceneController are busy loading scene {0}, cannot load the scene: {1}",
                        m_TargetScene, sceneID));
        return;
    }
    DataSOManager::AsyncGet<ScenesSOConfig>(
        {this, [this, sceneStateID, sceneID, loaded](const ScenesSOConfig& scenes) {
             const ScenesSOData* row = scenes.Get(sceneID);
             if (!row)
                 return;
             if (row->assetScene.empty())
             {
                 LogManager::Error(fmt::format("SceneController load scene name is null: {0}", sceneID));
                 return;
             }
             // A missing row or an empty name has returned by now, so neither hook runs for such a
             // request. The show hook runs while the old scene still exists.
             ShowUI(sceneID);
             DestroyScene();
             m_Loading = true;
             m_TargetScene = row->assetScene;
             LogManager::Info("SceneController load scene: " + m_TargetScene);

             // A row whose assetScene is "Town" gives the address "Scene/Town.prefab".
             const std::string address = fmt::format(fmt::runtime(mc_SceneAddress), m_TargetScene);
             // The request can outlive the controller, so the callback holds a Ref that it can
             // test before it uses the object.
             const Ref<SceneController> self = this;
             AddressManager::InstantiateAsync(address,
                                              Action<Ref<SceneObject>>([self, sceneStateID, sceneID, address,
                                                                        loaded](Ref<SceneObject> instance) {
                                                  if (!self)
                                                      return Discard(instance);
                                                  self->Instantiate(instance, sceneStateID, sceneID, address,
                                                                    loaded);
                                              }),
                                              m_Node);
         }});
}

// The end of a switch, for success and failure alike. After a failure the old scene is already
// gone and m_CurrentID still names it, but node calls are refused because there is no scene root.
void SceneController::Instantiate(Ref<SceneObject> instance, int sceneStateID, int sceneID,
                                  const std::string& address, const Action<>& loaded)
{
    if (instance)
    {
        m_Scene = instance;
        m_SceneNode = &instance->GetTransform();
        m_CurrentID = sceneID;
        SceneObjectExtension::TrimCloneNameSuffix(*instance);
        instance->SetActive(true);
        // The new m_CurrentID must be set by now, since the navigation data is added under it.
        // FillSceneNodes needs both the id and the new root.
        SceneChanged();
        FillSceneNodes();
        PlayMusic(sceneStateID);
        if (loaded)
        {
            // With a delay of 500 the callback comes from a timer, after this method has ended.
            // With 0 it runs here while m_Loading is still true, so a LoadScene call made from it
            // is refused.
            if (SharedHooks().delayTime > 0)
                TimerManager::AddFrameTimer(SharedHooks().delayTime, Action<>(this, [loaded] { loaded(); }));
            else
                loaded();
        }
        EventDispatcher::TriggerEvent(Events::CameraEvent::ReturnOrigin);
    }
    else
        LogManager::Error(fmt::format("SceneController async load( {0} ) failure!", address));
    m_Loading = false;
    HideUI(sceneID);
}

void SceneController::SceneChanged()
{
    // An exception skips the clearing steps that remain, but it is logged here, so the switch goes
    // on and m_Loading still gets reset.
    try
    {
        EffectPoolManager::Clear();
        AudioManager::ClearSound();
        NavMeshController::AddData(m_CurrentID);
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("SceneController scene changed clear data exception: ") + error.what());
    }
    ResourceManager::ReleaseGC();
}

void SceneController::InstantiateNode(const std::string& prefab, const Action<Ref<SceneObject>>& arrived)
{
    const Ref<SceneController> self = this;
    const Ref<Transform> root = m_SceneNode;
    AddressManager::InstantiateAsync(
        prefab, Action<Ref<SceneObject>>([self, root, prefab, arrived](Ref<SceneObject> instance) {
            // Comparing the roots catches a scene switch made in the meantime: a node requested
            // for the old scene must not turn up in the new one.
            if (!self || !root || self->m_SceneNode != root)
                return Discard(instance);
            if (!instance)
                return LogManager::Error(
                    fmt::format("SceneController async load node( {0} ) failure!", prefab));
            arrived(instance);
        }),
        root);
}

// Restores the nodes that the database holds for the current scene. A node without a known prefab
// is skipped, and the others still load.
void SceneController::FillSceneNodes()
{
    CoreDatabase::Get<SceneNodeDatabase>().ForEach(m_CurrentID, [this](SceneNodeDatabase::Node node) {
        std::string prefab;
        std::string name;
        if (!SceneNodes::TryGetPrefab(node.nodeID, prefab, name))
            return;
        // The name is captured by value because the instance may arrive after this loop has ended.
        // RemoveSceneNode and FindSceneNode look the object up by name.
        InstantiateNode(prefab, [name](Ref<SceneObject> instance) {
            instance->SetName(name);
            instance->SetActive(true);
        });
    });
}

// The callback captures the state id alone and does not depend on the controller. An unknown state
// leaves the music as it is.
void SceneController::PlayMusic(int sceneStateID)
{
    DataSOManager::AsyncGet<SceneStatesSOConfig>([sceneStateID](const SceneStatesSOConfig& states) {
        if (const SceneStatesSOData* row = states.Get(sceneStateID))
            AudioManager::MusicPlay(row->GetMusic(mc_MusicScene));
    });
}

// The refusal text ends in an open bracket that the format closes: ids 7 and 3 give "sceneID( 7 )
// does not match the current scene( 3 )".
bool SceneController::IsCurrent(int sceneID, std::string_view refusal) const
{
    if (sceneID == m_CurrentID && m_SceneNode)
        return true;
    LogManager::Error(
        fmt::format("{0}{1} ) does not match the current scene( {2} )", refusal, sceneID, m_CurrentID));
    return false;
}

void SceneController::AddSceneNode(int sceneID, SceneNodeDatabase::Node node,
                                   const Action<Ref<SceneObject>>& loaded)
{
    if (!IsCurrent(sceneID, "SceneController add scene node sceneID( "))
        return;
    std::string prefab;
    std::string name;
    if (!SceneNodes::TryGetPrefab(node.nodeID, prefab, name))
        return;
    InstantiateNode(prefab, [sceneID, node, name, loaded](Ref<SceneObject> instance) {
        instance->SetName(name);
        instance->SetActive(true);
        // The node is recorded on arrival, so a failed or discarded instance leaves no entry in
        // the database. The entry exists before the loaded callback runs.
        CoreDatabase::Get<SceneNodeDatabase>().AddCacheNode(sceneID, node);
        if (loaded)
            loaded(instance);
    });
}

void SceneController::RemoveSceneNode(int sceneID, SceneNodeDatabase::Node node)
{
    if (!IsCurrent(sceneID, "SceneController remove scene node sceneID( "))
        return;
    std::string name;
    if (!SceneNodes::TryGetName(node.nodeID, name))
        return;
    // The instance may be absent, for example because it is still loading; the database entry is
    // removed all the same.
    if (const Ref<Transform> child = m_SceneNode->Find(name))
        Destroy(&child->Owner());
    CoreDatabase::Get<SceneNodeDatabase>().RemoveCacheNode(sceneID, node);
}

void SceneController::AddRenovateNode(int sceneID, int nodeID, const Action<Ref<SceneObject>>& loaded)
{
    if (!IsCurrent(sceneID, "SceneController add renovate node sceneID( "))
        return;
    std::string prefab;
    std::string name;
    if (!SceneNodes::TryGetPrefab(nodeID, prefab, name))
        return;
    InstantiateNode(prefab, [name, loaded](Ref<SceneObject> instance) {
        instance->SetActive(false);
        instance->SetName(name);
        if (loaded)
            loaded(instance);
    });
}

// Searches under the current root by the node's name. The result is empty without a scene, for an
// unknown id, or when no such child exists.
Ref<SceneObject> SceneController::FindSceneNode(int nodeID) const
{
    const SceneNodes::Node* node = nullptr;
    if (!m_SceneNode || !SceneNodes::TryGetNode(nodeID, node) || !node)
        return {};
    const Ref<Transform> child = m_SceneNode->Find(node->Name());
    return child ? Ref<SceneObject>(&child->Owner()) : Ref<SceneObject>();
}

// Read when a scene is shown, so a value set during a load still counts for that load.
void SceneController::SetDelayTime(std::uint32_t millisecond)
{
    SharedHooks().delayTime = millisecond;
}

void SceneController::SetShowUI(Action<int> show)
{
    SharedHooks().showUI = std::move(show);
}

void SceneController::SetHideUI(Action<int> hide)
{
    SharedHooks().hideUI = std::move(hide);
}

void SceneController::ShowUI(int sceneID)
{
    // Calls a copy, so a hook that replaces itself through SetShowUI does not overwrite the action
    // being run.
    if (const Action<int> show = SharedHooks().showUI)
        show(sceneID);
}

void SceneController::HideUI(int sceneID)
{
    if (const Action<int> hide = SharedHooks().hideUI)
        hide(sceneID);
}

} // namespace Orvane
