/*
 * Carries the game from the fetched module bytes to the running game-logic module. The base class
 * starts the audio, fetches the module and calls back into `InitCoroutine`, which waits for the
 * address system, runs the step list one step a frame and then sets resolution and frame rate.
 * Early steps only start table loads, and the last one waits for them before it enters the module.
 * `OnDestroy` undoes the screen scaling and clears the scene states and the drawing services.
 */
#include "kernel/boot/GameInitializer.h"

#include "kernel/boot/Driver.h"
#include "kernel/boot/StartupSteps.h"
#include "kernel/boot/scenes/SceneStateBase.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/tables/SceneLogoSOConfig.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/net/NetProtocolManager.h"
#include "kernel/services/device/JavaBridge.h"
#include "kernel/services/payment/PaymentManager.h"
#include "kernel/states/StateSetUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct InitializerState
{
    // Null until the step at progress 50 has run, and still null after it when the entry type was
    // not found.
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
    // The table may have no common row; the start then goes on without music.
    if (const SceneLogoSOData* common = logos.Common())
        AudioManager::MusicPlay(common->GetMusic());
}

/// The steps from progress 15 on, one a frame.
std::vector<StartupStep> Steps(GameInitializer& initializer)
{
    // The order matters: tables are asked for first and load while the following steps run. The
    // game manager alone has `needsTables`, so a slow table holds back the module's entry but not
    // the steps before it.
    return {
        {.what = "perch core data",
         .progress = 15,
         .work = [] { StartupSteps::PerchCoreData(true); },
         .timingBefore = "GameInitializer DataSOManager.Perch 13 files start",
         .timingAfter = "GameInitializer DataSOManager.Perch 13 files end"},
        {"first switch", 18, &StartupSteps::ReadFirstSwitch},
        {"java bridge", 20, &JavaBridge::Initialize},
        {"payment manager", 22, [] { PaymentManager::Instance().InitPayment(); }},
        {"perch mesh data", 25, &StartupSteps::PerchMeshData},
        {"background music", 30, [] { DataSOManager::AsyncGet<SceneLogoSOConfig>(&StartMusic); }},
        {.what = "core database",
         .progress = 35,
         .work = &CoreDatabase::Initialize,
         .timingBefore = "GameInitializer InitCoroutine 35"},
        {"set initializer", 40, &SetInitializer::Initialize},
        {"network", 45, &NetProtocolManager::Initialize},
        {.what = "game manager",
         .progress = 50,
         .work = {&initializer, &GameInitializer::InitGameManager},
         .needsTables = true},
    };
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
    co_await StartupSteps::WaitForAddresses();
    co_await StartupSteps::Run(Steps(*this));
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
    // This comes after the module's entry, so listeners that the module registered there can hear
    // the `AdjustResolution` event that scaling raises.
    InitResolution();
    StartupSteps::ApplyFrameRate(SystemParameter::GetParameter(mc_FixedFrameRateParameter, false));
}

void GameInitializer::InitResolution()
{
    // A portrait game fixes the width and a landscape game the height; the other side follows from
    // the native aspect ratio.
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
    // Routines stop before the services are cleared, so that a start-up still under way cannot
    // register states or initialize drawing again afterwards.
    StopAllRoutines();
    SetInitializer::Exit();
    DrawManager::Exit();
    DrawUtils::Exit();
}

} // namespace Orvane
