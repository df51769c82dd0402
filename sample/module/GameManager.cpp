#include "sample/module/GameManager.h"

#include "engine/content/ModuleInterface.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/progress/ProgressAssistant.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/SampleField.h"

ORVANE_MODULE_INTERFACE

namespace Orvane
{

using namespace Engine;

namespace
{

bool& InitializedFlag()
{
    static bool initialized = false;
    return initialized;
}

} // namespace

void GameManager::Initialize()
{
    if (InitializedFlag())
        return;
    InitializedFlag() = true;
    LogManager::Info("GameManager Initialize: the game flow starts");
    EntityWorldManager::Initialize();
    // Start-up is over: the bar shows full for a frame and then goes.
    ProgressAssistant::ProgressFinished({});
    if (const Ref<DriverAssistant> assistant = DriverAssistant::Instance())
        assistant->RegisterAppFunc({}, Action<>(&GameManager::Quit), {}, {});
    const SampleField::Settings settings = SampleField::Settings::FromLaunchOptions();
    UILayerManager::RebuildRoot(Action<>([settings] { SampleField::Start(settings); }));
}

void GameManager::Quit()
{
    SampleField::Exit();
    // The module outlives the app that loaded it; a later start of the app begins the flow anew.
    InitializedFlag() = false;
    LogManager::Info("GameManager Quit: the game flow ends");
}

bool GameManager::Initialized()
{
    return InitializedFlag();
}

} // namespace Orvane
