/*
 * Maps unique ids to shared elements behind one process-wide registry, whose lock guards
 * registration and removal. A registration checks its input, refuses a taken id by returning the
 * earlier element, and otherwise goes through Enter, which fills the maps and applies a state
 * change that was waiting for the id. State changes arrive by direct call or by event; they reach
 * the element's machine at once if the id is known and are stored if not. Initialize and Exit pair
 * the event listeners, and Exit also empties the registry.
 */
#include "game/core/elements/ElementCommonManager.h"

#include "engine/base/Immortal.h"
#include "engine/scene/SceneObject.h"
#include "game/core/identity/IdentifyStorer.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/events/EventDispatcher.h"

#include <mutex>
#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

using ElementPtr = std::shared_ptr<ElementCommonManager::Element>;

struct Registry
{
    // Recursive because Enter runs ChangeState with the lock held; state code that registers or
    // removes another element on the same thread would deadlock on a plain mutex.
    std::recursive_mutex locker;
    std::unordered_map<std::uint32_t, ElementPtr> elements;
    // Keyed by entity index, not by unique id, and holding its own shared pointers, so an entry
    // here keeps its element alive after the id is gone from `elements`.
    std::unordered_map<std::int32_t, ElementPtr> links;
    std::unordered_map<std::uint32_t, ElementCommonManager::StateElement> states;
};

Registry& State()
{
    return Immortal<Registry>();
}

std::string ObjName(const Ref<SceneObject>& obj)
{
    return obj ? obj->Name() : std::string();
}

/// Destroys a refused object on the main thread at the next timer tick, outside the registry's lock.
void Release(const Ref<SceneObject>& obj)
{
    if (!obj)
        return;
    // The lambda takes a copy of the reference, because the caller's own may be gone when the
    // timer fires.
    TimerManager::AddTimer(1, Action<>([obj] { Destroy(obj); }));
}

/// Adds the element and hands it the state that waited for its id. The lock is held.
ElementPtr Enter(Registry& registry, ElementPtr element)
{
    const std::uint32_t id = element->GetUniqueID();
    registry.elements.emplace(id, element);
    // try_emplace keeps the first entry: if ids 10 and 11 both link entity index 7, links[7] stays
    // with the element of id 10.
    if (element->IsLink())
        registry.links.try_emplace(element->GetEntityIndex(), element);
    if (const auto pending = registry.states.find(id); pending != registry.states.end())
    {
        // The state is moved out and its entry erased before ChangeState, since state code may
        // call back into the registry and change `states`, which could invalidate the iterator.
        // The element is already in `elements` by then, so such code finds it by its id.
        ElementCommonManager::StateElement state = std::move(pending->second);
        registry.states.erase(pending);
        element->ChangeState(state.state, state.args);
    }
    return element;
}

} // namespace

const EntityElement EntityElement::ms_Null{};

std::int32_t EntityElement::Hash() const
{
    // The sum is made in unsigned arithmetic, where overflow wraps, and only then turned into a
    // signed value. The entity's version is left out: two values that differ only in version share
    // a hash and are told apart by operator==.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::hash<std::uint32_t>{}(uniqueID)) +
                                     static_cast<std::uint32_t>(entity.index));
}

std::string EntityElement::Log() const
{
    return fmt::format("EE( {}-{} )", uniqueID, entity.index);
}

// The machine keeps a pointer to this element, which is why elements can't be copied and are held
// through shared pointers. FindStorer has to run after m_Obj is set.
ElementCommonManager::Element::Element(std::uint32_t uniqueID, Ref<SceneObject> obj)
    : m_UniqueID(uniqueID), m_EntityIndex(-1), m_Mode(InstanceMode::GameObject), m_Obj(obj),
      m_Machine(std::make_unique<ElementMachine>(this))
{
    FindStorer();
}

// Without an object there is no storer to look for: m_Data stays empty, so the data methods do
// nothing and the verify id reads 0.
ElementCommonManager::Element::Element(std::uint32_t uniqueID, Entity entity)
    : m_UniqueID(uniqueID), m_EntityIndex(entity.index), m_Mode(InstanceMode::Entity), m_Entity(entity),
      m_Machine(std::make_unique<ElementMachine>(this))
{
}

ElementCommonManager::Element::Element(std::uint32_t uniqueID, Entity entity, Ref<SceneObject> obj)
    : m_UniqueID(uniqueID), m_EntityIndex(entity.index), m_Mode(InstanceMode::Link), m_Entity(entity),
      m_Obj(obj), m_Machine(std::make_unique<ElementMachine>(this))
{
    FindStorer();
}

void ElementCommonManager::Element::FindStorer()
{
    if (!m_Obj)
        return;
    m_Data = m_Obj->GetComponent<IdentifyStorer>();
    // The storer is optional. When the object has one, it receives the unique id here, before the
    // element is entered in the registry.
    if (m_Data)
        m_Data->Initialize(m_UniqueID);
}

