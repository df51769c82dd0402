#pragma once

#include "engine/scene/Scene.h"

namespace Orvane
{

/// Keeps its scene object alive across scene loads.
class DontDestroyAssistor : public Engine::Component
{
    void OnCreate() override { Engine::SceneManager::KeepAcrossScenes(Owner()); }

    ORVANE_TYPE(DontDestroyAssistor, Engine::Component)
};

/// The same, for an object that is none of the user's business. The engine neither lists nor saves live
/// objects, so there is nothing to hide it from.
class KeepObjectAssistor final : public DontDestroyAssistor
{
    ORVANE_TYPE(KeepObjectAssistor, DontDestroyAssistor)
};

} // namespace Orvane
