#pragma once

namespace Orvane
{

/// Marks a neutral object of the map: its boundary bodies and its scene blocks.
struct NeutralityTag
{
};

} // namespace Orvane
