#include "game/buildings/BuildingSystems.h"

#include "engine/scene/FrameTime.h"
#include "game/buildings/BuildingBehaviorManager.h"
#include "game/buildings/BuildingManager.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/ground/targets/TargetComponents.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

namespace Orvane
{

using namespace Engine;

namespace
{

/// A target without a layer component passes every layer test.
constexpr std::int64_t mc_NoLayer = std::numeric_limits<std::int64_t>::min();

float DistanceSq(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

/// A building as its events are keyed: its unique id, then its entity.
struct BuildingKey
{
    std::uint32_t uniqueID = 0;
    Entity building;

    auto operator<=>(const BuildingKey&) const = default;
};

template <class T>
BuildingKey KeyOf(const T& event)
{
    return {event.uniqueID, event.building};
}

/// The runs of `events` (ascending by building key) that belong to the buildings of a walk. Each search
/// starts where the last run ended and gallops forward from there, so that a walk in ascending key reads the
/// list once from front to back, where a search over the whole list for every building would probe it all
/// over; a building met out of that order is searched for among the events before.
template <class T>
class RunFinder
{
public:
    explicit RunFinder(const std::vector<T>& events) : m_Events(events) {}

    std::span<const T> RunOf(const BuildingKey& key)
    {
        const auto below = [](const T& event, const BuildingKey& wanted) { return KeyOf(event) < wanted; };
        const auto begin = m_Events.begin();
        const auto end = m_Events.end();
        const auto from = begin + static_cast<std::ptrdiff_t>(m_Next);
        auto first = from;
        if (from != begin && KeyOf(*std::prev(from)) >= key)
        {
            first = std::lower_bound(begin, from, key, below);
        }
        else
        {
            // Every event before `low` is below the key; the first at or above it lies in [low, end).
            auto low = from;
            std::ptrdiff_t step = 1;
            first = end;
            while (low != end)
            {
                const auto probe = low + std::min(step, end - low) - 1;
                if (KeyOf(*probe) >= key)
                {
                    first = std::lower_bound(low, probe, key, below);
                    break;
                }
                low = probe + 1;
                step *= 2;
            }
        }
        auto last = first;
        while (last != end && KeyOf(*last) == key)
            ++last;
        m_Next = static_cast<std::size_t>(last - begin);
        return {first, last};
    }

private:
    const std::vector<T>& m_Events;
    std::size_t m_Next = 0;
};

/// The order of a building's events by their key.
bool InKeyOrder(const EntityBuildingEvent& left, const EntityBuildingEvent& right)
{
    return left.CompareTo(right) < 0;
}

/// Whether a building's ring can be searched through the cells of the targets: a finite ring about a finite
/// point. Any other ring meets every target.
bool SearchesCells(const BuildingComponent& building, const Vector3& center)
{
    return std::isfinite(building.viewRadius * building.viewRadius) && std::isfinite(center.x) &&
           std::isfinite(center.y) && std::isfinite(center.z);
}

} // namespace

bool BuildingUtils::CanBehavior(std::uint8_t selfTeam, std::uint8_t targetTeam, BuildingTriggerMode mode)
{
    if (selfTeam == 0 || targetTeam == 0)
        return false;
    switch (mode)
    {
    case BuildingTriggerMode::Friend:
        return selfTeam == targetTeam;
    case BuildingTriggerMode::Opponent:
        return selfTeam != targetTeam;
    case BuildingTriggerMode::ALL:
        return true;
    default:
        return false;
    }
}

void BuildingManageSystem::OnCreate()
{
    BuildingManager::Initialize();
}

void BuildingManageSystem::OnDestroy()
{
    BuildingManager::Exit();
}

void BuildingManageSystem::OnUpdate()
{
    BuildingManager::Tick();
}

void BuildingSystem::RemoveBuilding(std::uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return;
    if (Buffer<BuildingRemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<BuildingRemoveBufElement>())
        mailbox->push_back(BuildingRemoveBufElement{.uniqueID = uniqueID});
}

void BuildingSystem::Behavior(BuildingEventType eventType, std::int32_t buildingConfigID,
                              std::int32_t buildingLevel, std::uint32_t buildingUniqueID,
                              std::uint32_t targetUniqueID, Entity targetEntity,
                              const Vector3& targetPosition) const
{
    if (buildingConfigID <= 0 || buildingLevel <= 0 || buildingUniqueID == 0 || targetUniqueID == 0)
        return;
    if (Buffer<BuildingEventBufElement>* const mailbox = m_ManagerQuery.Singleton<BuildingEventBufElement>())
    {
        mailbox->push_back(BuildingEventBufElement{.eventType = eventType,
                                                   .buildingConfigID = buildingConfigID,
                                                   .buildingLevel = buildingLevel,
                                                   .buildingUniqueID = buildingUniqueID,
                                                   .targetUniqueID = targetUniqueID,
                                                   .targetEntity = targetEntity,
                                                   .targetPosition = targetPosition});
    }
}

void BuildingSystem::OnUpdate()
{
    // With no target or no building the frame has no pairs; those of the last frame still end in exits.
    if (!(Time().deltaTime > 0.0f) ||
        ((m_TargetQuery.IsEmpty() || m_BuildingQuery.IsEmpty()) && m_Events.current.empty()))
        return;
    const Entity managerEntity = m_ManagerQuery.SingletonEntity();
    if (!managerEntity)
        return;
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();

    m_Events.SwapBuffers();

    // The candidates, each with its layer looked up once for all buildings.
    const Lookup<const TargetLayerComponent> layerLookup{Entities()};
    m_Targets.clear();
    m_TargetPositions.clear();
    m_TargetLayers.clear();
    m_TargetQuery.ForEach([&](Entity entity, const InfluenceTag& influence, const UniqueIDComponent& uniqueID,
                              const LocalToWorld& world) {
        m_Targets.push_back(BuildingTarget{.team = influence.team,
                                           .uniqueID = uniqueID.identify,
                                           .entity = entity,
                                           .position = world.Position()});
        const TargetLayerComponent* const layer = layerLookup.Find(entity);
        m_TargetLayers.push_back(layer != nullptr ? static_cast<std::int64_t>(layer->layers) : mc_NoLayer);
    });
    // A building meets its candidates in the order of their indices. Put in ascending id, they give each
    // building its events in key order, without a sort of each building's run; where two share an id, they
    // stay as found and the runs are sorted.
    const bool targetsInOrder = OrderTargets();
    for (const BuildingTarget& target : m_Targets)
        m_TargetPositions.push_back(target.position);

    // A building with a finite ring meets only the candidates in the cells around it, in the same order.
    // Buildings met in ascending key, as they usually are, hand on each one's events as soon as they are
    // found, while its run is still in the cache, since they then come in the order of the whole list.
    float largestReach = 0.0f;
    bool ascending = true;
    std::optional<BuildingKey> lastKey;
    m_BuildingQuery.ForEach([&](Entity entity, const InfluenceTag&, const BuildingComponent& building,
                                const LocalToWorld& world, const Buffer<BuildingTargetBufElement>&) {
        if (SearchesCells(building, world.Position()))
            largestReach = std::max(largestReach, std::abs(building.viewRadius));
        const BuildingKey key{building.uniqueID, entity};
        ascending = ascending && (!lastKey || *lastKey < key);
        lastKey = key;
    });
    FileTeams(largestReach);

    // Finds the events of a building into the end of the frame's list.
    const auto file = [&](Entity entity, const InfluenceTag& influence, const BuildingComponent& building,
                          const LocalToWorld& world) {
        const Vector3 center = world.Position();
        const float outer = building.viewRadius * building.viewRadius;
        const float inner = building.viewBlind * building.viewBlind;
        // The ring test first, over the packed positions: it turns most pairs away.
        const auto inView = [&](const Vector3& position, std::size_t index) {
            const float d = DistanceSq(position, center);
            if (!(inner < d && d <= outer))
                return false;
            const std::int64_t layer = m_TargetLayers[index];
            if (layer != mc_NoLayer && !building.Contains(static_cast<TargetLayer>(layer)))
                return false;
            return BuildingUtils::CanBehavior(influence.team, m_Targets[index].team, building.triggerMode);
        };
        if (SearchesCells(building, center))
        {
            // Only the teams that the building acts on are searched; a team's search gives its members in
            // ascending index, and those of two teams are merged.
            m_NearTargets.clear();
            for (TeamCells& team : m_Teams)
            {
                if (team.members.empty() ||
                    !BuildingUtils::CanBehavior(influence.team, team.team, building.triggerMode))
                    continue;
                const auto inTeamView = [&](const Vector3& position, std::uint32_t member) {
                    return inView(position, team.members[member]);
                };
                team.cells.Near(center, std::abs(building.viewRadius), inTeamView, m_TeamNear);
                for (std::uint32_t& member : m_TeamNear)
                    member = team.members[member];
                if (m_NearTargets.empty())
                {
                    m_NearTargets.swap(m_TeamNear);
                    continue;
                }
                m_MergedNear.clear();
                std::ranges::merge(m_NearTargets, m_TeamNear, std::back_inserter(m_MergedNear));
                m_NearTargets.swap(m_MergedNear);
            }
            for (const std::uint32_t index : m_NearTargets)
                m_Events.current.emplace_back(building.uniqueID, entity, m_Targets[index]);
        }
        else
        {
            for (std::size_t index = 0; index < m_TargetPositions.size(); ++index)
            {
                if (inView(m_TargetPositions[index], index))
                    m_Events.current.emplace_back(building.uniqueID, entity, m_Targets[index]);
            }
        }
    };

    // Hands on a building's events of the last frame and of this one.
    const auto handleRuns = [&](int queryIndex, const BuildingComponent& building,
                                Buffer<BuildingTargetBufElement>& inView,
                                std::span<const EntityBuildingEvent> previous,
                                std::span<const EntityBuildingEvent> current) {
        // A building's requests and reports go into their mailboxes in one command each: each mailbox
        // receives them in the order of the events, as one command an event would give it.
        m_Requests.clear();
        m_Reports.clear();
        const auto handle = [&](const EntityBuildingEvent& event) {
            const BuildingTarget& target = event.target;
            BuildingEventType type = BuildingEventType::ViewStay;
            if (event.state == EntityEventState::Exit)
            {
                type = BuildingEventType::ViewExit;
                for (std::size_t index = inView.size(); index-- > 0;)
                {
                    if (inView[index].uniqueID == target.uniqueID)
                        inView.erase(inView.begin() + static_cast<std::ptrdiff_t>(index));
                }
            }
            else if (event.state == EntityEventState::Enter)
            {
                type = BuildingEventType::ViewEnter;
                inView.push_back(BuildingTargetBufElement{target.uniqueID, target.entity, target.position});
            }
            else if (event.state != EntityEventState::Stay)
            {
                return;
            }
            m_Requests.push_back(BuildingEventBufElement{.eventType = type,
                                                         .buildingConfigID = building.configID,
                                                         .buildingLevel = building.level,
                                                         .buildingUniqueID = building.uniqueID,
                                                         .targetUniqueID = target.uniqueID,
                                                         .targetEntity = target.entity,
                                                         .targetPosition = target.position});
            if (type != BuildingEventType::ViewStay)
            {
                m_Reports.push_back(BuildingSendBufElement{.eventType = type,
                                                           .buildingConfigID = building.configID,
                                                           .buildingLevel = building.level,
                                                           .buildingUniqueID = building.uniqueID,
                                                           .targetUniqueID = target.uniqueID});
            }
        };
        EntityEventBuffers<EntityBuildingEvent>::ForEachStateEvent(previous, current, handle);
        if (!m_Requests.empty())
            commands.Append(queryIndex, managerEntity, std::span<const BuildingEventBufElement>(m_Requests));
        if (!m_Reports.empty())
            commands.Append(queryIndex, managerEntity, std::span<const BuildingSendBufElement>(m_Reports));
    };

    if (ascending)
    {
        // Each building's run is its own and lies in building order; it is sorted by target alone, unless it
        // was collected in that order.
        RunFinder previousRuns(m_Events.previous);
        m_BuildingQuery.ForEach([&](Entity entity, int queryIndex, const InfluenceTag& influence,
                                    const BuildingComponent& building, const LocalToWorld& world,
                                    Buffer<BuildingTargetBufElement>& inView) {
            const std::size_t firstEvent = m_Events.current.size();
            file(entity, influence, building, world);
            const auto run = m_Events.current.begin() + static_cast<std::ptrdiff_t>(firstEvent);
            if (!targetsInOrder)
                std::sort(run, m_Events.current.end(), InKeyOrder);
            handleRuns(queryIndex, building, inView, previousRuns.RunOf({building.uniqueID, entity}),
                       std::span<const EntityBuildingEvent>(run, m_Events.current.end()));
        });
        return;
    }

    m_Runs.clear();
    m_BuildingQuery.ForEach([&](Entity entity, const InfluenceTag& influence,
                                const BuildingComponent& building, const LocalToWorld& world,
                                const Buffer<BuildingTargetBufElement>&) {
        const std::size_t firstEvent = m_Events.current.size();
        file(entity, influence, building, world);
        if (m_Events.current.size() != firstEvent)
            m_Runs.push_back({building.uniqueID, entity, firstEvent, m_Events.current.size()});
    });

    if (m_Events.previous.empty() && m_Events.current.empty())
        return;
    // Both lists are in ascending building key, so each building merges its own runs of the two, which gives
    // its events of the merge of the whole lists, and the frame's events are never listed all together.
    if (!SortByBuilding(targetsInOrder))
        EntityEventBuffers<EntityBuildingEvent>::SortCurrent(m_Events.current);
    RunFinder previousRuns(m_Events.previous);
    RunFinder currentRuns(m_Events.current);
    m_BuildingQuery.ForEach([&](Entity entity, int queryIndex, const InfluenceTag&,
                                const BuildingComponent& building, const LocalToWorld&,
                                Buffer<BuildingTargetBufElement>& inView) {
        const BuildingKey key{building.uniqueID, entity};
        handleRuns(queryIndex, building, inView, previousRuns.RunOf(key), currentRuns.RunOf(key));
    });
}

void BuildingSystem::FileTeams(float largestReach)
{
    // Team 0 is acted on by no building: its targets are filed nowhere.
    constexpr std::size_t unseen = std::numeric_limits<std::size_t>::max();
    std::array<std::size_t, 256> teamOf{};
    teamOf.fill(unseen);
    for (std::size_t slot = 0; slot < m_Teams.size(); ++slot)
    {
        teamOf[m_Teams[slot].team] = slot;
        m_Teams[slot].members.clear();
        m_Teams[slot].positions.clear();
    }
    for (std::size_t index = 0; index < m_Targets.size(); ++index)
    {
        const BuildingTarget& target = m_Targets[index];
        if (target.team == 0)
            continue;
        if (teamOf[target.team] == unseen)
        {
            teamOf[target.team] = m_Teams.size();
            m_Teams.emplace_back().team = target.team;
        }
        TeamCells& team = m_Teams[teamOf[target.team]];
        team.members.push_back(static_cast<std::uint32_t>(index));
        team.positions.push_back(target.position);
    }
    for (TeamCells& team : m_Teams)
        team.cells.File(team.positions, largestReach);
}

bool BuildingSystem::OrderTargets()
{
    m_TargetKeys.clear();
    for (std::size_t index = 0; index < m_Targets.size(); ++index)
        m_TargetKeys.push_back(std::uint64_t{m_Targets[index].uniqueID} << 32U | index);
    std::ranges::sort(m_TargetKeys);
    const auto sameID = [](std::uint64_t left, std::uint64_t right) { return left >> 32U == right >> 32U; };
    if (std::ranges::adjacent_find(m_TargetKeys, sameID) != m_TargetKeys.end())
        return false;
    m_OrderedTargets.clear();
    m_OrderedLayers.clear();
    for (const std::uint64_t key : m_TargetKeys)
    {
        const auto index = static_cast<std::size_t>(key & 0xffffffffU);
        m_OrderedTargets.push_back(m_Targets[index]);
        m_OrderedLayers.push_back(m_TargetLayers[index]);
    }
    m_Targets.swap(m_OrderedTargets);
    m_TargetLayers.swap(m_OrderedLayers);
    return true;
}

bool BuildingSystem::SortByBuilding(bool runsInOrder)
{
    // Each building's run is short: it is sorted by target alone, unless it was collected in that order,
    // and the runs are put in building order, rather than sorting every event of the frame. Two buildings
    // of one id share a key: the whole sort serves them.
    const auto keyOf = [](const BuildingRun& run) { return BuildingKey{run.uniqueID, run.building}; };
    std::ranges::sort(m_Runs, {}, keyOf);
    if (std::ranges::adjacent_find(m_Runs, {}, keyOf) != m_Runs.end())
        return false;
    bool inOrder = true;
    std::size_t next = 0;
    for (const BuildingRun& run : m_Runs)
    {
        const auto begin = m_Events.current.begin();
        if (!runsInOrder)
        {
            std::sort(begin + static_cast<std::ptrdiff_t>(run.first),
                      begin + static_cast<std::ptrdiff_t>(run.last), InKeyOrder);
        }
        inOrder = inOrder && run.first == next;
        next = run.last;
    }
    if (inOrder)
        return true;
    m_SortedEvents.clear();
    for (const BuildingRun& run : m_Runs)
    {
        const auto begin = m_Events.current.begin();
        m_SortedEvents.insert(m_SortedEvents.end(), begin + static_cast<std::ptrdiff_t>(run.first),
                              begin + static_cast<std::ptrdiff_t>(run.last));
    }
    m_Events.current.swap(m_SortedEvents);
    return true;
}

void BuildingOwnerSystem::OnUpdate()
{
    // With no player or no building the frame has no pairs; those of the last frame still end in exits.
    if (!(Time().deltaTime > 0.0f) || m_ManagerQuery.Count() != 1 ||
        ((m_OwnerQuery.IsEmpty() || m_BuildingQuery.IsEmpty()) && m_Events.current.empty()))
        return;
    const Entity managerEntity = m_ManagerQuery.SingletonEntity();
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();

    m_Events.SwapBuffers();

    m_Owners.clear();
    m_OwnerQuery.ForEach([&](Entity entity, const PlayerIDComponent& player, const LocalToWorld& world) {
        m_Owners.push_back(
            BuildingOwner{.ownerID = player.userID, .entity = entity, .position = world.Position()});
    });

    m_BuildingQuery.ForEach([&](Entity entity, const BuildingComponent& building, const LocalToWorld& world) {
        // A radius that is not a number fails this test too.
        if (!(building.ownerRadius > 0.0f))
            return;
        const Vector3 center = world.Position();
        const float bound = building.ownerRadius * building.ownerRadius;
        for (const BuildingOwner& owner : m_Owners)
        {
            if (owner.ownerID == building.ownerID && DistanceSq(owner.position, center) <= bound)
                m_Events.current.emplace_back(building.uniqueID, entity, owner);
        }
    });

    if (m_Events.previous.empty() && m_Events.current.empty())
        return;
    m_StateEvents.reserve(std::max(m_Events.previous.size(), m_Events.current.size()));
    m_Events.GetStateEvents(m_StateEvents);
    RunFinder runs(m_StateEvents);
    m_BuildingQuery.ForEach(
        [&](Entity entity, int queryIndex, const BuildingComponent& building, const LocalToWorld& world) {
            for (const EntityBuildingOwnerEvent& event : runs.RunOf({building.uniqueID, entity}))
            {
                BuildingOwnerEvent type{};
                if (event.state == EntityEventState::Enter)
                    type = BuildingOwnerEvent::RangeEnter;
                else if (event.state == EntityEventState::Exit)
                    type = BuildingOwnerEvent::RangeExit;
                else
                    continue;
                commands.Append(queryIndex, managerEntity,
                                BuildingOwnerBufElement{.eventType = type,
                                                        .buildingConfigID = building.configID,
                                                        .buildingLevel = building.level,
                                                        .buildingUniqueID = building.uniqueID,
                                                        .ownerID = event.owner.ownerID,
                                                        .ownerEntity = event.owner.entity,
                                                        .ownerPosition = event.owner.position,
                                                        .buildingPosition = world.Position()});
            }
        });
}

BuildingEventSystem::BuildingEventSystem()
{
    UpdateAfter<BuildingSystem>();
    UpdateAfter<BuildingOwnerSystem>();
}

void BuildingEventSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    if (param == nullptr || param->worldPause)
        return;
    for (const Entity mailbox : m_Query.ToEntities())
    {
        Drain<BuildingEventBufElement>(
            m_Due, Entities(), mailbox, "building event", [](const BuildingEventBufElement& entry) {
                BuildingBehaviorManager::Behavior(
                    entry.eventType, entry.buildingConfigID, entry.buildingLevel, entry.buildingUniqueID,
                    entry.targetUniqueID, entry.targetEntity, entry.targetPosition);
            });
    }
    for (const Entity mailbox : m_OwnerQuery.ToEntities())
    {
        Drain<BuildingOwnerBufElement>(
            Entities(), mailbox, "building owner event", [](const BuildingOwnerBufElement& entry) {
                BuildingBehaviorManager::Behavior(
                    entry.eventType, entry.buildingConfigID, entry.buildingLevel, entry.buildingUniqueID,
                    entry.buildingPosition, entry.ownerID, entry.ownerEntity, entry.ownerPosition);
            });
    }
}

BuildingTargetSystem::BuildingTargetSystem()
{
    UpdateAfter<BuildingSystem>();
}

void BuildingTargetSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const EntityManager& entities = Entities();
    const Lookup<const LocalToWorld> worldLookup{Entities()};
    const auto valid = [&](Entity target) {
        return target && worldLookup.Find(target) != nullptr && !entities.IsEnabled<DieTag>(target);
    };

