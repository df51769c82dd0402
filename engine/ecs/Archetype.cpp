/*
 * Stores the entities of one set of component types as parallel columns, where a row index means
 * the same entity in each column. Archetype decides which rows come and go, and Column builds,
 * moves, copies and destroys the values, taking a byte-copy path when the type has no move
 * constructor of its own. Space is made first, then values are constructed in raw memory. Growth
 * replaces every column's buffer and publishes the new addresses in ColumnBases, and removal fills
 * gaps with rows from the end, so row indices and value addresses do not last.
 */
#include "engine/ecs/Archetype.h"

#include <algorithm>
#include <cstring>

namespace Orvane::Engine
{

namespace
{

/// The most bytes of a column's new rows that are filled before the filled ones are copied on: well within
/// the nearest cache.
constexpr std::size_t mc_FillBlockBytes = std::size_t{16} * 1024;

/// Calls `copy(size)` with the size as a constant if it is a common one, so that copies of values whose bytes
/// can simply be copied stay inline.
template <class Copy>
void WithSize(std::size_t size, Copy copy)
{
    // The constant converts to std::size_t, so one generic lambda serves both cases. A size of 12
    // becomes a copy of fixed length, while 20 falls to the default and is copied with a run-time
    // length.
    switch (size)
    {
    case 4:
        return copy(std::integral_constant<std::size_t, 4>{});
    case 8:
        return copy(std::integral_constant<std::size_t, 8>{});
    case 12:
        return copy(std::integral_constant<std::size_t, 12>{});
    case 16:
        return copy(std::integral_constant<std::size_t, 16>{});
    case 24:
        return copy(std::integral_constant<std::size_t, 24>{});
    case 32:
        return copy(std::integral_constant<std::size_t, 32>{});
    case 48:
        return copy(std::integral_constant<std::size_t, 48>{});
    case 64:
        return copy(std::integral_constant<std::size_t, 64>{});
    default:
        return copy(size);
    }
}

/// Copies a value of any length without calling the C library for the short ones: two copies of a fixed
/// length that meet or overlap in the middle cover every length between it and twice it.
[[gnu::always_inline]] inline void CopyValue(void* place, const void* source, std::size_t size)
{
    auto* const to = static_cast<std::byte*>(place);
    const auto* const from = static_cast<const std::byte*>(source);
    // For 13 bytes the half is 8: the first copy covers bytes 0 to 7 and the second 5 to 12, so
    // bytes 5 to 7 are written twice with the same content. The size must be at least the half, or
    // the second copy would start before the value.
    const auto halves = [&](auto half) {
        std::memcpy(to, from, half);
        std::memcpy(to + size - half, from + size - half, half);
    };
    if (size >= 16)
    {
        if (size <= 32)
            return halves(std::integral_constant<std::size_t, 16>{});
        if (size <= 64)
            return halves(std::integral_constant<std::size_t, 32>{});
        return void(std::memcpy(to, from, size));
    }
    if (size >= 8)
        return halves(std::integral_constant<std::size_t, 8>{});
    if (size >= 4)
        return halves(std::integral_constant<std::size_t, 4>{});
    // At most three bytes are left here, and a tag of size zero copies nothing.
    for (std::size_t i = 0; i < size; ++i)
        to[i] = from[i];
}

} // namespace

// The size and the move and destroy functions are kept in the column so that work on single rows
// need not look up the type again. There is no buffer until Reallocate makes one, and the deleter
// carries the alignment because aligned memory must be freed with the alignment it was allocated
// with.
Column::Column(ComponentType type)
    : m_Type(type), m_Size(type.Info().value.size), m_Enableable(type.Is(ComponentKind::Enableable)),
      m_MoveConstruct(type.Info().value.moveConstruct), m_Destroy(type.Info().value.destroy),
      m_Values(nullptr, FreeAligned{std::align_val_t{type.Info().value.alignment}})
{
}

// The place must be raw memory, as whatever it holds is overwritten without being destroyed. The
// source is not destroyed either: a type with a destructor still needs it run on the moved-from
// value, which is left to the caller.
[[gnu::always_inline]] inline void Column::MoveValue(void* place, void* source) const
{
    if (m_MoveConstruct)
        m_MoveConstruct(place, source);
    else
        CopyValue(place, source, m_Size);
}

[[gnu::always_inline]] inline void Column::Destroy(std::size_t row)
{
    if (m_Destroy)
        m_Destroy(At(row));
}

// Moves the first `rows` values into a new buffer of `capacity` rows. Addresses taken from this
// column before the call are dead afterwards.
void Column::Reallocate(std::size_t rows, std::size_t capacity)
{
    // The extra word covers capacities that are not a multiple of RowsPerWord. Existing switches
    // are kept, and new words have all bits set, which stands for enabled.
    if (m_Enableable)
        m_Switches.resize(capacity / RowsPerWord + 1, ~0ull);

    // Tags get a byte too, so that the address of a value is never null.
    auto* const values = static_cast<std::byte*>(operator new(std::max<std::size_t>(capacity * m_Size, 1),
                                                              m_Values.get_deleter().alignment));
    // Each old value is destroyed right after its move, because freeing the old buffer below runs
    // no destructors. The byte path is skipped for zero rows, as the first allocation has no old
    // buffer to read from.
    if (const auto moveConstruct = m_Type.Info().value.moveConstruct)
    {
        for (std::size_t row = 0; row < rows; ++row)
        {
            moveConstruct(values + row * m_Size, At(row));
            Destroy(row);
        }
    }
    else if (rows > 0)
    {
        std::memcpy(values, m_Values.get(), rows * m_Size);
    }
    m_Values.reset(values);
}

void Column::Construct(std::size_t row)
{
    if (m_Size > 0)
        m_Type.Info().value.construct(At(row));
    // The switch may still hold the state of a removed row that used this index, so it is set
    // anew.
    SetEnabled(row, true);
}

// Moves `count` values that lie `stride` bytes apart into consecutive rows whose memory is still
// raw. The sources are not destroyed here, so the owner of that memory remains responsible for any
// moved-from values.
void Column::MoveIn(std::size_t firstRow, std::byte* first, std::size_t stride, std::size_t count)
{
    if (const auto moveConstruct = m_Type.Info().value.moveConstruct)
    {
        for (std::size_t i = 0; i < count; ++i)
            moveConstruct(At(firstRow + i), first + i * stride);
    }
    else if (m_Size > 0 && stride == m_Size && count > 0)
    {
        std::memcpy(At(firstRow), first, count * m_Size);
    }
    else if (m_Size > 0)
    {
        // The values are spread out at the source but packed in the column: with size 12 and
        // stride 32, value 3 is read at byte 96 and written at byte 36 from the first row.
        WithSize(m_Size, [&](auto size) {
            std::byte* const values = m_Values.get() + firstRow * size;
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(values + i * size, first + i * stride, size);
        });
    }

    for (std::size_t i = 0; m_Enableable && i < count; ++i)
        SetEnabled(firstRow + i, true);
}

// Closes the gap with the last row instead of shifting the rest. Removing row 2 of five moves row
// 4 into it, so the order of rows is not kept. The old value is destroyed first, since the move
// constructs into raw memory.
[[gnu::always_inline]] inline void Column::RemoveRow(std::size_t row, std::size_t last)
{
    Destroy(row);
    if (row == last)
        return;
    MoveValue(At(row), At(last));
    Destroy(last);
    if (m_Enableable)
        SetEnabled(row, IsEnabled(last));
}

// Removes many rows in one pass over the column. Each removed row must be listed once, or its
// value would be destroyed twice, and each move must take a surviving value into a row that was
// just vacated. With six rows, removing 1 and 4 destroys both and moves 5 to 1, which leaves rows
// 0 to 3.
void Column::RemoveRows(std::span<const std::uint32_t> rows, std::span<const RowMove> moves)
{
    const ValueOperations& value = m_Type.Info().value;
    if (value.destroy)
    {
        for (const std::uint32_t row : rows)
            Destroy(row);
    }

    if (value.moveConstruct)
    {
        for (const RowMove move : moves)
        {
            value.moveConstruct(At(move.to), At(move.from));
            Destroy(move.from);
        }
    }
    else if (m_Size > 0)
    {
        WithSize(m_Size, [&](auto size) {
            std::byte* const values = m_Values.get();
            for (const RowMove move : moves)
                std::memcpy(values + move.to * size, values + move.from * size, size);
        });
    }

    // Switches are read after all values have moved, so no move may read from a row that an
    // earlier move has filled.
    for (std::size_t i = 0; m_Enableable && i < moves.size(); ++i)
        SetEnabled(moves[i].to, IsEnabled(moves[i].from));
}

[[gnu::always_inline]] inline void Column::CopySwitch(const Column& source, std::size_t sourceRow,
                                                      std::size_t row)
{
    if (m_Enableable)
        SetEnabled(row, source.IsEnabled(sourceRow));
}

// The source row stays in place with a moved-from value, and it is up to the caller to remove it
// from the source.
[[gnu::always_inline]] inline void Column::MoveFrom(Column& source, std::size_t sourceRow, std::size_t row)
{
    MoveValue(At(row), source.At(sourceRow));
    CopySwitch(source, sourceRow, row);
}

// Gathers scattered source rows into consecutive rows here: source rows 3, 7 and 8 land in
// firstRow, firstRow + 1 and firstRow + 2. As with MoveFrom, nothing is destroyed in the source.
void Column::MoveRowsFrom(Column& source, std::span<const std::uint32_t> sourceRows, std::size_t firstRow)
{
    if (m_MoveConstruct)
    {
        for (std::size_t i = 0; i < sourceRows.size(); ++i)
            m_MoveConstruct(At(firstRow + i), source.At(sourceRows[i]));
    }
    else if (m_Size > 0)
    {
        WithSize(m_Size, [&](auto size) {
            std::byte* const values = m_Values.get() + firstRow * size;
            const std::byte* const from = source.m_Values.get();
            for (std::size_t i = 0; i < sourceRows.size(); ++i)
                CopyValue(values + i * size, from + sourceRows[i] * size, size);
        });
    }

    for (std::size_t i = 0; m_Enableable && i < sourceRows.size(); ++i)
        SetEnabled(firstRow + i, source.IsEnabled(sourceRows[i]));
}

/// Rows already made are destroyed again if one fails.
void Column::FillCopies(std::size_t firstRow, const void* original, bool enabled, std::size_t count)
{
    const ValueOperations& value = m_Type.Info().value;
    // A value that moves as bytes and needs no destructor owns nothing, so a copy of its bytes is a copy of
    // it, though its type may write its copies out by hand.
    const bool bytes = !value.moveConstruct && !value.destroy;
    if (m_Size > 0 && !bytes)
    {
        // Counts finished rows only. If the third copy throws, it is 2, so the two rows before it
        // are destroyed and the failed one, which never came to life, is not.
        std::size_t made = 0;
        try
        {
            for (; made < count; ++made)
            {
                if (original)
                    value.Copy(At(firstRow + made), original);
                else
                    value.construct(At(firstRow + made));
            }
        }
        catch (...)
        {
            while (made > 0)
                Destroy(firstRow + --made);
            throw;
        }
    }
    else if (m_Size > 0 && count > 0)
    {
        // The first row is made, the default one too. A value of zero bytes then fills the rest without a
        // read; otherwise the rows made so far are copied in one go until they fill a block that stays in the
        // nearest cache, and that block is copied until all are there, so that no copy reads back what it
        // wrote out to memory.
        std::byte* const first = static_cast<std::byte*>(At(firstRow));
        if (original)
            std::memcpy(first, original, m_Size);
        else
            value.construct(first);
        if (std::all_of(first, first + m_Size, [](std::byte b) { return b == std::byte{0}; }))
            std::memset(first + m_Size, 0, (count - 1) * m_Size);
        else
        {
            // With 12-byte values a block holds 16384 / 12 = 1365 rows, or `count` if that is
            // less. Values larger than the block size would give zero, so at least one row is
            // used. The clamp needs a count of at least 1, which the branch condition ensures.
            const std::size_t block = std::clamp<std::size_t>(mc_FillBlockBytes / m_Size, 1, count);
            // The finished part doubles each time, and the minimum trims the last step. A block of
            // 5 rows copies 1, then 2, then 1 row after the first.
            for (std::size_t made = 1; made < block; made *= 2)
                std::memcpy(first + made * m_Size, first, std::min(made, block - made) * m_Size);
            // Whole blocks follow, with the last one cut short: 12 rows in blocks of 5 copy 5 rows
            // at row 5 and 2 rows at row 10.
            for (std::size_t made = block; made < count; made += block)
                std::memcpy(first + made * m_Size, first, std::min(block, count - made) * m_Size);
        }
    }

    for (std::size_t i = 0; m_Enableable && i < count; ++i)
        SetEnabled(firstRow + i, enabled);
}

// Sets only the switches of rows whose values are left unmade, so that they start enabled like
// constructed ones.
void Column::SwitchOn(std::size_t firstRow, std::size_t count)
{
    for (std::size_t i = 0; m_Enableable && i < count; ++i)
        SetEnabled(firstRow + i, true);
}

// Records where an archetype's column of a type begins, in a table per type indexed by archetype.
// Both levels grow on demand, and archetypes skipped by that growth hold null. It has to be called
// whenever a column's buffer is replaced, or readers would follow an address that has been freed.
void ColumnBases::Publish(std::uint32_t typeID, std::uint32_t archetype, std::byte* base)
{
    if (typeID >= m_ByType.size())
        m_ByType.resize(typeID + 1);
    std::vector<std::byte*>& table = m_ByType[typeID];
    if (archetype >= table.size())
        table.resize(archetype + 1, nullptr);
    table[archetype] = base;
}

// The lookup by ID is sized from the last type, so the types must come sorted by ascending ID: IDs
// 2, 5 and 9 give ten slots, seven of them null. The slots point into m_Columns, which therefore
// must not gain or lose elements later.
Archetype::Archetype(std::uint32_t index, ComponentTypes types, ColumnBases& bases, std::uint64_t& rowChanges)
    : m_Index(index), m_Types(std::move(types)), m_Entities(rowChanges),
      m_Columns(m_Types.begin(), m_Types.end()), m_ColumnsByID(m_Types.empty() ? 0 : m_Types.back().ID() + 1),
      m_Bases(&bases)
{
    for (Column& column : m_Columns)
    {
        m_ColumnsByID[column.Type().ID()] = &column;
        m_CleanupTypeCount += column.Type().Is(ComponentKind::Cleanup);
        m_HasDestructors |= column.Type().Info().value.destroy != nullptr;
        m_Bases->Publish(column.Type().ID(), m_Index, nullptr);
    }
}

Archetype::~Archetype()
{
    // Rows go from the end, so each removal only destroys values and never moves one into a gap.
    while (Size() > 0)
        RemoveRow(Size() - 1);
}

void Archetype::Reserve(std::size_t rows)
{
    if (rows > m_Entities.capacity())
        Grow(GrownCapacity(rows));
}

// Moves all columns to larger buffers without changing the number of rows.
void Archetype::Grow(std::size_t capacity)
{
    m_Entities.CountChange();
    // The entity list grows first, because the columns take their capacity from what it really
    // got, which may exceed the request. AddUnconstructedRow checks only that one capacity for all
    // columns.
    m_Entities.reserve(capacity);
    for (Column& column : m_Columns)
    {
        column.Reallocate(Size(), m_Entities.capacity());
        m_Bases->Publish(column.Type().ID(), m_Index, column.m_Values.get());
    }
}

// The row counts as present at once, but its values are raw memory. The caller must construct one
// in each column before anything reads, moves or removes the row.
std::uint32_t Archetype::AddUnconstructedRow(Entity entity)
{
    const std::size_t row = Size();
    if (row == m_Entities.capacity())
        Grow(GrownCapacity(row));
    m_Entities.push_back(entity);
    return static_cast<std::uint32_t>(row);
}

void Archetype::AppendEntities(std::span<const Entity> entities)
{
    m_Entities.append(entities);
}

std::uint32_t Archetype::AddRow(Entity entity)
{
    const std::uint32_t row = AddUnconstructedRow(entity);
    for (Column& column : m_Columns)
        column.Construct(row);
    return row;
}

// Takes one pointer per type, in the order of `allTypes`. The types must cover all columns of this
// archetype, since a column left out would keep raw memory in the new row. The originals are left
// moved-from and are not destroyed here.
std::uint32_t Archetype::AddRow(Entity entity, ComponentTypeSpan allTypes, void* const* movedValues)
{
    const std::uint32_t row = AddUnconstructedRow(entity);
    for (const ComponentType type : allTypes)
    {
        Column& column = *Find(type);
        column.MoveValue(column.At(row), *movedValues++);
        if (column.m_Enableable)
            column.SetEnabled(row, true);
    }
    return row;
}

// Moves in values that lie in runs of blocks, with `offsets[i]` locating type i within one row's
// worth of values. The counts of the runs must add up to the number of entities, since the
// entities are appended up front and each run fills the rows after the one before.
std::uint32_t Archetype::AddRows(std::span<const Entity> entities, ComponentTypeSpan allTypes,
                                 const std::uint32_t* offsets, std::span<const ValueBlocks> blocks)
{
    const std::size_t first = Size();
    Reserve(first + entities.size());
    AppendEntities(entities);

    // Column by column within short stretches of rows, so that the values of a stretch are read from memory
    // only once.
    constexpr std::size_t Stretch = 64;
    std::size_t row = first;
    for (const ValueBlocks& run : blocks)
    {
        // Such a run is laid out by column: with columnRows 100 and an offset of 8, that type's
        // values start at byte 800 and lie packed. In the other layout, each row's values lie
        // together and rows are `stride` bytes apart.
        if (run.columnRows > 0)
        {
            for (std::size_t i = 0; i < allTypes.size(); ++i)
            {
                Column& column = *Find(allTypes[i]);
                column.MoveIn(row, run.first + offsets[i] * run.columnRows, column.m_Size, run.count);
            }
            row += run.count;
            continue;
        }
        // A run of 150 rows is handled in stretches of 64, 64 and 22.
        for (std::size_t done = 0; done < run.count; done += Stretch)
        {
            const std::size_t count = std::min(Stretch, run.count - done);
            std::byte* const block = run.first + done * run.stride;
            for (std::size_t i = 0; i < allTypes.size(); ++i)
                Find(allTypes[i])->MoveIn(row + done, block + offsets[i], run.stride, count);
        }
        row += run.count;
    }
    return static_cast<std::uint32_t>(first);
}

// Copies the components that both archetypes have, along with their switches, and gives default
// values to those the source lacks. The original's address is taken only after the row is added,
// so it stays right when the source is this archetype and adding the row moved its buffers.
std::uint32_t Archetype::AddCopiedRow(Entity entity, const Archetype& source, std::size_t sourceRow)
{
    const std::uint32_t row = AddUnconstructedRow(entity);
    for (Column& column : m_Columns)
    {
        if (const Column* const original = source.Find(column.Type()))
        {
            column.Type().Info().value.Copy(column.At(row), original->At(sourceRow));
            column.CopySwitch(*original, sourceRow, row);
        }
        else
        {
            column.Construct(row);
        }
    }
    return row;
}

std::uint32_t Archetype::AddCopiedRows(std::span<const Entity> entities, const Archetype& source,
                                       std::size_t sourceRow)
{
    const std::size_t first = Size();
    Reserve(first + entities.size());
    FillRows(first, entities.size(), [&](Column& column) {
        const Column* const original = source.Find(column.Type());
        column.FillCopies(first, original ? original->At(sourceRow) : nullptr,
                          !original || original->IsEnabled(sourceRow), entities.size());
    });
    // The entities come last, so Size() does not include the new rows until all columns are
    // filled, and an exception from a fill leaves it unchanged.
    AppendEntities(entities);
    return static_cast<std::uint32_t>(first);
}

// Here the originals are given by address, and types in neither list get their default. The
// addresses must not point into this archetype's own columns, because Reserve may replace those
// buffers before the values are read.
std::uint32_t Archetype::AddCopiedRows(std::span<const Entity> entities, ComponentTypeSpan copiedTypes,
                                       const void* const* values, ComponentTypeSpan unmadeTypes)
{
    // Per column: the value to copy, null for the default, or the column itself for a value left unmade.
    std::vector<const void*> byColumn(m_Columns.size(), nullptr);
    // The distance from the first column is the index, so the type must be one of this
    // archetype's.
    const auto indexOf = [&](ComponentType type) {
        return static_cast<std::size_t>(Find(type) - m_Columns.data());
    };
    for (std::size_t i = 0; i < copiedTypes.size(); ++i)
        byColumn[indexOf(copiedTypes[i])] = values[i];
    // The column's own address serves as the marker, as it cannot be the address of a value to
    // copy. A type given in both lists ends up unmade, because this loop runs second.
    for (const ComponentType type : unmadeTypes)
        byColumn[indexOf(type)] = Find(type);
    const std::size_t first = Size();
    Reserve(first + entities.size());
    FillRows(first, entities.size(), [&](Column& column) {
        const void* const original = byColumn[static_cast<std::size_t>(&column - m_Columns.data())];
        if (original == &column)
            column.SwitchOn(first, entities.size());
        else
            column.FillCopies(first, original, true, entities.size());
    });
    AppendEntities(entities);
    return static_cast<std::uint32_t>(first);
}

void Archetype::FillRows(std::size_t first, std::size_t count, FunctionRef<void(Column&)> fill)
{
    std::size_t filled = 0;
    try
    {
        for (; filled < m_Columns.size(); ++filled)
            fill(m_Columns[filled]);
    }
    catch (...)
    {
        // `filled` is the index of the column whose fill threw. If that is the third, it is 2, and
        // the loop visits columns 1 and 0. FillCopies has by then undone its own rows in the
        // failed column.
        while (filled > 0)
        {
            Column& column = m_Columns[--filled];
            for (std::size_t i = 0; i < count; ++i)
                column.Destroy(first + i);
        }
        throw;
    }
}

// Moves what both archetypes have and default-constructs what only this one has. Components found
// only in the source are not touched, and the source row itself stays until the caller removes it.
std::uint32_t Archetype::AddMovedRow(Entity entity, Archetype& source, std::size_t sourceRow)
{
    Column* const* original = ColumnsIn(source);
    const std::uint32_t row = AddUnconstructedRow(entity);
    for (Column& column : m_Columns)
    {
        // The list from ColumnsIn runs parallel to m_Columns, so the pointer must advance once per
        // column, even where the entry is null.
        if (Column* const from = *original++)
            column.MoveFrom(*from, sourceRow, row);
        else
            column.Construct(row);
    }
    return row;
}

// `entities` and `sourceRows` must have the same length and order: moved columns are filled by the
// count of source rows, the others by the count of entities.
std::uint32_t Archetype::AddMovedRows(std::span<const Entity> entities, Archetype& source,
                                      std::span<const std::uint32_t> sourceRows)
{
    Column* const* original = ColumnsIn(source);
    const std::size_t first = Size();
    Reserve(first + entities.size());
    AppendEntities(entities);
    for (Column& column : m_Columns)
    {
        if (Column* const from = *original++)
        {
            column.MoveRowsFrom(*from, sourceRows, first);
            continue;
        }
        for (std::size_t i = 0; i < entities.size(); ++i)
            column.Construct(first + i);
    }
    return static_cast<std::uint32_t>(first);
}

// Finds for each column here its counterpart in the source, null where there is none, and
// remembers the list so that repeated moves between the same two archetypes skip the lookups.
// Entries are recognised by the source's address and hold pointers to its columns, so a source
// must stay alive and in place as long as they are used.
Column* const* Archetype::ColumnsIn(Archetype& source)
{
    if (m_LastSource < m_SourceColumns.size() && m_SourceColumns[m_LastSource].source == &source)
        return m_SourceColumns[m_LastSource].columns.data();
    // A search without a match ends with m_LastSource equal to the old size, which is the index of
    // the entry appended next. The following call for that source then succeeds at the first
    // check.
    for (m_LastSource = 0; m_LastSource < m_SourceColumns.size(); ++m_LastSource)
    {
        if (m_SourceColumns[m_LastSource].source == &source)
            return m_SourceColumns[m_LastSource].columns.data();
    }
    SourceColumns& made = m_SourceColumns.emplace_back(&source, std::vector<Column*>());
    for (const Column& column : m_Columns)
        made.columns.push_back(source.Find(column.Type()));
    return made.columns.data();
}

// The row must exist: in an empty archetype Size() - 1 would wrap round to a huge index.
Entity Archetype::RemoveRow(std::size_t row)
{
    const std::size_t last = Size() - 1;
    for (Column& column : m_Columns)
        column.RemoveRow(row, last);
    return DetachRow(row);
}

void Archetype::RemoveDetachedValues(std::span<const std::uint32_t> rows, std::span<const RowMove> moves)
{
    for (Column& column : m_Columns)
        column.RemoveRows(rows, moves);
}

// Searches the known differences one by one. For a new type it adds a null entry and returns a
// reference to it, so the caller has to check for null and can store the archetype through that
// reference.
Archetype*& Archetype::Neighbour(ComponentType type)
{
    for (auto& [difference, neighbour] : m_Neighbours)
    {
        if (difference == type)
            return neighbour;
    }
    return m_Neighbours.emplace_back(type, nullptr).second;
}

} // namespace Orvane::Engine
