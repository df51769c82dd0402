/*
 * Keeps the list of loaded scenes and moves hierarchies into and out of them. One shared `Stage`
 * holds the scenes, the active one, the kept one and the events, and the static calls work on it.
 * `Scene::Create` does not list the new scene; `Load` and `ActiveScene` do that themselves.
 * Destroying a scene leads to `Dismantle`, which empties it and then strikes it off the stage.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"

namespace Orvane::Engine
{
namespace
{

// The kept scene stays out of `scenes`, which is why a `Single` load, emptying that list, passes
// it by.
struct Stage
{
    std::vector<Ref<Scene>> scenes;
    Ref<Scene> active;
    Ref<Scene> kept;
    Event<Ref<Scene>, SceneLoadMode> loaded;
    Event<Ref<Scene>> unloaded;
    Event<Ref<Scene>, Ref<Scene>> activeChanged;
};

} // namespace

Scene& Scene::Create(std::string name)
{
    Scene& scene = Adopt(std::unique_ptr<Scene>(new Scene()));
    scene.SetName(std::move(name));
    return scene;
}

std::vector<Ref<SceneObject>> Scene::Roots() const
{
    // A snapshot of handles, so a caller can move or destroy roots while walking it.
    std::vector<Ref<SceneObject>> roots;
    roots.reserve(m_Roots.size());
    for (const Transform* root : m_Roots)
        roots.emplace_back(root->Owner());
    return roots;
}

void Scene::Add(SceneObject& object)
{
    if (!IsAlive() || !object.IsAlive())
        return;
    // Linking comes first, because the activity of a root depends on whether it has a scene.
    object.GetTransform().Link(nullptr, this);
    object.RefreshActivity();
}

void Scene::Fill(SceneObject& content)
{
    std::vector<Component*> affected;
    for (const Ref<Transform>& root : content.GetTransform().Children())
    {
        root->Link(nullptr, this);
        root->Owner().PropagateActivity(affected);
    }
    // The roots hang from this scene by now, so only the emptied holder goes. Its own components
    // were not collected in `affected`.
    DestroyNow(content);
    SceneObject::RefreshComponents(affected);
}

void Scene::Dismantle()
{
    // Another round is needed if destroying one set of roots leaves others here.
    while (!m_Roots.empty())
    {
        for (const Ref<SceneObject>& root : Roots())
        {
            // An earlier root's hooks may have destroyed this one or moved it elsewhere.
            if (root && root->GetTransform().m_Scene == this)
                DestroyNow(root);
        }
    }

    auto& stage = Immortal<Stage>();
    if (stage.active == this)
        stage.active = nullptr;
    // The event depends on the scene having been listed, so the kept scene goes without one.
    if (std::erase(stage.scenes, this) > 0)
        RaiseGuarded(stage.unloaded, this);
}

Scene& SceneManager::ActiveScene()
{
    auto& stage = Immortal<Stage>();
    // Falls back to the oldest listed scene, and raises no `ActiveSceneChanged` for it.
    if (!stage.active)
        stage.active =
            stage.scenes.empty() ? stage.scenes.emplace_back(Scene::Create("")) : stage.scenes.front();
    return *stage.active;
}

void SceneManager::SetActiveScene(Scene& scene)
{
    auto& stage = Immortal<Stage>();
    if (const Ref<Scene> previous = std::exchange(stage.active, scene); previous != &scene)
        RaiseGuarded(stage.activeChanged, previous, scene);
}

std::vector<Ref<Scene>> SceneManager::Scenes()
{
    return Immortal<Stage>().scenes;
}

std::vector<Ref<SceneObject>> SceneManager::AllRoots()
{
    std::vector<Ref<Scene>> scenes = Scenes();
    if (const Ref<Scene> kept = Immortal<Stage>().kept)
        scenes.push_back(kept);

    std::vector<Ref<SceneObject>> roots;
    for (const Ref<Scene>& scene : scenes)
        std::ranges::copy(scene->Roots(), std::back_inserter(roots));
    return roots;
}

Ref<Scene> SceneManager::Load(const SceneAsset& asset, SceneLoadMode mode)
{
    // The copy comes first: if it fails, nothing has been unloaded, and unloading may release the asset.
    auto& stage = Immortal<Stage>();
    const Ref<SceneObject> content = CopyAsTemplate(asset.Content());
    Scene& scene = Scene::Create(asset.Name());
    // Read before unloading, since `Dismantle` clears the active scene.
    const Ref<Scene> previous = stage.active;
    if (mode == SceneLoadMode::Single)
    {
        // Each destroyed scene removes itself from the list, which ends the loop. The new scene is
        // not listed yet and so survives. With A and B loaded and A active, B goes first, then A,
        // and `previous` is a dead handle to A.
        while (!stage.scenes.empty())
            DestroyNow(stage.scenes.back());
        stage.active = scene;
    }

    // Listed before its hooks run, so that their searches find the new objects.
    stage.scenes.emplace_back(scene);
    scene.Fill(*content);
    if (mode == SceneLoadMode::Single)
        RaiseGuarded(stage.activeChanged, previous, scene);
    RaiseGuarded(stage.loaded, scene, mode);
    return scene;
}

void SceneManager::KeepAcrossScenes(SceneObject& object)
{
    auto& stage = Immortal<Stage>();
    if (!stage.kept)
        stage.kept = Scene::Create("Kept");
    // A template has no scene and is left alone, as is an object already kept. Otherwise the whole
    // hierarchy moves, not just the object.
    if (object.GetScene() && object.GetScene() != stage.kept)
        stage.kept->Add(object.GetTransform().Root().Owner());
}

Event<Ref<Scene>, SceneLoadMode>& SceneManager::Loaded()
{
    return Immortal<Stage>().loaded;
}

Event<Ref<Scene>>& SceneManager::Unloaded()
{
    return Immortal<Stage>().unloaded;
}

Event<Ref<Scene>, Ref<Scene>>& SceneManager::ActiveSceneChanged()
{
    return Immortal<Stage>().activeChanged;
}

} // namespace Orvane::Engine
