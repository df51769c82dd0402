#include "engine/ecs/CommandBuffer.h"

#include "engine/base/Immortal.h"
#include "engine/ecs/ParallelPosition.h"
#include "engine/ecs/Query.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <tuple>

namespace Orvane::Engine
{

namespace
{

constexpr std::size_t CacheLine = 64;

/// The slot of a placeholder entity, whose index is the complement of it.
std::size_t PlaceholderSlot(Entity entity)
{
    const std::int32_t slot = ~entity.index;
    return static_cast<std::size_t>(slot);
}

/// Hands out memory that never moves, and takes all of it back at once.
class Arena
{
public:
    void* Allocate(std::size_t size, std::size_t alignment)
    {
        while (Padding(alignment) + size > static_cast<std::size_t>(m_End - m_Free))
            [[unlikely]] OpenNextBlock(size + alignment);

        std::byte* const place = m_Free + Padding(alignment);
        m_Free = place + size;
        return place;
    }

    template <class T>
    T* AllocateArray(std::size_t count)
    {
        return static_cast<T*>(Allocate(count * sizeof(T), alignof(T)));
    }

    /// The room left in the open block, which a caller may take up to `end` and then give back with
    /// `SetFree`.
    std::byte* Free() const { return m_Free; }
    std::byte* End() const { return m_End; }
    void SetFree(std::byte* free) { m_Free = free; }

    void Reset()
    {
        m_OpenedBlocks = 0;
        m_Free = m_End = nullptr;
    }

    /// The blocks that this use opened.
    std::size_t OpenedBlocks() const { return m_OpenedBlocks; }

    /// Frees the blocks beyond the first `kept`. Only between uses.
    void Keep(std::size_t kept)
    {
        if (m_Blocks.size() > kept)
            m_Blocks.resize(kept);
    }

private:
    static constexpr std::size_t BlockSize = std::size_t{64} * 1024;

    std::size_t Padding(std::size_t alignment) const
    {
        return -reinterpret_cast<std::uintptr_t>(m_Free) & (alignment - 1);
    }

    [[gnu::noinline]] void OpenNextBlock(std::size_t leastSize)
    {
        if (m_OpenedBlocks == m_Blocks.size())
            m_Blocks.emplace_back(std::max(BlockSize, leastSize));
        std::vector<std::byte>& block = m_Blocks[m_OpenedBlocks++];
        m_Free = block.data();
        m_End = m_Free + block.size();
    }

    std::vector<std::vector<std::byte>> m_Blocks;
    std::size_t m_OpenedBlocks = 0;
    std::byte* m_Free = nullptr;
    std::byte* m_End = nullptr;
};

} // namespace

/// The commands of one buffer. A released recording waits, with its memory, for its keeper's next buffer, or
/// in a pool for the next buffer of any maker.
/// Each lane keeps what it took at most in its recent uses and gives back the rest: which buffer a recording
/// serves next, and which lanes the threads of a parallel loop record into, change from frame to frame, and a
/// recording that kept the most that each lane ever took would in time hold a burst of the largest buffer in
/// every lane. The placeholder counter, which all threads bump, has a cache line of its own.
class Recording // NOLINT(clang-analyzer-optin.performance.Padding)
{
public:
    using Operation = CommandRecorder::Operation;
    using OpenRun = CommandRecorder::OpenRun;
    static_assert(sizeof(OpenRun) == CacheLine);

    /// The keeper's recording where it waits for a use, else one from the pool, which the keeper then holds
    /// unless its own is in use.
    static std::shared_ptr<Recording> Acquire(CommandKeeper* keeper)
    {
        auto& [mutex, spare, lastGeneration] = Immortal<Pool>();
        const std::scoped_lock lock(mutex);
        std::shared_ptr<Recording> recording;
        if (keeper && keeper->m_Recording && keeper->m_Recording->m_IsWaiting)
            recording = keeper->m_Recording;
        else
        {
            if (spare.empty())
                spare.push_back(std::make_shared<Recording>());
            recording = std::move(spare.back());
            spare.pop_back();
            recording->m_IsKept = keeper && !keeper->m_Recording;
            if (recording->m_IsKept)
                keeper->m_Recording = recording;
        }
        recording->m_IsWaiting = false;
        lastGeneration = lastGeneration % std::numeric_limits<std::int32_t>::max() + 1;
        recording->m_Generation = lastGeneration;
        return recording;
    }

    /// A kept recording waits for its keeper, and goes with it.
    static void Release(const std::shared_ptr<Recording>& recording)
    {
        recording->m_Generation = Released;
        recording->Clear();
        Pool& pool = Immortal<Pool>();
        const std::scoped_lock lock(pool.mutex);
        recording->m_IsWaiting = true;
        if (!recording->m_IsKept)
            pool.spare.push_back(recording);
    }

    /// The keeper goes: its recording, where it waits, goes back to the pool.
    static void Forget(CommandKeeper& keeper)
    {
        Pool& pool = Immortal<Pool>();
        const std::scoped_lock lock(pool.mutex);
        if (!keeper.m_Recording)
            return;
        keeper.m_Recording->m_IsKept = false;
        if (keeper.m_Recording->m_IsWaiting)
            pool.spare.push_back(std::move(keeper.m_Recording));
        keeper.m_Recording.reset();
    }

    ~Recording() { Clear(); }

    std::uint32_t Generation() const { return m_Generation; }

    OpenRun* OpenRuns() { return m_OpenRuns.data(); }

    bool IsEmpty() const
    {
        return std::ranges::all_of(m_Lanes, [](const Lane& lane) { return lane.commands.empty(); });
    }

    void Add(int sortKey, Operation operation, Entity entity, ComponentTypeSpan types, void* const* values)
    {
        const Parallel::Position position = ParallelPosition::Current();
        LaneAt(position).Add(position.order, sortKey, operation, entity, types, values);
    }

    /// A command with one value, which is moved from.
    void AddValue(int sortKey, Operation operation, Entity entity, ComponentType type, void* value)
    {
        const Parallel::Position position = ParallelPosition::Current();
        LaneAt(position).AddValue(position.order, sortKey, operation, entity, type, value);
    }

    void AddAppends(int sortKey, Entity entity, ComponentType type, const void* elements, std::size_t count,
                    std::size_t stride)
    {
        const Parallel::Position position = ParallelPosition::Current();
        LaneAt(position).AddAppends(position.order, sortKey, entity, type, elements, count, stride);
    }

