#pragma once

#include "engine/ecs/ParallelContainers.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/targets/QuadrantCells.h"
#include "game/ground/targets/TargetComponents.h"
#include "game/targets/InspectionComponents.h"
#include "game/targets/QuadrantComponents.h"
#include "game/targets/TargetFindComponents.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace Orvane
{

/// The quadrant search over `QuadrantCells`: a search looks into the searcher's own cell and the eight around
/// it, and nowhere else, however large its radius.
///
/// Each frame the system gives every switched-on quadrant finder the nearest opponent within its range, in
/// its `TargetComponent`; a finder that finds nothing keeps what it had. It also hosts the jobs of the
/// queued nearest and random requests. The game-logic module creates it.
class QuadrantSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// The cells' size and the weight of a row in a key, under the names by which the game-logic module knows
    /// them; the cells themselves are `QuadrantCells`, which the searches of every feature use.
    static constexpr std::int32_t CELL_SIZE = QuadrantCells::CELL_SIZE;
    static constexpr std::int32_t MULTIPLIER = QuadrantCells::MULTIPLIER;

    /// The key of a position's cell on the plane, `QuadrantCells::Key`, for the game-logic module.
    static std::int32_t ConvertPositionKey(const Engine::Vector3& position, AxisPair axis)
    {
        return QuadrantCells::Key(position, axis);
    }

    template <class T>
    using KeyMap = Engine::ParallelMultiMap<std::int32_t, T>;

    /// The entries of one frame by cell, written in parallel into the slot of each entity's query index and
    /// then filed once, so that the entries of a cell lie side by side in query order. A cell is found by its
    /// key in a table of open addresses.
    template <class T>
    class CellMap
    {
    public:
        /// Room for `count` entries, none of them set.
        void Reset(int count)
        {
            m_Slots.assign(static_cast<std::size_t>(count), {});
            m_Used.assign(static_cast<std::size_t>(count), 0);
            m_Values.clear();
            m_Starts.clear();
        }

        /// From a parallel loop: each index once.
        void Set(int index, std::int32_t key, T value)
        {
            m_Slots[static_cast<std::size_t>(index)] = {key, std::move(value)};
            m_Used[static_cast<std::size_t>(index)] = 1;
        }

        /// Files what was set; the main thread calls it between the loop that sets and those that read.
        void Build();

        int Count() const { return static_cast<int>(m_Values.size()); }

        /// The entries of one cell, in query order.
        std::span<const T> Values(std::int32_t key) const
        {
            if (m_Values.empty())
                return {};
            for (std::size_t at = Home(key);; at = (at + 1) & m_Mask)
            {
                const Cell& cell = m_Cells[at];
                if (cell.first == cell.last)
                    return {};
                if (cell.key == key)
                    return std::span<const T>(m_Values).subspan(cell.first, cell.last - cell.first);
            }
        }

    private:
        /// A slot of the table: the cell's key and where its entries lie; an empty slot has none.
        struct Cell
        {
            std::int32_t key = 0;
            std::uint32_t first = 0;
            std::uint32_t last = 0;
        };

        std::size_t Home(std::int32_t key) const
        {
            constexpr std::uint32_t golden = 0x9E3779B9U;
            return static_cast<std::size_t>((static_cast<std::uint32_t>(key) * golden) >> m_Shift);
        }

        std::vector<std::pair<std::int32_t, T>> m_Slots;
        std::vector<std::uint8_t> m_Used;
        /// Each set slot's key, lifted to an unsigned order, above its index.
        std::vector<std::uint64_t> m_Order;
        std::vector<T> m_Values;
        std::vector<std::uint32_t> m_Starts;
        std::vector<Cell> m_Cells;
        std::size_t m_Mask = 0;
        int m_Shift = 0;
    };

    /// Files every entity under its key, without a team test.
    struct FillEntityMapJob
    {
        AxisPair axis = AxisPair::XY;
        KeyMap<Engine::Entity>* entityMap = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform) const;
    };

    /// Files the targets of a team other than 0 under their keys.
    struct FillQuadrantElementMapJob
    {
        AxisPair axis = AxisPair::XY;
        CellMap<QuadrantElement>* elementMap = nullptr;

        void Execute(Engine::Entity entity, int index, const Engine::LocalToWorld& transform,
                     const UniqueIDComponent& idData, const InfluenceTag& influenceData) const;
    };

    /// The same without the unique id.
    struct FillQuadrantDataMapJob
    {
        AxisPair axis = AxisPair::XY;
        KeyMap<QuadrantComponent>* quadrantMap = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                     const InfluenceTag& influenceData) const;
    };

    /// The nearest opponent within the finder's range in its block; `Null` when there is none.
    struct FindNearestTargetJob
    {
        AxisPair axis = AxisPair::XY;
        const CellMap<QuadrantElement>* targetMap = nullptr;

        QuadrantElement Execute(const Engine::LocalToWorld& transform, const InfluenceTag& influenceData,
                                const QuadrantFindComponent& findData) const;

        /// Takes an opponent of the key's cell that lies within `rangeSq` and strictly nearer than `nearest`.
        void TryFindNearestTarget(std::int32_t key, const Engine::Vector3& position,
                                  const InfluenceTag& influenceData, float rangeSq, float& nearest,
                                  QuadrantElement& element) const;
    };

    /// Writes what was found into the finder's target; `primary` and `terminus` stay.
    struct RefreshTargetJob
    {
        static void Execute(TargetComponent& targetData, const QuadrantElement& element);
    };

    // The jobs of the queued nearest and random requests.

    /// Files every target under its key.
    struct FillTargetJob
    {
        AxisPair axis = AxisPair::XY;
        KeyMap<TargetElement>* targetMap = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                     const UniqueIDComponent& idData) const;
    };

    /// Answers each nearest request of a finder's buffer under its id, the first answer of an id staying,
    /// and empties the buffer.
    struct FindTargetJob
    {
        AxisPair axis = AxisPair::XY;
        const KeyMap<TargetElement>* targetMap = nullptr;
        Engine::ParallelMap<std::uint32_t, TargetElement>* findMap = nullptr;

        void Execute(Engine::Buffer<QuadrantFindBufElement>& findBuf) const;

        void TryFindNearestTarget(std::int32_t key, float sqDistance, const Engine::Vector3& position,
                                  float& nearest, TargetElement& element) const;
    };

    /// Answers each random request with one target in range, drawn from the frame's seed and the finder's
    /// index, and empties the buffer.
    struct RandomTargetJob
    {
        AxisPair axis = AxisPair::XY;
        std::uint32_t seed = 0;
        const KeyMap<TargetElement>* targetMap = nullptr;
        Engine::ParallelMap<std::uint32_t, TargetElement>* findMap = nullptr;

        void Execute(Engine::Entity entity, Engine::Buffer<QuadrantRandomBufElement>& findBuf) const;

        /// Appends every target of the key's cell within `sqDistance`.
        void FillTargets(std::int32_t key, float sqDistance, const Engine::Vector3& position,
                         std::vector<TargetElement>& targets) const;
    };

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<QuadrantFindTag, const Engine::LocalToWorld, const QuadrantFindComponent,
                  const InfluenceTag, InPlay>
        m_FindQuery{*this, Engine::Required};
    Engine::Query<QuadrantTargetTag, const Engine::LocalToWorld, const UniqueIDComponent, const InfluenceTag,
                  InPlay>
        m_TargetQuery{*this, Engine::Required};
    CellMap<QuadrantElement> m_ElementMap;
};

