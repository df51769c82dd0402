#pragma once

#include "kernel/core/runtime/SingletonBehaviour.h"
#include "kernel/data/local/SceneNodeDatabase.h"

namespace Orvane
{

/// A scene as the game shows it: one object template instantiated under a parent of the running engine scene,
/// with the decorations that the scene-node database holds for it. One switch at a time; the show and hide
/// hooks run around each switch. Callbacks that arrive after the controller or the scene they were for are
/// gone do nothing, and what they bring is destroyed. Main thread only.
class SceneController final : public SingletonBehaviour<SceneController>
{
public:
    static constexpr std::string_view mc_SceneAddress = "Scene/{0}.prefab";

    int CurrentID() const { return m_CurrentID; }
    bool Loading() const { return m_Loading; }
    Engine::Ref<Engine::SceneObject> CurrentScene() const { return m_Scene; }

    void Initialize() {}
    void AddListeners() {}
    void RemoveListeners() {}
    void Exit();

    /// The parent of scene instances.
    void RegisterNode(Engine::Ref<Engine::Transform> node) { m_Node = node; }

    /// Shows scene `sceneID` and plays the music of scene state `sceneStateID`; `loaded` follows the delay.
    void LoadScene(int sceneStateID, int sceneID, const Engine::Action<>& loaded);
    void DestroyScene();

    void AddSceneNode(int sceneID, SceneNodeDatabase::Node node,
                      const Engine::Action<Engine::Ref<Engine::SceneObject>>& loaded);
    void RemoveSceneNode(int sceneID, SceneNodeDatabase::Node node);

    /// An inactive preview of a node, which the database does not learn of.
    void AddRenovateNode(int sceneID, int nodeID,
                         const Engine::Action<Engine::Ref<Engine::SceneObject>>& loaded);
    Engine::Ref<Engine::SceneObject> FindSceneNode(int nodeID) const;

    /// Milliseconds of frame time between showing a scene and its load callback; 0 calls at once.
    static void SetDelayTime(std::uint32_t millisecond);
    static void SetShowUI(Engine::Action<int> show);
    static void SetHideUI(Engine::Action<int> hide);
    static void ShowUI(int sceneID);
    static void HideUI(int sceneID);

private:
    void Instantiate(Engine::Ref<Engine::SceneObject> instance, int sceneStateID, int sceneID,
                     const std::string& address, const Engine::Action<>& loaded);
    void SceneChanged();
    void FillSceneNodes();
    void PlayMusic(int sceneStateID);

    /// False, with the message that begins with `refusal`, unless `sceneID` is the scene on show.
    bool IsCurrent(int sceneID, std::string_view refusal) const;

    /// Instantiates a node template under the current scene root. `arrived` gets only an instance that is
    /// still wanted: the controller and that root are alive.
    void InstantiateNode(const std::string& prefab,
                         const Engine::Action<Engine::Ref<Engine::SceneObject>>& arrived);

    bool m_Loading = false;
    int m_CurrentID = -1;
    Engine::Ref<Engine::Transform> m_Node;
    Engine::Ref<Engine::Transform> m_SceneNode;
    Engine::Ref<Engine::SceneObject> m_Scene;
    std::string m_TargetScene;

    ORVANE_TYPE(SceneController, SingletonBehaviour<SceneController>)
};

/// Marks an object as a scene node: the node's id, -1 until set, and its index.
class SceneNodeAssistor final : public Engine::Component
{
public:
    void Set(int id, int index)
    {
        m_ID = id;
        m_Index = index;
    }

    int ID() const { return m_ID; }
    int Index() const { return m_Index; }

private:
    int m_ID = -1;
    int m_Index = 0;

    ORVANE_TYPE(SceneNodeAssistor, Engine::Component, m_ID, m_Index)
};

} // namespace Orvane
