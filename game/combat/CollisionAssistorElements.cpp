/*
 * Keeps the registrations of three kinds of element, a list, a map by id and a single slot, and
 * hands the current ray speed to an assistor as it joins. The fan-out commands in the header walk
 * the handles stored here. A ray speed that changes later has to be sent again through
 * ChangeAssistorsRayParameter.
 */
#include "game/combat/CollisionAssistorElements.h"

#include "kernel/core/log/LogManager.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

void CollisionAssistorElementCore::RefreshRay(ICollisionAssistor& assistor) const
{
    const RayParameter ray = GetRayParameter();
    if (ray.velocity > 0.0f)
        assistor.RefreshRayParameter(ray.velocity, ray.advance);
}

void CollisionAssistorElementBase::RegisterAssistor(Ref<ICollisionAssistor> assistor)
{
    if (!assistor)
        return;
    RefreshRay(*assistor);
    m_Assistors.push_back(assistor);
}

void CollisionAssistorElementBase::UnregisterAssistor(Ref<ICollisionAssistor> assistor)
{
    if (!assistor)
        return;
    std::erase(m_Assistors, assistor);
}

void CollisionAssistorIndexElementBase::RegisterAssistor(Ref<ICollisionAssistor> assistor)
{
    if (!assistor)
        return;
    const int key = assistor->AssistorID();
    // Tested before the ray speed is handed over, so a refused assistor is left untouched and the
    // held one keeps its entry.
    if (m_Assistors.contains(key))
    {
        LogManager::Error("Collision repeat to register assistor: " + std::to_string(key), true);
        return;
    }
    m_Assistors.emplace(key, assistor);
    RefreshRay(*assistor);
}

void CollisionAssistorIndexElementBase::UnregisterAssistor(Ref<ICollisionAssistor> assistor)
{
    // The entry is found by id alone, so the assistor must still report the id it registered with.
    if (assistor)
        m_Assistors.erase(assistor->AssistorID());
}

std::vector<Ref<ICollisionAssistor>> CollisionAssistorIndexElementBase::Snapshot() const
{
    std::vector<Ref<ICollisionAssistor>> assistors;
    assistors.reserve(m_Assistors.size());
    // The map yields ascending ids, so commands run in id order, not in order of registration.
    for (const auto& [id, assistor] : m_Assistors)
        assistors.push_back(assistor);
    return assistors;
}

void CollisionAssistorIndexElementBase::BeginAssistors(int assistorID)
{
    const auto found = m_Assistors.find(assistorID);
    if (found == m_Assistors.end())
        return;
    // A copy: the assistor's hits arrive before it returns, and may change the map.
    const Ref<ICollisionAssistor> assistor = found->second;
    if (assistor)
        assistor->Begin();
}

void CollisionAssistorIndexElementBase::EndAssistors(int assistorID)
{
    const auto found = m_Assistors.find(assistorID);
    if (found == m_Assistors.end())
        return;
    // A handle of its own, which stays valid if the entry is erased during End.
    const Ref<ICollisionAssistor> assistor = found->second;
    if (assistor)
        assistor->End();
}

void CollisionAssistorTinyElementBase::RegisterAssistor(Ref<ICollisionAssistor> assistor)
{
    if (!assistor)
        return;
    RefreshRay(*assistor);
    m_Assistor = assistor;
}

void CollisionAssistorTinyElementBase::UnregisterAssistor(Ref<ICollisionAssistor> assistor)
{
    // After A is replaced by B, a late unregistering of A leaves B in place.
    if (assistor && m_Assistor == assistor)
        m_Assistor = {};
}

} // namespace Orvane