    /// The entities of a query's run follow each other, and are kept as one block.
    void AddDestructions(int sortKey, std::span<const Entity> doomed)
    {
        const Parallel::Position position = ParallelPosition::Current();
        LaneAt(position).AddDestructions(position.order, sortKey, doomed);
    }

    /// Returns the placeholder: a negative index, and the generation as the version so that other buffers do
    /// not mistake it.
    Entity AddCreate(int sortKey, ComponentTypeSpan types, void* const* values)
    {
        const Parallel::Position position = ParallelPosition::Current();
        Lane& lane = LaneAt(position);
        const Entity placeholder{~NextPlaceholders(lane, 1), static_cast<std::int32_t>(Generation())};
        lane.Add(position.order, sortKey, Operation::Create, placeholder, types, values);
        return placeholder;
    }

    /// The two commands that come by the thousand take the short way, and leave their run open for the
    /// inline one. Values that move as bytes go into a chunk that keeps those of each type together, twice
    /// as large as the one that it follows in a run, and the run stays open while the chunk has room.
    Entity AddCreateInPlace(int sortKey, ComponentTypeSpan types, std::uintptr_t key, std::byte*& block,
                            std::size_t& scale)
    {
        const Parallel::Position position = ParallelPosition::Current();
        Lane& lane = LaneAt(position);
        const TypeList* const list = lane.Keep(types, true);
        const auto generation = static_cast<std::int32_t>(Generation());
        if (!list->byColumns)
        {
            scale = 1;
            const Entity placeholder{~NextPlaceholders(lane, 1), generation};
            block = lane.AddCreation(position.order, sortKey, placeholder, list, nullptr);
            return placeholder;
        }

        const Command* const before = lane.RunToContinue(position.order, sortKey, Operation::Create);
        const bool follows = before && before->typeList == list && before->columnRows > 0 &&
                             before->count == before->columnRows;
        const std::uint32_t rows = follows ? std::min(2 * before->columnRows, list->chunkRows) : 1;
        const std::int32_t first = NextPlaceholders(lane, rows);
        block = static_cast<std::byte*>(lane.arena.Allocate(list->BlockSize() * rows, list->alignment));
        Command& command = lane.NewCommand(position.order, sortKey, Operation::Create, {~first, generation});
        command.typeCount = static_cast<std::uint16_t>(lane.lastCount);
        command.typeList = list;
        command.values = block;
        command.columnRows = rows;

        OpenRun& run = OpenFor(position, sortKey, key);
        run.values = block;
        run.count = 1;
        run.capacity = rows;
        run.placeholder = first;
        scale = rows;
        return {~first, generation};
    }

    void AddDestroy(int sortKey, Entity entity)
    {
        const Parallel::Position position = ParallelPosition::Current();
        Lane& lane = LaneAt(position);
        lane.AddDestruction(position.order, sortKey, entity);
        const Command& command = lane.commands.back();
        OpenRun& run = OpenFor(position, sortKey, OpenRun::Destructions);
        run.values = reinterpret_cast<std::byte*>(command.destroyed);
        run.count = command.count;
        const auto room = static_cast<std::size_t>(lane.arena.End() - lane.arena.Free()) / sizeof(Entity);
        run.capacity = static_cast<std::uint32_t>(
            std::min<std::size_t>(command.count + room, std::numeric_limits<std::uint32_t>::max()));
        run.listsEntities = true;
    }

    /// Switches of one operation on one type run together as destructions do, and the run stays open for
    /// the inline way while the arena's block has room.
    void AddSwitch(int sortKey, Operation operation, Entity entity, ComponentType type, std::uintptr_t key)
    {
        const Parallel::Position position = ParallelPosition::Current();
        Lane& lane = LaneAt(position);
        const TypeList* const list = lane.Keep({&type, 1});
        Entity* const place = new (lane.arena.AllocateArray<Entity>(1)) Entity(entity);
        Command& command = lane.NewCommand(position.order, sortKey, operation, entity);
        command.typeCount = 1;
        command.typeList = list;
        command.switched = place;
        OpenRun& run = OpenFor(position, sortKey, key);
        run.values = reinterpret_cast<std::byte*>(place);
        run.count = 1;
        const auto room = static_cast<std::size_t>(lane.arena.End() - lane.arena.Free()) / sizeof(Entity);
        run.capacity = static_cast<std::uint32_t>(
            std::min<std::size_t>(1 + room, std::numeric_limits<std::uint32_t>::max()));
        run.listsEntities = true;
    }

    /// The entities of a query's run follow each other, and join the run before them where they lie right
    /// after it.
    void AddSwitches(int sortKey, Operation operation, ComponentType type, std::span<const Entity> entities)
    {
        if (entities.empty())
            return;
        const Parallel::Position position = ParallelPosition::Current();
        Lane& lane = LaneAt(position);
        const TypeList* const list = lane.Keep({&type, 1});
        Entity* const place = lane.arena.AllocateArray<Entity>(entities.size());
        std::memcpy(static_cast<void*>(place), entities.data(), entities.size_bytes());
        const Command* const run = lane.RunToContinue(position.order, sortKey, operation);
        if (run && run->typeList == list && run->switched + run->count == place)
        {
            lane.commands.back().count += static_cast<std::uint32_t>(entities.size());
            return;
        }
        Command& command = lane.NewCommand(position.order, sortKey, operation, *place);
        command.typeCount = 1;
        command.typeList = list;
        command.switched = place;
        command.count = static_cast<std::uint32_t>(entities.size());
    }

    /// For a creation whose values were constructed in the block that it gave.
    void KeepDestructorsOfLast()
    {
        Lane& lane = LaneAt(ParallelPosition::Current());
        const Command& last = lane.commands.back();
        lane.KeepDestructors(last, last.Block(last.count - 1));
    }

    void DropLast()
    {
        std::vector<Command>& commands = LaneAt(ParallelPosition::Current()).commands;
        if (--commands.back().count == 0)
            commands.pop_back();
    }

    Entity AddInstantiate(int sortKey, Entity original)
    {
        const Entity placeholder = AddCreate(sortKey, {}, nullptr);
        Lane& lane = m_Lanes[ParallelPosition::Current().lane];
        lane.commands.back().operation = Operation::Instantiate;
        lane.commands.back().original = new (lane.arena.AllocateArray<Entity>(1)) Entity(original);
        return placeholder;
    }

