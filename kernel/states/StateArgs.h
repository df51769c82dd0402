#pragma once

#include "engine/base/Value.h"

#include <span>

namespace Orvane
{

/// The one argument array of the array-shaped machines: any number of values of any type, packed by the
/// caller and unpacked by the state. A machine hands every hook the caller's own array; an empty span stands
/// for an absent array as well.
using StateArgs = std::span<Engine::Value>;

} // namespace Orvane
