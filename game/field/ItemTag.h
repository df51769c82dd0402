#pragma once

namespace Orvane
{

/// Marks an item that lies on the field.
struct ItemTag
{
};

} // namespace Orvane
