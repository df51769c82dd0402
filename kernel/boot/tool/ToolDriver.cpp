/*
 * Starts the tool application in place of the game. ToolInitializer puts one ToolDriver on its
 * object; the driver starts the shared services, indexes the streaming assets and then opens the
 * core database. A stored resource URL leads through ToolUpgrader, which updates the content
 * first; without one, ToolPreparer is added directly. Both ways meet in ToolPreparer, which waits
 * for the address system, runs the start-up steps and finally sets the resolution and frame rate.
 * From Initialize on, the driver also ticks the timer, events and input.
 */
#include "kernel/boot/tool/ToolDriver.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Clock.h"
#include "engine/base/Device.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/Driver.h"
#include "kernel/boot/GameInitializer.h"
#include "kernel/boot/UpgradeModuleUtils.h"
#include "kernel/boot/scenes/SceneLoadManager.h"
#include "kernel/boot/upgrade/UpgradeAddressManager.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/local/ToolDatabase.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/net/NetProtocolManager.h"
#include "kernel/services/device/JavaBridge.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct ToolState
{
    Ref<ToolDriver> instance;
    const Type* manager = nullptr;
};

ToolState& State()
{
    static ToolState state;
    return state;
}

/// The steps from progress 15 on, one a frame. The game's payment and music steps are not among them, nor its
/// core database step: `ToolDriver::InitTool` opens that database.
std::vector<StartupStep> Steps(ToolPreparer& preparer)
{
    // The last step points at the preparer, so the preparer has to outlive the run; its own
    // routine runs the list, and its OnDestroy stops that routine.
    return {
        {"perch core data", 15, [] { StartupSteps::PerchCoreData(false); }},
        {"first switch", 20, &StartupSteps::ReadFirstSwitch},
        {"java bridge", 25, &JavaBridge::Initialize},
        {"perch mesh data", 30, &StartupSteps::PerchMeshData},
        {"set initializer", 35, &SetInitializer::Initialize},
        {"network", 40, &NetProtocolManager::Initialize},
        {.what = "tool manager",
         .progress = 50,
         .work = {&preparer, &ToolPreparer::InitToolManager},
         .needsTables = true},
    };
}

} // namespace

void ToolInitializer::OnCreate()
{
    if (ToolDriver::Instance())
    {
        // With a driver already there, the whole object goes. Otherwise only this component is
        // removed below, because the new driver lives on the same object.
        DestroyNow(Ref<Object>(&Owner()));
        return;
    }
    Owner().AddComponent<ToolDriver>();
    DestroyNow(Ref<Object>(this));
}

Ref<ToolDriver> ToolDriver::Instance()
{
    return State().instance;
}

void ToolDriver::OnCreate()
{
    Driver::KeepScreen(false);
    Driver::KeepDriverObject(Owner());
    State().instance = Ref<ToolDriver>(this);
    Initialize();
}

void ToolDriver::Initialize()
{
    LogManager::Info(fmt::format("-----Tool Initialize( {} )-----", Clock::Seconds()));
    if (m_Initialize)
        return;
    // Set before the services start, because the ticks and the stopping of the services in
    // OnDestroy depend on it. It also keeps a second call from starting them twice.
    m_Initialize = true;
    Driver::StartServices(*this);
    // PostInitialize is passed on as the continuation, so the managers and InitTool wait until the
    // indexing calls it.
    StartRoutine(Driver::IndexStreamingAssets(Action<>(this, &ToolDriver::PostInitialize)));
}

void ToolDriver::PostInitialize()
{
    AddressManager::Initialize();
    SceneLoadManager::Initialize();
    CameraManager::Initialize();
    InitTool();
}

