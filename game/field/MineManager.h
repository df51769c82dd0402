#pragma once

#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/math/Vector.h"
#include "game/core/identity/IdentifyManager.h"
#include "game/ground/field/MineComponents.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace msg
{
class CreateMinecarts_S2C;
class DestroyMinecarts_S2C;
} // namespace msg

namespace Orvane
{

/// The mine mode's entry for the game-logic module: the mine factory, minecarts from the server's messages,
/// their upgrades and removal, and the recipes of mines and minecarts. For the main thread.
class MineManager
{
public:
    /// One minecart as the summoning gets it.
    struct Minecart
    {
        std::uint8_t influence = 0;
        std::uint32_t ownerID = 0;
        std::uint32_t uniqueID = 0;
        std::int32_t level = 0;
        Engine::Entity owner;
        Engine::Vector3 position{0.0f};
    };

    struct MineParameter
    {
        OreType oreType = OreType::Common;
        std::int32_t oreLimit = 0;
        std::int32_t oreRemain = 0;
    };

    struct MinecartParameter
    {
        std::int32_t level = 0;
        std::int32_t limitCapacity = 0;
        std::int32_t miningRate = 0;
        float miningRadius = 0.0f; ///< Not squared.
        Engine::Entity owner;
    };

    MineManager() = delete;

    /// Makes the minecarts of a batch of accepted records; the summoning of map objects installs it.
    using Creator = std::function<void(std::span<const Minecart>)>;
    /// Gives back the creator that it replaces, so that a test that sets its own puts that one back.
    static Creator SetCreator(Creator creator);

    /// Makes the factory.
    static void Initialize();
    /// Destroys every mine and minecart and forgets the factory; its entity stays to the world's end.
    static void Exit();
    /// Destroys every mine and minecart at once; the factory stays.
    static void Clear();
    /// Starts loading the factory, minecart, mine and mine map tables.
    static void Perch();

    static Engine::Vector3 FactoryPosition() { return ms_Center; }
    static Engine::Entity CoreFactory() { return ms_CoreFactory; }
    /// A random point at most the born radius from the factory, in the horizontal plane at its height.
    static Engine::Vector3 MinecartPosition();

    /// Stops the factory (minecarts at it wait) or starts it again, at the next playback.
    static void FactorySwitch(bool stop);

    static void BornMine(Engine::EntityWriterRef writer, Engine::Entity entity,
                         const MineParameter& parameter);
    static void BornMinecart(Engine::EntityWriterRef writer, Engine::Entity entity,
                             const MinecartParameter& parameter);

    /// Upgrades every minecart of the team; a level below 1 does nothing.
    static void AdjustMinecart(std::uint8_t influence, std::int32_t level);
    /// Queues the removal of the minecart with that unique id.
    static void RemoveMinecart(std::uint32_t uniqueID);
    /// Marks the minecart for removal at once, as when its health reached zero.
    static void RemoveMinecart(const IdentifyManager::Identify& minecart);

    /// Validates the records of the server's message, announces each accepted one and has them made, each in
    /// the place of a minecart that still stands under its id; returns them, with the factory as owner and a
    /// position for each.
    static std::vector<Minecart> AddMinecarts(const msg::CreateMinecarts_S2C* minecarts);
    /// Asks for the removal of the minecarts that stand under the message's ids, by their entities, so that
    /// one made again under an id meanwhile stays; an id under which none stands is queued by the id alone,
    /// until a creation under it. Raises the removal event for every entry.
    static void RemoveMinecarts(const msg::DestroyMinecarts_S2C* minecarts);

    /// The minecart that stands under the unique id and whose removal is not asked for yet, or the null
    /// entity.
    static Engine::Entity StandingMinecart(std::uint32_t uniqueID);

    /// A copy of the entity's minecart data; zeroes `component` and gives false when it has none.
    static bool GetComponent(const Engine::EntityManager& entities, Engine::Entity entity,
                             MinecartComponent& component);

private:
    static void CreateFactory();
    /// Forgets the factory; its entity stays.
    static void DestroyFactory() { ms_CoreFactory = {}; }

    static inline float ms_BornRadius = 10.0f;
    static inline Engine::Vector3 ms_Center{0.0f};
    static inline Engine::Entity ms_CoreFactory;
};

} // namespace Orvane
