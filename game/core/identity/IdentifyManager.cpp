/*
 * Forwards the counter calls to the world's `IdentifySystem`, looked up afresh each time so that
 * no pointer outlives its world. Reads and generators give 0 when the system is absent, and
 * setters do nothing. `Born` needs no system, since it writes straight through the given writer.
 */
#include "game/core/identity/IdentifyManager.h"

#include "engine/base/Numeric.h"
#include "game/core/identity/IdentifySystem.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// `Result` is deduced from `none` alone, which is why the unsigned callers pass `0u`.
template <class Result, class Operation>
Result WithSystem(Result none, const Operation& operation)
{
    IdentifySystem* const system = EntityWorldManager::TryGetSystem<IdentifySystem>();
    return system ? operation(*system) : none;
}

} // namespace

const IdentifyManager::Identify IdentifyManager::Identify::Null{};

std::int32_t IdentifyManager::Identify::Hash() const
{
    // Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined. For ids 2
    // and 3 and index 5 the hash goes 17, 393, 9042, 207971.
    constexpr std::uint32_t factor = 23;
    std::uint32_t hash = 17;
    hash = hash * factor + uniqueID;
    hash = hash * factor + static_cast<std::uint32_t>(classifyID);
    // Only the index enters the hash, while equality compares the whole entity.
    hash = hash * factor + static_cast<std::uint32_t>(entity.index);
    return static_cast<std::int32_t>(hash);
}

void IdentifyManager::Born(EntityWriterRef writer, Entity entity, std::int32_t classifyID)
{
    writer.Add(entity, ClassifyComponent{classifyID});
}

void IdentifyManager::Reset()
{
    if (IdentifySystem* const system = EntityWorldManager::TryGetSystem<IdentifySystem>())
        system->Reset();
}

void IdentifyManager::SetIntNext(std::int32_t origin)
{
    if (IdentifySystem* const system = EntityWorldManager::TryGetSystem<IdentifySystem>())
        system->SetIntNext(origin);
}

void IdentifyManager::SetUIntNext(std::uint32_t origin)
{
    if (IdentifySystem* const system = EntityWorldManager::TryGetSystem<IdentifySystem>())
        system->SetUIntNext(origin);
}

std::int32_t IdentifyManager::GetIntNext()
{
    return WithSystem(0, [](IdentifySystem& system) { return system.GetIntNext(); });
}

std::uint32_t IdentifyManager::GetUIntNext()
{
    return WithSystem(0u, [](IdentifySystem& system) { return system.GetUIntNext(); });
}

std::int32_t IdentifyManager::GenerateIntID()
{
    return WithSystem(0, [](IdentifySystem& system) { return system.GenerateIntID(); });
}

std::uint32_t IdentifyManager::GenerateUIntID()
{
    return WithSystem(0u, [](IdentifySystem& system) { return system.GenerateUIntID(); });
}

} // namespace Orvane
