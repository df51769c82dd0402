/*
 * Keeps a private copy of a shared material for each pair of key and child index, and counts the
 * effects that use it, so that callers learn when to put the copy on an entity and when to go
 * back. AddElement makes the record, PrivatizationBegin and PrivatizationEnd move its count, and
 * RemoveElements or Clear disposes of it. The swap itself is left to the caller, who gets the
 * material and a flag. Apart from these records there are two id tables, one per manager, which
 * share their lookup and take no lock.
 */
#include "game/draw/systems/EntityMaterialManager.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimerManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// In milliseconds: a disposed private copy outlives its record by this long.
constexpr std::uint32_t mc_DisposeDelay = 1000;

using Elements = std::map<int, std::map<int, std::shared_ptr<EntityMaterialManager::MaterialElement>>>;

struct EntityMaterialState
{
    // Guards `elements` alone; `materials` is read and written without it.
    std::mutex locker;
    // The outer key is the keyIndex and the inner one the childIndex, so all children of a key can
    // be dropped together.
    Elements elements;
    std::map<int, Ref<Material>> materials;
};

struct CommonMaterialState
{
    std::map<int, Ref<Material>> materials;
};

EntityMaterialState& State()
{
    return Immortal<EntityMaterialState>();
}

/// Under the lock.
EntityMaterialManager::MaterialElement* FindElement(int keyIndex, int childIndex)
{
    const auto key = State().elements.find(keyIndex);
    if (key == State().elements.end())
        return nullptr;
    const auto child = key->second.find(childIndex);
    return child != key->second.end() ? child->second.get() : nullptr;
}

// Writes `material` in either case, so a failed search leaves it empty rather than unchanged. An
// entry that holds an empty reference counts as not found.
bool FindIn(const std::map<int, Ref<Material>>& materials, int id, Ref<Material>& material)
{
    const auto found = materials.find(id);
    material = found != materials.end() ? found->second : Ref<Material>();
    return found != materials.end() && material;
}

} // namespace

// Copies `shared` straight away, so it must not be null; AddElement turns null away before it gets
// here.
EntityMaterialManager::MaterialElement::MaterialElement(int childEntityIndex, Ref<Material> shared)
    : m_ChildEntityIndex(childEntityIndex), m_Privatized(shared->Copy()), m_Shared(shared)
{
}

void EntityMaterialManager::MaterialElement::Dispose()
{
    if (m_Privatized)
    {
        // The lambda holds its own reference, because RemoveElements and Clear drop this element
        // right after Dispose, long before the timer fires.
        TimerManager::AddTimer(mc_DisposeDelay, Action<>([privatized = m_Privatized] {
                                   if (privatized)
                                       DestroyNow(privatized);
                               }));
    }
    m_Shared = {};
    m_PrivatizedRefCount = 0;
}

void EntityMaterialManager::AddElement(int keyIndex, int childIndex, Ref<Material> sharedMaterial)
{
    if (!sharedMaterial)
        return;
    bool repeated = false;
    {
        const std::scoped_lock lock(State().locker);
        // Makes the inner map when the key gets its first child.
        auto& children = State().elements[keyIndex];
        // A duplicate leaves the first record as it is, with its count and private copy. The error
        // is logged after the lock has been let go.
        repeated = children.contains(childIndex);
        if (!repeated)
            children.emplace(childIndex, std::make_shared<MaterialElement>(childIndex, sharedMaterial));
    }
    if (repeated)
        LogManager::FormatError("EntityMaterialManager repeat to add element( {0}-{1} )", keyIndex,
                                childIndex);
}

void EntityMaterialManager::RemoveElements(int keyIndex)
{
    const std::scoped_lock lock(State().locker);
    const auto key = State().elements.find(keyIndex);
    if (key == State().elements.end())
        return;
    // Has to come before the erase: dropping a record does not by itself schedule the destruction
    // of its private copy.
    for (auto& [childIndex, element] : key->second)
        element->Dispose();
    State().elements.erase(key);
}

Ref<Material> EntityMaterialManager::PrivatizedMaterial(int keyIndex, int childIndex)
{
    const std::scoped_lock lock(State().locker);
    const MaterialElement* const element = FindElement(keyIndex, childIndex);
    return element ? element->PrivatizedMaterial() : Ref<Material>();
}

Ref<Material> EntityMaterialManager::SharedMaterial(int keyIndex, int childIndex)
{
    const std::scoped_lock lock(State().locker);
    const MaterialElement* const element = FindElement(keyIndex, childIndex);
    return element ? element->SharedMaterial() : Ref<Material>();
}

