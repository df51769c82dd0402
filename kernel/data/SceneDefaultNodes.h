#pragma once

#include "kernel/data/local/SceneNodeDatabase.h"

namespace Orvane
{

/// The decorations that each scene has before the player changes any. Main thread only.
class SceneDefaultNodes
{
public:
    SceneDefaultNodes() = delete;

    struct Data
    {
        int sceneID = 0;
        std::vector<SceneNodeDatabase::Node> nodes;
    };

    /// `Initialized` follows when `ScenesSOConfig` has arrived; until then there is nothing to walk.
    static void Initialize();
    static void Exit();
    static bool Initialized();
    static void ForEach(const Engine::Action<const Data&>& func);
};

} // namespace Orvane
