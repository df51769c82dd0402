#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "kernel/core/time/TimeGates.h"

// The parts of loading screens.

namespace Orvane
{

class IProgressIndicator
{
public:
    virtual ~IProgressIndicator() = default;

    virtual void ProgressInform(float current) = 0;
    virtual void ProgressHide() = 0;
};

/// Base of what shows the bar of `ProgressAssistant`. The one that was created last does.
class ProgressIndicator : public Engine::Component, public IProgressIndicator
{
public:
    void Show();
    void Hide();
    void ProgressHide() override { Hide(); }

protected:
    // A subclass that overrides one of these calls it too.
    void OnCreate() override;
    void OnDestroy() override;

    /// What is shown and hidden: its own object unless it is set.
    Engine::Ref<Engine::SceneObject> m_Node;

    ORVANE_TYPE(ProgressIndicator, Engine::Component, m_Node)
};

/// Shows the bar on a slider.
class LoadingProgress final : public ProgressIndicator
{
public:
    void ProgressInform(float current) override;

private:
    void OnStart() override;

    Engine::Ref<Engine::Slider> m_Slider;

    ORVANE_TYPE(LoadingProgress, ProgressIndicator, m_Slider)
};

/// Shows the bar as a filled image and a percentage.
class UIInitialProgressLoader final : public ProgressIndicator
{
public:
    void ProgressInform(float current) override;

private:
    void OnStart() override { ProgressReset(); }
    void ProgressReset() { Draw(0.0f); }
    void Draw(float fraction);

    Engine::Ref<Engine::Image> m_Slider;
    Engine::Ref<Engine::TextLabel> m_Text;

    ORVANE_TYPE(UIInitialProgressLoader, ProgressIndicator, m_Slider, m_Text)
};

/// Fills an indicator at a fixed speed. Once it is full, it hides that and calls the finish action in every
/// frame until it is reset or removed.
class UIAutoProgressLoader final : public Engine::Component
{
public:
    void Reset() { m_Progress = 0.0f; }
    void SetIndicator(Engine::Ref<IProgressIndicator> indicator) { m_Indicator = indicator; }
    void SetFinish(Engine::Action<> finish) { m_Finish = std::move(finish); }

private:
    void OnUpdate() override;

    /// Bars a second.
    float m_Speed = 0.3f;
    float m_Progress = 0.0f;
    Engine::Ref<IProgressIndicator> m_Indicator;
    Engine::Action<> m_Finish;

    ORVANE_TYPE(UIAutoProgressLoader, Engine::Component, m_Speed)
};

/// Writes a slider's value as a percentage.
class ProgressBarPercent final : public Engine::Component
{
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Ref<Engine::TextLabel> m_PercentText;
    Engine::Ref<Engine::Slider> m_Slider;

    ORVANE_TYPE(ProgressBarPercent, Engine::Component, m_PercentText, m_Slider)
};

/// Shows the raw progress of a scene's load on a slider.
class SceneProgress final : public Engine::Component
{
public:
    void ShowProgress(float progress);

private:
    void OnCreate() override;

    Engine::Ref<Engine::Slider> m_Slider;

    ORVANE_TYPE(SceneProgress, Engine::Component, m_Slider)
};

/// Shows one text after another, drawn by weight from a row of `InfoPromptsSOConfig`.
class ProgressPrompt final : public Engine::Component
{
    void OnCreate() override { m_Regulator = TimeRegulator(true, m_Period); }
    void OnUpdate() override;
    void ShowText(const std::string& text);

    int m_ID = -1;
    /// In real seconds.
    float m_Period = 5.0f;
    Engine::Ref<Engine::TextLabel> m_Text;
    Engine::Ref<Engine::RichTextLabel> m_RichText;
    TimeRegulator m_Regulator;

    ORVANE_TYPE(ProgressPrompt, Engine::Component, m_ID, m_Period, m_Text, m_RichText)
};

/// Shows the bar of `ProgressManager`, creeping up to its target, before one of several backgrounds.
class UIProgressLoader final : public Engine::Component
{
public:
    /// The one that was created last.
    static Engine::Ref<UIProgressLoader> Instance();

    /// The creep of one frame. One that is not positive is ignored.
    static void ChangeStep(float step);

    /// These show the instance from 0, and hide it.
    static void On();
    static void Off();

    void Show() { Owner().SetActive(true); }
    void Hide() { Owner().SetActive(false); }
    void HideBackgrounds();

    /// An id without a background changes nothing.
    void ChooseBackground(int id);

    /// Draws the shown value.
    void CurrentProgress();

    /// These set the target. A total below 1 ends the progress.
    void UpdateProgress(float progress) { m_RealProgress = Engine::Clamp01(progress); }
    void UpdateProgress(int current, int total);

    void ResetProgress() { JumpTo(0.0f); }
    void EndProgress() { JumpTo(1.0f); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void JumpTo(float progress);

    bool m_StartHide = true;
    float m_Current = 0.0f;
    float m_RealProgress = 0.0f;
    Engine::Ref<Engine::Slider> m_Slider;
    Engine::Ref<Engine::Image> m_Image;
    Engine::Ref<Engine::TextLabel> m_Text;
    std::vector<Engine::Ref<Engine::SceneObject>> m_Backgrounds;

    ORVANE_TYPE(UIProgressLoader, Engine::Component, m_StartHide, m_Slider, m_Image, m_Text, m_Backgrounds)
};

} // namespace Orvane