    void Play(EntityManager& entities, std::span<Entity> placeholders)
    {
        for (std::size_t lane = 0; lane < m_Lanes.size(); ++lane)
            Close(lane);
        // Null until made, where anything reads them: a placeholder that is resolved before its creation
        // plays names no entity. Entities are plain bytes, which a fill of zeros clears far faster than a
        // loop.
        m_CreatedCount = static_cast<std::size_t>(m_PlaceholderCount);
        if (m_Created.size() < m_CreatedCount)
            m_Created.resize(m_CreatedCount);
        if (m_CreatedCount > 0 && (!placeholders.empty() || NamesPlaceholders()))
            std::memset(static_cast<void*>(m_Created.data()), 0, m_CreatedCount * sizeof(Entity));
        if (const Lane* const lane = OnlyLaneIfOrdered())
        {
            const std::vector<Command>& commands = lane->commands;
            PlayInOrder(entities, commands.size(),
                        [&](std::size_t i) -> const Command& { return commands[i]; });
        }
        else
        {
            const std::vector<const Command*>& commands = SortedCommands();
            PlayInOrder(entities, commands.size(),
                        [&](std::size_t i) -> const Command& { return *commands[i]; });
        }
        for (Entity& entity : placeholders)
            entity = Resolve(entity);
    }

private:
    static constexpr std::uint32_t Released = 0;

    struct Pool
    {
        std::mutex mutex;
        std::vector<std::shared_ptr<Recording>> spare;
        std::uint32_t lastGeneration = Released;
    };

    /// Types that commands share, and where one value of each lies in the block of a command. An element
    /// to append, the only value of its command, lies at the start.
    struct TypeList
    {
        const ComponentType* types = nullptr;
        const std::uint32_t* offsets = nullptr;
        std::size_t size = 0;
        std::size_t alignment = 1;
        std::size_t stride = 1; ///< From one block of a run of creations to the next.
        bool holdsEntities = false;
        bool destroys = false;                  ///< Whether a value of one of the types needs destroying.
        bool byColumns = false;                 ///< Whether creations keep the values of each type together.
        std::uint32_t chunkRows = 1;            ///< The most rows of a chunk of such creations.
        const ComponentType* lasting = nullptr; ///< The set it was made for, where that lasts.

        ComponentTypeSpan Types(std::size_t count) const { return {types, count}; }

        /// At least one byte, so that a command with values never has null for them.
        std::size_t BlockSize() const { return std::max<std::size_t>(size, 1); }
    };

    /// One operation, or a run of the same creation, of destructions or of the same switch, which the lane
    /// recorded one after another with the same rank and which play back together.
    struct Command
    {
        std::uint64_t order;
        int sortKey;
        Entity entity; ///< The first of a run: its placeholders follow each other.
        Operation operation;
        bool holdsEntities = false;
        std::uint16_t typeCount = 0;
        std::uint32_t count = 1;
        std::uint32_t columnRows = 0; ///< For creations whose values of each type lie together: rows in each.
        bool namesOnlyEntities = false; ///< For a run of destructions: whether it names no placeholder.
        const TypeList* typeList = nullptr;
        union
        {
            std::byte* values = nullptr; ///< Null, or one for each type as the type list places them.
            const Entity* original;      ///< For an instantiation, which has no types.
            Entity* destroyed;           ///< For a run of destructions.
            Entity* switched;            ///< For a run of switches.
        };

        auto Rank() const { return std::tie(sortKey, order); }
        ComponentTypeSpan Types() const
        {
            return typeList ? typeList->Types(typeCount) : ComponentTypeSpan{};
        }
        ComponentType Type(std::size_t index) const { return typeList->types[index]; }
        /// The value of the type at `index`, of the first creation in a run.
        void* Value(std::size_t index) const
        {
            return values + typeList->offsets[index] * std::max<std::size_t>(columnRows, 1);
        }

        /// The values of the creation at `index` in a run whose values lie by rows.
        std::byte* Block(std::size_t index) const { return values + index * typeList->stride; }
    };

    static const ValueOperations& OperationsOf(Operation operation, ComponentType type)
    {
        return operation == Operation::Append ? type.Info().element : type.Info().value;
    }

    /// From one element of an append of several to the next.
    static std::size_t ElementStride(const ValueOperations& element)
    {
        return (std::max<std::size_t>(element.size, 1) + element.alignment - 1) / element.alignment *
               element.alignment;
    }

    /// The uses of a recording over which a lane's memory follows the most that it took.
    static constexpr std::uint32_t UsesKept = 16;

    /// The most that a lane took in the uses since its memory last followed it.
    struct Needs
    {
        std::size_t commands = 0;
        std::size_t destructors = 0;
        std::size_t blocks = 0;
        std::uint32_t uses = 0;
    };

    /// What one thread has recorded.
    struct alignas(CacheLine) Lane
    {
        std::vector<Command> commands;
        std::vector<std::pair<void (*)(void*), void*>> destructors;
        TypeList* lastList = nullptr;
        std::size_t lastCount = 0;
        Arena arena;
        Needs needs;
        std::int32_t nextPlaceholder = 0;
        std::int32_t placeholderEnd = 0; ///< Of the numbers that the lane has taken.
        bool isOrdered = true;

        /// The values are moved from `values`.
        void Add(std::uint64_t order, int sortKey, Operation operation, Entity entity,
                 ComponentTypeSpan types, void* const* values)
        {
            if (operation == Operation::Create && values && !types.empty())
                return void(AddCreation(order, sortKey, entity, Keep(types), values));
            if (operation == Operation::Destroy)
                return AddDestruction(order, sortKey, entity);

            Command& command = NewCommand(order, sortKey, operation, entity);
            if (types.empty())
                return;

            command.typeCount = static_cast<std::uint16_t>(types.size());
            command.typeList = Keep(types);
            if (values)
            {
                ReserveValues(command);
                for (std::size_t i = 0; i < command.typeCount; ++i)
                    OperationsOf(operation, command.Type(i)).Move(command.Value(i), values[i]);
                KeepDestructors(command, command.values);
            }
        }

        /// What `Add` does for one type and its value, the short way.
        void AddValue(std::uint64_t order, int sortKey, Operation operation, Entity entity,
                      ComponentType type, void* value)
        {
            Command& command = NewCommand(order, sortKey, operation, entity);
            command.typeCount = 1;
            command.typeList = Keep({&type, 1});
            const ValueOperations& operations = OperationsOf(operation, type);
            command.values = static_cast<std::byte*>(
                arena.Allocate(std::max<std::size_t>(operations.size, 1), operations.alignment));
            command.holdsEntities = operations.visitEntities != nullptr;
            operations.Move(command.values, value);
            if (operations.destroy)
                destructors.emplace_back(operations.destroy, command.values);
        }

