#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// The entity's team; 0 is none. Same team and opponents are exclusive between two teams that are not 0.
struct InfluenceTag
{
    std::uint8_t team = 0;

    bool IsValid() const { return team != 0; }
    bool Same(std::uint8_t influence) const { return team != 0 && influence != 0 && influence == team; }
    bool Matching(std::uint8_t influence) const { return team != 0 && influence != 0 && influence != team; }
};

/// Relations between teams, as a set.
enum class InfluenceFlag : std::int32_t
{
    None = 0,
    Neutrality = 1,
    Friend = 2,
    Opponent = 4,
    ALL = 7,
};
ORVANE_ENUM(InfluenceFlag, None, Neutrality, Friend, Opponent, ALL)

constexpr InfluenceFlag operator|(InfluenceFlag left, InfluenceFlag right)
{
    return static_cast<InfluenceFlag>(static_cast<std::int32_t>(left) | static_cast<std::int32_t>(right));
}

constexpr InfluenceFlag operator&(InfluenceFlag left, InfluenceFlag right)
{
    return static_cast<InfluenceFlag>(static_cast<std::int32_t>(left) & static_cast<std::int32_t>(right));
}

constexpr InfluenceFlag operator~(InfluenceFlag flag)
{
    return static_cast<InfluenceFlag>(~static_cast<std::int32_t>(flag));
}

/// Which of the two components an entity is given.
enum class InfluenceMode : std::int32_t
{
    Flag = 0,
    Tag = 1,
};
ORVANE_ENUM(InfluenceMode, Flag, Tag)

/// A set of relations that the entity carries.
struct InfluenceComponent
{
    InfluenceFlag flags = InfluenceFlag::None;

    bool Contains(InfluenceFlag influence) const { return (flags & influence) != InfluenceFlag::None; }
    void On(InfluenceFlag influence) { flags = flags | influence; }
    void Off(InfluenceFlag influence) { flags = flags & ~influence; }
};

/// The team that an entity is matched with.
struct MatchInfluenceComponent
{
    std::uint8_t influence = 0;
};

/// A queued team change, on the static entity.
struct InfluenceBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    std::uint8_t influence = 0;
};

} // namespace Orvane
