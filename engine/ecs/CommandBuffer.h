#pragma once

#include "engine/ecs/ComponentType.h"
#include "engine/ecs/ParallelPosition.h"

#include <array>
#include <limits>
#include <memory>
#include <span>

namespace Orvane::Engine
{

class EntityManager;
class EntityQuery;
class Recording;

/// Where a maker that asks for a buffer in every frame keeps the recording of its last one, so that the next
/// one records into the same memory. The shared pool hands out first what came back last, and a frame's
/// buffers come back in the order in which they were made: from the pool alone, each recording would serve
/// another maker from one frame to the next, and keep room for the largest of them.
class CommandKeeper
{
public:
    CommandKeeper();
    CommandKeeper(const CommandKeeper&) = delete;
    CommandKeeper& operator=(const CommandKeeper&) = delete;
    ~CommandKeeper();

private:
    friend class Recording;

    std::shared_ptr<Recording> m_Recording;
};

/// What `CommandBuffer` and its parallel writer have in common: a handle to one recording.
class CommandRecorder
{
public:
    /// False once the buffer has been played back or released. Recording then throws `std::logic_error`.
    bool IsCreated() const;

protected:
    friend class Recording;

    enum class Operation : std::uint8_t
    {
        Create,
        Instantiate,
        Destroy,
        Add,
        Set,
        Remove,
        Enable,
        Disable,
        AddEnable,  ///< Adds the component where it is missing, then switches it on.
        AddDisable, ///< The same, switching it off.
        Append,
    };

    CommandRecorder();
    explicit CommandRecorder(CommandKeeper& keeper);

    /// `values` has one value for each type, and they are moved from. `types` may be a temporary.
    Entity RecordCreate(int sortKey, ComponentTypeSpan types, void* const* values = nullptr) const;
    Entity RecordInstantiate(int sortKey, Entity original) const;
    void Record(int sortKey, Operation operation, Entity entity, ComponentTypeSpan types = {}) const;
    void Record(int sortKey, Operation operation, Entity entity, ComponentType type, void* value) const;
    /// One command that appends `count` elements of `type`, copied from `elements`, `stride` bytes apart.
    void RecordAppends(int sortKey, Entity entity, ComponentType type, const void* elements,
                       std::size_t count, std::size_t stride) const;

    /// A destruction that continues the open run of its thread takes the inline way.
    [[gnu::always_inline]] void RecordDestroy(int sortKey, Entity entity) const
    {
        const Parallel::Position position = ParallelPosition::Current();
        OpenRun& run = m_OpenRuns[position.lane];
        const std::uint32_t count = run.count;
        if (run.key == OpenRun::Destructions && run.stamp == Stamp(sortKey) && run.order == position.order &&
            count < run.capacity) [[likely]]
        {
            run.count = count + 1;
            new (run.values + count * sizeof(Entity)) Entity(entity);
            return;
        }
        RecordDestroyAnew(sortKey, entity);
    }

    /// Moves the values straight into the buffer, where the types are known. A creation that continues the
    /// open run of its thread takes the inline way, if its values move as bytes: a run keeps the values of
    /// each type together, so that playback copies them in one go.
    template <class... Ts>
    [[gnu::always_inline]] Entity RecordCreateWith(int sortKey, Ts&... values) const
    {
        if constexpr ((MovesAsBytes<Ts> && ...))
        {
            const Parallel::Position position = ParallelPosition::Current();
            OpenRun& run = m_OpenRuns[position.lane];
            const std::uint32_t row = run.count;
            if (run.key == TypeSetKey<Ts...>() && run.stamp == Stamp(sortKey) &&
                run.order == position.order && row < run.capacity) [[likely]]
            {
                run.count = row + 1;
                std::byte* const columns = run.values;
                const std::size_t rows = run.capacity;
                constexpr std::array<std::size_t, sizeof...(Ts)> Offsets = OffsetsIn<Ts...>();
                std::size_t index = 0;
                ((MoveInto(columns + Offsets[index++] * rows + row * sizeof(Ts), values)), ...);
                return {~(run.placeholder + static_cast<std::int32_t>(row)),
                        static_cast<std::int32_t>(m_Generation)};
            }
            // Copies, so that the values themselves never need an address and the inline way may write them
            // from registers.
            return RecordCopiesAnew(sortKey, values...);
        }
        else
        {
            return RecordCreateAnew(sortKey, values...);
        }
    }

    template <class... Ts>
    [[gnu::noinline]] Entity RecordCopiesAnew(int sortKey, Ts... values) const
    {
        return RecordCreateAnew(sortKey, values...);
    }

