#include "kernel/boot/GameInitializer.h"

#include "engine/base/Clock.h"
#include "engine/base/Numeric.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameTime.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/Driver.h"
#include "kernel/boot/UpgradeModuleUtils.h"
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
#include "kernel/ui/progress/ProgressAssistant.h"
#include "kernel/world/MeshUtils.h"

namespace Orvane
{
namespace
{

struct InitializerState
{
    int width = 0;
    int height = 0;
    const Type* manager = nullptr;
};

InitializerState& State()
{
    static InitializerState state;
    return state;
}

constexpr int mc_FixedFrameRateParameter = 1;

void FirstSwitch(const SwitchDataSOConfig& switches)
{
    const SwitchDataSOData* common = switches.Common();
    if (!common || !common->alwaysFirst)
        return;
    SystemSwitch::FirstOn();
    SystemSwitch::Log();
}

void StartMusic(const SceneLogoSOConfig& logos)
{
    if (const SceneLogoSOData* common = logos.Common())
        AudioManager::MusicPlay(common->GetMusic());
}

/// The other side of a scaled axis, keeping the aspect ratio of the native screen.
int Scaled(int native, int nativeOther, int wanted)
{
    const float ratio = static_cast<float>(native) / static_cast<float>(nativeOther);
    return RoundToInt(ratio * static_cast<float>(wanted));
}

void Apply(int width, int height)
{
    Engine::Screen::SetResolution(width, height);
    EventDispatcher::TriggerEvent(Events::SystemEvent::AdjustResolution, width, height);
}

} // namespace

const Type* GameInitializer::Manager()
{
    return State().manager;
}

void GameInitializer::Milestone(std::string_view what, int progress)
{
    LogManager::Info(fmt::format("-----Initialize {}, progress( {} )-----", what, progress));
}

void GameInitializer::Timing(std::string_view what)
{
    LogManager::Info(fmt::format("登录性能：{}, frame={}, time={}", what, Engine::FrameTime::Count(), Clock::Seconds()));
}

void GameInitializer::OnCreate()
{
    FillResolution();
    ProgressAssistant::ProgressRollback();
}

void GameInitializer::OnStart()
{
    Timing("gameinitializer start()");
    LogManager::Info(fmt::format("-----GameInitializer Start( {} )-----", Clock::Seconds()));
    PreInitialize();
}

void GameInitializer::PreInitialize()
{
    Milestone("audio manager", 5);
    AudioManager::Initialize();
    InitProgress(5);
    Initialize();
}

void GameInitializer::Initialize()
{
    LogManager::Info(fmt::format("-----GameInitializer Initialize( {} )-----", Clock::Seconds()));
    const Ref<GameInitializer> self(this);
    StartRoutine(UpgradeModuleUtils::FindDLL(Action<>(this, [this, self] {
        if (self)
            StartRoutine(InitCoroutine());
    })));
}

void GameInitializer::InitProgress(int percent)
{
    ProgressAssistant::ProgressUpdate(percent);
}

Routine GameInitializer::InitCoroutine()
{
    Timing("GameInitializer InitCoroutine start");
    LogManager::Info("-----Wait for the address manager initialized, progress( 10 )-----");
    InitProgress(10);
    while (!AddressManager::Initialized())
        co_await Engine::NextFrame();

    Timing("GameInitializer DataSOManager.Perch 13 files start");
    Milestone("perch core data", 15);
    DataSOManager::Perch<LanguageSOConfig>();
    DataSOManager::Perch<AudioSOConfig>();
    DataSOManager::Perch<SwitchDataSOConfig>();
    DataSOManager::Perch<ResGroupSOConfig>();
    DataSOManager::Perch<NetConnectorsSOConfig>();
    DataSOManager::Perch<EffectPoolSOConfig>();
    DataSOManager::Perch<UIGlobalSOConfig>();
    DrawManager::Perch();
    InitProgress(15);
    Timing("GameInitializer DataSOManager.Perch 13 files end");
    co_await Engine::NextFrame();

    Milestone("first switch", 18);
    DataSOManager::AsyncGet<SwitchDataSOConfig>(&FirstSwitch);
    InitProgress(18);
    co_await Engine::NextFrame();

    Milestone("java bridge", 20);
    JavaBridge::Initialize();
    InitProgress(20);
    co_await Engine::NextFrame();

    Milestone("payment manager", 22);
    InitProgress(22);
    co_await Engine::NextFrame();

    Milestone("perch mesh data", 25);
    DataSOManager::Perch<HumanSOConfig>();
    MeshUtils::Initialize();
    DrawUtils::Initialize();
    DrawManager::Initialize();
    InitProgress(25);
    co_await Engine::NextFrame();

    Milestone("background music", 30);
    DataSOManager::AsyncGet<SceneLogoSOConfig>(&StartMusic);
    InitProgress(30);
    co_await Engine::NextFrame();

    Timing("GameInitializer InitCoroutine 35");
    Milestone("core database", 35);
    CoreDatabase::Initialize();
    InitProgress(35);
    co_await Engine::NextFrame();

    Milestone("set initializer", 40);
    InitProgress(40);
    co_await Engine::NextFrame();

    Milestone("network", 45);
    NetProtocolManager::Initialize();
    InitProgress(45);
    co_await Engine::NextFrame();

    Milestone("game manager", 50);
    InitGameManager();
    InitProgress(50);
    co_await Engine::NextFrame();

    PostInitialize();
}

void GameInitializer::InitGameManager()
{
    Timing("aot call InitGameManager");
    State().manager = UpgradeModuleUtils::FindHotType(mc_GameManager);
    if (!State().manager)
    {
        LogManager::Error("GameInitializer did not find the GameManager!");
        return;
    }
    const Engine::Method* entry = State().manager->FindMethod(mc_EntryPoint);
    if (entry && entry->isStatic && !entry->parameter)
        entry->InvokeStatic();
}

void GameInitializer::PostInitialize()
{
    InitResolution();
    Engine::Screen::SetVSyncCount(0);
    if (!SystemParameter::GetParameter(mc_FixedFrameRateParameter, false))
        Engine::Screen::SetTargetFrameRate(SystemConfig::Setting().FrameRate());
    LogManager::Info(fmt::format("VSC={} FR={}", Engine::Screen::VSyncCount(), Engine::Screen::TargetFrameRate()));
}

void GameInitializer::FillResolution()
{
    InitializerState& state = State();
    if (state.width != 0 && state.height != 0)
        return;
    state.width = Engine::Screen::Width();
    state.height = Engine::Screen::Height();
}

void GameInitializer::InitResolution()
{
    if (Driver::PORTRAIT)
        InitResolutionPortrait(SystemConfig::Setting().ResolutionWidth());
    else
        InitResolution(SystemConfig::Setting().ResolutionHeight());
}

void GameInitializer::InitResolutionPortrait(int width)
{
    if (width < 1)
        return;
    FillResolution();
    const InitializerState& state = State();
    if (state.width < width)
    {
        LogManager::FormatInfo("Resolution Original: {0} x {1}", state.width, state.height);
        return;
    }
    const int height = Scaled(state.height, state.width, width);
    LogManager::FormatInfo("Resolution: real= {0} x {1}, set= {2} x {3}", state.width, state.height, width, height);
    Apply(width, height);
}

void GameInitializer::InitResolution(int height)
{
    if (height < 1)
        return;
    FillResolution();
    const InitializerState& state = State();
    if (state.height < height)
    {
        LogManager::FormatInfo("Resolution Original: {0} x {1}", state.width, state.height);
        return;
    }
    const int width = Scaled(state.width, state.height, height);
    LogManager::FormatInfo("Resolution: real= {0} x {1}, set= {2} x {3}", state.width, state.height, width, height);
    Apply(width, height);
}

void GameInitializer::RecoverResolution()
{
    if (Driver::PORTRAIT)
        RecoverResolutionPortrait(SystemConfig::Setting().ResolutionWidth());
    else
        RecoverResolution(SystemConfig::Setting().ResolutionHeight());
}

void GameInitializer::RecoverResolutionPortrait(int width)
{
    const InitializerState& state = State();
    if (width >= 1 && state.width >= width)
        Apply(state.width, state.height);
}

void GameInitializer::RecoverResolution(int height)
{
    const InitializerState& state = State();
    if (height >= 1 && state.height >= height)
        Apply(state.width, state.height);
}

void GameInitializer::OnUpdate()
{
    AudioManager::Tick();
}

void GameInitializer::OnDestroy()
{
    RecoverResolution();
    StopAllRoutines();
    DrawManager::Exit();
    DrawUtils::Exit();
}

} // namespace Orvane
