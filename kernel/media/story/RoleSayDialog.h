#pragma once

#include "engine/animation/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/story/Flowchart.h"
#include "engine/story/Writer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "kernel/media/story/StoryFading.h"

namespace Orvane
{

class RoleCharacter;

/// The say dialog of the story: the speaker's name and portrait, an optional picture, and the line, which its
/// writer types and, when asked, waits for the reader to acknowledge. It fades in while a line is written
/// and out, unless told otherwise, a moment after. "StoryEvent.SkipSayDialog" ends the line.
class RoleSayDialog final : public Engine::Component
{
public:
    /// The dialog that the next line uses: the one chosen, else the first live one, else a new copy of
    /// "UI/UIRoleSayDialog" from the built-in resources, inactive; null when there is none.
    static Engine::Ref<RoleSayDialog> GetSayDialog();
    static Engine::Ref<RoleSayDialog> ActiveSayDialog();
    static void SetActiveSayDialog(Engine::Ref<RoleSayDialog> dialog);
    static Engine::Ref<RoleCharacter> SpeakingCharacter();
    static const std::vector<Engine::Ref<RoleSayDialog>>& ActiveSayDialogs();

    /// Puts every portrait that is moving back at its place at once, lit or dimmed as its state says.
    static void StopPortraitTweens();

    void SetActive(bool state);
    void SetCharacter(Engine::Ref<RoleCharacter> character);
    void SetCharacterSkeleton(Engine::Ref<Engine::SkeletonData> skeleton, const std::string& animName);
    void SetCharacterName(const std::string& name, const Engine::Color& color);
    void SetPicture(Engine::Ref<Engine::Sprite> picture);

    /// Writes the line (`DoSay`), which ends through `onComplete`.
    void Say(std::string text, bool clearPrevious, bool startTask, bool waitForInput, bool fadeWhenDone,
             bool stopVoiceover, bool waitForVO, Engine::Ref<Engine::AudioClip> voiceoverClip,
             Engine::Action<> onComplete);
    Engine::Routine DoSay(std::string text, bool clearPrevious, bool startTask, bool waitForInput,
                          bool fadeWhenDone, bool stopVoiceover, bool waitForVO,
                          Engine::Ref<Engine::AudioClip> voiceoverClip, Engine::Action<> onComplete);

    /// Ends the line and lets the dialog fade when it is done.
    void Stop();
    void Clear();
    void ClearStoryText();

    std::string NameText() const { return m_NameTextAdapter.Text(); }
    void SetNameText(std::string text) { m_NameTextAdapter.SetText(std::move(text)); }
    std::string StoryText() const { return m_StoryTextAdapter.Text(); }
    void SetStoryText(std::string text) { m_StoryTextAdapter.SetText(std::move(text)); }
    Engine::Ref<Engine::UiRect> StoryTextRectTrans() const;
    Engine::Ref<Engine::SkeletonGraphic> CharacterSkeleton() const { return m_CharacterSkeleton; }
    bool FadeWhenDone() const { return m_FadeWhenDone; }
    void SetFadeWhenDone(bool fade) { m_FadeWhenDone = fade; }

    Engine::Ref<Engine::Writer> GetWriter();
    float Alpha() const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    Engine::Ref<Engine::CanvasGroup> GetCanvasGroup();
    Engine::Ref<Engine::WriterAudio> GetWriterAudio();
    void UpdateAlpha();

    bool m_FadeWhenDone = true;
    /// Read and written only through the type declaration below.
    [[maybe_unused]] bool m_FastInSkipping = false;
    bool m_CloseOtherDialogs = false;
    StoryFading m_Fading;
    float m_StartStoryTextWidth = 0.0f;
    float m_StartStoryTextInset = 0.0f;
    float m_FadeDuration = 0.25f;

    Engine::Ref<Engine::Image> m_Picture;
    Engine::Ref<Engine::SceneObject> m_ContinueGo;
    Engine::Ref<Engine::SceneObject> m_TaskGo;
    Engine::Ref<Engine::Canvas> m_DialogCanvas;
    Engine::Ref<Engine::TextLabel> m_NameText;
    Engine::Ref<Engine::TextLabel> m_StoryText;
    Engine::Ref<Engine::SkeletonGraphic> m_CharacterSkeleton;

    Engine::TextAdapter m_NameTextAdapter;
    Engine::TextAdapter m_StoryTextAdapter;
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::Writer> m_Writer;
    Engine::Ref<Engine::WriterAudio> m_WriterAudio;
    Engine::Ref<Engine::SkeletonData> m_CurrentCharacterSkeleton;
    Engine::StringSubstituter m_StringSubstituter{5};

    ORVANE_TYPE(RoleSayDialog, Engine::Component, m_FadeWhenDone, m_FastInSkipping, m_CloseOtherDialogs,
                m_StartStoryTextWidth, m_StartStoryTextInset, m_FadeDuration, m_Picture, m_ContinueGo,
                m_TaskGo, m_DialogCanvas, m_NameText, m_StoryText, m_CharacterSkeleton)
};

} // namespace Orvane
