#pragma once

#include <cstdint>

namespace Orvane
{

/// The user whose player entity this is.
struct PlayerIDComponent
{
    std::uint32_t userID = 0;
};

/// Declared for the game-logic module; nothing here reads or writes it.
struct PlayerSkillTag
{
};

} // namespace Orvane
