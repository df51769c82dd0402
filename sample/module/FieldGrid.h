#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/EntityManager.h"

namespace Orvane
{

/// The field's cell grid, made from the grid table's row when the field opens, with the table's material
/// for its lines. Units claim the free cell they stand on, and claim anew whenever they step into another
/// free one. Main thread only.
class FieldGrid
{
public:
    FieldGrid() = delete;

    /// Makes the grid once its table and its material are loaded, then calls `ready`. Once; a later call
    /// does nothing.
    static void Prepare(const Engine::Action<>& ready);

    /// Whether the grid's settings are in place, so that cells convert to positions.
    static bool IsReady();

    /// A unit that claims the free cell it stands on once the grid's cells are made.
    static void AddUnit(Engine::Entity unit);

    /// Claims the free cells that units stepped into since the last call, and the cells under units that
    /// hold none once those are free.
    static void Tick(Engine::EntityManager& entities);

    /// Destroys the cells and forgets the units; a grid still loading is not made.
    static void Exit();
};

} // namespace Orvane
