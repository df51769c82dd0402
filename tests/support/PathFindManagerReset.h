#pragma once

#include "kernel/world/PathFindManager.h"

namespace Orvane
{

/// Gives the process back without a path grid, as a test found it: the manager's own exit keeps the grid.
struct PathFindManagerReset
{
    static void Forget() { PathFindManager::ms_PathGrid.reset(); }
};

} // namespace Orvane
