#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Orvane
{

/// The boot entry of the first scene: it makes its own scene object the driver's, or removes it when a driver
/// already exists because the first scene has been loaded again.
class Initializer final : public Engine::Component
{
    void OnCreate() override;

    ORVANE_TYPE(Initializer, Engine::Component)
};

/// A boot component that does nothing, kept so that scenes which carry it still load.
class ScriptInitializer final : public Engine::Component
{
public:
    static void RunMainScript() {}

    ORVANE_TYPE(ScriptInitializer, Engine::Component)
    ORVANE_METHODS(RunMainScript)
};

/// The root of the run. It lives on the first scene's "Driver" object for the whole run, starts the
/// framework's services once and in a fixed order, hands over to the content update or to the game
/// initializer, and then ticks the timers, events, callbacks and input every frame. Its destruction at quit
/// shuts the services down.
class Driver final : public Engine::Component
{
public:
    /// True allows only the two portrait orientations, false only the two landscape ones.
    static inline bool PORTRAIT = true;

    static Engine::Ref<Driver> Instance();

    /// The one-time start-up; a second call only logs its first line.
    void Initialize();
    void AgreementInitialize();
    /// Hides an open privacy-agreement page of the first scene. Always false.
    bool FindAgreement();

    /// Keeps the object alive across scene loads.
    static void KeepDriverObject(Engine::SceneObject& object);
    /// The display never sleeps, and turns only between the two portrait orientations or only between the two
    /// landscape ones.
    static void KeepScreen(bool portrait);
    static void InitDriver();
    static void InitPermission();
    static void InitBridge();
    void CheckBundles();
    void InitAddressSystem(bool warmup);
    void PostInitialize();
    void GameInitialize();
    Engine::Routine UpgradeDelay();

    /// The no-network panel: its close button quits, its confirm button runs `click`. The panel holds the
    /// start, as `HoldStart` says.
    static void NotReachableNetwork(Engine::Action<> click);
    /// Local texts of the failure panel's one button: "Quit" and "Retry".
    static constexpr int mc_QuitButton = 102;
    static constexpr int mc_RetryButton = 104;
    /// The one panel of a failure that the start cannot go on without: the network texts with the button
    /// text `button`; its close button quits and its confirm button runs `confirm`. It holds the start.
    static void ShowFailurePanel(int button, Engine::Action<> confirm);
    /// A dialog that tells of a failure holds the start from now on: a quit while it does ends the program
    /// with a failure, unless a signal asked for it, and leaves a first start the first. Gives the action for
    /// the dialog's confirm button, which runs `resume` and lets go of the start unless `resume` quit.
    static Engine::Action<> HoldStart(Engine::Action<> resume);
    /// Asks the platform to quit.
    static void Exit();
    /// From any thread: runs `action` on the main thread in the next real-time timer tick.
    static void Invoke(Engine::Action<> action);

    /// The driver object, and the audio listener on it, follow `parent`'s position from now on.
    void SetPosition(Engine::Ref<Engine::Transform> parent);

    void SystemParams();
    static void RealTimerTick();
    static void FrameTimerTick();
    static void EventTick();
    static void InputTick();
    void OtherTick() {}

    /// The start-up of the services that every driver shares, on `driver`'s object: the assistant, the
    /// folders and settings, "~Driver", log hiding, the dispatchers, the frame-time tick and
    /// "PermissionManager".
    static void StartServices(Engine::Component& driver);
    /// The shutdown of what `StartServices` started.
    static void StopServices(Engine::Component& driver);
    /// Once the content packed in the application has been indexed, `indexed` runs.
    static Engine::Routine IndexStreamingAssets(Engine::Action<> indexed);

private:
    static constexpr float mc_FrameTickDelay = 1.0f;
    static constexpr float mc_FrameTickInterval = 0.02f;

    /// With no update server to ask, the start goes on as in local mode, and says so once.
    static void StayLocalWithoutUpdateServer();

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    bool m_Initialize = false;
    Engine::Ref<Engine::Transform> m_PosConstraint;

    ORVANE_TYPE(Driver, Engine::Component)
};

} // namespace Orvane
