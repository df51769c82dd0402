/*
 * Two maps in one immortal state do the counting: one leads from an entity to its handle, the
 * other from a handle to the element that its entities share. Add fills both; Release takes the
 * entity out of the first and counts down in the second.
 */
#include "kernel/assets/AddressEntityManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct Element
{
    AnyHandle handle;
    Ref<Object> material;
    int refCount = 0;

    void Release() const
    {
        Destroy(material);
        handle.Release();
    }
};

struct State
{
    OrderedMap<AnyHandle, Element> elements;
    std::unordered_map<Entity, AnyHandle> handles;
};

} // namespace

void AddressEntityManager::Add(Entity entity, const Parameter& parameter)
{
    auto& [elements, handles] = Immortal<State>();
    if (!handles.emplace(entity, parameter.handle).second)
    {
        LogManager::FormatError("AddressEntityManager repeat to add entity handle: {0}", ToString(entity));
        return;
    }

    // The first entity finds a count of 0 and goes on to fill the element; a second raises 1 to 2
    // and returns.
    Element& element = elements[parameter.handle];
    if (element.refCount++ > 0)
        return;
    element.handle = parameter.handle;
    element.material = parameter.material;
    LogManager::Debug("AddressEntityManager add element: " + parameter.handle.DebugName());
}

void AddressEntityManager::Release(Entity entity)
{
    auto& [elements, handles] = Immortal<State>();
    // Extracting forgets the entity but keeps its handle alive in the node, for the erase and the
    // log below.
    const auto entry = handles.extract(entity);
    if (!entry)
        return;

    const AnyHandle& handle = entry.mapped();
    Element& element = elements[handle];
    if (--element.refCount > 0)
        return;
    element.Release();
    elements.erase(handle);
    LogManager::Debug("AddressEntityManager remove element: " + handle.DebugName());
}

void AddressEntityManager::Clear()
{
    auto& [elements, handles] = Immortal<State>();
    handles.clear();
    for (const auto& [handle, element] : std::exchange(elements, {}))
        element.Release();
}

} // namespace Orvane
