/*
 * Runs bullet units along three paths that meet in buffers. Locally, BulletUnitSystem steps an
 * owner, asks for its shots and appends volley reports to the manager entity, from where
 * BulletUnitSendSystem sends them. Server reports go from SyncUnit's mailbox through
 * BulletUnitDispatchSystem into the owner's own buffer, which BulletUnitSyncSystem replays. Row
 * switches go from AdjustUnit's mailbox through BulletUnitAssignSystem to BulletUnitAdjustSystem,
 * which rebuilds the list. Component values are written in place, while tags and appends to other
 * entities go through command buffers and take effect only when those are played back.
 */
#include "game/bullets/BulletUnitSystems.h"

#include "engine/math/Rotation.h"
#include "game/bullets/BulletUnitUtils.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/data/BulletSOConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <fmt/format.h>

#include <limits>

namespace Orvane
{

using namespace Engine;

namespace
{

/// `position` with its coordinate off the plane taken from `standard`.
Vector3 AxisPosition(const Vector3& position, const Vector3& standard, AxisPair axis)
{
    // With XZ, a target at (4, 7, 2) and a standard of (1, 3, 2) give (4, 3, 2): the height
    // difference vanishes and the owner turns without tilting.
    return {axis == AxisPair::YZ ? standard.x : position.x, axis == AxisPair::XZ ? standard.y : position.y,
            axis == AxisPair::XY ? standard.z : position.z};
}

/// Turns the owner at `position` toward `targetPos`, moved into the play plane; a target on the owner leaves
/// it as it is.
void Turn(LocalTransform& local, const Vector3& position, const Vector3& targetPos, AxisPair axis, bool snap,
          float fraction)
{
    const Vector3 offset = AxisPosition(targetPos, position, axis) - position;
    const float lengthSquared = LengthSquared(offset);
    // Guards the division below. Written as a negated comparison so that a NaN offset is turned
    // away too.
    if (!(lengthSquared > std::numeric_limits<float>::min()))
        return;
    const Vector3 direction = offset / std::sqrt(lengthSquared);
    // A normalised direction has length 1, so this catches overflow: if the squared length became
    // infinite, a finite offset divides to zero and an infinite one to NaN, and neither gives a
    // heading.
    if (!(LengthSquared(direction) > 0.001f))
        return;
    const Quaternion look = LookRotation(direction, Axis::Up);
    // The fraction applies to the angle still left, so the turn slows as it closes: turnSpeed 5
    // over a 0.02 s frame covers a tenth of the rest. Snapping ignores the fraction.
    local.rotation = snap ? look : SlerpUnclamped(local.rotation, look, fraction);
}

// The unit id is passed apart from the state because a closing report carries UNIT_END_ID instead
// of a unit's own id.
BulletSyncUnit Report(const BulletUnitComponent& state, std::uint32_t uniqueID, std::int32_t unitID,
                      const Vector3& targetPos)
{
    return {state.influence, state.ownerID, uniqueID, unitID, targetPos};
}

} // namespace

void BulletUnitSystem::SyncUnit(std::uint32_t ownerID, std::uint32_t uniqueID, std::int32_t unitID,
                                std::uint8_t influence, const Vector3& targetPos)
{
    if (uniqueID == 0 || unitID < 1)
        return;
    // Without the mailbox singleton the report is dropped, not kept for later.
    if (Buffer<BulletUnitSyncBufElement>* const mailbox = Entities().Singleton<BulletUnitSyncBufElement>())
        mailbox->push_back({{influence, ownerID, uniqueID, unitID, targetPos}});
}

void BulletUnitSystem::AdjustUnit(Entity entity, std::int32_t unitID)
{
    if (unitID < 1 || entity == Entity{})
        return;
    // Whether the entity has a control component is checked only when BulletUnitAssignSystem
    // drains the mailbox, so a request for any entity is accepted here.
    if (Buffer<BulletUnitAdjustBufElement>* const mailbox =
            Entities().Singleton<BulletUnitAdjustBufElement>())
        mailbox->push_back({unitID, entity});
}

void BulletUnitSystem::OnCreate()
{
    Require<StaticParamComponent>();
    Require<BulletBufElement>();
    Require<AudioBufElement>();
}

void BulletUnitSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    const Entity managerEntity = m_BulletQuery.SingletonEntity();
    const Entity audioEntity = m_AudioQuery.SingletonEntity();
    // A frame without elapsed time changes nothing, so neither delays nor turns advance. The
    // entities are needed as targets for the appends below.
    if (!(deltaTime > 0.0f) || !param || managerEntity == Entity{} || audioEntity == Entity{})
        return;
    const AxisPair axis = param->axis;

