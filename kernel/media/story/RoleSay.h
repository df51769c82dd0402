#pragma once

#include "engine/animation/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/story/Flowchart.h"
#include "kernel/media/story/RoleCharacter.h"
#include "kernel/media/story/RoleSayDialog.h"

namespace Orvane
{

/// A line of the story: the text of a language key, said by a character in a say dialog. The command goes
/// on when the line has been written and, when asked, acknowledged.
class RoleSay final : public Engine::Command
{
public:
    bool ExtendPrevious() const { return m_ExtendPrevious; }
    int PortraitFace() const { return m_PortraitFace; }
    Engine::Ref<RoleCharacter> Character() const { return m_Character; }
    Engine::Ref<Engine::SkeletonData> SkeletonData() const { return m_SkeletonData; }
    void SetSkeletonData(Engine::Ref<Engine::SkeletonData> data) { m_SkeletonData = data; }

    /// The text of the story key; empty for an empty key.
    std::string GetDisplayText() const;

    std::string GetSummary() const override;
    Engine::Color GetButtonColor() const override;

    const std::string& GetStandardText() const { return m_StoryKey; }
    void SetStandardText(std::string key) { m_StoryKey = std::move(key); }
    const std::string& GetDescription() const { return m_Description; }
    std::string GetStringId() const;

private:
    void OnEnter() override;
    void OnReset() override { m_ExecutionCount = 0; }
    void OnStopExecuting() override;

    bool m_StartTask = false;
    bool m_FadeWhenDone = true;
    bool m_WaitForClick = true;
    bool m_WaitForVoice = false;
    bool m_StopVoiceover = true;
    bool m_ShowAlways = true;
    bool m_ExtendPrevious = false;
    int m_ShowCount = 1;
    int m_ExecutionCount = 0;
    int m_PortraitFace = 0;
    Engine::Ref<RoleCharacter> m_Character;
    Engine::Ref<RoleSayDialog> m_SayDialog;
    Engine::Ref<Engine::Sprite> m_Picture;
    Engine::Ref<Engine::SkeletonData> m_SkeletonData;
    Engine::Ref<Engine::AudioClip> m_VoiceoverClip;
    std::string m_StoryKey;
    std::string m_Description;
    std::string m_SkeletonAnimName;

    ORVANE_TYPE(RoleSay, Engine::Command, m_StartTask, m_FadeWhenDone, m_WaitForClick, m_WaitForVoice,
                m_StopVoiceover, m_ShowAlways, m_ExtendPrevious, m_ShowCount, m_PortraitFace, m_Character,
                m_SayDialog, m_Picture, m_SkeletonData, m_VoiceoverClip, m_StoryKey, m_Description,
                m_SkeletonAnimName)
};

} // namespace Orvane
