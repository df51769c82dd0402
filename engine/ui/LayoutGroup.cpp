/*
 * Places the children of a group in a stack or a grid, one axis at a time. `Arrange` lists the
 * children that take part and hands them to the `Place` of the concrete group, while `Measure`
 * reports to the outside what the same children would need, padding included. Both work from the
 * same helpers, so that what is asked for matches what is laid out. The list of the last
 * arrangement is kept, and `CheckChildren` compares against it to notice a change.
 */
#include "engine/ui/LayoutGroup.h"

namespace Orvane::Engine
{

void LayoutGroup::Arrange(UiAxis axis)
{
    m_Arranged = ActiveChildren();
    Place(m_Arranged, axis);
}

void LayoutGroup::CheckChildren()
{
    if (ActiveChildren() != m_Arranged)
        OnChanged();
}

// Tests each child's own active flag, so switching off an ancestor does not alter the list.
LayoutGroup::Children LayoutGroup::ActiveChildren() const
{
    Children children;
    for (const Ref<Transform>& child : GetTransform().Children())
    {
        const Ref<UiRect> rect = child->Owner().GetComponent<UiRect>();
        const LayoutHints* hints = FindEnabled<LayoutHints>(child->Owner());
        if (rect && child->Owner().IsActiveSelf() && !(hints && hints->IsIgnored()))
            children.push_back(rect);
    }
    return children;
}

// Leftover room is split by the alignment's share: with padding 10, an inner size of 200, content
// of 100 and a share of 0.5, content starts at 60. Content that is too large makes the leftover
// negative and sticks out by the same shares.
float LayoutGroup::StartOf(UiAxis axis, float contentSize) const
{
    return m_Padding.Leading(axis) + (InnerSize(axis) - contentSize) * LeadingShare(m_Alignment)[axis];
}

StackLayout::StackLayout(UiAxis direction)
    : m_Direction(direction), m_ExpandWidth(direction == Vertical), m_ExpandHeight(direction == Horizontal)
{
}

// A child whose size is not controlled asks for exactly its present size, as minimum and
// preference alike. Expanding lifts the weight to at least 1 but keeps a greater one.
std::vector<LayoutSize> StackLayout::Wishes(const Children& children, UiAxis axis) const
{
    std::vector<LayoutSize> wishes;
    for (const Ref<UiRect>& child : children)
    {
        const float own = child->SizeDelta()[axis];
        LayoutSize wish = Controls(axis) ? Layout::Measure(*child, axis) : LayoutSize{own, own, 0.0f};
        if (axis == Horizontal ? m_ExpandWidth : m_ExpandHeight)
            wish.flexible = std::max(wish.flexible, 1.0f);
        wishes.push_back(wish);
    }
    return wishes;
}

LayoutSize StackLayout::Total(const std::vector<LayoutSize>& wishes, UiAxis axis) const
{
    const bool isAlong = axis == m_Direction;
    // The check for emptiness matters because `size() - 1` is unsigned and would wrap around.
    const float gaps = isAlong && !wishes.empty() ? m_Spacing * float(wishes.size() - 1) : 0.0f;
    LayoutSize total{gaps, gaps, 0.0f};
    for (const LayoutSize& wish : wishes)
    {
        // Along the stack the wishes add up; across it the largest child decides.
        for (const auto part : {&LayoutSize::min, &LayoutSize::preferred, &LayoutSize::flexible})
            total.*part = isAlong ? total.*part + wish.*part : std::max(total.*part, wish.*part);
    }
    return total;
}

LayoutSize StackLayout::Measure(UiAxis axis)
{
    const LayoutSize total = Total(Wishes(ActiveChildren(), axis), axis);
    const float padding = m_Padding.Total(axis);
    // Across the stack no weight is passed on, so children that expand there do not make the group
    // itself claim spare room.
    return {total.min + padding, total.preferred + padding, axis == m_Direction ? total.flexible : 0.0f};
}

void StackLayout::Place(const Children& children, UiAxis axis)
{
    if (axis == m_Direction)
        PlaceAlong(children);
    else
        PlaceAcross(children, axis);
}

// Two children with minimum 50 and preference 100, without spacing, get 75 each in 150 units, as
// `growth` is 0.5. In 260 units, weights of 1 and 3 split the spare 60 into 15 and 45, giving 115
// and 145.
void StackLayout::PlaceAlong(const Children& children)
{
    const std::vector<LayoutSize> wishes = Wishes(children, m_Direction);
    const LayoutSize total = Total(wishes, m_Direction);
    const float inner = InnerSize(m_Direction);
    const float spare = std::max(inner - total.preferred, 0.0f);
    const float growth = InverseLerp(total.min, total.preferred, inner);
    const float sparePerWeight = total.flexible > 0.0f ? spare / total.flexible : 0.0f;

    // Flexible children use up the spare room and so fill the inner size; without them only the
    // preferred total is aligned.
    float start = StartOf(m_Direction, total.flexible > 0.0f ? inner : inner - spare);
    for (std::size_t index = 0; index < children.size(); ++index)
    {
        const LayoutSize& wish = wishes[index];
        const float room = std::lerp(wish.min, wish.preferred, growth) + wish.flexible * sparePerWeight;
        Put(*children[index], m_Direction, start, room);
        start += room + m_Spacing;
    }
}

void StackLayout::PlaceAcross(const Children& children, UiAxis axis)
{
    const std::vector<LayoutSize> wishes = Wishes(children, axis);
    const float inner = InnerSize(axis);
    for (std::size_t index = 0; index < children.size(); ++index)
    {
        const LayoutSize& wish = wishes[index];
        // In 200 units, a child with minimum 50 and preference 120 gets 120, or all 200 if
        // flexible.
        const float room = Clamp(inner, wish.min, wish.flexible > 0.0f ? inner : wish.preferred);
        Put(*children[index], axis, StartOf(axis, room), room);
    }
}

// An uncontrolled child keeps its size and is aligned within its room: 40 units in a room of 100
// with a share of 0.5 start 30 further in.
void StackLayout::Put(UiRect& child, UiAxis axis, float start, float room) const
{
    const float size = Controls(axis) ? room : child.SizeDelta()[axis];
    child.SetSpan(axis, start + (room - size) * LeadingShare(m_Alignment)[axis], size);
}

Vector2Int GridLayout::CellCounts(int childCount) const
{
    constexpr float Tolerance = 1e-3f;
    // The last column needs no gap after it, hence the extra spacing: 320 units with cells of 100
    // and gaps of 10 give 330 / 110 = 3. The tolerance keeps a rounding error from costing a
    // column.
    const int fitting =
        FloorToInt((InnerSize(Horizontal) + m_Spacing.x + Tolerance) / (m_CellSize.x + m_Spacing.x));
    // At least one column, even without children, keeps the division below valid. That division
    // rounds up: 7 children in 3 columns need 3 rows.
    const int columns = Clamp(m_Columns > 0 ? m_Columns : fitting, 1, std::max(childCount, 1));
    return {columns, (childCount + columns - 1) / columns};
}

float GridLayout::Extent(UiAxis axis, int cells) const
{
    return cells > 0 ? float(cells) * (m_CellSize[axis] + m_Spacing[axis]) - m_Spacing[axis] : 0.0f;
}

LayoutSize GridLayout::Measure(UiAxis axis)
{
    const int count = int(ActiveChildren().size());
    const auto sizeOf = [&](int cells) { return Extent(axis, cells) + m_Padding.Total(axis); };
    // With a free column count the width asks for one column at least and prefers a roughly square
    // grid: 10 children prefer 4 columns.
    if (axis == Horizontal && m_Columns <= 0)
        return {sizeOf(1), sizeOf(CeilToInt(std::sqrt(float(count))))};
    // For a free column count, the rows follow from the present inner width, so the width must be
    // set before the height is measured.
    const float size = sizeOf(CellCounts(count)[axis]);
    return {size, size};
}

void GridLayout::Place(const Children& children, UiAxis axis)
{
    const Vector2Int counts = CellCounts(int(children.size()));
    const float start = StartOf(axis, Extent(axis, counts[axis]));
    for (int index = 0; const Ref<UiRect>& child : children)
    {
        // Fills row by row: with 3 columns, index 5 lands in column 2 of row 1, counted from 0.
        const int cell = axis == Horizontal ? index % counts.x : index / counts.x;
        child->SetSpan(axis, start + float(cell) * (m_CellSize[axis] + m_Spacing[axis]), m_CellSize[axis]);
        ++index;
    }
}

} // namespace Orvane::Engine
