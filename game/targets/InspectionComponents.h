#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// Which finder system serves a finder.
enum class InspectionMode : std::int32_t
{
    QuadrantFind = 0,
    QuadrantMatching = 1,
    TargetUniqueMatching = 2,
    /// No finder system of the play field serves it; the game-logic module does.
    HealMatching = 3,
};

enum class InspectionResult : std::int32_t
{
    Unknown = 0,
    Outside = 1,
    Inside = 2,
};

/// An inspection centre.
struct InspectionTag
{
};

/// The radius of an inspection centre's circle.
struct InspectionComponent
{
    float radius = 0.0f;
};

/// An inspected target.
struct InspectionTargetTag
{
};

/// Whether the target lay inside some centre's circle when inspection last ran; `Unknown` before that.
struct InspectionResultComponent
{
    InspectionResult result = InspectionResult::Unknown;
};

struct InspectionModeComponent
{
    InspectionMode mode = InspectionMode::QuadrantFind;
};

/// Radii for the game-logic module and the tables; no system reads them.
struct InspectionDistParameter
{
    float guardRadius = 0.0f;
    float attackRadius = 0.0f;
};

// The finder tags, one per finder system. A finder system serves only finders whose tag is switched on.

/// A finder of the nearest opponent of the quadrant cells, and of the nearest inspected target there.
struct QuadrantFindTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// A finder of the one-to-one matching by quadrant cells.
struct QuadrantMatchingTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// A finder of the one-to-one matching over the whole field.
struct TargetUniqueMatchingTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
