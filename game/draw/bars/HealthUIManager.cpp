/*
 * Shows health through scene objects, one for the player and one for each other entity that needs
 * it. `HealthUISyncSystem` walks the entities and calls the static manager, which finds or makes
 * an `Element`, loads it for the entity's id and moves it. `Remove` shifts an element from
 * `ms_Elements` to `ms_Idles`, where it waits to be used again; the player's is kept apart.
 * `HealthGroupNode` brackets all this: its creation enables the manager and its destruction
 * releases the elements.
 */
#include "game/draw/bars/HealthUIManager.h"

#include "game/core/elements/PlayerSelfDatabase.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

bool HealthUIManager::ms_Enabled = false;
Ref<Transform> HealthUIManager::ms_Node;
std::unique_ptr<HealthUIManager::Element> HealthUIManager::ms_Player;
std::vector<std::unique_ptr<HealthUIManager::Element>> HealthUIManager::ms_Idles;
std::map<std::uint32_t, std::unique_ptr<HealthUIManager::Element>> HealthUIManager::ms_Elements;

// An object without a `UIHealthBar` still becomes an element, but its later syncs do nothing.
HealthUIManager::Element::Element(Ref<SceneObject> go) : m_Go(go)
{
    if (m_Go)
        m_UI = m_Go->GetComponent<UIHealthBar>();
    if (m_Go && !m_UI)
        LogManager::Error(fmt::format("Health ui element{}: lack of components<UIHealthBar>!", m_Go->Name()));
}

