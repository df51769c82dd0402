/*
 * Answers questions that scene rows ask of their own data: which music to play, whether a block
 * has colliders and which scenes a UI list shows. The music methods share one weighted draw, and a
 * state row can hand the draw on to the row of the scene on show. Other tables are reached through
 * DataSOManager, and a missing table or row gives -1 or an empty list.
 */
#include "kernel/core/math/RandomUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/SceneAreasSOConfig.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "kernel/data/tables/SceneLogoSOConfig.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/data/tables/SceneUISOConfig.h"
#include "kernel/data/tables/ScenesSOConfig.h"

namespace Orvane::inline Data
{

namespace
{

constexpr int mc_NoMusic = -1;

int DrawMusic(const Engine::OrderedMap<int, int>& musics)
{
    return musics.empty() ? mc_NoMusic : RandomUtils::GetProbabilityInt(musics);
}

} // namespace

int ScenesSOData::GetMusic() const
{
    return DrawMusic(musics);
}

int SceneLogoSOData::GetMusic() const
{
    return DrawMusic(musics);
}

int SceneStatesSOData::GetMusic(int shownSceneID) const
{
    if (musicMode == SceneMusicMode::State)
        return DrawMusic(musics);
    if (musicMode != SceneMusicMode::Data)
        return mc_NoMusic;

    const auto* scenes = DataSOManager::Get<ScenesSOConfig>();
    const ScenesSOData* scene = scenes ? scenes->Get(shownSceneID) : nullptr;
    return scene ? scene->GetMusic() : mc_NoMusic;
}

bool SceneBlockSOData::ExistCollider() const
{
    if (!compound)
        return colliderMode > CollisionMode::Ray;

    // A compound collider needs three lists of equal length, one entry of each per part. Two
    // centers and two sizes with one euler count as no collider.
    const std::size_t count = colliderCenters.size();
    return count > 0 && colliderSizes.size() == count && colliderEulers.size() == count;
}

std::vector<SceneUIParameter> SceneUISOData::GetParameters() const
{
    const auto* scenes = sceneIDs.empty() ? nullptr : DataSOManager::Get<ScenesSOConfig>();
    if (!scenes)
        return {};

    std::vector<SceneUIParameter> parameters;
    for (const int sceneID : sceneIDs)
    {
        if (const ScenesSOData* scene = scenes->Get(sceneID))
            parameters.push_back({sceneID, scene->title, scene->assetIcon});
    }
    return parameters;
}

} // namespace Orvane::inline Data
