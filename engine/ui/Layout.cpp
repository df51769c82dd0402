/*
 * Measures rectangles and rebuilds those whose layout has changed. A change reaches `MarkDirty`,
 * which climbs to the outermost group concerned and queues it in a shared `State`; `RebuildDirty`
 * later empties that queue through `RebuildNow`. A rebuild walks the active tree twice, all widths
 * before any height, so that heights can depend on finished widths. On the way, fitters and groups
 * call `Measure` to learn what objects ask for.
 */
#include "engine/ui/Layout.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/base/OrderedSet.h"
#include "engine/ui/LayoutGroup.h"

namespace Orvane::Engine
{
namespace
{

struct State
{
    OrderedSet<Ref<UiRect>> dirty;
    /// What a rebuild changes at and below this rectangle is its own doing.
    Ref<UiRect> rebuilding;
};

void ArrangeDownwards(const SceneObject& object, UiAxis axis)
{
    if (!object.IsActiveInHierarchy())
        return;
    // The fitter goes first, so that the group then places its children within the new size.
    if (SizeFitter* fitter = FindEnabled<SizeFitter>(object))
        fitter->Arrange(axis);
    if (LayoutGroup* group = FindEnabled<LayoutGroup>(object))
        group->Arrange(axis);
    for (const Ref<Transform>& child : object.GetTransform().Children())
        ArrangeDownwards(child->Owner(), axis);
}

// Climbs only while the direct parent has an enabled group; a parent without one ends the chain.
Ref<UiRect> OutermostGroupOver(Ref<UiRect> rect)
{
    const Ref<UiRect> parent = rect->Parent();
    return parent && FindEnabled<LayoutGroup>(parent->Owner()) ? OutermostGroupOver(parent) : rect;
}

} // namespace

void LayoutController::OnChanged()
{
    Layout::MarkDirty(GetRect());
}

LayoutSize Layout::Measure(UiRect& rect, UiAxis axis)
{
    // Starting from zero turns a source's -1, meaning no opinion, into 0.
    LayoutSize size{0.0f, 0.0f, 0.0f};
    for (const Ref<Component>& component : rect.Owner().GetComponents<Component>())
    {
        auto* source = dynamic_cast<LayoutSource*>(component.Get());
        if (!source || !component->IsEnabled())
            continue;
        const LayoutSize wish = source->Measure(axis);
        size = {std::max(size.min, wish.min), std::max(size.preferred, wish.preferred),
                std::max(size.flexible, wish.flexible)};
    }

    if (const Ref<LayoutHints> hints = rect.Owner().GetComponent<LayoutHints>(); hints && hints->IsEnabled())
    {
        const LayoutSize hint = hints->Along(axis);
        for (const auto part : {&LayoutSize::min, &LayoutSize::preferred, &LayoutSize::flexible})
            size.*part = hint.*part >= 0.0f ? hint.*part : size.*part;
    }
    size.preferred = std::max(size.preferred, size.min);
    return size;
}

Vector2 Layout::PreferredSize(UiRect& rect)
{
    return {Measure(rect, Horizontal).preferred, Measure(rect, Vertical).preferred};
}

void Layout::MarkDirty(UiRect& rect)
{
    State& state = Immortal<State>();
    // Marks made by the rebuild itself would otherwise queue the same root again. If the rebuild
    // began below an outer group, the mark still goes through, as that group may have to make
    // room.
    if (state.rebuilding && rect.GetTransform().IsChildOf(state.rebuilding->GetTransform()) &&
        OutermostGroupOver(state.rebuilding) == state.rebuilding)
        return;
    if (const Ref<UiRect> root = OutermostGroupOver(rect); FindEnabled<LayoutController>(root->Owner()))
        state.dirty.insert(root);
}

void Layout::RebuildNow(UiRect& rect)
{
    State& state = Immortal<State>();
    // The previous value is put back at the end, so a nested rebuild does not end the outer one's
    // protection.
    const Ref<UiRect> outer = std::exchange(state.rebuilding, rect);
    RunGuarded(ArrangeDownwards, rect.Owner(), Horizontal);
    RunGuarded(ArrangeDownwards, rect.Owner(), Vertical);
    state.rebuilding = outer;
}

void Layout::RebuildDirty()
{
    // Taking the set out first lets marks made meanwhile gather in a fresh one for the next call,
    // without disturbing this loop.
    for (const Ref<UiRect>& rect : std::exchange(Immortal<State>().dirty, {}))
    {
        if (rect)
            RebuildNow(*rect);
    }
}

void SizeFitter::Arrange(UiAxis axis)
{
    if (Fit(axis) != FitMode::Unconstrained)
        GetRect().SetSize(axis, FittedSize(axis));
}

float SizeFitter::FittedSize(UiAxis axis)
{
    const LayoutSize size = Layout::Measure(GetRect(), axis);
    return Fit(axis) == FitMode::MinSize ? size.min : size.preferred;
}

} // namespace Orvane::Engine
