/*
 * Logs a scene load's outcome, then passes it to the base state.
 */
#include "sample/module/LobbyState.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

void LobbyState::SceneLoaded(bool result, int sceneID)
{
    if (result)
        LogManager::Info(fmt::format("LobbyState shows scene {}", sceneID));
    else
        LogManager::Error(fmt::format("LobbyState could not load scene {}", sceneID));
    // Reached after a failed load too, so the base receives either result.
    SceneStateBase::SceneLoaded(result, sceneID);
}

} // namespace Orvane
