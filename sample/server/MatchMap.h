#pragma once

#include "engine/math/Vector.h"
#include "kernel/world/PathFindManager.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Orvane::Sample
{

/// The match's scene map as the server walks it: the cells of the field's grid on which the map's table puts
/// a block, and routes round them. The sample's map is the content's own table, which the clients load too,
/// so that what the server walks goes round the blocks that every client shows. Main thread only.
class MatchMap
{
public:
    /// The map of the sample's content, made on first use.
    static const MatchMap& Sample();

    /// From the text of a scene-map table; a row without a block or off the grid places nothing.
    explicit MatchMap(std::string_view table);

    bool IsBlocked(const Engine::Vector2Int& cell) const;
    bool IsBlocked(const Engine::Vector3& position) const;
    std::size_t BlockedCount() const { return m_Blocked; }

    /// Where a walker that is to stand at `position` stands: there when its cell is free, else at the centre
    /// of the nearest free cell (`FieldLayout::FreePlace`).
    Engine::Vector3 FreePlace(const Engine::Vector3& position) const;

    /// The points to walk through from `from` to `to`, straight from each to the next, with no step inside a
    /// blocked cell: the centre of the start cell, the centres of the cells between and `to` itself. Only
    /// `to` when both share a cell; nothing when no route leads there or either lies off the grid.
    std::vector<Engine::Vector3> Route(const Engine::Vector3& from, const Engine::Vector3& to) const;

private:
    class Cell;

    /// Makes this map's cells the path grid that the finder searches, unless they are already.
    void Install() const;

    std::vector<std::shared_ptr<Cell>> m_Cells;
    std::size_t m_Blocked = 0;
    mutable PathFinding m_Finder;
};

} // namespace Orvane::Sample
