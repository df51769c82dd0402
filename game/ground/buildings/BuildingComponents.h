#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/BuildingModes.h"
#include "game/ground/TargetLayer.h"
#include "kernel/world/GridOccupation.h"

#include <cstdint>

namespace Orvane
{

/// A change of a target in a building's view ring.
enum class BuildingEventType : std::int32_t
{
    ViewEnter = 1,
    ViewStay = 2,
    ViewExit = 3,
};
ORVANE_ENUM(BuildingEventType, ViewEnter, ViewStay, ViewExit)

/// A change of the owner's player in a building's owner radius.
enum class BuildingOwnerEvent : std::int32_t
{
    RangeEnter = 1,
    RangeExit = 2,
};
ORVANE_ENUM(BuildingOwnerEvent, RangeEnter, RangeExit)

/// The stages of a building's life.
enum class BuildingStateStep : std::int32_t
{
    Build = 0,
    Work = 1,
    Upgrade = 2,
    Battle = 3,
    Broken = 4,
};
ORVANE_ENUM(BuildingStateStep, Build, Work, Upgrade, Battle, Broken)

/// A building of the play field. The view ring holds whatever stands farther than `viewBlind` and no
/// farther than `viewRadius`; the owner counts as near within `ownerRadius`.
struct BuildingComponent
{
    std::uint32_t ownerID = 0;
    std::uint32_t uniqueID = 0;
    std::int32_t configID = 0;
    std::int32_t level = 0;
    BuildingClassify classify = BuildingClassify::Core;
    GridOccupation occupation = GridOccupation::Single;
    BuildingTriggerMode triggerMode = BuildingTriggerMode::None;
    /// The layers that the building may act on.
    TargetLayer targetLayers = TargetLayer::None;
    float viewRadius = 0.0f;
    float viewBlind = 0.0f;
    float ownerRadius = 0.0f;

    /// `ALL` asks for any layer at all; any other value for every one of its bits, so `None` always holds.
    bool Contains(TargetLayer layer) const
    {
        const auto own = static_cast<std::int32_t>(targetLayers);
        if (layer == TargetLayer::ALL)
            return own != 0;
        const auto wanted = static_cast<std::int32_t>(layer);
        return (own & wanted) == wanted;
    }

    void On(TargetLayer layer) { targetLayers = targetLayers | layer; }
    void Off(TargetLayer layer)
    {
        targetLayers = static_cast<TargetLayer>(static_cast<std::int32_t>(targetLayers) &
                                                ~static_cast<std::int32_t>(layer));
    }
};

/// The two garrison slots of a building: kind, configuration id, level and number of units of each.
struct BuildingGarrisonComponent
{
    bool guard = false;
    BuildingGarrison slotAType = BuildingGarrison::None;
    BuildingGarrison slotBType = BuildingGarrison::None;
    std::int32_t slotAID = 0;
    std::int32_t slotBID = 0;
    std::int32_t slotALevel = 0;
    std::int32_t slotBLevel = 0;
    std::int32_t slotANumber = 0;
    std::int32_t slotBNumber = 0;
    std::int32_t garrisonLimit = 0;
};

/// What a producing building makes and holds.
struct BuildingIndustryComponent
{
    std::int32_t coreResID = 0;
    std::int32_t current = 0;
    std::int32_t capacity = 0;
    float productionRate = 0.0f;
    /// When it was last collected.
    std::uint64_t lastTimestamp = 0;
};

/// What a storing building holds.
struct BuildingStorageComponent
{
    std::int32_t coreResID = 0;
    std::int32_t capacity = 0;
};

/// A target inside a building's view ring, with where it stood when it came in.
struct BuildingTargetBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};

    void VisitEntities(auto visit) { visit(entity); }
};

} // namespace Orvane
