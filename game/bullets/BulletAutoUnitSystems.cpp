/*
 * Fires automatic bullet units along two separate paths that share the shooting helpers of
 * BulletUnitUtils. One system steps a timed cycle on owners with a BulletAutoComponent; the other
 * takes waiting reports from an owner's sync buffer and needs no cycle state. Both look up the
 * bullet mailbox entity before they loop over the owners in parallel, so what they send to it goes
 * through the end-of-simulation commands.
 */
#include "game/bullets/BulletAutoUnitSystems.h"

#include "game/bullets/BulletUnitUtils.h"

namespace Orvane
{

using namespace Engine;

void BulletAutoUnitSystem::OnCreate()
{
    Require<BulletBufElement>();
    Require<AudioBufElement>();
}

void BulletAutoUnitSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const Entity managerEntity = Entities().SingletonEntity<BulletBufElement>();
    const Entity audioEntity = Entities().SingletonEntity<AudioBufElement>();
    // Written as a negation so that a NaN delta stops here too, like the zero delta of a halted
    // clock.
    if (!(deltaTime > 0.0f) || managerEntity == Entity{} || audioEntity == Entity{})
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const LocalToWorld& world,
                                const UniqueIDComponent& uniqueID, const DamageIdentifyComponent& identity,
                                const Buffer<BulletAutoUnitBufElement>& units,
                                const Buffer<BulletSocketBufElement>& sockets, BulletAutoComponent& state) {
        if (units.empty() || sockets.empty())
            return;
        const BulletAutoUnit* const unit = BulletUnitUtils::CurrentUnit(state, units);
        BulletUnitUtils::StepUnit(
            state, units, deltaTime, [unit] { return unit != nullptr; },
            [&] {
                if (!unit)
                    return;
                const BulletUnitUtils::Shooter shooter = BulletUnitUtils::LocalShooter(
                    entity, uniqueID, identity, state, world.Position(), world.Rotation());
                // The call stands on the left because it does the firing: with state.self tested
                // first, an owner that is not this client's would never shoot. Only the report
                // below depends on that flag.
                if (BulletUnitUtils::FireAfterDelay(commands, queryIndex, managerEntity, audioEntity, shooter,
                                                    sockets, *unit, state, deltaTime) &&
                    state.self)
                {
                    commands.Append(
                        queryIndex, managerEntity,
                        BulletUnitSendBufElement{{state.influence, state.ownerID, uniqueID.identify,
                                                  unit->unitID, Vector3(0.0f)}});
                }
            },
            [] {});
    });
}

void BulletAutoUnitSyncSystem::OnUpdate()
{
    const Entity managerEntity = Entities().SingletonEntity<BulletBufElement>();
    if (!(Time().deltaTime > 0.0f) || managerEntity == Entity{})
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const Buffer<BulletAutoUnitBufElement>& units,
                                const Buffer<BulletSocketBufElement>& sockets, const LocalToWorld& world,
                                const UniqueIDComponent& uniqueID, const DamageIdentifyComponent& identity,
                                Buffer<BulletSyncBufElement>& pending) {
        // An owner whose units or sockets are still empty keeps its reports, since this return
        // comes before the erase.
        if (pending.empty() || units.empty() || sockets.empty())
            return;
        const BulletSyncUnit entry = pending.front().unit;
        BulletAutoUnit unit;
        if (BulletUnitUtils::TryGetUnit(entry.unitID, units, unit) && !unit.bullets.IsEmpty())
        {
            BulletUnitUtils::Fire(commands, queryIndex, managerEntity,
                                  BulletUnitUtils::ShooterOf(entity, uniqueID, identity, false,
                                                             entry.influence, entry.ownerID, world.Position(),
                                                             world.Rotation()),
                                  sockets, unit);
        }
        // Taken off even when nothing was fired: a report naming an unknown unit, or one without
        // bullets, would otherwise stay in front and block those behind it. Three waiting reports
        // take three frames.
        pending.erase(pending.begin());
    });
}

} // namespace Orvane
