#include "kernel/ui/widgets/UITextWidgets.h"

#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/ColorUtils.h"
#include "kernel/core/text/StringUtils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/progress/ProgressAssistant.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int TopicMinLength = 2;
constexpr int TopicMaxLength = 30;

} // namespace

void UIScrollRectAssistor::OnCreate()
{
    if (!m_ScrollRectNode)
        m_ScrollRectNode = Owner().GetComponent<ScrollView>();
    if (!m_ScrollRectNode)
        return;
    m_Viewport = &m_ScrollRectNode->Viewport();
    if (!m_Content)
        m_Content = m_ScrollRectNode->Content();
    UIUtils::AddScrollRectEvent(m_ScrollRectNode, {this, &UIScrollRectAssistor::OnScrollRectNodeEvent});
}

void UIScrollRectAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    onScrollTop = data->scrollTop;
    onScrollBottom = data->scrollBottom;
    onScrollLeft = data->scrollLeft;
    onScrollRight = data->scrollRight;
}

void UIScrollRectAssistor::RefreshUI()
{
    ResetCooldowns();
    CheckContentSize();
}

void UIScrollRectAssistor::ResetCooldowns()
{
    for (Boundary* boundary : {&m_Top, &m_Bottom, &m_Left, &m_Right})
        boundary->isCoolingDown = false;
}

void UIScrollRectAssistor::CheckContentSize()
{
    if (!m_ScrollRectNode || !m_Viewport)
        return;
    const Vector2 preferred = m_Content ? UIUtils::GetContentSizeFitterPreferredSize(m_Content) : Vector2{};
    const Vector2 viewport = m_Viewport->Size();
    if (m_ScrollRectNode->vertical)
    {
        m_IsIgnore = preferred.y < viewport.y;
    }
    else if (m_ScrollRectNode->horizontal)
    {
        m_IsIgnore = preferred.x < viewport.x;
    }
    else
    {
        LogManager::Error("At least one of the horizontal or vertical scrolls should be enabled!", true);
        m_IsIgnore = true;
    }
}

void UIScrollRectAssistor::OnScrollRectNodeEvent(Vector2 normalizedPos)
{
    if (m_IsIgnore || !m_ScrollRectNode)
        return;
    if (normalizedPos.y != 1.0f && normalizedPos.y != 0.0f && m_ScrollRectNode->vertical)
    {
        CheckBoundary(m_Top, normalizedPos.y, 1.0f);
        CheckBoundary(m_Bottom, normalizedPos.y, 0.0f);
    }
    else if (normalizedPos.x != 1.0f && normalizedPos.x != 0.0f && m_ScrollRectNode->horizontal)
    {
        CheckBoundary(m_Right, normalizedPos.x, 1.0f);
        CheckBoundary(m_Left, normalizedPos.x, 0.0f);
    }
}

void UIScrollRectAssistor::CheckBoundary(Boundary& boundary, float position, float boundaryPosition)
{
    const bool at = std::abs(position - boundaryPosition) <= boundary.threshold;
    if (at && !boundary.wasAtBoundary && !boundary.isCoolingDown)
        StartRoutine(TriggerBoundaryEvent(boundary));
    boundary.wasAtBoundary = at;
}

Routine UIScrollRectAssistor::TriggerBoundaryEvent(Boundary& boundary)
{
    LogManager::Debug(fmt::format("UI scroll trigger boundary: {}", EnumName(boundary.direction)), true);
    const Action<>* callbacks[] = {&onScrollTop, &onScrollBottom, &onScrollLeft, &onScrollRight};
    if (const Action<> callback = *callbacks[static_cast<std::size_t>(boundary.direction)])
        callback();
    boundary.isCoolingDown = true;
    co_await Seconds{boundary.cooldown};
    boundary.isCoolingDown = false;
}

void UITextClickAssistor::OnCreate()
{
    m_ButtonClick = UIUtils::GetComponent<Button>(NodeAt(0));
    m_TextClick = UIUtils::GetComponent<TextLabel>(NodeAt(1));
    UIUtils::AddButtonEvent(m_ButtonClick, {this, &UITextClickAssistor::OnButtonClickEvent});
}

void UITextClickAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    m_ShowName = data->name;
    m_ClickCallback = data->click;
    if (m_TextClick)
        m_TextClick->SetText(m_ShowName);
}

void UITextClickAssistor::OnButtonClickEvent()
{
    if (m_ClickCallback)
        m_ClickCallback(m_ID, m_ShowName);
}

std::string UIRichTextClickAssistor::Content() const
{
    return m_RichTextContent ? m_RichTextContent->Text() : std::string();
}

void UIRichTextClickAssistor::SetContent(const std::string& str)
{
    if (m_RichTextContent)
        m_RichTextContent->SetText(str);
}

std::string UIRichTextClickAssistor::PackContent(const std::string& content)
{
    if (content.empty())
        return content;
    std::vector<std::string> topics;
    StringUtils::FindTopics(content, topics, TopicMinLength, TopicMaxLength, u'#');
    std::string packed;
    if (topics.empty())
    {
        packed = content;
    }
    else
    {
        const std::string color = ColorUtils::ColorToHexString(m_LinkColor.r, m_LinkColor.g, m_LinkColor.b);
        std::size_t from = 0;
        for (const std::string& topic : topics)
        {
            const std::string link = fmt::format(fmt::runtime(mc_LinkFormat), topic, color);
            LogManager::Debug(fmt::format("Format( {} )=>( {} )", topic, link), true);
            const std::size_t at = content.find(topic, from);
            if (at == std::string::npos)
                continue;
            packed.append(content, from, at - from).append(link);
            from = at + topic.size();
        }
        packed.append(content, from);
    }
    SetContent(packed);
    return packed;
}

void UIRichTextClickAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    if (m_RichTextContent && !data->content.empty())
        PackContent(data->content);
    m_LinkClickFunc = data->click;
}

void UIRichTextClickAssistor::OnPointerClick(PointerEvent& event)
{
    if (!m_LinkComponent || !m_LinkClickFunc)
        return;
    const int index = m_LinkComponent->LinkAt(event.position, event.pressHit.camera);
    if (index < 0)
        return;
    if (const std::string id = m_LinkComponent->LinkID(index); !id.empty())
        m_LinkClickFunc(id);
}

void UIStateAssistor::InitUI(const IUIData* uiData)
{
    if (const auto* data = dynamic_cast<const UIData*>(uiData))
        Change(data->state);
}

void UIStateAssistor::Change(State state)
{
    UIUtils::NodeActive(m_NodeUndone, state == State::Undone);
    UIUtils::NodeActive(m_NodePrepare, state == State::Prepare);
    UIUtils::NodeActive(m_NodeDone, state == State::Done);
}

void UISceneChangeAssistor::OnCreate()
{
    if (m_Button)
        m_Button->onClick.Add({this, &UISceneChangeAssistor::ChangeScene});
}

void UISceneChangeAssistor::ChangeScene()
{
    EventDispatcher::TriggerEvent(Events::SceneEvent::ChangeSceneState, m_SceneID, -1);
    if (!m_ShowLoad)
        return;
    ProgressAssistant::Show();
    ProgressAssistant::ProgressRollback();
}

void UIToggleAnimAssistor::OnCreate()
{
    m_Animator = Owner().GetComponent<Animator>();
    m_Toggle = Owner().GetComponent<Toggle>();
    if (m_Toggle)
        m_Toggle->onValueChanged.Add({this, &UIToggleAnimAssistor::AnimTrigger});
}

void UIToggleAnimAssistor::OnEnable()
{
    if (m_Toggle && m_Animator && !m_On.empty() && m_Toggle->IsOn())
        m_Animator->SetTrigger(m_On);
}

void UIToggleAnimAssistor::AnimTrigger(bool isOn)
{
    if (!m_Animator || m_On.empty() || m_Off.empty())
        return;
    m_Animator->ResetTrigger(m_Off);
    m_Animator->ResetTrigger(m_On);
    m_Animator->SetTrigger(isOn ? m_On : m_Off);
}

} // namespace Orvane
