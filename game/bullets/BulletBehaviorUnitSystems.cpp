#include "game/bullets/BulletBehaviorUnitSystems.h"

#include "game/data/BulletSOConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The behaviour unit of a row's step: its cells with a bullet, at most as many as the list holds.
BehaviorUnit MakeBehaviorUnit(const BulletUnitModule& module, std::int32_t rowID)
{
    BehaviorUnit unit{.loop = module.loop,
                      .rotMode = module.rotMode,
                      .unitID = module.unitID,
                      .soundID = module.soundID,
                      .delay = module.delay,
                      .total = module.total,
                      .duration = module.duration,
                      .angle = module.angle,
                      .offsetRot = module.offsetRot,
                      .offsetPos = module.offsetPos};
    bool logged = false;
    for (const BulletCellModule& cell : module.bullets)
    {
        if (cell.bulletID < 1)
            continue;
        if (!unit.bullets.Add({cell.bulletID, cell.bulletCount, cell.muzzleIndex}) && !logged)
        {
            logged = true;
            LogManager::Error(
                fmt::format("Bullet unit row {} unit {} has more than {} cells; the first {} are kept", rowID,
                            module.unitID, BulletCellList::Capacity, BulletCellList::Capacity));
        }
    }
    return unit;
}

} // namespace

void BulletBehaviorUnitAdjustSystem::OnUpdate()
{
    const BulletUnitSOConfig* const table = DataSOManager::Get<BulletUnitSOConfig>();
    if (!table)
        return;
    const CommandBuffer commands = EndOfSimulationCommands();
    m_Query.ForEach(
        [&](Entity entity, BulletUnitControlComponent& control, Buffer<BehaviorUnitBufElement>& units) {
            const std::int32_t adjust = control.adjust;
            if (adjust >= 1 && adjust != control.current)
            {
                if (const BulletUnitSOData* const row = table->Get(adjust))
                {
                    units.clear();
                    for (const BulletUnitModule& module : row->units)
                    {
                        if (module.unitID >= 1)
                            units.push_back({MakeBehaviorUnit(module, row->id)});
                    }
                }
                control.current = adjust;
            }
            commands.SetEnabled<BulletUnitAdjustTag>(entity, false);
        });
}

void BulletBehaviorUnitResetSystem::OnUpdate()
{
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, BulletUnitControlComponent& control,
                                Buffer<BehaviorUnitBufElement>& units) {
        units.clear();
        control.current = -1;
        control.adjust = -1;
        commands.SetEnabled<BulletUnitResetTag>(queryIndex, entity, false);
    });
}

} // namespace Orvane