Ref<Material> EntityMaterialManager::PrivatizationBegin(int keyIndex, int childIndex, bool& firstPrivatized)
{
    firstPrivatized = false;
    {
        const std::scoped_lock lock(State().locker);
        if (MaterialElement* const element = FindElement(keyIndex, childIndex))
        {
            // Two effects on one child count 1 and then 2, so just the first is told to switch.
            // The second gets the same private material with the flag false.
            const int count = element->Retain();
            LogManager::FormatDebug("Entity( {0} ) privatization begin: refCount( {1} )", childIndex, count);
            firstPrivatized = count == 1;
            return element->PrivatizedMaterial();
        }
    }
    LogManager::FormatError("EntityMaterialManager begin privatization a nonexistent element( {0}-{1} )",
                            keyIndex, childIndex);
    return {};
}

Ref<Material> EntityMaterialManager::PrivatizationEnd(int keyIndex, int childIndex, bool& needSharedMaterial)
{
    needSharedMaterial = false;
    {
        const std::scoped_lock lock(State().locker);
        if (MaterialElement* const element = FindElement(keyIndex, childIndex))
        {
            const int count = element->Release();
            LogManager::FormatDebug("Entity( {0} ) privatization end: refCount( {1} )", childIndex, count);
            // Counting down from 2 gives 1 and then 0, so it is the last holder to end that sees
            // the flag set. The record and its copy stay, ready for a later PrivatizationBegin.
            needSharedMaterial = count < 1;
            return element->PrivatizedMaterial();
        }
    }
    LogManager::FormatError("EntityMaterialManager end privatization a nonexistent element( {0}-{1} )",
                            keyIndex, childIndex);
    return {};
}

bool EntityMaterialManager::RegisterMaterial(int id, Ref<Material> material)
{
    // The material already registered under an id stays in place, and the refused one remains the
    // caller's.
    if (!material || State().materials.contains(id))
    {
        LogManager::Error(
            fmt::format("EntityMaterialManager repeat to register the material( {} ) or null material!", id));
        return false;
    }
    State().materials.emplace(id, material);
    return true;
}

void EntityMaterialManager::UnregisterMaterial(int id)
{
    // Takes out the entry alone and does not destroy the material, where Clear does both.
    State().materials.erase(id);
}

bool EntityMaterialManager::FindMaterial(int id, Ref<Material>& material)
{
    return FindIn(State().materials, id, material);
}

Ref<Material> EntityMaterialManager::GetMaterial(int id)
{
    Ref<Material> material;
    // The result can be ignored, as a miss already leaves the reference empty.
    FindMaterial(id, material);
    return material;
}

void EntityMaterialManager::Clear()
{
    {
        const std::scoped_lock lock(State().locker);
        for (auto& [keyIndex, children] : State().elements)
        {
            for (auto& [childIndex, element] : children)
                element->Dispose();
        }
        State().elements.clear();
    }
    // Empties the table before anything is destroyed, so that a lookup during the loop cannot
    // return a material that is going away.
    const std::map<int, Ref<Material>> materials = std::exchange(State().materials, {});
    for (const auto& [id, material] : materials)
        DestroyNow(material);
}

void MaterialCommonManager::AddMaterial(int id, Ref<Material> material)
{
    auto& materials = Immortal<CommonMaterialState>().materials;
    if (!material)
        LogManager::Error(fmt::format("MaterialCommonManager add material is null: {}", id));
    else if (materials.contains(id))
        LogManager::Error(fmt::format("MaterialCommonManager repeat add material: {}", id));
    else
        materials.emplace(id, material);
}

void MaterialCommonManager::RemoveMaterial(int id)
{
    auto& materials = Immortal<CommonMaterialState>().materials;
    const auto found = materials.find(id);
    if (found == materials.end())
        return;
    // Copied out first, because the erase invalidates `found` and the reference it points to.
    const Ref<Material> material = found->second;
    materials.erase(found);
    DestroyNow(material);
}

bool MaterialCommonManager::ExistMaterial(int id, Ref<Material>& material)
{
    return FindIn(Immortal<CommonMaterialState>().materials, id, material);
}

Ref<Material> MaterialCommonManager::GetMaterial(int id)
{
    Ref<Material> material;
    ExistMaterial(id, material);
    return material;
}

void MaterialCommonManager::Clear()
{
    const std::map<int, Ref<Material>> materials =
        std::exchange(Immortal<CommonMaterialState>().materials, {});
    for (const auto& [id, material] : materials)
        DestroyNow(material);
}

} // namespace Orvane
