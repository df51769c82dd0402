#pragma once

#include "kernel/boot/scenes/SceneStateBase.h"

namespace Orvane
{

/// The sample's lobby: row 1 of `SceneStatesSOConfig`, whose default scene is the lobby scene. Start-up
/// registers it with the other scene states; the game flow enters it with
/// `IntStateMachine<SceneStateBase, int>::ChangeState(LobbyState::mc_ID, 0)`.
class LobbyState final : public SceneStateBase
{
public:
    static constexpr int mc_ID = 1;

    int ID() const override { return mc_ID; }

    void SceneLoaded(bool result, int sceneID) override;

    ORVANE_TYPE(LobbyState, SceneStateBase)
};

} // namespace Orvane
