/*
 * Finds the entities that a query selects and hands them out as runs of neighbouring rows. A row
 * is one bit of a 64-bit word: `Select` works out the words of an archetype from the enableable
 * switches and then the filters, and `ScanWords` passes the words that are not zero to a visitor,
 * which can stop the scan. Counting and the emptiness and singleton tests read these bits
 * directly, while the loops first gather them into a `Selection`, which numbers the entities
 * through and so can be cut into batches.
 */
#include "engine/ecs/Query.h"

#include "engine/ecs/Parallel.h"
#include "engine/ecs/System.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>
#include <stdexcept>

namespace Orvane::Engine
{

namespace
{

/// A query with no more entities than this is not worth waking other threads for.
constexpr int SmallestBatch = 128;
// Keeps a big query from being cut too finely: 100,000 entities go in batches of 781, not of 128.
constexpr int MostBatches = 128;
constexpr std::size_t WordsAtOnce = 32;

/// Combines each word with the switches of those of `types` that the archetype has. A type without switches
/// is always on, which leaves most combinations as they are.
void Combine(const Archetype& archetype, const ComponentTypes& types, std::size_t firstWord,
             std::span<std::uint64_t> words, auto combine)
{
    for (const ComponentType type : types)
    {
        const Column* const column = archetype.Find(type);
        if (std::uint64_t* const switches = column ? column->Switches() : nullptr)
        {
            for (std::size_t i = 0; i < words.size(); ++i)
            {
                const std::uint64_t on =
                    std::atomic_ref(switches[firstWord + i]).load(std::memory_order_relaxed);
                words[i] = combine(words[i], on);
            }
        }
        else if (column)
        {
            // Always on: the combination keeps each word, or gives the same word for all.
            const std::uint64_t fromAll = combine(~0ull, ~0ull);
            // With "or" both words are all ones, so the fill sets every row; with "and" they are
            // all ones and zero, so nothing is done; with "and not" both are zero and the fill
            // clears every row.
            const std::uint64_t fromNone = combine(0ull, ~0ull);
            if (fromAll != ~0ull || fromNone != 0)
                std::ranges::fill(words, fromAll);
        }
    }
}

std::uint64_t LowBits(std::size_t count)
{
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. `LowBits(3)` is 0b111.
    return count >= Column::RowsPerWord ? ~0ull : (1ull << count) - 1;
}

} // namespace

void* QueryRun::Find(ComponentType type) const
{
    const Column* const column = archetype->Find(type);
    return column ? column->At(firstRow) : nullptr;
}

void* QueryRun::Get(ComponentType type) const
{
    if (void* const first = Find(type))
        return first;
    throw std::logic_error(fmt::format("The loop takes {}, which its query does not demand.", type.Name()));
}

// Calls `visit(archetype, firstRow, bits, words)` in row order until it returns false. `bits` is
// never zero, and `words` is above 1 only where `bits` is all ones; `IsEmpty`, `Count` and
// `AddWords` rely on that.
template <class Visit>
void EntityQuery::ScanWords(Visit visit) const
{
    const std::vector<const Archetype*>& archetypes = m_Matches->archetypes;
    const bool filtered = !m_Filters.empty();
    for (std::size_t index = 0; index < archetypes.size(); ++index)
    {
        const Archetype* const archetype = archetypes[index];
        const std::size_t size = archetype->Size();
        const std::size_t wordCount = (size + Column::RowsPerWord - 1) / Column::RowsPerWord;
        if (!filtered && m_Matches->switchless[index])
        {
            // Every row matches: the full words at once, then the rest.
            const std::size_t fullWords = size / Column::RowsPerWord;
            // 150 rows give one call for the 2 full words and one from row 128 with the low 22
            // bits set.
            if (fullWords > 0 && !visit(*archetype, 0, ~0ull, fullWords))
                return;
            if (fullWords < wordCount &&
                !visit(*archetype, static_cast<int>(fullWords * Column::RowsPerWord),
                       LowBits(size - fullWords * Column::RowsPerWord), std::size_t{1}))
                return;
            continue;
        }
        for (std::size_t first = 0; first < wordCount; first += WordsAtOnce)
        {
            std::uint64_t words[WordsAtOnce];
            const std::size_t count = std::min(WordsAtOnce, wordCount - first);
            Select(*archetype, first, {words, count});
            for (std::size_t i = 0; i < count;)
            {
                const auto firstRow = static_cast<int>((first + i) * Column::RowsPerWord);
                std::size_t end = i + 1;
                // Joins full words to one call, within this portion of at most 32 words; `AddRows`
                // joins those that meet at its edge.
                while (words[i] == ~0ull && end < count && words[end] == ~0ull)
                    ++end;
                if (words[i] != 0 && !visit(*archetype, firstRow, words[i], end - i))
                    return;
                i = end;
            }
        }
    }
}

/// The runs that a loop is going to visit. Structural changes are refused while one exists.
class EntityQuery::Selection
{
public:
    explicit Selection(const EntityQuery& query) : m_Entities(*query.m_Entities)
    {
        // Lists are reused with their memory. There can be several, as a loop inside a visit needs
        // one while the outer is in use.
        if (!SpareLists().empty())
        {
            m_Runs = std::move(SpareLists().back());
            SpareLists().pop_back();
        }
        query.ScanWords(
            [this](const Archetype& archetype, int firstRow, std::uint64_t bits, std::size_t words) {
                AddWords(archetype, firstRow, bits, words);
                return true;
            });
        // Counted last: if the scan throws, no destructor runs that would count down again.
        ++m_Entities.m_RunningLoops;
    }