        /// Appends of several elements to one buffer, which lie one after another in the command.
        void AddAppends(std::uint64_t order, int sortKey, Entity entity, ComponentType type,
                        const void* elements, std::size_t count, std::size_t stride)
        {
            Command& command = NewCommand(order, sortKey, Operation::Append, entity);
            command.typeCount = 1;
            command.typeList = Keep({&type, 1});
            command.count = static_cast<std::uint32_t>(count);
            const ValueOperations& element = type.Info().element;
            const std::size_t step = ElementStride(element);
            command.values = static_cast<std::byte*>(arena.Allocate(step * count, element.alignment));
            command.holdsEntities = element.visitEntities != nullptr;
            const auto* const source = static_cast<const std::byte*>(elements);
            // Elements that move as bytes and have no destructor own nothing, so a copy of their bytes is a
            // copy; if they lie here as they lie there, they take one.
            const bool plain = !element.copyConstruct || (!element.moveConstruct && !element.destroy);
            if (plain && stride == step)
                std::memcpy(command.values, source, step * count);
            else
            {
                for (std::size_t i = 0; i < count; ++i)
                    element.Copy(command.values + i * step, source + i * stride);
            }
            for (std::size_t i = 0; element.destroy && i < count; ++i)
                destructors.emplace_back(element.destroy, command.values + i * step);
        }

        Command& NewCommand(std::uint64_t order, int sortKey, Operation operation, Entity entity)
        {
            if (!commands.empty() && std::tie(sortKey, order) < commands.back().Rank())
                isOrdered = false;
            return commands.emplace_back(order, sortKey, entity, operation);
        }

        /// Whether the last command is a run that an operation of this rank may continue.
        const Command* RunToContinue(std::uint64_t order, int sortKey, Operation operation) const
        {
            if (commands.empty())
                return nullptr;
            const Command& last = commands.back();
            const bool continues =
                last.operation == operation && last.sortKey == sortKey && last.order == order;
            return continues ? &last : nullptr;
        }

        /// A creation joins the run before it if its values lie right after those of the run, and if they
        /// name no entities, since those may be placeholders of the creations before it. The values are
        /// moved from `values`, or else constructed by the caller in the block that this returns.
        [[gnu::always_inline]] std::byte* AddCreation(std::uint64_t order, int sortKey, Entity placeholder,
                                                      const TypeList* list, void* const* values)
        {
            const std::size_t typeCount = lastCount;
            auto* const block = static_cast<std::byte*>(arena.Allocate(list->BlockSize(), list->alignment));
            const Command* const run = RunToContinue(order, sortKey, Operation::Create);
            Command* command = nullptr;
            if (run && run->typeList == list && run->values && !list->holdsEntities && run->columnRows == 0 &&
                run->Block(run->count) == block &&
                run->entity.index - static_cast<int>(run->count) == placeholder.index) [[likely]]
            {
                command = &commands.back();
                ++command->count;
            }
            else
            {
                command = &StartCreations(order, sortKey, placeholder, list, block);
            }

            if (!values)
                return block;
            for (std::size_t i = 0; i < typeCount; ++i)
                list->types[i].Info().value.Move(block + list->offsets[i], values[i]);
            KeepDestructors(*command, block);
            return block;
        }

        [[gnu::noinline]] Command& StartCreations(std::uint64_t order, int sortKey, Entity placeholder,
                                                  const TypeList* list, std::byte* block)
        {
            Command& command = NewCommand(order, sortKey, Operation::Create, placeholder);
            command.typeCount = static_cast<std::uint16_t>(lastCount);
            command.typeList = list;
            command.values = block;
            command.holdsEntities = list->holdsEntities;
            return command;
        }

        /// Destructions run together while their entities lie one after another.
        [[gnu::always_inline]] void AddDestruction(std::uint64_t order, int sortKey, Entity entity)
        {
            Entity* const place = new (arena.AllocateArray<Entity>(1)) Entity(entity);
            const Command* const run = RunToContinue(order, sortKey, Operation::Destroy);
            if (run && run->destroyed + run->count == place) [[likely]]
            {
                ++commands.back().count;
                commands.back().namesOnlyEntities = false;
            }
            else
                StartDestructions(order, sortKey, place);
        }

        [[gnu::noinline]] void StartDestructions(std::uint64_t order, int sortKey, Entity* place)
        {
            NewCommand(order, sortKey, Operation::Destroy, *place).destroyed = place;
        }

        void AddDestructions(std::uint64_t order, int sortKey, std::span<const Entity> doomed)
        {
            if (doomed.empty())
                return;
            Entity* const place = arena.AllocateArray<Entity>(doomed.size());
            std::memcpy(static_cast<void*>(place), doomed.data(), doomed.size_bytes());
            const Command* const run = RunToContinue(order, sortKey, Operation::Destroy);
            Command& command = run && run->destroyed + run->count == place
                                   ? commands.back()
                                   : NewCommand(order, sortKey, Operation::Destroy, *place);
            if (&command != run)
            {
                command.destroyed = place;
                command.count = 0;
                command.namesOnlyEntities = true;
            }
            command.count += static_cast<std::uint32_t>(doomed.size());
        }

        /// That of the last command, which is usually that of this one too. The last count is that of
        /// `types` afterwards. A set of types that lasts is known again by its address.
        const TypeList* Keep(ComponentTypeSpan types, bool lasts = false)
        {
            if (lastList && lastCount == types.size())
            {
                const bool isLast = lasts ? lastList->lasting == types.data()
                                          : types.size() == 1 && lastList->types[0] == types[0];
                if (isLast)
                    return lastList;
            }
            return KeepAnew(types, lasts);
        }

