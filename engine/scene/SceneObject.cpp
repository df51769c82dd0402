/*
 * Creates, searches, messages, copies and destroys hierarchies of scene objects. A change of
 * activity takes two passes: `PropagateActivity` sets the flags and collects the components
 * concerned, then `RefreshComponents` lets them react, so hooks see flags that already agree
 * across the hierarchy. Copies are built as templates, outside any scene, where nothing is active,
 * and come to life when they are linked into one. Destruction first retires the whole hierarchy
 * while it is still intact, and then takes it apart from the leaves up.
 */
#include "engine/scene/SceneObject.h"

#include "engine/base/Clone.h"
#include "engine/base/Console.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace Orvane::Engine
{
namespace
{

/// Depth first over the active objects of `root`, until `pick` gives one.
template <class Pick>
Ref<SceneObject> Search(const Transform& root, const Pick& pick)
{
    // Nothing below an inactive object can be active, so the whole branch is skipped.
    if (!root.Owner().IsActiveInHierarchy())
        return nullptr;
    Ref<SceneObject> found = pick(root.Owner());
    for (int i = 0; !found && i < root.ChildCount(); ++i)
        found = Search(root.Child(i), pick);
    return found;
}

template <class Pick>
Ref<SceneObject> SearchScenes(const Pick& pick)
{
    for (const Ref<SceneObject>& root : SceneManager::AllRoots())
    {
        if (const Ref<SceneObject> found = Search(root->GetTransform(), pick))
            return found;
    }
    return nullptr;
}

} // namespace

Ref<SceneObject> SceneObject::Create(std::string name, Ref<Transform> parent)
{
    // Starts as a template in either case; linking it to a parent or a scene gives it its place.
    const Ref<SceneObject> object = CreateTemplate(std::move(name));
    if (parent)
        object->m_Transform->SetParent(parent, KeepPose::Local);
    else
        SceneManager::ActiveScene().Add(*object);
    return object;
}

Ref<SceneObject> SceneObject::CreateTemplate(std::string name)
{
    SceneObject& object = Adopt(std::unique_ptr<SceneObject>(new SceneObject()));
    object.SetName(std::move(name));
    // `m_Transform` is still null here, which is what lets `Attach` accept a transform. It becomes
    // the first component, and `Dismantle` relies on that position.
    object.m_Transform = object.AddComponent<Transform>().Get();
    return object;
}

Ref<SceneObject> SceneObject::Find(std::string_view nameOrPath)
{
    const bool fromRoot = nameOrPath.starts_with('/');
    const std::string_view path = nameOrPath.substr(fromRoot ? 1 : 0);
    const std::size_t slash = path.find('/');
    // For "/Door/Handle", `path` is "Door/Handle" and `slash` is 4: the walk looks for a
    // parentless "Door" and then asks its transform for "Handle". Without a slash, `substr(0,
    // npos)` is the whole name.
    return SearchScenes([&](SceneObject& object) -> Ref<SceneObject> {
        if (object.Name() != path.substr(0, slash) || (fromRoot && object.m_Transform->m_Parent))
            return nullptr;
        if (slash == path.npos)
            return object;
        const Ref<Transform> below = object.m_Transform->Find(path.substr(slash + 1));
        // An inactive target counts as no match, and the search goes on to the next object of the
        // first name.
        return below && below->Owner().m_ActiveInHierarchy ? &below->Owner() : nullptr;
    });
}

Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag)
{
    return SearchScenes([&](SceneObject& object) { return object.m_Tag == tag ? &object : nullptr; });
}

Ref<Scene> SceneObject::GetScene() const
{
    // The scene is read from the root, the one transform of a hierarchy that is linked to it
    // directly.
    return m_Transform->Root().m_Scene;
}

void SceneObject::SetLayer(int layer)
{
    if (Layers::IsValid(layer))
        m_Layer = layer;
    else
        Console::Error(fmt::format("{} cannot be put on layer {}.", Name(), layer));
}

void SceneObject::SetActive(bool active)
{
    // Setting the switch to the value it has runs no hooks.
    if (std::exchange(m_ActiveSelf, active) != active)
        RefreshActivity();
}

Ref<Component> SceneObject::AddComponent(const Type& type)
{
    std::unique_ptr<Component> component = type.Create<Component>();
    if (!component)
        throw std::invalid_argument(fmt::format("{} cannot be added as a component.", type.fullName));
    return Attach(std::move(component));
}

