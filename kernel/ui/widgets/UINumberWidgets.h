#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// Base of the numbers that roll towards a new value over their roll time.
class UIRollingNumber : public Engine::Component
{
public:
    void SetImage(const std::string& name);
    /// Only a time above 0 is taken.
    void SetTime(float time);
    void SetNumber(int number);
    void ResetNumber() { SetNumber(0); }
    /// Rolls to a number of 0 or more, from the next frame on.
    void ScrollingNumber(int number);

    int Current() const { return m_Current; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    virtual void Refresh();

    int m_Current = 0;
    int m_Real = 0;
    float m_Cumulative = 0.0f;
    float m_Time = 1.0f;
    Engine::Ref<Engine::Image> m_Image;
    Engine::Ref<Engine::TextLabel> m_Text;

    ORVANE_TYPE(UIRollingNumber, Engine::Component, m_Time, m_Image, m_Text)
};

/// A rolling number; its image and text are those of its own object unless the template names others.
class UINumberScroller final : public UIRollingNumber
{
private:
    void OnCreate() override;
    void OnDestroy() override;

    ORVANE_TYPE(UINumberScroller, UIRollingNumber)
};

/// A rolling number with a fill bar against a limit.
class UINumberScrollBar final : public UIRollingNumber
{
public:
    /// Only a limit above 0 is taken.
    void SetLimit(int limit);

private:
    void Refresh() override;

    int m_Limit = 1;
    Engine::Ref<Engine::Image> m_Slider;

    ORVANE_TYPE(UINumberScrollBar, UIRollingNumber, m_Limit, m_Slider)
};

/// A plain number and an icon.
class UINumberAssistor final : public Engine::Component
{
public:
    void SetImage(const std::string& name);
    void RefreshNumber(int number);

private:
    void OnCreate() override;
    void OnDestroy() override;

    Engine::Ref<Engine::Image> m_Image;
    Engine::Ref<Engine::TextLabel> m_Text;

    ORVANE_TYPE(UINumberAssistor, Engine::Component, m_Image, m_Text)
};

/// One item with a name, a progress fill, the current amount and an optional button. It follows
/// "UIEvent.ImageProgress" for its id. Its nodes are the name, the fill, the amount and the button.
class UIImageProgressAssistor final : public UIViewBase
{
public:
    struct UIData : IUIData
    {
        int id = 0;
        std::uint64_t current = 0;
        std::uint64_t total = 0;
        std::string name;
        Engine::Action<int> click;

        int ID() const override { return id; }
    };

    void RefreshUI() override {}

private:
    void OnCreate() override;
    void OnDestroy() override;
    void InitUI(const IUIData* uiData) override;
    void OnProgress(int id, std::uint64_t current, std::uint64_t total);
    void OnButtonClickEvent();
    void ShowProgress(std::string_view label, std::uint64_t current, std::uint64_t total);

    Engine::Ref<Engine::TextLabel> m_TextName;
    Engine::Ref<Engine::Image> m_ImageProgress;
    Engine::Ref<Engine::TextLabel> m_TextCurrent;
    Engine::Ref<Engine::Button> m_ButtonClick;
    Engine::Action<int> m_ClickCallback;

    ORVANE_TYPE(UIImageProgressAssistor, UIViewBase)
};

/// A cool-down: a fill of the elapsed share, the remaining seconds, and events on progress and at the end.
/// Times are on the real-time clock since start-up.
class UICDAssistor final : public Engine::Component
{
public:
    Engine::Event<> onEnded;
    Engine::Event<float> onProgress;

    /// A time of 0 or less gives 0.01 s.
    void SetTime(float time);
    void On(float beginTime);
    void Off();

    bool IsRunning() const { return m_Enabled; }

private:
    static constexpr float mc_ShortestTime = 0.01f;

    void OnUpdate() override;

    bool m_Control = false;
    float m_CDTime = 1.0f;
    Engine::Ref<Engine::Image> m_Image;
    Engine::Ref<Engine::TextLabel> m_Text;
    /// Running; a new one runs with begin and end 0, so it ends in its first frame unless started.
    bool m_Enabled = true;
    float m_BeginTime = 0.0f;
    float m_EndTime = 0.0f;

    ORVANE_TYPE(UICDAssistor, Engine::Component, m_Control, m_CDTime, m_Image, m_Text)
};

} // namespace Orvane