    ~Selection()
    {
        --m_Entities.m_RunningLoops;
        m_Runs.clear();
        SpareLists().push_back(std::move(m_Runs));
    }

    int Count() const { return m_Count; }

    /// Visits the entities whose index in the query is in [begin, end).
    void Visit(int begin, int end, FunctionRef<void(const QueryRun&)> visit) const
    {
        // With runs of 100 and 50 entities, `Visit(90, 120)` starts in the first, as 0 + 100 > 90,
        // and visits its rows from offset 90, 10 of them, then the first 20 of the second. `end`
        // must not exceed `Count()`, or the walk leaves the list.
        auto run = std::ranges::partition_point(m_Runs, [&](const QueryRun& earlier) {
            return earlier.firstQueryIndex + earlier.count <= begin;
        });
        for (; begin < end; ++run)
        {
            const int skipped = begin - run->firstQueryIndex;
            const int count = std::min(run->count - skipped, end - begin);
            visit({run->archetype, run->firstRow + skipped, count, begin});
            begin += count;
        }
    }

private:
    static std::vector<std::vector<QueryRun>>& SpareLists()
    {
        thread_local std::vector<std::vector<QueryRun>> lists;
        return lists;
    }

    void AddWords(const Archetype& archetype, int firstRow, std::uint64_t bits, std::size_t words)
    {
        if (bits == ~0ull)
            return AddRows(archetype, firstRow, static_cast<int>(words * Column::RowsPerWord));

        // For 0b101110 this adds 3 rows from bit 1, clears the low 4 bits and then adds the row of
        // bit 5.
        while (bits != 0)
        {
            const int start = std::countr_zero(bits);
            const int count = std::countr_one(bits >> start);
            AddRows(archetype, firstRow + start, count);
            bits &= ~LowBits(start + count);
        }
    }

    bool Continues(const Archetype& archetype, int firstRow) const
    {
        return !m_Runs.empty() && m_Runs.back().archetype == &archetype &&
               m_Runs.back().firstRow + m_Runs.back().count == firstRow;
    }

    // `m_Count` before the addition is the query index of a new run's first entity, which keeps
    // the runs sorted for the search in `Visit`.
    void AddRows(const Archetype& archetype, int firstRow, int count)
    {
        if (Continues(archetype, firstRow))
            m_Runs.back().count += count;
        else
            m_Runs.push_back({&archetype, firstRow, count, m_Count});
        m_Count += count;
    }

