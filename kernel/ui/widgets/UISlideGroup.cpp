/*
 * Turns drags into page changes for a swipe view, and slides a drawer panel in and out. The begin
 * callback saves start positions, the dragging one locks an axis and moves a rectangle with the
 * pointer, and the end one springs back, turns the page or moves the root. From the release until
 * the tween completes, m_AllowDrag refuses new drags, and a page turn is counted in that
 * completion. The drawer measures itself a frame after its start, then runs its slides as
 * routines.
 */
#include "kernel/ui/widgets/UISlideGroup.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/Layout.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/ui/UIPointerEvents.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::string_view TabShowNode = "Show";

Vector2 Flat(Vector3 position)
{
    return {position.x, position.y};
}

std::string BoolText(bool value)
{
    return value ? "True" : "False";
}

} // namespace

void UISlideGroup::OnCreate()
{
    // The screen size is the length of a full page turn, so pages must lie one screen apart along
    // the paging axis.
    m_DragRange = Screen::Size();
    if (!m_NodeBackground)
    {
        if (const Ref<SceneObject> node = NodeAt(0))
            m_NodeBackground = &node->GetTransform();
    }
    if (!m_NodeContainer)
        m_NodeContainer = NodeAt<UiRect>(1);

    // The table may arrive after the first drag. Until then, or when it has no common entry, the
    // member defaults hold: 0.5 s, scale 1 and 1 s.
    DataSOManager::AsyncGet<UIGlobalSOConfig>(
        DataFunc<UIGlobalSOConfig>(this, [this](const UIGlobalSOConfig& table) {
            const UIGlobalSOData* common = nullptr;
            if (!table.TryCommon(common) || !common)
                return;
            m_DragInterval = common->slideInterval;
            m_DragScale = common->slideRangeScale;
            m_DragEndMoveTime = common->slideEndMoveTime;
        }));
}

// Clears a callback only while it is still this object's own, since another user of the same
// listener may have replaced it after InitUI.
void UISlideGroup::OnDestroy()
{
    if (!m_AddListener || !m_NodeBackground)
        return;
    if (const Ref<UIEventListener> relay = m_NodeBackground->Owner().GetComponent<UIEventListener>())
    {
        const auto forget = [](UIEventListener::PointerCallback& callback,
                               const UIEventListener::PointerCallback& own) {
            if (callback == own)
                callback = {};
        };
        forget(relay->onDragBegin, UIEventListener::PointerCallback(this, &UISlideGroup::OnDragBegin));
        forget(relay->onDragEnd, UIEventListener::PointerCallback(this, &UISlideGroup::OnDragEnd));
        forget(relay->onDragging, UIEventListener::PointerCallback(this, &UISlideGroup::OnDragging));
    }
}

void UISlideGroup::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    m_AddListener = data->addListener;
    if (m_AddListener)
    {
        if (m_NodeBackground)
        {
            const Ref<UIEventListener> relay = UIEventListener::Get(&m_NodeBackground->Owner());
            relay->onDragBegin = UIEventListener::PointerCallback(this, &UISlideGroup::OnDragBegin);
            relay->onDragEnd = UIEventListener::PointerCallback(this, &UISlideGroup::OnDragEnd);
            relay->onDragging = UIEventListener::PointerCallback(this, &UISlideGroup::OnDragging);
        }
        BuildPages();
        m_CurrentIndex = 0;
        m_SlideTabs.Show(0);
    }
    if (data->hideTabs && m_NodeTabs)
        m_NodeTabs->Owner().SetActive(false);
}

