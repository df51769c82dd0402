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
#include "kernel/boot/upgrade/AddressUpgrader.h"
#include "kernel/boot/upgrade/UpgradeAddressManager.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/core/platform/JavaBridge.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/local/ToolDatabase.h"
#include "kernel/data/tables/AudioSOConfig.h"
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/data/tables/HumanSOConfig.h"
#include "kernel/data/tables/LanguageSOConfig.h"
#include "kernel/data/tables/NetConnectorsSOConfig.h"
#include "kernel/data/tables/SwitchDataSOConfig.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/net/NetProtocolManager.h"
#include "kernel/ui/progress/ProgressAssistant.h"
#include "kernel/world/MeshUtils.h"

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

} // namespace

void ToolInitializer::OnCreate()
{
    if (ToolDriver::Instance())
    {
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
    m_Initialize = true;
    Driver::StartServices(*this);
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
    CoreDatabase::Initialize();
    if (!CoreDatabase::Get<ToolDatabase>().GetResURL().empty())
    {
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
    if (m_Initialize)
        Driver::StopServices(*this);
    LogManager::Release();
    AddressManager::Exit();
}

void ToolUpgrader::OnStart()
{
    UpgradeConfigUtils::RegisterUpgradeProgress(
        Action<std::int64_t, std::int64_t>(this, &ToolUpgrader::ManagerProgress));
    ToolDatabase& archive = CoreDatabase::Get<ToolDatabase>();
    UpgradeAddressManager::FillCatalogs(archive.GetCatalogs());
    AddressManager::SetLoadUrl(archive.GetResURL());
    AddressManager::SetUpgrade(true);
    RefreshTime();
    ProgressAssistant::ProgressRollback();
    UpgradeOn(Step::Init);
}

void ToolUpgrader::OnDestroy()
{
    UpgradeOff();
    UpgradeAddressManager::Exit();
}

void ToolUpgrader::UpgradeOn(Step step)
{
    const Action<> retry(this, [this, step] { ShowRetry(step); });
    switch (step)
    {
    case Step::Init:
        m_InitRoutine = StartRoutine(
            UpgradeUtils::InitAddress(retry, Action<>(this, [this] { UpgradeOn(Step::Check); })));
        break;
    case Step::Check:
        m_CheckRoutine = StartRoutine(
            UpgradeUtils::CheckCatalog(false, retry, Action<>(this, [this] { UpgradeOn(Step::Preload); })));
        UpgradeUtils::SetNotUpdated(false);
        break;
    case Step::Preload:
        m_PreloadRoutine = StartRoutine(
            UpgradeUtils::DownloadPreload(true, retry, Action<>(this, &ToolUpgrader::SelfUpgradeEnd)));
        break;
    }
}

void ToolUpgrader::UpgradeOff()
{
    for (RoutineHandle* routine : {&m_InitRoutine, &m_CheckRoutine, &m_PreloadRoutine})
    {
        routine->Stop();
        *routine = {};
    }
}

void ToolUpgrader::ShowRetry(Step step)
{
    LogManager::Warning(fmt::format("ToolUpgrader show retry: {}", EnumName(step)));
    AddressUpgrader::ShowRetryPanel(Action<>(this, [this, step] { UpgradeOn(step); }));
}

void ToolUpgrader::SelfUpgradeBegin()
{
    ProgressAssistant::ProgressRollback();
    UpgradeOn(Step::Init);
}

void ToolUpgrader::SelfUpgradeEnd()
{
    ProgressAssistant::ProgressFinished(Action<>(this, &ToolUpgrader::Exit));
    UpgradeOff();
}

void ToolUpgrader::ManagerProgress(std::int64_t current, std::int64_t total)
{
    UpgradeUtils::ProgressStatus(current, total, m_StartTime);
}

void ToolUpgrader::Exit()
{
    Owner().AddComponent<ToolPreparer>();
    DestroyNow(Ref<Object>(this));
}

Routine ToolPreparer::InitCoroutine()
{
    LogManager::Info("-----Wait for the address manager initialized, progress( 10 )-----");
    InitProgress(10);
    while (!AddressManager::Initialized())
        co_await NextFrame();

    StartupSteps::Milestone("perch core data", 15);
    DataSOManager::Perch<LanguageSOConfig>();
    DataSOManager::Perch<AudioSOConfig>();
    DataSOManager::Perch<SwitchDataSOConfig>();
    DataSOManager::Perch<NetConnectorsSOConfig>();
    DataSOManager::Perch<EffectPoolSOConfig>();
    DataSOManager::Perch<UIGlobalSOConfig>();
    SceneLoadManager::Perch();
    DrawManager::Perch();
    InitProgress(15);
    co_await NextFrame();

    StartupSteps::Milestone("first switch", 20);
    DataSOManager::AsyncGet<SwitchDataSOConfig>(&StartupSteps::FirstSwitch);
    InitProgress(20);
    co_await NextFrame();

    StartupSteps::Milestone("java bridge", 25);
    JavaBridge::Initialize();
    InitProgress(25);
    co_await NextFrame();

    StartupSteps::Milestone("perch mesh data", 30);
    DataSOManager::Perch<HumanSOConfig>();
    MeshUtils::Initialize();
    DrawUtils::Initialize();
    DrawManager::Initialize();
    InitProgress(30);
    co_await NextFrame();

    StartupSteps::Milestone("set initializer", 35);
    SetInitializer::Initialize();
    InitProgress(35);
    co_await NextFrame();

    StartupSteps::Milestone("network", 40);
    NetProtocolManager::Initialize();
    InitProgress(40);
    co_await NextFrame();

    StartupSteps::Milestone("tool manager", 50);
    InitToolManager();
    InitProgress(50);
    co_await NextFrame();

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
    StopAllRoutines();
    DrawManager::Exit();
    DrawUtils::Exit();
}

} // namespace Orvane