    // Owners are stepped in parallel but share one manager and one audio entity, so their requests
    // are recorded as commands instead of being pushed into those buffers directly.
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const LocalToWorld& world,
                                const UniqueIDComponent& uniqueID, const DamageIdentifyComponent& identity,
                                const Buffer<BulletUnitBufElement>& units,
                                const Buffer<BulletSocketBufElement>& sockets, BulletUnitComponent& state,
                                BulletTargetComponent& target, LocalTransform& local) {
        // A target that is gone or dying sends the owner back to the start; it waits there for a new one.
        if (target.target != Entity{})
        {
            const LocalToWorld* const targetWorld = m_WorldLookup.Find(target.target);
            // The die tag can be present but switched off, so having it is not enough to count as
            // dying. A target without a LocalToWorld counts as gone.
            if (!targetWorld || (m_DieLookup.Has(target.target) && m_DieLookup.IsEnabled(target.target)))
            {
                // `sending` and `targetPos` are left alone: the closing callback below still needs
                // them to report the end of a volley whose target has vanished.
                target.target = Entity{};
                state.step = BulletUnitStep::Idle;
                state.currentIndex = 0;
                state.time = 0.0f;
            }
            else
            {
                target.targetPos = targetWorld->Position();
            }
        }

        // Comes after the target check, so an owner with nothing to fire still lets go of a lost
        // target.
        if (units.empty() || sockets.empty())
            return;
        const BulletUnit* const unit = BulletUnitUtils::CurrentUnit(state, units);
        // Evaluated after the check above may have cleared the target, so both callbacks that use
        // it see this frame's result. It also guards the dereferences of `unit`.
        const bool engaged = unit && target.target != Entity{};
        const Vector3 position = world.Position();
        // StepUnit decides which callback runs. The first answers whether the owner can engage and
        // turns it, the second tries to fire, and the third closes the run.
        BulletUnitUtils::StepUnit(
            state, units, deltaTime,
            [&] {
                if (!engaged)
                    return false;
                Turn(local, position, target.targetPos, axis, unit->moment, state.turnSpeed * deltaTime);
                return true;
            },
            [&] {
                if (!engaged)
                    return;
                // While no volley has gone out, the owner keeps easing toward a moving target. A
                // `moment` unit skips this and holds the heading it snapped to in the first
                // callback.
                if (!BulletUnitUtils::FireAfterDelay(commands, queryIndex, managerEntity, audioEntity,
                                                     BulletUnitUtils::LocalShooter(entity, uniqueID, identity,
                                                                                   state, position,
                                                                                   world.Rotation()),
                                                     sockets, *unit, state, deltaTime))
                {
                    if (!unit->moment)
                        Turn(local, position, target.targetPos, axis, false, state.turnSpeed * deltaTime);
                    return;
                }
                if (state.self)
                {
                    // Remembers that the server has been told of a volley, so that an end report
                    // is owed.
                    state.sending = true;
                    commands.Append(queryIndex, managerEntity,
                                    BulletUnitSendBufElement{
                                        Report(state, uniqueID.identify, unit->unitID, target.targetPos)});
                }
            },
            [&] {
                // Clearing the flag gives one end report per run, however many volleys were
                // reported: units 3 and 4 followed by the close send 3, 4, UNIT_END_ID. An owner
                // that reported nothing sends none.
                if (state.sending)
                {
                    state.sending = false;
                    commands.Append(queryIndex, managerEntity,
                                    BulletUnitSendBufElement{
                                        Report(state, uniqueID.identify, UNIT_END_ID, target.targetPos)});
                }
                // The Ending step keeps the target and starts its clock from zero. In any other
                // step the target is released, so `engaged` stays false until a new one is set.
                if (state.step == BulletUnitStep::Ending)
                    state.time = 0.0f;
                else
                    target.target = Entity{};
            });
    });
}

