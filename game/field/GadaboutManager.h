#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/math/Vector.h"
#include "game/core/identity/IdentifyManager.h"

#include <cstdint>
#include <functional>
#include <span>

namespace msg
{
class CreateGadabouts_S2C;
class DestroyGadabouts_S2C;
} // namespace msg

namespace Orvane
{

/// The entry for wandering monsters: validates the server's records and hands them to the summoner,
/// queues removals, and gives a new monster its distances.
class GadaboutManager
{
public:
    GadaboutManager() = delete;

    /// One validated server record.
    struct Gadabout
    {
        std::uint8_t influence = 0;
        std::uint32_t ownerID = 0;
        std::uint32_t uniqueID = 0;
        std::int32_t configID = 0;
        std::int32_t level = 0;
        Engine::Vector3 position{0.0f};
    };

    struct Parameter
    {
        float ignoreDist = 0.0f;
        float chaseDist = 0.0f;
        float attackDist = 0.0f;
    };

    /// Makes the entities of a batch of records; the summoning of map objects installs it.
    using Creator = std::function<void(std::span<const Gadabout>)>;
    /// Gives back the creator that it replaces, so that a test that sets its own puts that one back.
    static Creator SetCreator(Creator creator);

    static void Initialize() {}
    static void Exit() { Clear(); }

    /// Destroys at once every monster not already being removed; nothing before the world exists.
    static void Clear();

    /// Starts loading the monster tables.
    static void Perch();

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Records with a unique id of 0, a configuration or level id below 1, or no position are refused one
    /// by one with an error; the others are created, in message order, each in the place of a monster that
    /// still stands under its id.
    static void AddGadabouts(const msg::CreateGadabouts_S2C* message);
    /// Queues the removal of the monsters that stand under the message's ids, naming them, so that one made
    /// again under an id meanwhile stays; an id under which none stands is queued by the id alone, until a
    /// creation under it. Nothing while the world has no removal system.
    static void RemoveGadabouts(const msg::DestroyGadabouts_S2C* message);

    /// Queued for the end of the frame; id 0, or a world without the mailbox, does nothing.
    static void RemoveGadabout(std::uint32_t uniqueID);
    /// Marks the entity for removal at once; a null entity does nothing.
    static void RemoveGadabout(const IdentifyManager::Identify& identify);

    /// Every monster not already being removed.
    static const Engine::QueryDescription& Description();
};

} // namespace Orvane
