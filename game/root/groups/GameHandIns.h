#pragma once

namespace Orvane
{

/// What the play field's root floor hands in to the floors below it, which call it without naming it.
/// `Install` runs once when the library is loaded, and `Uninstall` when it is unloaded; docs/architecture.md
/// lists every slot that they fill.
///
/// - the creators of the flag, wandering-monster, item, minecart, trap and building managers: the summoning
///   (`SummonManager::Initialize`), which turns the server's records into entities;
/// - `IBuildingArchive`'s access: the player's building archive (`BuildingDatabase`), which the building
///   table's conditions read.
class GameHandIns
{
public:
    GameHandIns() = delete;

    /// Fills every slot. A second install, while they are filled, is refused with `std::logic_error`, and
    /// changes nothing.
    static void Install();
    /// Empties every slot again: the managers then make nothing, and the table finds no archive.
    static void Uninstall();
    static bool IsInstalled();
};

} // namespace Orvane
