/*
 * Shows story lines in a dialog and tracks which dialog and speaker are current. The dialogs share
 * one static record, so a change of speaker or active dialog in one is seen by the others. A
 * caller gets a dialog from GetSayDialog, sets character, portrait and picture, then calls Say;
 * the character must be set first, because the routine takes the typing sound from the current
 * speaker. The routine waits for an earlier line to stop before it writes. Meanwhile the late
 * update drives the fade and the continue marker from the writer's state.
 */
#include "kernel/media/story/RoleSayDialog.h"

#include "engine/base/Immortal.h"
#include "engine/content/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/story/RoleCharacter.h"

#include <algorithm>

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr std::string_view mc_Template = "UI/UIRoleSayDialog";
constexpr float mc_PictureTime = 0.2f;
constexpr float mc_TaskTime = 0.2f;
constexpr Vector2 mc_TaskStart{300.0f, -400.0f};

// Shared by the dialogs and reached through State(). The references can turn null when their
// objects go, so readers test them or purge the list first.
struct Dialogs
{
    Ref<RoleCharacter> speaking;
    Ref<RoleSayDialog> active;
    std::vector<Ref<RoleSayDialog>> all;
};

Dialogs& State()
{
    return Immortal<Dialogs>();
}

} // namespace

Ref<RoleSayDialog> RoleSayDialog::ActiveSayDialog()
{
    return State().active;
}

void RoleSayDialog::SetActiveSayDialog(Ref<RoleSayDialog> dialog)
{
    State().active = dialog;
}

Ref<RoleCharacter> RoleSayDialog::SpeakingCharacter()
{
    return State().speaking;
}

const std::vector<Ref<RoleSayDialog>>& RoleSayDialog::ActiveSayDialogs()
{
    // Purging here lets callers dereference the entries without a null test.
    std::erase_if(State().all, [](const Ref<RoleSayDialog>& dialog) { return !dialog; });
    return State().all;
}

Ref<RoleSayDialog> RoleSayDialog::GetSayDialog()
{
    Dialogs& state = State();
    if (state.active)
        return state.active;
    // ActiveSayDialogs has dropped dead entries, so the front one is live, and it is the dialog
    // created earliest among those left.
    Ref<RoleSayDialog> dialog = ActiveSayDialogs().empty() ? nullptr : ActiveSayDialogs().front();
    if (!dialog && Resources::Exists(mc_Template))
    {
        if (const Ref<SceneObject> pattern = Resources::Load<SceneObject>(mc_Template))
        {
            const Ref<SceneObject> copy = Instantiate(pattern);
            copy->SetActive(false);
            copy->SetName("RoleSayDialog");
            dialog = copy->GetComponent<RoleSayDialog>();
        }
    }
    // The result is remembered, so later lines reuse this dialog. A null result is stored too, and
    // the next call searches again.
    state.active = dialog;
    return dialog;
}

