/*
 * Holds the building blocks of a start-up: screen scaling, the step runner, the table preloads and
 * the entry into the game-logic module. `Run` drives a list of steps as a routine and reports
 * progress after each one's work. Loads that a step starts may still be running when the next step
 * begins, unless that step asks to wait for the tables.
 */
#include "kernel/boot/StartupSteps.h"

#include "engine/base/Clock.h"
#include "engine/base/Numeric.h"
#include "engine/content/ContentJob.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameTime.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/StartupInitializer.h"
#include "kernel/boot/UpgradeModuleUtils.h"
#include "kernel/boot/scenes/SceneLoadManager.h"
#include "kernel/boot/upgrade/ContentUpgrader.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/AudioSOConfig.h"
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/data/tables/HumanSOConfig.h"
#include "kernel/data/tables/LanguageSOConfig.h"
#include "kernel/data/tables/NetConnectorsSOConfig.h"
#include "kernel/data/tables/ResGroupSOConfig.h"
#include "kernel/data/tables/SwitchDataSOConfig.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/world/MeshUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char mc_EntryPoint[] = "Initialize";

// The event follows the change, so listeners are told once the new size has been requested.
void Apply(int width, int height)
{
    Screen::SetResolution(width, height);
    EventDispatcher::TriggerEvent(Events::SystemEvent::AdjustResolution, width, height);
}

} // namespace

void NativeResolution::Fill()
{
    // Zero on either side means not taken yet, so a screen that reported zero is measured again at
    // the next call.
    if (m_Width != 0 && m_Height != 0)
        return;
    m_Width = Screen::Width();
    m_Height = Screen::Height();
}

void NativeResolution::ScalePortrait(int width)
{
    // A configured size below 1 leaves the screen alone.
    if (width < 1)
        return;
    Fill();
    Scale(m_Width, m_Height, width, true);
}

void NativeResolution::ScaleLandscape(int height)
{
    if (height < 1)
        return;
    Fill();
    Scale(m_Height, m_Width, height, false);
}

// `native` is the side that the setting fixes and `nativeOther` the side that follows. For a 1440
// x 3200 portrait screen and a wanted width of 1080, the ratio is 2.222 and the height becomes
// 2400. For a 2560 x 1440 landscape screen and a wanted height of 1080, the ratio is 1.778 and the
// width becomes 1920.
void NativeResolution::Scale(int native, int nativeOther, int wanted, bool portrait)
{
    // The screen is never scaled up. An equal size passes this test and is applied, which still
    // raises the event.
    if (native < wanted)
    {
        LogManager::FormatInfo("Resolution Original: {0} x {1}", m_Width, m_Height);
        return;
    }
    const float ratio = static_cast<float>(nativeOther) / static_cast<float>(native);
    const int other = RoundToInt(ratio * static_cast<float>(wanted));
    const int width = portrait ? wanted : other;
    const int height = portrait ? other : wanted;
    LogManager::FormatInfo("Resolution: real= {0} x {1}, set= {2} x {3}", m_Width, m_Height, width, height);
    Apply(width, height);
}

void NativeResolution::RestorePortrait(int width) const
{
    // Mirrors the conditions under which scaling applied a size. If the native size was never
    // taken, `m_Width` is 0 and nothing is applied.
    if (width >= 1 && m_Width >= width)
        Apply(m_Width, m_Height);
}

void NativeResolution::RestoreLandscape(int height) const
{
    if (height >= 1 && m_Height >= height)
        Apply(m_Width, m_Height);
}

Routine StartupSteps::WaitForAddresses()
{
    LogManager::Info("-----Wait for the address manager initialized, progress( 10 )-----");
    StartupInitializer::InitProgress(10);
    while (!AddressManager::Initialized())
        co_await NextFrame();
}

Routine StartupSteps::Run(std::vector<StartupStep> steps)
{
    // The handler stays set between steps too, since tables asked for by one step can fail during
    // a later one. It is removed after the last step's frame.
    DataSOManager::SetLoadFailure(&ContentUpgrader::OfferRetry);
    for (const StartupStep& step : steps)
    {
        // `Loading` is asked again each frame, so tables requested while this step waits hold it
        // back as well.
        while (step.needsTables && DataSOManager::Loading())
            co_await NextFrame();
        if (!step.timingBefore.empty())
            Timing(step.timingBefore);
        Milestone(step.what, step.progress);
        step.work();
        // Reported after the work, so the progress does not run ahead of a step that takes long.
        StartupInitializer::InitProgress(step.progress);
        if (!step.timingAfter.empty())
            Timing(step.timingAfter);
        co_await NextFrame();
    }
    DataSOManager::SetLoadFailure({});
}

void StartupSteps::PerchCoreData(bool resourceGroups)
{
    DataSOManager::Perch<LanguageSOConfig>();
    DataSOManager::Perch<AudioSOConfig>();
    DataSOManager::Perch<SwitchDataSOConfig>();
    if (resourceGroups)
        DataSOManager::Perch<ResGroupSOConfig>();
    DataSOManager::Perch<NetConnectorsSOConfig>();
    DataSOManager::Perch<EffectPoolSOConfig>();
    DataSOManager::Perch<UIGlobalSOConfig>();
    SceneLoadManager::Perch();
    DrawManager::Perch();
}

void StartupSteps::ReadFirstSwitch()
{
    // The answer may arrive after later steps have run, so they must not rely on the switch being
    // set.
    DataSOManager::AsyncGet<SwitchDataSOConfig>(&FirstSwitch);
}

void StartupSteps::PerchMeshData()
{
    DataSOManager::Perch<HumanSOConfig>();
    MeshUtils::Initialize();
    DrawUtils::Initialize();
    DrawManager::Initialize();
}

void StartupSteps::Milestone(std::string_view what, int progress)
{
    LogManager::Info(fmt::format("-----Initialize {}, progress( {} )-----", what, progress));
}

void StartupSteps::Timing(std::string_view what)
{
    LogManager::Info(
        fmt::format("登录性能：{}, frame={}, time={}", what, FrameTime::Count(), Clock::Seconds()));
}

void StartupSteps::FirstSwitch(const SwitchDataSOConfig& switches)
{
    // Without a common row, or with its flag off, the first-start switch keeps its present value.
    const SwitchDataSOData* common = switches.Common();
    if (!common || !common->alwaysFirst)
        return;
    SystemSwitch::FirstOn();
    SystemSwitch::Log();
}

const Type* StartupSteps::EnterModule(std::string_view typeName, std::string_view missing)
{
    const Type* entryType = UpgradeModuleUtils::FindHotType(typeName);
    if (!entryType)
    {
        LogManager::Error(missing);
        return nullptr;
    }
    const Method* entry = entryType->FindMethod(mc_EntryPoint);
    // An `Initialize` that is absent, not static or takes a parameter is skipped without a log
    // line, and the type is returned all the same. A non-null result therefore proves that the
    // class exists, not that it was started.
    if (entry && entry->isStatic && !entry->parameter)
        entry->InvokeStatic();
    return entryType;
}

void StartupSteps::ApplyFrameRate(bool keepFrameRate)
{
    Screen::SetVSyncCount(0);
    if (!keepFrameRate)
        Screen::SetTargetFrameRate(SystemConfig::Setting().FrameRate());
    // The values are read back from the engine, so the line shows what is in force even when the
    // frame rate was kept.
    LogManager::Info(fmt::format("VSC={} FR={} BLP={}", Screen::VSyncCount(), Screen::TargetFrameRate(),
                                 ContentJob::BackgroundLoadingPriority()));
}

} // namespace Orvane
