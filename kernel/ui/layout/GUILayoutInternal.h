#pragma once

#include "engine/base/Enum.h"
#include "kernel/ui/layout/GUILayoutUtils.h"

#include <optional>
#include <string>

namespace Orvane::InternalGUI
{

enum class SizeMode
{
    Auto = 0,
    Pixels = 1,
    Percentage = 2,
};
ORVANE_ENUM(SizeMode, Auto, Pixels, Percentage)

/// A size in pixels, or as a fraction of the available width (1 is all of it).
struct LayoutSize
{
    SizeMode type = SizeMode::Auto;
    float value = 0.0f;

    static const LayoutSize Auto;

    LayoutSize() = default;
    LayoutSize(float sizeValue, SizeMode sizeType) : type(sizeType), value(sizeValue) {}
    LayoutSize(float pixels) : LayoutSize(pixels, SizeMode::Pixels) {}
    LayoutSize(SizeMode mode) : type(mode) {}

    static LayoutSize Pixels(float pixels) { return {pixels, SizeMode::Pixels}; }
    static LayoutSize Percentage(float percentage) { return {percentage, SizeMode::Percentage}; }

    float PixelsOrZero() const { return type == SizeMode::Pixels ? value : 0.0f; }
    float PercentageOrZero() const { return type == SizeMode::Percentage ? value : 0.0f; }

    /// Throws `std::logic_error` for an `Auto` size, which has no size of its own.
    float GetSizeInPixels(float width) const;

    std::string ToString() const;

    bool operator==(const LayoutSize&) const = default;
};

inline const LayoutSize LayoutSize::Auto{};

/// A group whose entries, columns, lie side by side in cells of equal width. It stretches across its parent.
class RowGUILayoutGroup
{
public:
    RowGUILayoutGroup();
    /// Wraps a group as it is.
    explicit RowGUILayoutGroup(LayoutHandle group) : m_Group(std::move(group)) {}

    const LayoutHandle& Group() const { return m_Group; }
    Engine::Rect Rect() const { return GUILayoutUtils::GetGroupRect(m_Group); }

    void ResetCursor() const { GUILayoutUtils::GroupResetCursor(m_Group); }
    void CalcWidth() const { GUILayoutUtils::GroupCalcWidth(m_Group); }
    void CalcHeight() const { GUILayoutUtils::GroupCalcHeight(m_Group); }
    /// Gives each entry an equal share of the width, from `x` on, with no room between them; a width that is
    /// not positive gives every entry none.
    void SetHorizontal(float x, float width) const;
    void SetVertical(float y, float height) const { GUILayoutUtils::GroupSetVertical(m_Group, y, height); }

private:
    std::vector<LayoutHandle> Entries() const;
    static LayoutHandle CreateGroup() { return GUILayoutUtils::CreateGUILayoutGroup(); }
    void SetIsVertical(bool vertical) const { GUILayoutUtils::SetGroupIsVertical(m_Group, vertical); }
    void SetConsideredForMargin(bool considered) const
    {
        GUILayoutUtils::SetGroupConsideredForMargin(m_Group, considered);
    }
    void SetStretchWidth(int stretch) const { GUILayoutUtils::SetGroupStretchWidth(m_Group, stretch); }

    LayoutHandle m_Group;
};

/// A group whose entries lie one below the other, each as wide as the column.
class ColumnGUILayoutGroup
{
public:
    ColumnGUILayoutGroup();
    /// Wraps a group as it is.
    explicit ColumnGUILayoutGroup(LayoutHandle group) : m_Group(std::move(group)) {}
    /// Without bounds the column may be from no width to all of it. The sizes are kept for the caller; the
    /// placement does not read them.
    explicit ColumnGUILayoutGroup(LayoutSize size, std::optional<LayoutSize> minWidth = std::nullopt,
                                  std::optional<LayoutSize> maxWidth = std::nullopt);

    const LayoutHandle& Group() const { return m_Group; }
    Engine::Rect Rect() const { return GUILayoutUtils::GetGroupRect(m_Group); }

    void ResetCursor() const { GUILayoutUtils::GroupResetCursor(m_Group); }
    void CalcWidth() const { GUILayoutUtils::GroupCalcWidth(m_Group); }
    /// Counts the margins of every entry, then lets the group work out its height.
    void CalcHeight() const;
    /// Places every entry across the whole column, and fixes the column's own width to it.
    void SetHorizontal(float x, float width) const;
    void SetVertical(float y, float height) const { GUILayoutUtils::GroupSetVertical(m_Group, y, height); }

    LayoutSize layoutSize;
    LayoutSize minColWidth;
    LayoutSize maxColWidth;

private:
    std::vector<LayoutHandle> Entries() const;
    static LayoutHandle CreateGroup() { return GUILayoutUtils::CreateGUILayoutGroup(); }
    void SetIsVertical(bool vertical) const { GUILayoutUtils::SetGroupIsVertical(m_Group, vertical); }
    void SetConsideredForMargin(bool considered) const
    {
        GUILayoutUtils::SetGroupConsideredForMargin(m_Group, considered);
    }

    LayoutHandle m_Group;
};

/// Opens and closes rows and columns inside an immediate-mode GUI pass. In the layout event each `Begin` adds
/// a new group to the enclosing one; in the pass's later event the same calls take those groups back in order
/// and return the rectangles that the layout gave them. Every `Begin` needs its `End`.
///
///     GUILayoutInternal::BeginRow();
///     const Rect name = GUILayoutInternal::BeginColumn(LayoutSize::Percentage(0.3f));
///     GUILayoutInternal::EndColumn();
///     GUILayoutInternal::ColumnSpace(16.0f);
///     GUILayoutInternal::EndRow();
///
/// A `Begin` after the layout event whose group is not there logs the mismatch and abandons the pass with
/// `Engine::ExitGuiSignal`.
class GUILayoutInternal
{
public:
    static Engine::Rect BeginRow();
    static Engine::Rect EndRow() { return End(); }
    static Engine::Rect BeginColumn(LayoutSize size, std::optional<LayoutSize> minWidth = std::nullopt,
                                    std::optional<LayoutSize> maxWidth = std::nullopt);
    static Engine::Rect EndColumn() { return End(); }
    /// An empty column of that size.
    static Engine::Rect ColumnSpace(LayoutSize size);

private:
    static LayoutHandle CreateGroup() { return GUILayoutUtils::CreateGUILayoutGroup(); }
    /// Whether this event builds the groups rather than taking them back.
    static bool Builds();
    static LayoutHandle TakeBack();
    static Engine::Rect Open(const LayoutHandle& group);
    static Engine::Rect End();
};

} // namespace Orvane::InternalGUI
