#pragma once

#include "game/ground/InPlay.h"
#include "game/targets/InspectionSystem.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Orvane
{

/// Matches switched-on matching finders one to one with `Inside` targets, cell by cell in ascending key
/// order: the finders of a cell take the nearest free targets of its 3 × 3 block, closest pairs first. No
/// target serves two finders and no finder gets two targets in a run; a finder that gets none keeps what
/// it had. The game-logic module creates it.
class QuadrantMatchingSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    QuadrantMatchingSystem() { UpdateAfter<InspectionSystem>(); }

    struct DistancePair
    {
        float distanceSq = 0.0f;
        Engine::Entity finder;
        TargetElement target;

        bool operator<(const DistancePair& other) const { return distanceSq < other.distanceSq; }
    };

    struct FinderEntry
    {
        Engine::Entity entity;
        Engine::Vector3 position{0.0f};
    };

    struct FillTargetMapJob
    {
        AxisPair axis = AxisPair::XY;
        QuadrantSystem::KeyMap<TargetElement>* targetMap = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                     const UniqueIDComponent& id, const InspectionResultComponent& result) const;
    };

    struct FillFinderMapJob
    {
        AxisPair axis = AxisPair::XY;
        QuadrantSystem::KeyMap<FinderEntry>* finderQuadrantMap = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform) const;
    };

    /// The distinct keys that hold finders, ascending.
    struct GatherQuadrantKeysJob
    {
        const QuadrantSystem::KeyMap<FinderEntry>* finderQuadrantMap = nullptr;
        std::vector<std::int32_t>* quadrantKeys = nullptr;

        void Execute() const;
    };

    struct MatchWithinQuadrantJob
    {
        const QuadrantSystem::KeyMap<TargetElement>* targetMap = nullptr;
        const QuadrantSystem::KeyMap<FinderEntry>* finderQuadrantMap = nullptr;
        const std::vector<std::int32_t>* quadrantKeys = nullptr;
        std::unordered_map<Engine::Entity, TargetElement>* assignmentMap = nullptr;
        std::unordered_set<Engine::Entity>* assignedTargets = nullptr;
        std::unordered_set<Engine::Entity>* assignedFinders = nullptr;

        void Execute() const;
    };

    struct RefreshTargetJob
    {
        const std::unordered_map<Engine::Entity, TargetElement>* assignmentMap = nullptr;

        void Execute(Engine::Entity entity, TargetComponent& target) const;
    };

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<QuadrantMatchingTag, const Engine::LocalToWorld, TargetComponent, InPlay> m_FindQuery{
        *this, Engine::Required};
    Engine::Query<InspectionTargetTag, const Engine::LocalToWorld, const UniqueIDComponent,
                  const InspectionResultComponent, InPlay>
        m_TargetQuery{*this, Engine::Required};
    QuadrantSystem::KeyMap<TargetElement> m_TargetMap;
    QuadrantSystem::KeyMap<FinderEntry> m_FinderQuadrantMap;
    std::vector<std::int32_t> m_QuadrantKeys;
    std::unordered_map<Engine::Entity, TargetElement> m_AssignmentMap;
    std::unordered_set<Engine::Entity> m_AssignedTargets;
    std::unordered_set<Engine::Entity> m_AssignedFinders;
};

/// Hands `Inside` targets to the switched-on unique-matching finders that have no current target, over the
/// whole field: all finder-to-target distances, assigned greedily from the closest pair up, one target per
/// finder and one finder per target in a run. The game-logic module creates it.
class TargetUniqueMatchingSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    TargetUniqueMatchingSystem() { UpdateAfter<InspectionSystem>(); }

    struct FinderInfo
    {
        /// -1 until assigned; then the number of assignments made before it in the run.
        std::int32_t index = -1;
        Engine::Entity entity;
        Engine::Vector3 position{0.0f};
        TargetElement assignedTarget;
    };

    /// Orders pairs of finder and target indices by their squared distance.
    struct DistanceComparer
    {
        std::int32_t targetCount = 0;
        const std::vector<float>* distanceMatrix = nullptr;

        bool operator()(const std::pair<std::int32_t, std::int32_t>& left,
                        const std::pair<std::int32_t, std::int32_t>& right) const;
    };

    struct FillFinderJob
    {
        Engine::ParallelList<FinderInfo>* finderList = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                     const TargetComponent& target) const;
    };

    struct FillTargetJob
    {
        Engine::ParallelList<TargetElement>* targetList = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                     const UniqueIDComponent& id, const InspectionResultComponent& result) const;
    };

    struct AssignTargetsJob
    {
        const std::vector<TargetElement>* targetElements = nullptr;
        std::vector<FinderInfo>* finderInfos = nullptr;
        std::unordered_map<Engine::Entity, TargetElement>* resultMap = nullptr;

        void Execute() const;
    };

    struct RefreshTargetJob
    {
        const std::unordered_map<Engine::Entity, TargetElement>* assignmentMap = nullptr;

        void Execute(Engine::Entity entity, TargetComponent& target) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<TargetUniqueMatchingTag, const Engine::LocalToWorld, TargetComponent, InPlay> m_FindQuery{
        *this, Engine::Required};
    Engine::Query<InspectionTargetTag, const Engine::LocalToWorld, const UniqueIDComponent,
                  const InspectionResultComponent, InPlay>
        m_TargetQuery{*this, Engine::Required};
    Engine::ParallelList<FinderInfo> m_FinderList;
    Engine::ParallelList<TargetElement> m_TargetList;
    std::unordered_map<Engine::Entity, TargetElement> m_AssignmentMap;
};

} // namespace Orvane
