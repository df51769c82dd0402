#pragma once

namespace Orvane
{

/// Marks a player's entity: the player's scene-object linker creates it with this tag, and health, bars, hits
/// and death tell players from other entities by it.
struct PlayerTag
{
};

} // namespace Orvane
