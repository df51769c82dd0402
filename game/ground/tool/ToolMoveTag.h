#pragma once

namespace Orvane
{

/// The map editor may drag the entity.
struct ToolMoveTag
{
};

} // namespace Orvane
