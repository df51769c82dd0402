#pragma once

namespace Orvane
{

/// Marks a bullet entity; every bullet template carries it.
struct BulletTag
{
};

} // namespace Orvane
