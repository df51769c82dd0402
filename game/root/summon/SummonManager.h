#pragma once

#include "game/core/lifecycle/PendingCreations.h"
#include "game/field/FlagManager.h"
#include "game/field/GadaboutManager.h"
#include "game/field/MineManager.h"
#include "game/tool/ToolArchives.h"

#include <memory>

#include <span>

namespace msg
{
class CreateBuildings_S2C;
class CreateItems_S2C;
class CreateTraps_S2C;
} // namespace msg

namespace Orvane
{

/// Turns the map objects that the server announces into entities: it reads the table rows that the records
/// name, works out what each kind needs and has the entity creator make one entity per valid record, which
/// the recipes of the features' managers then compose in a fixed order. Flags, minecarts and wandering
/// monsters are made at once; items, traps and buildings are queued and made a few per creator tick.
///
/// The managers of the kinds reach it through the creators that `Initialize` installs in them, since they
/// sit below it. Everything here runs on the main thread and never throws.
class SummonManager
{
public:
    SummonManager() = delete;

    /// Installs the summoning as the creator of the flag, wandering-monster, item, minecart, trap and
    /// building managers; one of the play field's hand-ins (`GameHandIns`). Again is harmless.
    static void Initialize();

    static void CreateFlags(std::span<const FlagManager::Flag> flags);
    static void CreateMinecarts(std::span<const MineManager::Minecart> minecarts);
    static void CreateGadabouts(std::span<const GadaboutManager::Gadabout> gadabouts);
    /// The queued kinds: each entry is made only when its ticket of the kind manager's `Pending` still
    /// stands when its turn comes, so that a removal or a newer creation in the meantime has the last word.
    /// An entry without a ticket is always made.
    static void CreateItems(const msg::CreateItems_S2C* parameter,
                            std::span<const PendingCreations::Ticket> tickets = {});
    static void CreateTraps(const msg::CreateTraps_S2C* parameter,
                            std::span<const PendingCreations::Ticket> tickets = {});
    static void CreateBuildings(const msg::CreateBuildings_S2C* parameter,
                                std::span<const PendingCreations::Ticket> tickets = {});
    /// The buildings of a map-editor map: neutral, clickable, with a trigger collider; null records are
    /// skipped.
    static void CreateToolBuilding(
        std::span<const std::shared_ptr<ToolBuildingDatabase::Building>> buildings);
};

} // namespace Orvane
