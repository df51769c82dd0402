#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// The look of a health bar.
enum class BarType : std::int32_t
{
    Player = 0,
    General = 1,
    Elite = 2,
};
ORVANE_ENUM(BarType, Player, General, Elite)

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

/// The entity's health is shown by an interface element above it while this is on.
struct HealthUISyncTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
