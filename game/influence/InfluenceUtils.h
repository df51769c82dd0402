#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/math/Color.h"
#include "game/ground/InfluenceComponents.h"

#include <span>

namespace Orvane
{

/// Gives entities their team or their relations, maps relations, colours teams, and queues team changes of
/// live entities by unique id.
class InfluenceUtils
{
public:
    InfluenceUtils() = delete;

    /// An `InfluenceTag` for the mode `Tag`, an `InfluenceComponent` for `Flag`, and nothing for another.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, InfluenceMode mode,
                     InfluenceFlag flags, std::uint8_t influence);

    static void BornFlag(Engine::EntityWriterRef writer, Engine::Entity entity, InfluenceFlag influence);
    static void BornTag(Engine::EntityWriterRef writer, Engine::Entity entity, std::uint8_t influence);

    static constexpr InfluenceFlag Friend(InfluenceFlag influence) { return influence; }

    /// Friend and opponent swap; neutrality and all stay; any other set is none.
    static constexpr InfluenceFlag Opponent(InfluenceFlag influence)
    {
        switch (influence)
        {
        case InfluenceFlag::Neutrality:
            return InfluenceFlag::Neutrality;
        case InfluenceFlag::Friend:
            return InfluenceFlag::Opponent;
        case InfluenceFlag::Opponent:
            return InfluenceFlag::Friend;
        case InfluenceFlag::ALL:
            return InfluenceFlag::ALL;
        default:
            return InfluenceFlag::None;
        }
    }

    static constexpr InfluenceFlag All(InfluenceFlag /*influence*/) { return InfluenceFlag::ALL; }

    /// Teams 1 to 8 have their own colours; the others are white.
    static Engine::Color Color(std::uint8_t influence);

    /// Red in the lowest byte, then green and blue.
    static std::uint32_t ColorRGB(std::uint8_t influence);

    /// Queued for the entity with that unique id, and applied at the next update of the team system. Dropped
    /// for id 0, and while the core systems are missing.
    static void ChangeInfluence(std::uint32_t uniqueID, std::uint8_t influence);
    static void ChangeInfluences(std::span<const std::uint32_t> uniqueIDs, std::uint8_t influence);
};

} // namespace Orvane
