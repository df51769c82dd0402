#pragma once

#include "engine/ecs/Archetype.h"
#include "engine/ecs/QueryDescription.h"

namespace Orvane::Engine
{

class EntityQuery;

/// Owns the entities of a world and changes them at once.
///
/// A stale or null entity is harmless: it has nothing, and changing it does nothing.
///
/// Creating, destroying, adding and removing are structural changes. They belong to the main thread, they
/// throw inside a loop over a query (record them in a `CommandBuffer` there), and they end the life of all
/// pointers and references to components. Everything else may be called from a parallel loop.
class EntityManager
{
public:
    EntityManager();
    ~EntityManager();

    /// A new entity with the given components: `Create(LocalTransform{...}, Buffer<Hit>{}, DieTag{})`.
    template <ComponentValue... Ts>
    requires(!std::is_convertible_v<Ts, ComponentTypeSpan> && ...) Entity Create(Ts... values)
    {
        void* const addresses[] = {&values..., nullptr};
        return CreateFromValues(TypesOf<Ts...>(), addresses);
    }

    /// The same for one value of each of `types`. The values are moved from.
    Entity CreateFromValues(ComponentTypeSpan types, void* const* values);

    /// Makes `created.size()` entities at once, which take the blocks in turn, and hands out their slots as
    /// that many creations one after another would. The value of `types[t]` lies at `offsets[t]` in a block,
    /// and is moved from.
    void CreateFromValues(ComponentTypeSpan types, const std::uint32_t* offsets,
                          std::span<const ValueBlocks> blocks, std::span<Entity> created);

    /// Makes `created.size()` entities at once, and hands out their slots as that many creations one after
    /// another would. Each takes a copy of `values[t]` for `types[t]`, or the default value where that is
    /// null, switched on; the values must not belong to an entity that has all of `types`. Then `fill` may
    /// change the new values in place, as a loop over them would, and make no structural change: `columns[t]`
    /// holds the first new entity's value of `types[t]`, and those of the others follow it in their order.
    ///
    /// The values of the last `unmade` types are not made at all: `fill` constructs every one of them in its
    /// place, and those types must move as bytes and have no destructor. Should `fill` throw, they take their
    /// default values.
    void CreateInPlace(ComponentTypeSpan types, const void* const* values, std::span<Entity> created,
                       FunctionRef<void(std::span<std::byte* const> columns)> fill, std::size_t unmade = 0);

    /// New entities whose components have their default values.
    Entity Create(ComponentTypeSpan types);
    std::vector<Entity> Create(ComponentTypeSpan types, int count);

    /// Copies of `original` with its values, buffers and switches, but without its cleanup components.
    /// For a stale original: the null entity, or no entities.
    Entity Instantiate(Entity original);
    std::vector<Entity> Instantiate(Entity original, int count);

    /// An entity with cleanup components lingers with only those, and takes no others, until the last of
    /// them is removed. Many entities go at once, and faster than one by one.
    void Destroy(Entity entity);
    void Destroy(std::span<const Entity> entities);
    void Destroy(const EntityQuery& query);

    /// Destroys every entity, whatever cleanup components it has.
    void Clear();

    /// True also while the entity lingers.
    bool Exists(Entity entity) const { return RecordOf(entity) != nullptr; }
    int Count() const { return m_Count; }

    /// Moves whenever an archetype gains or loses rows or moves its storage: while it stays, every archetype
    /// has as many rows as before, though not the same entities or values.
    std::uint64_t RowChanges() const { return m_RowChanges; }
    ComponentTypeSpan TypesOn(Entity entity) const;

    /// Adds the component, switched on, or sets the value of the one that is there.
    template <ComponentValue T>
    requires(!std::is_convertible_v<T, ComponentTypeSpan> &&
             !std::is_same_v<T, ComponentType>) void Add(Entity entity, T value)
    {
        Add(entity, ComponentType::Of<T>());
        SetValue(entity, ComponentType::Of<T>(), &value);
    }

    /// Adds those that are missing, with default values, and leaves the others as they are.
    template <class T, class... More>
    void Add(Entity entity)
    {
        Add(entity, TypesOf<T, More...>());
    }
    void Add(Entity entity, ComponentType type);
    void Add(Entity entity, ComponentTypeSpan types);

