/*
 * Brings the program up in stages from the first scene, ticks its shared services and takes them
 * down again. `OnCreate` runs `Initialize`, which starts the services; the bundle check, the
 * address system, `PostInitialize` and `GameInitialize` follow, each called by the stage before it
 * or as the callback of a routine. Local mode skips the bundle download and ends at the
 * `GameInitializer`; otherwise the chain ends at the `AddressUpgrader` or at a failure panel.
 * `m_Initialize` gates both the frame ticks and the shutdown, while the static hold flag decides
 * whether a quit counts as a failed start.
 */
#include "kernel/boot/Driver.h"

#include "engine/render/Screen.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Clock.h"
#include "engine/base/Console.h"
#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/boot/GameInitializer.h"
#include "kernel/boot/agreement/Agreement.h"
#include "kernel/boot/scenes/SceneAddressLoader.h"
#include "kernel/boot/scenes/SceneLoadManager.h"
#include "kernel/boot/upgrade/AddressUpgrader.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/config/ChannelConfig.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonExtension.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/events/callbacks/CallbackDispatcher.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/net/NetworkInitializer.h"
#include "kernel/services/PermissionManager.h"
#include "kernel/services/device/JavaBridge.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/input/InputManager.h"
#include "kernel/ui/prompts/UIAssistant.h"
#include "kernel/ui/prompts/UILocalMessages.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char mc_DriverObject[] = "~Driver";
constexpr char mc_PermissionObject[] = "PermissionManager";

constexpr int mc_FailureMessage = 203;
constexpr int mc_FailureTitle = 201;
constexpr int mc_ShowAllLogParameter = 0;
/// What the program ends with when its start could not finish.
constexpr int mc_FailedStartStatus = EXIT_FAILURE;

// Returned by reference, so that `OnCreate` writes the very slot that `Instance` reads.
Ref<Driver>& InstanceSlot()
{
    static Ref<Driver> instance;
    return instance;
}

/// A dialog that tells of a failure holds the start.
bool& StartHeld()
{
    // `StartServices` clears it, `HoldStart` sets it and `StopServices` reads it to choose how the
    // run ends.
    static bool held = false;
    return held;
}

} // namespace

void Initializer::OnCreate()
{
    LogManager::FormatInfo("登录性能：Initializer, frame={0}, time={1}", FrameTime::Count(),
                           Clock::Seconds());
    if (Driver::Instance())
    {
        // The whole object goes, not just this component, and the return keeps a second `Driver`
        // from being added, whose `OnCreate` would take over the instance slot.
        DestroyNow(Ref<Object>(&Owner()));
        return;
    }
    Owner().AddComponent<Driver>();
    // Only this component is removed; the object stays, since the driver now lives on it.
    DestroyNow(Ref<Object>(this));
}

Ref<Driver> Driver::Instance()
{
    return InstanceSlot();
}

void Driver::OnCreate()
{
    KeepScreen(PORTRAIT);
    KeepDriverObject(Owner());
    // Filled before `Initialize`, so that code run by the start-up already gets this driver from
    // `Instance()`.
    InstanceSlot() = Ref<Driver>(this);
    FindAgreement();
    Initialize();
}

void Driver::Initialize()
{
    LogManager::Info(fmt::format("-----Game Initialize( {} )-----", Clock::Seconds()));
    if (m_Initialize)
        return;
    // Set before the services start, so that a call made from within them returns as well.
    m_Initialize = true;
    StartServices(*this);
    // Has to come after the settings are initialized and before the first question about local
    // mode: it may switch that mode on, and the listener below, `CheckBundles` and
    // `GameInitialize` all branch on it.
    StayLocalWithoutUpdateServer();
    if (!SystemSwitch::LocalMode())
        EventDispatcher::AddEventListener(Events::SystemEvent::RefreshSysParams,
                                          Action<>(this, &Driver::SystemParams));
    // The rest of the start hangs on this routine's callback, so `Initialize` returns before the
    // bundles are checked.
    StartRoutine(IndexStreamingAssets(Action<>(this, &Driver::CheckBundles)));
}

