#pragma once

#include "engine/net/Ping.h"
#include "engine/render/ProfilerRecorder.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <memory>

namespace Orvane
{

/// Shows the battery level in percent, read at an interval, and hands each reading (0 to 1) to the one
/// registered listener. The last one made is the instance.
class UIBatteryAssistor final : public Engine::Component
{
public:
    static constexpr std::string_view mc_Percent = "%";

    static Engine::Ref<UIBatteryAssistor> Instance() { return ms_Instance; }
    /// Restarts the readings of the instance; the next comes a second later.
    static void ChangeInterval(float interval);
    static void Register(Engine::Action<float> callback) { ms_Callback = std::move(callback); }

    void On();
    void Off();

private:
    static constexpr float mc_FirstDelay = 1.0f;

    void OnCreate() override;
    void OnStart() override { On(); }
    void OnDestroy() override;
    void HandleData();

    float m_Interval = 30.0f;
    Engine::Ref<Engine::TextLabel> m_Text;

    static inline Engine::Ref<UIBatteryAssistor> ms_Instance;
    static inline Engine::Action<float> ms_Callback;

    ORVANE_TYPE(UIBatteryAssistor, Engine::Component, m_Interval, m_Text)
    ORVANE_METHODS(HandleData)
};

/// Shows the round trip of an ICMP ping, repeated after a pause, and hands each time in milliseconds to the
/// one registered listener; a failed ping gives -1. The last one made is the instance.
class UIPingAssistor final : public Engine::Component
{
public:
    static constexpr std::string_view mc_Millisecond = "ms";

    static Engine::Ref<UIPingAssistor> Instance() { return ms_Instance; }
    static void ChangeInterval(float interval);
    static void ChangeIP(std::string ip);
    static void Register(Engine::Action<int> callback) { ms_Callback = std::move(callback); }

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
    Engine::Ref<Engine::TextLabel> m_Text;
    std::string m_IP = "127.0.0.1";
    std::unique_ptr<Engine::Ping> m_Ping;

    static inline Engine::Ref<UIPingAssistor> ms_Instance;
    static inline Engine::Action<int> ms_Callback;

    ORVANE_TYPE(UIPingAssistor, Engine::Component, m_Enable, m_Interval, m_Text, m_IP)
    ORVANE_METHODS(SendPing)
};

/// Shows the client's version, and again at each "SystemEvent.RefreshVersion".
class UIClientVersion final : public Engine::Component
{
private:
    void OnStart() override;
    void OnDestroy() override;
    void Refresh();

    bool m_Refresh = false;
    Engine::Ref<Engine::TextLabel> m_Text;
    Engine::Ref<Engine::RichTextLabel> m_RichText;

    ORVANE_TYPE(UIClientVersion, Engine::Component, m_Refresh, m_Text, m_RichText)
};

/// Shows its node only while a system parameter is true; nothing in local mode.
class UISystemParameter : public Engine::Component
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
    Engine::Ref<Engine::SceneObject> m_UINode;

private:
    static constexpr int mc_LowestKey = 2;

    ORVANE_TYPE(UISystemParameter, Engine::Component, m_SystemKey, m_UINode)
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
class UIProfilerDisplay final : public Engine::Component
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
    Engine::Ref<Engine::TextLabel> m_Text;
    float m_Time = 0.0f;
    int m_FrameCount = 0;
    float m_FPSTime = 0.0f;
    float m_CurrentFPS = 0.0f;
    float m_FrameTime = 0.0f;
    Engine::ProfilerRecorder m_PRMemory;
    Engine::ProfilerRecorder m_PRDrawCall;

    ORVANE_TYPE(UIProfilerDisplay, Engine::Component, m_Interval, m_Text)
};

/// A connection light (green, yellow, red by ping time) and a battery gauge, fed by the ping and battery
/// widgets. A failed ping shows red.
class UISignal final : public Engine::Component
{
private:
    void OnStart() override;
    void OnDestroy() override;
    void HandleSignal(int millisecond);
    void HandleBattery(float level);
    static void Show(const Engine::Ref<Engine::SceneObject>& node);
    static void Hide(const Engine::Ref<Engine::SceneObject>& node);

    int m_GreenLimit = 100;
    int m_YellowLimit = 200;
    Engine::Ref<Engine::SceneObject> m_Green;
    Engine::Ref<Engine::SceneObject> m_Yellow;
    Engine::Ref<Engine::SceneObject> m_Red;
    Engine::Ref<Engine::Image> m_Battery;

    ORVANE_TYPE(UISignal, Engine::Component, m_GreenLimit, m_YellowLimit, m_Green, m_Yellow, m_Red, m_Battery)
    ORVANE_METHODS(HandleSignal, HandleBattery)
};

} // namespace Orvane
