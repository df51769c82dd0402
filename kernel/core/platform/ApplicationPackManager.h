#pragma once

#include "engine/device/Java.h"
#include "engine/scene/SceneObject.h"

#include <optional>

namespace Orvane
{

/// Forwards to the platform's application pack, and logs its failures. Before `Initialize` nothing happens.
/// Main thread only.
class ApplicationPackManager
{
public:
    /// Chooses `AndroidPack` on a phone and `OtherPack` elsewhere. `go` receives the platform's messages.
    static void Initialize(Engine::Ref<Engine::SceneObject> go);
    static void Exit();
    static void HideLogo();
    static void InitSDK();
    static void RestartApplication(float delaySecond);

    /// An empty name or path does nothing.
    static void CallFunction(const std::string& funcName, const Engine::JavaArguments& args = {});
    static void InstallApplicationPack(const std::string& packPath);

    /// The activity that calls into the Java side pass along; absent until an `AndroidPack` has been made.
    static std::optional<Engine::JavaHandle> CurrentActivity();
    static void SetCurrentActivity(std::optional<Engine::JavaHandle> activity);
};

} // namespace Orvane
