#pragma once

#include "kernel/boot/scenes/SceneAddressLoader.h"

namespace Orvane
{

/// The one way to change the engine scene, for the kernel and the game logic alike. It forwards to the
/// `SceneAddressLoader` on the driver object; without one, every operation does nothing.
class SceneLoadManager
{
public:
    using LoadBegin = SceneAddressLoader::LoadBegin;
    using LoadProgress = SceneAddressLoader::LoadProgress;
    using LoadEnd = SceneAddressLoader::LoadEnd;

    SceneLoadManager() = delete;

    static void Initialize();

    /// Starts loading the scene tables ahead of need.
    static void Perch();

    /// A null callback leaves the registered one in place.
    static void RegisterBegin(LoadBegin begin);
    static void RegisterProgress(LoadProgress progress);
    static void RegisterEnd(LoadEnd end);

    static void LoadScene(int sceneID, bool async);

    /// A load that is refused because another is running leaves that load's end callback in place.
    static void LoadSceneAsync(int sceneID, LoadEnd loaded);

    static void ManualLoadScene(const std::string& sceneName, bool async);

    /// These also show the scene-change bar.
    static void LoadSceneWithProgress(int sceneID, bool async);
    static void ManualLoadSceneWithProgress(const std::string& sceneName, bool async);
};

} // namespace Orvane
