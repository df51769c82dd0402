#pragma once

#include "engine/net/Ping.h"
#include "engine/render/ProfilerRecorder.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "kernel/Kernel.h"

#include <memory>

namespace Orvane
{

/// Shows the battery level in percent, read at an interval, and hands each reading (0 to 1) to the one
/// registered listener. The last one made is the instance.
class UIBatteryAssistor final : public Component
{
public:
    static constexpr std::string_view mc_Percent = "%";

    static Ref<UIBatteryAssistor> Instance() { return ms_Instance; }
    /// Restarts the readings of the instance; the next comes a second later.
    static void ChangeInterval(float interval);
    static void Register(Action<float> callback) { ms_Callback = std::move(callback); }

    void On();
    void Off();

private:
    static constexpr float mc_FirstDelay = 1.0f;

    void OnCreate() override;
    void OnStart() override { On(); }
    void OnDestroy() override;
    void HandleData();

    float m_Interval = 30.0f;
    Ref<TextLabel> m_Text;

    static inline Ref<UIBatteryAssistor> ms_Instance;
    static inline Action<float> ms_Callback;

    ORVANE_TYPE(UIBatteryAssistor, Component, m_Interval, m_Text)
    ORVANE_METHODS(HandleData)
};

/// Shows the round trip of an ICMP ping, repeated after a pause, and hands each time in milliseconds to the
/// one registered listener; a failed ping gives -1. The last one made is the instance.
class UIPingAssistor final : public Component
{
public:
    static constexpr std::string_view mc_Millisecond = "ms";

    static Ref<UIPingAssistor> Instance() { return ms_Instance; }
    static void ChangeInterval(float interval);
    static void ChangeIP(std::string ip);
    static void Register(Action<int> callback) { ms_Callback = std::move(callback); }

    /// Starts a ping at once, in place of any that is scheduled or under way.
    void On();
    /// Stops reading results.
    void Off() { m_Enable = false; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void SendPing();
    void HandleTime(int millisecond);

    bool m_Enable = false;
    float m_Interval = 5.0f;
    Ref<TextLabel> m_Text;
    std::string m_IP = "127.0.0.1";
    std::unique_ptr<Ping> m_Ping;

    static inline Ref<UIPingAssistor> ms_Instance;
    static inline Action<int> ms_Callback;

    ORVANE_TYPE(UIPingAssistor, Component, m_Enable, m_Interval, m_Text, m_IP)
    ORVANE_METHODS(SendPing)
};

/// Shows the client's version, and again at each "SystemEvent.RefreshVersion".
class UIClientVersion final : public Component
{
private:
    void OnStart() override;
    void OnDestroy() override;
    void Refresh();

    bool m_Refresh = false;
    Ref<TextLabel> m_Text;
    Ref<RichTextLabel> m_RichText;

    ORVANE_TYPE(UIClientVersion, Component, m_Refresh, m_Text, m_RichText)
};

/// Shows its node only while a system parameter is true; nothing in local mode.
class UISystemParameter : public Component
{
protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void Refresh();
    virtual int Key() const { return m_SystemKey; }
    /// Whether the key is one that acts.
    virtual bool Acts() const { return m_SystemKey > mc_LowestKey; }

    int m_SystemKey = -1;
    Ref<SceneObject> m_UINode;

private:
    static constexpr int mc_LowestKey = 2;

    ORVANE_TYPE(UISystemParameter, Component, m_SystemKey, m_UINode)
};

/// Shows its node only while system parameter 4, the audit switch, is true.
class UIAuditHider final : public UISystemParameter
{
public:
    static constexpr int mc_SysKey = 4;

private:
    int Key() const override { return mc_SysKey; }
    bool Acts() const override { return true; }

    ORVANE_TYPE(UIAuditHider, UISystemParameter)
};

/// Frame rate, frame time, used memory and draw calls, refreshed at an interval.
class UIProfilerDisplay final : public Component
{
public:
    const std::string& Report() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Rebuild();

    float m_Interval = 1.0f;
    Ref<TextLabel> m_Text;
    float m_Time = 0.0f;
    int m_FrameCount = 0;
    float m_FPSTime = 0.0f;
    float m_CurrentFPS = 0.0f;
    float m_FrameTime = 0.0f;
    ProfilerRecorder m_PRMemory;
    ProfilerRecorder m_PRDrawCall;

    ORVANE_TYPE(UIProfilerDisplay, Component, m_Interval, m_Text)
};

/// A connection light (green, yellow, red by ping time) and a battery gauge, fed by the ping and battery
/// widgets. A failed ping shows red.
class UISignal final : public Component
{
private:
    void OnStart() override;
    void OnDestroy() override;
    void HandleSignal(int millisecond);
    void HandleBattery(float level);
    static void Show(const Ref<SceneObject>& node);
    static void Hide(const Ref<SceneObject>& node);

    int m_GreenLimit = 100;
    int m_YellowLimit = 200;
    Ref<SceneObject> m_Green;
    Ref<SceneObject> m_Yellow;
    Ref<SceneObject> m_Red;
    Ref<Image> m_Battery;

    ORVANE_TYPE(UISignal, Component, m_GreenLimit, m_YellowLimit, m_Green, m_Yellow, m_Red, m_Battery)
    ORVANE_METHODS(HandleSignal, HandleBattery)
};

} // namespace Orvane
