#pragma once

#include "engine/ui/UiComponent.h"

namespace Orvane::Engine
{

/// What a rectangle asks for along one axis. In a source's answer, a negative value means no opinion.
struct LayoutSize
{
    float min = -1.0f;
    float preferred = -1.0f;
    /// Its weight when spare room is shared out.
    float flexible = -1.0f;
};

/// A component that knows how large its object wants to be. Heights are asked for once the widths are set.
struct LayoutSource
{
    virtual ~LayoutSource() = default;
    virtual LayoutSize Measure(UiAxis axis) = 0;
};

/// A component that sizes its own rectangle, or places those of its children.
class LayoutController : public UiComponent
{
public:
    virtual void Arrange(UiAxis axis) = 0;

protected:
    void OnChanged() override;

    ORVANE_TYPE(LayoutController, UiComponent)
};

class Layout
{
public:
    /// The largest wish of the object's sources, overruled by its `LayoutHints`; never negative.
    static LayoutSize Measure(UiRect& rect, UiAxis axis);
    static Vector2 PreferredSize(UiRect& rect);

    /// Has the layout that the rectangle is part of rebuilt before the next drawing.
    static void MarkDirty(UiRect& rect);

    /// Lays out the rectangle and all that is active below it.
    static void RebuildNow(UiRect& rect);
    static void RebuildDirty();
};

/// Overrules what an object's other components ask of a layout, where its values are not negative.
class LayoutHints final : public UiComponent
{
public:
    /// An ignored object is left alone by its parent's layout group.
    bool IsIgnored() const { return m_Ignored; }
    void SetIgnored(bool ignored) { Change(m_Ignored, ignored); }

    LayoutSize Along(UiAxis axis) const { return {m_Min[axis], m_Preferred[axis], m_Flexible[axis]}; }
    void SetMin(Vector2 size) { Change(m_Min, size); }
    void SetPreferred(Vector2 size) { Change(m_Preferred, size); }
    void SetFlexible(Vector2 weights) { Change(m_Flexible, weights); }

private:
    void OnChanged() override { Layout::MarkDirty(GetRect()); }

    bool m_Ignored = false;
    Vector2 m_Min{-1.0f};
    Vector2 m_Preferred{-1.0f};
    Vector2 m_Flexible{-1.0f};

    ORVANE_TYPE(LayoutHints, UiComponent, m_Ignored, m_Min, m_Preferred, m_Flexible)
};

enum class FitMode
{
    Unconstrained,
    MinSize,
    PreferredSize,
};
ORVANE_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

/// Sizes its rectangle to its content.
class SizeFitter : public LayoutController
{
public:
    FitMode Fit(UiAxis axis) const { return axis == Horizontal ? m_Horizontal : m_Vertical; }
    void SetFit(UiAxis axis, FitMode mode) { Change(axis == Horizontal ? m_Horizontal : m_Vertical, mode); }

    void Arrange(UiAxis axis) override;

protected:
    /// The size to set along an axis that is fitted.
    virtual float FittedSize(UiAxis axis);

private:
    FitMode m_Horizontal = FitMode::Unconstrained;
    FitMode m_Vertical = FitMode::Unconstrained;

    ORVANE_TYPE(SizeFitter, LayoutController, m_Horizontal, m_Vertical)
};

} // namespace Orvane::Engine
