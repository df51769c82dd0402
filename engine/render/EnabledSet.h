#pragma once

#include "engine/base/Immortal.h"

#include <cstdint>
#include <map>
#include <ranges>

namespace Orvane::Engine
{

/// The enabled components of one class, oldest first. They enter and leave from their hooks.
template <class T>
class EnabledSet
{
public:
    static void Add(T& component) { Immortal<EnabledSet>().m_Members[component.Life().ID()] = &component; }
    static void Remove(T& component) { Immortal<EnabledSet>().m_Members.erase(component.Life().ID()); }
    static auto All() { return std::views::values(Immortal<EnabledSet>().m_Members); }

    /// The youngest, or null.
    static T* Newest()
    {
        const auto& members = Immortal<EnabledSet>().m_Members;
        return members.empty() ? nullptr : members.rbegin()->second;
    }

private:
    std::map<std::uint64_t, T*> m_Members;
};

} // namespace Orvane::Engine
