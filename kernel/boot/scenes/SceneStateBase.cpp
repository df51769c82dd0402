/*
 * Turns a scene state's table row into scene loads, music, a loading background, a camera move,
 * draw preloads and panels. Enter and ChangeScene both go through LoadScene, which passes the
 * scene id to SceneLoadManager and reports back to SceneLoaded; only a successful result goes on
 * to the music and the panels. Work that just needs the row asks for the states table through
 * AsyncGet, so it may happen after the method has returned. LoadScene reads the table at once
 * instead, and gives up when it finds no valid scene.
 */
#include "kernel/boot/scenes/SceneStateBase.h"

#include "kernel/boot/scenes/SceneLoadManager.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/ui/UIManager.h"
#include "kernel/ui/progress/ProgressManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::string_view mc_PanelExtension = ".prefab";

/// Calls `func` with the state's row once the table is there; nothing without a row.
void WithRow(int stateID, const std::function<void(const SceneStatesSOData&)>& func)
{
    // The id and the function are copied into the callback, which may run after this call has
    // returned.
    DataSOManager::AsyncGet<SceneStatesSOConfig>([stateID, func](const SceneStatesSOConfig& states) {
        if (const SceneStatesSOData* row = states.Get(stateID))
            func(*row);
    });
}

void TrimPanelName(Ref<SceneObject> panel)
{
    if (panel)
        SceneObjectExtension::TrimCloneNameSuffix(*panel);
}

} // namespace

void SceneStateBase::Enter(int sceneID)
{
    LoadScene(sceneID, {this, &SceneStateBase::SceneLoaded});
}

void SceneStateBase::SceneLoaded(bool result, int sceneID)
{
    if (!result)
        return;
    PlaySceneMusic(sceneID);
    ShowSceneUI();
}

void SceneStateBase::LoadScene(int sceneID, const Action<bool, int>& loaded)
{
    if (sceneID < 1)
    {
        // With id 0 and a row whose sceneID is 7, scene 7 is loaded and `loaded` later receives 7,
        // not 0. Without a table, a row or a valid default, the error is logged and `loaded` is
        // not called.
        const SceneStatesSOConfig* states = DataSOManager::Get<SceneStatesSOConfig>();
        const SceneStatesSOData* row = states ? states->Get(ID()) : nullptr;
        sceneID = row ? row->sceneID : sceneID;
        if (sceneID < 1)
        {
            LogManager::Error(fmt::format("SceneState( {0} ) can't find the scene: {1}", ID(), sceneID));
            return;
        }
    }
    SceneLoadManager::LoadSceneAsync(sceneID, [loaded, sceneID](bool result) {
        if (loaded)
            loaded(result, sceneID);
    });
}

void SceneStateBase::ChangeScene(int sceneID)
{
    if (sceneID < 1)
    {
        LogManager::Error(fmt::format("SceneState( {0} ) change an invalid scene: {1}", ID(), sceneID));
        return;
    }
    LoadScene(sceneID, {this, &SceneStateBase::SceneLoaded});
}

void SceneStateBase::PlaySceneMusic(int sceneID)
{
    WithRow(ID(),
            [sceneID](const SceneStatesSOData& row) { AudioManager::MusicPlay(row.GetMusic(sceneID)); });
}

void SceneStateBase::PlayGlobalMusic(int sceneID, int musicID)
{
    // Music 0 falls back on the row's music for the scene; music 12 plays as 12 whatever the
    // scene.
    if (musicID < 1)
        PlaySceneMusic(sceneID);
    else
        AudioManager::MusicPlay(musicID);
}

void SceneStateBase::ChangeLoadBackground()
{
    WithRow(ID(), [](const SceneStatesSOData& row) { ProgressManager::ChooseBackground(row.backID); });
}

void SceneStateBase::ViewAsymptotic(bool movable, const Action<>& ended)
{
    DataSOManager::AsyncGet<SceneStatesSOConfig>(
        [stateID = ID(), movable, ended](const SceneStatesSOConfig& states) {
            // Without a row, or with an asymTime of 0 or less, `ended` is called here; otherwise
            // it is handed on with the event.
            const SceneStatesSOData* row = states.Get(stateID);
            if (row && row->asymTime > 0.0f)
                EventDispatcher::TriggerEvent(Events::CameraEvent::Asymptotic, row->asymBegin, row->asymEnd,
                                              row->asymTime, movable, ended);
            else if (ended)
                ended();
        });
}

void SceneStateBase::PreloadDrawData()
{
    WithRow(ID(), [](const SceneStatesSOData& row) { DrawManager::Preload(row.preloadDrawIDs); });
}

void SceneStateBase::ShowSceneUI()
{
    WithRow(ID(), [](const SceneStatesSOData& row) {
        // An entry named "Bag" is loaded as "Bag.prefab"; an entry with an empty name is skipped.
        for (const auto& [name, panelID] : row.loadUIs)
            if (!name.empty())
                UIManager::ManualLoadUIAsync(panelID, name + std::string(mc_PanelExtension), &TrimPanelName);
    });
}

} // namespace Orvane