    EntityManager& m_Entities;
    std::vector<QueryRun> m_Runs;
    int m_Count = 0;
};

// The query keeps a pointer to the matches, so they must stay where they are for as long as it is
// used.
EntityQuery::EntityQuery(EntityManager& entities, const QueryDescription& description)
    : m_Entities(&entities), m_Matches(&entities.Match(description))
{
}

EntityQuery::EntityQuery(System& owner, const QueryDescription& description)
    : EntityQuery(owner.Entities(), description)
{
}

EntityQuery::EntityQuery(System& owner, const QueryDescription& description, QueryRequirement)
    : EntityQuery(owner, description)
{
    owner.Require(*this);
}

bool EntityQuery::IsEmpty() const
{
    bool isEmpty = true;
    ScanWords([&](const Archetype&, int, std::uint64_t, std::size_t) {
        isEmpty = false;
        return false;
    });
    return isEmpty;
}

bool EntityQuery::HasRows() const
{
    return std::ranges::any_of(m_Matches->archetypes,
                               [](const Archetype* archetype) { return archetype->Size() > 0; });
}

EntityQuery::Emptiness EntityQuery::TestEmptiness() const
{
    const std::vector<const Archetype*>& archetypes = m_Matches->archetypes;
    bool hasRows = false;
    for (std::size_t index = 0; index < archetypes.size(); ++index)
    {
        if (archetypes[index]->Size() == 0)
            continue;
        // Neither switches nor filters can hide these rows, so the answer stands until rows
        // change.
        if (m_Filters.empty() && m_Matches->switchless[index])
            return {.isEmpty = false, .holdsWhileRowsStay = true};
        hasRows = true;
    }
    // Rows under switches or filters need a scan, and its answer can change while the rows stay.
    return hasRows ? Emptiness{.isEmpty = IsEmpty(), .holdsWhileRowsStay = false} : Emptiness{};
}

EntityQuery::RowState EntityQuery::TestRows() const
{
    // Each archetype's tally only grows, and no archetype leaves the matches, so the sum moves with any of
    // them.
    RowState state{.byRows = m_Filters.empty()};
    const std::vector<const Archetype*>& archetypes = m_Matches->archetypes;
    for (std::size_t index = 0; index < archetypes.size(); ++index)
    {
        state.changes += archetypes[index]->Changes();
        state.byRows = state.byRows && (archetypes[index]->Size() == 0 || m_Matches->switchless[index]);
    }
    return state;
}

int EntityQuery::Count() const
{
    int count = 0;
    ScanWords([&](const Archetype&, int, std::uint64_t bits, std::size_t words) {
        // 3 full words count 64 * 3 = 192, and a partly set word comes alone.
        count += std::popcount(bits) * static_cast<int>(words);
        return true;
    });
    return count;
}

bool EntityQuery::Matches(Entity entity) const
{
    const Archetype* const archetype = m_Entities->ArchetypeOf(entity);
    if (!archetype || !m_Matches->description.Admits(*archetype))
        return false;

    // Only the word that holds the row is worked out: row 130 is bit 2 of word 2.
    const std::size_t row = m_Entities->RecordOf(entity)->row;
    std::uint64_t bits = 0;
    Select(*archetype, row / Column::RowsPerWord, {&bits, 1});
    return bits >> row % Column::RowsPerWord & 1;
}

Entity EntityQuery::SingletonEntity() const
{
    Entity only;
    ScanWords([&](const Archetype& archetype, int firstRow, std::uint64_t bits, std::size_t) {
        // A second entity, in the same word or in a later call, resets the result and stops the
        // scan, so none and several both give an empty `Entity`.
        const bool isFirst = !only && std::has_single_bit(bits);
        only = isFirst ? archetype.Entities()[firstRow + std::countr_zero(bits)] : Entity{};
        return isFirst;
    });
    return only;
}

std::vector<Entity> EntityQuery::ToEntities() const
{
    std::vector<Entity> entities;
    ForEachRun([&](const QueryRun& run) {
        const Entity* const first = run.archetype->Entities() + run.firstRow;
        entities.insert(entities.end(), first, first + run.count);
    });
    return entities;
}

void EntityQuery::ForEachRun(FunctionRef<void(const QueryRun&)> visit) const
{
    if (!HasRows())
        return;
    // Built before the first visit, so switches that `visit` flips don't change which entities
    // this loop reaches.
    const Selection selection(*this);
    selection.Visit(0, selection.Count(), visit);
}

void EntityQuery::ForEachRunParallel(FunctionRef<void(const QueryRun&)> visit) const
{
    if (!HasRows())
        return;
    const Selection selection(*this);
    Parallel::ForBatches(selection.Count(), std::max(SmallestBatch, selection.Count() / MostBatches),
                         [&](int begin, int end) { selection.Visit(begin, end, visit); });
}

void EntityQuery::Select(const Archetype& archetype, std::size_t firstWord,
                         std::span<std::uint64_t> words) const
{
    const QueryDescription& description = m_Matches->description;
    // "Or" has to start from zero; without `any` types each row starts as selected.
    std::ranges::fill(words, description.any.empty() ? ~0ull : 0);
    Combine(archetype, description.any, firstWord, words, std::bit_or{});
    Combine(archetype, description.all, firstWord, words, std::bit_and{});
    Combine(archetype, description.none, firstWord, words, [](auto word, auto on) { return word & ~on; });
    // Clears the bits past the last row: with 150 rows and 3 words the last keeps 150 - 128 = 22.
    // A portion that ends earlier keeps its whole last word. This comes before the filters, which
    // read the row of each set bit.
    words.back() &= LowBits(archetype.Size() - (firstWord + words.size() - 1) * Column::RowsPerWord);

    for (std::size_t i = 0; !m_Filters.empty() && i < words.size(); ++i)
        words[i] = ApplyFilters(archetype, firstWord + i, words[i]);
}

std::uint64_t EntityQuery::ApplyFilters(const Archetype& archetype, std::size_t word,
                                        std::uint64_t bits) const
{
    for (const auto& [type, value] : m_Filters)
    {
        const Column* const column = archetype.Find(type);
        if (!column)
            return 0;

        // Walks a copy of the bits, dropping the lowest each time, while failures are cleared in
        // `bits`; the next filter then compares just the rows that are left.
        for (std::uint64_t rest = bits; rest != 0; rest &= rest - 1)
        {
            const int bit = std::countr_zero(rest);
            if (!type.Info().equals(column->At(word * Column::RowsPerWord + bit), value.get()))
                bits &= ~(1ull << bit);
        }
    }
    return bits;
}

} // namespace Orvane::Engine