    template <class... Ts>
    [[gnu::noinline]] Entity RecordCreateAnew(int sortKey, Ts&... values) const
    {
        [[maybe_unused]] static constexpr std::array<std::size_t, sizeof...(Ts)> Offsets = OffsetsIn<Ts...>();
        std::byte* block = nullptr;
        std::size_t scale = 1;
        const Entity placeholder =
            RecordCreateInPlace(sortKey, TypesOf<Ts...>(), TypeSetKey<Ts...>(), block, scale);
        std::size_t made = 0;
        try
        {
            ((MoveInto(block + Offsets[made] * scale, values), ++made), ...);
        }
        catch (...)
        {
            std::size_t index = 0;
            ((index < made ? DestroyAt<Ts>(block + Offsets[index] * scale) : void(), ++index), ...);
            DropLastCreate();
            throw;
        }
        if constexpr (!(std::is_trivially_destructible_v<Ts> && ...))
            KeepDestructorsOfLastCreate();
        return placeholder;
    }

    static Operation Switch(bool enabled) { return enabled ? Operation::Enable : Operation::Disable; }
    static Operation AddAndSwitch(bool enabled)
    {
        return enabled ? Operation::AddEnable : Operation::AddDisable;
    }

    /// A switch that continues the open run of its thread, of the same operation on the same type, takes the
    /// inline way: a run lists its entities one after another.
    template <EnableableComponent T>
    [[gnu::always_inline]] void RecordSwitch(int sortKey, Operation operation, Entity entity) const
    {
        const std::uintptr_t key = SwitchKey<T>(operation);
        const Parallel::Position position = ParallelPosition::Current();
        OpenRun& run = m_OpenRuns[position.lane];
        const std::uint32_t count = run.count;
        if (run.key == key && run.stamp == Stamp(sortKey) && run.order == position.order &&
            count < run.capacity) [[likely]]
        {
            run.count = count + 1;
            new (run.values + count * sizeof(Entity)) Entity(entity);
            return;
        }
        RecordSwitchAnew(sortKey, operation, entity, ComponentType::Of<T>(), key);
    }

    /// Stands for the switches of one operation on one type in an open run.
    template <class T>
    static std::uintptr_t SwitchKey(Operation operation)
    {
        static constexpr std::array<char, 4> Keys{};
        return reinterpret_cast<std::uintptr_t>(
            &Keys[static_cast<std::size_t>(operation) - static_cast<std::size_t>(Operation::Enable)]);
    }

    /// Records a creation and gives the block of its values, where the caller then constructs each at
    /// `block + offset * scale`, with the offsets of `OffsetsIn`. Then it hands over their destructors, or
    /// drops the creation if a value failed. `types` lasts as long as the process, as those of `TypesOf` do,
    /// and `key` stands for them in the open run.
    Entity RecordCreateInPlace(int sortKey, ComponentTypeSpan types, std::uintptr_t key, std::byte*& block,
                               std::size_t& scale) const;
    void KeepDestructorsOfLastCreate() const;
    void DropLastCreate() const;

    /// The next place at `end` for a value of that size and alignment, which then ends the block. The
    /// values of a block follow each other so, in the order of their types.
    static constexpr std::size_t PlaceNext(std::size_t& end, std::size_t size, std::size_t alignment)
    {
        const std::size_t place = (end + alignment - 1) / alignment * alignment;
        end = place + size;
        return place;
    }

    template <class... Ts>
    static constexpr std::array<std::size_t, sizeof...(Ts)> OffsetsIn()
    {
        [[maybe_unused]] std::size_t end = 0;
        return {PlaceNext(end, std::is_empty_v<Ts> ? 0 : sizeof(Ts), alignof(Ts))...};
    }

    template <class T>
    static void MoveInto(void* place, T& value)
    {
        if constexpr (!std::is_empty_v<T>)
            new (place) T(static_cast<T&&>(value));
    }

    template <class T>
    static void DestroyAt(void* place)
    {
        if constexpr (!std::is_empty_v<T>)
            static_cast<T*>(place)->~T();
    }

    Recording& Open() const;

    /// Stands for a set of component types in an open run: the address of a variable of its own.
    template <class... Ts>
    static std::uintptr_t TypeSetKey()
    {
        static constexpr char Key = 0;
        return reinterpret_cast<std::uintptr_t>(&Key);
    }

    /// What a run of this buffer with that sort key is stamped with.
    std::uint64_t Stamp(int sortKey) const { return m_Stamp | static_cast<std::uint32_t>(sortKey); }

