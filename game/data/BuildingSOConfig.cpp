/*
 * Answers whether the player may place one more building or build a level, by asking the archive
 * behind one process-wide function pointer. Both checks fetch the archive anew on every call, so a
 * changed access counts from the next check.
 */
#include "game/data/BuildingSOConfig.h"

#include <atomic>

namespace Orvane::inline Data
{

namespace
{

std::atomic<IBuildingArchive::Access> g_ArchiveAccess{nullptr};

} // namespace

IBuildingArchive::Access IBuildingArchive::SetAccess(Access access)
{
    return g_ArchiveAccess.exchange(access);
}

const IBuildingArchive* IBuildingArchive::Get()
{
    // Loaded once into a local, so that an exchange between the null test and the call cannot make
    // the call go through null.
    const Access access = g_ArchiveAccess.load();
    return access != nullptr ? &access() : nullptr;
}

bool BuildingSOData::ConditionPermit() const
{
    if (buildLimit < 1)
        return true;
    const IBuildingArchive* archive = IBuildingArchive::Get();
    const int owned = archive != nullptr ? archive->GetBuildingNumber(id) : 0;
    return owned < buildLimit;
}

bool BuildingLevelSOData::ConditionPermit(std::int32_t& buildingID, std::int32_t& buildingLevel) const
{
    buildingID = -1;
    buildingLevel = -1;
    if (!buildDependencies || buildDependencies->empty())
        return true;
    const IBuildingArchive* archive = IBuildingArchive::Get();
    for (const auto& [dependency, leastLevel] : *buildDependencies)
    {
        // Set before the test, so that an early return leaves the outputs naming the dependency
        // that failed.
        buildingID = dependency;
        buildingLevel = leastLevel;
        if (archive == nullptr || !archive->ConditionLevel(dependency, leastLevel))
            return false;
    }
    buildingID = -1;
    buildingLevel = -1;
    return true;
}

} // namespace Orvane::inline Data