Ref<Component> SceneObject::Attach(std::unique_ptr<Component> component)
{
    if (m_Transform && dynamic_cast<Transform*>(component.get()))
        throw std::invalid_argument("A scene object has one transform only.");
    // An object being destroyed takes no new components; the rejected one is freed with its
    // `unique_ptr`.
    if (m_Retiring)
        return nullptr;

    Component& attached = Adopt(std::move(component));
    // Owner and list entry are set before `Refresh`, whose hooks may ask for either.
    attached.m_Owner = this;
    m_Components.push_back(&attached);
    attached.Refresh();
    return attached;
}

Ref<Component> SceneObject::GetComponent(const Type& type) const
{
    const auto isOfType = [&](const Component* component) { return component->GetType().Is(type); };
    const auto found = std::ranges::find_if(m_Components, isOfType);
    return found == m_Components.end() ? nullptr : *found;
}

std::vector<Component*> SceneObject::ComponentsInScenes(Inactive inactive)
{
    std::vector<Component*> result;
    for (const Ref<SceneObject>& root : SceneManager::AllRoots())
    {
        if (inactive == Inactive::Include || root->m_ActiveSelf)
            root->CollectComponents(inactive, result);
    }
    return result;
}

std::vector<Component*> SceneObject::ComponentsInChildren(Inactive inactive) const
{
    std::vector<Component*> result;
    CollectComponents(inactive, result);
    return result;
}

// Tests each child's own switch and not its activity in the hierarchy, so it also works below an
// inactive object or in a template. If A is off, its child B on and B's child C off, then skipping
// from A gives the components of A and B.
void SceneObject::CollectComponents(Inactive inactive, std::vector<Component*>& result) const
{
    result.insert(result.end(), m_Components.begin(), m_Components.end());
    for (const Transform* child : m_Transform->m_Children)
    {
        if (inactive == Inactive::Include || child->Owner().m_ActiveSelf)
            child->Owner().CollectComponents(inactive, result);
    }
}

bool SceneObject::SendMessage(std::string_view method, const Value& argument) const
{
    // Works on a copy of the list, because a called method may add or destroy components.
    return Deliver(std::vector(m_Components), method, argument);
}

bool SceneObject::BroadcastMessage(std::string_view method, const Value& argument) const
{
    return Deliver(ComponentsInChildren(Inactive::Skip), method, argument);
}

bool SceneObject::Deliver(const std::vector<Component*>& receivers, std::string_view method,
                          const Value& argument)
{
    bool received = false;
    for (const Component* receiver : receivers)
    {
        // Checked at each receiver's turn, since an earlier one may have destroyed it or switched
        // its object off.
        if (!receiver->IsAlive() || !receiver->Owner().m_ActiveInHierarchy)
            continue;
        const TypedPointer target = TypedPointer::To(*receiver);
        if (const Method* found = target.type->FindMethod(method))
        {
            // Set before the call, so a method that fails still counts as having received the
            // message.
            received = true;
            RunGuarded(&Method::Invoke, found, target, argument);
        }
    }
    return received;
}

void SceneObject::RefreshActivity()
{
    std::vector<Component*> affected;
    PropagateActivity(affected);
    RefreshComponents(affected);
}

void SceneObject::RefreshComponents(const std::vector<Component*>& affected)
{
    for (Component* component : affected)
    {
        // The flag is read afresh here, as a hook earlier in the list may have changed it.
        if (!component->Owner().m_ActiveInHierarchy)
            component->StopAllRoutines();
        component->Refresh();
    }
}

// Relies on the parent's flag being up to date, and sets its own before going down because the
// children read it. A root takes its place from having a scene, which keeps templates inactive.
void SceneObject::PropagateActivity(std::vector<Component*>& affected)
{
    const Transform* parent = m_Transform->m_Parent;
    const bool inActivePlace = parent ? parent->Owner().m_ActiveInHierarchy : m_Transform->m_Scene != nullptr;
    const bool active = inActivePlace && m_ActiveSelf && !m_Retiring;
    // If this flag stays the same, nothing below changes either, and the walk ends here.
    if (std::exchange(m_ActiveInHierarchy, active) == active)
        return;

    affected.insert(affected.end(), m_Components.begin(), m_Components.end());
    for (const Transform* child : m_Transform->m_Children)
        child->Owner().PropagateActivity(affected);
}

