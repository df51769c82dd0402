/*
 * Hands out ids from a single counter, which lives in one shared State and is read and changed
 * under that state's mutex. Drawing steps the counter through Advance, which takes no lock itself
 * and relies on its caller to hold it.
 */
#include "kernel/core/ids/UniqueIdentifyManager.h"

#include "engine/base/Immortal.h"

#include <algorithm>
#include <mutex>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::uint32_t mc_MaxID = 0xFFFFFFFE;

struct State
{
    std::mutex lock;
    std::uint32_t currentID = 0;

    std::uint32_t Advance()
    {
        // Refresh can set the counter to 4294967295, above the limit; the less-than test turns
        // that into 1 as well.
        currentID = currentID < mc_MaxID ? currentID + 1 : 1;
        return currentID;
    }
};

} // namespace

std::uint32_t UniqueIdentifyManager::GenerateID()
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    return state.Advance();
}

std::vector<std::uint32_t> UniqueIdentifyManager::GenerateID(int count)
{
    // A negative count would become a huge size in the cast, so it is raised to 0 first.
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(std::max(count, 0)));
    auto& state = Immortal<State>();
    // One lock covers the batch, so no other thread's id falls in between.
    const std::lock_guard guard(state.lock);
    for (std::uint32_t& id : ids)
        id = state.Advance();
    return ids;
}

std::uint32_t UniqueIdentifyManager::CurrentID()
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    return state.currentID;
}

void UniqueIdentifyManager::Reset()
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    state.currentID = 0;
}

void UniqueIdentifyManager::Refresh(std::uint32_t uniqueID)
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    state.currentID = std::max(state.currentID, uniqueID);
}

} // namespace Orvane
