/*
 * Forms the layer through which the layout wrappers reach the engine's layout objects and its
 * current layout state. A handle may be empty, a plain entry or a group: group calls cast it
 * first, entry calls only test it, and when that fails field reads return a zero value and writes
 * do nothing. The stack of open groups and the current top level are separate parts of the shared
 * state, so a caller that changes one must update the other.
 */
#include "kernel/ui/layout/GUILayoutUtils.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/ui/layout/GUILayoutEntryBase.h"

#include <algorithm>

namespace Orvane::InternalGUI
{

using namespace Engine;

namespace
{

using Engine::GuiLayoutEntry;
using Engine::GuiLayoutGroup;
using Engine::GuiLayoutState;
using Engine::Rect;

// Null for an empty handle as well as for a plain entry, so one test in the caller covers both.
GuiLayoutGroup* AsGroup(const LayoutHandle& handle)
{
    return dynamic_cast<GuiLayoutGroup*>(handle.get());
}

// Returns an owning pointer, since the layout state stores it; AsGroup serves calls that only use
// the group briefly.
std::shared_ptr<GuiLayoutGroup> GroupRef(const LayoutHandle& handle)
{
    return std::dynamic_pointer_cast<GuiLayoutGroup>(handle);
}

// Takes a pointer to member, so one body serves fields of different types. The member can belong
// to GuiLayoutEntry, as a group inherits those fields. Value appears in no parameter and must be
// named by the caller, as in ReadGroup<float>.
template <class Value, class Member>
Value ReadGroup(const LayoutHandle& group, Member member)
{
    const GuiLayoutGroup* target = AsGroup(group);
    return target ? target->*member : Value{};
}

// The value's type is deduced here from the last argument. A write to anything but a group is
// dropped without a message.
template <class Value, class Member>
void WriteGroup(const LayoutHandle& group, Member member, Value value)
{
    if (GuiLayoutGroup* target = AsGroup(group))
        target->*member = value;
}

// Needs no cast: a group is an entry, so its handle is accepted too.
template <class Value, class Member>
Value ReadEntry(const LayoutHandle& entry, Member member)
{
    return entry ? entry.get()->*member : Value{};
}

template <class Value, class Member>
void WriteEntry(const LayoutHandle& entry, Member member, Value value)
{
    if (entry)
        entry.get()->*member = value;
}

// Smallest rectangle around both, computed from the corners: (0, 0, 10, 10) and (20, 5, 10, 10)
// give (0, 0, 30, 15).
Rect Union(const Rect& a, const Rect& b)
{
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
}

} // namespace

// Points at the group's own list, so changes through it alter the group, and it is valid only
// while the group lives. Null means no group, which differs from an empty list.
std::vector<LayoutHandle>* GUILayoutUtils::GetGroupEntries(const LayoutHandle& group)
{
    GuiLayoutGroup* target = AsGroup(group);
    return target ? &target->entries : nullptr;
}

bool GUILayoutUtils::IsGroup(const LayoutHandle& handle)
{
    return AsGroup(handle) != nullptr;
}

// A zero rectangle can also mean that the handle is no group; IsGroup tells the cases apart.
Rect GUILayoutUtils::GetGroupRect(const LayoutHandle& g)
{
    return ReadGroup<Rect>(g, &GuiLayoutEntry::rect);
}
void GUILayoutUtils::SetGroupRect(const LayoutHandle& g, const Rect& v)
{
    WriteGroup(g, &GuiLayoutEntry::rect, v);
}
float GUILayoutUtils::GetGroupMinWidth(const LayoutHandle& g)
{
    return ReadGroup<float>(g, &GuiLayoutEntry::minWidth);
}
void GUILayoutUtils::SetGroupMinWidth(const LayoutHandle& g, float v)
{
    WriteGroup(g, &GuiLayoutEntry::minWidth, v);
}
float GUILayoutUtils::GetGroupMaxWidth(const LayoutHandle& g)
{
    return ReadGroup<float>(g, &GuiLayoutEntry::maxWidth);
}
void GUILayoutUtils::SetGroupMaxWidth(const LayoutHandle& g, float v)
{
    WriteGroup(g, &GuiLayoutEntry::maxWidth, v);
}
float GUILayoutUtils::GetGroupMinHeight(const LayoutHandle& g)
{
    return ReadGroup<float>(g, &GuiLayoutEntry::minHeight);
}
void GUILayoutUtils::SetGroupMinHeight(const LayoutHandle& g, float v)
{
    WriteGroup(g, &GuiLayoutEntry::minHeight, v);
}
float GUILayoutUtils::GetGroupMaxHeight(const LayoutHandle& g)
{
    return ReadGroup<float>(g, &GuiLayoutEntry::maxHeight);
}
void GUILayoutUtils::SetGroupMaxHeight(const LayoutHandle& g, float v)
{
    WriteGroup(g, &GuiLayoutEntry::maxHeight, v);
}
int GUILayoutUtils::GetGroupStretchWidth(const LayoutHandle& g)
{
    return ReadGroup<int>(g, &GuiLayoutEntry::stretchWidth);
}
void GUILayoutUtils::SetGroupStretchWidth(const LayoutHandle& g, int v)
{
    WriteGroup(g, &GuiLayoutEntry::stretchWidth, v);
}
int GUILayoutUtils::GetGroupStretchHeight(const LayoutHandle& g)
{
    return ReadGroup<int>(g, &GuiLayoutEntry::stretchHeight);
}
void GUILayoutUtils::SetGroupStretchHeight(const LayoutHandle& g, int v)
{
    WriteGroup(g, &GuiLayoutEntry::stretchHeight, v);
}
bool GUILayoutUtils::GetGroupConsideredForMargin(const LayoutHandle& g)
{
    return ReadGroup<bool>(g, &GuiLayoutEntry::consideredForMargin);
}
void GUILayoutUtils::SetGroupConsideredForMargin(const LayoutHandle& g, bool v)
{
    WriteGroup(g, &GuiLayoutEntry::consideredForMargin, v);
}
bool GUILayoutUtils::GetGroupResetCoords(const LayoutHandle& g)
{
    return ReadGroup<bool>(g, &GuiLayoutGroup::resetCoords);
}
void GUILayoutUtils::SetGroupResetCoords(const LayoutHandle& g, bool v)
{
    WriteGroup(g, &GuiLayoutGroup::resetCoords, v);
}
bool GUILayoutUtils::GetGroupIsVertical(const LayoutHandle& g)
{
    return ReadGroup<bool>(g, &GuiLayoutGroup::isVertical);
}
void GUILayoutUtils::SetGroupIsVertical(const LayoutHandle& g, bool v)
{
    WriteGroup(g, &GuiLayoutGroup::isVertical, v);
}
bool GUILayoutUtils::GetGroupIsWindow(const LayoutHandle& g)
{
    return ReadGroup<bool>(g, &GuiLayoutGroup::isWindow);
}
void GUILayoutUtils::SetGroupIsWindow(const LayoutHandle& g, bool v)
{
    WriteGroup(g, &GuiLayoutGroup::isWindow, v);
}

// From here on the entry accessors accept any handle that is not empty, including a group's.
Rect GUILayoutUtils::GetEntryRect(const LayoutHandle& e)
{
    return ReadEntry<Rect>(e, &GuiLayoutEntry::rect);
}
void GUILayoutUtils::SetEntryRect(const LayoutHandle& e, const Rect& v)
{
    WriteEntry(e, &GuiLayoutEntry::rect, v);
}
float GUILayoutUtils::GetEntryMinWidth(const LayoutHandle& e)
{
    return ReadEntry<float>(e, &GuiLayoutEntry::minWidth);
}
void GUILayoutUtils::SetEntryMinWidth(const LayoutHandle& e, float v)
{
    WriteEntry(e, &GuiLayoutEntry::minWidth, v);
}
float GUILayoutUtils::GetEntryMaxWidth(const LayoutHandle& e)
{
    return ReadEntry<float>(e, &GuiLayoutEntry::maxWidth);
}
void GUILayoutUtils::SetEntryMaxWidth(const LayoutHandle& e, float v)
{
    WriteEntry(e, &GuiLayoutEntry::maxWidth, v);
}
float GUILayoutUtils::GetEntryMinHeight(const LayoutHandle& e)
{
    return ReadEntry<float>(e, &GuiLayoutEntry::minHeight);
}
void GUILayoutUtils::SetEntryMinHeight(const LayoutHandle& e, float v)
{
    WriteEntry(e, &GuiLayoutEntry::minHeight, v);
}
float GUILayoutUtils::GetEntryMaxHeight(const LayoutHandle& e)
{
    return ReadEntry<float>(e, &GuiLayoutEntry::maxHeight);
}
void GUILayoutUtils::SetEntryMaxHeight(const LayoutHandle& e, float v)
{
    WriteEntry(e, &GuiLayoutEntry::maxHeight, v);
}
int GUILayoutUtils::GetEntryStretchWidth(const LayoutHandle& e)
{
    return ReadEntry<int>(e, &GuiLayoutEntry::stretchWidth);
}
void GUILayoutUtils::SetEntryStretchWidth(const LayoutHandle& e, int v)
{
    WriteEntry(e, &GuiLayoutEntry::stretchWidth, v);
}
int GUILayoutUtils::GetEntryStretchHeight(const LayoutHandle& e)
{
    return ReadEntry<int>(e, &GuiLayoutEntry::stretchHeight);
}
void GUILayoutUtils::SetEntryStretchHeight(const LayoutHandle& e, int v)
{
    WriteEntry(e, &GuiLayoutEntry::stretchHeight, v);
}
bool GUILayoutUtils::GetEntryConsideredForMargin(const LayoutHandle& e)
{
    return ReadEntry<bool>(e, &GuiLayoutEntry::consideredForMargin);
}
void GUILayoutUtils::SetEntryConsideredForMargin(const LayoutHandle& e, bool v)
{
    WriteEntry(e, &GuiLayoutEntry::consideredForMargin, v);
}

void GUILayoutUtils::GroupResetCursor(const LayoutHandle& group)
{
    if (GuiLayoutGroup* target = AsGroup(group))
        target->ResetCursor();
}

// Null when the handle is no group. GUILayoutInternal::TakeBack tests the result with IsGroup,
// which covers that case too.
LayoutHandle GUILayoutUtils::GroupGetNext(const LayoutHandle& group)
{
    GuiLayoutGroup* target = AsGroup(group);
    return target ? target->GetNext() : nullptr;
}

// The entry is handed to the group as it is; AddToTopLevel is the variant that rejects an empty
// one first.
void GUILayoutUtils::GroupAdd(const LayoutHandle& group, const LayoutHandle& entry)
{
    if (GuiLayoutGroup* target = AsGroup(group))
        target->Add(entry);
}

void GUILayoutUtils::GroupCalcWidth(const LayoutHandle& group)
{
    if (GuiLayoutGroup* target = AsGroup(group))
        target->CalcWidth();
}

void GUILayoutUtils::GroupCalcHeight(const LayoutHandle& group)
{
    if (GuiLayoutGroup* target = AsGroup(group))
        target->CalcHeight();
}

// Does nothing for a plain entry, where EntrySetHorizontal would pass the placement on.
void GUILayoutUtils::GroupSetHorizontal(const LayoutHandle& group, float x, float width)
{
    if (GuiLayoutGroup* target = AsGroup(group))
        target->SetHorizontal(x, width);
}

void GUILayoutUtils::GroupSetVertical(const LayoutHandle& group, float y, float height)
{
    if (GuiLayoutGroup* target = AsGroup(group))
        target->SetVertical(y, height);
}

void GUILayoutUtils::EntryCalcWidth(const LayoutHandle& entry)
{
    if (entry)
        entry->CalcWidth();
}

void GUILayoutUtils::EntryCalcHeight(const LayoutHandle& entry)
{
    if (entry)
        entry->CalcHeight();
}

void GUILayoutUtils::EntrySetHorizontal(const LayoutHandle& entry, float x, float width)
{
    if (entry)
        entry->SetHorizontal(x, width);
}

void GUILayoutUtils::EntrySetVertical(const LayoutHandle& entry, float y, float height)
{
    if (entry)
        entry->SetVertical(y, height);
}

void GUILayoutUtils::EntryApplyStyleSettings(const LayoutHandle& entry, const Engine::GuiStyle& style)
{
    if (entry)
        entry->ApplyStyleSettings(style);
}

LayoutHandle GUILayoutUtils::CurrentTopLevel()
{
    return GuiLayoutState::Current().TopLevel();
}

int GUILayoutUtils::CurrentLayoutGroupsCount()
{
    return static_cast<int>(GuiLayoutState::Current().LayoutGroups().size());
}

LayoutHandle GUILayoutUtils::CurrentLayoutGroupsPeek()
{
    const auto& groups = GuiLayoutState::Current().LayoutGroups();
    return groups.empty() ? nullptr : groups.back();
}

// Anything but a group is ignored and the stack stays as it was. A pop meant to match such a push
// would remove the enclosing group, so the caller has to check first, as TakeBack does.
void GUILayoutUtils::CurrentLayoutGroupsPush(const LayoutHandle& group)
{
    if (auto target = GroupRef(group))
        GuiLayoutState::Current().LayoutGroups().push_back(std::move(target));
}

// Changes the stack alone. The caller sets the top level afterwards, as GUILayoutInternal::End
// does.
LayoutHandle GUILayoutUtils::CurrentLayoutGroupsPop()
{
    auto& groups = GuiLayoutState::Current().LayoutGroups();
    if (groups.empty())
        return nullptr;
    // Moved out before pop_back destroys the element, which hands its reference over to the
    // caller.
    LayoutHandle top = std::move(groups.back());
    groups.pop_back();
    return top;
}

// A handle that is no group leaves the former top level in place, so passing an empty one cannot
// clear it.
void GUILayoutUtils::SetCurrentTopLevel(const LayoutHandle& group)
{
    if (auto target = GroupRef(group))
        GuiLayoutState::Current().SetTopLevel(std::move(target));
}

// 0 stands for a missing top level as well as for a cursor at 0.
int GUILayoutUtils::TopLevelCursor()
{
    const auto& topLevel = GuiLayoutState::Current().TopLevel();
    return topLevel ? topLevel->cursor : 0;
}

Rect GUILayoutUtils::TopLevelRect()
{
    const auto& topLevel = GuiLayoutState::Current().TopLevel();
    return topLevel ? topLevel->rect : Rect{};
}

const Engine::GuiStyle& GUILayoutUtils::TopLevelStyle()
{
    const auto& topLevel = GuiLayoutState::Current().TopLevel();
    return topLevel ? topLevel->Style() : Engine::GuiStyle::None();
}

// The wrapper is empty when there is no top level, so its getters return zeros.
GUILayoutEntryBase<> GUILayoutUtils::TopLevelGetNext()
{
    return GUILayoutEntryBase<>(GroupGetNext(CurrentTopLevel()));
}

void GUILayoutUtils::AddToTopLevel(const LayoutHandle& entry)
{
    const LayoutHandle topLevel = CurrentTopLevel();
    // This check separates the call from TopLevelGroupAdd: an empty entry is logged and dropped. A
    // missing top level is not reported, as GroupAdd then does nothing.
    if (!entry)
    {
        LogManager::Error("TopLevel add method is invalid!");
        return;
    }
    GroupAdd(topLevel, entry);
}

LayoutHandle GUILayoutUtils::TopLevelGroupGetNext()
{
    return GroupGetNext(CurrentTopLevel());
}

void GUILayoutUtils::TopLevelGroupAdd(const LayoutHandle& entry)
{
    GroupAdd(CurrentTopLevel(), entry);
}

LayoutHandle GUILayoutUtils::CreateGUILayoutGroup()
{
    return std::make_shared<GuiLayoutGroup>();
}

LayoutHandle GUILayoutUtils::CreateGUILayoutEntry()
{
    return std::make_shared<GuiLayoutEntry>(0.0f, 0.0f, 0.0f, 0.0f, Engine::GuiStyle::None());
}

// Covers the top level's entries from the first index up to but not including the second. With
// five entries, from 1 to 4 joins entries 1, 2 and 3.
Rect GUILayoutUtils::MeasureLayout(int from, int to)
{
    const std::vector<LayoutHandle>* entries = GetGroupEntries(CurrentTopLevel());
    if (!entries)
        return {};
    const int count = static_cast<int>(entries->size());
    // Clamps a start past the end to the last entry: with five entries, 7 becomes 4. An empty list
    // gives a negative index, which the next test catches together with a negative start.
    const int first = std::min(from, count - 1);
    if (first < 0)
        return {};
    Rect covered = GetEntryRect((*entries)[static_cast<std::size_t>(first)]);
    const int end = std::min(to, count);
    // An empty range keeps the position of its start but has no size: from 2 to 2 gives the corner
    // of entry 2.
    if (first == end)
        return {covered.x, covered.y, 0.0f, 0.0f};
    // Starts after the first entry, whose rectangle already seeds the result. A zero rectangle as
    // the seed would pull the origin into the union.
    for (int k = first + 1; k < end; ++k)
        covered = Union(covered, GetEntryRect((*entries)[static_cast<std::size_t>(k)]));
    return covered;
}

} // namespace Orvane::InternalGUI
