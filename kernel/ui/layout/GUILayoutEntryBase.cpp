/*
 * Gives a layout group the interface of a list, working straight on the entry list that
 * GUILayoutUtils finds behind the handle. Indexed access passes through one range check, while a
 * handle that is no group acts as an empty list. Nothing is cached, so a change made elsewhere
 * shows at the next call.
 */
#include "kernel/ui/layout/GUILayoutEntryBase.h"

#include <algorithm>
#include <string>

namespace Orvane::InternalGUI
{
int GUILayoutGroupBase::Count() const
{
    const std::vector<LayoutHandle>* entries = GUILayoutUtils::GetGroupEntries(m_Group);
    return entries ? static_cast<int>(entries->size()) : 0;
}

std::vector<LayoutHandle>& GUILayoutGroupBase::EntriesAt(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw std::out_of_range("GUILayoutGroupBase index " + std::to_string(index) + " is outside 0 to " +
                                std::to_string(limit - 1));
    // Only a group that has entries lets an index through.
    return *GUILayoutUtils::GetGroupEntries(m_Group);
}

GUILayoutGroupBase::Entry GUILayoutGroupBase::operator[](int index) const
{
    return Entry(EntriesAt(index, Count())[static_cast<std::size_t>(index)]);
}

void GUILayoutGroupBase::Set(int index, const Entry& entry) const
{
    // The index is checked before the entry, so a bad index throws even when the entry is empty.
    std::vector<LayoutHandle>& entries = EntriesAt(index, Count());
    if (entry.Entry())
        entries[static_cast<std::size_t>(index)] = entry.Entry();
}

int GUILayoutGroupBase::IndexOf(const Entry& entry) const
{
    const std::vector<LayoutHandle>* entries = GUILayoutUtils::GetGroupEntries(m_Group);
    if (!entries)
        return -1;
    // Compares handles, so with duplicates the first position wins.
    const auto found = std::find(entries->begin(), entries->end(), entry.Entry());
    return found == entries->end() ? -1 : static_cast<int>(found - entries->begin());
}

void GUILayoutGroupBase::Insert(int index, const Entry& entry) const
{
    std::vector<LayoutHandle>* entries = GUILayoutUtils::GetGroupEntries(m_Group);
    if (!entries)
        return;
    // The limit is one past the count because inserting at the end is allowed: with 3 entries,
    // index 3 appends and 4 throws. The early return above is needed, since a missing list would
    // give a limit of 1 and let index 0 through.
    EntriesAt(index, Count() + 1);
    if (entry.Entry())
        entries->insert(entries->begin() + index, entry.Entry());
}

void GUILayoutGroupBase::Add(const Entry& entry) const
{
    GUILayoutUtils::GroupAdd(m_Group, entry.Entry());
}

void GUILayoutGroupBase::RemoveAt(int index) const
{
    std::vector<LayoutHandle>& entries = EntriesAt(index, Count());
    entries.erase(entries.begin() + index);
}

bool GUILayoutGroupBase::Remove(const Entry& entry) const
{
    const int index = IndexOf(entry);
    if (index < 0)
        return false;
    RemoveAt(index);
    return true;
}

void GUILayoutGroupBase::Clear() const
{
    if (std::vector<LayoutHandle>* entries = GUILayoutUtils::GetGroupEntries(m_Group))
        entries->clear();
}

} // namespace Orvane::InternalGUI
