#include "engine/ecs/EntityManager.h"

#include "engine/ecs/Query.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>

namespace Orvane::Engine
{

namespace
{

/// Marks an entity that was destroyed and waits for its cleanup components to be removed.
struct Lingering
{
    static constexpr auto Kind = ComponentKind::Cleanup;
};

bool Lingers(const Archetype& archetype)
{
    return archetype.CleanupTypeCount() > 0 && archetype.Find(ComponentType::Of<Lingering>());
}

bool IsCleanup(ComponentType type)
{
    return type.Is(ComponentKind::Cleanup);
}

} // namespace

/// The ways to find archetypes.
struct EntityManager::Catalog
{
    std::map<ComponentTypes, Archetype*> byTypes; ///< Under every spelling of a set that was asked for.
    std::vector<std::vector<const Archetype*>> byTypeID;
    std::deque<QueryMatches> queries;
    std::mutex queriesMutex;
    ComponentTypes lastAsked;
    Archetype* lastAnswer = nullptr;
    ComponentTypes scratch;
    std::vector<Entity> removalTop;
    std::vector<std::uint32_t> removedRows;
    std::vector<RowMove> removalMoves;
    std::vector<Entity> movedEntities;
    std::vector<std::uint32_t> movedRows;

    std::span<const Archetype* const> With(ComponentType type) const
    {
        if (type.ID() < byTypeID.size())
            return byTypeID[type.ID()];
        return {};
    }
};

// Slot 0 is never handed out, so that no entity of a world is the null entity.
EntityManager::EntityManager() : m_Records(1), m_Catalog(std::make_unique<Catalog>()) {}

EntityManager::~EntityManager() = default;

Entity EntityManager::Create(ComponentTypeSpan types)
{
    RequireNoLoop();
    Archetype& archetype = ArchetypeWith(types);
    const Entity entity = Allocate(archetype);
    m_Records[entity.index].row = archetype.AddRow(entity);
    return entity;
}

Entity EntityManager::CreateFromValues(ComponentTypeSpan types, void* const* values)
{
    RequireNoLoop();
    Archetype& archetype = ArchetypeWith(types);
    if (archetype.Types().size() != types.size())
        throw std::invalid_argument("An entity cannot be created with two values of one component.");

    const Entity entity = Allocate(archetype);
    m_Records[entity.index].row = archetype.AddRow(entity, types, values);
    return entity;
}

void EntityManager::CreateFromValues(ComponentTypeSpan types, const std::uint32_t* offsets,
                                     std::span<const ValueBlocks> blocks, std::span<Entity> created)
{
    RequireNoLoop();
    Archetype& archetype = ArchetypeWith(types);
    if (archetype.Types().size() != types.size())
        throw std::invalid_argument("An entity cannot be created with two values of one component.");

    archetype.Reserve(archetype.Size() + created.size());
    AllocateRows(archetype.Index(), static_cast<std::uint32_t>(archetype.Size()), created);
    archetype.AddRows(created, types, offsets, blocks);
}

void EntityManager::CreateInPlace(ComponentTypeSpan types, const void* const* values,
                                  std::span<Entity> created,
                                  FunctionRef<void(std::span<std::byte* const> columns)> fill,
                                  std::size_t unmade)
{
    RequireNoLoop();
    Archetype& archetype = ArchetypeWith(types);
    if (archetype.Types().size() != types.size())
        throw std::invalid_argument("An entity cannot be created with two values of one component.");
    const ComponentTypeSpan unmadeTypes = types.last(std::min(unmade, types.size()));
    if (std::ranges::any_of(unmadeTypes, [](ComponentType type) {
            return type.Info().value.moveConstruct || type.Info().value.destroy;
        }))
        throw std::invalid_argument(
            "Only values that move as bytes and need no destructor can be left unmade.");
    if (created.empty())
        return;

    const auto firstRow = static_cast<std::uint32_t>(archetype.Size());
    archetype.Reserve(firstRow + created.size());
    AllocateRows(archetype.Index(), firstRow, created);
    try
    {
        archetype.AddCopiedRows(created, types.first(types.size() - unmadeTypes.size()), values, unmadeTypes);
    }
    catch (...)
    {
        for (const Entity entity : created)
            Release(entity);
        throw;
    }

    std::vector<std::byte*> columns;
    columns.reserve(types.size());
    for (const ComponentType type : types)
        columns.push_back(static_cast<std::byte*>(archetype.Find(type)->At(firstRow)));
    // The filling counts as a loop, so that a structural change inside it throws.
    struct Filling
    {
        std::atomic<int>& loops;
        explicit Filling(std::atomic<int>& running) : loops(running) { ++loops; }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;
        ~Filling() { --loops; }
    };
    const Filling filling(m_RunningLoops);
    try
    {
        fill(columns);
    }
    catch (...)
    {
        // The values that the fill did not get to are made now, and those it made are made again.
        for (std::size_t index = types.size() - unmadeTypes.size(); index < types.size(); ++index)
        {
            const ValueOperations& value = types[index].Info().value;
            for (std::size_t row = 0; value.size > 0 && row < created.size(); ++row)
                value.construct(columns[index] + row * value.size);
        }
        throw;
    }
}

/// Hands out the slots as `Allocate` would one after another: free ones first, the latest freed first, then
/// new ones.
void EntityManager::AllocateRows(std::uint32_t archetype, std::uint32_t firstRow, std::span<Entity> created)
{
    const std::size_t count = created.size();
    const std::size_t reused = std::min(count, m_FreeCount);
    const std::uint32_t* const top = m_FreeSlots.data() + m_FreeCount;
    Record* const records = m_Records.data();
    std::size_t i = 0;
    for (; i < reused; ++i)
    {
        const std::uint32_t slot = top[-1 - static_cast<std::ptrdiff_t>(i)];
        Record& record = records[slot];
        const std::int32_t version = 1 - record.version;
        record = {
            .version = version, .archetype = archetype, .row = firstRow + static_cast<std::uint32_t>(i)};
        created[i] = {static_cast<std::int32_t>(slot), version};
    }
    m_FreeCount -= reused;

    if (i < count)
    {
        const std::size_t first = m_Records.size();
        const std::size_t size = first + count - i;
        if (size > m_Records.capacity())
            m_Records.reserve(GrownCapacity(size));
        m_Records.resize(size);
        for (std::size_t slot = first; i < count; ++i, ++slot)
        {
            m_Records[slot] = {
                .version = 1, .archetype = archetype, .row = firstRow + static_cast<std::uint32_t>(i)};
            created[i] = {static_cast<std::int32_t>(slot), 1};
        }
    }
    m_Count += static_cast<int>(count);
}

std::vector<Entity> EntityManager::Create(ComponentTypeSpan types, int count)
{
    std::vector<Entity> entities(std::max(count, 0));
    if (entities.empty())
        return entities;

    // Room for all at once, so that the storage is not moved again and again on the way.
    RequireNoLoop();
    Archetype& archetype = ArchetypeWith(types);
    archetype.Reserve(archetype.Size() + entities.size());
    const std::size_t freeSlots = m_FreeCount;
    if (entities.size() > freeSlots && m_Records.size() + entities.size() - freeSlots > m_Records.capacity())
        m_Records.reserve(GrownCapacity(m_Records.size() + entities.size() - freeSlots));

    for (Entity& entity : entities)
    {
        entity = Allocate(archetype);
        m_Records[entity.index].row = archetype.AddRow(entity);
    }
    return entities;
}

Entity EntityManager::Instantiate(Entity original)
{
    RequireNoLoop();
    const Archetype* const source = ArchetypeOf(original);
    if (!source || Lingers(*source))
        return {};

    Archetype& archetype = ArchetypeWhere(*source, [](ComponentType type) {
        return !type.Is(ComponentKind::Cleanup | ComponentKind::Uncopied);
    });
    const Entity entity = Allocate(archetype);
    m_Records[entity.index].row = archetype.AddCopiedRow(entity, *source, m_Records[original.index].row);
    return entity;
}

std::vector<Entity> EntityManager::Instantiate(Entity original, int count)
{
    RequireNoLoop();
    const Archetype* const source = ArchetypeOf(original);
    if (!source || Lingers(*source) || count <= 0)
        return {};

    // All copies at once: each column is filled from the one value, and the slots are handed out in the
    // order in which copies one by one would take them.
    Archetype& archetype = ArchetypeWhere(*source, [](ComponentType type) {
        return !type.Is(ComponentKind::Cleanup | ComponentKind::Uncopied);
    });
    const std::uint32_t sourceRow = m_Records[original.index].row;
    std::vector<Entity> entities(static_cast<std::size_t>(count));
    const auto firstRow = static_cast<std::uint32_t>(archetype.Size());
    archetype.Reserve(firstRow + entities.size());
    AllocateRows(archetype.Index(), firstRow, entities);
    try
    {
        archetype.AddCopiedRows(entities, *source, sourceRow);
    }
    catch (...)
    {
        for (const Entity entity : entities)
            Release(entity);
        throw;
    }
    return entities;
}

void EntityManager::Destroy(Entity entity)
{
    RequireNoLoop();
    const Archetype* const source = ArchetypeOf(entity);
    if (!source || Lingers(*source))
        return;

    if (source->CleanupTypeCount() == 0)
        Free(entity);
    else
        Move(entity, Toggle(ArchetypeWhere(*source, &IsCleanup), ComponentType::Of<Lingering>()));
}

void EntityManager::Destroy(std::span<const Entity> entities)
{
    if (!entities.empty())
        RequireNoLoop();
    for (std::size_t next = 0; next < entities.size();)
    {
        Archetype* const source = ArchetypeOf(entities[next]);
        if (!source || source->CleanupTypeCount() > 0)
        {
            Destroy(entities[next++]);
            continue;
        }

        if (next + 1 < entities.size() && FollowsIn(*source, entities[next], entities[next + 1]))
        {
            if (const std::size_t destroyed = DestroyRows(*source, entities.subspan(next)); destroyed > 0)
            {
                next += destroyed;
                continue;
            }
        }

        // Neighbours in one archetype leave together, stale entities among them being skipped as ever.
        std::size_t end = next + 1;
        for (; end < entities.size(); ++end)
        {
            const Record* const record = RecordOf(entities[end]);
            if (record && record->archetype != source->Index())
                break;
        }
        DestroyIn(*source, entities.subspan(next, end - next));
        next = end;
    }
}

/// Ends as destroying them one by one would, but moves each value at most once: the entities move first, and
/// the values then follow them. Of the values, only those in rows past the new end of the archetype move, and
/// each of them into the row where its entity ended up.
void EntityManager::DestroyIn(Archetype& archetype, std::span<const Entity> entities)
{
    const std::size_t size = archetype.Size();
    const std::size_t firstTop = size - std::min(size, entities.size());
    m_Catalog->removalTop.assign(archetype.Entities() + firstTop, archetype.Entities() + size);

    // An entity named twice is stale the second time.
    for (const Entity entity : entities)
    {
        if (const Record* const record = RecordOf(entity))
        {
            const Entity moved = archetype.DetachRow(record->row);
            m_Records[moved.index].row = record->row;
            Release(entity);
        }
    }
    RemoveDetachedRows(archetype, size);
}

/// After rows were detached from an archetype of `size` rows, whose last entities `removalTop` holds as they
/// were: moves the values of those that stayed into their rows, and destroys those of the others.
void EntityManager::RemoveDetachedRows(Archetype& archetype, std::size_t size)
{
    const std::vector<Entity>& top = m_Catalog->removalTop;
    std::vector<std::uint32_t>& rows = m_Catalog->removedRows;
    std::vector<RowMove>& moves = m_Catalog->removalMoves;
    const std::size_t firstTop = size - top.size();

    // Values without destructors need only move.
    const bool destroys = archetype.HasDestructors();
    rows.clear();
    moves.clear();
    for (auto row = static_cast<std::uint32_t>(archetype.Size()); row < size; ++row)
    {
        const Record* const record = RecordOf(top[row - firstTop]);
        if (record && record->archetype == archetype.Index())
        {
            moves.push_back({.from = row, .to = record->row});
            if (destroys)
                rows.push_back(record->row);
        }
        else if (destroys)
        {
            rows.push_back(row);
        }
    }
    archetype.RemoveDetachedValues(rows, moves);
}

/// Whether `second` lies in the row after that of `first`, in the archetype.
bool EntityManager::FollowsIn(const Archetype& archetype, Entity first, Entity second) const
{
    const Record* const record = RecordOf(second);
    return record && record->archetype == archetype.Index() && record->row == m_Records[first.index].row + 1;
}

/// Destroys the entities from the first on while they are those of the archetype's rows one after another, in
/// order, as a query or a run of creations leaves them, and returns how many. The entity of a row exists with
/// that row, so its record needs no reading, and no entity of the stretch is named twice. Only the rows past
/// them that fill their gap move, and the others are not looked at. An entity whose slot is to retire ends
/// the stretch too.
std::size_t EntityManager::DestroyRows(Archetype& archetype, std::span<const Entity> entities)
{
    const std::uint32_t firstRow = m_Records[entities.front().index].row;
    const Entity* const inRows = archetype.Entities() + firstRow;
    const Entity* const doomed = entities.data();
    std::size_t most = std::min(entities.size(), archetype.Size() - firstRow);
    // Entities are plain bytes, and the library compares a whole stretch of them far faster than a loop.
    if (std::memcmp(doomed, inRows, most * sizeof(Entity)) != 0)
        most = static_cast<std::size_t>(std::mismatch(doomed, doomed + most, inRows).first - doomed);

    Record* const records = m_Records.data();
    std::uint32_t* const freeSlots = RoomForFreeSlots(most);
    std::size_t count = 0;
    for (; count < most; ++count)
    {
        const Entity entity = doomed[count];
        if (entity.version == std::numeric_limits<std::int32_t>::max())
            break;
        records[entity.index].version = -entity.version;
        freeSlots[count] = static_cast<std::uint32_t>(entity.index);
    }
    m_FreeCount += count;
    m_Count -= static_cast<int>(count);
    if (count == 0)
        return 0;

    const std::size_t size = archetype.Size();
    const std::size_t moved = archetype.DetachRows(firstRow, count);
    std::vector<std::uint32_t>& rows = m_Catalog->removedRows;
    std::vector<RowMove>& moves = m_Catalog->removalMoves;
    rows.clear();
    moves.clear();
    if (archetype.HasDestructors())
    {
        for (std::size_t i = 0; i < count; ++i)
            rows.push_back(static_cast<std::uint32_t>(firstRow + i));
    }
    for (std::size_t i = 0; i < moved; ++i)
    {
        const auto row = static_cast<std::uint32_t>(firstRow + i);
        moves.push_back({.from = static_cast<std::uint32_t>(size - 1 - i), .to = row});
        m_Records[archetype.Entities()[row].index].row = row;
    }
    archetype.RemoveDetachedValues(rows, moves);
    return count;
}

void EntityManager::Destroy(const EntityQuery& query)
{
    Destroy(query.ToEntities());
}

void EntityManager::Clear()
{
    RequireNoLoop();
    for (const auto& archetype : m_Archetypes)
    {
        while (archetype->Size() > 0)
            Free(archetype->Entities()[archetype->Size() - 1]);
    }
}

ComponentTypeSpan EntityManager::TypesOn(Entity entity) const
{
    const Archetype* const archetype = ArchetypeOf(entity);
    return archetype ? archetype->Types() : ComponentTypeSpan{};
}

void EntityManager::Add(Entity entity, ComponentType type)
{
    Add(entity, {&type, 1});
}

void EntityManager::Add(Entity entity, ComponentTypeSpan types)
{
    RequireNoLoop();
    if (Archetype* const source = ArchetypeOf(entity))
        Move(entity, WithAdded(*source, types));
}

void EntityManager::Add(std::span<const Entity> entities, ComponentTypeSpan types)
{
    if (entities.empty())
        return;
    RequireNoLoop();
    Archetype* source = nullptr;
    Archetype* target = nullptr;
    for (std::size_t next = 0; next < entities.size();)
    {
        Archetype* const archetype = ArchetypeOf(entities[next]);
        if (archetype && archetype != source)
        {
            source = archetype;
            target = &WithAdded(*archetype, types);
        }
        if (!archetype || target == source)
            ++next;
        else
            next += MoveRows(*source, *target, entities.subspan(next));
    }
}

void EntityManager::Add(const EntityQuery& query, ComponentTypeSpan types)
{
    Add(query.ToEntities(), types);
}

/// Where an entity of `source` goes when `types` are added to it. A lingering entity takes only cleanup
/// components.
inline Archetype& EntityManager::WithAdded(Archetype& source, ComponentTypeSpan types)
{
    Archetype* target = &source;
    for (const ComponentType type : types)
    {
        if (!target->Find(type) && (IsCleanup(type) || !Lingers(*target)))
            target = &Toggle(*target, type);
    }
    return *target;
}

/// Moves the entities from the first on into `target` while each lies in `source`, and returns how many it
/// took: those that are stale or in the target already (named twice, say) are passed over as `Move` would.
/// Ends as moving them one by one would, but moves each value at most once: the entities leave the source
/// first, as `DestroyIn` has them do, then their values go to the target column by column, and the values of
/// the rows past the source's new end fill its gaps.
std::size_t EntityManager::MoveRows(Archetype& source, Archetype& target, std::span<const Entity> entities)
{
    std::vector<Entity>& moving = m_Catalog->movedEntities;
    std::vector<std::uint32_t>& sourceRows = m_Catalog->movedRows;
    moving.clear();
    sourceRows.clear();
    std::size_t taken = 0;
    for (; taken < entities.size(); ++taken)
    {
        const Entity entity = entities[taken];
        if (!RecordOf(entity))
            continue;
        Record& record = m_Records[entity.index];
        if (record.archetype == target.Index())
            continue;
        if (record.archetype != source.Index())
            break;
        moving.push_back(entity);
        sourceRows.push_back(record.row);
        record.archetype = target.Index();
    }
    try
    {
        target.Reserve(target.Size() + moving.size());
    }
    catch (...)
    {
        for (const Entity entity : moving)
            m_Records[entity.index].archetype = source.Index();
        throw;
    }

    const std::size_t size = source.Size();
    const std::size_t firstTop = size - std::min(size, moving.size());
    m_Catalog->removalTop.assign(source.Entities() + firstTop, source.Entities() + size);
    for (const Entity entity : moving)
    {
        const std::uint32_t row = m_Records[entity.index].row;
        m_Records[source.DetachRow(row).index].row = row;
    }

    const std::uint32_t firstRow = target.AddMovedRows(moving, source, sourceRows);
    for (std::size_t i = 0; i < moving.size(); ++i)
        m_Records[moving[i].index].row = firstRow + static_cast<std::uint32_t>(i);
    RemoveDetachedRows(source, size);
    return taken;
}

void EntityManager::Remove(Entity entity, ComponentType type)
{
    Remove(entity, {&type, 1});
}

void EntityManager::Remove(Entity entity, ComponentTypeSpan types)
{
    RequireNoLoop();
    Archetype* target = ArchetypeOf(entity);
    if (!target)
        return;

    const bool lingered = Lingers(*target);
    for (const ComponentType type : types)
    {
        if (target->Find(type))
            target = &Toggle(*target, type);
    }

    if (lingered && (!Lingers(*target) || target->CleanupTypeCount() == 1))
        Free(entity);
    else
        Move(entity, *target);
}

void EntityManager::Remove(const EntityQuery& query, ComponentTypeSpan types)
{
    for (const Entity entity : query.ToEntities())
        Remove(entity, types);
}

void* EntityManager::Get(Entity entity, ComponentType type) const
{
    void* const value = Find(entity, type);
    if (!value)
        ThrowMissing(entity, type);
    return value;
}

void EntityManager::ThrowMissing(Entity entity, ComponentType type)
{
    throw std::out_of_range(fmt::format("{} has no {}.", ToString(entity), type.Name()));
}

bool EntityManager::SetValue(Entity entity, ComponentType type, void* value)
{
    void* const target = Find(entity, type);
    if (target)
        type.Info().value.MoveAssign(target, value);
    return target != nullptr;
}

bool EntityManager::AppendValue(Entity entity, ComponentType type, void* element)
{
    void* const buffer = Find(entity, type);
    if (buffer)
        type.Info().append(buffer, element);
    return buffer != nullptr;
}

bool EntityManager::IsEnabled(Entity entity, ComponentType type) const
{
    const Archetype* const archetype = ArchetypeOf(entity);
    const Column* const column = archetype ? archetype->Find(type) : nullptr;
    return column && column->IsEnabled(m_Records[entity.index].row);
}

void EntityManager::SetEnabled(Entity entity, ComponentType type, bool enabled)
{
    const Record* const record = RecordOf(entity);
    if (Column* const column = record ? m_Archetypes[record->archetype]->Find(type) : nullptr)
        column->SetEnabled(record->row, enabled);
}

void EntityManager::SetEnabled(std::span<const Entity> entities, ComponentType type, bool enabled)
{
    SetEnabledOfAll<false>(entities, type, enabled, false);
}

void EntityManager::SetEnabled(const EntityQuery& query, ComponentType type, bool enabled)
{
    // The runs are all found before the first is visited, so the switches flipped here do not change them.
    query.ForEachRun([&](const QueryRun& run) {
        Column* const column = run.archetype->Find(type);
        if (!column)
            return;
        const auto end = static_cast<std::size_t>(run.firstRow) + static_cast<std::size_t>(run.count);
        for (auto row = static_cast<std::size_t>(run.firstRow); row < end;)
        {
            const std::size_t bit = row % Column::RowsPerWord;
            const std::size_t count = std::min(Column::RowsPerWord - bit, end - row);
            const std::uint64_t rows = (count == Column::RowsPerWord ? ~0ull : (1ull << count) - 1) << bit;
            column->SetEnabledInWord<false>(row / Column::RowsPerWord, rows, enabled);
            row += count;
        }
    });
}

void EntityManager::SetEnabled(std::span<const Entity> entities, ComponentType type, bool enabled,
                               bool addsMissing)
{
    SetEnabledOfAll<true>(entities, type, enabled, addsMissing);
}

template <bool Alone>
void EntityManager::SetEnabledOfAll(std::span<const Entity> entities, ComponentType type, bool enabled,
                                    bool addsMissing)
{
    // The entities of a run usually lie in few archetypes, so the column is looked up again only when the
    // archetype changes, and in the order of their rows, so the switches of one word are gathered and
    // written together. An addition moves rows, so what is gathered is written before it; it leaves the
    // other archetypes as they are.
    // Neither a switch nor an addition makes or frees an entity, so the records stay where they are; an
    // addition may add an archetype, so the archetypes are looked up afresh.
    const std::span<const Record> records = m_Records;
    std::uint32_t last = std::numeric_limits<std::uint32_t>::max();
    Column* column = nullptr;
    Column* gathered = nullptr;
    std::size_t word = 0;
    std::uint64_t rows = 0;
    const auto write = [&] {
        if (rows != 0)
            gathered->SetEnabledInWord<Alone>(word, rows, enabled);
        rows = 0;
    };
    for (const Entity entity : entities)
    {
        const Record* const record = RecordIn(records, entity);
        if (!record)
            continue;
        if (record->archetype != last)
        {
            last = record->archetype;
            column = m_Archetypes[last]->Find(type);
        }
        if (column)
        {
            const std::size_t rowWord = record->row / Column::RowsPerWord;
            if (column != gathered || rowWord != word)
            {
                write();
                gathered = column;
                word = rowWord;
            }
            rows |= 1ull << record->row % Column::RowsPerWord;
        }
        else if (addsMissing)
        {
            write();
            Add(entity, {&type, 1});
            SetEnabled(entity, type, enabled);
        }
    }
    write();
}

Entity EntityManager::SingletonEntity(ComponentType type) const
{
    Entity only;
    for (const Archetype* const archetype : m_Catalog->With(type))
    {
        if (archetype->Size() == 0)
            continue;
        if (only || archetype->Size() > 1)
            return {};
        only = archetype->Entities()[0];
    }
    return only;
}

int EntityManager::CountWith(ComponentType type) const
{
    std::size_t count = 0;
    for (const Archetype* const archetype : m_Catalog->With(type))
        count += archetype->Size();
    return static_cast<int>(count);
}

void EntityManager::RequireNoLoop() const
{
    if (m_RunningLoops.load(std::memory_order_relaxed) > 0)
    {
        throw std::logic_error("Entities cannot change their structure inside a loop over a query. Use a "
                               "command buffer, or walk a copy from ToEntities().");
    }
}

Archetype* EntityManager::ArchetypeOf(Entity entity) const
{
    const Record* const record = RecordOf(entity);
    return record ? m_Archetypes[record->archetype].get() : nullptr;
}

inline Entity EntityManager::Allocate(const Archetype& archetype)
{
    std::uint32_t index = 0;
    if (m_FreeCount == 0)
    {
        if (m_Records.size() == m_Records.capacity())
            m_Records.reserve(GrownCapacity(m_Records.size()));
        index = static_cast<std::uint32_t>(m_Records.size());
        m_Records.emplace_back();
    }
    else
    {
        index = m_FreeSlots[--m_FreeCount];
    }

    Record& record = m_Records[index];
    record = {.version = 1 - record.version, .archetype = archetype.Index()};
    ++m_Count;
    return {static_cast<std::int32_t>(index), record.version};
}

void EntityManager::Free(Entity entity)
{
    Vacate(m_Records[entity.index]);
    Release(entity);
}

inline void EntityManager::Release(Entity entity)
{
    Record& record = m_Records[entity.index];
    record.version = -entity.version;
    --m_Count;

    // A slot that has run out of versions is retired, so that an old handle never comes back to life.
    if (entity.version < std::numeric_limits<std::int32_t>::max())
    {
        *RoomForFreeSlots(1) = static_cast<std::uint32_t>(entity.index);
        ++m_FreeCount;
    }
}

std::uint32_t* EntityManager::RoomForFreeSlots(std::size_t count)
{
    if (m_FreeCount + count > m_FreeSlots.size())
        m_FreeSlots.resize(GrownCapacity(m_FreeCount + count));
    return m_FreeSlots.data() + m_FreeCount;
}

void EntityManager::Move(Entity entity, Archetype& target)
{
    Record& record = m_Records[entity.index];
    if (record.archetype == target.Index())
        return;

    const std::uint32_t row = target.AddMovedRow(entity, *m_Archetypes[record.archetype], record.row);
    Vacate(record);
    record.archetype = target.Index();
    record.row = row;
}

void EntityManager::Vacate(const Record& record)
{
    const Entity moved = m_Archetypes[record.archetype]->RemoveRow(record.row);
    m_Records[moved.index].row = record.row;
}

Archetype& EntityManager::ArchetypeWith(ComponentTypeSpan types)
{
    Catalog& catalog = *m_Catalog;
    if (catalog.lastAnswer && std::ranges::equal(types, catalog.lastAsked))
        return *catalog.lastAnswer;

    catalog.lastAsked.assign(types.begin(), types.end());
    Archetype*& known = catalog.byTypes[catalog.lastAsked];
    if (!known)
    {
        ComponentTypes sorted = catalog.lastAsked;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        Archetype*& canonical = catalog.byTypes[sorted];
        if (!canonical)
            canonical = &NewArchetype(sorted);
        known = canonical;
    }
    catalog.lastAnswer = known;
    return *known;
}

Archetype& EntityManager::NewArchetype(const ComponentTypes& types)
{
    const auto index = static_cast<std::uint32_t>(m_Archetypes.size());
    Archetype& archetype =
        *m_Archetypes.emplace_back(std::make_unique<Archetype>(index, types, m_ColumnBases, m_RowChanges));
    for (const ComponentType type : types)
    {
        if (type.ID() >= m_Catalog->byTypeID.size())
            m_Catalog->byTypeID.resize(type.ID() + 1);
        m_Catalog->byTypeID[type.ID()].push_back(&archetype);
    }
    for (QueryMatches& query : m_Catalog->queries)
    {
        if (query.description.Admits(archetype))
            query.Add(archetype);
    }
    return archetype;
}

Archetype& EntityManager::ArchetypeWhere(const Archetype& source, FunctionRef<bool(ComponentType)> keeps)
{
    ComponentTypes& kept = m_Catalog->scratch;
    kept.clear();
    std::ranges::copy_if(source.Types(), std::back_inserter(kept), keeps);
    return ArchetypeWith(kept);
}

Archetype& EntityManager::Toggle(Archetype& source, ComponentType type)
{
    Archetype*& neighbour = source.Neighbour(type);
    if (!neighbour)
    {
        ComponentTypes types = source.Types();
        if (std::erase(types, type) == 0)
            types.push_back(type);
        neighbour = &ArchetypeWith(types);
    }
    return *neighbour;
}

const QueryMatches& EntityManager::Match(const QueryDescription& description)
{
    const std::scoped_lock lock(m_Catalog->queriesMutex);
    auto& queries = m_Catalog->queries;
    const auto known = std::ranges::find(queries, description, &QueryMatches::description);
    if (known != queries.end())
        return *known;

    QueryMatches& query = queries.emplace_back(description);
    for (const auto& archetype : m_Archetypes)
    {
        if (description.Admits(*archetype))
            query.Add(*archetype);
    }
    return query;
}

} // namespace Orvane::Engine
