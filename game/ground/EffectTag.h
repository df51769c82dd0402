#pragma once

namespace Orvane
{

/// Marks an effect entity; every effect template carries it.
struct EffectTag
{
};

} // namespace Orvane
