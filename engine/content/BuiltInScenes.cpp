/*
 * Loads a scene asset from the built-in resources and gives it to the scene manager. Load waits
 * for the asset within the call, while LoadAsync returns a request that keeps posting its own
 * Check until the asset is done and activation is allowed.
 */
#include "engine/content/BuiltInScenes.h"

#include "engine/base/Console.h"
#include "engine/base/MainThread.h"
#include "engine/content/CatalogFormat.h"
#include "engine/content/Resources.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

namespace Orvane::Engine
{
namespace
{

constexpr float ProgressWhenReady = 0.9f;

/// A request for the scene's asset; none when there is no such file.
AssetRequest RequestScene(std::string_view name)
{
    const std::string path = fmt::format("Scenes/{}{}", name, mc_SceneExtension);
    if (Resources::Exists(path))
        return Resources::LoadAsync(path, TypeOf<SceneAsset>());

    Console::Error(fmt::format("There is no built-in scene '{}'", name));
    return {};
}

bool Activate(const AssetRequest& request)
{
    const Ref<SceneAsset> asset = request.GetAsset().As<SceneAsset>();
    if (asset)
        SceneManager::Load(*asset);
    return asset != nullptr;
}

} // namespace

float SceneRequest::Progress() const
{
    // The asset's progress is either 0 or 1, so this gives 0, then 0.9, then 1 once activated.
    return m_Done ? 1.0f : m_Asset.Progress() * ProgressWhenReady;
}

void SceneRequest::CheckNextFrame()
{
    MainThread::Post({shared_from_this(), &SceneRequest::Check});
}

void SceneRequest::Check()
{
    // Set before activation, so a damaged scene ends the request as well.
    m_Done = m_Asset.IsDone() && m_AllowActivation;
    if (m_Done)
        Activate(m_Asset);
    else
        CheckNextFrame();
}

bool BuiltInScenes::Load(std::string_view name)
{
    const BlockingScope blocking;
    return Activate(RequestScene(name));
}

std::shared_ptr<SceneRequest> BuiltInScenes::LoadAsync(std::string_view name)
{
    const AssetRequest asset = RequestScene(name);
    if (!asset)
        return nullptr;

    // CheckNextFrame calls shared_from_this, so it has to wait until a shared_ptr owns the
    // request.
    auto request = std::make_shared<SceneRequest>(asset);
    request->CheckNextFrame();
    return request;
}

} // namespace Orvane::Engine
