/*
 * Connects the play field to its summoning and building archive at load, and takes the connections
 * and creators back at unload.
 */
#include "game/root/groups/GameHandIns.h"

#include "engine/base/AtLoad.h"
#include "engine/base/Immortal.h"
#include "game/buildings/BuildingManager.h"
#include "game/data/BuildingSOConfig.h"
#include "game/field/FlagManager.h"
#include "game/field/GadaboutManager.h"
#include "game/field/ItemManager.h"
#include "game/field/MineManager.h"
#include "game/root/editor/BuildingDatabase.h"
#include "game/root/summon/SummonManager.h"
#include "game/traps/TrapManager.h"
#include "kernel/data/local/CoreDatabase.h"

#include <stdexcept>
#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

struct Installed
{
    bool installed = false;
};

const IBuildingArchive& BuildingArchive()
{
    // The database is looked up on each access, so no reference is kept from install time.
    return CoreDatabase::Get<BuildingDatabase>();
}

const AtLoad installed{&GameHandIns::Install, &GameHandIns::Uninstall};

} // namespace

void GameHandIns::Install()
{
    // The flag is set and its old value tested in one step, so a second install throws before
    // anything is connected again.
    if (std::exchange(Immortal<Installed>().installed, true))
        throw std::logic_error("The play field's hand-ins are installed already");

    SummonManager::Initialize();
    IBuildingArchive::SetAccess(&BuildingArchive);
}

void GameHandIns::Uninstall()
{
    // Uninstalling when nothing is installed is a harmless return, and install may follow again
    // afterwards.
    if (!std::exchange(Immortal<Installed>().installed, false))
        return;

    IBuildingArchive::SetAccess(nullptr);
    // Empty creators replace the old ones so that the managers keep no callbacks into this module.
    BuildingManager::SetCreator({});
    TrapManager::SetCreator({});
    MineManager::SetCreator({});
    ItemManager::SetCreator({});
    GadaboutManager::SetCreator({});
    FlagManager::SetCreator({});
}

bool GameHandIns::IsInstalled()
{
    return Immortal<Installed>().installed;
}

} // namespace Orvane
