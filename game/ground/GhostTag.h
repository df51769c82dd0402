#pragma once

namespace Orvane
{

/// Marks an entity that the game-logic module keeps out of the play: many per-entity systems pass it over.
struct GhostTag
{
};

} // namespace Orvane
