#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

#include <string>

namespace Orvane
{

/// Turns speech into text through the app's Java side and hands the text to the listeners. One lives in the
/// run; a second destroys its own object.
class STTManager final : public Engine::Component
{
public:
    static constexpr char mc_ObjectName[] = "STTManager";
    static constexpr char mc_JavaClass[] = "com.brennholt.sundaleth.VoiceToTxt";
    static constexpr char mc_ResultMethod[] = "OnVoiceResult";

    /// The live one; made on an object of its own, kept across scene loads, when there is none.
    static Engine::Ref<STTManager> Instance();

    Engine::Event<std::string> OnVoiceResultReceived;

    void StartListening();
    void StopListening();

    /// The Java side's answers.
    void OnVoiceResult(const std::string& result);
    void OnVoicePartialResult(const std::string& /*text*/) {}
    void OnVoiceError(const std::string& /*info*/) {}

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool m_Audible = true;

    ORVANE_TYPE(STTManager, Engine::Component)
    ORVANE_METHODS(OnVoiceResult, OnVoicePartialResult, OnVoiceError)
};

/// The camera flashlight; this system has none, so nothing here turns one on.
class FlashlightManager
{
public:
    FlashlightManager() = delete;

    static void Init() {}
    static void TurnOn() {}
    static void TurnOff() {}
    static void Release() {}
    static bool IsOn() { return false; }
    static bool HasFlashlight() { return false; }
};

} // namespace Orvane