        [[gnu::noinline]] const TypeList* KeepAnew(ComponentTypeSpan types, bool lasts)
        {
            if (lastList && std::ranges::equal(types, lastList->Types(lastCount)))
            {
                lastList->lasting = lasts ? types.data() : lastList->lasting;
                return lastList;
            }

            auto* const copy = arena.AllocateArray<ComponentType>(types.size());
            std::uninitialized_copy(types.begin(), types.end(), copy);
            auto* const offsets = arena.AllocateArray<std::uint32_t>(types.size());
            TypeList list{.types = copy, .offsets = offsets, .lasting = lasts ? types.data() : nullptr};
            bool movesAsBytes = true;
            for (std::size_t i = 0; i < types.size(); ++i)
            {
                const ValueOperations& value = types[i].Info().value;
                movesAsBytes &= value.moveConstruct == nullptr;
                offsets[i] = static_cast<std::uint32_t>(
                    CommandRecorder::PlaceNext(list.size, value.size, value.alignment));
                list.alignment = std::max(list.alignment, value.alignment);
                list.holdsEntities |= value.visitEntities != nullptr;
                list.destroys |= value.destroy != nullptr;
            }
            list.stride = (list.BlockSize() + list.alignment - 1) / list.alignment * list.alignment;
            list.byColumns = movesAsBytes && !list.holdsEntities && !list.destroys;
            list.chunkRows =
                static_cast<std::uint32_t>(std::max<std::size_t>(ChunkSize / list.BlockSize(), 1));
            lastCount = types.size();
            return lastList = new (arena.AllocateArray<TypeList>(1)) TypeList(list);
        }

        void ReserveValues(Command& command)
        {
            const TypeList& list = *command.typeList;
            if (command.operation == Operation::Append)
            {
                const ValueOperations& element = command.Type(0).Info().element;
                command.values = static_cast<std::byte*>(
                    arena.Allocate(std::max<std::size_t>(element.size, 1), element.alignment));
                command.holdsEntities = element.visitEntities != nullptr;
            }
            else
            {
                command.values = static_cast<std::byte*>(arena.Allocate(list.BlockSize(), list.alignment));
                command.holdsEntities = list.holdsEntities;
            }
        }

        /// For the values in `block`, one of the command's.
        void KeepDestructors(const Command& command, std::byte* block)
        {
            for (std::size_t i = 0; i < command.typeCount; ++i)
            {
                if (const auto destroy = OperationsOf(command.operation, command.Type(i)).destroy)
                    destructors.emplace_back(destroy, block + command.typeList->offsets[i]);
            }
        }
    };

    /// A lane takes its numbers in runs, so that threads seldom meet at the shared counter, and extends its
    /// run where no other lane has taken numbers since, so that its creations keep following each other.
    static constexpr std::int32_t PlaceholderRun = 64;

    /// The most bytes of values in a chunk of creations.
    static constexpr std::size_t ChunkSize = std::size_t{32} * 1024;

    /// The first of `count` numbers that follow each other.
    std::int32_t NextPlaceholders(Lane& lane, std::uint32_t count)
    {
        const auto wanted = static_cast<std::int32_t>(count);
        if (lane.placeholderEnd - lane.nextPlaceholder < wanted)
        {
            const std::int32_t claim = std::max(wanted, PlaceholderRun);
            std::int32_t end = lane.placeholderEnd;
            if (m_PlaceholderCount.compare_exchange_strong(end, end + claim, std::memory_order_relaxed))
            {
                lane.placeholderEnd = end + claim;
            }
            else
            {
                lane.nextPlaceholder = m_PlaceholderCount.fetch_add(claim, std::memory_order_relaxed);
                lane.placeholderEnd = lane.nextPlaceholder + claim;
            }
        }
        const std::int32_t first = lane.nextPlaceholder;
        lane.nextPlaceholder += wanted;
        return first;
    }

    /// The lane of that position, with its open run closed.
    Lane& LaneAt(Parallel::Position position)
    {
        Close(static_cast<std::size_t>(position.lane));
        return m_Lanes[position.lane];
    }

    /// The run's command takes its count. What a run of entities did not take of the arena is the
    /// lane's again, and so are the numbers that a chunk of creations did not use, if the lane has taken
    /// none since.
    void Close(std::size_t index)
    {
        OpenRun& run = m_OpenRuns[index];
        if (run.key == OpenRun::Closed)
            return;
        Lane& lane = m_Lanes[index];
        lane.commands.back().count = run.count;
        if (run.listsEntities)
            lane.arena.SetFree(run.values + std::size_t{run.count} * sizeof(Entity));
        else if (run.placeholder + static_cast<std::int32_t>(run.capacity) == lane.nextPlaceholder)
            lane.nextPlaceholder = run.placeholder + static_cast<std::int32_t>(run.count);
        run = OpenRun{};
    }

    /// Opens the lane's last command, a run that was just recorded, for the inline way of the recorders.
    OpenRun& OpenFor(Parallel::Position position, int sortKey, std::uintptr_t key)
    {
        OpenRun& run = m_OpenRuns[position.lane];
        run.key = key;
        run.stamp = std::uint64_t{Generation()} << 32 | static_cast<std::uint32_t>(sortKey);
        run.order = position.order;
        return run;
    }

    /// Whether a command may resolve a placeholder: one that it names, or one in its values. A run of
    /// destructions that names none is marked so, and its playback need not look again.
    bool NamesPlaceholders()
    {
        bool names = false;
        for (Lane& lane : m_Lanes)
        {
            for (Command& command : lane.commands)
                names |= NamesPlaceholders(command);
        }
        return names;
    }

    static bool NamesPlaceholders(Command& command)
    {
        switch (command.operation)
        {
        case Operation::Create:
            return command.holdsEntities;
        case Operation::Instantiate:
            return command.original->index < 0;
        case Operation::Destroy:
            if (!command.namesOnlyEntities)
            {
                std::int32_t indices = 0;
                for (const Entity entity : std::span(command.destroyed, command.count))
                    indices |= entity.index;
                command.namesOnlyEntities = indices >= 0;
            }
            return !command.namesOnlyEntities;
        case Operation::Enable:
        case Operation::Disable:
        case Operation::AddEnable:
        case Operation::AddDisable:
            return std::ranges::any_of(std::span(command.switched, command.count),
                                       [](Entity entity) { return entity.index < 0; });
        default:
            return command.holdsEntities || command.entity.index < 0;
        }
    }

    /// The common case, which needs no sorting.
    const Lane* OnlyLaneIfOrdered() const
    {
        const auto isUsed = [](const Lane& lane) { return !lane.commands.empty(); };
        const auto first = std::ranges::find_if(m_Lanes, isUsed);
        return std::ranges::count_if(m_Lanes, isUsed) == 1 && first->isOrdered ? &*first : nullptr;
    }