    /// Ends as adding to each entity in turn would, and is faster: the neighbours in one archetype move at
    /// once, a column at a time.
    void Add(std::span<const Entity> entities, ComponentTypeSpan types);
    void Add(const EntityQuery& query, ComponentTypeSpan types);

    template <class T, class... More>
    void Remove(Entity entity)
    {
        Remove(entity, TypesOf<T, More...>());
    }
    void Remove(Entity entity, ComponentType type);
    void Remove(Entity entity, ComponentTypeSpan types);
    void Remove(const EntityQuery& query, ComponentTypeSpan types);

    /// Ignores the switch.
    template <class T>
    bool Has(Entity entity) const
    {
        return Has(entity, ComponentType::Of<T>());
    }
    bool Has(Entity entity, ComponentType type) const { return Find(entity, type) != nullptr; }

    /// The component or buffer, whatever its switch; null if there is none.
    template <class T>
    Stored<T>* Find(Entity entity) const
    {
        return static_cast<Stored<T>*>(Find(entity, ComponentType::Of<T>()));
    }
    void* Find(Entity entity, ComponentType type) const
    {
        return FindValue(entity, type.ID(), type.Info().value.size);
    }

    /// For a component that must be there: throws `std::out_of_range` if it is not.
    template <class T>
    Stored<T>& Get(Entity entity) const
    {
        return *static_cast<Stored<T>*>(Get(entity, ComponentType::Of<T>()));
    }
    void* Get(Entity entity, ComponentType type) const;

    /// Sets a component that is there, and says whether it was.
    template <ComponentValue T>
    bool Set(Entity entity, T value)
    {
        return SetValue(entity, ComponentType::Of<T>(), &value);
    }

    /// The same for a value of `type`, which is moved from.
    bool SetValue(Entity entity, ComponentType type, void* value);

    /// Appends to a buffer that is there, and says whether it was.
    template <BufferElement T>
    bool Append(Entity entity, T element)
    {
        return AppendValue(entity, ComponentType::Of<T>(), &element);
    }
    bool AppendValue(Entity entity, ComponentType type, void* element);

    /// Whether the component is there and not switched off.
    template <class T>
    bool IsEnabled(Entity entity) const
    {
        return IsEnabled(entity, ComponentType::Of<T>());
    }
    bool IsEnabled(Entity entity, ComponentType type) const;

    /// Does nothing if the component is missing.
    template <EnableableComponent T>
    void SetEnabled(Entity entity, bool enabled)
    {
        SetEnabled(entity, ComponentType::Of<T>(), enabled);
    }
    void SetEnabled(Entity entity, ComponentType type, bool enabled);

    /// The same for each entity in turn, with the column looked up once for each archetype in a row.
    void SetEnabled(std::span<const Entity> entities, ComponentType type, bool enabled);

    /// The same for each entity that the query selects as the call begins, a word of switches at a time.
    void SetEnabled(const EntityQuery& query, ComponentType type, bool enabled);

    /// The component of the only entity that has a `T`; null if there are none or several.
    template <class T>
    Stored<T>* Singleton() const
    {
        return Find<T>(SingletonEntity<T>());
    }

    template <class T>
    Entity SingletonEntity() const
    {
        return SingletonEntity(ComponentType::Of<T>());
    }
    Entity SingletonEntity(ComponentType type) const;

    /// How many entities have the component, whatever its switch.
    int CountWith(ComponentType type) const;

    /// Throws `std::logic_error` inside a loop over a query.
    void RequireNoLoop() const;

private:
    friend class EntityQuery;
    friend class Recording;
    template <class T>
    friend class Lookup;

    /// A free slot has the version that its last entity had, negated.
    struct Record
    {
        std::int32_t version = 0;
        std::uint32_t archetype = 0;
        std::uint32_t row = 0;
    };
    struct Catalog;

    const Record* RecordOf(Entity entity) const { return RecordIn(m_Records, entity); }
    /// The entity's record among `records`, which are the manager's; null for an entity that is not there.
    static const Record* RecordIn(std::span<const Record> records, Entity entity)
    {
        const auto index = static_cast<std::uint32_t>(entity.index);
        const bool exists =
            index < records.size() && records[index].version == entity.version && entity.version > 0;
        return exists ? &records[index] : nullptr;
    }
    Archetype* ArchetypeOf(Entity entity) const;

