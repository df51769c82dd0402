/*
 * Turns the grid settings and sets of cells into meshes: lines for the full grid, merged lines for
 * the edges of blank cells or the border of a region, and one quad per cell for a filled region.
 * The edge builders put each cell's edges into one `EdgeTable` per direction, which joins touching
 * pieces and appends them to the mesh data. Vertices are world positions, computed from the grid's
 * origin and cell size.
 */
#include "game/grid/GridUtils.h"

#include <algorithm>
#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

// The end of one cell and the start of the next are computed separately and may differ by
// rounding; a gap up to this length still counts as touching.
constexpr float mc_MergeTolerance = 0.001f;

/// The edges of one direction, by the coordinate of their grid line, in the order the lines were met.
class EdgeTable
{
public:
    void Add(float key, float min, float max)
    {
        // The size before the push is the index that a new line will get.
        auto [found, added] = m_Index.try_emplace(key, m_Lines.size());
        if (added)
            m_Lines.push_back({key, {}});
        m_Lines[found->second].second.push_back({min, max});
    }

    /// `vertical` lines run along z at x = key; the others along x at z = key.
    void Emit(bool vertical, bool addNormal, MeshData& data)
    {
        for (auto& [key, ranges] : m_Lines)
        {
            // Each range is compared with the open one alone, so they must come by their start:
            // {0,1}, {3,4}, {1,2} become the segments 0 to 2 and 3 to 4.
            std::stable_sort(
                ranges.begin(), ranges.end(),
                [](const GridUtils::FloatRange& a, const GridUtils::FloatRange& b) { return a.min < b.min; });
            // `Add` gives every line a range as it creates it, so there is a first one.
            GridUtils::FloatRange open = ranges.front();
            for (std::size_t index = 1; index < ranges.size(); ++index)
            {
                if (ranges[index].min <= open.max + mc_MergeTolerance)
                {
                    // The maximum keeps the longer end when a range repeats the open one, as the
                    // edge shared by two blank cells does.
                    open.max = std::max(open.max, ranges[index].max);
                    continue;
                }
                Segment(vertical, key, open, addNormal, data);
                open = ranges[index];
            }
            // The loop closes a range only when it meets a gap, so the last one is still open
            // here.
            Segment(vertical, key, open, addNormal, data);
        }
    }

private:
    static void Segment(bool vertical, float key, const GridUtils::FloatRange& range, bool addNormal,
                        MeshData& data)
    {
        constexpr float y = GridUtils::mc_OverlayHeight;
        // Counted before the pushes, so that both tables can append to the same data.
        const auto first = static_cast<std::uint32_t>(data.positions.size());
        data.positions.push_back(vertical ? Vector3(key, y, range.min) : Vector3(range.min, y, key));
        data.positions.push_back(vertical ? Vector3(key, y, range.max) : Vector3(range.max, y, key));
        data.subMeshes.front().indices.push_back(first);
        data.subMeshes.front().indices.push_back(first + 1);
        if (addNormal)
        {
            data.normals.push_back(Axis::Up);
            data.normals.push_back(Axis::Up);
        }
    }

    // Places in `m_Lines` rather than pointers, since that vector moves its elements as it grows.
    std::unordered_map<float, std::size_t> m_Index;
    std::vector<std::pair<float, std::vector<GridUtils::FloatRange>>> m_Lines;
};

struct CellEdges
{
    float x0, x1, z0, z1;
};

// A cell's y runs along world z: with the origin at 0 and a cell size of 2, cell (1, 3) spans x 2
// to 4 and z 6 to 8.
CellEdges EdgesOf(const Vector2Int& cell, const GridComponent& grid)
{
    const float x0 = grid.origin.x + grid.cellSize * static_cast<float>(cell.x);
    const float z0 = grid.origin.z + grid.cellSize * static_cast<float>(cell.y);
    return {x0, x0 + grid.cellSize, z0, z0 + grid.cellSize};
}

// The submesh must be there before any line is added, since indices go to `subMeshes.front()`.
MeshData LineData()
{
    MeshData data;
    data.subMeshes.push_back(SubMesh{{}, Topology::Lines});
    return data;
}

std::vector<Vector2Int> Working(const CellSet& blanks, const CellSet& positions)
{
    std::vector<Vector2Int> working;
    for (const Vector2Int& position : positions)
    {
        if (blanks.contains(position))
            working.push_back(position);
    }
    return working;
}

} // namespace