    const std::vector<const Command*>& SortedCommands()
    {
        m_Sorted.clear();
        m_LaneEnds.clear();
        bool lanesOrdered = true;
        for (const Lane& lane : m_Lanes)
        {
            if (lane.commands.empty())
                continue;
            for (const Command& command : lane.commands)
                m_Sorted.push_back(&command);
            m_LaneEnds.push_back(m_Sorted.size());
            lanesOrdered &= lane.isOrdered;
        }

        // Commands with the same order come from one lane, where addresses rise in recording order.
        const auto playsEarlier = [](const Command* left, const Command* right) {
            return std::pair(left->Rank(), left) < std::pair(right->Rank(), right);
        };
        if (std::ranges::is_sorted(m_Sorted, playsEarlier))
            return m_Sorted;
        if (!lanesOrdered)
        {
            std::ranges::sort(m_Sorted, playsEarlier);
            return m_Sorted;
        }

        // Each lane is in order already: merge them pairwise, which takes a pass for each doubling.
        m_Merged.resize(m_Sorted.size());
        while (m_LaneEnds.size() > 1)
        {
            std::size_t begin = 0;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < m_LaneEnds.size(); i += 2)
            {
                const std::size_t middle = m_LaneEnds[i];
                const std::size_t end = i + 1 < m_LaneEnds.size() ? m_LaneEnds[i + 1] : middle;
                std::merge(m_Sorted.begin() + static_cast<std::ptrdiff_t>(begin),
                           m_Sorted.begin() + static_cast<std::ptrdiff_t>(middle),
                           m_Sorted.begin() + static_cast<std::ptrdiff_t>(middle),
                           m_Sorted.begin() + static_cast<std::ptrdiff_t>(end),
                           m_Merged.begin() + static_cast<std::ptrdiff_t>(begin), playsEarlier);
                m_LaneEnds[kept++] = end;
                begin = end;
            }
            m_LaneEnds.resize(kept);
            m_Sorted.swap(m_Merged);
        }
        return m_Sorted;
    }

    /// Plays the commands that `commandAt` gives in turn, taking each run of creations with the same types,
    /// and each run of destructions, at once, also where the runs of several commands follow each other.
    template <class CommandAt>
    void PlayInOrder(EntityManager& entities, std::size_t count, CommandAt commandAt)
    {
        for (std::size_t first = 0; first < count;)
        {
            const Command& command = commandAt(first);
            std::size_t end = first + 1;
            while (end < count && JoinsRun(command, commandAt(end)))
                ++end;

            if (end - first == 1 && command.count == 1)
                Apply(command, entities);
            else if (command.operation == Operation::Create)
                PlayCreations(entities, first, end, commandAt);
            else if (command.operation == Operation::Add)
                PlayAdditions(entities, first, end, commandAt);
            else if (command.operation == Operation::Append)
                PlayAppends(entities, first, end, commandAt);
            else if (IsSwitch(command.operation))
                PlaySwitches(entities, first, end, commandAt);
            else
                PlayDestructions(entities, first, end, commandAt);
            first = end;
        }
    }

    template <class CommandAt>
    void PlayCreations(EntityManager& entities, std::size_t first, std::size_t end, CommandAt commandAt)
    {
        // The placeholders of one thread usually follow each other, and then take their entities straight
        // away.
        const Command& command = commandAt(first);
        const auto firstSlot = PlaceholderSlot(command.entity);
        bool isSequence = true;
        std::size_t made = 0;
        m_RunBlocks.clear();
        for (std::size_t i = first; i < end; ++i)
        {
            const Command& run = commandAt(i);
            isSequence &= PlaceholderSlot(run.entity) == firstSlot + made;
            m_RunBlocks.push_back({run.values, run.typeList->stride, run.count, run.columnRows});
            made += run.count;
        }

        entities.CreateFromValues(command.Types(), command.typeList->offsets, m_RunBlocks,
                                  isSequence ? std::span(m_Created).subspan(firstSlot, made) : Scratch(made));
        if (isSequence)
            return;
        const Entity* next = m_RunEntities.data();
        for (std::size_t i = first; i < end; ++i)
        {
            const Command& run = commandAt(i);
            for (std::uint32_t k = 0; k < run.count; ++k)
                m_Created[PlaceholderSlot(run.entity) + k] = *next++;
        }
    }

    /// The entities of a lone run are resolved where they lie.
    template <class CommandAt>
    void PlayDestructions(EntityManager& entities, std::size_t first, std::size_t end, CommandAt commandAt)
    {
        if (end - first == 1)
        {
            const Command& run = commandAt(first);
            const std::span doomed(run.destroyed, run.count);
            std::int32_t indices = 0;
            if (!run.namesOnlyEntities)
            {
                for (const Entity entity : doomed)
                    indices |= entity.index;
            }
            if (indices < 0)
            {
                for (Entity& entity : doomed)
                    entity = Resolve(entity);
            }
            return entities.Destroy(doomed);
        }

        std::size_t count = 0;
        for (std::size_t i = first; i < end; ++i)
            count += commandAt(i).count;
        const std::span<Entity> doomed = Scratch(count);
        Entity* next = doomed.data();
        for (std::size_t i = first; i < end; ++i)
        {
            const Command& run = commandAt(i);
            next = std::ranges::transform(std::span(run.destroyed, run.count), next, [this](Entity entity) {
                       return Resolve(entity);
                   }).out;
        }
        entities.Destroy(doomed);
    }

    /// Additions of the same types without values, whose entities move at once.
    template <class CommandAt>
    void PlayAdditions(EntityManager& entities, std::size_t first, std::size_t end, CommandAt commandAt)
    {
        const std::span<Entity> added = Scratch(end - first);
        for (std::size_t i = first; i < end; ++i)
            added[i - first] = Resolve(commandAt(i).entity);
        entities.Add(added, commandAt(first).Types());
    }

    /// Switches of one type, which the entity manager makes with the type's column looked up once for each
    /// archetype that the entities of a run lie in, in the order of the commands. Each run's entities are
    /// resolved and switched where they lie, which spares copying them together.
    template <class CommandAt>
    void PlaySwitches(EntityManager& entities, std::size_t first, std::size_t end, CommandAt commandAt)
    {
        const Command& command = commandAt(first);
        const bool enabled =
            command.operation == Operation::Enable || command.operation == Operation::AddEnable;
        const bool addsMissing =
            command.operation == Operation::AddEnable || command.operation == Operation::AddDisable;
        for (std::size_t i = first; i < end; ++i)
        {
            const Command& run = commandAt(i);
            const std::span<Entity> switched(run.switched, run.count);
            // A run that names no placeholder plays where it lies: one read of its indices tells, and its
            // entities are not written again.
            std::int32_t indices = 0;
            for (const Entity entity : switched)
                indices |= entity.index;
            if (indices < 0)
            {
                for (Entity& entity : switched)
                    entity = Resolve(entity);
            }
            entities.SetEnabled(switched, command.Type(0), enabled, addsMissing);
        }
    }

