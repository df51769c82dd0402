#pragma once

#include "engine/base/Enum.h"

namespace Orvane
{

class RegistSystemGroup;

/// Knows the registered system groups by mode, and fills and empties a mode's groups in the order of their
/// registration. Main thread only.
class SystemGroupManager
{
public:
    enum class Classify
    {
        Unknown = 0,
        Core = 1,
        Lobby = 2,
        Battle = 3,
    };

    static void Initialize() {}

    /// Forgets the groups; they stay in the world.
    static void Exit();

    static void RegisterGroup(RegistSystemGroup* group);
    static void UnregisterGroup(RegistSystemGroup* group);

    static void AddSystem(Classify classify);
    static void RemoveSystem(Classify classify);
};

ORVANE_ENUM(SystemGroupManager::Classify, Unknown, Core, Lobby, Battle)

} // namespace Orvane
