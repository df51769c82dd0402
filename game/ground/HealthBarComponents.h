#pragma once

namespace Orvane
{

/// The fill of a mesh bar, 1 for full; its material reads it as "_Health".
struct HPropertyHealthComponent
{
    float Value = 1.0f;
};

/// Whether a mesh bar shows, 1 or 0; its material reads it as "_Show".
struct HPropertyShowComponent
{
    float Value = 0.0f;
};

/// Marks an owner whose children include mesh bars.
struct HealthUITag
{
};

} // namespace Orvane
