#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// Puts the network's components on the driver's object at start, and ends every connector at the end.
class NetworkInitializer
{
public:
    /// Adds and initialises the downloader and the receive managers, then the registry, then the thread
    /// controller.
    static void Initialize(Engine::Ref<Engine::SceneObject> driver);
    static void Exit();
};

} // namespace Orvane