void UISlideGroup::BuildPages()
{
    if (!m_NodeContainer)
        return;
    UIUtils::RebuildUILayout(&m_NodeContainer->GetTransform());
    m_SlideNodes.clear();
    m_SlideTabs.Clear();
    for (const Ref<Transform>& child : m_NodeContainer->GetTransform().Children())
    {
        // Inactive children get no number, so page numbers stay contiguous: with the second of
        // three inactive, the first and third become pages 0 and 1.
        if (!child->Owner().IsActiveSelf())
            continue;
        const Ref<UISlideElement> page = child->Owner().GetOrAddComponent<UISlideElement>();
        const int pageNumber = int(m_SlideNodes.size());
        m_SlideNodes.push_back(page);
        if (!m_NodeTabElement)
            continue;
        const Ref<Transform> tab = UIUtils::InstantiateStaticNode(m_NodeTabElement);
        const Ref<SceneObject> show = tab ? UIUtils::FindChild(&tab->Owner(), TabShowNode) : nullptr;
        // A tab without a "Show" child is still added, with a null node, so tab numbers keep
        // matching page numbers.
        m_SlideTabs.Add(pageNumber,
                        std::make_shared<UITabElement>(show ? &show->GetTransform() : nullptr, nullptr));
    }
}

// Tells whether a swipe has no page to go to. A negative x leads to the next page but a negative y
// to the previous one, so the limits swap between the axes. On page 0 of 3, x = -40 is allowed and
// y = -40 is refused.
bool UISlideGroup::IsProhibit(float offset) const
{
    if (offset == 0.0f)
        return true;
    switch (direction)
    {
    case Direction::Horizontal:
        return offset < 0.0f ? ProhibitMax() : ProhibitMin();
    case Direction::Vertical:
        return offset < 0.0f ? ProhibitMin() : ProhibitMax();
    }
    return true;
}

Vector2 UISlideGroup::PointerOffset() const
{
    return Input::PointerPosition() - Flat(m_InitMousePos);
}

// Takes the snapshot that the rest of the drag is measured from. A second begin during a drag is
// ignored, which keeps that snapshot intact.
void UISlideGroup::OnDragBegin(Ref<SceneObject> /*go*/, PointerEvent& /*eventData*/)
{
    if (!m_AllowDrag || m_Dragging)
        return;
    m_Dragging = true;
    m_Direction = DragDirection::None;
    m_InitTime = FrameTime::Now();
    if (m_NodeContainer)
        m_InitContainerPos = Vector3(m_NodeContainer->AnchoredPosition(), 0.0f);
    m_InitMousePos = Vector3(Input::PointerPosition(), 0.0f);
    if (m_NodeRoot)
        m_InitRootPos = Vector3(m_NodeRoot->AnchoredPosition(), 0.0f);
}

void UISlideGroup::OnDragging(Ref<SceneObject> /*go*/, PointerEvent& /*eventData*/)
{
    if (!m_AllowDrag || !m_Dragging)
        return;
    const Vector2 d = PointerOffset();
    if (m_Direction == DragDirection::None)
    {
        if (d.x == 0.0f && d.y == 0.0f)
            return;
        // The axis is fixed by the first non-zero offset and kept until the next begin; a tie such
        // as (10, 10) counts as vertical.
        m_Direction = std::abs(d.x) > std::abs(d.y) ? DragDirection::Horizontal : DragDirection::Vertical;
    }
    const bool horizontal = m_Direction == DragDirection::Horizontal;
    const Vector2 along = horizontal ? Vector2{d.x, 0.0f} : Vector2{0.0f, d.y};
    // Also true for a vertical drag in a vertical group, where both sides are false.
    const bool paging = horizontal == (direction == Direction::Horizontal);
    if (paging)
    {
        if (m_NodeContainer && !IsProhibit(horizontal ? d.x : d.y))
            m_NodeContainer->SetAnchoredPosition(Flat(m_InitContainerPos) + along);
    }
    else if (m_OtherDirection && m_NodeRoot)
    {
        m_NodeRoot->SetAnchoredPosition(Flat(m_InitRootPos) + along);
    }
}

