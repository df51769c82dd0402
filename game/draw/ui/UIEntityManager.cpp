/*
 * Keeps the map from unique id to view that the UI systems work through. Refreshes reach a view
 * through UpdateUI, and removals come either by id, which can destroy the view's object, or from a
 * view that is being destroyed itself. Id 0 means no view: AddUI refuses it and the lookups treat
 * it as not found.
 */
#include "game/draw/ui/UIEntityManager.h"

#include "engine/base/Text.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

std::unordered_map<std::uint32_t, Ref<UIEntity>>& UIEntityManager::UIs()
{
    // Built on the first call, so it does not depend on the initialisation order of other static
    // objects.
    static std::unordered_map<std::uint32_t, Ref<UIEntity>> uis;
    return uis;
}

void UIEntityManager::Clear()
{
    UIs().clear();
}

void UIEntityManager::AddUI(std::uint32_t uniqueID, Ref<UIEntity> ui)
{
    const bool existed = UIs().contains(uniqueID);
    if (uniqueID == 0 || !ui || existed)
        return LogManager::Error(
            "UIEntityManager add ui parameter is invalid: id=" + std::to_string(uniqueID) +
                " null=" + ToText(!ui) + " existed=" + ToText(existed),
            true);
    UIs().emplace(uniqueID, ui);
}

void UIEntityManager::RemoveUI(std::uint32_t uniqueID, bool destroy)
{
    auto& uis = UIs();
    const auto found = uniqueID != 0 ? uis.find(uniqueID) : uis.end();
    if (found == uis.end())
        return;
    // The copy keeps the reference usable after the erase. Erasing comes before Destroy so that
    // the view's OnDestroy, which calls the other RemoveUI, finds no entry.
    const Ref<UIEntity> ui = found->second;
    uis.erase(found);
    if (destroy && ui)
        Engine::Destroy(Ref<SceneObject>(ui->Owner()));
}

void UIEntityManager::RemoveUI(std::uint32_t uniqueID, const UIEntity& ui)
{
    auto& uis = UIs();
    const auto found = uniqueID != 0 ? uis.find(uniqueID) : uis.end();
    if (found != uis.end() && (!found->second || found->second == &ui))
        uis.erase(found);
}

void UIEntityManager::UpdateUI(std::uint32_t uniqueID, EntityManager& entities, Entity entity,
                               const Vector3& position)
{
    if (const Ref<UIEntity> ui = Find(uniqueID))
        ui->UIUpdate(entities, entity, position);
}

Ref<UIEntity> UIEntityManager::Find(std::uint32_t uniqueID)
{
    auto& uis = UIs();
    const auto found = uniqueID != 0 ? uis.find(uniqueID) : uis.end();
    return found != uis.end() ? found->second : nullptr;
}

void UIEntityManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    // The timer goes with the entity while the cleanup component stays behind, and that difference
    // is what UIEntityCleanupSystem queries for.
    writer.Add(entity, UIEntityComponent{0.0f, parameter.interval});
    writer.Add(entity, UIEntityCleanupComponent{parameter.uniqueID});
}

} // namespace Orvane
