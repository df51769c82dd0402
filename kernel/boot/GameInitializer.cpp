#include "kernel/boot/GameInitializer.h"

#include "engine/base/Clock.h"
#include "engine/base/Numeric.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameTime.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/Driver.h"
#include "kernel/boot/StartupSteps.h"
#include "kernel/boot/UpgradeModuleUtils.h"
#include "kernel/boot/scenes/SceneLoadManager.h"
#include "kernel/boot/scenes/SceneStateBase.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/JavaBridge.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/tables/AudioSOConfig.h"
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/data/tables/HumanSOConfig.h"
#include "kernel/data/tables/LanguageSOConfig.h"
#include "kernel/data/tables/NetConnectorsSOConfig.h"
#include "kernel/data/tables/ResGroupSOConfig.h"
#include "kernel/data/tables/SceneLogoSOConfig.h"
#include "kernel/data/tables/SwitchDataSOConfig.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/net/NetProtocolManager.h"
#include "kernel/services/payment/PaymentManager.h"
#include "kernel/states/StateSetUtils.h"
#include "kernel/ui/progress/ProgressAssistant.h"
#include "kernel/world/MeshUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct InitializerState
{
    const Type* manager = nullptr;
};

InitializerState& State()
{
    static InitializerState state;
    return state;
}

constexpr int mc_FixedFrameRateParameter = 1;

void StartMusic(const SceneLogoSOConfig& logos)
{
    if (const SceneLogoSOData* common = logos.Common())
        AudioManager::MusicPlay(common->GetMusic());
}

} // namespace

void SetInitializer::Initialize()
{
    StateSetUtils::RegisterIntStates<SceneStateBase>();
}

void SetInitializer::Exit()
{
    IntStateFactory<SceneStateBase>::Instance().Clear();
}

const Type* GameInitializer::Manager()
{
    return State().manager;
}

void GameInitializer::OnStart()
{
    StartupSteps::Timing("gameinitializer start()");
    StartupInitializer::OnStart();
}

Routine GameInitializer::InitCoroutine()
{
    StartupSteps::Timing("GameInitializer InitCoroutine start");
    LogManager::Info("-----Wait for the address manager initialized, progress( 10 )-----");
    InitProgress(10);
    while (!AddressManager::Initialized())
        co_await Engine::NextFrame();

    StartupSteps::Timing("GameInitializer DataSOManager.Perch 13 files start");
    StartupSteps::Milestone("perch core data", 15);
    DataSOManager::Perch<LanguageSOConfig>();
    DataSOManager::Perch<AudioSOConfig>();
    DataSOManager::Perch<SwitchDataSOConfig>();
    DataSOManager::Perch<ResGroupSOConfig>();
    DataSOManager::Perch<NetConnectorsSOConfig>();
    DataSOManager::Perch<EffectPoolSOConfig>();
    DataSOManager::Perch<UIGlobalSOConfig>();
    SceneLoadManager::Perch();
    DrawManager::Perch();
    InitProgress(15);
    StartupSteps::Timing("GameInitializer DataSOManager.Perch 13 files end");
    co_await Engine::NextFrame();

    StartupSteps::Milestone("first switch", 18);
    DataSOManager::AsyncGet<SwitchDataSOConfig>(&StartupSteps::FirstSwitch);
    InitProgress(18);
    co_await Engine::NextFrame();

    StartupSteps::Milestone("java bridge", 20);
    JavaBridge::Initialize();
    InitProgress(20);
    co_await Engine::NextFrame();

    StartupSteps::Milestone("payment manager", 22);
    PaymentManager::Instance().InitPayment();
    InitProgress(22);
    co_await Engine::NextFrame();

    StartupSteps::Milestone("perch mesh data", 25);
    DataSOManager::Perch<HumanSOConfig>();
    MeshUtils::Initialize();
    DrawUtils::Initialize();
    DrawManager::Initialize();
    InitProgress(25);
    co_await Engine::NextFrame();

    StartupSteps::Milestone("background music", 30);
    DataSOManager::AsyncGet<SceneLogoSOConfig>(&StartMusic);
    InitProgress(30);
    co_await Engine::NextFrame();

    StartupSteps::Timing("GameInitializer InitCoroutine 35");
    StartupSteps::Milestone("core database", 35);
    CoreDatabase::Initialize();
    InitProgress(35);
    co_await Engine::NextFrame();

    StartupSteps::Milestone("set initializer", 40);
    SetInitializer::Initialize();
    InitProgress(40);
    co_await Engine::NextFrame();

    StartupSteps::Milestone("network", 45);
    NetProtocolManager::Initialize();
    InitProgress(45);
    co_await Engine::NextFrame();

    StartupSteps::Milestone("game manager", 50);
    InitGameManager();
    InitProgress(50);
    co_await Engine::NextFrame();

    PostInitialize();
}

void GameInitializer::InitGameManager()
{
    StartupSteps::Timing("aot call InitGameManager");
    State().manager =
        StartupSteps::EnterModule(mc_GameManager, "GameInitializer did not find the GameManager!");
}

void GameInitializer::PostInitialize()
{
    InitResolution();
    StartupSteps::ApplyFrameRate(SystemParameter::GetParameter(mc_FixedFrameRateParameter, false));
}

void GameInitializer::InitResolution()
{
    if (Driver::PORTRAIT)
        InitResolutionPortrait(SystemConfig::Setting().ResolutionWidth());
    else
        InitResolution(SystemConfig::Setting().ResolutionHeight());
}

void GameInitializer::RecoverResolution()
{
    if (Driver::PORTRAIT)
        RecoverResolutionPortrait(SystemConfig::Setting().ResolutionWidth());
    else
        RecoverResolution(SystemConfig::Setting().ResolutionHeight());
}

void GameInitializer::OnDestroy()
{
    RecoverResolution();
    StopAllRoutines();
    SetInitializer::Exit();
    DrawManager::Exit();
    DrawUtils::Exit();
}

} // namespace Orvane
