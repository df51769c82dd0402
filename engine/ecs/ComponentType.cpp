/*
 * Keeps the table behind `ComponentType`: one `ComponentInfo` for each type, which every
 * `ComponentType` points to. `Of<T>` passes its constant description to `Register`, which copies
 * it in on first use, while `Find` searches the same table by demangled name. Both hold the mutex
 * while they touch the map.
 */
#include "engine/ecs/ComponentType.h"

#include "engine/base/Diagnostics.h"
#include "engine/base/Immortal.h"

#include <cstring>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Orvane::Engine
{

namespace
{

/// Keyed by the type itself, so that a library with its own copy of `Of<T>` still gets the same entry.
struct ComponentRegistry
{
    std::mutex mutex;
    std::unordered_map<std::type_index, ComponentInfo> types;
};

} // namespace

void ValueOperations::MoveAssign(void* target, void* source) const
{
    // `Move` constructs into raw memory, so the old value has to end first. The two pointers must
    // therefore differ for types with a destructor.
    if (destroy)
        destroy(target);
    Move(target, source);
}

std::string ComponentType::Name() const
{
    return Demangle(*m_Info->type);
}

std::optional<ComponentType> ComponentType::Find(std::string_view name)
{
    std::string fullName;
    for (const char letter : name)
    {
        if (letter == '.')
            fullName += "::";
        else
            fullName += letter;
    }
    auto& [mutex, types] = Immortal<ComponentRegistry>();
    const std::scoped_lock lock(mutex);
    for (const auto& [key, info] : types)
    {
        if (Demangle(*info.type) == fullName)
            return ComponentType(info);
    }
    return std::nullopt;
}

ComponentType ComponentType::Register(const ComponentInfo& description)
{
    auto& [mutex, types] = Immortal<ComponentRegistry>();
    const std::scoped_lock lock(mutex);
    const auto [entry, isNew] = types.try_emplace(*description.type, description);
    // The new entry is already counted, so the first type gets 0 and the third gets 2.
    if (isNew)
        entry->second.id = static_cast<std::uint32_t>(types.size() - 1);
    // The result points into the map, whose elements stay put when it rehashes.
    return ComponentType(entry->second);
}

} // namespace Orvane::Engine