void Driver::StartServices(Component& driver)
{
    // The flag is static and outlives a driver, so a new start has to clear what an earlier one
    // left.
    StartHeld() = false;
    // The interface cannot go on without its root: a download of it that failed is offered again.
    UILayerManager::SetRootFailure(&ContentUpgrader::OfferRetry);
    // So can it not without a bundle that the server refuses, unless the catalog calls that one optional.
    AddressManager::SetRefusalDialog(&ContentUpgrader::OfferRetry);
    driver.Owner().AddComponent<DriverAssistant>();
    FileUtils::CreateDirectory(SystemConfig::CacheFolder());
    if (const int removed = Files::RemoveStaleTemporaries(Device::HomeFolder()); removed > 0)
        LogManager::Info(fmt::format("Driver removed {} temporary files of unfinished writes", removed));
    SystemConfig::Initialize();
    SystemSwitch::Log();
    SystemConfig::Log();
    InitDriver();

    const LogHideMode hideMode = SystemSwitch::GetLogHideMode();
    // Logged before `HideLog` applies the mode, so that the new mode cannot swallow the line that
    // names it.
    LogManager::Info(fmt::format("-----Driver Initialize( channel={} logHide={} )-----",
                                 ChannelConfig::GetCurrentChannel(), LogManager::ConvertHideMode(hideMode)));
    LogManager::HideLog(hideMode);

    EventDispatcher::Initialize();
    CallbackDispatcher::Initialize();
    JsonExtension::Initialize();
    // After a delay of 1.0 the tick repeats every 0.02, which makes 50 ticks per 1.0.
    // `StopServices` cancels it by naming the same function, so both places must change together.
    driver.CallRepeating(mc_FrameTickDelay, mc_FrameTickInterval, Action<>(&Driver::FrameTimerTick));
    InitPermission();
}

void Driver::StayLocalWithoutUpdateServer()
{
    // A server needs both conditions: one that is configured but has an empty control address
    // still falls through to local mode.
    if (SystemSwitch::LocalMode() ||
        (UpgradeUrlManager::IsConfigured() && !UpgradeConfigUtils::GetControlUpgradeUrl().empty()))
        return;
    constexpr std::string_view message =
        "No update server is configured: this start uses the shipped content only";
    LogManager::Warning(std::string(message));
    // The terminal hears of it once, also where the hide mode keeps the log off it.
    if (!Console::IsEnabled())
        Console::Notice(message);
    SystemSwitch::SetLocalModeOfThisRun(true);
}

void Driver::StopServices(Component& driver)
{
    // Routines and the repeating tick stop first, so that neither calls into the timers and
    // dispatchers that are shut down below.
    driver.StopAllRoutines();
    driver.CancelCall(Action<>(&Driver::FrameTimerTick));
    TimerManager::Clear();
    NetworkInitializer::Exit();
    EventDispatcher::Exit();
    CallbackDispatcher::Exit();
    UIAssistant::Exit();
    // Empty handlers replace the retry dialogs, so that a failure during the shutdown no longer
    // opens one.
    UILayerManager::SetRootFailure({});
    AddressManager::SetRefusalDialog({});
    DataSOManager::SetLoadFailure({});
    ContentUpgrader::ClearRetries();
    SystemConfig::Exit();
    // A held start takes the failure path: the switches are discarded instead of exited, and the
    // exit status becomes `EXIT_FAILURE`. A quit after the hold was let go takes the other branch.
    if (StartHeld())
    {
        LogManager::Info("The start ended on a dialog of its failure");
        SystemSwitch::Discard();
        MainLoop::SetExitStatus(mc_FailedStartStatus);
    }
    else
        SystemSwitch::Exit();
    ApplicationPackManager::Exit();
    DataSOManager::Exit();
}