// There is one more line than cells each way: a grid of 2 by 3 gets 3 + 4 lines, so 14 vertices.
// These lie at the origin's height, not at `mc_OverlayHeight`.
Ref<Mesh> GridUtils::GenerateGridMesh(const GridComponent& grid)
{
    MeshData data = LineData();
    const float size = grid.cellSize;
    const Vector3& origin = grid.origin;
    for (int column = 0; column <= grid.width; ++column)
    {
        const float x = origin.x + size * static_cast<float>(column);
        data.positions.push_back({x, origin.y, origin.z});
        data.positions.push_back({x, origin.y, origin.z + size * static_cast<float>(grid.height)});
    }
    for (int row = 0; row <= grid.height; ++row)
    {
        const float z = origin.z + size * static_cast<float>(row);
        data.positions.push_back({origin.x, origin.y, z});
        data.positions.push_back({origin.x + size * static_cast<float>(grid.width), origin.y, z});
    }
    for (std::uint32_t index = 0; index < data.positions.size(); ++index)
        data.subMeshes.front().indices.push_back(index);
    return Asset::Create<Mesh>(std::move(data));
}

// Inner edges are kept, unlike in the outline. Without blank cells the result is a mesh with no
// vertices, not an empty reference.
Ref<Mesh> GridUtils::GenerateBlankMesh(const CellSet& blanks, const GridComponent& grid, bool addNormal)
{
    MeshData data = LineData();
    EdgeTable vertical;
    EdgeTable horizontal;
    for (const Vector2Int& cell : blanks)
    {
        const CellEdges edges = EdgesOf(cell, grid);
        vertical.Add(edges.x0, edges.z0, edges.z1);
        vertical.Add(edges.x1, edges.z0, edges.z1);
        horizontal.Add(edges.z0, edges.x0, edges.x1);
        horizontal.Add(edges.z1, edges.x0, edges.x1);
    }
    vertical.Emit(true, addNormal, data);
    horizontal.Emit(false, addNormal, data);
    return Asset::Create<Mesh>(std::move(data));
}

Ref<Mesh> GridUtils::GenerateOutlineMesh(const CellSet& blanks, const CellSet& positions,
                                         const GridComponent& grid, bool addNormal)
{
    const std::vector<Vector2Int> working = Working(blanks, positions);
    if (working.empty())
        return {};
    // An edge is kept only where the cell across it is not a member, so a position that is not
    // blank is outlined as a hole. Cells (0, 0) and (1, 0) drop their shared edge, and the six
    // left merge into four lines.
    const CellSet members(working.begin(), working.end());
    EdgeTable vertical;
    EdgeTable horizontal;
    for (const Vector2Int& cell : working)
    {
        const CellEdges edges = EdgesOf(cell, grid);
        if (!members.contains(cell + Vector2Int(-1, 0)))
            vertical.Add(edges.x0, edges.z0, edges.z1);
        if (!members.contains(cell + Vector2Int(1, 0)))
            vertical.Add(edges.x1, edges.z0, edges.z1);
        if (!members.contains(cell + Vector2Int(0, -1)))
            horizontal.Add(edges.z0, edges.x0, edges.x1);
        if (!members.contains(cell + Vector2Int(0, 1)))
            horizontal.Add(edges.z1, edges.x0, edges.x1);
    }
    MeshData data = LineData();
    horizontal.Emit(false, addNormal, data);
    vertical.Emit(true, addNormal, data);
    if (data.positions.empty())
        return {};
    return Asset::Create<Mesh>(std::move(data));
}

Ref<Mesh> GridUtils::GenerateOutlineFillMesh(const CellSet& blanks, const CellSet& positions,
                                             const GridComponent& grid, bool addUV)
{
    const std::vector<Vector2Int> working = Working(blanks, positions);
    if (working.empty())
        return {};
    MeshData data;
    data.subMeshes.push_back(SubMesh{});
    data.positions.reserve(working.size() * 4);
    data.subMeshes.front().indices.reserve(working.size() * 6);
    constexpr float y = mc_OverlayHeight;
    for (const Vector2Int& cell : working)
    {
        const CellEdges edges = EdgesOf(cell, grid);
        const auto first = static_cast<std::uint32_t>(data.positions.size());
        // Neighbouring cells share no vertices, so that each quad can carry its own UVs from 0 to
        // 1.
        data.positions.insert(data.positions.end(),
                              {Vector3(edges.x0, y, edges.z0), Vector3(edges.x1, y, edges.z0),
                               Vector3(edges.x0, y, edges.z1), Vector3(edges.x1, y, edges.z1)});
        if (addUV)
            data.uvs.insert(data.uvs.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)});
        // Both triangles wind the same way and share the diagonal from `first + 1` to `first + 2`;
        // the second cell gets 4, 5, 6, 5, 7, 6.
        data.subMeshes.front().indices.insert(data.subMeshes.front().indices.end(),
                                              {first, first + 1, first + 2, first + 1, first + 3, first + 2});
    }
    return Asset::Create<Mesh>(std::move(data));
}

} // namespace Orvane