void UISlideGroup::OnDragEnd(Ref<SceneObject> /*go*/, PointerEvent& /*eventData*/)
{
    if (!m_AllowDrag || !m_Dragging)
        return;
    // Closed until MoveTo's tween completes, so that a new drag can't save a start position from
    // the middle of an animation. Every path below that starts no tween has to open it again, or
    // the group would ignore all later drags.
    m_AllowDrag = false;
    m_Dragging = false;
    const Vector2 d = PointerOffset();
    if (m_Direction == DragDirection::None)
    {
        m_AllowDrag = true;
        return;
    }
    const bool horizontal = m_Direction == DragDirection::Horizontal;
    const float offset = horizontal ? d.x : d.y;
    const bool paging = horizontal == (direction == Direction::Horizontal);
    if (!paging)
    {
        if (!m_OtherDirection || !m_NodeRoot)
            m_AllowDrag = true;
        else if (horizontal)
            NotifyRootX(offset);
        else
            NotifyRootY(offset);
        return;
    }
    if (IsProhibit(offset))
    {
        m_AllowDrag = true;
        return;
    }
    // A drag turns the page when it is either quick or long. With an interval of 0.5 s, a width of
    // 1080 and a scale of 0.3, the range is 324: 200 pixels in 0.8 s spring back, while 200 in 0.3
    // s or 400 in 0.8 s turn the page.
    const float range = horizontal ? m_DragRange.x * m_DragScale.x : m_DragRange.y * m_DragScale.y;
    const bool slow = FrameTime::Now() - m_InitTime > m_DragInterval;
    if (slow && std::abs(offset) < range)
        MoveTo(m_NodeContainer, Flat(m_InitContainerPos),
               horizontal ? m_DragEndMoveTime.x : m_DragEndMoveTime.y);
    else if (horizontal)
        NotifyChangedX(offset);
    else
        NotifyChangedY(offset);
}

// The target counts from where the drag started, so the distance already dragged isn't added: from
// x = -1080 on a 1080 wide screen, a swipe left ends at -2160 and the index rises by 1.
void UISlideGroup::NotifyChangedX(float offset)
{
    const bool isLeft = offset < 0.0f;
    LogManager::Debug("Slide changedX: left=" + BoolText(isLeft));
    const float sign = isLeft ? -1.0f : 1.0f;
    const Vector2 target{m_InitContainerPos.x + sign * m_DragRange.x, m_InitContainerPos.y};
    MoveTo(m_NodeContainer, target, m_DragEndMoveTime.x,
           {this, [this, isLeft] { TurnPage(isLeft ? 1 : -1); }});
}

// Unlike on the x axis, a negative offset goes back a page. IsProhibit relies on the same signs,
// so change both together.
void UISlideGroup::NotifyChangedY(float offset)
{
    const bool isDown = offset < 0.0f;
    LogManager::Debug("Slide changedY: down=" + BoolText(isDown));
    const float sign = isDown ? -1.0f : 1.0f;
    const Vector2 target{m_InitContainerPos.x, m_InitContainerPos.y + sign * m_DragRange.y};
    MoveTo(m_NodeContainer, target, m_DragEndMoveTime.y,
           {this, [this, isDown] { TurnPage(isDown ? -1 : 1); }});
}

void UISlideGroup::NotifyRootX(float offset)
{
    const float sign = offset < 0.0f ? -1.0f : 1.0f;
    MoveTo(m_NodeRoot, Flat(m_InitRootPos) + Vector2{sign * m_DragRange.x, 0.0f}, m_DragEndMoveTime.x);
}

void UISlideGroup::NotifyRootY(float offset)
{
    const float sign = offset < 0.0f ? -1.0f : 1.0f;
    MoveTo(m_NodeRoot, Flat(m_InitRootPos) + Vector2{0.0f, sign * m_DragRange.y}, m_DragEndMoveTime.y);
}

// Has no range check of its own: IsProhibit refuses a step past either end before the tween
// starts.
void UISlideGroup::TurnPage(int step)
{
    m_CurrentIndex += step;
    m_SlideTabs.Show(m_CurrentIndex);
}

void UISlideGroup::MoveTo(Ref<UiRect> rect, Vector2 target, float duration, Action<> completed)
{
    if (!rect)
    {
        m_AllowDrag = true;
        return;
    }
    const Vector2 from = rect->AnchoredPosition();
    UiRect* const moved = rect.Get();
    Tween::Run(rect, from, target, duration, [moved](Vector2 position) {
        moved->SetAnchoredPosition(position);
    }).OnComplete({this, [this, completed = std::move(completed)] {
                       m_AllowDrag = true;
                       if (completed)
                           completed();
                   }});
}

