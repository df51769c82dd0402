#pragma once

#include "engine/base/Event.h"
#include "engine/math/Vector.h"
#include "kernel/world/GridOccupation.h"

#include <any>
#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace Orvane
{

/// The cell that was set, for the handlers of `Grid<T>::onGridObjectChanged`.
struct GridObjectChangedArgs
{
    int x = 0;
    int y = 0;
};

/// What a cell value may implement so that the grid can reset and filter it. The meaning of the conditions
/// belongs to the cell type.
class IGridObject
{
public:
    virtual ~IGridObject() = default;

    virtual void Reset() = 0;
    virtual bool Filter(std::span<const std::any> conditions) = 0;
};

namespace GridDetail
{

template <class T>
struct PointeeOf
{
    using Type = void;
};
template <class U>
struct PointeeOf<U*>
{
    using Type = U;
};
template <class U>
struct PointeeOf<std::shared_ptr<U>>
{
    using Type = U;
};
template <class U>
struct PointeeOf<std::unique_ptr<U>>
{
    using Type = U;
};

/// The cell-object interface of a cell value: the value itself, or what a pointer to it points at. Null for
/// a null pointer and for cell types that lack the interface.
template <class T>
IGridObject* AsGridObject(T& cell)
{
    using Pointee = typename PointeeOf<T>::Type;
    // A cell type that is not a pointer has a void pointee, which is neither derived nor polymorphic.
    if constexpr (std::derived_from<T, IGridObject>)
        return &cell;
    else if constexpr (std::derived_from<Pointee, IGridObject>)
        return cell ? static_cast<IGridObject*>(&*cell) : nullptr;
    else if constexpr (std::is_polymorphic_v<Pointee>)
        return cell ? dynamic_cast<IGridObject*>(&*cell) : nullptr;
    else
        return nullptr;
}

/// A cell coordinate from a world distance in cells, saturated to ±2^30 so that a huge, infinite or NaN
/// position lies outside every grid and later arithmetic cannot overflow.
inline int CellCoordinate(float cells)
{
    constexpr float mc_Limit = 1073741824.0f;
    if (!(cells > -mc_Limit))
        return -static_cast<int>(mc_Limit);
    if (cells >= mc_Limit)
        return static_cast<int>(mc_Limit);
    return static_cast<int>(std::floor(cells));
}

} // namespace GridDetail

/// A fixed rectangle of square cells on the ground plane of a scene-object world, one value of type `T` per
/// cell. Cell (x, y) covers the square whose corner is origin + (x·cellSize, 0, y·cellSize); the grid's x
/// runs along world X, its y along world Z, and world Y is ignored when a position becomes a cell.
///
/// `T` is a plain value or a pointer to a cell object; when cell (0, 0), as the factory made it, implements
/// `IGridObject`, the grid is of the object kind and can reset and filter its cells. Main thread only,
/// apart from adding and removing change handlers.
///
/// A width, height or cell size that is not positive gives a grid without cells, which contains nothing.
template <class T>
class Grid
{
public:
    using Factory = std::function<T(Grid&, int, int)>;
    using Cells = std::vector<T>;
    using ChangedEvent = Engine::Event<const Grid&, const GridObjectChangedArgs&>;

    /// Handlers are added and removed under a lock, so another thread may do so while cells change.
    class ChangedHandlers
    {
    public:
        void Add(const typename ChangedEvent::Listener& listener)
        {
            const std::scoped_lock lock(m_Mutex);
            m_Event.Add(listener);
        }

        void Remove(const typename ChangedEvent::Listener& listener)
        {
            const std::scoped_lock lock(m_Mutex);
            m_Event.Remove(listener);
        }

    private:
        friend class Grid;

        ChangedEvent Snapshot() const
        {
            const std::scoped_lock lock(m_Mutex);
            return m_Event;
        }

        mutable std::mutex m_Mutex;
        ChangedEvent m_Event;
    };

    ChangedHandlers onGridObjectChanged;

    /// `showDebug` is accepted and does nothing.
    Grid(int width, int height, float cellSize, const Engine::Vector3& origin,
         const Factory& createGridObject, bool showDebug = false)
        : m_CellSize(cellSize), m_Origin(origin)
    {
        static_cast<void>(showDebug);
        if (width > 0 && height > 0 && cellSize > 0.0f && std::isfinite(cellSize))
        {
            m_Width = width;
            m_Height = height;
        }
        m_GridArray.resize(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height));
        for (int x = 0; x < m_Width; ++x)
            for (int y = 0; y < m_Height; ++y)
                m_GridArray[Index(x, y)] = createGridObject ? createGridObject(*this, x, y) : T{};
        m_IsObject = !m_GridArray.empty() && GridDetail::AsGridObject(m_GridArray.front()) != nullptr;
    }

    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    bool IsGridObject() const { return m_IsObject; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    float GetCellSize() const { return m_CellSize; }
    float GetRealWidth() const { return m_CellSize * static_cast<float>(m_Width); }
    float GetRealHeight() const { return m_CellSize * static_cast<float>(m_Height); }
    Engine::Vector3 GetCellRectSize() const { return {m_CellSize, 0.0f, m_CellSize}; }
    const Engine::Vector3& GetOrigin() const { return m_Origin; }
    void SetOrigin(const Engine::Vector3& origin) { m_Origin = origin; }

    /// Every cell, x-major: cell (x, y) is element `GetMeshIndex(x, y)`.
    std::span<const T> GetCells() const { return m_GridArray; }

    /// x·height + y, with no bounds test.
    int GetMeshIndex(int x, int y) const { return x * m_Height + y; }

    /// The cell's corner.
    Engine::Vector3 GetWorldPosition(int x, int y) const
    {
        return m_Origin +
               Engine::Vector3(static_cast<float>(x) * m_CellSize, 0.0f, static_cast<float>(y) * m_CellSize);
    }

    Engine::Vector3 GetCenterPosition(int x, int y) const
    {
        return GetWorldPosition(x, y) + GetCellRectSize() * 0.5f;
    }

    /// Always writes the cell; true when it lies inside the grid.
    bool GetGridPosition(const Engine::Vector3& worldPosition, int& x, int& y) const
    {
        GetXY(worldPosition, x, y);
        return Contains(x, y);
    }

    bool Contains(int x, int y) const { return x >= 0 && x < m_Width && y >= 0 && y < m_Height; }

    bool Contains(const Engine::Vector3& worldPosition) const
    {
        int x = 0;
        int y = 0;
        return GetGridPosition(worldPosition, x, y);
    }

    /// With `widthDirection`: 0 ≤ x < width / 2, y ignored; without: 0 ≤ y < height / 2, x ignored.
    bool ContainsHalfGrid(int x, int y, bool widthDirection = true) const
    {
        return widthDirection ? x >= 0 && x < m_Width / 2 : y >= 0 && y < m_Height / 2;
    }

    bool ContainsHalfGrid(const Engine::Vector3& worldPosition, bool widthDirection = true) const
    {
        int x = 0;
        int y = 0;
        GetXY(worldPosition, x, y);
        return ContainsHalfGrid(x, y, widthDirection);
    }

    /// width − x inside the grid (not width − 1 − x); x itself outside.
    int GetSymmetryGridX(int x) const { return x < 0 || x >= m_Width ? x : m_Width - x; }
    int GetSymmetryGridY(int y) const { return y < 0 || y >= m_Height ? y : m_Height - y; }

    /// The number of cells of a footprint; −1 for a value outside the enumeration.
    static int OccupationCount(GridOccupation occupation)
    {
        const int side = Side(occupation);
        return side == 0 ? -1 : side * side;
    }

    /// The default value outside the grid.
    T GetGridObject(int x, int y) const { return Contains(x, y) ? m_GridArray[Index(x, y)] : T{}; }

    T GetGridObject(const Engine::Vector3& worldPosition) const
    {
        int x = 0;
        int y = 0;
        GetXY(worldPosition, x, y);
        return GetGridObject(x, y);
    }

    /// Stores the value and raises the change event; outside the grid nothing happens.
    void SetGridObject(int x, int y, T cell)
    {
        if (!Contains(x, y))
            return;
        m_GridArray[Index(x, y)] = std::move(cell);
        TriggerGridObjectChanged(x, y);
    }

    void SetGridObject(const Engine::Vector3& worldPosition, T cell)
    {
        int x = 0;
        int y = 0;
        GetXY(worldPosition, x, y);
        SetGridObject(x, y, std::move(cell));
    }

    /// Raises the change event for a cell whose object the caller changed in place.
    void TriggerGridObjectChanged(int x, int y)
    {
        const ChangedEvent handlers = onGridObjectChanged.Snapshot();
        if (handlers.IsEmpty())
            return;
        handlers.Raise(*this, GridObjectChangedArgs{x, y});
    }

    /// Object kind: each cell object's `Reset`; otherwise every cell becomes the default value.
    void GridObjectReset()
    {
        for (T& cell : m_GridArray)
        {
            if (!m_IsObject)
                cell = T{};
            else if (IGridObject* object = GridDetail::AsGridObject(cell))
                object->Reset();
        }
    }

    // Cell lists. A Get form returns a new list, or nothing when it stays empty. A Fill form returns false at
    // once for a null list, otherwise clears it, fills it and says whether it is not empty. Cells outside the
    // grid are skipped.

    std::optional<Cells> GetOccupationGrid(int x, int y, GridOccupation occupation) const
    {
        return Collect([&](Cells& cells) { return FillCells(cells, x, y, occupation); });
    }

    std::optional<Cells> GetOccupationGrid(const Engine::Vector3& worldPosition,
                                           GridOccupation occupation) const
    {
        const auto [x, y] = CellOf(worldPosition);
        return GetOccupationGrid(x, y, occupation);
    }

    bool FillOccupationGrid(Cells* grids, int x, int y, GridOccupation occupation) const
    {
        return Refill(grids, [&](Cells& cells) { return FillCells(cells, x, y, occupation); });
    }

    bool FillOccupationGrid(Cells* grids, const Engine::Vector3& worldPosition,
                            GridOccupation occupation) const
    {
        const auto [x, y] = CellOf(worldPosition);
        return FillOccupationGrid(grids, x, y, occupation);
    }

    std::optional<Cells> GetNeighborAndSelfGrid(int x, int y) const
    {
        return Collect([&](Cells& cells) { return FillNeighborCells(cells, x, y, true); });
    }

    std::optional<Cells> GetNeighborAndSelfGrid(const Engine::Vector3& worldPosition) const
    {
        const auto [x, y] = CellOf(worldPosition);
        return GetNeighborAndSelfGrid(x, y);
    }

    bool FillNeighborAndSelfGrid(Cells* grids, int x, int y) const
    {
        return Refill(grids, [&](Cells& cells) { return FillNeighborCells(cells, x, y, true); });
    }

    bool FillNeighborAndSelfGrid(Cells* grids, const Engine::Vector3& worldPosition) const
    {
        const auto [x, y] = CellOf(worldPosition);
        return FillNeighborAndSelfGrid(grids, x, y);
    }

    std::optional<Cells> GetNeighborGrid(int x, int y) const
    {
        return Collect([&](Cells& cells) { return FillNeighborCells(cells, x, y, false); });
    }

    std::optional<Cells> GetNeighborGrid(const Engine::Vector3& worldPosition) const
    {
        const auto [x, y] = CellOf(worldPosition);
        return GetNeighborGrid(x, y);
    }

    bool FillNeighborGrid(Cells* grids, int x, int y) const
    {
        return Refill(grids, [&](Cells& cells) { return FillNeighborCells(cells, x, y, false); });
    }

    bool FillNeighborGrid(Cells* grids, const Engine::Vector3& worldPosition) const
    {
        const auto [x, y] = CellOf(worldPosition);
        return FillNeighborGrid(grids, x, y);
    }

    /// The footprint cells whose `Filter(conditions)` holds; nothing, without calling any cell, when the grid
    /// is not of the object kind.
    std::optional<Cells> GetFilterGrid(int x, int y, GridOccupation occupation,
                                       std::span<const std::any> conditions)
    {
        if (!m_IsObject)
            return std::nullopt;
        return Collect([&](Cells& cells) { return FillFilterCells(cells, x, y, occupation, conditions); });
    }

    bool FillFilterGrid(Cells* grids, int x, int y, GridOccupation occupation,
                        std::span<const std::any> conditions)
    {
        if (!m_IsObject)
            return false;
        return Refill(grids,
                      [&](Cells& cells) { return FillFilterCells(cells, x, y, occupation, conditions); });
    }

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_Height) + static_cast<std::size_t>(y);
    }

    void GetXY(const Engine::Vector3& worldPosition, int& x, int& y) const
    {
        x = GridDetail::CellCoordinate((worldPosition.x - m_Origin.x) / m_CellSize);
        y = GridDetail::CellCoordinate((worldPosition.z - m_Origin.z) / m_CellSize);
    }

    Engine::Vector2Int CellOf(const Engine::Vector3& worldPosition) const
    {
        Engine::Vector2Int cell{0, 0};
        GetXY(worldPosition, cell.x, cell.y);
        return cell;
    }

    bool TryGetCell(int x, int y, T& cell) const
    {
        if (!Contains(x, y))
        {
            cell = T{};
            return false;
        }
        cell = m_GridArray[Index(x, y)];
        return true;
    }

    bool TryGetGridObject(int x, int y, T& cell, std::span<const std::any> conditions)
    {
        if (!TryGetCell(x, y, cell))
            return false;
        IGridObject* object = GridDetail::AsGridObject(m_GridArray[Index(x, y)]);
        return object != nullptr && object->Filter(conditions);
    }

    static int Side(GridOccupation occupation)
    {
        switch (occupation)
        {
        case GridOccupation::Single:
            return 1;
        case GridOccupation::Four:
            return 2;
        case GridOccupation::Nine:
            return 3;
        case GridOccupation::Sixteen:
            return 4;
        case GridOccupation::TwentyFive:
            return 5;
        }
        return 0;
    }

    /// The offsets of a footprint's rows and columns, in visiting order: 0, +1, −1, +2, −2.
    static constexpr int mc_PatternOffsets[] = {0, 1, -1, 2, -2};

    template <class Visit>
    void ForEachPatternCell(int x, int y, GridOccupation occupation, Visit&& visit) const
    {
        const int side = Side(occupation);
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
            {
                const int cellX = x + mc_PatternOffsets[column];
                const int cellY = y + mc_PatternOffsets[row];
                if (Contains(cellX, cellY))
                    visit(cellX, cellY);
            }
    }

    bool FillCells(Cells& cells, int x, int y, GridOccupation occupation) const
    {
        ForEachPatternCell(x, y, occupation,
                           [&](int cellX, int cellY) { cells.push_back(m_GridArray[Index(cellX, cellY)]); });
        return !cells.empty();
    }

    bool FillFilterCells(Cells& cells, int x, int y, GridOccupation occupation,
                         std::span<const std::any> conditions)
    {
        ForEachPatternCell(x, y, occupation, [&](int cellX, int cellY) {
            T cell{};
            if (TryGetGridObject(cellX, cellY, cell, conditions))
                cells.push_back(std::move(cell));
        });
        return !cells.empty();
    }

    bool FillNeighborCells(Cells& cells, int x, int y, bool fillSelf) const
    {
        static constexpr int mc_Neighbours[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                    {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        if (fillSelf && Contains(x, y))
            cells.push_back(m_GridArray[Index(x, y)]);
        for (const auto& [dx, dy] : mc_Neighbours)
            if (Contains(x + dx, y + dy))
                cells.push_back(m_GridArray[Index(x + dx, y + dy)]);
        return !cells.empty();
    }

    template <class Fill>
    static std::optional<Cells> Collect(Fill&& fill)
    {
        Cells cells;
        if (!fill(cells))
            return std::nullopt;
        return cells;
    }

    template <class Fill>
    static bool Refill(Cells* grids, Fill&& fill)
    {
        if (grids == nullptr)
            return false;
        grids->clear();
        return fill(*grids);
    }

    bool m_IsObject = false;
    int m_Width = 0;
    int m_Height = 0;
    float m_CellSize = 0.0f;
    Engine::Vector3 m_Origin{0.0f};
    Cells m_GridArray;
};

} // namespace Orvane
