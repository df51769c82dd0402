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

CommandBuffer System::BeginOfSimulationCommands() const
{
    return m_World.Commands(PlaybackPoint::BeginOfSimulation);
}

CommandBuffer System::EndOfSimulationCommands() const
{
    return m_World.Commands(PlaybackPoint::EndOfSimulation);
}

CommandBuffer System::BeginOfPresentationCommands() const
{
    return m_World.Commands(PlaybackPoint::BeginOfPresentation);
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
    return UpdateInBand(m_Band);
}

bool System::ShouldRun() const
{
    return m_Enabled && std::ranges::none_of(m_RequiredQueries, &EntityQuery::IsEmpty) &&
           std::ranges::all_of(m_RequiredTypes,
                               [this](ComponentType type) { return m_Entities.CountWith(type) > 0; });
}

void System::Run()
{
    if (!std::exchange(m_IsRunning, true))
        OnStartRunning();
    if (IsAlive())
        OnUpdate();
}

void System::Stop()
{
    if (std::exchange(m_IsRunning, false))
        OnStopRunning();
}

} // namespace Orvane::Engine
