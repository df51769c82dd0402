/*
 * Turns calls from the game logic into work on capture flags without looking up a flag entity
 * itself. Creation passes a batch to an installed function, while removal and state changes go
 * through FlagSystem, which queues them by unique id. When no creator is installed or the system
 * cannot be found, the call ends without a message.
 */
#include "game/field/FlagManager.h"

#include "engine/ecs/Query.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/field/FlagComponents.h"
#include "game/field/FlagSystems.h"
#include "game/ground/LifecycleTags.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

// The static inside the function is constructed on first use, so an installer that runs during
// static construction still finds it ready.
FlagManager::Creator& FlagCreator()
{
    static FlagManager::Creator creator;
    return creator;
}

} // namespace

FlagManager::Creator FlagManager::SetCreator(Creator creator)
{
    return std::exchange(FlagCreator(), std::move(creator));
}

const QueryDescription& FlagManager::Description()
{
    return Query<const FlagComponent, Without<RemoveTag>>::Description();
}

void FlagManager::Clear()
{
    if (!EntityWorldManager::Initialized())
        return;
    EntityRemoveManager::Release(Description());
}

void FlagManager::AddFlags(std::span<const Flag> flags)
{
    if (flags.empty())
    {
        LogManager::Error("Add flags parameter is invalid!", true);
        return;
    }
    // Calling an empty std::function throws, so without a creator the batch is dropped here.
    if (FlagCreator())
        FlagCreator()(flags);
}

void FlagManager::RemoveFlags(std::span<const std::uint32_t> uniqueIDs)
{
    if (uniqueIDs.empty())
    {
        LogManager::Error("Remove flags parameter is invalid!", true);
        return;
    }
    if (const FlagSystem* const system = EntityWorldManager::TryGetSystem<FlagSystem>())
    {
        // Ids of 0 need no check here, because FlagSystem::RemoveFlag skips each of them and the
        // rest of the list is still queued.
        for (const std::uint32_t uniqueID : uniqueIDs)
            system->RemoveFlag(uniqueID);
    }
}

void FlagManager::RemoveFlag(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    if (const FlagSystem* const system = EntityWorldManager::TryGetSystem<FlagSystem>())
        system->RemoveFlag(uniqueID);
}

void FlagManager::ChangeFlag(std::uint32_t uniqueID, std::uint8_t state)
{
    if (uniqueID == 0)
        return;
    if (const FlagSystem* const system = EntityWorldManager::TryGetSystem<FlagSystem>())
        system->ChangeFlag(uniqueID, state);
}

void FlagManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    // The negated comparison also catches a radius that is not a number, which a plain test for
    // less than zero would let through. Infinity passes that comparison and needs its own test. A
    // radius of 0 is accepted.
    if (!(parameter.radius >= 0.0f) || std::isinf(parameter.radius))
    {
        LogManager::Error(fmt::format("Flag radius is invalid: {}", parameter.radius));
        return;
    }
    writer.Add(entity, FlagComponent{.state = 0, .ownerID = parameter.ownerID, .radius = parameter.radius});
}

} // namespace Orvane