// Runs twice for a child destroyed with its parent: once from the parent's `Retire`, and again
// from its own `Dismantle`. The second time its activity no longer changes and its event is
// already empty.
void SceneObject::Retire()
{
    // Must come first: it makes the refresh below switch the object off, and makes `Attach` refuse
    // components that hooks try to add.
    m_Retiring = true;
    RefreshActivity();
    for (Component* component : std::vector(m_Components))
        component->Retire();
    // Emptying the event before raising it keeps a second pass from raising it again.
    RaiseGuarded(std::exchange(m_Destroying, {}));

    // A child that a hook has moved elsewhere lives on.
    for (const Transform* child : std::vector(m_Transform->m_Children))
    {
        if (child->m_Parent == m_Transform)
            child->Owner().Retire();
    }
}

void SceneObject::Dismantle()
{
    Retire();
    // The list is read anew each time, because a destroyed child leaves it.
    while (!m_Transform->m_Children.empty())
        DestroyNow(m_Transform->m_Children.back()->Owner());
    // Later components go before earlier ones, and the transform at index 0 stays until the others
    // are gone.
    while (m_Components.size() > 1)
        DestroyNow(m_Components.back());
    m_Components.clear();
    DestroyNow(m_Transform);
}

/// Builds the whole copy before it fills any field, so that references can point anywhere in it.
class TemplateCopier
{
public:
    Ref<SceneObject> Copy(const SceneObject& original)
    {
        const Ref<SceneObject> copy = SceneObject::CreateTemplate(original.Name());
        try
        {
            Build(original, *copy);
            // Fields are copied after `Build` has registered each pair of original and copy, so a
            // reference to an object further on is redirected too.
            for (const auto& [from, to] : m_Components)
                m_Cloner.Copy(TypedPointer::To(*from), TypedPointer::To(*to));
            return copy;
        }
        catch (...)
        {
            // Handles own nothing, so a half-built copy has to be destroyed by hand before the
            // exception goes on.
            DestroyNow(copy);
            throw;
        }
    }

private:
    void Build(const SceneObject& original, SceneObject& copy)
    {
        copy.m_Tag = original.m_Tag;
        copy.m_Layer = original.m_Layer;
        // Written directly instead of through `SetActive`: a template has no activity to refresh.
        copy.m_ActiveSelf = original.m_ActiveSelf;
        m_Cloner.Redirect(original, copy);

        for (const Component* from : original.m_Components)
        {
            // The copy was made with a transform and `Attach` refuses a second, so the existing
            // one is paired with the original's.
            Component& to =
                from == original.m_Transform ? *copy.m_Transform : *copy.AddComponent(from->GetType());
            m_Cloner.Redirect(*from, to);
            m_Components.emplace_back(from, &to);
        }
        // Passing a parent keeps `Create` from adding the child to the active scene.
        for (const Ref<Transform>& child : original.m_Transform->Children())
            Build(child->Owner(), *SceneObject::Create(child->Name(), copy.m_Transform));
    }

    Cloner m_Cloner;
    std::vector<std::pair<const Component*, Component*>> m_Components;
};

Ref<SceneObject> CopyAsTemplate(const SceneObject& original)
{
    // A new copier for each copy, since its redirections and pairs belong to one original.
    return TemplateCopier().Copy(original);
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original, const Placement& placement)
{
    const Ref<SceneObject> copy = CopyAsTemplate(*original);
    copy->SetName(original->Name() + "(Clone)");
    // Switched off while it is placed, so that no hook sees it in a provisional position.
    copy->SetActive(false);

    Transform& transform = copy->GetTransform();
    if (placement.parent)
        transform.SetParent(placement.parent, KeepPose::Local);
    else
        SceneManager::ActiveScene().Add(*copy);
    // World values are set after linking, which keeps the local pose. Without a position, a copy
    // with local x 2 under an unrotated, unscaled parent at x 10 stands at world x 12.
    if (placement.position)
        transform.SetPosition(*placement.position);
    if (placement.rotation)
        transform.SetRotation(*placement.rotation);

    // Restores the original's switch. If that is on and the place is active, the hooks run now.
    copy->SetActive(original->IsActiveSelf());
    return copy;
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<Transform> parent)
{
    return Instantiate(original, Placement{.parent = parent});
}

template const Type& TypeOf<SceneObject>();

} // namespace Orvane::Engine
