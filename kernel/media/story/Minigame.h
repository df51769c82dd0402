#pragma once

#include "engine/story/Flowchart.h"
#include "engine/ui/Canvas.h"
#include "kernel/media/story/StoryFading.h"

namespace Orvane
{

/// A minigame of the story, a panel that fades in while it is played and whose own content reports the end
/// with `GameComplete`.
class Minigame final : public Engine::Component
{
public:
    static Engine::Ref<Minigame> GetMinigame() { return ActiveMinigame(); }
    static Engine::Ref<Minigame> ActiveMinigame();
    static void SetActiveMinigame(Engine::Ref<Minigame> minigame);

    bool FadeWhenDone() const { return m_FadeWhenDone; }
    bool IsPlaying() const { return m_IsPlaying; }
    float Alpha() const { return m_CanvasGroup ? m_CanvasGroup->Alpha() : 0.0f; }

    void Play(bool fadeWhenDone, Engine::Action<> onComplete);
    /// Destroys the minigame, and then calls what `Play` was given.
    void GameComplete();
    void Stop() { m_FadeWhenDone = true; }
    void Clear() { StopAllRoutines(); }
    void SetActive(bool state);

private:
    void OnStart() override;
    void OnLateUpdate() override;
    Engine::Ref<Engine::CanvasGroup> GetCanvasGroup();

    bool m_FadeWhenDone = true;
    bool m_IsPlaying = false;
    float m_FadeDuration = 0.25f;
    StoryFading m_Fading;
    Engine::Action<> m_OnComplete;
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;

    ORVANE_TYPE(Minigame, Engine::Component, m_FadeWhenDone, m_FadeDuration)
    ORVANE_METHODS(GameComplete)
};

/// Opens a minigame and goes on when it is complete.
class PlayMinigame final : public Engine::Command
{
public:
    std::string GetSummary() const override;
    Engine::Color GetButtonColor() const override;

private:
    void OnEnter() override;
    void OnStopExecuting() override;

    bool m_FadeWhenDone = true;
    /// A template with a `Minigame`.
    Engine::Ref<Engine::SceneObject> m_Minigame;

    ORVANE_TYPE(PlayMinigame, Engine::Command, m_FadeWhenDone, m_Minigame)
};

} // namespace Orvane
