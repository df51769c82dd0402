/*
 * Passes scene-change requests on to the current SceneAddressLoader, which is looked up anew for
 * each call, so no state is kept here. The variants with progress switch the bar on first and then
 * take the same path as the plain ones. Callbacks should be registered before the load that is to
 * use them.
 */
#include "kernel/boot/scenes/SceneLoadManager.h"

#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/SceneAreasSOConfig.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "kernel/data/tables/SceneLogoSOConfig.h"
#include "kernel/data/tables/SceneNodesSOConfig.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/data/tables/SceneUISOConfig.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "kernel/ui/progress/ProgressManager.h"

namespace Orvane
{

using namespace Engine;

void SceneLoadManager::Initialize()
{
    if (const Ref<SceneAddressLoader> loader = SceneAddressLoader::Instance())
        loader->Initialize();
}

// Without a loader no scene table is requested, since no scene could be loaded through this class.
void SceneLoadManager::Perch()
{
    if (!SceneAddressLoader::Instance())
        return;
    DataSOManager::Perch<SceneLogoSOConfig>();
    DataSOManager::Perch<SceneStatesSOConfig>();
    DataSOManager::Perch<ScenesSOConfig>();
    DataSOManager::Perch<SceneAreasSOConfig>();
    DataSOManager::Perch<SceneBlockSOConfig>();
    DataSOManager::Perch<SceneNodesSOConfig>();
    DataSOManager::Perch<SceneUISOConfig>();
}

// The callback is moved into the loader; with no loader it is dropped, not kept for one created
// later.
void SceneLoadManager::RegisterBegin(LoadBegin begin)
{
    const Ref<SceneAddressLoader> loader = SceneAddressLoader::Instance();
    if (loader && begin)
        loader->RegisterBegin(std::move(begin));
}

void SceneLoadManager::RegisterProgress(LoadProgress progress)
{
    const Ref<SceneAddressLoader> loader = SceneAddressLoader::Instance();
    if (loader && progress)
        loader->RegisterProgress(std::move(progress));
}

void SceneLoadManager::RegisterEnd(LoadEnd end)
{
    const Ref<SceneAddressLoader> loader = SceneAddressLoader::Instance();
    if (loader && end)
        loader->RegisterEnd(std::move(end));
}

void SceneLoadManager::LoadScene(int sceneID, bool async)
{
    if (const Ref<SceneAddressLoader> loader = SceneAddressLoader::Instance())
        loader->LoadScene(sceneID, async);
}

void SceneLoadManager::LoadSceneAsync(int sceneID, LoadEnd loaded)
{
    const Ref<SceneAddressLoader> loader = SceneAddressLoader::Instance();
    if (!loader)
        return;
    // The running load keeps its callback; the loader logs the refusal.
    if (loaded && !SceneAddressLoader::IsLoading())
        loader->RegisterEnd(std::move(loaded));
    // Called even when a load is running, so that the refusal gets logged. The end callback is
    // registered before this call, in time for whatever the load reports.
    loader->LoadScene(sceneID, true);
}

void SceneLoadManager::ManualLoadScene(const std::string& sceneName, bool async)
{
    if (const Ref<SceneAddressLoader> loader = SceneAddressLoader::Instance())
        loader->ManualLoadScene(sceneName, async);
}

// The loader is tested here as well as in LoadScene, because otherwise the bar would be switched
// on with no load behind it.
void SceneLoadManager::LoadSceneWithProgress(int sceneID, bool async)
{
    if (!SceneAddressLoader::Instance())
        return;
    ProgressManager::ProgressOn();
    LoadScene(sceneID, async);
}

void SceneLoadManager::ManualLoadSceneWithProgress(const std::string& sceneName, bool async)
{
    // An empty name is turned away before the bar appears, for there would be no scene to wait
    // for.
    if (!SceneAddressLoader::Instance() || sceneName.empty())
        return;
    ProgressManager::ProgressOn();
    ManualLoadScene(sceneName, async);
}

} // namespace Orvane
