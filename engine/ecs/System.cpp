/*
 * Decides at each update whether a system runs, and turns the decision into its start, update and
 * stop callbacks. `Update` asks `ShouldRun`, which reuses the remembered answer of the
 * requirements where it can, then calls `Run` or `Stop`. Both go by `m_IsRunning`, so a stop
 * follows only a start. Changes to a system's band or pairs mark its group as unsorted.
 */
#include "engine/ecs/System.h"

#include "engine/base/Console.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"

#include <algorithm>

namespace Orvane::Engine
{

System::System() : m_World(World::Constructing()), m_Entities(m_World.Entities()) {}

System::~System()
{
    if (m_Group)
        m_Group->RemoveMember(*this);
}

const WorldTime& System::Time() const
{
    return m_World.Time();
}

std::string System::Name() const
{
    std::string name = Demangle(typeid(*this));
    for (auto at = name.find("::"); at != std::string::npos; at = name.find("::", at))
        name.replace(at, 2, ".");
    return name;
}

void System::Update()
{
    if (!IsAlive())
        return;
    // Most systems of a frame have nothing to do; one that neither runs nor stops calls no code of a system.
    const bool shouldRun = ShouldRun();
    if (!shouldRun && !m_IsRunning)
        return;
    const World::Busy busy(m_World);
    RunGuarded([this, shouldRun] { shouldRun ? Run() : Stop(); });
}

CommandKeeper& System::KeeperOf(PlaybackPoint point) const
{
    // The point's number is the index; `at` throws for one beyond the three keepers.
    return m_Keepers.at(static_cast<std::size_t>(point));
}

CommandBuffer System::BeginOfSimulationCommands() const
{
    return m_World.Commands(PlaybackPoint::BeginOfSimulation, &KeeperOf(PlaybackPoint::BeginOfSimulation));
}

CommandBuffer System::EndOfSimulationCommands() const
{
    return m_World.Commands(PlaybackPoint::EndOfSimulation, &KeeperOf(PlaybackPoint::EndOfSimulation));
}

CommandBuffer System::BeginOfPresentationCommands() const
{
    return m_World.Commands(PlaybackPoint::BeginOfPresentation,
                            &KeeperOf(PlaybackPoint::BeginOfPresentation));
}

System& System::UpdateInBand(Band band)
{
    m_Band = band;
    if (m_Group)
        m_Group->m_IsSorted = false;
    return *this;
}

System& System::AddPair(Pair pair)
{
    const bool isKnown = std::ranges::any_of(m_Pairs, [&](const Pair& known) {
        return *known.other == *pair.other && known.updatesBefore == pair.updatesBefore;
    });
    if (!isKnown)
        m_Pairs.push_back(pair);
    // Setting the band it already has serves to mark the group as unsorted.
    return UpdateInBand(m_Band);
}

bool System::ShouldRun() const
{
    return m_Enabled && AreRequirementsMet();
}

bool System::AreRequirementsMet() const
{
    const std::uint64_t rowChanges = m_Entities.RowChanges();
    // An answer stored at tally 40 is returned while the tally stays 40; at 41 the requirements
    // are tested again.
    if (m_AreRequirementsKnown && m_RequirementsRowChanges == rowChanges)
        return m_AreRequirementsMet;

    // The answer rests on the queries tested: a later one is not reached once one selects nothing. A query of
    // another world's entities is tested in every frame, as its rows do not move this world's tally.
    bool isMet = true;
    bool holds = true;
    for (std::size_t i = 0; isMet && i < m_RequiredQueries.size(); ++i)
    {
        const EntityQuery& query = m_RequiredQueries[i];
        const EntityQuery::Emptiness emptiness = query.TestEmptiness();
        isMet = !emptiness.isEmpty;
        holds = holds && emptiness.holdsWhileRowsStay && &query.Manager() == &m_Entities;
    }
    // These counts include switched-off components, so they leave `holds` as it is.
    isMet = isMet && std::ranges::all_of(m_RequiredTypes, [this](ComponentType type) {
                return m_Entities.CountWith(type) > 0;
            });
    m_AreRequirementsKnown = holds;
    m_RequirementsRowChanges = rowChanges;
    m_AreRequirementsMet = isMet;
    return isMet;
}

void System::Run()
{
    // The flag changes before the callback: if `OnStartRunning` throws, the next update does not
    // repeat it, and `Stop` still calls `OnStopRunning`.
    if (!std::exchange(m_IsRunning, true))
        OnStartRunning();
    // `OnStartRunning` may end the system's life, and `OnUpdate` is then left out.
    if (IsAlive())
        OnUpdate();
}

void System::Stop()
{
    if (std::exchange(m_IsRunning, false))
        OnStopRunning();
}

} // namespace Orvane::Engine
