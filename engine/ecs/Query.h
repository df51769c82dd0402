#pragma once

#include "engine/ecs/EntityManager.h"

namespace Orvane::Engine
{

class System;

/// Passed to a system's query: the system updates only while the query selects something.
enum QueryRequirement
{
    Required
};

/// Neighbouring rows of one archetype that a query selects.
struct QueryRun
{
    const Archetype* archetype = nullptr;
    int firstRow = 0;
    int count = 0;
    int firstQueryIndex = 0;

    /// The value of the first row; null if the archetype lacks the type.
    void* Find(ComponentType type) const;
    void* Get(ComponentType type) const;
};

namespace Detail
{

/// Supplies one parameter of a loop body for each entity of a run.
template <class Parameter>
struct LoopArgument
{
    static_assert(sizeof(Parameter) == 0, "A loop takes Entity, int (the index in the query), components by "
                                          "reference and optional components by pointer.");
};

template <>
struct LoopArgument<Entity>
{
    explicit LoopArgument(const QueryRun& run) : first(run.archetype->Entities() + run.firstRow) {}
    Entity operator[](int offset) const { return first[offset]; }
    const Entity* first;
};

template <>
struct LoopArgument<int>
{
    explicit LoopArgument(const QueryRun& run) : first(run.firstQueryIndex) {}
    int operator[](int offset) const { return first + offset; }
    int first;
};

template <class T>
struct LoopArgument<T&>
{
    static_assert(!BufferElement<T>, "A buffer is taken as Buffer<T>&.");
    static_assert(!std::is_empty_v<T>, "A tag has no value; name it in the query only.");

    explicit LoopArgument(const QueryRun& run) : first(static_cast<T*>(run.Get(ComponentType::Of<T>()))) {}
    T& operator[](int offset) const { return first[offset]; }
    T* first;
};

template <class T>
struct LoopArgument<T*>
{
    static_assert(!BufferElement<T>, "A buffer is taken as Buffer<T>*.");

    explicit LoopArgument(const QueryRun& run) : first(static_cast<T*>(run.Find(ComponentType::Of<T>()))) {}
    T* operator[](int offset) const { return first && !std::is_empty_v<T> ? first + offset : first; }
    T* first;
};

template <class Body, class... Arguments>
void WalkRun(const Body& body, int count, Arguments... arguments)
{
    for (int offset = 0; offset < count; ++offset)
        body(arguments[offset]...);
}

template <class Body, class... Parameters>
auto RunWalker(const Body& body, void (Body::*)(Parameters...) const)
{
    return [&body](const QueryRun& run) { WalkRun(body, run.count, LoopArgument<Parameters>(run)...); };
}

} // namespace Detail

/// Selects entities by a description. It is cheap to copy and stays valid as long as its world.
///
/// The order is that of the storage: the same in every run of the program, but not the order of creation.
class EntityQuery
{
public:
    EntityQuery(EntityManager& entities, const QueryDescription& description);
    EntityQuery(System& owner, const QueryDescription& description);
    EntityQuery(System& owner, const QueryDescription& description, QueryRequirement);

    /// The entity manager whose entities it selects.
    EntityManager& Manager() const { return *m_Entities; }

    /// The terms that it selects by, filters aside.
    const QueryDescription& Description() const { return m_Matches->description; }

    bool IsEmpty() const;
    int Count() const;
    bool Matches(Entity entity) const;

    /// Whether the query selects nothing, and whether that holds for as long as `RowChanges()` of its entity
    /// manager stays: it does when neither switches nor filters decided it.
    struct Emptiness
    {
        bool isEmpty = true;
        bool holdsWhileRowsStay = true;
    };
    Emptiness TestEmptiness() const;

    /// A tally of the changes to the archetypes that the query matches, and whether their rows alone decide
    /// what it selects, with neither switches nor filters. While the tally stays and `byRows` holds, the
    /// query selects the same entities in the same places, and their values lie where they lay.
    struct RowState
    {
        std::uint64_t changes = 0;
        bool byRows = true;
    };
    RowState TestRows() const;

    /// The only entity that is selected; null if there are none or several.
    Entity SingletonEntity() const;

    template <class T>
    Stored<T>* Singleton() const
    {
        return m_Entities->Find<T>(SingletonEntity());
    }

    /// A copy of the selection, for a walk that makes structural changes or calls foreign code.
    std::vector<Entity> ToEntities() const;

    /// Copies of one component, in the same order.
    template <class T>
    std::vector<Stored<T>> ToComponents() const
    {
        std::vector<Stored<T>> values;
        ForEach([&](const Stored<T>& value) { values.push_back(value); });
        return values;
    }

    /// This query, narrowed to the entities whose shared component equals `value`.
    template <SharedComponent T>
    EntityQuery Where(T value) const
    {
        EntityQuery narrowed = *this;
        narrowed.m_Filters.push_back({ComponentType::Of<T>(), MakeBlob(std::move(value))});
        return narrowed;
    }

    /// Calls `body` for each entity that is selected when the loop starts. Its parameters say what it gets,
    /// in any order: `Entity`, `int` for the index in the query, `T&`, `const T&` or `Buffer<T>&` for a
    /// component that the query demands, and a pointer for one that may be missing.
    template <class Body>
    void ForEach(const Body& body) const
    {
        ForEachRun(Detail::RunWalker(body, &Body::operator()));
    }

    /// The same on several threads; it has finished when it returns. The body writes only to its own
    /// entity, to a parallel command writer and to the containers of ParallelContainers.h.
    template <class Body>
    void ForEachParallel(const Body& body) const
    {
        ForEachRunParallel(Detail::RunWalker(body, &Body::operator()));
    }

