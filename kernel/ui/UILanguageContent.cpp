#include "kernel/ui/UILanguageContent.h"

#include "kernel/core/text/LanguageUtils.h"
#include "kernel/core/text/LocalLanguages.h"
#include "kernel/ui/UIUtils.h"

namespace Orvane
{

using namespace Engine;

void UILanguageContent::OnCreate()
{
    if (!m_RichText)
        m_RichText = Owner().GetComponent<RichTextLabel>();
    if (!m_Text)
        m_Text = Owner().GetComponent<TextLabel>();
}

void UILanguageContent::OnStart()
{
    if (m_Key.empty())
        return;

    const std::string content = LanguageUtils::GetContent(m_Key);
    UIUtils::SetTextContent(m_RichText, content);
    UIUtils::SetTextContent(m_Text, content);
}

void UILocalLanguageContent::OnCreate()
{
    if (!m_Text)
        m_Text = Owner().GetComponent<TextLabel>();
}

void UILocalLanguageContent::OnStart()
{
    std::string content;
    if (m_TextID >= 0 && LocalLanguages::TryGet(m_TextID, content))
        UIUtils::SetTextContent(m_Text, content);
}

} // namespace Orvane