void RoleSayDialog::StopPortraitTweens()
{
    for (const Ref<Character>& character : Character::ActiveCharacters())
    {
        PortraitState& state = character->State();
        // Portraits at rest are skipped, so their place and colour stay untouched.
        if (!state.tween.IsRunning())
            continue;
        state.tween.Complete();
        if (!state.portraitImage)
            continue;
        // Set after the tween has completed, so the stage position has the last word over the
        // tween's end value.
        if (state.position)
            state.portraitImage->GetTransform().SetPosition(state.position->GetTransform().Position());
        state.portraitImage->SetColor(state.dimmed ? Color(0.5f, 0.5f, 0.5f, 1.0f)
                                                   : Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

void RoleSayDialog::OnCreate()
{
    if (std::find(State().all.begin(), State().all.end(), Ref<RoleSayDialog>(this)) == State().all.end())
        State().all.push_back(this);
    // The adapters wrap the label's object, and a dialog without that label passes null.
    m_NameTextAdapter.InitFromObject(m_NameText ? &m_NameText->Owner() : nullptr);
    m_StoryTextAdapter.InitFromObject(m_StoryText ? &m_StoryText->Owner() : nullptr);
}

void RoleSayDialog::OnStart()
{
    // Starts invisible, so that the first line fades in through UpdateAlpha.
    GetCanvasGroup()->SetAlpha(0.0f);
    Owner().GetOrAddComponent<Raycaster>();
    // A name set before the start is kept; only an empty label is reset.
    if (m_NameText && m_NameText->Text().empty())
        SetCharacterName("", Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Stays visible when SetCharacterSkeleton has already supplied a portrait before the start.
    if (m_CharacterSkeleton && !m_CurrentCharacterSkeleton)
        m_CharacterSkeleton->Owner().SetActive(false);
    EventDispatcher::AddEventListener(Events::StoryEvent::SkipSayDialog, {this, &RoleSayDialog::Stop});
}

void RoleSayDialog::OnDestroy()
{
    // Uses the same object and method pair as the registration in OnStart, which identifies the
    // listener to remove.
    EventDispatcher::RemoveEventListener(Events::StoryEvent::SkipSayDialog, {this, &RoleSayDialog::Stop});
    std::erase(State().all, Ref<RoleSayDialog>(this));
}

Ref<CanvasGroup> RoleSayDialog::GetCanvasGroup()
{
    if (!m_CanvasGroup)
        m_CanvasGroup = Owner().GetOrAddComponent<CanvasGroup>();
    return m_CanvasGroup;
}

Ref<Writer> RoleSayDialog::GetWriter()
{
    // Searches inactive children as well, so a writer on a hidden child is found before a second
    // one is added.
    if (!m_Writer)
        m_Writer = Owner().GetComponentInChildren<Writer>(Inactive::Include);
    if (!m_Writer)
        m_Writer = Owner().AddComponent<Writer>();
    return m_Writer;
}

Ref<WriterAudio> RoleSayDialog::GetWriterAudio()
{
    if (!m_WriterAudio)
        m_WriterAudio = Owner().GetOrAddComponent<WriterAudio>();
    return m_WriterAudio;
}

float RoleSayDialog::Alpha() const
{
    // Reads the cached group without creating one, so the answer is 0 until GetCanvasGroup has
    // run.
    return m_CanvasGroup ? m_CanvasGroup->Alpha() : 0.0f;
}

Ref<UiRect> RoleSayDialog::StoryTextRectTrans() const
{
    return m_StoryText ? m_StoryText->Owner().GetComponent<UiRect>() : nullptr;
}

void RoleSayDialog::SetActive(bool state)
{
    Owner().SetActive(state);
}

void RoleSayDialog::SetCharacter(Ref<RoleCharacter> character)
{
    Dialogs& state = State();
    if (!character)
    {
        // A line without a speaker hides the portrait and blanks the name, but returns before the
        // stages, whose dimming stays as it was.
        if (m_CharacterSkeleton)
            m_CharacterSkeleton->Owner().SetActive(false);
        if (m_NameText)
            m_NameText->SetText("");
        state.speaking = nullptr;
        return;
    }
    // Stages are dimmed again only when the speaker changes, so consecutive lines by one character
    // leave them alone.
    const Ref<RoleCharacter> previous = std::exchange(state.speaking, character);
    if (previous != character)
    {
        for (const Ref<Stage>& stage : Stage::ActiveStages())
        {
            if (!stage->dimPortraits)
                continue;
            for (const Ref<Character>& onStage : stage->CharactersOnStage())
            {
                // The stage holds another component type than the speaker, so the two are matched
                // by their scene object: the portrait on the speaker's object is lit, the others
                // are dimmed.
                if (onStage)
                    stage->SetDimmed(onStage, &onStage->Owner() != &character->Owner());
            }
        }
    }
    std::string name = character->NameText();
    // An empty key or an empty translation falls back to the object's name.
    if (name.empty())
        name = character->GetObjectName();
    SetCharacterName(name, character->NameColor());
}

void RoleSayDialog::SetCharacterName(const std::string& name, const Color& color)
{
    if (!m_NameText)
        return;
    m_NameTextAdapter.SetText(m_StringSubstituter.SubstituteStrings(name));
    m_NameTextAdapter.SetTextColor(color);
}

void RoleSayDialog::SetCharacterSkeleton(Ref<SkeletonData> skeleton, const std::string& animName)
{
    if (!m_CharacterSkeleton)
        return;
    if (!skeleton)
    {
        m_CharacterSkeleton->Owner().SetActive(false);
        const Ref<UiRect> story = StoryTextRectTrans();
        // A width of 0 means that no starting span is set, and the text area keeps its present
        // one.
        if (m_StartStoryTextWidth != 0.0f && story)
            story->SetSpan(UiAxis::Horizontal, m_StartStoryTextInset, m_StartStoryTextWidth);
        return;
    }
    // The order matters: the graphic is initialised from the asset just assigned, and the
    // animation state is asked for only after that.
    m_CharacterSkeleton->skeletonDataAsset = skeleton;
    m_CharacterSkeleton->Owner().SetActive(true);
    m_CharacterSkeleton->Initialize(true);
    if (!animName.empty() && m_CharacterSkeleton->AnimationState())
        m_CharacterSkeleton->AnimationState()->SetAnimation(0, animName, false);
    m_CurrentCharacterSkeleton = skeleton;
}

void RoleSayDialog::SetPicture(Ref<Sprite> picture)
{
    if (!m_Picture)
        return;
    if (!picture)
    {
        m_Picture->Owner().SetActive(false);
        return;
    }
    m_Picture->SetSprite(picture);
    m_Picture->Owner().SetActive(true);
    m_Picture->SetNativeSize();
    Transform& transform = m_Picture->GetTransform();
    // A picture may still be growing from the previous line; two tweens would both write the
    // scale.
    Tween::StopAll(&transform);
    // Set at once, so the picture does not appear at full size before the tween's first step.
    transform.SetLocalScale(Vector3(0.0f));
    Tween::Run(&transform, Vector3(0.0f), Vector3(1.0f), mc_PictureTime,
               Action(&transform, &Transform::SetLocalScale))
        .SetEase(Ease::OutCubic);
}

void RoleSayDialog::Say(std::string text, bool clearPrevious, bool startTask, bool waitForInput,
                        bool fadeWhenDone, bool stopVoiceover, bool waitForVO, Ref<AudioClip> voiceoverClip,
                        Action<> onComplete)
{
    // Returns without waiting for the line to finish; the end is reported through onComplete.
    StartRoutine(DoSay(std::move(text), clearPrevious, startTask, waitForInput, fadeWhenDone, stopVoiceover,
                       waitForVO, voiceoverClip, std::move(onComplete)));
}

Routine RoleSayDialog::DoSay(std::string text, bool clearPrevious, bool startTask, bool waitForInput,
                             bool fadeWhenDone, bool stopVoiceover, bool waitForVO,
                             Ref<AudioClip> voiceoverClip, Action<> onComplete)
{
    const Ref<Writer> writer = GetWriter();
    if (writer->IsWriting() || writer->IsWaitingForInput())
    {
        writer->Stop();
        // Waits frame by frame until the earlier line has let go of the writer. The reference is
        // tested each time because the writer may be destroyed between frames.
        while (writer && (writer->IsWriting() || writer->IsWaitingForInput()))
            co_await NextFrame{};
    }
    if (!writer)
        co_return;

    if (m_CloseOtherDialogs)
    {
        for (const Ref<RoleSayDialog>& other : ActiveSayDialogs())
        {
            // Compares owners so that the dialog does not hide itself.
            if (&other->Owner() != &Owner())
                other->Owner().SetActive(false);
        }
    }
    Owner().SetActive(true);

    if (m_TaskGo)
    {
        m_TaskGo->SetActive(startTask);
        // The rectangle is looked up only when the task is to be shown, so hiding it starts no
        // tween.
        if (const Ref<UiRect> task = startTask ? m_TaskGo->GetComponent<UiRect>() : nullptr)
        {
            Tween::StopAll(task);
            // Only x is tweened, from 300 to 0 in 0.2 s; y stays at the -400 set here.
            task->SetAnchoredPosition(mc_TaskStart);
            Tween::Run(task, mc_TaskStart.x, 0.0f, mc_TaskTime,
                       Action<float>(task.Get(), [task = task.Get()](float x) {
                           task->SetAnchoredPosition({x, task->AnchoredPosition().y});
                       }));
        }
    }
    // Applies to this line and replaces what an earlier line or Stop has left.
    m_FadeWhenDone = fadeWhenDone;

    Ref<AudioClip> typingSound;
    // A voice-over takes the place of the typing sound, which then stays null.
    if (voiceoverClip)
        GetWriterAudio()->PlayVoiceover(voiceoverClip);
    else if (const Ref<RoleCharacter> speaker = SpeakingCharacter())
        typingSound = speaker->SoundEffect();
    writer->SetAttachedWriterAudio(GetWriterAudio());

    co_await writer->Write(std::move(text), clearPrevious, waitForInput, stopVoiceover, waitForVO,
                           typingSound, std::move(onComplete));
}

void RoleSayDialog::Stop()
{
    // Overrides a line that asked to stay visible, so a stopped dialog can fade out.
    m_FadeWhenDone = true;
    GetWriter()->Stop();
}

void RoleSayDialog::Clear()
{
    ClearStoryText();
    // Also cancels a DoSay that is still waiting for the writer.
    StopAllRoutines();
}

void RoleSayDialog::ClearStoryText()
{
    m_StoryTextAdapter.SetText("");
}

void RoleSayDialog::OnLateUpdate()
{
    UpdateAlpha();
    // Uses the cached writer, so a dialog that has not spoken yet does not create one just to be
    // polled.
    if (m_ContinueGo)
        m_ContinueGo->SetActive(m_Writer && m_Writer->IsWaitingForInput());
}

void RoleSayDialog::UpdateAlpha()
{
    m_Fading.Step(m_Writer && m_Writer->IsWriting(), m_FadeWhenDone, m_FadeDuration, *GetCanvasGroup());
}

} // namespace Orvane
