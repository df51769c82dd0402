/*
 * Records which route lines belong to which scene and preloads those of the scene being entered.
 * The table loader and the runtime manager both file their lines in SceneLineAtlas objects, but
 * the preload reads the runtime manager alone. RegisterScene and the AddLine calls for that scene
 * therefore have to come before LineCacheManager::Initialize, which otherwise finds no lines and
 * just completes its progress step.
 */
#include "kernel/world/LineAtlas.h"

#include "kernel/core/json/JsonNodes.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/ui/progress/ProgressManager.h"
#include "kernel/world/LineManager.h"

namespace Orvane
{

using namespace Engine;

void SceneLineAtlas::AddAtlas(const LineAtlas& data)
{
    if (m_Atlas.contains(data.atlasID))
        return LogManager::Error("SceneLineAtlas repeat to add the line atlas data: " +
                                 std::to_string(data.atlasID));
    m_Atlas.try_emplace(data.atlasID, data);
    m_Lines.push_back(data.lineName);
}

bool SceneLineAtlas::GetAtlas(int atlasID, LineAtlas& data) const
{
    const LineAtlas* found = m_Atlas.TryGet(atlasID);
    // A miss overwrites the caller's value with a default atlas, so nothing of an earlier result
    // survives.
    data = found ? *found : LineAtlas();
    return found != nullptr;
}

void SceneLineAtlas::ForEach(const Action<const LineAtlas&>& func) const
{
    if (!func)
        return;
    // Iterating a copy lets the callback add to or clear this scene without invalidating the loop.
    for (const auto& [atlasID, atlas] : OrderedMap<int, LineAtlas>(m_Atlas))
        func(atlas);
}

void SceneLineAtlas::Clear()
{
    m_Lines.clear();
    m_Atlas.clear();
}

void LineAtlasManager::AddData(int id, const Json& token)
{
    const int sceneID = JsonNodes::To<int>(JsonNodes::Require(token, "sceneID"));
    const Json* lineName = JsonNodes::Find(token, "lineName");
    m_RowIDs.insert(id);
    SharedSceneLineAtlas& scene = m_Datas[sceneID];
    if (!scene)
        scene = std::make_shared<SceneLineAtlas>(sceneID);
    scene->AddAtlas(
        {.atlasID = id, .sceneID = sceneID, .lineName = lineName ? JsonNodes::Text(*lineName) : ""});
    LogManager::Debug("LineAtlasManager add the atlas( " + std::to_string(id) + " ) finish");
}

void LineAtlasNetManager::AddLine(int sceneID, const std::string& lineName)
{
    if (sceneID < 0 || lineName.empty())
        return LogManager::Error("LineAtlasNetManager add line is invalid: " + std::to_string(sceneID));
    SharedSceneLineAtlas scene = GetData(sceneID);
    if (!scene)
    {
        scene = std::make_shared<SceneLineAtlas>(sceneID);
        AddData(sceneID, scene);
    }
    // One generator serves all scenes, so adding the same name twice gives two atlases with
    // different ids and two entries in the line list.
    scene->AddAtlas({.atlasID = m_IDGenerator.GenerateID(), .sceneID = sceneID, .lineName = lineName});
}

bool LineAtlasNetManager::ExistLines(int sceneID) const
{
    const SharedSceneLineAtlas scene = GetData(sceneID);
    return scene && scene->ExistAtlas();
}

void LineAtlasNetManager::ClearLines(int sceneID)
{
    if (const SharedSceneLineAtlas scene = GetData(sceneID))
        scene->Clear();
}

void LineAtlasNetManager::ClearLines()
{
    for (const auto& [sceneID, scene] : m_Datas)
        scene->Clear();
}

namespace
{

int& CacheSceneID()
{
    static int sceneID = -1;
    return sceneID;
}

} // namespace

void LineCacheManager::RegisterScene(int sceneID)
{
    CacheSceneID() = sceneID;
}

int LineCacheManager::SceneID()
{
    return CacheSceneID();
}

void LineCacheManager::Initialize(Ref<Component> runner)
{
    if (const Ref<ProgressController> controller = ProgressController::Instance())
        controller->Register(&LineCacheManager::OverallProgress);
    const SharedSceneLineAtlas scene = LineAtlasNetManager::Instance().GetData(CacheSceneID());
    // Preload may call OverallFinished before it returns, when the runner is inactive in the
    // hierarchy.
    if (runner && scene && !scene->GetLines().empty())
        return LineAddressManager::Preload(runner, scene->GetLines(), &LineCacheManager::OverallFinished);
    // With nothing to load, the registered step must still be completed, or the loading progress
    // would wait for it.
    MainThreadInvoker::Invoke(&LineCacheManager::OverallFinished);
}

void LineCacheManager::OverallProgress(int current, int total)
{
    LogManager::Info("Overall LineCacheManager: " + std::to_string(total) + " --> " +
                     std::to_string(current));
}

void LineCacheManager::OverallFinished()
{
    if (const Ref<ProgressController> controller = ProgressController::Instance())
        controller->Step();
}

} // namespace Orvane