template <class T>
void QuadrantSystem::CellMap<T>::Build()
{
    constexpr std::uint64_t signBit = 0x80000000U;
    constexpr int indexBits = 32;
    m_Order.clear();
    for (std::size_t i = 0; i < m_Used.size(); ++i)
    {
        if (m_Used[i])
        {
            const auto key = static_cast<std::uint32_t>(m_Slots[i].first);
            m_Order.push_back((std::uint64_t{key} ^ signBit) << indexBits | i);
        }
    }
    // The index below the key keeps the query order within a cell.
    std::ranges::sort(m_Order);
    m_Values.reserve(m_Order.size());
    std::int32_t lastKey = 0;
    for (const std::uint64_t entry : m_Order)
    {
        const auto& [key, value] = m_Slots[static_cast<std::size_t>(entry & 0xFFFFFFFFU)];
        if (m_Values.empty() || key != lastKey)
            m_Starts.push_back(static_cast<std::uint32_t>(m_Values.size()));
        lastKey = key;
        m_Values.push_back(value);
    }
    m_Starts.push_back(static_cast<std::uint32_t>(m_Values.size()));

    // At most half of the table's slots are taken, so that a search ends soon at an empty one.
    const std::size_t cells = m_Starts.size() - 1;
    const int bits = std::max(1, static_cast<int>(std::bit_width(2 * cells - (cells > 0 ? 1 : 0))));
    m_Shift = indexBits - bits;
    m_Mask = (std::size_t{1} << bits) - 1;
    m_Cells.assign(m_Mask + 1, Cell{});
    for (std::size_t cell = 0; cell < cells; ++cell)
    {
        const std::uint32_t first = m_Starts[cell];
        const std::int32_t key = m_Slots[static_cast<std::size_t>(m_Order[first] & 0xFFFFFFFFU)].first;
        std::size_t at = Home(key);
        while (m_Cells[at].first != m_Cells[at].last)
            at = (at + 1) & m_Mask;
        m_Cells[at] = {key, first, m_Starts[cell + 1]};
    }
}

} // namespace Orvane
