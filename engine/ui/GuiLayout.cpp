/*
 * Collects entries from a first run of the panel's callback, lays them out, then runs the callback
 * again so that it can take them back through the group's cursor. Limits travel up the tree, with
 * a group calling its children before `Measure` combines theirs; spans travel down, as `Place`
 * hands them out through virtual setters that nested groups override. `Place` reads what `Measure`
 * stored, so an axis has to be measured before it is placed. The running layout and event sit in
 * one shared `PassState`.
 */
#include "engine/ui/GuiLayout.h"

#include "engine/base/Immortal.h"

#include <algorithm>

namespace Orvane::Engine
{
namespace
{

struct PassState
{
    GuiLayoutState layout;
    GuiEvent* event = nullptr;
};

PassState& State()
{
    return Immortal<PassState>();
}

float Leading(const GuiOffset& offset, bool horizontal)
{
    return horizontal ? offset.left : offset.top;
}

float Trailing(const GuiOffset& offset, bool horizontal)
{
    return horizontal ? offset.right : offset.bottom;
}

float& MinOf(GuiLayoutEntry& entry, bool horizontal)
{
    return horizontal ? entry.minWidth : entry.minHeight;
}

float& MaxOf(GuiLayoutEntry& entry, bool horizontal)
{
    return horizontal ? entry.maxWidth : entry.maxHeight;
}

/// A maximum below the minimum does not limit anything further.
float UpperOf(GuiLayoutEntry& entry, bool horizontal)
{
    // Keeps the upper bound from falling under the lower one, which `std::clamp` in `Place`
    // requires: limits of 100 and 50 give 100.
    return std::max(MinOf(entry, horizontal), MaxOf(entry, horizontal));
}

int StretchOf(const GuiLayoutEntry& entry, bool horizontal)
{
    return std::max(horizontal ? entry.stretchWidth : entry.stretchHeight, 0);
}

void Put(GuiLayoutEntry& entry, bool horizontal, float start, float size)
{
    if (horizontal)
        entry.SetHorizontal(start, size);
    else
        entry.SetVertical(start, size);
}

} // namespace

const GuiStyle& GuiStyle::None()
{
    static const GuiStyle none;
    return none;
}

GuiLayoutEntry::GuiLayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight,
                               const GuiStyle& style)
    : minWidth(minWidth), maxWidth(maxWidth), minHeight(minHeight), maxHeight(maxHeight)
{
    ApplyStyleSettings(style);
}

void GuiLayoutEntry::SetHorizontal(float x, float width)
{
    rect.x = x;
    rect.width = width;
}

void GuiLayoutEntry::SetVertical(float y, float height)
{
    rect.y = y;
    rect.height = height;
}

void GuiLayoutEntry::ApplyStyleSettings(const GuiStyle& style)
{
    m_Style = style;
    // A fixed 80 sets both limits to 80 and the weight to 0, even if the style also asks to
    // stretch. Each call overwrites the weights, so one above 1 has to be set afterwards.
    if (style.fixedWidth > 0.0f)
        minWidth = maxWidth = style.fixedWidth;
    stretchWidth = style.fixedWidth <= 0.0f && style.stretchWidth ? 1 : 0;
    if (style.fixedHeight > 0.0f)
        minHeight = maxHeight = style.fixedHeight;
    stretchHeight = style.fixedHeight <= 0.0f && style.stretchHeight ? 1 : 0;
}

GuiOffset GuiLayoutEntry::Margin() const
{
    return consideredForMargin ? m_Style.margin : GuiOffset{};
}

GuiLayoutGroup::GuiLayoutGroup() : GuiLayoutEntry(0.0f, 0.0f, 0.0f, 0.0f, GuiStyle::None()) {}

GuiLayoutEntryRef GuiLayoutGroup::GetNext()
{
    if (cursor < 0 || static_cast<std::size_t>(cursor) >= entries.size())
        return nullptr;
    return entries[static_cast<std::size_t>(cursor++)];
}

void GuiLayoutGroup::Add(GuiLayoutEntryRef entry)
{
    if (entry)
        entries.push_back(std::move(entry));
}

void GuiLayoutGroup::CalcWidth()
{
    for (const GuiLayoutEntryRef& entry : entries)
        entry->CalcWidth();
    Measure(true);
}

void GuiLayoutGroup::CalcHeight()
{
    for (const GuiLayoutEntryRef& entry : entries)
        entry->CalcHeight();
    Measure(false);
}

void GuiLayoutGroup::SetHorizontal(float x, float width)
{
    GuiLayoutEntry::SetHorizontal(x, width);
    Place(true, x, width);
}

void GuiLayoutGroup::SetVertical(float y, float height)
{
    GuiLayoutEntry::SetVertical(y, height);
    Place(false, y, height);
}

