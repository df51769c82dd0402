/*
 * Owns the systems of a world, runs its frame through the three root groups, and governs how
 * systems come and go. `CreateSystem` builds a system, puts it into its group and runs `OnCreate`;
 * `Retire` undoes the registration but only moves the object to `m_Retired`, which is emptied when
 * the outermost `Busy` ends. `m_Systems` and `m_SystemTypeHashes` share their indices, so each
 * change must touch both.
 */
#include "engine/ecs/World.h"

#include "engine/base/Console.h"
#include "engine/ecs/SystemGroup.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <stdexcept>

namespace Orvane::Engine
{

namespace
{

// One per thread, so worlds that create systems on different threads do not see each other's
// value.
constinit thread_local World* constructingWorld = nullptr;

/// Tells the systems that are constructed in its scope which world they belong to.
class ConstructionScope
{
public:
    // The former value is kept because scopes nest: creating a system may create its group or,
    // from `OnCreate`, further systems.
    explicit ConstructionScope(World& world) : m_Outer(std::exchange(constructingWorld, &world)) {}
    ~ConstructionScope() { constructingWorld = m_Outer; }

private:
    World* m_Outer;
};

template <class Group>
void UpdateGroup(const World& world)
{
    // A root group that has been destroyed is skipped, so updating a disposed world does nothing.
    if (Group* const group = world.FindSystem<Group>())
        group->Update();
}

} // namespace

template <PlaybackPoint Point>
class World::PlaybackSystem final : public System
{
    void OnUpdate() override { GetWorld().PlayCommands(Point); }
};

World::Busy::Busy(World& world) : m_World(world)
{
    // Only the outermost scope takes a reference. The lock gives null for a world that no
    // `shared_ptr` holds, and also during construction and destruction.
    if (m_World.m_BusyDepth++ == 0)
        m_KeptAlive = world.weak_from_this().lock();
}

World::Busy::~Busy()
{
    if (--m_World.m_BusyDepth > 0)
        return;

    // The list is moved out first, so a system's destructor that gets back here finds it empty.
    // Entities are cleared after the systems are freed, and `m_KeptAlive` lets go of the world
    // only after this body.
    std::exchange(m_World.m_Retired, {});
    if (!m_World.IsAlive())
        RunGuarded([this] { m_World.m_Entities.Clear(); });
}

World::World(std::string name) : m_Name(std::move(name))
{
    using enum PlaybackPoint;
    // The roots must exist before the systems below join them. Otherwise the joining would create
    // them without `m_CreatingRoot`, and they would be logged as being in no group.
    CreateRoot<InitializationSystemGroup>();
    CreateRoot<SimulationSystemGroup>();
    CreateRoot<PresentationSystemGroup>();
    AddSystem<PlaybackSystem<BeginOfSimulation>, SimulationSystemGroup>().UpdateInBand(System::Band::Opening);
    GetOrCreateSystem<FixedStepSystemGroup>().UpdateFirst();
    GetOrCreateSystem<TransformSystemGroup>();
    AddSystem<PlaybackSystem<EndOfSimulation>, SimulationSystemGroup>().UpdateInBand(System::Band::Closing);
    AddSystem<PlaybackSystem<BeginOfPresentation>, PresentationSystemGroup>().UpdateInBand(
        System::Band::Opening);
}

World::~World()
{
    Dispose();
}

World& World::Constructing()
{
    if (!constructingWorld)
        throw std::logic_error("A system is made by World::GetOrCreateSystem.");
    return *constructingWorld;
}

System* World::FindSystem(const std::type_info& type) const
{
    // The slot may be stale or shared with another type, so its index is checked for range and
    // class before use; that is why relaxed ordering is enough. If a removal shifts a system from
    // index 5 to 4, the check fails, and the scan below stores 4.
    std::atomic<std::size_t>& slot = FoundSlot(type);
    const std::size_t last = slot.load(std::memory_order_relaxed);
    if (last < m_Systems.size() && typeid(*m_Systems[last]) == type)
        return m_Systems[last].get();
    const std::size_t hash = type.hash_code();
    for (std::size_t i = 0; i < m_Systems.size(); ++i)
    {
        // The hash rejects most candidates cheaply, but different types may share one, so the
        // class is compared as well.
        if (m_SystemTypeHashes[i] == hash && typeid(*m_Systems[i]) == type)
        {
            slot.store(i, std::memory_order_relaxed);
            return m_Systems[i].get();
        }
    }
    return nullptr;
}

System& World::CreateSystem(FunctionRef<System*()> make, GroupJoiner home)
{
    if (!IsAlive())
        throw std::logic_error(fmt::format("The world {} has been disposed.", m_Name));

    const Busy busy(*this);
    // The flag is used up at once, so that systems created while this one is being set up are not
    // taken for roots.
    const bool isRoot = std::exchange(m_CreatingRoot, false);
    const ConstructionScope scope(*this);
    System& system = *m_Systems.emplace_back(make());
    m_SystemTypeHashes.push_back(typeid(system).hash_code());
    try
    {
        // `home` may create the group and thereby grow `m_Systems`; `system` stays valid because
        // the vector holds pointers.
        if (home)
            home(*this).AddMember(system);
        else if (!isRoot)
            Console::Error(
                fmt::format("{} was created in no group, so nothing updates it: its class names the "
                            "group with `using UpdateInGroup = ...;`.",
                            system.Name()));
        system.OnCreate();
    }
    catch (...)
    {
        Retire(system);
        throw;
    }
    return system;
}

void World::DestroySystem(System& system)
{
    if (!system.IsAlive())
        return;

    const Busy busy(*this);
    // Retiring comes first, so the last hooks run when the system is already out of its group and
    // cannot be found. `busy` keeps its memory until they are done.
    Retire(system);
    RunGuarded([&] { system.Stop(); });
    system.OnDestroy();
}

void World::Retire(System& system)
{
    const auto found = std::ranges::find(m_Systems, &system, &std::unique_ptr<System>::get);
    if (found == m_Systems.end())
        return;

    system.Die();
    if (system.m_Group)
        system.m_Group->RemoveMember(system);
    // Members of a retired group are released, or their `m_Group` would point to freed memory.
    for (const auto& other : m_Systems)
    {
        if (other->m_Group == &system)
            other->m_Group->RemoveMember(*other);
    }

    m_Retired.push_back(std::move(*found));
    // The index has to be taken before the next line, which invalidates `found`.
    m_SystemTypeHashes.erase(m_SystemTypeHashes.begin() + (found - m_Systems.begin()));
    m_Systems.erase(found);
}

std::vector<System*> World::Systems() const
{
    std::vector<System*> systems(m_Systems.size());
    std::ranges::transform(m_Systems, systems.begin(), &std::unique_ptr<System>::get);
    return systems;
}

CommandBuffer World::Commands(PlaybackPoint point, CommandKeeper* keeper)
{
    std::vector<CommandBuffer>& buffers = m_Commands[static_cast<std::size_t>(point)];
    return keeper ? buffers.emplace_back(*keeper) : buffers.emplace_back();
}

void World::PlayCommands(PlaybackPoint point)
{
    std::vector<CommandBuffer>& buffers = m_Commands[static_cast<std::size_t>(point)];
    // The loop goes by index over copies, so it holds even if a playback asks for another buffer
    // at this point and the vector reallocates. Such a buffer is still played in this pass.
    for (std::size_t i = 0; i < buffers.size(); ++i)
    {
        if (const CommandBuffer buffer = buffers[i]; buffer.IsCreated())
            RunGuarded([&] { buffer.Playback(m_Entities); });
    }
    buffers.clear();
}

void World::UpdateInitialization(float deltaTime)
{
    m_Time = {.elapsedTime = m_Time.elapsedTime + deltaTime, .deltaTime = deltaTime};
    UpdateGroup<InitializationSystemGroup>(*this);
}

void World::UpdateSimulation()
{
    UpdateGroup<SimulationSystemGroup>(*this);
}

void World::UpdatePresentation()
{
    UpdateGroup<PresentationSystemGroup>(*this);
}

void World::Step(float deltaTime)
{
    // Spans all three parts, so a system destroyed in one of them keeps its memory until the frame
    // ends.
    const Busy busy(*this);
    UpdateInitialization(deltaTime);
    UpdateSimulation();
    UpdatePresentation();
}

void World::Dispose()
{
    if (!IsAlive())
        return;

    const Busy busy(*this);
    // Each pass shortens the list even if a hook throws, since the system is retired before its
    // hooks run.
    while (!m_Systems.empty())
        RunGuarded([this] { DestroySystem(*m_Systems.back()); });
    for (std::vector<CommandBuffer>& buffers : m_Commands)
        std::ranges::for_each(std::exchange(buffers, {}), &CommandBuffer::Release);
    // Tells the outermost `Busy` to clear the entities. When a system disposes of its own world,
    // that happens only once the running update has returned.
    Die();
}

} // namespace Orvane::Engine