    /// A thread's last command, where that is a run of creations of one set of types whose values move as
    /// bytes, a run of destructions or one of switches, and there is room in it. Recording continues it
    /// inline; anything else that the thread records closes it first, and so does the end of the recording.
    struct alignas(64) OpenRun
    {
        static constexpr std::uintptr_t Closed = 0;
        static constexpr std::uintptr_t Destructions = 1;

        std::uintptr_t key = Closed; ///< Or the key of the types of its creations, or of its switches.
        std::uint64_t stamp = 0;     ///< The generation of the recording and the sort key.
        std::uint64_t order = 0;
        std::byte* values = nullptr;  ///< The first column of the values, or the first entity listed.
        std::uint32_t count = 0;      ///< Of the run's command, which takes it once the run is closed.
        std::uint32_t capacity = 0;   ///< Rows in each column, or room for entities.
        std::int32_t placeholder = 0; ///< The index that the first creation's placeholder complements.
        bool listsEntities = false;   ///< For a run of destructions or of switches.
    };

    void RecordDestroyAnew(int sortKey, Entity entity) const;
    void RecordSwitchAnew(int sortKey, Operation operation, Entity entity, ComponentType type,
                          std::uintptr_t key) const;

    std::shared_ptr<Recording> m_Recording;
    OpenRun* m_OpenRuns; ///< One for each lane, in the recording.
    std::uint32_t m_Generation;
    std::uint64_t m_Stamp; ///< The generation in the high half, as in `Stamp`.
};

/// Records into a command buffer from a parallel loop. Each operation is that of `CommandBuffer` with a sort
/// key in front, usually the index in the query.
class ParallelCommands : public CommandRecorder
{
public:
    template <ComponentValue... Ts>
    requires(!std::is_convertible_v<Ts, ComponentTypeSpan> && ...) Entity Create(int sortKey, Ts... values)
    const { return RecordCreateWith(sortKey, values...); }
    Entity Create(int sortKey, ComponentTypeSpan types) const { return RecordCreate(sortKey, types); }
    Entity Instantiate(int sortKey, Entity original) const { return RecordInstantiate(sortKey, original); }
    void Destroy(int sortKey, Entity entity) const { RecordDestroy(sortKey, entity); }

    template <ComponentValue T>
    requires(!std::is_convertible_v<T, ComponentTypeSpan>) void Add(int sortKey, Entity entity, T value) const
    {
        Record(sortKey, Operation::Add, entity, ComponentType::Of<T>(), &value);
    }

    template <class T, class... More>
    void Add(int sortKey, Entity entity) const
    {
        Add(sortKey, entity, TypesOf<T, More...>());
    }
    void Add(int sortKey, Entity entity, ComponentTypeSpan types) const
    {
        Record(sortKey, Operation::Add, entity, types);
    }

    template <class T, class... More>
    void Remove(int sortKey, Entity entity) const
    {
        Remove(sortKey, entity, TypesOf<T, More...>());
    }
    void Remove(int sortKey, Entity entity, ComponentTypeSpan types) const
    {
        Record(sortKey, Operation::Remove, entity, types);
    }

    template <ComponentValue T>
    void Set(int sortKey, Entity entity, T value) const
    {
        Record(sortKey, Operation::Set, entity, ComponentType::Of<T>(), &value);
    }

    template <EnableableComponent T>
    void SetEnabled(int sortKey, Entity entity, bool enabled) const
    {
        RecordSwitch<T>(sortKey, Switch(enabled), entity);
    }

    /// Adds the component, default-valued, where the entity lacks it at playback, then switches it: one
    /// command for what `Add` and then `SetEnabled` do.
    template <EnableableComponent T>
    void AddAndSetEnabled(int sortKey, Entity entity, bool enabled) const
    {
        RecordSwitch<T>(sortKey, AddAndSwitch(enabled), entity);
    }

    template <BufferElement T>
    void Append(int sortKey, Entity entity, T element) const
    {
        Record(sortKey, Operation::Append, entity, ComponentType::Of<T>(), &element);
    }
    /// Appends copies of the elements in their order, as one `Append` after another would, in one command.
    template <BufferElement T>
    void Append(int sortKey, Entity entity, std::span<const T> elements) const
    {
        RecordAppends(sortKey, entity, ComponentType::Of<T>(), elements.data(), elements.size(), sizeof(T));
    }

private:
    friend class CommandBuffer;

