/*
 * Builds rows and columns on top of the engine's layout groups and keeps their nesting in step
 * between GUI events. A Begin call either creates a group and adds it to the current one, or
 * fetches the group made earlier at the same place; both ways end in Open, which pushes it on the
 * shared stack and makes it current. End undoes that, so calls must nest and come in the same
 * sequence in each event.
 */
#include "kernel/ui/layout/GUILayoutInternal.h"

#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Orvane::InternalGUI
{

using namespace Engine;

using Engine::GuiEvent;
using Engine::GuiEventType;
using Engine::Rect;

// Percentage takes a fraction, not a number out of 100: 0.3 of a width of 200 gives 60. A Pixels
// size ignores the width.
float LayoutSize::GetSizeInPixels(float width) const
{
    switch (type)
    {
    case SizeMode::Pixels:
        return value;
    case SizeMode::Percentage:
        return value * width;
    case SizeMode::Auto:
        break;
    }
    throw std::logic_error("LayoutSize: an Auto size has no size in pixels");
}

std::string LayoutSize::ToString() const
{
    return fmt::format("Type: {}, Value: {}", Engine::EnumName(type), value);
}

RowGUILayoutGroup::RowGUILayoutGroup() : m_Group(CreateGroup())
{
    SetIsVertical(false);
    SetConsideredForMargin(true);
    SetStretchWidth(1);
}

std::vector<LayoutHandle> RowGUILayoutGroup::Entries() const
{
    const std::vector<LayoutHandle>* entries = GUILayoutUtils::GetGroupEntries(m_Group);
    return entries ? *entries : std::vector<LayoutHandle>{};
}

void RowGUILayoutGroup::SetHorizontal(float x, float width) const
{
    const Engine::Rect current = GUILayoutUtils::GetGroupRect(m_Group);
    GUILayoutUtils::SetGroupRect(m_Group, {x, current.y, width, current.height});
    GUILayoutUtils::SetGroupMinWidth(m_Group, width);
    GUILayoutUtils::SetGroupMaxWidth(m_Group, width);

    const std::vector<LayoutHandle> entries = Entries();
    // With x 10, width 300 and three entries, each cell is 100 wide and they start at 10, 110 and
    // 210. The test also avoids dividing by zero for an empty row.
    const float cell = !entries.empty() && width > 0.0f ? width / static_cast<float>(entries.size()) : 0.0f;
    for (const LayoutHandle& entry : entries)
    {
        GUILayoutUtils::GroupSetHorizontal(entry, x, cell);
        x += cell;
    }
}

ColumnGUILayoutGroup::ColumnGUILayoutGroup() : m_Group(CreateGroup())
{
    SetIsVertical(true);
    SetConsideredForMargin(true);
}

ColumnGUILayoutGroup::ColumnGUILayoutGroup(LayoutSize size, std::optional<LayoutSize> minWidth,
                                           std::optional<LayoutSize> maxWidth)
    : layoutSize(size), minColWidth(minWidth.value_or(LayoutSize::Pixels(0.0f))),
      maxColWidth(maxWidth.value_or(LayoutSize::Percentage(1.0f))), m_Group(CreateGroup())
{
    SetConsideredForMargin(true);
}

std::vector<LayoutHandle> ColumnGUILayoutGroup::Entries() const
{
    const std::vector<LayoutHandle>* entries = GUILayoutUtils::GetGroupEntries(m_Group);
    return entries ? *entries : std::vector<LayoutHandle>{};
}

void ColumnGUILayoutGroup::CalcHeight() const
{
    for (const LayoutHandle& entry : Entries())
        GUILayoutUtils::SetEntryConsideredForMargin(entry, true);
    GUILayoutUtils::GroupCalcHeight(m_Group);
}

void ColumnGUILayoutGroup::SetHorizontal(float x, float width) const
{
    GUILayoutUtils::SetGroupMinWidth(m_Group, width);
    GUILayoutUtils::SetGroupMaxWidth(m_Group, width);
    const Engine::Rect current = GUILayoutUtils::GetGroupRect(m_Group);
    GUILayoutUtils::SetGroupRect(m_Group, {x, current.y, width, current.height});
    // Unlike the row's cells, each entry gets the full x and width; plain entries are placed as
    // well as groups.
    for (const LayoutHandle& entry : Entries())
        GUILayoutUtils::EntrySetHorizontal(entry, x, width);
}

bool GUILayoutInternal::Builds()
{
    // Without a current event this is false, so a Begin then tries to take a group back.
    const GuiEvent* event = GuiEvent::Current();
    return event && (event->Type() == GuiEventType::Layout || event->Type() == GuiEventType::Used);
}

LayoutHandle GUILayoutInternal::TakeBack()
{
    LayoutHandle group = GUILayoutUtils::TopLevelGroupGetNext();
    // An entry that is no group was not made by a `Begin` of the layout event either.
    if (!GUILayoutUtils::IsGroup(group))
    {
        const GuiEvent* event = GuiEvent::Current();
        const std::string_view name = event ? Engine::EnumName(event->Type()) : std::string_view();
        LogManager::Error(fmt::format("GUILayout: Mismatched LayoutGroup.{}", name));
        Engine::GuiPass::Exit();
    }
    // Starts the group's entries from the first again, so that nested Begin calls receive them in
    // the order they were added.
    GUILayoutUtils::GroupResetCursor(group);
    return group;
}

Rect GUILayoutInternal::Open(const LayoutHandle& group)
{
    // The stack and the current top level change together; End relies on the stack's last element
    // being the current group.
    GUILayoutUtils::CurrentLayoutGroupsPush(group);
    GUILayoutUtils::SetCurrentTopLevel(group);
    return GUILayoutUtils::GetGroupRect(group);
}

Rect GUILayoutInternal::BeginRow()
{
    if (!Builds())
        return Open(TakeBack());
    const RowGUILayoutGroup row;
    // Must come before Open, which makes the row current: afterwards the row would be added to
    // itself.
    GUILayoutUtils::TopLevelGroupAdd(row.Group());
    return Open(row.Group());
}

Rect GUILayoutInternal::BeginColumn(LayoutSize size, std::optional<LayoutSize> minWidth,
                                    std::optional<LayoutSize> maxWidth)
{
    if (!Builds())
        return Open(TakeBack());
    const ColumnGUILayoutGroup column(size, minWidth, maxWidth);
    GUILayoutUtils::TopLevelGroupAdd(column.Group());
    return Open(column.Group());
}

Rect GUILayoutInternal::ColumnSpace(LayoutSize size)
{
    BeginColumn(size);
    return End();
}

Rect GUILayoutInternal::End()
{
    if (GUILayoutUtils::CurrentLayoutGroupsCount() == 0 || !GuiEvent::Current())
    {
        LogManager::Error("EndLayoutGroup: BeginLayoutGroup must be called first.");
        return {};
    }
    // Read before the pop, while the group being closed is still the current one.
    const Rect rect = GUILayoutUtils::TopLevelRect();
    GUILayoutUtils::CurrentLayoutGroupsPop();
    // The enclosing group becomes current again. When none is left a new empty group takes over,
    // so later entries do not land in the closed one.
    if (GUILayoutUtils::CurrentLayoutGroupsCount() > 0)
        GUILayoutUtils::SetCurrentTopLevel(GUILayoutUtils::CurrentLayoutGroupsPeek());
    else
        GUILayoutUtils::SetCurrentTopLevel(CreateGroup());
    return rect;
}

} // namespace Orvane::InternalGUI
