#pragma once

namespace Orvane
{

/// A map-editor object that is still a preview: it follows the pointer while held and occupies no cells.
struct ToolMoveTag
{
};

} // namespace Orvane
