/*
 * Reports the cells that `MakeUnit` leaves out of a unit; both functions only log, so the build
 * goes on with the next cell.
 */
#include "game/bullets/BulletUnitUtils.h"

#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

namespace Orvane::BulletUnitUtils
{

void LogInvalidCell(std::int32_t rowID, std::int32_t unitID)
{
    // Called for each such cell, so three in one step log this same line three times.
    LogManager::Error(fmt::format("The bullet id is invalid: {} => {}", rowID, unitID));
}

void LogFullUnit(std::int32_t rowID, std::int32_t unitID)
{
    LogManager::Error(fmt::format("Bullet unit row {} unit {} has more than {} cells; the first {} are kept",
                                  rowID, unitID, BulletCellList::Capacity, BulletCellList::Capacity));
}

} // namespace Orvane::BulletUnitUtils
