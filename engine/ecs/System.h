#pragma once

#include "engine/base/Lifetime.h"
#include "engine/base/Type.h"
#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/Query.h"

#include <array>

namespace Orvane::Engine
{

class SystemGroup;
class World;
enum class PlaybackPoint;

/// A system class names the group that updates it once, where it is defined:
///
///     class FadeSystem final : public System
///     {
///     public:
///         using UpdateInGroup = CommonLogicGroup;
///
/// Every way of creating it then puts it there before its `OnCreate` runs. A system created in no group is
/// logged as an error, since nothing would update it.
template <class T>
concept NamesItsGroup = requires
{
    typename T::UpdateInGroup;
};

/// Gets or creates a group; defined with `World`.
using GroupJoiner = SystemGroup& (*)(World& world);
template <class Group>
SystemGroup& JoinGroup(World& world);

/// In seconds. Inside the fixed-step group these are the times of the step.
struct WorldTime
{
    double elapsedTime = 0.0;
    float deltaTime = 0.0f;
};

/// Logic that a world runs over its entities. Only `World::GetOrCreateSystem` makes one, so its members may
/// use the world from their initialisers on. See docs/entities.md.
class System : public Mortal
{
public:
    ~System() override;

    World& GetWorld() const { return m_World; }
    EntityManager& Entities() const { return m_Entities; }
    const WorldTime& Time() const;

    /// The group that updates it, or null.
    SystemGroup* Group() const { return m_Group; }

    /// The namespace-qualified name of its class, as in "Orvane.FadeSystem".
    std::string Name() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    /// Runs the system once, if it is enabled and has what it requires. An exception is logged.
    void Update();

    /// The system updates only while each required query selects something, which depends on switches.
    void Require(const EntityQuery& query)
    {
        m_RequiredQueries.push_back(query);
        m_AreRequirementsKnown = false;
    }

    /// The system updates only while some entity has a `T`, switched on or off.
    template <class T>
    void Require()
    {
        m_RequiredTypes.push_back(ComponentType::Of<T>());
        m_AreRequirementsKnown = false;
    }

    /// What it requires, as given to `Require`: a system that does not update can be asked why.
    std::span<const EntityQuery> RequiredQueries() const { return m_RequiredQueries; }
    ComponentTypeSpan RequiredTypes() const { return m_RequiredTypes; }

    /// The place among the members of its group, declared by the system or by whoever adds it. A pair counts
    /// only while the other system is in the same group and band; one that names a system of another group or
    /// band is logged as an error when the group next sorts its members.
    System& UpdateFirst() { return UpdateInBand(Band::First); }
    System& UpdateLast() { return UpdateInBand(Band::Last); }

    template <std::derived_from<System> Other>
    System& UpdateBefore()
    {
        return AddPair({&typeid(Other), true});
    }

    template <std::derived_from<System> Other>
    System& UpdateAfter()
    {
        return AddPair({&typeid(Other), false});
    }

protected:
    System();

    virtual void OnCreate() {}
    virtual void OnStartRunning() {}
    virtual void OnUpdate() {}

    /// When a system that ran is disabled, lacks what it requires, or is about to be destroyed.
    virtual void OnStopRunning() {}
    virtual void OnDestroy() {}

    /// A new buffer, which is played back the next time that the frame reaches the named point.
    CommandBuffer BeginOfSimulationCommands() const;
    CommandBuffer EndOfSimulationCommands() const;
    CommandBuffer BeginOfPresentationCommands() const;

private:
    friend class SystemGroup;
    friend class World;

    /// The outer two belong to the playback of command buffers.
    enum class Band
    {
        Opening,
        First,
        Middle,
        Last,
        Closing,
    };

    struct Pair
    {
        const std::type_info* other;
        bool updatesBefore;
    };

    System& UpdateInBand(Band band);
    System& AddPair(Pair pair);
    bool ShouldRun() const;
    bool AreRequirementsMet() const;
    void Run();
    void Stop();

    CommandKeeper& KeeperOf(PlaybackPoint point) const;

    World& m_World;
    EntityManager& m_Entities;
    /// The recording of the last buffer asked for at each playback point, which the next one reuses.
    mutable std::array<CommandKeeper, 3> m_Keepers;
    SystemGroup* m_Group = nullptr;
    Band m_Band = Band::Middle;
    std::vector<Pair> m_Pairs;
    std::vector<EntityQuery> m_RequiredQueries;
    ComponentTypes m_RequiredTypes;
    /// The last answer of the requirements, kept while no archetype gains or loses rows if no switch or
    /// filter decided it: most systems of a frame find the same archetypes empty as in the frame before.
    mutable std::uint64_t m_RequirementsRowChanges = 0;
    mutable bool m_AreRequirementsKnown = false;
    mutable bool m_AreRequirementsMet = false;
    bool m_Enabled = true;
    bool m_IsRunning = false;
};

/// Carried by each declared system class that names its group, so that creating it by its type puts it there.
struct HomeGroupAttribute final : Attribute
{
    explicit HomeGroupAttribute(GroupJoiner joiner) : join(joiner) {}

    GroupJoiner join;
};

template <class T>
requires std::derived_from<T, System> && NamesItsGroup<T>
struct ImpliedAttributes<T>
{
    static void Add(Type& type)
    {
        type.attributes.push_back(
            std::make_shared<HomeGroupAttribute>(&JoinGroup<typename T::UpdateInGroup>));
    }
};

} // namespace Orvane::Engine
