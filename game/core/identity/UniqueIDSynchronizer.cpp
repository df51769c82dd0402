/*
 * Ties a registry entry to the scene object's lifetime, with the registry itself, not a local
 * flag, deciding at destruction whether there is an entry to remove.
 */
#include "game/core/identity/UniqueIDSynchronizer.h"

#include "engine/scene/SceneObject.h"
#include "game/core/elements/ElementCommonManager.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

void UniqueIDSynchronizer::OnCreate()
{
    if (m_Identify == 0)
        return;
    ElementCommonManager::RegisterGameObject(m_Identify, Ref<SceneObject>(&Owner()), true);
    LogManager::Debug("Synchronizer " + Owner().Name() + " register: " + std::to_string(m_Identify));
}

void UniqueIDSynchronizer::OnDestroy()
{
    if (m_Identify == 0)
        return;
    // Asked anew, because the component keeps no record of how its registration went.
    const auto element = ElementCommonManager::GetElement(m_Identify);
    // The null test must come first, since the element is dereferenced next.
    if (!element || element->GetObj().Get() != &Owner())
        return;
    ElementCommonManager::UnregisterElement(m_Identify, false, true);
    LogManager::Debug("Synchronizer " + Owner().Name() + " unregister: " + std::to_string(m_Identify));
}

} // namespace Orvane