void BulletUnitAssignSystem::OnCreate()
{
    Require<BulletUnitControlComponent>();
}

void BulletUnitAssignSystem::OnUpdate()
{
    const Entity mailbox = Entities().SingletonEntity<BulletUnitAdjustBufElement>();
    const Buffer<BulletUnitAdjustBufElement>* const requests =
        Entities().Find<BulletUnitAdjustBufElement>(mailbox);
    if (!requests || requests->empty())
        return;
    const CommandBuffer commands = EndOfSimulationCommands();
    Drain<BulletUnitAdjustBufElement>(Entities(), mailbox, "bullet unit adjustment",
                                      [&](const BulletUnitAdjustBufElement& request) {
                                          if (request.entity == Entity{})
                                              return;
                                          // The owner may have lost its control component, or
                                          // never had one; the request is then used up without
                                          // effect.
                                          if (BulletUnitControlComponent* const control =
                                                  Entities().Find<BulletUnitControlComponent>(request.entity))
                                          {
                                              // The row is written at once but the tag by command,
                                              // so the row is in place when the tag comes on. Of
                                              // several requests for one owner, the last one
                                              // handled wins, since each overwrites the field.
                                              control->adjust = request.adjust;
                                              commands.SetEnabled<BulletUnitAdjustTag>(request.entity, true);
                                          }
                                      });
}

void BulletUnitSendSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    // Returning before the drain is what keeps the reports queued during a pause.
    if (!param || param->worldPause)
        return;
    Drain<BulletUnitSendBufElement>(Entities(), m_SendQuery.SingletonEntity(), "bullet unit report",
                                    [](const BulletUnitSendBufElement& report) {
                                        // Fired for a unit that the client no longer plays.
                                        if (!PlayerSelfDatabase::IsPlayer(report.unit.ownerID))
                                            return;
                                        msg::SyncBulletUnit_C2S message;
                                        msg::NetMsgBulletUnit& unit = *message.mutable_unit();
                                        unit.set_ownerid(report.unit.ownerID);
                                        unit.set_uniqueid(report.unit.uniqueID);
                                        unit.set_unitid(report.unit.unitID);
                                        unit.set_influence(report.unit.influence);
                                        unit.set_posx(report.unit.targetPos.x);
                                        unit.set_posy(report.unit.targetPos.y);
                                        unit.set_posz(report.unit.targetPos.z);
                                        NetworkConnectors::Send(msg::ID_SyncBulletUnit_C2S, message);
                                    });
}

void BulletUnitDispatchSystem::OnUpdate()
{
    Buffer<BulletUnitSyncBufElement>* const queue = m_SyncQuery.Singleton<BulletUnitSyncBufElement>();
    if (!queue || queue->empty())
        return;

    // Of two owners with one unique id, the first in the query takes the reports.
    const Entity mailbox = m_SyncQuery.SingletonEntity();
    // Must run before the drain, because it reads the wanted unique ids from the entries still in
    // the mailbox.
    m_Owners.Fill<BulletUnitSyncBufElement>(
        Entities(), {&mailbox, 1}, m_UnitQuery,
        [](const BulletUnitSyncBufElement& entry) { return entry.unit.uniqueID; });
    const CommandBuffer commands = EndOfSimulationCommands();
    Drain<BulletUnitSyncBufElement>(Entities(), mailbox, "bullet unit sync",
                                    [&](const BulletUnitSyncBufElement& entry) {
                                        // An id without an owner yields the null entity, which
                                        // tests false, and the report goes no further.
                                        if (const Entity owner = m_Owners[entry.unit.uniqueID])
                                            commands.Append(owner, BulletSyncBufElement{entry.unit});
                                    });
}