void Driver::AgreementInitialize()
{
    FindAgreement();
    Initialize();
}

bool Driver::FindAgreement()
{
    if (const Ref<SceneObject> agreement = SceneObject::Find(AgreementInitializer::mc_ObjectName))
        if (const Ref<AgreementWebView> page = agreement->GetComponent<AgreementWebView>())
            page->Hide();
    return false;
}

void Driver::KeepScreen(bool portrait)
{
    Screen::SetNeverSleeps(true);
    // Automatic rotation leaves the choice to the four permissions below; `KeepScreen(false)`, for
    // example, leaves `LandscapeLeft` and `LandscapeRight`.
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    Screen::SetAutorotationAllowed(ScreenOrientation::Portrait, portrait);
    Screen::SetAutorotationAllowed(ScreenOrientation::PortraitUpsideDown, portrait);
    Screen::SetAutorotationAllowed(ScreenOrientation::LandscapeLeft, !portrait);
    Screen::SetAutorotationAllowed(ScreenOrientation::LandscapeRight, !portrait);
}

void Driver::KeepDriverObject(SceneObject& object)
{
    SceneManager::KeepAcrossScenes(object);
}

void Driver::InitDriver()
{
    // A separate object beside the driver's own, which therefore has to be kept across scene loads
    // by itself.
    const Ref<SceneObject> driver = SceneObject::Create(mc_DriverObject);
    NetworkInitializer::Initialize(driver);
    driver->AddComponent<SceneAddressLoader>();
    KeepDriverObject(*driver);
}

void Driver::InitPermission()
{
    const Ref<SceneObject> permission = SceneObject::Create(mc_PermissionObject);
    permission->AddComponent<PermissionManager>();
    KeepDriverObject(*permission);
}

void Driver::InitBridge()
{
    const Ref<SceneObject> bridge = SceneObject::Create(JavaBridge::mc_ObjectName);
    bridge->AddComponent<JavaBridge>();
    KeepDriverObject(*bridge);
}

Routine Driver::IndexStreamingAssets(Action<> indexed)
{
    // The desktop reader answers from the folder itself, so its index is ready in the next frame.
    co_await NextFrame();
    indexed();
}

void Driver::CheckBundles()
{
    if (SystemSwitch::LocalMode())
    {
        InitAddressSystem(false);
        return;
    }
    // The bool that `FirstBundles` reports becomes the `warmup` argument of `InitAddressSystem`;
    // local mode above passes false directly.
    StartRoutine(UpgradeUtils::FirstBundles(Action<bool>(this, &Driver::InitAddressSystem)));
}

// Reaches `PostInitialize` by one of two ways: within this call when `warmup` is false, or from
// the routine's callback once the cache has been warmed. The address manager is initialized before
// either.
void Driver::InitAddressSystem(bool warmup)
{
    AddressManager::Initialize();
    if (!warmup)
    {
        PostInitialize();
        return;
    }
    StartRoutine(UpgradeUtils::WarmupCache(Action<>(this, &Driver::PostInitialize)));
}

void Driver::PostInitialize()
{
    UIAssistant::Initialize();
    SceneLoadManager::Initialize();
    UpgradeUrlManager::Initialize();
    CameraManager::Initialize();
    ApplicationPackManager::Initialize(Ref<SceneObject>(&Owner()));
    InitBridge();
    // An object that already carries a listener keeps it instead of getting a second one.
    Owner().GetOrAddComponent<AudioListener>();
    GameInitialize();
}

void Driver::GameInitialize()
{
    // Outside local mode the local server info and version files are not read here; the routine
    // decides one frame later how the start goes on.
    if (!SystemSwitch::LocalMode())
    {
        StartRoutine(UpgradeDelay());
        return;
    }
    UpgradeConfigUtils::CacheServerInfoFile();
    UpgradeConfigUtils::LoadServerInfoFile();
    UpgradeConfigUtils::LoadClientVersionFile();
    Owner().AddComponent<GameInitializer>();
}

