/*
 * Files one object per type in a map that is shared by the whole process.
 */
#include "kernel/core/runtime/ProcessWide.h"

#include "engine/base/Immortal.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    // Recursive, because `create` runs under the lock and a constructor may ask for another type's
    // instance.
    std::recursive_mutex lock;
    std::unordered_map<std::type_index, void*> instances;
};

} // namespace

void* KernelDetail::FindOrCreateProcessWide(const std::type_info& type, void* (*create)())
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    // This reference survives insertions made by such a nested call, as map elements do not move.
    void*& instance = state.instances[type];
    if (!instance)
        instance = create();
    return instance;
}

} // namespace Orvane