    explicit ParallelCommands(const CommandRecorder& buffer) : CommandRecorder(buffer) {}
};

/// Changes to entities that are recorded now and applied later. Copies record into the same buffer.
///
/// Each operation does at playback what the one of `EntityManager` does, so one that can no longer apply is
/// skipped. Commands play back by sort key and then in recording order; those recorded here, without a key,
/// come after those of a parallel writer.
class CommandBuffer : public CommandRecorder
{
public:
    /// An empty buffer that its maker plays back. Systems usually take `EndOfSimulationCommands()` instead.
    CommandBuffer() = default;
    /// An empty buffer into the recording that `keeper` holds, where that waits for a use; the keeper then
    /// holds this one's.
    explicit CommandBuffer(CommandKeeper& keeper) : CommandRecorder(keeper) {}

    ParallelCommands Parallel() const { return ParallelCommands(*this); }

    /// These return a placeholder, which stands for the entity in later commands of this buffer. Inside a
    /// recorded value it is replaced only if the component has `void VisitEntities(auto visit)`.
    template <ComponentValue... Ts>
    requires(!std::is_convertible_v<Ts, ComponentTypeSpan> && ...) [[gnu::always_inline]] Entity
        Create(Ts... values) const
    {
        return RecordCreateWith(Last, values...);
    }
    Entity Create(ComponentTypeSpan types) const { return RecordCreate(Last, types); }
    Entity Instantiate(Entity original) const { return RecordInstantiate(Last, original); }

    void Destroy(Entity entity) const { RecordDestroy(Last, entity); }

    template <ComponentValue T>
    requires(!std::is_convertible_v<T, ComponentTypeSpan>) void Add(Entity entity, T value) const
    {
        Record(Last, Operation::Add, entity, ComponentType::Of<T>(), &value);
    }

    template <class T, class... More>
    void Add(Entity entity) const
    {
        Add(entity, TypesOf<T, More...>());
    }
    void Add(Entity entity, ComponentTypeSpan types) const { Record(Last, Operation::Add, entity, types); }

    template <class T, class... More>
    void Remove(Entity entity) const
    {
        Remove(entity, TypesOf<T, More...>());
    }
    void Remove(Entity entity, ComponentTypeSpan types) const
    {
        Record(Last, Operation::Remove, entity, types);
    }

    template <ComponentValue T>
    void Set(Entity entity, T value) const
    {
        Record(Last, Operation::Set, entity, ComponentType::Of<T>(), &value);
    }

    template <EnableableComponent T>
    void SetEnabled(Entity entity, bool enabled) const
    {
        RecordSwitch<T>(Last, Switch(enabled), entity);
    }

    /// Adds the component, default-valued, where the entity lacks it at playback, then switches it: one
    /// command for what `Add` and then `SetEnabled` do.
    template <EnableableComponent T>
    void AddAndSetEnabled(Entity entity, bool enabled) const
    {
        RecordSwitch<T>(Last, AddAndSwitch(enabled), entity);
    }

    template <BufferElement T>
    void Append(Entity entity, T element) const
    {
        Record(Last, Operation::Append, entity, ComponentType::Of<T>(), &element);
    }
    template <BufferElement T>
    void Append(Entity entity, std::span<const T> elements) const
    {
        RecordAppends(Last, entity, ComponentType::Of<T>(), elements.data(), elements.size(), sizeof(T));
    }

    /// These act on the entities that the query selects now, not at playback.
    void Destroy(const EntityQuery& query) const { RecordForAll(Operation::Destroy, query, {}); }

    template <class T, class... More>
    void Add(const EntityQuery& query) const
    {
        RecordForAll(Operation::Add, query, TypesOf<T, More...>());
    }

    template <class T, class... More>
    void Remove(const EntityQuery& query) const
    {
        RecordForAll(Operation::Remove, query, TypesOf<T, More...>());
    }

    template <EnableableComponent T>
    void SetEnabled(const EntityQuery& query, bool enabled) const
    {
        RecordForAll(Switch(enabled), query, TypesOf<T>());
    }

    bool IsEmpty() const;

    /// Applies the commands and releases the buffer. Placeholders in `placeholders` become the real entities.
    void Playback(EntityManager& entities, std::span<Entity> placeholders = {}) const;

    /// Drops the commands. Harmless on a buffer that is released already.
    void Release() const;

private:
    static constexpr int Last = std::numeric_limits<int>::max();

    void RecordForAll(Operation operation, const EntityQuery& query, ComponentTypeSpan types) const;
};

} // namespace Orvane::Engine
