#pragma once

namespace Orvane
{

/// The movement systems skip an entity that carries it; the path leaders and the rush do not.
struct IgnoreMoveTag
{
};

/// A flight is under way; the flight system removes it on landing.
struct MoveFlightTag
{
};

} // namespace Orvane
