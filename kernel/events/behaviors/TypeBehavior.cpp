#include "kernel/events/behaviors/TypeBehavior.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

void TypeBehaviorTable::Add(const Type* key, std::shared_ptr<TypeBehaviorBase> behavior)
{
    if (!key || !behavior)
        return;
    const auto [entry, added] = m_Behaviors.emplace(key, std::move(behavior));
    if (!added)
    {
        LogManager::FormatError("TypeBehaviorFactory repeat register behavior: {0}", key->name);
        return;
    }
    entry->second->Initialize();
    LogManager::FormatInfo("TypeBehaviorFactory register behavior finish: {0}", key->name);
}

void TypeBehaviorTable::Unregister(const Type* key)
{
    const auto entry = m_Behaviors.extract(key);
    if (!entry)
        return;
    entry.mapped()->Exit();
    LogManager::FormatInfo("TypeBehaviorFactory unregister behavior: {0}", key->name);
}

void TypeBehaviorTable::Clear()
{
    std::exchange(m_Behaviors, {});
}

std::shared_ptr<TypeBehaviorBase> TypeBehaviorTable::Find(const Type& key) const
{
    const auto found = m_Behaviors.find(&key);
    return found != m_Behaviors.end() ? found->second : nullptr;
}

void TypeBehaviorTable::ReportInvalid(std::string_view verb, const Type& key)
{
    LogManager::FormatError("TypeBehaviorFactory {0} an invalid behavior: {1}", verb, key.name);
}

} // namespace Orvane
