#include "game/field/MineFindSystem.h"

#include "engine/base/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

struct FreeMine
{
    std::int32_t key = 0;
    std::uint32_t uniqueID = 0;
    Entity entity;
    Vector3 position{0.0f};
};

} // namespace

std::int32_t MineFindSystem::CellKey(const Vector3& position, AxisPair axis)
{
    float u = position.x;
    float v = position.z;
    if (axis == AxisPair::XY)
        v = position.y;
    else if (axis == AxisPair::YZ)
    {
        u = position.y;
        v = position.z;
    }
    const float column = std::floor(u / static_cast<float>(CELL_SIZE));
    const float row = std::floor(v / static_cast<float>(CELL_SIZE));
    return Saturate<std::int32_t>(column + row * static_cast<float>(MULTIPLIER));
}

void MineFindSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    if (!(Time().deltaTime > 0.0f) || !param)
        return;
    const AxisPair axis = param->axis;

    // Free mines by cell, in query order within a cell.
    std::vector<FreeMine> mines;
    m_MineQuery.ForEach(
        [&](Entity entity, const MineComponent&, const LocalToWorld& transform, const UniqueIDComponent& id) {
            mines.push_back({CellKey(transform.Position(), axis), id.identify, entity, transform.Position()});
        });
    if (mines.empty())
        return;
    std::ranges::stable_sort(mines, {}, &FreeMine::key);

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_MinecartQuery.ForEachParallel([&](Entity entity, int index, const MinecartComponent&,
                                        const LocalToWorld& transform, TargetComponent& target) {
        const Vector3 p = transform.Position();
        const std::int32_t c = CellKey(p, axis);
        constexpr std::array<std::int32_t, 9> offsets{0, -1, 1, 999, 1000, 1001, -1001, -1000, -999};
        float best = std::numeric_limits<float>::max();
        const FreeMine* found = nullptr;
        for (const std::int32_t offset : offsets)
        {
            const auto key =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(c) + static_cast<std::uint32_t>(offset));
            auto [first, last] = std::ranges::equal_range(mines, key, {}, &FreeMine::key);
            for (auto it = first; it != last; ++it)
            {
                const Vector3 d = it->position - p;
                const float distanceSq = d.x * d.x + d.y * d.y + d.z * d.z;
                if (distanceSq < best)
                {
                    best = distanceSq;
                    found = &*it;
                }
            }
        }
        if (found)
        {
            target.uniqueID = found->uniqueID;
            target.entity = found->entity;
            target.position = found->position;
            commands.SetEnabled<MineFindTag>(index, entity, false);
        }
        else
        {
            target.uniqueID = 0;
            target.entity = {};
        }
    });
}

} // namespace Orvane
