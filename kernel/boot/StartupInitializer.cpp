/*
 * Runs the common front part of a start-up: it records the screen size, starts the audio, fetches
 * the module and then hands over to the derived class's `InitCoroutine`. The resolution methods
 * forward to one native size shared by all initializers.
 */
#include "kernel/boot/StartupInitializer.h"

#include "engine/base/Clock.h"
#include "kernel/boot/StartupSteps.h"
#include "kernel/boot/UpgradeModuleUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/ui/progress/ProgressAssistant.h"

namespace Orvane
{

using namespace Engine;

namespace
{

NativeResolution& Screen()
{
    // Being static, the size outlives any single initializer, so a later one does not mistake a
    // scaled screen for the native one.
    static NativeResolution screen;
    return screen;
}

} // namespace

void StartupInitializer::OnCreate()
{
    // Must come before any scaling, because the screen reports the scaled size afterwards.
    FillResolution();
    ProgressAssistant::ProgressRollback();
}

void StartupInitializer::OnStart()
{
    LogManager::Info(fmt::format("-----{0} Start( {1} )-----", m_Name, Clock::Seconds()));
    PreInitialize();
}

void StartupInitializer::OnUpdate()
{
    AudioManager::Tick();
}

void StartupInitializer::PreInitialize()
{
    StartupSteps::Milestone("audio manager", 5);
    AudioManager::Initialize();
    InitProgress(5);
    Initialize();
}

void StartupInitializer::Initialize()
{
    LogManager::Info(fmt::format("-----{0} Initialize( {1} )-----", m_Name, Clock::Seconds()));
    // The fetch can take many frames, and the component may be destroyed meanwhile. The callback
    // tests `self` before it touches `this`.
    const Ref<StartupInitializer> self(this);
    StartRoutine(UpgradeModuleUtils::FindDLL(Action<>(this, [this, self] {
        if (self)
            StartRoutine(InitCoroutine());
    })));
}

void StartupInitializer::InitProgress(int percent)
{
    ProgressAssistant::ProgressUpdate(percent);
}

void StartupInitializer::FillResolution()
{
    Screen().Fill();
}

void StartupInitializer::InitResolutionPortrait(int width)
{
    Screen().ScalePortrait(width);
}

void StartupInitializer::RecoverResolutionPortrait(int width)
{
    Screen().RestorePortrait(width);
}

void StartupInitializer::InitResolution(int height)
{
    Screen().ScaleLandscape(height);
}

void StartupInitializer::RecoverResolution(int height)
{
    Screen().RestoreLandscape(height);
}

} // namespace Orvane