    /// Switches the component of each entity in turn, as `SetEnabled` does one by one; where `addsMissing` is
    /// set, it first adds the component, default-valued, to one that lacks it, as `Add` does. For playback,
    /// which runs while no loop does: no other thread switches meanwhile, so a switch is a plain write.
    void SetEnabled(std::span<const Entity> entities, ComponentType type, bool enabled, bool addsMissing);

    template <bool Alone>
    void SetEnabledOfAll(std::span<const Entity> entities, ComponentType type, bool enabled,
                         bool addsMissing);

    /// The value of the type with that id and value size, straight from the entity's record.
    void* FindValue(Entity entity, std::uint32_t typeID, std::size_t size) const
    {
        const std::span<std::byte* const> bases = m_ColumnBases.Of(typeID);
        const Record* const record = RecordOf(entity);
        std::byte* const base =
            record && record->archetype < bases.size() ? bases[record->archetype] : nullptr;
        return base ? base + record->row * size : nullptr;
    }

    [[noreturn]] static void ThrowMissing(Entity entity, ComponentType type);

    [[gnu::always_inline]] inline Entity Allocate(const Archetype& archetype);
    void Free(Entity entity);
    inline void Release(Entity entity);
    std::uint32_t* RoomForFreeSlots(std::size_t count);
    void DestroyIn(Archetype& archetype, std::span<const Entity> entities);
    void AllocateRows(std::uint32_t archetype, std::uint32_t firstRow, std::span<Entity> created);
    bool FollowsIn(const Archetype& archetype, Entity first, Entity second) const;
    std::size_t DestroyRows(Archetype& archetype, std::span<const Entity> entities);
    void RemoveDetachedRows(Archetype& archetype, std::size_t size);
    [[gnu::always_inline]] inline Archetype& WithAdded(Archetype& source, ComponentTypeSpan types);
    std::size_t MoveRows(Archetype& source, Archetype& target, std::span<const Entity> entities);
    void Move(Entity entity, Archetype& target);
    void Vacate(const Record& record);

    Archetype& ArchetypeWith(ComponentTypeSpan types);
    Archetype& NewArchetype(const ComponentTypes& types);
    Archetype& ArchetypeWhere(const Archetype& source, FunctionRef<bool(ComponentType)> keeps);
    Archetype& Toggle(Archetype& source, ComponentType type);
    const QueryMatches& Match(const QueryDescription& description);

    std::vector<Record> m_Records;
    ColumnBases m_ColumnBases;
    std::uint64_t m_RowChanges = 0;
    std::vector<std::unique_ptr<Archetype>> m_Archetypes;
    std::unique_ptr<Catalog> m_Catalog;
    std::vector<std::uint32_t> m_FreeSlots; ///< The first `m_FreeCount` are free, the latest freed last.
    std::size_t m_FreeCount = 0;
    int m_Count = 0;
    std::atomic<int> m_RunningLoops = 0;
};

/// Reaches one component type by entity. It stays valid as long as its world; `Lookup<const T>` only reads.
template <class T>
class Lookup
{
public:
    Lookup(EntityManager& entities) : m_Entities(&entities) {}

    bool Has(Entity entity) const { return Find(entity) != nullptr; }
    Stored<T>* Find(Entity entity) const
    {
        return static_cast<Stored<T>*>(m_Entities->FindValue(entity, m_Type.ID(), ValueSize));
    }

    /// For a component that must be there: throws `std::out_of_range` if it is not.
    Stored<T>& operator[](Entity entity) const
    {
        Stored<T>* const value = Find(entity);
        if (!value)
            EntityManager::ThrowMissing(entity, m_Type);
        return *value;
    }

    bool IsEnabled(Entity entity) const { return m_Entities->IsEnabled(entity, m_Type); }
    void SetEnabled(Entity entity, bool enabled) const requires(EnableableComponent<T> && !std::is_const_v<T>)
    {
        m_Entities->SetEnabled(entity, m_Type, enabled);
    }

private:
    /// As the column stores it: tags take no room.
    static constexpr std::size_t ValueSize = std::is_empty_v<Stored<T>> ? 0 : sizeof(Stored<T>);

    EntityManager* m_Entities;
    ComponentType m_Type = ComponentType::Of<T>();
};

} // namespace Orvane::Engine
