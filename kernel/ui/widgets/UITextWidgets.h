#pragma once

#include "engine/animation/Animator.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// Tells its owner when a scroll view has been scrolled to one of its ends; each end fires once as it is
/// reached, and again only after it was left and its cool-down is over.
class UIScrollRectAssistor final : public UIViewBase
{
public:
    enum class Direction
    {
        Top = 0,
        Bottom = 1,
        Left = 2,
        Right = 3,
    };

    class Boundary
    {
    public:
        explicit Boundary(Direction end = Direction::Top) : direction(end) {}

        bool isCoolingDown = false;
        bool wasAtBoundary = false;
        Direction direction;
        /// In normalised scroll position.
        float threshold = 0.02f;
        /// Seconds.
        float cooldown = 2.0f;

        ORVANE_TYPE(Boundary, void, threshold, cooldown)
    };

    struct UIData : IUIData
    {
        int id = 0;
        Engine::Action<> scrollTop;
        Engine::Action<> scrollBottom;
        Engine::Action<> scrollLeft;
        Engine::Action<> scrollRight;

        int ID() const override { return id; }
    };

    Engine::Action<> onScrollTop;
    Engine::Action<> onScrollBottom;
    Engine::Action<> onScrollLeft;
    Engine::Action<> onScrollRight;

    void RefreshUI() override;
    void ResetCooldowns();

private:
    void OnCreate() override;
    void OnStart() override { CheckContentSize(); }
    void InitUI(const IUIData* uiData) override;
    void CheckContentSize();
    void CheckBoundary(Boundary& boundary, float position, float boundaryPosition);
    void OnScrollRectNodeEvent(Engine::Vector2 normalizedPos);
    Engine::Routine TriggerBoundaryEvent(Boundary& boundary);

    Engine::Ref<Engine::ScrollView> m_ScrollRectNode;
    Engine::Ref<Engine::UiRect> m_Content;
    Boundary m_Top{Direction::Top};
    Boundary m_Bottom{Direction::Bottom};
    Boundary m_Left{Direction::Left};
    Boundary m_Right{Direction::Right};
    Engine::Ref<Engine::UiRect> m_Viewport;
    bool m_IsIgnore = false;

    ORVANE_TYPE(UIScrollRectAssistor, UIViewBase, m_ScrollRectNode, m_Content, m_Top, m_Bottom, m_Left,
                m_Right)
};
ORVANE_ENUM(UIScrollRectAssistor::Direction, Top, Bottom, Left, Right)

/// A labelled button that reports its view id and label. Its nodes are the button and the text.
class UITextClickAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int id = 0;
        std::string name;
        Engine::Action<int, const std::string&> click;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void OnDestroy() override { m_ClickCallback = {}; }
    void InitUI(const IUIData* uiData) override;
    void OnButtonClickEvent();

    std::string m_ShowName;
    Engine::Ref<Engine::TextLabel> m_TextClick;
    Engine::Ref<Engine::Button> m_ButtonClick;
    Engine::Action<int, const std::string&> m_ClickCallback;

    ORVANE_TYPE(UITextClickAssistor, UIViewBase)
};

/// A rich text in which every hashtag topic becomes a coloured link; a tap on one reports the topic.
class UIRichTextClickAssistor final : public UIViewBase, public Engine::ClickHandler
{
public:
    static constexpr std::string_view mc_LinkFormat = "<link=\"{0}\"><color=#{1}>{0}</color></link>";

    struct UIData : IUIData
    {
        int id = 0;
        std::string content;
        Engine::Action<const std::string&> click;

        int ID() const override { return id; }
    };

    std::string Content() const;
    /// Shows the text as it is, without links.
    void SetContent(const std::string& str);
    /// Turns the topics into links, shows the result and returns it.
    std::string PackContent(const std::string& content);

    void RefreshUI() override {}
    void OnPointerClick(Engine::PointerEvent& event) override;

private:
    void InitUI(const IUIData* uiData) override;

    Engine::Color m_LinkColor{0.0f, 0.0f, 1.0f, 1.0f};
    Engine::Ref<Engine::RichTextLabel> m_LinkComponent;
    Engine::Ref<Engine::RichTextLabel> m_RichTextContent;
    Engine::Action<const std::string&> m_LinkClickFunc;

    ORVANE_TYPE(UIRichTextClickAssistor, UIViewBase, m_LinkColor, m_LinkComponent, m_RichTextContent)
};

/// Shows one of three nodes, one for each state.
class UIStateAssistor final : public UIViewBase
{
public:
    enum class State
    {
        Undone = 0,
        Prepare = 1,
        Done = 2,
    };

    struct UIData : IUIData
    {
        State state = State::Undone;

        int ID() const override { return -1; }
    };

    /// Any other value hides all three.
    void Change(State state);
    void RefreshUI() override {}

private:
    void InitUI(const IUIData* uiData) override;

    Engine::Ref<Engine::Transform> m_NodeUndone;
    Engine::Ref<Engine::Transform> m_NodePrepare;
    Engine::Ref<Engine::Transform> m_NodeDone;

    ORVANE_TYPE(UIStateAssistor, UIViewBase, m_NodeUndone, m_NodePrepare, m_NodeDone)
};
ORVANE_ENUM(UIStateAssistor::State, Undone, Prepare, Done)

/// A button that asks for a change of scene state, optionally showing the loading bar.
class UISceneChangeAssistor final : public Engine::Component
{
public:
    void SetSceneID(int sceneID) { m_SceneID = sceneID; }
    void ChangeScene();

private:
    void OnCreate() override;

    bool m_ShowLoad = true;
    int m_SceneID = 5;
    Engine::Ref<Engine::Button> m_Button;

    ORVANE_TYPE(UISceneChangeAssistor, Engine::Component, m_ShowLoad, m_SceneID, m_Button)
};

/// Sets an animation trigger when its toggle turns on or off.
class UIToggleAnimAssistor final : public Engine::Component
{
private:
    void OnCreate() override;
    void OnEnable() override;
    void AnimTrigger(bool isOn);

    Engine::Ref<Engine::Toggle> m_Toggle;
    Engine::Ref<Engine::Animator> m_Animator;
    std::string m_On = "On";
    std::string m_Off = "Off";

    ORVANE_TYPE(UIToggleAnimAssistor, Engine::Component, m_On, m_Off)
};

} // namespace Orvane
