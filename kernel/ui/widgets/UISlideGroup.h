#pragma once

#include "engine/math/Curve.h"
#include "engine/scene/Routine.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRect.h"
#include "kernel/ui/UIViewBase.h"
#include "kernel/ui/widgets/UITabGroup.h"

namespace Orvane
{

class UISlideElement;

/// A row or column of pages that the user swipes one at a time, with a page indicator and, optionally, a
/// swipe across the paging axis that moves the whole panel away. Nodes 0 and 1 are the object whose drags
/// count and the container of the pages, unless the template names them. Drag distances are screen pixels,
/// applied one to one.
class UISlideGroup final : public UIViewBase
{
public:
    enum class Direction
    {
        Horizontal = 0,
        Vertical = 1,
    };

    enum class DragDirection
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
    };

    struct UIData : IUIData
    {
        /// Binds the drags and builds the pages.
        bool addListener = false;
        bool hideTabs = false;

        int ID() const override { return -1; }
    };

    Direction direction = Direction::Horizontal;

    void RefreshUI() override {}

    bool ProhibitMin() const { return m_CurrentIndex < 1; }
    bool ProhibitMax() const { return m_CurrentIndex >= int(m_SlideNodes.size()) - 1; }
    int CurrentIndex() const { return m_CurrentIndex; }
    int PageCount() const { return int(m_SlideNodes.size()); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void InitUI(const IUIData* uiData) override;

    void BuildPages();
    bool IsProhibit(float offset) const;
    Engine::Vector2 PointerOffset() const;

    void OnDragBegin(Engine::Ref<Engine::SceneObject> go, Engine::PointerEvent& eventData);
    void OnDragging(Engine::Ref<Engine::SceneObject> go, Engine::PointerEvent& eventData);
    void OnDragEnd(Engine::Ref<Engine::SceneObject> go, Engine::PointerEvent& eventData);

    void NotifyChangedX(float offset);
    void NotifyChangedY(float offset);
    void NotifyRootX(float offset);
    void NotifyRootY(float offset);
    /// Animates a rectangle's anchored position, then allows drags again and runs `completed`.
    void MoveTo(Engine::Ref<Engine::UiRect> rect, Engine::Vector2 target, float duration,
                Engine::Action<> completed = {});
    void TurnPage(int step);

    bool m_OtherDirection = false;
    Engine::Ref<Engine::UiRect> m_NodeRoot;
    Engine::Ref<Engine::Transform> m_NodeBackground;
    Engine::Ref<Engine::UiRect> m_NodeContainer;
    Engine::Ref<Engine::Transform> m_NodeTabs;
    Engine::Ref<Engine::Transform> m_NodeTabElement;

    bool m_AllowDrag = true;
    bool m_Dragging = false;
    bool m_AddListener = false;
    DragDirection m_Direction = DragDirection::None;
    int m_CurrentIndex = 0;
    float m_DragInterval = 0.5f;
    float m_InitTime = 0.0f;
    Engine::Vector2 m_DragRange{};
    Engine::Vector2 m_DragScale{1.0f, 1.0f};
    Engine::Vector2 m_DragEndMoveTime{1.0f, 1.0f};
    Engine::Vector3 m_InitRootPos{};
    Engine::Vector3 m_InitContainerPos{};
    Engine::Vector3 m_InitMousePos{};
    UITabGroup m_SlideTabs;
    std::vector<Engine::Ref<UISlideElement>> m_SlideNodes;

    ORVANE_TYPE(UISlideGroup, UIViewBase, direction, m_OtherDirection, m_NodeRoot, m_NodeBackground,
                m_NodeContainer, m_NodeTabs, m_NodeTabElement)
};
ORVANE_ENUM(UISlideGroup::Direction, Horizontal, Vertical)
ORVANE_ENUM(UISlideGroup::DragDirection, None, Horizontal, Vertical)

/// Marks one page of a `UISlideGroup`.
class UISlideElement final : public UIViewBase
{
public:
    Engine::Ref<Engine::Transform> Node() const { return m_NodeElement; }

    void RefreshUI() override {}

    // Hooks for pages that follow the swipe.
    void NotifyHorizontal(float /*offset*/) {}
    void NotifyVertical(float /*offset*/) {}

private:
    void OnCreate() override;
    void InitUI(const IUIData* /*uiData*/) override {}

    Engine::Ref<Engine::Transform> m_NodeElement;

    ORVANE_TYPE(UISlideElement, UIViewBase, m_NodeElement)
};

/// A drawer that slides between a hidden and an open place when its handle is clicked. While open it shows
/// its content root.
class UISlidePanel final : public Engine::Component
{
public:
    enum class SlideDirection
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
    };

    /// Requests while a slide runs are ignored.
    void Toggle();
    void Show();
    void Hide();

    bool IsAnimating() const { return m_SlideCoroutine.IsRunning(); }
    bool IsVisible() const { return m_IsVisible; }

private:
    void OnCreate() override;
    void OnStart() override;

    Engine::Routine Start();
    void CalculatePositions();
    void StartSlide(Engine::Vector2 target, bool hideContent);
    Engine::Routine Slide(Engine::Vector2 target, bool hideContent);

    bool m_Hidden = true;
    float m_Duration = 0.2f;
    SlideDirection m_Direction = SlideDirection::Left;
    Engine::Curve m_SlideCurve = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Ref<Engine::UiRect> m_HandleRect;
    Engine::Ref<Engine::SceneObject> m_ContentRoot;

    bool m_IsVisible = false;
    Engine::Vector2 m_VisiblePos{200.0f, 0.0f};
    Engine::Vector2 m_HiddenPos{};
    Engine::Ref<Engine::UiRect> m_RectTransform;
    Engine::RoutineHandle m_SlideCoroutine;

    ORVANE_TYPE(UISlidePanel, Engine::Component, m_Hidden, m_Duration, m_Direction, m_SlideCurve,
                m_HandleRect, m_ContentRoot)
};
ORVANE_ENUM(UISlidePanel::SlideDirection, Left, Right, Top, Bottom)

} // namespace Orvane