void UISlideElement::OnCreate()
{
    if (!m_NodeElement)
        m_NodeElement = &GetTransform();
}

void UISlidePanel::OnCreate()
{
    m_RectTransform = Owner().GetComponent<UiRect>();
    // The handle is both the click target and part of the travel distance, so the panel can't work
    // without one.
    if (!m_HandleRect)
    {
        LogManager::Error("UISlidePanel 请指定把手节点!");
        SetEnabled(false);
        return;
    }
    if (const Ref<Button> button = m_HandleRect->Owner().GetComponent<Button>())
        button->onClick.Add({this, &UISlidePanel::Toggle});
}

void UISlidePanel::OnStart()
{
    StartRoutine(Start());
}

// Waits a frame and then forces the canvas and layout updates, because CalculatePositions needs
// settled sizes. The first place is set without animation.
Routine UISlidePanel::Start()
{
    co_await NextFrame{};
    Canvas::UpdateAll();
    if (m_RectTransform)
        Layout::RebuildNow(*m_RectTransform);
    CalculatePositions();
    m_IsVisible = !m_Hidden;
    if (m_RectTransform)
        m_RectTransform->SetAnchoredPosition(m_IsVisible ? m_VisiblePos : m_HiddenPos);
    if (m_ContentRoot)
        m_ContentRoot->SetActive(m_IsVisible);
}

// The hidden place is the anchored origin, and the open one lies off it by the panel's size less
// the handle's. A 300 wide panel with a 40 wide handle opens at x = 260 for Left and -260 for
// Right.
void UISlidePanel::CalculatePositions()
{
    m_HiddenPos = {0.0f, 0.0f};
    if (!m_RectTransform || !m_HandleRect)
        return;
    const float w = m_RectTransform->Size().x - m_HandleRect->Size().x;
    const float h = m_RectTransform->Size().y - m_HandleRect->Size().y;
    switch (m_Direction)
    {
    case SlideDirection::Left:
        m_VisiblePos = {w, 0.0f};
        return;
    case SlideDirection::Right:
        m_VisiblePos = {-w, 0.0f};
        return;
    case SlideDirection::Top:
        m_VisiblePos = {0.0f, -h};
        return;
    case SlideDirection::Bottom:
        m_VisiblePos = {0.0f, h};
        return;
    }
    m_VisiblePos = {0.0f, 0.0f};
}

void UISlidePanel::Toggle()
{
    if (IsAnimating())
        return;
    if (m_IsVisible)
        Hide();
    else
        Show();
}

void UISlidePanel::Show()
{
    if (m_IsVisible || IsAnimating())
        return;
    // Activated before the slide so that the content is there while it moves in; Hide leaves
    // deactivation to the end of its slide.
    if (m_ContentRoot)
        m_ContentRoot->SetActive(true);
    StartSlide(m_VisiblePos, false);
    m_IsVisible = true;
}

void UISlidePanel::Hide()
{
    if (!m_IsVisible || IsAnimating())
        return;
    StartSlide(m_HiddenPos, true);
    m_IsVisible = false;
}

void UISlidePanel::StartSlide(Vector2 target, bool hideContent)
{
    m_SlideCoroutine.Stop();
    m_SlideCoroutine = StartRoutine(Slide(target, hideContent));
}

Routine UISlidePanel::Slide(Vector2 target, bool hideContent)
{
    if (!m_RectTransform)
        co_return;
    const Vector2 start = m_RectTransform->AnchoredPosition();
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, and with it the division, and jumps to the
    // target.
    while (elapsed < m_Duration)
    {
        elapsed += FrameTime::Delta();
        // The clamp keeps a curve that overshoots from carrying the panel past either end. At 0.05
        // s of 0.2 s the curve is read at 0.25.
        const float k = Clamp01(m_SlideCurve.Evaluate(elapsed / m_Duration));
        m_RectTransform->SetAnchoredPosition(start + (target - start) * k);
        co_await NextFrame{};
    }
    m_RectTransform->SetAnchoredPosition(target);
    m_SlideCoroutine = {};
    if (hideContent && m_ContentRoot)
        m_ContentRoot->SetActive(false);
}

} // namespace Orvane
