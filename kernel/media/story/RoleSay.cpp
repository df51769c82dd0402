/*
 * Runs one story line: picks the dialog, gives it the speaker, portrait and picture, prepares the
 * text and hands it over with Continue as the callback. The text goes from language key to
 * translated content, then through the custom tags, then through the flowchart's variables. A line
 * that has used up its showings, or finds no dialog, continues at once.
 */
#include "kernel/media/story/RoleSay.h"

#include "engine/scene/SceneObject.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/media/story/RoleCharacter.h"
#include "kernel/media/story/RoleSayDialog.h"

namespace Orvane
{
using namespace Engine;

namespace
{

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty pattern is found at every position, so the loop below would never end.
    if (from.empty())
        return;
    // The search resumes after the inserted text, so a replacement may contain its own pattern:
    // "a" to "aa" turns "aba" into "aabaa" and stops.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string RoleSay::GetDisplayText() const
{
    return m_StoryKey.empty() ? std::string() : LanguageUtils::GetContent(m_StoryKey);
}

std::string RoleSay::GetSummary() const
{
    std::string summary;
    if (m_ExtendPrevious)
        summary = "EXTEND: ";
    else if (m_Character)
        summary = m_Character->NameKey() + ": ";
    return summary + "\"" + m_StoryKey + "\"";
}

Color RoleSay::GetButtonColor() const
{
    return Color(184.0f / 255.0f, 210.0f / 255.0f, 235.0f / 255.0f, 1.0f);
}

std::string RoleSay::GetStringId() const
{
    const Ref<Flowchart> flowchart = GetFlowchart();
    // Item 7 of a flowchart with id "Intro", said by key "hero", gives "ROLESAY.Intro.7.hero";
    // without a character the id ends in the dot.
    std::string id = "ROLESAY." + (flowchart ? flowchart->LocalizationId() : std::string()) + "." +
                     std::to_string(ItemId()) + ".";
    if (m_Character)
        id += m_Character->NameKey();
    return id;
}

void RoleSay::OnEnter()
{
    // With a show count of 1, the first run sees 0 and shows the line, the second sees 1 and skips
    // it, until OnReset.
    if (!m_ShowAlways && m_ExecutionCount >= m_ShowCount)
        return Continue();
    ++m_ExecutionCount;

    if (m_Character && m_Character->SayDialog())
        RoleSayDialog::SetActiveSayDialog(m_Character->SayDialog());
    // Comes after the character's dialog so that the command's own choice wins.
    if (m_SayDialog)
        RoleSayDialog::SetActiveSayDialog(m_SayDialog);
    const Ref<RoleSayDialog> dialog = RoleSayDialog::GetSayDialog();
    if (!dialog)
        return Continue();

    dialog->SetActive(true);
    dialog->SetCharacter(m_Character);
    dialog->SetCharacterSkeleton(m_SkeletonData, m_SkeletonAnimName);
    dialog->SetPicture(m_Picture);

    std::string text = GetDisplayText();
    for (const Ref<CustomTag>& tag : CustomTag::ActiveCustomTags())
    {
        if (tag->tagStartSymbol.empty())
            continue;
        ReplaceAll(text, tag->tagStartSymbol, tag->replaceTagStartWith);
        if (!tag->tagEndSymbol.empty() && !tag->replaceTagEndWith.empty())
            ReplaceAll(text, tag->tagEndSymbol, tag->replaceTagEndWith);
    }
    // Variables come last, so tag symbols inside their values are not replaced.
    if (const Ref<Flowchart> flowchart = GetFlowchart())
        text = flowchart->SubstituteVariables(text);

    dialog->Say(std::move(text), !m_ExtendPrevious, m_StartTask, m_WaitForClick, m_FadeWhenDone,
                m_StopVoiceover, m_WaitForVoice, m_VoiceoverClip, {this, &RoleSay::Continue});
}

void RoleSay::OnStopExecuting()
{
    if (const Ref<RoleSayDialog> dialog = RoleSayDialog::GetSayDialog())
        dialog->Stop();
}

} // namespace Orvane