    m_Query.ForEachParallel([&](Entity entity, int queryIndex, Buffer<BuildingTargetBufElement>& inView,
                                BulletTargetComponent& aim, const LocalToWorld& world) {
        for (std::size_t index = inView.size(); index-- > 0;)
        {
            if (!valid(inView[index].entity))
                inView.erase(inView.begin() + static_cast<std::ptrdiff_t>(index));
        }
        const bool current = valid(aim.target);
        if (inView.empty())
        {
            if (!aim.target)
                return;
            aim.target = {};
            if (entities.Has<BulletUnitResetTag>(entity))
                commands.SetEnabled<BulletUnitResetTag>(queryIndex, entity, true);
            return;
        }
        if (current && std::ranges::any_of(inView, [&](const BuildingTargetBufElement& element) {
                return element.entity == aim.target;
            }))
            return;

        // The nearest entry; equal distances keep the earlier one.
        const BuildingTargetBufElement* nearest = inView.data();
        if (inView.size() > 1)
        {
            const Vector3 center = world.Position();
            float best = std::numeric_limits<float>::max();
            for (const BuildingTargetBufElement& element : inView)
            {
                const LocalToWorld* const targetWorld = worldLookup.Find(element.entity);
                if (targetWorld == nullptr)
                    continue;
                const float d = DistanceSq(targetWorld->Position(), center);
                if (d < best)
                {
                    best = d;
                    nearest = &element;
                }
            }
        }
        aim.target = nearest->entity;
        aim.targetPos = nearest->position;
        if (entities.Has<BulletUnitTag>(entity))
            commands.SetEnabled<BulletUnitTag>(queryIndex, entity, true);
    });
}

void BuildingSendSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    if (param == nullptr || param->worldPause)
        return;
    const auto send = [](const BuildingSendBufElement& report) {
        msg::SyncBuildingBehavior_C2S message;
        msg::NetMsgBuildingBehavior* const behavior = message.mutable_behavior();
        behavior->set_eventtype(static_cast<std::int32_t>(report.eventType));
        behavior->set_buildingconfigid(report.buildingConfigID);
        behavior->set_buildinglevel(report.buildingLevel);
        behavior->set_buildinguniqueid(report.buildingUniqueID);
        behavior->set_targetuniqueid(report.targetUniqueID);
        NetworkConnectors::Send(msg::ID_SyncBuildingBehavior_C2S, message);
    };
    // The server counts what it hears on its own clock, so the reports are paced by the real one.
    const double now = FrameTime::UnscaledNowPrecise();
    if (m_Pacer.Waiting() > 0)
    {
        m_Standing.clear();
        m_BuildingQuery.ForEach(
            [this](const BuildingComponent& building) { m_Standing.push_back(building.uniqueID); });
        std::ranges::sort(m_Standing);
        m_Pacer.Forget(
            [this](std::uint32_t building) { return std::ranges::binary_search(m_Standing, building); });
    }
    m_Pacer.SendDue(now, send);
    Drain<BuildingSendBufElement>(
        Entities(), m_SendQuery.SingletonEntity(), "building report",
        [&](const BuildingSendBufElement& report) { m_Pacer.Offer(report, now, send); });
}

void BuildingDebugSystem::OnUpdate()
{
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    const Color yellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
    m_Query.ForEach([&](const BuildingComponent& building, const LocalToWorld& world) {
        if (building.ownerID == 0)
            return;
        const Vector3 center = world.Position();
        DrawUtils::Sphere(center, building.viewRadius, red, 12);
        if (building.viewBlind > 0.0f)
            DrawUtils::Sphere(center, building.viewBlind, green, 12);
        if (building.ownerRadius > 0.0f)
            DrawUtils::Sphere(center, building.ownerRadius, yellow, 12);
    });
}

} // namespace Orvane
