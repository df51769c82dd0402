#pragma once

#include "engine/ui/GuiLayout.h"

#include <memory>
#include <vector>

namespace Orvane::InternalGUI
{

/// A reference to one group or entry of the immediate-mode layout. Groups are entries too.
using LayoutHandle = std::shared_ptr<Engine::GuiLayoutEntry>;

template <class... T>
class GUILayoutEntryBase;

/// Typed access to the layout state, groups and entries of the immediate-mode GUI, for tool panels that lay
/// out by hand. Every accessor takes a handle; one that is empty (or, for the group accessors, is no group)
/// reads as 0, false, the empty rectangle or nothing, and is left unchanged by a setter or operation.
class GUILayoutUtils
{
public:
    static std::vector<LayoutHandle>* GetGroupEntries(const LayoutHandle& group);
    static bool IsGroup(const LayoutHandle& handle);

    static Engine::Rect GetGroupRect(const LayoutHandle& group);
    static void SetGroupRect(const LayoutHandle& group, const Engine::Rect& rect);
    static float GetGroupMinWidth(const LayoutHandle& group);
    static void SetGroupMinWidth(const LayoutHandle& group, float value);
    static float GetGroupMaxWidth(const LayoutHandle& group);
    static void SetGroupMaxWidth(const LayoutHandle& group, float value);
    static float GetGroupMinHeight(const LayoutHandle& group);
    static void SetGroupMinHeight(const LayoutHandle& group, float value);
    static float GetGroupMaxHeight(const LayoutHandle& group);
    static void SetGroupMaxHeight(const LayoutHandle& group, float value);
    static int GetGroupStretchWidth(const LayoutHandle& group);
    static void SetGroupStretchWidth(const LayoutHandle& group, int value);
    static int GetGroupStretchHeight(const LayoutHandle& group);
    static void SetGroupStretchHeight(const LayoutHandle& group, int value);
    static bool GetGroupConsideredForMargin(const LayoutHandle& group);
    static void SetGroupConsideredForMargin(const LayoutHandle& group, bool value);
    static bool GetGroupResetCoords(const LayoutHandle& group);
    static void SetGroupResetCoords(const LayoutHandle& group, bool value);
    static bool GetGroupIsVertical(const LayoutHandle& group);
    static void SetGroupIsVertical(const LayoutHandle& group, bool value);
    static bool GetGroupIsWindow(const LayoutHandle& group);
    static void SetGroupIsWindow(const LayoutHandle& group, bool value);

    static void GroupResetCursor(const LayoutHandle& group);
    /// The entry at the group's cursor, which moves on; nothing once all have been handed out.
    static LayoutHandle GroupGetNext(const LayoutHandle& group);
    static void GroupAdd(const LayoutHandle& group, const LayoutHandle& entry);
    static void GroupCalcWidth(const LayoutHandle& group);
    static void GroupCalcHeight(const LayoutHandle& group);
    static void GroupSetHorizontal(const LayoutHandle& group, float x, float width);
    static void GroupSetVertical(const LayoutHandle& group, float y, float height);

    static Engine::Rect GetEntryRect(const LayoutHandle& entry);
    static void SetEntryRect(const LayoutHandle& entry, const Engine::Rect& rect);
    static float GetEntryMinWidth(const LayoutHandle& entry);
    static void SetEntryMinWidth(const LayoutHandle& entry, float value);
    static float GetEntryMaxWidth(const LayoutHandle& entry);
    static void SetEntryMaxWidth(const LayoutHandle& entry, float value);
    static float GetEntryMinHeight(const LayoutHandle& entry);
    static void SetEntryMinHeight(const LayoutHandle& entry, float value);
    static float GetEntryMaxHeight(const LayoutHandle& entry);
    static void SetEntryMaxHeight(const LayoutHandle& entry, float value);
    static int GetEntryStretchWidth(const LayoutHandle& entry);
    static void SetEntryStretchWidth(const LayoutHandle& entry, int value);
    static int GetEntryStretchHeight(const LayoutHandle& entry);
    static void SetEntryStretchHeight(const LayoutHandle& entry, int value);
    static bool GetEntryConsideredForMargin(const LayoutHandle& entry);
    static void SetEntryConsideredForMargin(const LayoutHandle& entry, bool value);

    static void EntryCalcWidth(const LayoutHandle& entry);
    static void EntryCalcHeight(const LayoutHandle& entry);
    static void EntrySetHorizontal(const LayoutHandle& entry, float x, float width);
    static void EntrySetVertical(const LayoutHandle& entry, float y, float height);
    static void EntryApplyStyleSettings(const LayoutHandle& entry, const Engine::GuiStyle& style);

    /// The group that new entries join.
    static LayoutHandle CurrentTopLevel();
    /// The stack of open groups; popping or peeking an empty one gives nothing.
    static int CurrentLayoutGroupsCount();
    static LayoutHandle CurrentLayoutGroupsPeek();
    static void CurrentLayoutGroupsPush(const LayoutHandle& group);
    static LayoutHandle CurrentLayoutGroupsPop();
    static void SetCurrentTopLevel(const LayoutHandle& group);
    static int TopLevelCursor();
    static Engine::Rect TopLevelRect();
    static const Engine::GuiStyle& TopLevelStyle();

    static GUILayoutEntryBase<> TopLevelGetNext();
    /// Adds the wrapper's entry to the top-level group.
    template <class T>
    static void TopLevelAdd(const GUILayoutEntryBase<T>& entry)
    {
        AddToTopLevel(entry.Entry());
    }
    static LayoutHandle TopLevelGroupGetNext();
    static void TopLevelGroupAdd(const LayoutHandle& entry);

    static LayoutHandle CreateGUILayoutGroup();
    /// An entry with no size and the empty style.
    static LayoutHandle CreateGUILayoutEntry();

    /// The rectangle that covers top-level entries `from` to `to` - 1: entry `from` alone when `from` >=
    /// `to`, with no size when they are equal. `from` is clamped to the last entry and `to` to the count.
    static Engine::Rect MeasureLayout(int from, int to);

private:
    static void AddToTopLevel(const LayoutHandle& entry);
};

} // namespace Orvane::InternalGUI