std::string ElementCommonManager::Element::Name() const
{
    switch (m_Mode)
    {
    case InstanceMode::Entity:
        return std::to_string(m_Entity.index);
    case InstanceMode::Link:
        return LinkName(m_Entity, m_Obj);
    case InstanceMode::GameObject:
        return ObjName(m_Obj);
    }
    // Reached only if m_Mode holds a value outside the enumeration.
    return {};
}

std::uint32_t ElementCommonManager::Element::GetDataVerifyID() const
{
    return m_Data ? m_Data->VerifyID() : 0;
}

void ElementCommonManager::Element::DataVerifyID(std::uint32_t verifyID)
{
    if (m_Data)
        m_Data->SetVerifyID(verifyID);
}

void ElementCommonManager::Element::DataSignature(std::int32_t tag, std::uint32_t verifyID)
{
    if (m_Data)
        m_Data->Signature(tag, m_UniqueID, verifyID);
}

void ElementCommonManager::Element::DestroyGameObject()
{
    if (m_Obj)
        Destroy(m_Obj);
}

void ElementCommonManager::Element::ChangeState(const std::string& stateName, StateArgs args)
{
    m_Machine->ChangeState(stateName, args);
}

void ElementCommonManager::Element::RevertState()
{
    m_Machine->RevertState();
}

bool ElementCommonManager::Element::IsCurrentState(std::string_view stateName) const
{
    return m_Machine->IsCurrentState(stateName);
}

std::string ElementCommonManager::LinkName(Entity entity, const Ref<SceneObject>& obj)
{
    // Entity index 12 with an object named Tower gives "Link_12_Tower"; a null object leaves the
    // part after the last underscore empty.
    return "Link_" + std::to_string(entity.index) + "_" + ObjName(obj);
}

void ElementCommonManager::Initialize()
{
    EventDispatcher::AddEventListener(Events::StateEvent::ChangeElementState,
                                      Action(&ElementCommonManager::OnChangeElementState));
    EventDispatcher::AddEventListener(Events::StateEvent::RevertElementState,
                                      Action(&ElementCommonManager::OnRevertElementState));
}

void ElementCommonManager::Exit()
{
    EventDispatcher::RemoveEventListener(Events::StateEvent::ChangeElementState,
                                         Action(&ElementCommonManager::OnChangeElementState));
    EventDispatcher::RemoveEventListener(Events::StateEvent::RevertElementState,
                                         Action(&ElementCommonManager::OnRevertElementState));
    // Clearing comes after the listeners are removed, so that no later event can store a pending
    // state in the emptied registry.
    Clear();
}

void ElementCommonManager::Clear()
{
    Registry& registry = State();
    std::unordered_map<std::uint32_t, ElementPtr> elements;
    {
        const std::lock_guard lock(registry.locker);
        registry.states.clear();
        registry.links.clear();
        // The elements are swapped into a local map under the lock and their objects destroyed
        // after it is released. Code that runs during the destruction can then call the registry
        // without disturbing this loop or making other threads wait.
        elements.swap(registry.elements);
    }
    for (const auto& [id, element] : elements)
        element->DestroyGameObject();
}

std::shared_ptr<ElementCommonManager::Element> ElementCommonManager::RegisterGameObject(
    std::uint32_t uniqueID, Ref<SceneObject> go, bool autoRelease)
{
    if (!go)
    {
        LogManager::Error("ElementCommonManager register gameObject is null!");
        return nullptr;
    }
    Registry& registry = State();
    const std::lock_guard lock(registry.locker);
    if (const auto existing = registry.elements.find(uniqueID); existing != registry.elements.end())
    {
        const ElementPtr& element = existing->second;
        LogManager::FormatError(
            "ElementCommonManager repeat to register gameObject uniqueID: {0}->( {1}-{2} )", uniqueID,
            element->Name(), go->Name());
        // Registering the same object twice must not destroy it, as the earlier element still uses
        // it. With object A under id 7, a second call with A only logs, while a call with B logs
        // and releases B.
        if (autoRelease && element->GetObj() != go)
            Release(go);
        return element;
    }
    return Enter(registry, std::make_shared<Element>(uniqueID, go));
}

// The last flag is unnamed and has no effect, since a refused entity is not destroyed here.
std::shared_ptr<ElementCommonManager::Element> ElementCommonManager::RegisterEntity(std::uint32_t uniqueID,
                                                                                    Entity entity, bool)
{
    if (!entity)
    {
        LogManager::Error("ElementCommonManager register entity is null!");
        return nullptr;
    }
    Registry& registry = State();
    const std::lock_guard lock(registry.locker);
    if (const auto existing = registry.elements.find(uniqueID); existing != registry.elements.end())
    {
        const ElementPtr& element = existing->second;
        LogManager::FormatError("ElementCommonManager repeat to register entity uniqueID: {0}->( {1}-{2} )",
                                uniqueID, element->Name(), entity.index);
        return element;
    }
    return Enter(registry, std::make_shared<Element>(uniqueID, entity));
}

