/*
 * Carries out requests that were left on an entity as an enabled tag: adjusting refills its list
 * from the unit table, resetting clears it. List and control component change at once, while the
 * tag is switched off by the end-of-simulation commands.
 */
#include "game/bullets/BulletBehaviorUnitSystems.h"

#include "game/bullets/BulletUnitUtils.h"
#include "game/data/BulletSOConfig.h"
#include "kernel/data/DataSOManager.h"

namespace Orvane
{

using namespace Engine;

void BulletBehaviorUnitAdjustSystem::OnUpdate()
{
    const BulletUnitSOConfig* const table = DataSOManager::Get<BulletUnitSOConfig>();
    if (!table)
        return;
    const CommandBuffer commands = EndOfSimulationCommands();
    m_Query.ForEach(
        [&](Entity entity, BulletUnitControlComponent& control, Buffer<BehaviorUnitBufElement>& units) {
            const std::int32_t adjust = control.adjust;
            // Ids below 1 and the row already in place change nothing, yet the tag still goes off.
            if (adjust >= 1 && adjust != control.current)
            {
                if (const BulletUnitSOData* const row = table->Get(adjust))
                {
                    BulletUnitUtils::RefillUnits(units, *row);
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
        // With current at -1, a later request for the same row passes the comparison and refills
        // the list.
        control.current = -1;
        control.adjust = -1;
        commands.SetEnabled<BulletUnitResetTag>(queryIndex, entity, false);
    });
}

} // namespace Orvane
