#pragma once

#include "kernel/assets/BundleFactory.h"
#include "kernel/core/runtime/Singleton.h"
#include "kernel/world/LineManager.h"
#include "kernel/world/PathFindManager.h"
#include "kernel/world/ScreenLineManager.h"

#include <mutex>
#include <utility>

namespace Orvane
{

/// Gives back, at the end of a test, what the app keeps for the rest of the process and no exit of its own
/// releases, so that the next test finds the process as it was at its start.
struct ProcessReset
{
    /// No instance of the singleton: the next `Instance` makes and sets up a new one. Nothing may hold on to
    /// the old one, nor any of its work be under way.
    template <class T>
    static void Fresh()
    {
        auto& slot = ProcessWide<typename Singleton<T>::Slot>();
        const std::lock_guard guard(slot.lock);
        slot.isSetUp.store(false, std::memory_order_release);
        delete std::exchange(slot.instance, nullptr);
    }

    /// No path grid.
    static void PathGrid() { PathFindManager::ms_PathGrid.reset(); }

    /// No route lines or screen lines loaded.
    static void Lines()
    {
        LineAddressManager::Lines().clear();
        LineManager::Lines().clear();
        ScreenLineManager::Lines().clear();
    }

    /// No bundle records: each names a file in the cache folder of the test that made it.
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
