#pragma once

namespace Orvane
{

/// Marks an entity that aiming and rays may pick: scene blocks and the walls of a map among them.
struct AimTag
{
};

} // namespace Orvane
