#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Orvane
{

/// A counter that hands out consecutive ids to any thread. It wraps round at the end of its range.
template <class ID>
class IDGenerator
{
public:
    /// The first id is `origin` + 1.
    explicit IDGenerator(ID origin = 0) { SetNext(origin); }

    void Reset() { SetNext(0); }

    /// The following id is `origin` + 1.
    void SetNext(ID origin) { m_Next = static_cast<std::uint32_t>(origin); }

    /// The latest id, or else the origin.
    ID GetNext() const { return static_cast<ID>(m_Next.load()); }

    ID GenerateID() { return static_cast<ID>(++m_Next); }

    /// `count` consecutive ids, whatever other threads draw meanwhile; none for a count below 1.
    std::vector<ID> GenerateIDs(int count)
    {
        if (count < 1)
            return {};
        std::vector<ID> ids(static_cast<std::size_t>(count));
        std::uint32_t latest = m_Next.fetch_add(static_cast<std::uint32_t>(count));
        for (ID& id : ids)
            id = static_cast<ID>(++latest);
        return ids;
    }

    std::vector<ID> GenerateListIDs(int count) { return GenerateIDs(count); }

private:
    std::atomic<std::uint32_t> m_Next;
};

using IntIDGenerator = IDGenerator<std::int32_t>;
using UIntIDGenerator = IDGenerator<std::uint32_t>;

} // namespace Orvane