void HealthUIManager::Element::InitOffset(std::uint32_t uniqueID)
{
    // Added to each synced position: for an entity at (3, 0, 5) the local player's bar goes to (3,
    // 2, 5), another's to (3, 1, 5).
    m_Offset =
        uniqueID == PlayerSelfDatabase::UniqueID() ? Vector3(0.0f, 2.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
}

// The offset is chosen anew on each load, because a reused element still has the one of its last
// id.
void HealthUIManager::Element::Load(std::uint32_t uniqueID)
{
    InitOffset(uniqueID);
    if (m_UI)
        m_UI->Load(uniqueID);
    if (m_Go)
        m_Go->SetActive(true);
}

void HealthUIManager::Element::UnLoad()
{
    if (m_UI)
        m_UI->UnLoad();
    if (m_Go)
        m_Go->SetActive(false);
}

// Destroys the scene object, which `UnLoad` merely deactivates. The references are cleared so that
// a later call finds nothing to act on.
void HealthUIManager::Element::Release()
{
    if (m_Go)
        Destroy(m_Go);
    m_Go = {};
    m_UI = {};
}

void HealthUIManager::Element::Synchronize(UIHealthBar::Parameter parameter)
{
    if (!m_UI)
        return;
    parameter.position += m_Offset;
    m_UI->Synchronize(parameter);
}

void HealthUIManager::Element::SyncBar(int current, int limit)
{
    if (m_UI)
        m_UI->SyncNumber(current, limit);
}

void HealthUIManager::Element::SyncPosition(const Vector3& position)
{
    if (m_UI)
        m_UI->SyncPosition(position + m_Offset);
}

void HealthUIManager::Initialize(Ref<Transform> node)
{
    ms_Node = node;
    ms_Enabled = true;
}

void HealthUIManager::Exit()
{
    // `Clear` leaves the switch and the node alone, so they are reset here; with the switch still
    // on, a later sync would build new elements.
    ms_Enabled = false;
    ms_Node = {};
    Clear();
}

void HealthUIManager::Clear()
{
    for (const std::unique_ptr<Element>& element : ms_Idles)
        element->Release();
    ms_Idles.clear();
    for (const auto& [uniqueID, element] : ms_Elements)
        element->Release();
    ms_Elements.clear();
    ClearPlayer();
}

void HealthUIManager::ClearPlayer()
{
    if (!ms_Player)
        return;
    ms_Player->Release();
    ms_Player.reset();
}

const HealthUIManager::Element* HealthUIManager::Find(std::uint32_t uniqueID)
{
    const auto found = ms_Elements.find(uniqueID);
    return found == ms_Elements.end() ? nullptr : found->second.get();
}

// Returns null, with `failure` logged, when the prefab cannot be instantiated. The callers then
// have no element to keep, so the next sync tries again.
std::unique_ptr<HealthUIManager::Element> HealthUIManager::Make(std::string_view prefab,
                                                                std::string_view failure)
{
    const Ref<SceneObject> go = AddressManager::InstantiateSync(AssetKey(std::string(prefab)));
    if (!go)
    {
        LogManager::Error(failure);
        return nullptr;
    }
    auto element = std::make_unique<Element>(go);
    go->GetTransform().SetParent(ms_Node, KeepPose::World);
    return element;
}

std::unique_ptr<HealthUIManager::Element> HealthUIManager::GetElement()
{
    if (!ms_Idles.empty())
    {
        // The element given back last is taken first.
        std::unique_ptr<Element> element = std::move(ms_Idles.back());
        ms_Idles.pop_back();
        return element;
    }
    return Make(mc_UIPrefab, "HealthUIManager instantiate ui prefab is null: UIHealthBar.prefab");
}

HealthUIManager::Element* HealthUIManager::GetPlayerElement(std::uint32_t uniqueID)
{
    // The id counts just on the call that makes the element. Later calls return the same one,
    // still loaded for the first id, until `ClearPlayer` releases it.
    if (!ms_Player)
    {
        ms_Player = Make(mc_UIPlayer,
                         "HealthUIManager instantiate player ui prefab is null: UIPlayerHealthBar.prefab");
        if (ms_Player)
            ms_Player->Load(uniqueID);
    }
    return ms_Player.get();
}

void HealthUIManager::SyncPlayer(const Parameter& parameter)
{
    if (!ms_Enabled)
        return;
    if (Element* const element = GetPlayerElement(parameter.uniqueID))
        element->Synchronize({parameter.current, parameter.limit, parameter.position});
}

void HealthUIManager::Synchronize(const Parameter& parameter)
{
    // Id 0 counts as no id, here and in `Remove`.
    if (!ms_Enabled || parameter.uniqueID == 0)
        return;
    auto found = ms_Elements.find(parameter.uniqueID);
    if (found == ms_Elements.end())
    {
        std::unique_ptr<Element> element = GetElement();
        if (!element)
            return;
        found = ms_Elements.emplace(parameter.uniqueID, std::move(element)).first;
        found->second->Load(parameter.uniqueID);
    }
    found->second->Synchronize({parameter.current, parameter.limit, parameter.position});
}

void HealthUIManager::Remove(std::uint32_t uniqueID)
{
    if (uniqueID == 0 || !ms_Enabled)
        return;
    const auto found = ms_Elements.find(uniqueID);
    if (found == ms_Elements.end())
        return;
    // Moved out before the erase, which would otherwise destroy the element along with its entry.
    std::unique_ptr<Element> element = std::move(found->second);
    ms_Elements.erase(found);
    element->UnLoad();
    ms_Idles.push_back(std::move(element));
}

void HealthGroupNode::OnCreate()
{
    HealthUIManager::Initialize(&GetTransform());
}

void HealthGroupNode::OnDestroy()
{
    HealthUIManager::Exit();
}

void HealthUISyncSystem::OnUpdate()
{
    // The calls reach scene objects, so the entities are walked on this thread.
    m_Players.ForEach([](const LocalToWorld& world, const UniqueIDComponent& id,
                         const HealthComponent& health, const ClassifyComponent& classify) {
        // The player is synced whatever its health, with no test for a full bar.
        HealthUIManager::SyncPlayer(
            {id.identify, classify.classifyID, health.current, health.limit, world.Position()});
    });
    // An entity below its limit, say at 80 of 100, gets an element; back at 100 without `fullShow`
    // it gives the element up. One that drops out of this query gets no `Remove` from here, so its
    // element stays until `Remove` or `Clear` is called.
    m_Others.ForEach([](const LocalToWorld& world, const UniqueIDComponent& id, const HealthComponent& health,
                        const ClassifyComponent& classify) {
        // The limit itself, not the effective limit of the bars.
        if (health.fullShow || health.current < health.limit)
            HealthUIManager::Synchronize(
                {id.identify, classify.classifyID, health.current, health.limit, world.Position()});
        else
            HealthUIManager::Remove(id.identify);
    });
}

} // namespace Orvane
