#pragma once

#include "engine/ecs/ComponentType.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Orvane::Engine
{

/// Room for `needed` items and an eighth more: storage stays tight, and a steady world stops growing.
constexpr std::size_t GrownCapacity(std::size_t needed)
{
    return needed + needed / 8 + 8;
}

/// The values of new rows, one block for each row at `first + i * stride`, each type at its own offset in the
/// block. Or, where `columnRows` is set, the values of each type together, from `first + offset * columnRows`
/// on, room for that many rows.
struct ValueBlocks
{
    std::byte* first;
    std::size_t stride;
    std::size_t count;
    std::size_t columnRows = 0;
};

/// A value that moves from a row past the new end of an archetype into a gap that a removal left.
struct RowMove
{
    std::uint32_t from;
    std::uint32_t to;
};

/// The values of one component type for all rows of an archetype, and their switches.
class Column
{
public:
    static constexpr std::size_t RowsPerWord = 64;

    explicit Column(ComponentType type);

    ComponentType Type() const { return m_Type; }
    void* At(std::size_t row) const { return m_Values.get() + row * m_Size; }

    /// Any thread may read and flip switches. A type that is not enableable is always on.
    bool IsEnabled(std::size_t row) const { return EnabledBits(row / RowsPerWord) >> row % RowsPerWord & 1; }
    void SetEnabled(std::size_t row, bool enabled)
    {
        // Only a change takes the locked write.
        if (m_Enableable && IsEnabled(row) != enabled)
        {
            const std::uint64_t bit = 1ull << row % RowsPerWord;
            const std::atomic_ref word(m_Switches[row / RowsPerWord]);
            if (enabled)
                word.fetch_or(bit, std::memory_order_relaxed);
            else
                word.fetch_and(~bit, std::memory_order_relaxed);
        }
    }

    /// Switches the rows of one word of switches whose bits are set in `rows`, as `SetEnabled` would each of
    /// them. `Alone` where no other thread flips switches of the column meanwhile (readers may look): then a
    /// plain write of the word.
    template <bool Alone>
    void SetEnabledInWord(std::size_t word, std::uint64_t rows, bool enabled)
    {
        if (!m_Enableable)
            return;
        const std::atomic_ref switches(m_Switches[word]);
        const std::uint64_t bits = switches.load(std::memory_order_relaxed);
        if constexpr (Alone)
        {
            switches.store(enabled ? bits | rows : bits & ~rows, std::memory_order_relaxed);
        }
        else if (enabled ? (bits & rows) != rows : (bits & rows) != 0)
        {
            // Only a change takes the locked write.
            if (enabled)
                switches.fetch_or(rows, std::memory_order_relaxed);
            else
                switches.fetch_and(~rows, std::memory_order_relaxed);
        }
    }

    /// The switches of 64 rows. The bits of rows past the end mean nothing.
    std::uint64_t EnabledBits(std::size_t word) const
    {
        return m_Enableable ? std::atomic_ref(m_Switches[word]).load(std::memory_order_relaxed) : ~0ull;
    }

    /// The words of `EnabledBits`, to be read atomically; null for a type that is not enableable.
    std::uint64_t* Switches() const { return m_Enableable ? m_Switches.data() : nullptr; }

private:
    friend class Archetype;

    struct FreeAligned
    {
        std::align_val_t alignment;
        void operator()(std::byte* memory) const { operator delete(memory, alignment); }
    };

    void Reallocate(std::size_t rows, std::size_t capacity);
    void Construct(std::size_t row);
    void MoveIn(std::size_t firstRow, std::byte* first, std::size_t stride, std::size_t count);
    void RemoveRow(std::size_t row, std::size_t last);
    void RemoveRows(std::span<const std::uint32_t> rows, std::span<const RowMove> moves);
    void MoveFrom(Column& source, std::size_t sourceRow, std::size_t row);
    void MoveRowsFrom(Column& source, std::span<const std::uint32_t> sourceRows, std::size_t firstRow);
    /// Makes `count` rows from `firstRow` on copies of `original`, or default values where it is null, each
    /// with the switch `enabled`.
    void FillCopies(std::size_t firstRow, const void* original, bool enabled, std::size_t count);
    void SwitchOn(std::size_t firstRow, std::size_t count);
    void CopySwitch(const Column& source, std::size_t sourceRow, std::size_t row);
    void Destroy(std::size_t row);

    /// Moves the value at `source` into the raw memory at `place`.
    void MoveValue(void* place, void* source) const;

    ComponentType m_Type;
    std::size_t m_Size;
    bool m_Enableable;
    // Those of the type's value, kept here so that moves of rows need not look them up.
    void (*m_MoveConstruct)(void* place, void* source);
    void (*m_Destroy)(void* value);
    std::unique_ptr<std::byte, FreeAligned> m_Values;
    mutable std::vector<std::uint64_t> m_Switches;
};

/// Where the values of each component type begin in each archetype, by type id and archetype index: the
/// short way from an entity's row to one of its values. Null where an archetype lacks the type. Archetypes
/// publish here when they (re)allocate their columns; readers on many threads may look at once.
class ColumnBases
{
public:
    /// The bases of one type, by archetype index; empty for a type that no archetype has had.
    std::span<std::byte* const> Of(std::uint32_t typeID) const
    {
        // Choosing the table rather than branching around its load lets loops keep it in registers.
        const std::vector<std::byte*>& table = typeID < m_ByType.size() ? m_ByType[typeID] : mc_None;
        return table;
    }

    void Publish(std::uint32_t typeID, std::uint32_t archetype, std::byte* base);

private:
    static inline const std::vector<std::byte*> mc_None;

    std::vector<std::vector<std::byte*>> m_ByType;
};

/// The entities of an archetype's rows, in order. Each change of their number counts up a tally that the
/// archetypes of one entity manager share, so that an answer that depends only on which archetypes have rows
/// can be kept for as long as the tally stays, and a tally of the archetype's own. A move of the archetype's
/// storage counts up both.
class RowEntities
{
public:
    explicit RowEntities(std::uint64_t& rowChanges) : m_RowChanges(&rowChanges) {}

    /// The archetype's own tally.
    std::uint64_t Changes() const { return m_Changes; }

    /// Counts up both tallies, as the archetype's storage moves.
    void CountChange()
    {
        ++m_Changes;
        ++*m_RowChanges;
    }

    std::size_t size() const { return m_Entities.size(); }
    std::size_t capacity() const { return m_Entities.capacity(); }
    const Entity* data() const { return m_Entities.data(); }
    auto end() const { return m_Entities.end(); }
    Entity back() const { return m_Entities.back(); }
    Entity operator[](std::size_t row) const { return m_Entities[row]; }
    Entity& operator[](std::size_t row) { return m_Entities[row]; }

    void reserve(std::size_t capacity) { m_Entities.reserve(capacity); }

    void push_back(Entity entity)
    {
        m_Entities.push_back(entity);
        CountChange();
    }

    /// Copies the entities in one block after the last row. They are plain bytes, but of a type that the
    /// library's insertion copies one at a time; the rows that the resizing adds are left for the copy.
    void append(std::span<const Entity> entities)
    {
        const std::size_t size = m_Entities.size();
        m_Entities.resize(size + entities.size());
        if (!entities.empty())
            std::memcpy(static_cast<void*>(m_Entities.data() + size), entities.data(), entities.size_bytes());
        CountChange();
    }

    void pop_back()
    {
        m_Entities.pop_back();
        CountChange();
    }

    void resize(std::size_t size)
    {
        m_Entities.resize(size);
        CountChange();
    }

private:
    /// Leaves the entities of new rows to the copy that follows, where a vector would zero each of them
    /// first.
    template <class T>
    struct AppendAllocator : std::allocator<T>
    {
        template <class U>
        void construct(U*) noexcept
        {
        }

        template <class U, class... Arguments>
        void construct(U* place, Arguments&&... arguments)
        {
            ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
        }
    };

    std::vector<Entity, AppendAllocator<Entity>> m_Entities;
    std::uint64_t* m_RowChanges;
    std::uint64_t m_Changes = 0;
};

/// The entities that have exactly one set of component types: a row for each, a column for each type.
/// Only the entity manager and queries deal with it.
class Archetype
{
public:
    /// `types` are sorted and distinct. The bases of the columns go to `bases`, and each change of the number
    /// of rows counts up `rowChanges`; both outlive the archetype.
    Archetype(std::uint32_t index, ComponentTypes types, ColumnBases& bases, std::uint64_t& rowChanges);
    ~Archetype();

    std::uint32_t Index() const { return m_Index; }
    const ComponentTypes& Types() const { return m_Types; }
    std::size_t Size() const { return m_Entities.size(); }
    const Entity* Entities() const { return m_Entities.data(); }

    /// Counts up whenever the archetype gains or loses rows or moves its storage: while it stays, each row
    /// holds the same entity, and each value lies where it lay.
    std::uint64_t Changes() const { return m_Entities.Changes(); }
    int CleanupTypeCount() const { return m_CleanupTypeCount; }
    bool HasDestructors() const { return m_HasDestructors; }

    Column* Find(ComponentType type) const
    {
        return type.ID() < m_ColumnsByID.size() ? m_ColumnsByID[type.ID()] : nullptr;
    }

    /// Makes room for this many rows in all, so that adding them moves nothing.
    void Reserve(std::size_t rows);

    /// Each of these appends a row. Columns that the source lacks get default values.
    std::uint32_t AddRow(Entity entity);
    std::uint32_t AddRow(Entity entity, ComponentTypeSpan allTypes, void* const* movedValues);

    /// Appends a row for each entity, and returns the first. The entities take the blocks in turn, and the
    /// value of `allTypes[t]` lies at `offsets[t]` in a block. The values are moved from.
    std::uint32_t AddRows(std::span<const Entity> entities, ComponentTypeSpan allTypes,
                          const std::uint32_t* offsets, std::span<const ValueBlocks> blocks);
    std::uint32_t AddCopiedRow(Entity entity, const Archetype& source, std::size_t sourceRow);

    /// Appends a row for each entity, each a copy of `sourceRow` of `source`, and returns the first. The
    /// source may be this archetype. If a copy fails, nothing is appended.
    std::uint32_t AddCopiedRows(std::span<const Entity> entities, const Archetype& source,
                                std::size_t sourceRow);

    /// Appends a row for each entity, each with a copy of `values[t]` of `copiedTypes[t]`, or its default
    /// value where that is null, switched on, and returns the first. The values of `unmadeTypes`, which with
    /// `copiedTypes` are all the archetype's types, are left unmade, but switched on. The values must lie
    /// outside the archetype, which may move its storage first. If a copy fails, nothing is appended.
    std::uint32_t AddCopiedRows(std::span<const Entity> entities, ComponentTypeSpan copiedTypes,
                                const void* const* values, ComponentTypeSpan unmadeTypes = {});
    std::uint32_t AddMovedRow(Entity entity, Archetype& source, std::size_t sourceRow);

    /// Appends a row for each entity, with the values moved from `sourceRows` of `source` in turn, one column
    /// at a time, and returns the first. The source rows are left to be detached and removed.
    std::uint32_t AddMovedRows(std::span<const Entity> entities, Archetype& source,
                               std::span<const std::uint32_t> sourceRows);

    /// Fills the gap with the last row, and returns the entity that was in the last row.
    Entity RemoveRow(std::size_t row);

    /// Removes many rows, one column at a time. `DetachRow` does to the entities what `RemoveRow` does and
    /// returns the same, but leaves the values. `RemoveDetachedValues` then destroys the values at `rows`
    /// and makes the moves. In between, only the entities are current.
    Entity DetachRow(std::size_t row)
    {
        const Entity moved = m_Entities.back();
        m_Entities[row] = moved;
        m_Entities.pop_back();
        return moved;
    }
    void RemoveDetachedValues(std::span<const std::uint32_t> rows, std::span<const RowMove> moves);

    /// Does to the entities what `DetachRow` does to `count` rows from `first` in turn: the last ones fill
    /// the gap, the very last first. Returns how many moved, which now lie from `first` on.
    std::size_t DetachRows(std::size_t first, std::size_t count)
    {
        const std::size_t size = Size();
        const std::size_t moved = std::min(count, size - first - count);
        for (std::size_t i = 0; i < moved; ++i)
            m_Entities[first + i] = m_Entities[size - 1 - i];
        m_Entities.resize(size - count);
        return moved;
    }

    /// The archetype that has, or lacks, `type` besides; null until somebody has noted it here.
    Archetype*& Neighbour(ComponentType type);

private:
    std::uint32_t AddUnconstructedRow(Entity entity);
    void AppendEntities(std::span<const Entity> entities);
    /// Calls `fill` for each column in turn; if one fails, destroys the `count` values from `first` on of the
    /// columns filled before it, and rethrows.
    void FillRows(std::size_t first, std::size_t count, FunctionRef<void(Column&)> fill);
    void Grow(std::size_t capacity);

    /// For each column, that of `source` with its type, or null: made once for each source.
    Column* const* ColumnsIn(Archetype& source);

    struct SourceColumns
    {
        const Archetype* source;
        std::vector<Column*> columns;
    };

    std::uint32_t m_Index;
    ComponentTypes m_Types;
    int m_CleanupTypeCount = 0;
    bool m_HasDestructors = false;
    RowEntities m_Entities;
    std::vector<Column> m_Columns;
    std::vector<Column*> m_ColumnsByID;
    std::vector<std::pair<ComponentType, Archetype*>> m_Neighbours;
    std::vector<SourceColumns> m_SourceColumns;
    std::size_t m_LastSource = 0;
    ColumnBases* m_Bases;
};

} // namespace Orvane::Engine
