#pragma once

#include "engine/base/Type.h"

namespace Orvane
{

/// The entry of the game flow: start-up calls `Initialize` once, when the framework is ready.
class GameManager
{
public:
    static void Initialize();

    /// Runs when the application quits, after the entity world has shut down.
    static void Quit();

    static bool Initialized();

    ORVANE_TYPE(GameManager, void)
    ORVANE_METHODS(Initialize)
};

} // namespace Orvane