Routine Driver::UpgradeDelay()
{
    co_await NextFrame();
    if (Device::GetReachability() != Reachability::NotReachable)
        Owner().AddComponent<AddressUpgrader>();
    else
        NotReachableNetwork(Action<>(&Driver::Exit));
}

void Driver::NotReachableNetwork(Action<> click)
{
    LogManager::Error("-----Game Not Reachable Network!-----");
    ShowFailurePanel(mc_QuitButton, std::move(click));
}

void Driver::ShowFailurePanel(int button, Action<> confirm)
{
    // `HoldStart` runs while the capture is built, thus before the panel has loaded: a quit during
    // the loading already counts as a failed start. Without a panel nothing is shown and the hold
    // remains.
    UIAssistant::ManualResourcesLoadUI<UILocalMessagePanel>([button, confirm = HoldStart(std::move(confirm))](
                                                                Ref<UILocalMessagePanel> panel) {
        if (!panel)
            return;
        panel->SetCloseCallback(Action<>(&Driver::Exit));
        panel->SetConfirmCallback(confirm);
        panel->Show(UILocalMessagePanel::ShowMode::One, mc_FailureMessage, mc_FailureTitle, {button}, true);
    });
}

// The order inside the returned action matters, because `resume` decides the outcome. With `Exit`
// as `resume`, the quit request is seen afterwards, the flag stays true and `StopServices` reports
// the failure. A `resume` that does not quit clears the flag, so a later quit ends normally.
Action<> Driver::HoldStart(Action<> resume)
{
    StartHeld() = true;
    return Action<>([resume = std::move(resume)] {
        resume();
        if (!MainLoop::IsQuitRequested())
            StartHeld() = false;
    });
}

void Driver::Exit()
{
    MainLoop::RequestQuit();
}

void Driver::Invoke(Action<> action)
{
    MainThreadInvoker::Invoke(std::move(action));
}

// An empty `parent` ends the following, since `OnLateUpdate` tests the reference before it uses
// it.
void Driver::SetPosition(Ref<Transform> parent)
{
    m_PosConstraint = parent;
}

// Runs on each `RefreshSysParams` event outside local mode. It only opens the log: a later refresh
// with the parameter off does not hide it again.
void Driver::SystemParams()
{
    if (!SystemParameter::GetParameter(mc_ShowAllLogParameter, false))
        return;
    LogManager::LevelShowAll();
    LogManager::ShowEngineLogger();
}

void Driver::RealTimerTick()
{
    TimerManager::Tick();
}

// Driven by the repeating call from `StartServices`, not by `OnUpdate`, so its pace is that call's
// interval.
void Driver::FrameTimerTick()
{
    TimerManager::FrameTick();
}

void Driver::EventTick()
{
    EventDispatcher::Tick();
    CallbackDispatcher::Tick();
}

void Driver::InputTick()
{
    InputManager::Tick();
}

void Driver::OnUpdate()
{
    if (!m_Initialize)
        return;
    // Timers come before the dispatchers, so actions handed to `Invoke` run ahead of the event
    // tick of the same frame.
    RealTimerTick();
    EventTick();
}

void Driver::OnLateUpdate()
{
    // Does not wait for `m_Initialize`, unlike the input tick. Only the position is copied;
    // rotation and scale stay the driver's own.
    if (m_PosConstraint)
        GetTransform().SetPosition(m_PosConstraint->Position());
    if (m_Initialize)
        InputTick();
}

void Driver::OnDestroy()
{
    // A driver that never initialized has no services to stop. The log and the address manager go
    // last because `StopServices` still uses both.
    if (m_Initialize)
        StopServices(*this);
    LogManager::Release();
    AddressManager::Exit();
}

} // namespace Orvane
