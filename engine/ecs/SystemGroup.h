#pragma once

#include "engine/ecs/System.h"

namespace Orvane::Engine
{

/// A system that updates its members: the first band, the unmarked ones, then the last band. Members that no
/// pair orders run in the order in which they were added. A cycle of pairs is logged as an error, and its
/// members still run; so is a pair that names a system of another group, or of another band whose order it
/// contradicts, since such a pair orders nothing.
///
/// Members may come and go during an update: one that is removed runs no more, and one that is added waits
/// for the next update.
class SystemGroup : public System
{
public:
    /// A system is in one group at most, so it leaves another. Adding a member again changes nothing.
    void AddMember(System& system);
    void RemoveMember(System& system);

    /// In the order of their updates.
    std::vector<System*> Members() const;

protected:
    void OnUpdate() override;

private:
    friend class System;

    static bool MustPrecede(const System& first, const System& second);

    /// Logs, once for each, the pairs of members that name a system of another group, or of another band
    /// whose order the pair contradicts.
    void ReportStrayPairs();
    bool IsStray(const System& member, const Pair& pair, const System& other) const;

    std::vector<System*> m_Members;
    std::vector<std::pair<const System*, const std::type_info*>> m_ReportedPairs;
    std::vector<System*> m_UpdateOrder; ///< Null where a member has left.
    bool m_IsSorted = true;
};

/// The three root groups, which every world has.
class InitializationSystemGroup final : public SystemGroup
{
};

class SimulationSystemGroup final : public SystemGroup
{
};

class PresentationSystemGroup final : public SystemGroup
{
};

/// Early in the simulation: updates its members once for each whole time step that has passed.
class FixedStepSystemGroup final : public SystemGroup
{
public:
    using UpdateInGroup = SimulationSystemGroup;

    static constexpr float DefaultTimeStep = 1.0f / 60.0f;

    /// The most time that one frame catches up on, so that a slow frame does not breed slower ones.
    static constexpr float MaxCatchUp = 1.0f / 3.0f;

    float TimeStep() const { return m_TimeStep; }

    /// Throws `std::invalid_argument` unless `seconds` is above 0.
    void SetTimeStep(float seconds);

private:
    void OnUpdate() override;

    float m_TimeStep = DefaultTimeStep;
    double m_Unstepped = 0.0;
    double m_Stepped = 0.0;
};

/// In the middle band of the simulation: brings child lists and world matrices up to date.
class TransformSystemGroup final : public SystemGroup
{
public:
    using UpdateInGroup = SimulationSystemGroup;

private:
    void OnCreate() override;
};

} // namespace Orvane::Engine