    static bool IsSwitch(Operation operation)
    {
        return operation == Operation::Enable || operation == Operation::Disable ||
               operation == Operation::AddEnable || operation == Operation::AddDisable;
    }

    /// Elements for one buffer, which is looked up once: appending makes no structural change, so the
    /// buffer stays where it is.
    template <class CommandAt>
    void PlayAppends(EntityManager& entities, std::size_t first, std::size_t end, CommandAt commandAt)
    {
        const Command& command = commandAt(first);
        const ComponentType type = command.Type(0);
        void* const buffer = entities.Find(Resolve(command.entity), type);
        if (!buffer)
            return;
        const auto append = type.Info().append;
        for (std::size_t i = first; i < end; ++i)
        {
            const Command& element = commandAt(i);
            if (element.count > 1)
            {
                AppendAll(buffer, element);
                continue;
            }
            if (element.holdsEntities)
                ResolveValues(element);
            append(buffer, element.values);
        }
    }

    /// The elements of an append of several, in their order.
    [[gnu::noinline]] void AppendAll(void* buffer, const Command& elements) const
    {
        const ComponentType type = elements.Type(0);
        const ValueOperations& operations = type.Info().element;
        const std::size_t step = ElementStride(operations);
        for (std::uint32_t k = 0; k < elements.count; ++k)
        {
            std::byte* const element = elements.values + k * step;
            if (elements.holdsEntities)
                operations.visitEntities(element, [this](Entity& inner) { inner = Resolve(inner); });
            type.Info().append(buffer, element);
        }
    }

    /// Room for that many entities, which keeps its size so that it is not cleared each time.
    std::span<Entity> Scratch(std::size_t count)
    {
        if (m_RunEntities.size() < count)
            m_RunEntities.resize(count);
        return {m_RunEntities.data(), count};
    }

    /// Whether `next` plays together with the run that `first` begins. A creation joins only if its values
    /// name no entities, since those may be placeholders of the creations before it.
    static bool JoinsRun(const Command& first, const Command& next)
    {
        if (first.operation == Operation::Destroy)
            return next.operation == Operation::Destroy;
        if (first.operation == Operation::Add)
            return next.operation == Operation::Add && !first.values && !next.values &&
                   (first.typeList == next.typeList || std::ranges::equal(first.Types(), next.Types()));
        if (first.operation == Operation::Append)
            return next.operation == Operation::Append && next.entity == first.entity &&
                   next.Type(0) == first.Type(0);
        if (IsSwitch(first.operation))
            return next.operation == first.operation && next.Type(0) == first.Type(0);
        const auto isPlainCreation = [](const Command& command) {
            return command.operation == Operation::Create && command.values && !command.holdsEntities;
        };
        return isPlainCreation(first) && isPlainCreation(next) &&
               (first.typeList == next.typeList || std::ranges::equal(first.Types(), next.Types()));
    }

    void Apply(const Command& command, EntityManager& entities)
    {
        if (command.holdsEntities)
            ResolveValues(command);
        const Entity entity = Resolve(command.entity);
        switch (command.operation)
        {
        case Operation::Create:
            m_Created[PlaceholderSlot(command.entity)] =
                command.values ? CreateFromValues(command, entities) : entities.Create(command.Types());
            return;
        case Operation::Instantiate:
            m_Created[PlaceholderSlot(command.entity)] = entities.Instantiate(Resolve(*command.original));
            return;
        case Operation::Destroy:
            return entities.Destroy(entity);
        case Operation::Add:
            entities.Add(entity, command.Types());
            return Store(command, entity, entities);
        case Operation::Set:
        case Operation::Append:
            return Store(command, entity, entities);
        case Operation::Remove:
            return entities.Remove(entity, command.Types());
        case Operation::AddEnable:
        case Operation::AddDisable:
            entities.Add(entity, command.Types());
            return entities.SetEnabled(entity, command.Type(0), command.operation == Operation::AddEnable);
        case Operation::Enable:
        case Operation::Disable:
            return entities.SetEnabled(entity, command.Type(0), command.operation == Operation::Enable);
        }
    }

    Entity CreateFromValues(const Command& command, EntityManager& entities)
    {
        m_Addresses.clear();
        for (std::size_t i = 0; i < command.typeCount; ++i)
            m_Addresses.push_back(command.Value(i));
        return entities.CreateFromValues(command.Types(), m_Addresses.data());
    }

    /// For the commands that have at most one value.
    static void Store(const Command& command, Entity entity, EntityManager& entities)
    {
        if (command.operation == Operation::Append)
            entities.AppendValue(entity, command.Type(0), command.values);
        else if (command.values)
            entities.SetValue(entity, command.Type(0), command.values);
    }

    void ResolveValues(const Command& command) const
    {
        for (std::size_t i = 0; i < command.typeCount; ++i)
        {
            if (const auto visitEntities = OperationsOf(command.operation, command.Type(i)).visitEntities)
                visitEntities(command.Value(i), [this](Entity& inner) { inner = Resolve(inner); });
        }
    }

    /// A placeholder of another buffer, or one whose entity is not made yet, becomes the null entity.
    Entity Resolve(Entity entity) const
    {
        if (entity.index >= 0)
            return entity;
        const auto slot = PlaceholderSlot(entity);
        const bool isOurs =
            entity.version == static_cast<std::int32_t>(Generation()) && slot < m_CreatedCount;
        return isOurs ? m_Created[slot] : Entity{};
    }

    /// Gives back the room of the empty `values` where it is more than twice `needed`.
    template <class T>
    static void Keep(std::vector<T>& values, std::size_t needed)
    {
        if (values.capacity() <= 2 * needed)
            return;
        values.shrink_to_fit();
        values.reserve(needed);
    }

    /// Empties the lane's memory for the next use, and every `UsesKept` uses lets it follow the most that the
    /// lane took in them.
    static void Empty(Lane& lane)
    {
        Needs& needs = lane.needs;
        needs.commands = std::max(needs.commands, lane.commands.size());
        needs.destructors = std::max(needs.destructors, lane.destructors.size());
        needs.blocks = std::max(needs.blocks, lane.arena.OpenedBlocks());
        lane.commands.clear();
        lane.destructors.clear();
        lane.arena.Reset();
        CountUse(lane);
    }

