#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// Whose music a scene state plays: its own or its scene's.
enum class SceneMusicMode
{
    State = 0,
    Data = 1,
};
ORVANE_ENUM(SceneMusicMode, State, Data)

/// The settings of the scene state with the row's id.
struct SceneStatesSOData : DataSOBase
{
    int backID = 0; ///< The loading background.
    int sceneID = -1;
    int gridID = 0;
    int weaponID = -1;
    float asymTime = -1.0f; ///< Above 0, the camera closes in on entry.
    float asymBegin = 20.0f;
    float asymEnd = 10.0f;
    SceneMusicMode musicMode = SceneMusicMode::State;
    Engine::OrderedMap<int, int> musics; ///< Music ids with their weights.
    std::vector<int> preloadDrawIDs;
    Engine::OrderedMap<std::string, int> loadUIs; ///< Template names with their panel ids.

    /// Drawn from its own musics or, in mode `Data`, from those of `sceneID`; -1 without any.
    int GetMusic(int sceneID) const;

    std::string_view JsonFilename() const override { return "SceneStates"; }

    ORVANE_TYPE(SceneStatesSOData, DataSOBase, backID, sceneID, gridID, weaponID, asymTime, asymBegin,
                asymEnd, musicMode, musics, preloadDrawIDs, loadUIs)
};

struct SceneStatesSOConfig : DataSOConfigBase<SceneStatesSOData>
{
    std::string_view InspectorName() const override { return "场景状态"; }

    ORVANE_TYPE(SceneStatesSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
