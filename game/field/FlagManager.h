#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Orvane
{

/// The entry through which the game-logic module adds, removes and opens or closes capture flags. It does
/// not touch flag entities itself: creation goes to the summoner, removal and state changes go as requests
/// into the mailboxes of the static entity.
class FlagManager
{
public:
    FlagManager() = delete;

    /// One flag as the game-logic module hands it over.
    struct Flag
    {
        std::uint8_t influence = 0;
        std::uint32_t ownerID = 0;
        std::uint32_t uniqueID = 0;
        Engine::Vector3 position{0.0f};
    };

    struct Parameter
    {
        std::uint32_t ownerID = 0;
        float radius = 0.0f;
    };

    /// Makes the flag entities of a batch; the summoning of map objects installs it.
    using Creator = std::function<void(std::span<const Flag>)>;
    /// Gives back the creator that it replaces, so that a test that sets its own puts that one back.
    static Creator SetCreator(Creator creator);

    static void Initialize() {}
    static void Exit() { Clear(); }

    /// Destroys at once every flag that is not already being removed; nothing before the world exists.
    static void Clear();

    static void AddFlags(std::span<const Flag> flags);
    static void RemoveFlags(std::span<const std::uint32_t> uniqueIDs);
    static void RemoveFlag(std::uint32_t uniqueID);
    static void ChangeFlag(std::uint32_t uniqueID, std::uint8_t state);

    /// An open flag of `parameter.ownerID` with `parameter.radius`. A radius that is negative or not a
    /// number is refused with an error, and the entity does not become a flag.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Every flag not already being removed.
    static const Engine::QueryDescription& Description();
};

} // namespace Orvane
