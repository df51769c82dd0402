#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PropertyBlock.h"
#include "game/grid/GridSystems.h"

#include <functional>
#include <memory>

namespace Orvane
{

/// The local player's building range: a set of cells that only grows until `Reset`, drawn as one quad per
/// blank range cell. Main thread only.
class GridRangeManager
{
public:
    GridRangeManager() = delete;

    static void Initialize();
    static void Exit();
    static void ClearDraws();
    static void DestroyMesh();

    /// Empties the range.
    static void Reset();

    /// The range is rebuilt before the next draw.
    static void Dirty() { ms_Dirty = true; }

    static void Add(const Engine::Vector2Int& cell);

    /// The cells of `rangeLayer` rings around the cell.
    static void AddRange(const Engine::Vector2Int& cell);
    static void AddRange(const Engine::Vector3& world);

    static bool IsValid(const Engine::Vector2Int& cell) { return ms_GridPositions.contains(cell); }
    static bool IsValid(const Engine::Vector3& world);

    /// Walks a copy, so that the callback may add cells.
    static void ForEach(const std::function<void(const Engine::Vector2Int&)>& callback);

    static const CellSet& GridPositions() { return ms_GridPositions; }

    static void RebuildMesh();
    static void DrawMesh();

    /// The range mesh of the last rebuild, or none.
    static Engine::Ref<Engine::Mesh> Mesh() { return ms_Mesh; }
    static bool IsDirty() { return ms_Dirty; }

private:
    static int RangeLayer();

    static inline bool ms_Dirty = true;
    static inline Engine::Ref<Engine::Mesh> ms_Mesh;
    static inline Engine::Ref<Engine::Material> ms_Material;
    static inline std::unique_ptr<Engine::PropertyBlock> ms_Property;
    static inline CellSet ms_Blanks;
    static inline CellSet ms_GridPositions;
};

} // namespace Orvane
