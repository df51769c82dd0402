#pragma once

#include "engine/render/Alignment.h"
#include "engine/ui/Layout.h"

namespace Orvane::Engine
{

struct Padding
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    float Leading(UiAxis axis) const { return axis == Horizontal ? left : top; }
    float Total(UiAxis axis) const { return axis == Horizontal ? left + right : top + bottom; }
    bool operator==(const Padding&) const = default;

    ORVANE_TYPE(Padding, void, left, top, right, bottom)
};

/// Places the active children of its object.
class LayoutGroup : public LayoutController, public LayoutSource
{
public:
    void SetPadding(const Padding& padding) { Change(m_Padding, padding); }
    void SetAlignment(Alignment alignment) { Change(m_Alignment, alignment); }

    void Arrange(UiAxis axis) final;

    /// Asks for a rebuild if children have come, gone or changed places since the last.
    void CheckChildren();

protected:
    using Children = std::vector<Ref<UiRect>>;

    virtual void Place(const Children& children, UiAxis axis) = 0;

    Children ActiveChildren() const;
    float InnerSize(UiAxis axis) const { return GetRect().Size()[axis] - m_Padding.Total(axis); }

    /// From the left or top edge to aligned content of that size.
    float StartOf(UiAxis axis, float contentSize) const;

    Padding m_Padding;
    Alignment m_Alignment = Alignment::UpperLeft;

private:
    Children m_Arranged;

    ORVANE_TYPE(LayoutGroup, LayoutController, m_Padding, m_Alignment)
};

/// Puts the children one after the other. Short of room they shrink from their preferred size to their least.
class StackLayout : public LayoutGroup
{
public:
    void SetSpacing(float spacing) { Change(m_Spacing, spacing); }

    /// Along an axis that is not controlled, the children keep their own size.
    void SetControlsSize(UiAxis axis, bool on)
    {
        Change(axis == Horizontal ? m_ControlWidth : m_ControlHeight, on);
    }

    /// Lets all children share in the spare room, and not only the flexible ones.
    void SetExpands(UiAxis axis, bool on) { Change(axis == Horizontal ? m_ExpandWidth : m_ExpandHeight, on); }

    LayoutSize Measure(UiAxis axis) override;

protected:
    explicit StackLayout(UiAxis direction);

private:
    void Place(const Children& children, UiAxis axis) override;
    void PlaceAlong(const Children& children);
    void PlaceAcross(const Children& children, UiAxis axis);
    void Put(UiRect& child, UiAxis axis, float start, float room) const;

    bool Controls(UiAxis axis) const { return axis == Horizontal ? m_ControlWidth : m_ControlHeight; }
    std::vector<LayoutSize> Wishes(const Children& children, UiAxis axis) const;
    LayoutSize Total(const std::vector<LayoutSize>& wishes, UiAxis axis) const;

    UiAxis m_Direction;
    float m_Spacing = 0.0f;
    bool m_ControlWidth = true;
    bool m_ControlHeight = true;
    bool m_ExpandWidth = false;
    bool m_ExpandHeight = false;

    ORVANE_TYPE(StackLayout, LayoutGroup, m_Spacing, m_ControlWidth, m_ControlHeight, m_ExpandWidth,
                m_ExpandHeight)
};

/// From left to right; the children take its whole height unless told otherwise.
class RowLayout final : public StackLayout
{
public:
    RowLayout() : StackLayout(Horizontal) {}

    ORVANE_TYPE(RowLayout, StackLayout)
};

/// From top to bottom; the children take its whole width unless told otherwise.
class ColumnLayout final : public StackLayout
{
public:
    ColumnLayout() : StackLayout(Vertical) {}

    ORVANE_TYPE(ColumnLayout, StackLayout)
};

/// Cells of one size, row after row.
class GridLayout final : public LayoutGroup
{
public:
    void SetCellSize(Vector2 size) { Change(m_CellSize, size); }
    void SetSpacing(Vector2 spacing) { Change(m_Spacing, spacing); }

    /// With 0, as many as fit.
    void SetColumns(int columns) { Change(m_Columns, columns); }

    LayoutSize Measure(UiAxis axis) override;

private:
    void Place(const Children& children, UiAxis axis) override;
    Vector2Int CellCounts(int childCount) const;
    float Extent(UiAxis axis, int cells) const;

    Vector2 m_CellSize{100.0f};
    Vector2 m_Spacing;
    int m_Columns = 0;

    ORVANE_TYPE(GridLayout, LayoutGroup, m_CellSize, m_Spacing, m_Columns)
};

} // namespace Orvane::Engine