    static void CountUse(Lane& lane)
    {
        Needs& needs = lane.needs;
        if (++needs.uses < UsesKept)
            return;
        Keep(lane.commands, needs.commands);
        Keep(lane.destructors, needs.destructors);
        lane.arena.Keep(needs.blocks);
        needs = {};
    }

    /// Whether the lane has recorded nothing in this use, which leaves it as it was after the last.
    static bool IsUntouched(const Lane& lane)
    {
        return !lane.lastList && lane.commands.empty() && lane.destructors.empty() &&
               lane.arena.OpenedBlocks() == 0 && lane.placeholderEnd == 0;
    }

    /// Most buffers are recorded on one thread or not at all, so most lanes have nothing to clear.
    void Clear()
    {
        for (OpenRun& run : m_OpenRuns)
        {
            if (run.key != OpenRun::Closed)
                run = OpenRun{};
        }
        for (Lane& lane : m_Lanes)
        {
            if (IsUntouched(lane))
            {
                CountUse(lane);
                continue;
            }
            for (const auto& [destroy, value] : lane.destructors)
                destroy(value);
            Empty(lane);
            lane.lastList = nullptr;
            lane.lastCount = 0;
            lane.nextPlaceholder = 0;
            lane.placeholderEnd = 0;
            lane.isOrdered = true;
        }
        m_PlaceholderCount = 0;
    }

    std::array<Lane, Parallel::MaxThreads> m_Lanes;
    std::array<OpenRun, Parallel::MaxThreads> m_OpenRuns;
    std::atomic<std::uint32_t> m_Generation = Released;
    bool m_IsWaiting = true; ///< Released, and free for a use; under the pool's lock.
    bool m_IsKept = false;   ///< Held by a keeper, for which it waits once released; under the pool's lock.
    std::vector<const Command*> m_Sorted;
    std::vector<const Command*> m_Merged;
    std::vector<std::size_t> m_LaneEnds; ///< Where the commands of each used lane end in `m_Sorted`.
    std::vector<Entity> m_Created;       ///< By placeholder; the first `m_CreatedCount` are this playback's.
    std::size_t m_CreatedCount = 0;
    std::vector<ValueBlocks> m_RunBlocks;
    std::vector<void*> m_Addresses;
    std::vector<Entity> m_RunEntities;
    alignas(CacheLine) std::atomic<std::int32_t> m_PlaceholderCount = 0;
};

CommandKeeper::CommandKeeper() = default;

CommandKeeper::~CommandKeeper()
{
    Recording::Forget(*this);
}

CommandRecorder::CommandRecorder()
    : m_Recording(Recording::Acquire(nullptr)), m_OpenRuns(m_Recording->OpenRuns()),
      m_Generation(m_Recording->Generation()), m_Stamp(std::uint64_t{m_Generation} << 32)
{
}

CommandRecorder::CommandRecorder(CommandKeeper& keeper)
    : m_Recording(Recording::Acquire(&keeper)), m_OpenRuns(m_Recording->OpenRuns()),
      m_Generation(m_Recording->Generation()), m_Stamp(std::uint64_t{m_Generation} << 32)
{
}

bool CommandRecorder::IsCreated() const
{
    return m_Recording && m_Recording->Generation() == m_Generation;
}

Recording& CommandRecorder::Open() const
{
    if (!IsCreated())
        throw std::logic_error("The command buffer has already been played back or released.");
    return *m_Recording;
}

Entity CommandRecorder::RecordCreate(int sortKey, ComponentTypeSpan types, void* const* values) const
{
    return Open().AddCreate(sortKey, types, values);
}

Entity CommandRecorder::RecordCreateInPlace(int sortKey, ComponentTypeSpan types, std::uintptr_t key,
                                            std::byte*& block, std::size_t& scale) const
{
    return Open().AddCreateInPlace(sortKey, types, key, block, scale);
}

void CommandRecorder::RecordDestroyAnew(int sortKey, Entity entity) const
{
    Open().AddDestroy(sortKey, entity);
}

void CommandRecorder::RecordSwitchAnew(int sortKey, Operation operation, Entity entity, ComponentType type,
                                       std::uintptr_t key) const
{
    Open().AddSwitch(sortKey, operation, entity, type, key);
}

void CommandRecorder::KeepDestructorsOfLastCreate() const
{
    m_Recording->KeepDestructorsOfLast();
}

void CommandRecorder::DropLastCreate() const
{
    m_Recording->DropLast();
}

Entity CommandRecorder::RecordInstantiate(int sortKey, Entity original) const
{
    return Open().AddInstantiate(sortKey, original);
}

void CommandRecorder::Record(int sortKey, Operation operation, Entity entity, ComponentTypeSpan types) const
{
    Open().Add(sortKey, operation, entity, types, nullptr);
}

void CommandRecorder::Record(int sortKey, Operation operation, Entity entity, ComponentType type,
                             void* value) const
{
    Open().AddValue(sortKey, operation, entity, type, value);
}

void CommandRecorder::RecordAppends(int sortKey, Entity entity, ComponentType type, const void* elements,
                                    std::size_t count, std::size_t stride) const
{
    Recording& recording = Open();
    if (count > 0)
        recording.AddAppends(sortKey, entity, type, elements, count, stride);
}

bool CommandBuffer::IsEmpty() const
{
    return !IsCreated() || m_Recording->IsEmpty();
}

void CommandBuffer::Playback(EntityManager& entities, std::span<Entity> placeholders) const
{
    entities.RequireNoLoop();
    Recording& recording = Open();
    try
    {
        recording.Play(entities, placeholders);
    }
    catch (...)
    {
        Release();
        throw;
    }
    Release();
}

void CommandBuffer::Release() const
{
    if (IsCreated())
        Recording::Release(m_Recording);
}

void CommandBuffer::RecordForAll(Operation operation, const EntityQuery& query, ComponentTypeSpan types) const
{
    Recording& recording = Open();
    if (operation == Operation::Destroy)
    {
        return query.ForEachRun([&](const QueryRun& run) {
            recording.AddDestructions(
                Last, {run.archetype->Entities() + run.firstRow, static_cast<std::size_t>(run.count)});
        });
    }
    if (operation == Operation::Enable || operation == Operation::Disable)
    {
        return query.ForEachRun([&](const QueryRun& run) {
            recording.AddSwitches(
                Last, operation, types[0],
                {run.archetype->Entities() + run.firstRow, static_cast<std::size_t>(run.count)});
        });
    }
    query.ForEach([&](Entity entity) { recording.Add(Last, operation, entity, types, nullptr); });
}

} // namespace Orvane::Engine
