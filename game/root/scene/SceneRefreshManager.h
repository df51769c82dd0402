#pragma once

namespace Orvane
{

/// What the game-logic module calls when it leaves a scene: resets the per-scene managers, then destroys
/// entities at once.
class SceneRefreshManager
{
public:
    /// Keeps the entities without `BaseTag` and those with `SceneSwitchDontDestroyTag`.
    static void Clear();

    /// Keeps nothing.
    static void ClearAll();

private:
    static void ResetManagers();
};

} // namespace Orvane
