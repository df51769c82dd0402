#pragma once

#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

/// What a scene is loaded from.
class SceneAsset final : public Asset
{
public:
    /// Takes over a template whose children are the scene's roots.
    explicit SceneAsset(Ref<SceneObject> content) : m_Content(content) {}

    const SceneObject& Content() const { return *m_Content; }

private:
    void OnDestroy() override { DestroyNow(m_Content); }

    Ref<SceneObject> m_Content;

    ORVANE_TYPE(SceneAsset, Asset)
};

/// A loaded scene. Destroying it unloads it, with all its objects.
class Scene final : public Object
{
public:
    std::vector<Ref<SceneObject>> Roots() const;

    /// Makes the object the last root of this scene, with its local pose unchanged.
    void Add(SceneObject& object);

private:
    friend class SceneManager;
    friend class Transform;

    Scene() = default;
    static Scene& Create(std::string name);

    /// Puts a copy of the asset's objects in place, and only then runs their hooks.
    void Fill(SceneObject& content);
    void Dismantle() override;

    std::vector<Transform*> m_Roots;

    ORVANE_TYPE(Scene, Object)
};

enum class SceneLoadMode
{
    Single, ///< Unloads all other scenes, and becomes the active one.
    Additive,
};

class SceneManager
{
public:
    /// Where new objects go. When no scene is loaded, an empty one without a name is made.
    static Scene& ActiveScene();
    static void SetActiveScene(Scene& scene);

    /// In the order of loading.
    static std::vector<Ref<Scene>> Scenes();

    /// The roots of all scenes, and then the objects that are kept across loads.
    static std::vector<Ref<SceneObject>> AllRoots();

    /// Inside the call and in this order: the old scenes go, the hooks of the new objects run, and
    /// `ActiveSceneChanged` and `Loaded` are raised.
    static Ref<Scene> Load(const SceneAsset& asset, SceneLoadMode mode = SceneLoadMode::Single);

    /// Takes the object's root out of its scene, so that no load or unload destroys it.
    static void KeepAcrossScenes(SceneObject& object);

    static Event<Ref<Scene>, SceneLoadMode>& Loaded();

    /// Raised when the scene's objects are gone.
    static Event<Ref<Scene>>& Unloaded();

    /// The previous scene, which may be gone, and the next.
    static Event<Ref<Scene>, Ref<Scene>>& ActiveSceneChanged();
};

} // namespace Orvane::Engine
