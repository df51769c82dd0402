#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>

namespace Orvane
{

/// How an entity dies and comes back: its death and revival animations and the seconds until either ends.
struct Die2DComponent
{
    bool addEffect = false;
    std::uint8_t deathAnim = 0;
    /// 0: it does not revive.
    std::uint8_t reviveAnim = 0;
    float removeTime = 0.0f;
    /// Seconds since the death was carried out.
    float time = 0.0f;
};

/// Switched on when the death was carried out: the death animation was asked for and the countdown runs.
struct DeadTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Switched on while the death effect is due.
struct DieEffectTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// On entities that can revive: whether the end of the countdown removes (true) or revives them.
struct DeadInformComponent
{
    bool remove = false;
};

/// The extra argument of a death's trigger. `multiple` takes no part in equality.
struct DieEventExtraArg
{
    std::int32_t tag = -1;
    std::uint32_t uniqueID = 0;
    std::int32_t multiple = 0;
    std::int32_t mode = -1;

    static constexpr DieEventExtraArg Null() { return {}; }

    bool operator==(const DieEventExtraArg& other) const
    {
        return tag == other.tag && uniqueID == other.uniqueID && mode == other.mode;
    }

    std::int32_t HashCode() const
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(tag) + uniqueID +
                                         static_cast<std::uint32_t>(mode));
    }
};

/// Declared with the death records for the game-logic module.
struct DieEventCoreArg
{
    std::uint32_t uniqueID = 0;
    std::int32_t value = 0;
    Engine::Vector3 position{0.0f};
};

/// A death's trigger and removal times, for the game-logic module; the death systems do not read it.
struct DieComponent
{
    bool stopMoving = false;
    bool trigger = false;
    std::uint8_t deathType = 0;
    float removeTime = 0.0f;
    float triggerTime = 0.0f;
    float removeRealTime = 0.0f;
    float triggerRealTime = 0.0f;
    DieEventExtraArg triggerArg;

    /// Fixes the real times of removal and trigger from `realTime`; the trigger comes before the removal.
    void Dead(float realTime)
    {
        if (triggerTime >= removeTime)
            triggerTime = removeTime - 0.1f;
        removeRealTime = removeTime > 0.0f ? removeTime + realTime : realTime;
        triggerRealTime = triggerTime > 0.0f ? triggerTime + realTime : realTime;
    }
};

} // namespace Orvane

template <>
struct std::hash<Orvane::DieEventExtraArg>
{
    std::size_t operator()(const Orvane::DieEventExtraArg& arg) const noexcept
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(arg.HashCode()));
    }
};
