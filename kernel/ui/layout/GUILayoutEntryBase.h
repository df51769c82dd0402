/*
 * Wraps engine layout entries and groups in small values that compare by identity and forward
 * reads and writes to GUILayoutUtils. Setters are const because they change the shared object
 * behind the handle, not the wrapper. A custom entry ties a caller's value to four callbacks:
 * CreateCustom makes the pair, and the wrapper's sizing and placing calls go to the custom entry,
 * which runs the matching callback with its own inner wrapper. That inner wrapper points back
 * without owning.
 */
#pragma once

#include "engine/base/Action.h"
#include "kernel/ui/layout/GUILayoutUtils.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Orvane::InternalGUI
{

/// Wrappers are equal when they wrap the same object; their hash is the handle's plus this, wrapping.
inline constexpr std::uint32_t mc_LayoutHashSeed = 742809708u;

inline std::int32_t LayoutHashCode(const LayoutHandle& handle)
{
    // Only the low 32 bits of the pointer's hash are kept, so distinct objects may share a code;
    // equality compares the handles themselves.
    const auto bits = handle ? static_cast<std::uint32_t>(std::hash<const void*>{}(handle.get())) : 0u;
    // An empty handle counts as 0 bits, so it hashes to the seed, 742809708. The sum is taken in
    // unsigned arithmetic, where overflow wraps by definition: bits of 4294967295 give 742809707.
    // A signed sum could overflow, which is undefined.
    return static_cast<std::int32_t>(bits + mc_LayoutHashSeed);
}

/// A layout entry seen through its values. A plain value: it never owns more than a reference to the entry.
template <>
class GUILayoutEntryBase<>
{
public:
    // An empty wrapper: its getters return zero values and its setters do nothing, because
    // GUILayoutUtils tests the handle first.
    GUILayoutEntryBase() = default;
    explicit GUILayoutEntryBase(LayoutHandle entry) : m_Entry(std::move(entry)) {}

    const LayoutHandle& Entry() const { return m_Entry; }

    Engine::Rect Rect() const { return GUILayoutUtils::GetEntryRect(m_Entry); }
    void SetRect(const Engine::Rect& rect) const { GUILayoutUtils::SetEntryRect(m_Entry, rect); }
    float MinWidth() const { return GUILayoutUtils::GetEntryMinWidth(m_Entry); }
    void SetMinWidth(float value) const { GUILayoutUtils::SetEntryMinWidth(m_Entry, value); }
    float MaxWidth() const { return GUILayoutUtils::GetEntryMaxWidth(m_Entry); }
    void SetMaxWidth(float value) const { GUILayoutUtils::SetEntryMaxWidth(m_Entry, value); }
    float MinHeight() const { return GUILayoutUtils::GetEntryMinHeight(m_Entry); }
    void SetMinHeight(float value) const { GUILayoutUtils::SetEntryMinHeight(m_Entry, value); }
    float MaxHeight() const { return GUILayoutUtils::GetEntryMaxHeight(m_Entry); }
    void SetMaxHeight(float value) const { GUILayoutUtils::SetEntryMaxHeight(m_Entry, value); }
    int StretchWidth() const { return GUILayoutUtils::GetEntryStretchWidth(m_Entry); }
    void SetStretchWidth(int value) const { GUILayoutUtils::SetEntryStretchWidth(m_Entry, value); }
    int StretchHeight() const { return GUILayoutUtils::GetEntryStretchHeight(m_Entry); }
    void SetStretchHeight(int value) const { GUILayoutUtils::SetEntryStretchHeight(m_Entry, value); }
    bool ConsideredForMargin() const { return GUILayoutUtils::GetEntryConsideredForMargin(m_Entry); }
    void SetConsideredForMargin(bool value) const
    {
        GUILayoutUtils::SetEntryConsideredForMargin(m_Entry, value);
    }

    std::int32_t GetHashCode() const { return LayoutHashCode(m_Entry); }
    bool operator==(const GUILayoutEntryBase& other) const { return m_Entry == other.m_Entry; }

private:
    LayoutHandle m_Entry;
};

/// A layout group seen through its values, and as the list of its entries, read afresh on every call. An
/// index outside the list throws `std::out_of_range`; an empty entry is never put into it.
class GUILayoutGroupBase
{
public:
    using Entry = GUILayoutEntryBase<>;

    GUILayoutGroupBase() = default;
    // Takes the handle unchecked. One that is empty or holds a plain entry behaves like a group
    // with no entries: reads give zeros, writes are dropped and operator[] throws.
    explicit GUILayoutGroupBase(LayoutHandle group) : m_Group(std::move(group)) {}

    const LayoutHandle& Group() const { return m_Group; }

    // The group accessors cast the handle on each call, so a plain entry's rectangle reads as zero
    // here although GUILayoutEntryBase<> would return it.
    Engine::Rect Rect() const { return GUILayoutUtils::GetGroupRect(m_Group); }
    void SetRect(const Engine::Rect& rect) const { GUILayoutUtils::SetGroupRect(m_Group, rect); }
    float MinWidth() const { return GUILayoutUtils::GetGroupMinWidth(m_Group); }
    void SetMinWidth(float value) const { GUILayoutUtils::SetGroupMinWidth(m_Group, value); }
    float MaxWidth() const { return GUILayoutUtils::GetGroupMaxWidth(m_Group); }
    void SetMaxWidth(float value) const { GUILayoutUtils::SetGroupMaxWidth(m_Group, value); }
    float MinHeight() const { return GUILayoutUtils::GetGroupMinHeight(m_Group); }
    void SetMinHeight(float value) const { GUILayoutUtils::SetGroupMinHeight(m_Group, value); }
    float MaxHeight() const { return GUILayoutUtils::GetGroupMaxHeight(m_Group); }
    void SetMaxHeight(float value) const { GUILayoutUtils::SetGroupMaxHeight(m_Group, value); }
    int StretchWidth() const { return GUILayoutUtils::GetGroupStretchWidth(m_Group); }
    void SetStretchWidth(int value) const { GUILayoutUtils::SetGroupStretchWidth(m_Group, value); }
    int StretchHeight() const { return GUILayoutUtils::GetGroupStretchHeight(m_Group); }
    void SetStretchHeight(int value) const { GUILayoutUtils::SetGroupStretchHeight(m_Group, value); }
    bool ConsideredForMargin() const { return GUILayoutUtils::GetGroupConsideredForMargin(m_Group); }
    void SetConsideredForMargin(bool value) const
    {
        GUILayoutUtils::SetGroupConsideredForMargin(m_Group, value);
    }
    bool ResetCoords() const { return GUILayoutUtils::GetGroupResetCoords(m_Group); }
    void SetResetCoords(bool value) const { GUILayoutUtils::SetGroupResetCoords(m_Group, value); }
    bool IsVertical() const { return GUILayoutUtils::GetGroupIsVertical(m_Group); }
    void SetIsVertical(bool value) const { GUILayoutUtils::SetGroupIsVertical(m_Group, value); }
    bool IsWindow() const { return GUILayoutUtils::GetGroupIsWindow(m_Group); }
    void SetIsWindow(bool value) const { GUILayoutUtils::SetGroupIsWindow(m_Group, value); }

    int Count() const;
    static constexpr bool IsReadOnly() { return false; }
    // Returns a new wrapper on the listed entry. Setters called on it reach that entry, but
    // assigning another wrapper to the result leaves the list as it is; Set replaces the element.
    Entry operator[](int index) const;
    void Set(int index, const Entry& entry) const;
    int IndexOf(const Entry& entry) const;
    bool Contains(const Entry& entry) const { return IndexOf(entry) >= 0; }
    void Insert(int index, const Entry& entry) const;
    void Add(const Entry& entry) const;
    // Later entries move down by one, so a loop that removes by ascending index must not advance
    // after a removal: after RemoveAt(1), the former entry 2 is at 1.
    void RemoveAt(int index) const;
    /// Whether the entry was there.
    bool Remove(const Entry& entry) const;
    void Clear() const;

    /// Walks the entries in list order, one wrapper each.
    class Iterator
    {
    public:
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        // Keeps a pointer to the wrapper, not a handle to the group, so the wrapper must outlive
        // the iterator.
        Iterator(const GUILayoutGroupBase* group, int index) : m_Group(group), m_Index(index) {}
        // Goes through the checked index, so a list that shrank during the walk throws
        // std::out_of_range instead of reading past its end.
        Entry operator*() const { return (*m_Group)[m_Index]; }
        Iterator& operator++()
        {
            ++m_Index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_Index;
            return before;
        }
        // Only positions are compared, so iterators of different groups at the same index are
        // equal; compare those of one group.
        bool operator==(const Iterator& other) const { return m_Index == other.m_Index; }

    private:
        const GUILayoutGroupBase* m_Group = nullptr;
        int m_Index = 0;
    };
    Iterator begin() const { return {this, 0}; }
    // The count is taken once when a range-based for starts. With 3 entries at the start, one
    // appended in the loop body is not visited.
    Iterator end() const { return {this, Count()}; }

    std::int32_t GetHashCode() const { return LayoutHashCode(m_Group); }
    bool operator==(const GUILayoutGroupBase& other) const { return m_Group == other.m_Group; }

private:
    // Returns the group's own list once the index is in 0 to limit - 1. Callers pass Count(), or
    // Count() + 1 to insert at the end.
    std::vector<LayoutHandle>& EntriesAt(int index, int limit) const;

    LayoutHandle m_Group;
};

template <class T>
class CustomGUILayoutEntry;

/// The sizing callbacks of a custom entry. Each gets the custom entry's own wrapper, which it may change.
template <class T>
using CalcWidth = Engine::Action<GUILayoutEntryBase<T>&>;
template <class T>
using CalcHeight = Engine::Action<GUILayoutEntryBase<T>&>;
template <class T>
using SetHorizontal = Engine::Action<GUILayoutEntryBase<T>&, float, float>;
template <class T>
using SetVertical = Engine::Action<GUILayoutEntryBase<T>&, float, float>;

/// A fresh layout entry paired with a caller's value and sizing callbacks. The wrapper that `CreateCustom`
/// returns and the one handed to the callbacks hold two distinct entries; only the one that is added to a
/// group is laid out. A wrapper keeps its custom entry alive, except the custom entry's own, which is valid
/// while it is.
template <class T>
class GUILayoutEntryBase<T>
{
public:
    GUILayoutEntryBase() = default;
    // Creates a new layout entry each time, so two wrappers built around one custom entry share
    // its value but are not equal. Copies of one wrapper share the entry and are equal.
    explicit GUILayoutEntryBase(std::shared_ptr<CustomGUILayoutEntry<T>> customEntry)
        : m_Entry(GUILayoutUtils::CreateGUILayoutEntry()), m_CustomEntry(std::move(customEntry))
    {
    }

    // The placing callbacks come first, vertical before horizontal, then the sizing ones. Both
    // callbacks of a pair have the same type, so swapped arguments still compile. The sizing
    // aliases have to be qualified because the members CalcWidth and CalcHeight hide them inside
    // this class.
    static GUILayoutEntryBase CreateCustom(T value, InternalGUI::SetVertical<T> setVertical,
                                           InternalGUI::SetHorizontal<T> setHorizontal,
                                           InternalGUI::CalcWidth<T> calcWidth,
                                           InternalGUI::CalcHeight<T> calcHeight)
    {
        return GUILayoutEntryBase(std::make_shared<CustomGUILayoutEntry<T>>(
            std::move(value), std::move(setVertical), std::move(setHorizontal), std::move(calcWidth),
            std::move(calcHeight)));
    }

    const LayoutHandle& Entry() const { return m_Entry; }
    const std::shared_ptr<CustomGUILayoutEntry<T>>& CustomEntry() const { return m_CustomEntry; }
    /// Throws `std::logic_error` for a wrapper without a custom entry.
    T& Value() const;

    // A temporary plain wrapper on the same entry, so the accessors below act on this wrapper's
    // entry and not on the custom entry's own.
    GUILayoutEntryBase<> Base() const { return GUILayoutEntryBase<>(m_Entry); }
    Engine::Rect Rect() const { return Base().Rect(); }
    void SetRect(const Engine::Rect& rect) const { Base().SetRect(rect); }
    float MinWidth() const { return Base().MinWidth(); }
    void SetMinWidth(float value) const { Base().SetMinWidth(value); }
    float MaxWidth() const { return Base().MaxWidth(); }
    void SetMaxWidth(float value) const { Base().SetMaxWidth(value); }
    float MinHeight() const { return Base().MinHeight(); }
    void SetMinHeight(float value) const { Base().SetMinHeight(value); }
    float MaxHeight() const { return Base().MaxHeight(); }
    void SetMaxHeight(float value) const { Base().SetMaxHeight(value); }
    int StretchWidth() const { return Base().StretchWidth(); }
    void SetStretchWidth(int value) const { Base().SetStretchWidth(value); }
    int StretchHeight() const { return Base().StretchHeight(); }
    void SetStretchHeight(int value) const { Base().SetStretchHeight(value); }
    bool ConsideredForMargin() const { return Base().ConsideredForMargin(); }
    void SetConsideredForMargin(bool value) const { Base().SetConsideredForMargin(value); }

    // The callback receives the custom entry's own wrapper, so a width it sets through that
    // argument does not show in this wrapper's MinWidth() or MaxWidth().
    void CalcWidth() const;
    void CalcHeight() const;
    /// These two place the entry, vertically and horizontally; they compute no size.
    void CalcWidth(float y, float height) const;
    void CalcHeight(float x, float width) const;

    std::int32_t GetHashCode() const { return LayoutHashCode(m_Entry); }
    bool operator==(const GUILayoutEntryBase& other) const { return m_Entry == other.m_Entry; }

private:
    friend class CustomGUILayoutEntry<T>;

    struct Own
    {
    };
    // An aliasing shared_ptr with an empty owner: it stores the address but counts no reference.
    // An owning pointer here would make the custom entry keep itself alive for good. The pointer
    // still tests as true, so the null checks in Value() and the sizing calls pass; copies of this
    // wrapper do not extend the custom entry's life either.
    GUILayoutEntryBase(Own, CustomGUILayoutEntry<T>* self)
        : m_Entry(GUILayoutUtils::CreateGUILayoutEntry()),
          m_CustomEntry(std::shared_ptr<CustomGUILayoutEntry<T>>(), self)
    {
    }

    LayoutHandle m_Entry;
    std::shared_ptr<CustomGUILayoutEntry<T>> m_CustomEntry;
};

/// A caller's value with the callbacks that size and place it. It stays where it was made.
template <class T>
class CustomGUILayoutEntry
{
public:
    CustomGUILayoutEntry(T value, InternalGUI::SetVertical<T> setVertical,
                         InternalGUI::SetHorizontal<T> setHorizontal, InternalGUI::CalcWidth<T> calcWidth,
                         InternalGUI::CalcHeight<T> calcHeight)
        : m_Value(std::move(value)), m_Entry(typename GUILayoutEntryBase<T>::Own{}, this),
          m_CalcWidth(std::move(calcWidth)), m_CalcHeight(std::move(calcHeight)),
          m_SetHorizontal(std::move(setHorizontal)), m_SetVertical(std::move(setVertical))
    {
        // Changes the inner entry alone; the one in a wrapper from CreateCustom keeps the setting
        // it was created with.
        m_Entry.SetConsideredForMargin(false);
    }

    // The inner wrapper stores this object's address, so a copy would hold a wrapper pointing at
    // the original. Declaring the copy operations deleted also leaves the class without moves.
    CustomGUILayoutEntry(const CustomGUILayoutEntry&) = delete;
    CustomGUILayoutEntry& operator=(const CustomGUILayoutEntry&) = delete;

    T& Value() { return m_Value; }

    void CalcWidth() { m_CalcWidth(m_Entry); }
    void CalcHeight() { m_CalcHeight(m_Entry); }
    void SetHorizontal(float x, float width) { m_SetHorizontal(m_Entry, x, width); }
    void SetVertical(float y, float height) { m_SetVertical(m_Entry, y, height); }

    /// Gives its own entry the empty style, whatever style is passed.
    void ApplyStyleSettings(const Engine::GuiStyle& /*style*/)
    {
        GUILayoutUtils::EntryApplyStyleSettings(m_Entry.Entry(), Engine::GuiStyle::None());
    }

    /// The wrapper that the callbacks receive.
    GUILayoutEntryBase<T>& Entry() { return m_Entry; }

private:
    T m_Value;
    GUILayoutEntryBase<T> m_Entry;
    InternalGUI::CalcWidth<T> m_CalcWidth;
    InternalGUI::CalcHeight<T> m_CalcHeight;
    InternalGUI::SetHorizontal<T> m_SetHorizontal;
    InternalGUI::SetVertical<T> m_SetVertical;
};

template <class T>
T& GUILayoutEntryBase<T>::Value() const
{
    if (!m_CustomEntry)
        throw std::logic_error("GUILayoutEntryBase has no custom entry");
    return m_CustomEntry->Value();
}

template <class T>
void GUILayoutEntryBase<T>::CalcWidth() const
{
    // Without a custom entry the sizing and placing calls do nothing, whereas Value() throws.
    if (m_CustomEntry)
        m_CustomEntry->CalcWidth();
}

template <class T>
void GUILayoutEntryBase<T>::CalcHeight() const
{
    if (m_CustomEntry)
        m_CustomEntry->CalcHeight();
}

// With arguments the call is a vertical placement: CalcWidth(10, 20) reaches the set-vertical
// callback as y 10 and height 20.
template <class T>
void GUILayoutEntryBase<T>::CalcWidth(float y, float height) const
{
    if (m_CustomEntry)
        m_CustomEntry->SetVertical(y, height);
}

template <class T>
void GUILayoutEntryBase<T>::CalcHeight(float x, float width) const
{
    if (m_CustomEntry)
        m_CustomEntry->SetHorizontal(x, width);
}

} // namespace Orvane::InternalGUI