void GuiLayoutGroup::Measure(bool horizontal)
{
    // True on the axis along which the entries follow each other. There the limits add up, while
    // across it the largest counts: minimum widths of 30 and 50 make 80 in a row but 50 in a
    // column.
    const bool along = horizontal != isVertical;
    float least = 0.0f;
    float most = 0.0f;
    for (const GuiLayoutEntryRef& entry : entries)
    {
        const GuiOffset margin = entry->Margin();
        const float edges = Leading(margin, horizontal) + Trailing(margin, horizontal);
        const float entryLeast = MinOf(*entry, horizontal) + edges;
        const float entryMost = UpperOf(*entry, horizontal) + edges;
        least = along ? least + entryLeast : std::max(least, entryLeast);
        most = along ? most + entryMost : std::max(most, entryMost);
    }
    const GuiOffset& padding = Style().padding;
    const float fixed = horizontal ? Style().fixedWidth : Style().fixedHeight;
    const float inner = Leading(padding, horizontal) + Trailing(padding, horizontal);
    // A fixed size replaces what the content asks for, and the padding is not added to it.
    MinOf(*this, horizontal) = fixed > 0.0f ? fixed : least + inner;
    MaxOf(*this, horizontal) = fixed > 0.0f ? fixed : most + inner;
}

void GuiLayoutGroup::Place(bool horizontal, float start, float size)
{
    const GuiOffset& padding = Style().padding;
    const float innerStart = (resetCoords ? 0.0f : start) + Leading(padding, horizontal);
    // May turn negative in a tight span; the entries still get their minimum then and run past the
    // group's end.
    const float innerSize = size - Leading(padding, horizontal) - Trailing(padding, horizontal);

    if (horizontal == isVertical)
    {
        for (const GuiLayoutEntryRef& entry : entries)
        {
            const GuiOffset margin = entry->Margin();
            const float room = innerSize - Leading(margin, horizontal) - Trailing(margin, horizontal);
            const float least = MinOf(*entry, horizontal);
            // With 200 of room and limits of 50 and 120, an entry gets 120, or 200 if it
            // stretches; with 30 of room it gets 50 either way.
            const float extent = StretchOf(*entry, horizontal) > 0
                                     ? std::max(room, least)
                                     : std::clamp(room, least, UpperOf(*entry, horizontal));
            Put(*entry, horizontal, innerStart + Leading(margin, horizontal), extent);
        }
        return;
    }

    std::vector<float> extents;
    extents.reserve(entries.size());
    float spare = innerSize;
    float headroom = 0.0f;
    int weights = 0;
    for (const GuiLayoutEntryRef& entry : entries)
    {
        const GuiOffset margin = entry->Margin();
        extents.push_back(MinOf(*entry, horizontal));
        spare -= extents.back() + Leading(margin, horizontal) + Trailing(margin, horizontal);
        headroom += UpperOf(*entry, horizontal) - extents.back();
        weights += StretchOf(*entry, horizontal);
    }
    if (spare > 0.0f && headroom > 0.0f)
    {
        // The entries rise by the same share of their own headroom. With 175 of space, minima of
        // 50 and 50 and maxima of 100 and 150, 75 is spare against a headroom of 150, so the share
        // is 0.5 and the extents become 75 and 100. The cap at 1 stops them at their maxima.
        const float share = std::min(spare / headroom, 1.0f);
        for (std::size_t i = 0; i < entries.size(); ++i)
            extents[i] += (UpperOf(*entries[i], horizontal) - MinOf(*entries[i], horizontal)) * share;
        spare -= std::min(spare, headroom);
    }
    // Only what the maxima could not absorb is left here: 50 over weights of 1 and 4 adds 10 and
    // 40.
    if (spare > 0.0f && weights > 0)
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
            extents[i] +=
                spare * static_cast<float>(StretchOf(*entries[i], horizontal)) / static_cast<float>(weights);
    }

    float position = innerStart;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const GuiOffset margin = entries[i]->Margin();
        // Neighbouring margins add up: a trailing 4 and a leading 6 leave a gap of 10.
        position += Leading(margin, horizontal);
        Put(*entries[i], horizontal, position, extents[i]);
        position += extents[i] + Trailing(margin, horizontal);
    }
}

GuiLayoutState& GuiLayoutState::Current()
{
    return State().layout;
}

GuiEvent* GuiEvent::Current()
{
    return State().event;
}

void GuiPass::Layout(GuiLayoutGroup& root, const Rect& area)
{
    root.CalcWidth();
    root.SetHorizontal(area.x, area.width);
    root.CalcHeight();
    root.SetVertical(area.y, area.height);
}

void GuiPass::Run(const Rect& area, GuiEventType event, const Action<>& onGui)
{
    PassState& state = State();
    // A pass may run inside another one's code; the outer pass finds its own state again afterwards.
    struct Restore
    {
        // Only `state` is given in the braces, so the other two members copy the current values
        // through their initialisers. The destructor puts them back on return and when an
        // exception passes through.
        PassState& state;
        GuiLayoutState layout = state.layout;
        GuiEvent* event = state.event;
        ~Restore()
        {
            state.layout = std::move(layout);
            state.event = event;
        }
    } restore{state};

    const auto root = std::make_shared<GuiLayoutGroup>();
    const auto runEvent = [&](GuiEventType type) {
        // Each run gets its own event, so `Use` in the layout run does not mark the one that
        // follows.
        GuiEvent current(type);
        state.event = &current;
        // The second run has to start at the first entry again for its `GetNext` calls to match
        // the order of `Add`.
        root->ResetCursor();
        state.layout.m_TopLevel = root;
        state.layout.m_LayoutGroups = {root};
        try
        {
            onGui();
        }
        catch (const ExitGuiSignal&)
        {
            // In the layout run this skips both the placing and the second run; in the second run
            // the result is not looked at.
            return false;
        }
        return true;
    };

    if (!runEvent(GuiEventType::Layout))
        return;
    Layout(*root, area);
    runEvent(event);
}

} // namespace Orvane::Engine
