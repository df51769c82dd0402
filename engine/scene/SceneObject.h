#pragma once

#include "engine/base/Event.h"
#include "engine/base/Value.h"
#include "engine/scene/Transform.h"

namespace Orvane::Engine
{

/// Whether a search looks at objects that are switched off.
enum class Inactive
{
    Skip,
    Include,
};

/// A named node of a scene that carries components, the first of them its transform.
///
/// A template is a hierarchy that lies in no scene: it is never active, runs no hooks, and is there to be
/// copied by `Instantiate`.
class SceneObject final : public Object
{
public:
    /// An active object under `parent`, or else at the root of the active scene.
    static Ref<SceneObject> Create(std::string name, Ref<Transform> parent = nullptr);
    static Ref<SceneObject> CreateTemplate(std::string name);

    /// The first active object of the loaded scenes with that name, or at that path. A path that begins with
    /// "/" begins at a root.
    static Ref<SceneObject> Find(std::string_view nameOrPath);
    static Ref<SceneObject> FindWithTag(std::string_view tag);

    Transform& GetTransform() const { return *m_Transform; }

    /// Empty for a template.
    Ref<Scene> GetScene() const;

    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }

    /// From 0 to 31; see `Layers`. Any other number is refused with an error.
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);

    /// The object's own switch. It is active in the hierarchy when it is in a scene and all switches from its
    /// root down to it are on.
    bool IsActiveSelf() const { return m_ActiveSelf; }
    bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    /// On an active object, the creation and enabling hooks run inside the call. The result is empty if they
    /// destroy the component, and for an object that is being destroyed.
    template <std::derived_from<Component> T>
    Ref<T> AddComponent()
    {
        MakeTypeKnown<T>();
        return static_cast<T*>(Attach(std::unique_ptr<Component>(new T())).Get());
    }

    /// Throws `std::invalid_argument` for a type that is no component or cannot be created.
    Ref<Component> AddComponent(const Type& type);

    template <class T>
    Ref<T> GetOrAddComponent()
    {
        const Ref<T> present = GetComponent<T>();
        return present ? present : AddComponent<T>();
    }

    /// In the order of adding. Not to be walked while components are added or destroyed.
    const std::vector<Component*>& Components() const { return m_Components; }

    // In all searches `T` may be a base class or an interface. Those of children and parents begin with this
    // object, whatever its switch, and go depth first.

    template <class T>
    Ref<T> GetComponent() const
    {
        return FirstOfType<T>(m_Components);
    }

    Ref<Component> GetComponent(const Type& type) const;

    template <class T>
    std::vector<Ref<T>> GetComponents() const
    {
        return AllOfType<T>(m_Components);
    }

    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const
    {
        return FirstOfType<T>(ComponentsInChildren(inactive));
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const
    {
        return AllOfType<T>(ComponentsInChildren(inactive));
    }

    template <class T>
    Ref<T> GetComponentInParent() const
    {
        const Ref<T> own = GetComponent<T>();
        const Transform* parent = m_Transform->m_Parent;
        return own || !parent ? own : parent->Owner().GetComponentInParent<T>();
    }

    /// Among the loaded scenes.
    template <class T>
    static Ref<T> FindComponent(Inactive inactive = Inactive::Skip)
    {
        return FirstOfType<T>(ComponentsInScenes(inactive));
    }

    template <class T>
    static std::vector<Ref<T>> FindComponents(Inactive inactive = Inactive::Skip)
    {
        return AllOfType<T>(ComponentsInScenes(inactive));
    }

    /// Calls the method of that name (see `ORVANE_METHODS`) on every component that has one, enabled or not,
    /// of an active object. False when nobody received it.
    bool SendMessage(std::string_view method, const Value& argument = {}) const;

    /// The same for this object and all below it.
    bool BroadcastMessage(std::string_view method, const Value& argument = {}) const;

    /// Raised once, when the object is destroyed. Unlike a component's hook, it also comes for an object that
    /// was never active.
    Event<>& Destroying() { return m_Destroying; }

private:
    friend class Component;
    friend class Scene;
    friend class Transform;
    friend class TemplateCopier;

    SceneObject() = default;

    template <class T>
    static Ref<T> FirstOfType(const std::vector<Component*>& components)
    {
        for (Component* component : components)
        {
            if (T* typed = dynamic_cast<T*>(component))
                return typed;
        }
        return nullptr;
    }

    template <class T>
    static std::vector<Ref<T>> AllOfType(const std::vector<Component*>& components)
    {
        std::vector<Ref<T>> found;
        for (Component* component : components)
        {
            if (T* typed = dynamic_cast<T*>(component))
                found.emplace_back(typed);
        }
        return found;
    }

    static std::vector<Component*> ComponentsInScenes(Inactive inactive);
    std::vector<Component*> ComponentsInChildren(Inactive inactive) const;
    void CollectComponents(Inactive inactive, std::vector<Component*>& result) const;
    static bool Deliver(const std::vector<Component*>& receivers, std::string_view method,
                        const Value& argument);

    Ref<Component> Attach(std::unique_ptr<Component> component);

    /// Brings the hierarchy's activity up to date, and then runs the hooks.
    void RefreshActivity();
    void PropagateActivity(std::vector<Component*>& affected);
    static void RefreshComponents(const std::vector<Component*>& affected);

    /// The first half of destruction: the last hooks of the whole hierarchy, parents first.
    void Retire();
    void Dismantle() override;

    Transform* m_Transform = nullptr;
    std::vector<Component*> m_Components;
    Event<> m_Destroying;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Retiring = false;

    ORVANE_TYPE(SceneObject, Object)
};

/// Where a copy is put. Without a parent it becomes a root of the active scene.
struct Placement
{
    Ref<Transform> parent;
    std::optional<Vector3> position; ///< In the world. Where absent, the original's local one is kept.
    std::optional<Quaternion> rotation;
};

/// Copies a template or a live object with everything below it, and names the copy "<name>(Clone)". Declared
/// fields are copied, and references into the original become references into the copy. The hooks run inside
/// the call, when all is in place; the result is empty if they destroy the copy.
Ref<SceneObject> Instantiate(Ref<SceneObject> original, const Placement& placement);
Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<Transform> parent = nullptr);

/// The same copy, under the original's name, as a template.
Ref<SceneObject> CopyAsTemplate(const SceneObject& original);

extern template const Type& TypeOf<SceneObject>();

} // namespace Orvane::Engine
