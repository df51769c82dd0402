/*
 * Keeps one list of pairs for the whole program, with a mutex guarding both registration and
 * reading.
 */
#include "game/core/lifecycle/CleanupPairs.h"

#include "engine/base/Immortal.h"

#include <algorithm>
#include <mutex>

namespace Orvane
{

namespace
{

struct PairsState
{
    std::mutex mutex;
    std::vector<CleanupPairs::Pair> pairs;
};

} // namespace

void CleanupPairs::Register(const Pair& pair)
{
    PairsState& state = Engine::Immortal<PairsState>();
    const std::scoped_lock lock(state.mutex);
    // Only the two types are compared, so the first registration's job makers stay.
    const bool known = std::ranges::any_of(state.pairs, [&](const Pair& other) {
        return other.data == pair.data && other.cleanup == pair.cleanup;
    });
    if (!known)
        state.pairs.push_back(pair);
}

std::vector<CleanupPairs::Pair> CleanupPairs::All()
{
    PairsState& state = Engine::Immortal<PairsState>();
    const std::scoped_lock lock(state.mutex);
    // Returns a copy, so callers run the job makers without holding the lock.
    return state.pairs;
}

} // namespace Orvane
