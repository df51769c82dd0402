/*
 * Offers two ways to empty a scene, which share one reset and differ in the entities that
 * SceneRefreshSystem then spares.
 */
#include "game/root/scene/SceneRefreshManager.h"

#include "game/core/lifecycle/SceneRefreshSystem.h"
#include "game/draw/systems/Material2DAssistor.h"
#include "kernel/assets/AddressEntityManager.h"
#include "kernel/world/MinimapManager.h"

namespace Orvane
{

using namespace Engine;

using namespace Engine;

void SceneRefreshManager::Clear()
{
    ResetManagers();
    SceneRefreshSystem::ClearEntity();
}

void SceneRefreshManager::ClearAll()
{
    ResetManagers();
    SceneRefreshSystem::ClearAllEntity();
}

void SceneRefreshManager::ResetManagers()
{
    MinimapManager::Clear();
    // The assistor may have no instance, in which case there is nothing of it to clear.
    if (const Ref<Material2DAssistor> assistor = Material2DAssistor::Instance())
        assistor->Clear();
    AddressEntityManager::Clear();
}

} // namespace Orvane
