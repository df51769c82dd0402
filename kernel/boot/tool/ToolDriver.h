#pragma once

#include "engine/scene/Component.h"
#include "kernel/boot/StartupInitializer.h"
#include "kernel/boot/StartupSteps.h"
#include "kernel/boot/upgrade/ContentUpgrader.h"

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
class ToolUpgrader final : public ContentUpgrader
{
public:
    ToolUpgrader() : ContentUpgrader("ToolUpgrader") {}

private:
    void OnStart() override;
    void Preload(Engine::Action<> retry) override;
    void AddInitializer() override;

    ORVANE_TYPE(ToolUpgrader, ContentUpgrader)
};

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
