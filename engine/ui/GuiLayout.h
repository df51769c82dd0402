#pragma once

#include "engine/base/Action.h"
#include "engine/base/Enum.h"
#include "engine/math/Rect.h"

#include <exception>
#include <memory>
#include <vector>

namespace Orvane::Engine
{

/// The automatic layout of immediate-mode panels. A panel's drawing code runs twice in each pass: in the
/// layout event its calls register entries in groups; the layout then sizes and places them; in the next
/// event the same calls take the entries back in the same order and read the rectangles they were given.
///
///     GuiPass::Run({0, 0, 400, 300}, GuiEventType::Repaint, [&] {
///         auto& state = GuiLayoutState::Current();
///         if (GuiEvent::Current()->Type() == GuiEventType::Layout)
///             state.TopLevel()->Add(std::make_shared<GuiLayoutEntry>(100, 100, 20, 20, GuiStyle::None()));
///         else
///             Draw(state.TopLevel()->GetNext()->rect);
///     });
///
/// Rectangles count from the top left of the pass's area, y growing downwards as entries follow each other.

/// Edges around an entry.
struct GuiOffset
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

/// How entries made with a style are sized and spaced. The empty style fixes nothing and keeps no margin.
struct GuiStyle
{
    GuiOffset margin;
    /// Content of a group lies inside its padding.
    GuiOffset padding;
    /// A positive value fixes that side.
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool stretchWidth = false;
    bool stretchHeight = false;

    static const GuiStyle& None();
};

/// One rectangle in a layout, with the limits between which the layout sizes it.
class GuiLayoutEntry
{
public:
    GuiLayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, const GuiStyle& style);
    virtual ~GuiLayoutEntry() = default;

    GuiLayoutEntry(const GuiLayoutEntry&) = delete;
    GuiLayoutEntry& operator=(const GuiLayoutEntry&) = delete;

    /// Work out the limits from the content; a plain entry keeps those it was given.
    virtual void CalcWidth() {}
    virtual void CalcHeight() {}

    /// Place the entry in the given span.
    virtual void SetHorizontal(float x, float width);
    virtual void SetVertical(float y, float height);

    /// A fixed size in the style fixes both limits of that side; otherwise the style says whether it
    /// stretches.
    void ApplyStyleSettings(const GuiStyle& style);

    const GuiStyle& Style() const { return m_Style; }

    /// The style's margin, or none for an entry that is not considered for margins.
    GuiOffset Margin() const;

    Rect rect;
    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    /// Weights by which entries share out room beyond their maximum; 0 does not stretch.
    int stretchWidth = 0;
    int stretchHeight = 0;
    bool consideredForMargin = true;

private:
    GuiStyle m_Style;
};

using GuiLayoutEntryRef = std::shared_ptr<GuiLayoutEntry>;

/// An entry that lays out entries of its own, one after the other down a column, or along a row when it is
/// not vertical. Each entry gets its minimum; room left over raises them towards their maxima, and what is
/// left then goes to the stretching entries by weight. Across, an entry spans the group within its limits, or
/// all of it when it stretches.
class GuiLayoutGroup : public GuiLayoutEntry
{
public:
    GuiLayoutGroup();

    void ResetCursor() { cursor = 0; }

    /// The entry at the cursor, which moves on; nothing once all have been handed out.
    GuiLayoutEntryRef GetNext();

    void Add(GuiLayoutEntryRef entry);

    void CalcWidth() override;
    void CalcHeight() override;
    void SetHorizontal(float x, float width) override;
    void SetVertical(float y, float height) override;

    std::vector<GuiLayoutEntryRef> entries;
    int cursor = 0;
    /// Its entries are placed from 0 rather than from the group's own position.
    bool resetCoords = false;
    bool isVertical = true;
    /// The group of a window, whose frame keeps no margin around it.
    bool isWindow = false;

private:
    void Measure(bool horizontal);
    void Place(bool horizontal, float start, float size);
};

/// The layout of the pass that runs: the group that new entries join and the stack of open groups, the pass's
/// root at the bottom. Outside a pass the top level is an empty group that nothing lays out.
class GuiLayoutState
{
public:
    static GuiLayoutState& Current();

    const std::shared_ptr<GuiLayoutGroup>& TopLevel() const { return m_TopLevel; }
    void SetTopLevel(std::shared_ptr<GuiLayoutGroup> group) { m_TopLevel = std::move(group); }

    std::vector<std::shared_ptr<GuiLayoutGroup>>& LayoutGroups() { return m_LayoutGroups; }

private:
    friend class GuiPass;

    std::shared_ptr<GuiLayoutGroup> m_TopLevel = std::make_shared<GuiLayoutGroup>();
    std::vector<std::shared_ptr<GuiLayoutGroup>> m_LayoutGroups;
};

enum class GuiEventType
{
    MouseDown = 0,
    MouseUp = 1,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    Used = 12,
};
ORVANE_ENUM(GuiEventType, MouseDown, MouseUp, MouseDrag, KeyDown, KeyUp, ScrollWheel, Repaint, Layout, Used)

/// The event that the running pass handles.
class GuiEvent
{
public:
    /// None outside a pass.
    static GuiEvent* Current();

    GuiEventType Type() const { return m_Type; }

    /// Marks the event as handled; later code of the pass sees `Used`.
    void Use() { m_Type = GuiEventType::Used; }

private:
    friend class GuiPass;
    explicit GuiEvent(GuiEventType type) : m_Type(type) {}

    GuiEventType m_Type;
};

/// Thrown to abandon the rest of a pass, when its calls no longer match those of its layout event.
class ExitGuiSignal final : public std::exception
{
public:
    const char* what() const noexcept override { return "The GUI pass was abandoned."; }
};

class GuiPass
{
public:
    /// Runs the panel's code in the layout event, lays out what it registered in `area`, and runs it again in
    /// `event`. An `ExitGuiSignal` ends the pass quietly; other exceptions pass through. Afterwards the
    /// layout state is as outside a pass.
    static void Run(const Rect& area, GuiEventType event, const Action<>& onGui);

    /// Lays out a group in `area`: widths first, then heights, which may depend on them.
    static void Layout(GuiLayoutGroup& root, const Rect& area);

    [[noreturn]] static void Exit() { throw ExitGuiSignal(); }
};

} // namespace Orvane::Engine