std::shared_ptr<ElementCommonManager::Element> ElementCommonManager::RegisterLink(std::uint32_t uniqueID,
                                                                                  Entity entity,
                                                                                  Ref<SceneObject> go,
                                                                                  bool autoRelease)
{
    if (!entity || !go)
    {
        LogManager::Error("ElementCommonManager register entity or gameObject is null!");
        return nullptr;
    }
    Registry& registry = State();
    const std::lock_guard lock(registry.locker);
    // A taken id returns before Enter, so a refused link leaves the entity index map as it was.
    if (const auto existing = registry.elements.find(uniqueID); existing != registry.elements.end())
    {
        const ElementPtr& element = existing->second;
        LogManager::FormatError("ElementCommonManager repeat to register link uniqueID: {0}->( {1}-{2} )",
                                uniqueID, element->Name(), LinkName(entity, go));
        if (autoRelease && element->GetObj() != go)
            Release(go);
        return element;
    }
    return Enter(registry, std::make_shared<Element>(uniqueID, entity, go));
}

void ElementCommonManager::UnregisterLink(std::uint32_t unregisterID)
{
    Registry& registry = State();
    const std::lock_guard lock(registry.locker);
    // If the links map also holds this element, it stays alive there and GetLinkObj still returns
    // its object. A pending state is not touched either.
    registry.elements.erase(unregisterID);
}

void ElementCommonManager::UnregisterElement(std::uint32_t uniqueID, bool destroyGameObject,
                                             bool removeElement)
{
    Registry& registry = State();
    const std::lock_guard lock(registry.locker);
    const auto found = registry.elements.find(uniqueID);
    if (found == registry.elements.end())
        return;
    // A copy of the pointer, not a reference into the map, so the element outlives the erasures
    // below.
    const ElementPtr element = found->second;
    // The stored index is used because it survives DetachEntity, which resets only the entity
    // itself.
    if (element->IsLink())
        registry.links.erase(element->GetEntityIndex());
    if (destroyGameObject)
        element->DestroyGameObject();
    else
        element->DetachEntity();
    // Without removal the id still resolves to the element, though its link entry is already gone.
    // With removal the pending state goes too, so a later element under the same id doesn't start
    // with it.
    if (removeElement)
    {
        registry.elements.erase(uniqueID);
        registry.states.erase(uniqueID);
    }
}

std::shared_ptr<ElementCommonManager::Element> ElementCommonManager::GetElement(std::uint32_t uniqueID)
{
    const Registry& registry = State();
    const auto found = registry.elements.find(uniqueID);
    return found != registry.elements.end() ? found->second : nullptr;
}

bool ElementCommonManager::ExistElement(std::uint32_t uniqueID)
{
    return State().elements.contains(uniqueID);
}

Ref<SceneObject> ElementCommonManager::GetLinkObj(Entity entity)
{
    const Registry& registry = State();
    const auto found = registry.links.find(entity.index);
    return found != registry.links.end() ? found->second->GetObj() : nullptr;
}

bool ElementCommonManager::ChangeElementState(std::uint32_t uniqueID, const std::string& stateName,
                                              StateArgs args)
{
    if (const ElementPtr element = GetElement(uniqueID))
    {
        element->ChangeState(stateName, args);
        return true;
    }
    Registry& registry = State();
    const std::lock_guard lock(registry.locker);
    // The arguments are copied into a vector because the change outlives this call. Assignment
    // keeps just the latest one: if Idle and then Move are requested for an unknown id, only Move
    // runs at registration.
    registry.states[uniqueID] = StateElement{stateName, std::vector<Value>(args.begin(), args.end())};
    return false;
}

bool ElementCommonManager::InitElementState(std::uint32_t uniqueID, const std::string& stateName,
                                            StateArgs args)
{
    return ChangeElementState(uniqueID, stateName, args);
}

void ElementCommonManager::RevertElementState(std::uint32_t uniqueID)
{
    // Unlike a change, a revert is not stored: for an unknown id it does nothing and leaves a
    // waiting change in place.
    if (const ElementPtr element = GetElement(uniqueID))
        element->RevertState();
}

bool ElementCommonManager::IsCurrentState(std::uint32_t uniqueID, std::string_view stateName)
{
    const ElementPtr element = GetElement(uniqueID);
    // An unknown id gives false, even when the named state is the one waiting for it.
    return element && element->IsCurrentState(stateName);
}

void ElementCommonManager::DataSignature(std::uint32_t uniqueID, std::int32_t tag, std::uint32_t verifyID)
{
    if (const ElementPtr element = GetElement(uniqueID))
        element->DataSignature(tag, verifyID);
    else
        LogManager::FormatError("ElementCommonManager signature a nonexistent element data: {0}", uniqueID);
}

void ElementCommonManager::OnChangeElementState(std::uint32_t uniqueID, const std::string& stateName)
{
    // The event carries no arguments, so the state starts with an empty list; an unknown id is
    // stored as in a direct call.
    ChangeElementState(uniqueID, stateName, {});
}

void ElementCommonManager::OnRevertElementState(std::uint32_t uniqueID)
{
    RevertElementState(uniqueID);
}

} // namespace Orvane