void BulletUnitSyncSystem::OnCreate()
{
    Require<StaticParamComponent>();
    Require<BulletBufElement>();
}

void BulletUnitSyncSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    const Entity managerEntity = m_BulletQuery.SingletonEntity();
    if (!(Time().deltaTime > 0.0f) || !param || managerEntity == Entity{})
        return;
    const AxisPair axis = param->axis;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const Buffer<BulletUnitBufElement>& units,
                                const Buffer<BulletSocketBufElement>& sockets, const LocalToWorld& world,
                                const UniqueIDComponent& uniqueID, const DamageIdentifyComponent& identity,
                                Buffer<BulletSyncBufElement>& pending, LocalTransform& local) {
        // Reports stay pending while the owner has no units or sockets, and are replayed once it
        // has both.
        if (pending.empty() || units.empty() || sockets.empty())
            return;
        const BulletSyncUnit entry = pending.front().unit;
        BulletUnit unit;
        if (entry.unitID != UNIT_END_ID && BulletUnitUtils::TryGetUnit(entry.unitID, units, unit))
        {
            const Vector3 position = world.Position();
            Turn(local, position, entry.targetPos, axis, true, 0.0f);
            // Fires with the rotation Turn has just written, as `world` still holds the earlier
            // heading. Team and owner id come from the report, so the query needs no
            // BulletUnitComponent.
            BulletUnitUtils::Fire(commands, queryIndex, managerEntity,
                                  BulletUnitUtils::ShooterOf(entity, uniqueID, identity, false,
                                                             entry.influence, entry.ownerID, position,
                                                             local.rotation),
                                  sockets, unit);
        }
        // The entry is used up even if nothing fired, as for UNIT_END_ID or a unit not in the
        // list; otherwise it would block those behind it. Pending reports 7, 9 and UNIT_END_ID
        // thus take three updates.
        pending.erase(pending.begin());
    });
}

void BulletUnitResetSystem::OnUpdate()
{
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, BulletUnitComponent& state) {
        // Forgets an owed end report, so a reset owner sends none for the volley it broke off.
        state.sending = false;
        state.step = BulletUnitStep::Idle;
        state.currentIndex = 0;
        state.time = 0.0f;
        // The query does not ask for BulletUnitTag, so an owner may lack it; only those that have
        // it get the command.
        if (m_UnitLookup.Has(entity))
            commands.SetEnabled<BulletUnitTag>(queryIndex, entity, false);
        commands.SetEnabled<BulletUnitResetTag>(queryIndex, entity, false);
    });
}

void BulletUnitAdjustSystem::OnUpdate()
{
    // The requests stay while the table is loading or failed to load.
    const BulletUnitSOConfig* const table = DataSOManager::Get<BulletUnitSOConfig>();
    if (!table)
        return;
    const CommandBuffer commands = EndOfSimulationCommands();
    m_Query.ForEach([&](Entity entity, BulletUnitComponent& state, BulletUnitControlComponent& control,
                        Buffer<BulletUnitBufElement>& units) {
        const std::int32_t adjust = control.adjust;
        // With row 4 current, a request for 4 neither refills the list nor interrupts the running
        // unit, while 6 does both. The tag goes off in either case.
        if (adjust >= 1 && adjust != control.current)
        {
            // An id without a row leaves the old list and speeds in place, yet is recorded as
            // current and restarts the owner.
            if (const BulletUnitSOData* const row = table->Get(adjust))
            {
                BulletUnitUtils::RefillUnits(units, *row);
                state.endAnimID = row->endAnimID;
                state.endAnimTime = row->endAnimTime;
                state.unitSpeed = row->unitSpeed;
                state.turnSpeed = row->turnSpeed;
            }
            control.current = adjust;
            state.sending = false;
            state.step = BulletUnitStep::Idle;
            // The old index and clock mean nothing in the new list: index 2 of three units would
            // lie past the end of a list of one.
            state.currentIndex = 0;
            state.time = 0.0f;
        }
        commands.SetEnabled<BulletUnitAdjustTag>(entity, false);
    });
}

} // namespace Orvane
