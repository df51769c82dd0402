#pragma once

#include "engine/base/DateTime.h"
#include "engine/scene/Component.h"
#include "kernel/boot/StartupInitializer.h"
#include "kernel/boot/StartupSteps.h"

#include <cstdint>

namespace Orvane
{

/// The boot entry of the tool build's first scene; the tool build's counterpart of `Initializer`.
class ToolInitializer final : public Engine::Component
{
    void OnCreate() override;

    ORVANE_TYPE(ToolInitializer, Engine::Component)
};

/// The tool build's driver. It starts the same services as `Driver` and ticks the same main loop, but is
/// fixed to landscape and decides between a content update and a local start by the resource address in the
/// tool's local archive.
class ToolDriver final : public Engine::Component
{
public:
    static Engine::Ref<ToolDriver> Instance();

    void Initialize();
    void PostInitialize();
    void InitTool();
    Engine::Routine UpgradeDelay();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    bool m_Initialize = false;

    ORVANE_TYPE(ToolDriver, Engine::Component)
};

/// The tool build's content update against the archive's resource address: initialise the address system,
/// check the catalogs, download the preload label, each with a retry panel; then `ToolPreparer` takes over.
class ToolUpgrader final : public Engine::Component
{
public:
    enum class Step
    {
        Init = 1,
        Check = 2,
        Preload = 3,
    };

    void UpgradeOn(Step step);
    void UpgradeOff();
    void ShowRetry(Step step);
    void SelfUpgradeBegin();
    void SelfUpgradeEnd();
    void ManagerProgress(std::int64_t current, std::int64_t total);
    void RefreshTime() { m_StartTime = Engine::DateTime::UtcNow(); }
    void Exit();

private:
    void OnStart() override;
    void OnDestroy() override;

    Engine::DateTime m_StartTime;
    Engine::RoutineHandle m_InitRoutine;
    Engine::RoutineHandle m_CheckRoutine;
    Engine::RoutineHandle m_PreloadRoutine;

    ORVANE_TYPE(ToolUpgrader, Engine::Component)
};
ORVANE_ENUM(ToolUpgrader::Step, Init, Check, Preload)

/// The tool build's start-up steps, shorter than the game's, ending in "Orvane.ToolManager".
class ToolPreparer final : public StartupInitializer
{
public:
    static constexpr char mc_ToolManager[] = "Orvane.ToolManager";

    ToolPreparer() : StartupInitializer("ToolPreparer") {}

    Engine::Routine InitCoroutine() override;
    void InitToolManager();
    void PostInitialize();

    using StartupInitializer::InitResolution;
    using StartupInitializer::RecoverResolution;
    void InitResolution();
    void RecoverResolution();

private:
    void OnDestroy() override;

    ORVANE_TYPE(ToolPreparer, StartupInitializer)
};

} // namespace Orvane
