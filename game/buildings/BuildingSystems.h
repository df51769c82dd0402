#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/buildings/BuildingReportPacer.h"
#include "game/buildings/PositionCells.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/PlayerComponents.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/buildings/BuildingBufElements.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/field/EntityEventBuffers.h"

namespace Orvane
{

/// Which teams a building acts on.
struct BuildingUtils
{
    BuildingUtils() = delete;

    /// Never for team 0 on either side.
    static bool CanBehavior(std::uint8_t selfTeam, std::uint8_t targetTeam, BuildingTriggerMode mode);
};

/// Drives the building manager from the frame: its queue of creations, and its release when it goes.
class BuildingManageSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
};

/// Finds, each frame, which targets stand in the view ring of which building and turns the changes against
/// the last computed frame into view events: enter and exit go to the behaviour mailbox and to the server's
/// report, stay only to the behaviour mailbox, all at the end of the simulation. Each building's list of
/// targets in view changes at once. It also carries the removal requests and the server's behaviours.
class BuildingSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// The effect that the removal of a building shows.
    static constexpr std::int32_t BUILDING_REMOVE_EFFECT = 6003;

    /// Queued at once, for the building that carries the id when the request is served; id 0, or a world
    /// without the mailbox, does nothing.
    void RemoveBuilding(std::uint32_t uniqueID) const;

    /// Queued at once for the dispatch, not for the server. Nothing for a configuration id or level below
    /// 1, a zero unique id or a world without the mailbox.
    void Behavior(BuildingEventType eventType, std::int32_t buildingConfigID, std::int32_t buildingLevel,
                  std::uint32_t buildingUniqueID, std::uint32_t targetUniqueID, Engine::Entity targetEntity,
                  const Engine::Vector3& targetPosition) const;

private:
    void OnCreate() override { m_Events.AllocateBuffers(); }
    void OnDestroy() override { m_Events.Dispose(); }
    void OnUpdate() override;
    /// Puts the frame's events in key order from the runs of the buildings, each of which is sorted unless
    /// `runsInOrder` says that it was collected in order; false, leaving the order to a sort of them all,
    /// where two runs share a building.
    bool SortByBuilding(bool runsInOrder);
    /// Files the frame's candidates of each team in cells of their own.
    void FileTeams(float largestReach);
    /// Puts the frame's candidates in ascending unique id; false, leaving them as found, where two share an
    /// id.
    bool OrderTargets();

    /// The events of one building in the frame's list, from `first` to before `last`.
    struct BuildingRun
    {
        std::uint32_t uniqueID = 0;
        Engine::Entity building;
        std::size_t first = 0;
        std::size_t last = 0;
    };

    EntityEventBuffers<EntityBuildingEvent> m_Events;
    std::vector<BuildingRun> m_Runs;
    std::vector<EntityBuildingEvent> m_SortedEvents;
    /// The frame's candidates, and beside each whether it has a layer and which.
    std::vector<BuildingTarget> m_Targets;
    std::vector<Engine::Vector3> m_TargetPositions;
    std::vector<std::int64_t> m_TargetLayers;
    /// Each candidate's id above its index, and the candidates and layers in that order.
    std::vector<std::uint64_t> m_TargetKeys;
    std::vector<BuildingTarget> m_OrderedTargets;
    std::vector<std::int64_t> m_OrderedLayers;
    /// The candidates of one team, by their indices in ascending order, and where they stand.
    struct TeamCells
    {
        std::uint8_t team = 0;
        std::vector<std::uint32_t> members;
        std::vector<Engine::Vector3> positions;
        PositionCells cells;
    };
    std::vector<TeamCells> m_Teams;
    /// The candidates in the view of one building, in ascending index, and those of one team.
    std::vector<std::uint32_t> m_NearTargets;
    std::vector<std::uint32_t> m_TeamNear;
    std::vector<std::uint32_t> m_MergedNear;
    /// One building's behaviour requests and server reports of the frame.
    std::vector<BuildingEventBufElement> m_Requests;
    std::vector<BuildingSendBufElement> m_Reports;

    Engine::Query<BuildingEventBufElement> m_ManagerQuery{*this, Engine::Required};
    Engine::Query<const InfluenceTag, const UniqueIDComponent, const Engine::LocalToWorld, InPlay>
        m_TargetQuery{*this, Engine::Required};
    Engine::Query<const InfluenceTag, const BuildingComponent, const Engine::LocalToWorld,
                  Engine::Buffer<BuildingTargetBufElement>, InPlay>
        m_BuildingQuery{*this, Engine::Required};
    Engine::Query<BuildingRemoveBufElement> m_RemoveQuery{*this};
};

/// Finds, each frame, which players of a building's owner stand within its owner radius, and queues an
/// enter request when one comes and an exit request when one goes, at the end of the simulation.
class BuildingOwnerSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnCreate() override { m_Events.AllocateBuffers(); }
    void OnDestroy() override { m_Events.Dispose(); }
    void OnUpdate() override;

    EntityEventBuffers<EntityBuildingOwnerEvent> m_Events;
    std::vector<BuildingOwner> m_Owners;
    std::vector<EntityBuildingOwnerEvent> m_StateEvents;

    Engine::Query<BuildingOwnerBufElement> m_ManagerQuery{*this, Engine::Required};
    Engine::Query<const PlayerIDComponent, const Engine::LocalToWorld, InPlay> m_OwnerQuery{*this,
                                                                                            Engine::Required};
    Engine::Query<const BuildingComponent, const Engine::LocalToWorld, InPlay> m_BuildingQuery{
        *this, Engine::Required};
};

/// Hands every queued view request, then every queued owner request, to the building behaviours, in the
/// order of queueing, and empties the mailboxes. Requests queued meanwhile are handed on in the same pass.
/// While the world is paused they wait.
class BuildingEventSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    BuildingEventSystem();

private:
    void OnUpdate() override;

    /// The storage of the view requests under dispatch, kept from frame to frame.
    std::vector<BuildingEventBufElement> m_Due;

    Engine::Query<BuildingEventBufElement, Engine::Without<RemoveTag>> m_Query{*this, Engine::Required};
    Engine::Query<BuildingOwnerBufElement, Engine::Without<RemoveTag>> m_OwnerQuery{*this};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Keeps each client-decided turret aimed: drops the dead and the vanished from its list of targets in
/// view, keeps its target while it is still listed, else takes the nearest, switching the unit on for a new
/// target and resetting it when none is left.
class BuildingTargetSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    BuildingTargetSystem();

private:
    void OnUpdate() override;

    Engine::Query<Engine::Buffer<BuildingTargetBufElement>, BulletTargetComponent, const Engine::LocalToWorld,
                  InPlay>
        m_Query{*this, Engine::Required};
};

/// Sends the queued view reports to the server, one message each, in order, at the pace that the server
/// takes about each building (`BuildingReportPacer`). While the world is paused they wait.
class BuildingSendSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    BuildingReportPacer m_Pacer;
    /// The unique ids of the buildings in play, while reports wait.
    std::vector<std::uint32_t> m_Standing;
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
    Engine::Query<BuildingSendBufElement> m_SendQuery{*this, Engine::Required};
    Engine::Query<const BuildingComponent, InPlay> m_BuildingQuery{*this};
};

/// Draws the view ring and the owner radius of every owned building as wire spheres.
class BuildingDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const BuildingComponent, const Engine::LocalToWorld, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
