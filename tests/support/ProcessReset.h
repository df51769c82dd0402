#pragma once

#include "kernel/assets/BundleFactory.h"
#include "kernel/world/PathFindManager.h"

namespace Orvane
{

/// Gives back, at the end of a test, what the app keeps for the rest of the process and no exit of its own
/// releases, so that the next test finds the process as it was at its start.
struct ProcessReset
{
    /// No path grid.
    static void PathGrid() { PathFindManager::ms_PathGrid.reset(); }

    /// No bundle records: theirs name files of the test's own cache folder.
    static void Bundles()
    {
        BundleFactory& factory = BundleFactory::Instance();
        factory.m_UpdateCount = 0;
        factory.m_ReleaseAsync.clear();
        factory.m_ReleaseBundles.clear();
        factory.m_Bundles.clear();
        factory.m_AsyncDict.clear();
        factory.m_Making.clear();
    }
};

} // namespace Orvane
