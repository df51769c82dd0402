/*
 * Answers role lookups from a process-wide map that starts empty and is emptied again by Clear.
 */
#include "kernel/data/RolesCacheManager.h"

#include "engine/base/Immortal.h"

#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    std::unordered_map<int, std::shared_ptr<RolesCacheManager::Element>> elements;
};

} // namespace

bool RolesCacheManager::Get(int /*uniqueID*/, std::shared_ptr<Element>& element)
{
    element = nullptr;
    return false;
}

void RolesCacheManager::AsyncGet(int uniqueID, const Action<std::shared_ptr<Element>>& callback)
{
    const auto& elements = Immortal<State>().elements;
    if (const auto found = elements.find(uniqueID); uniqueID > 0 && callback && found != elements.end())
        callback(found->second);
}

void RolesCacheManager::Clear()
{
    // The exchange empties the shared map before the first Release runs, so a lookup made during
    // the loop would already miss.
    for (const auto& entry : std::exchange(Immortal<State>().elements, {}))
        entry.second->Release();
}

} // namespace Orvane