    void ForEachRun(FunctionRef<void(const QueryRun&)> visit) const;
    void ForEachRunParallel(FunctionRef<void(const QueryRun&)> visit) const;

private:
    class Selection;

    struct Filter
    {
        ComponentType type;
        std::shared_ptr<const void> value;
    };

    /// Sets a bit for each selected row, in words of 64 rows from `firstWord` on.
    void Select(const Archetype& archetype, std::size_t firstWord, std::span<std::uint64_t> words) const;
    std::uint64_t ApplyFilters(const Archetype& archetype, std::size_t word, std::uint64_t bits) const;

    /// Visits the words that select something, until `visit` returns false. It takes the archetype, the first
    /// row of the word, its bits, and how many words in a row have those bits, which is more than one only
    /// for words that select all their rows.
    template <class Visit>
    void ScanWords(Visit visit) const;
    /// Whether an archetype that it matches has rows: a loop over a query without any has nothing to select.
    bool HasRows() const;

    EntityManager* m_Entities;
    const QueryMatches* m_Matches;
    std::vector<Filter> m_Filters;
};

/// Tells a keeper of pointers into a query's selection when to look again: what it found stays where it is
/// until the query's archetypes gain or lose rows or move their storage, unless switches or filters take part
/// in the selection, which it then takes as changed at every look.
class QueryRowWatch
{
public:
    /// True at the first look, and whenever the selection may have changed since the one before.
    bool Changed(const EntityQuery& query)
    {
        const std::uint64_t all = query.Manager().RowChanges();
        if (m_Rows.byRows && all == m_AllRowChanges)
            return false;
        m_AllRowChanges = all;
        const EntityQuery::RowState rows = query.TestRows();
        const bool changed = !rows.byRows || !m_Rows.byRows || rows.changes != m_Rows.changes;
        m_Rows = rows;
        return changed;
    }

    /// Whether the last look found a selection that rows alone decide, so that `Changed` stays false for as
    /// long as the manager's `RowChanges()` stays where it was then; false before the first look.
    bool Steady() const { return m_Rows.byRows; }

    /// The manager's `RowChanges()` at the last look.
    std::uint64_t RowChanges() const { return m_AllRowChanges; }

private:
    std::uint64_t m_AllRowChanges = 0;
    EntityQuery::RowState m_Rows{.byRows = false};
};

/// The terms of a `Query`, besides plain components, which must be there and switched on.
template <class... Ts>
struct Without; ///< Each is missing or switched off.
template <class... Ts>
struct Any; ///< At least one is there and switched on.
template <class... Ts>
struct Present; ///< Each is there, on or off.
template <class... Ts>
struct Absent; ///< None is there, not even switched off.

namespace Detail
{

template <ComponentTypes QueryDescription::*List, class... Ts>
struct ListedTerm
{
    static void AddTo(QueryDescription& description)
    {
        ((description.*List).push_back(ComponentType::Of<Ts>()), ...);
    }

    template <class T>
    static constexpr bool Demands = (List == &QueryDescription::all || List == &QueryDescription::present) &&
                                    (std::is_same_v<Declared<T>, Declared<Ts>> || ...);
};

// clang-format off
template <class T> struct Term : ListedTerm<&QueryDescription::all, T> {};
template <class... Ts> struct Term<Without<Ts...>> : ListedTerm<&QueryDescription::none, Ts...> {};
template <class... Ts> struct Term<Any<Ts...>> : ListedTerm<&QueryDescription::any, Ts...> {};
template <class... Ts> struct Term<Present<Ts...>> : ListedTerm<&QueryDescription::present, Ts...> {};
template <class... Ts> struct Term<Absent<Ts...>> : ListedTerm<&QueryDescription::absent, Ts...> {};
// clang-format on

} // namespace Detail

/// A query that is described by types: `Query<Speed, LocalTransform, Without<DieTag>> m_Query{*this};`.
/// The compiler checks that a loop takes by reference only what the query demands.
template <class... Terms>
class Query : public EntityQuery
{
public:
    explicit Query(EntityManager& entities) : EntityQuery(entities, Description()) {}
    explicit Query(System& owner) : EntityQuery(owner, Description()) {}
    Query(System& owner, QueryRequirement required) : EntityQuery(owner, Description(), required) {}

    static const QueryDescription& Description()
    {
        static const QueryDescription* const description = [] {
            auto* const made = new QueryDescription;
            (Detail::Term<Terms>::AddTo(*made), ...);
            return made;
        }();
        return *description;
    }

    template <class Body>
    void ForEach(const Body& body) const
    {
        static_assert(Serves(&Body::operator()),
                      "The loop takes a component that the query does not demand.");
        ForEachRun(Detail::RunWalker(body, &Body::operator()));
    }

    template <class Body>
    void ForEachParallel(const Body& body) const
    {
        static_assert(Serves(&Body::operator()),
                      "The loop takes a component that the query does not demand.");
        ForEachRunParallel(Detail::RunWalker(body, &Body::operator()));
    }

private:
    template <class T>
    static constexpr bool Demands = (Detail::Term<Terms>::template Demands<T> || ...);

    template <class Body, class... Parameters>
    static consteval bool Serves(void (Body::*)(Parameters...) const)
    {
        return ((!std::is_reference_v<Parameters> || Demands<std::remove_cvref_t<Parameters>>)&&...);
    }
};

} // namespace Orvane::Engine