void ToolDriver::InitTool()
{
    ApplicationPackManager::Initialize(Ref<SceneObject>(&Owner()));
    Driver::InitBridge();
    Owner().GetOrAddComponent<AudioListener>();
    // Has to come before the check below, which reads the tool's stored URL from this database.
    CoreDatabase::Initialize();
    if (!CoreDatabase::Get<ToolDatabase>().GetResURL().empty())
    {
        // Returns without adding a ToolPreparer, since ToolUpgrader::AddInitializer adds it on
        // this path.
        StartRoutine(UpgradeDelay());
        return;
    }
    // Outside local mode nothing else starts the address system, and the start-up steps would wait for it.
    if (!SystemSwitch::LocalMode())
        AddressManager::InitHandle();
    UpgradeConfigUtils::CacheServerInfoFile();
    UpgradeConfigUtils::LoadServerInfoFile();
    UpgradeConfigUtils::LoadClientVersionFile();
    Owner().AddComponent<ToolPreparer>();
}

Routine ToolDriver::UpgradeDelay()
{
    co_await NextFrame();
    // The upgrade needs a network; without one, the driver reports that and passes Exit as the
    // action to follow.
    if (Device::GetReachability() != Reachability::NotReachable)
        Owner().AddComponent<ToolUpgrader>();
    else
        Driver::NotReachableNetwork(Action<>(&Driver::Exit));
}

void ToolDriver::OnUpdate()
{
    if (!m_Initialize)
        return;
    Driver::RealTimerTick();
    Driver::EventTick();
}

void ToolDriver::OnLateUpdate()
{
    if (m_Initialize)
        Driver::InputTick();
}

void ToolDriver::OnDestroy()
{
    // Services are stopped only if Initialize started them, while the log and the address manager
    // are released either way.
    if (m_Initialize)
        Driver::StopServices(*this);
    LogManager::Release();
    AddressManager::Exit();
}

void ToolUpgrader::OnStart()
{
    // The progress callback, catalogs, load URL and upgrade flag are all in place before
    // SelfUpgradeBegin starts the work that relies on them.
    UpgradeConfigUtils::RegisterUpgradeProgress(
        Action<std::int64_t, std::int64_t>(this, &ContentUpgrader::ManagerProgress));
    ToolDatabase& archive = CoreDatabase::Get<ToolDatabase>();
    UpgradeAddressManager::FillCatalogs(archive.GetCatalogs());
    AddressManager::SetLoadUrl(archive.GetResURL());
    AddressManager::SetUpgrade(true);
    RefreshTime();
    SelfUpgradeBegin();
}

void ToolUpgrader::Preload(Action<> retry)
{
    StartPreload(UpgradeUtils::DownloadPreload(true, std::move(retry), Ended()));
}

void ToolUpgrader::AddInitializer()
{
    // Joins the path without an upgrade: from here on, start-up is the same as when InitTool adds
    // the preparer itself.
    Owner().AddComponent<ToolPreparer>();
}

Routine ToolPreparer::InitCoroutine()
{
    // The steps load content, so the address system has to be ready first; resolution and frame
    // rate follow once the last step is done.
    co_await StartupSteps::WaitForAddresses();
    co_await StartupSteps::Run(Steps(*this));
    PostInitialize();
}

void ToolPreparer::InitToolManager()
{
    State().manager = StartupSteps::EnterModule(mc_ToolManager, "ToolPreparer did not find the ToolManager!");
}

void ToolPreparer::PostInitialize()
{
    InitResolution();
    StartupSteps::ApplyFrameRate(false);
}

void ToolPreparer::InitResolution()
{
    InitResolution(SystemConfig::Setting().ResolutionHeight());
}

void ToolPreparer::RecoverResolution()
{
    RecoverResolution(SystemConfig::Setting().ResolutionHeight());
}

void ToolPreparer::OnDestroy()
{
    RecoverResolution();
    // Ends a start-up still under way before drawing is shut down, so that no later step runs on a
    // destroyed preparer.
    StopAllRoutines();
    DrawManager::Exit();
    DrawUtils::Exit();
}

} // namespace Orvane
