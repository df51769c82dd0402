#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"

#include <cstdint>

namespace Orvane
{

/// The per-world id counters, for the game-logic module, and the classify id of new entities. Main thread
/// only. The counters exist from the time the core systems are added; before that, and after the world's
/// exit, the reads give 0 and the changes do nothing.
class IdentifyManager
{
public:
    /// An entity together with its ids.
    struct Identify
    {
        std::uint32_t uniqueID = 0;
        std::int32_t classifyID = -1;
        Engine::Entity entity;

        static const Identify Null;

        /// Whether the entity is not null; the ids do not count.
        bool IsValid() const { return static_cast<bool>(entity); }

        bool operator==(const Identify&) const = default;

        /// 206839 + 529 × uniqueID + 23 × classifyID + the entity's index, wrapping.
        std::int32_t Hash() const;
    };

    IdentifyManager() = delete;

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, std::int32_t classifyID);

    static void Reset();
    static void SetIntNext(std::int32_t origin);
    static void SetUIntNext(std::uint32_t origin);
    static std::int32_t GetIntNext();
    static std::uint32_t GetUIntNext();
    static std::int32_t GenerateIntID();
    static std::uint32_t GenerateUIntID();
};

} // namespace Orvane

template <>
struct std::hash<Orvane::IdentifyManager::Identify>
{
    std::size_t operator()(const Orvane::IdentifyManager::Identify& identify) const noexcept
    {
        return static_cast<std::uint32_t>(identify.Hash());
    }
};
