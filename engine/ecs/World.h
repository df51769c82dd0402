#pragma once

#include "engine/ecs/SystemGroup.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace Orvane::Engine
{

enum class PlaybackPoint
{
    BeginOfSimulation,
    EndOfSimulation,
    BeginOfPresentation,
};

/// Entities, the systems that work on them, and their time. It starts with the three root groups, the
/// fixed-step group and the transform group. `IsAlive` is false once it has been disposed.
///
/// A world that one of its own systems may let go of is held in a `shared_ptr`; it then lasts until the
/// update is over.
class World final : public Mortal, public std::enable_shared_from_this<World>
{
public:
    explicit World(std::string name);
    ~World() override;

    const std::string& Name() const { return m_Name; }
    EntityManager& Entities() { return m_Entities; }

    /// The system of exactly that class, or null.
    template <std::derived_from<System> T>
    T* FindSystem() const
    {
        const std::type_info& type = typeid(T);
        const std::size_t last = FoundSlot(type).load(std::memory_order_relaxed);
        if (last < m_Systems.size() && typeid(*m_Systems[last]) == type)
            return static_cast<T*>(m_Systems[last].get());
        return static_cast<T*>(FindSystem(type));
    }

    /// A new system joins the group that its class names, which is created if need be, and then runs its
    /// `OnCreate`; one that names none is logged as an error and left in no group. If `OnCreate` throws, the
    /// system is gone again and the caller gets the error.
    template <std::derived_from<System> T>
    T& GetOrCreateSystem()
    {
        T* const existing = FindSystem<T>();
        return existing ? *existing : static_cast<T&>(CreateSystem(&Make<T>, HomeOf<T>()));
    }

    /// The root groups, and systems of the world's own frame that are placed by hand. A system that names its
    /// group must name `Group`.
    template <class T, class Group>
    T& AddSystem()
    {
        if constexpr (NamesItsGroup<T>)
            static_assert(std::is_same_v<typename T::UpdateInGroup, Group>, "the system names another group");
        T* const existing = FindSystem<T>();
        T& system = existing ? *existing : static_cast<T&>(CreateSystem(&Make<T>, &JoinGroup<Group>));
        GetOrCreateSystem<Group>().AddMember(system);
        return system;
    }

    /// The joiner of the group that `T` names, or null.
    template <class T>
    static constexpr GroupJoiner HomeOf()
    {
        if constexpr (NamesItsGroup<T>)
            return &JoinGroup<typename T::UpdateInGroup>;
        else
            return nullptr;
    }

    /// Takes the system out of its group and runs its last hooks. If one throws, the system is gone all the
    /// same and the caller gets the error. The members of a group stay, in no group.
    void DestroySystem(System& system);

    /// Oldest first.
    std::vector<System*> Systems() const;

    /// Takes `make`'s result, a new system, puts it into the group that `home` gives, and runs its
    /// `OnCreate`. Without a home the system is in no group, which is logged as an error.
    System& CreateSystem(FunctionRef<System*()> make, GroupJoiner home);

    /// The system of exactly that class, or null.
    System* FindSystem(const std::type_info& type) const;

    /// A new buffer, which is played back the next time that the frame reaches `point`. Buffers play in the
    /// order in which they were asked for. A maker that asks in every frame may keep its recording in
    /// `keeper`.
    CommandBuffer Commands(PlaybackPoint point, CommandKeeper* keeper = nullptr);

    const WorldTime& Time() const { return m_Time; }
    void SetTime(const WorldTime& time) { m_Time = time; }

    /// The three parts of a frame. The first moves the time on.
    void UpdateInitialization(float deltaTime);
    void UpdateSimulation();
    void UpdatePresentation();

    /// One whole frame, for a world that is not in the main loop.
    void Step(float deltaTime);

    /// Destroys the systems, newest first, and then all entities.
    void Dispose();

private:
    friend class System;

    template <PlaybackPoint Point>
    class PlaybackSystem;

    /// While one exists, code of a system may be running, so the memory of destroyed systems is kept.
    class Busy
    {
    public:
        explicit Busy(World& world);
        ~Busy();

    private:
        World& m_World;
        std::shared_ptr<World> m_KeptAlive;
    };

    static World& Constructing();

    template <class T>
    static System* Make()
    {
        return new T;
    }

    /// The root groups belong to no group.
    template <class T>
    T& CreateRoot()
    {
        const bool outer = std::exchange(m_CreatingRoot, true);
        T& root = static_cast<T&>(CreateSystem(&Make<T>, nullptr));
        m_CreatingRoot = outer;
        return root;
    }

    void Retire(System& system);
    void PlayCommands(PlaybackPoint point);

    std::string m_Name;
    WorldTime m_Time;
    EntityManager m_Entities;
    std::array<std::vector<CommandBuffer>, 3> m_Commands;
    std::vector<std::unique_ptr<System>> m_Systems;
    std::vector<std::size_t> m_SystemTypeHashes; ///< In step with `m_Systems`.
    /// Where `FindSystem` last found each type, by a hash of its type record: the managers ask for a few
    /// systems many times a frame, often in turn. An entry is only a hint, checked against the system there.
    static constexpr std::size_t mc_FoundSlots = 64;
    mutable std::array<std::atomic<std::size_t>, mc_FoundSlots> m_Found{};

    /// The address of the type record is cheap to hash; a type with records in two libraries merely takes
    /// two slots.
    std::atomic<std::size_t>& FoundSlot(const std::type_info& type) const
    {
        constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ull;
        const std::uint64_t key =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&type)) * golden;
        return m_Found[static_cast<std::size_t>(key >> 58) % mc_FoundSlots];
    }
    std::vector<std::unique_ptr<System>> m_Retired;
    int m_BusyDepth = 0;
    bool m_CreatingRoot = false;
};

template <class Group>
SystemGroup& JoinGroup(World& world)
{
    return world.GetOrCreateSystem<Group>();
}

} // namespace Orvane::Engine
