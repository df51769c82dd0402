/*
 * Runs knockbacks in two passes: one turns a request into a direction and peak force, the other
 * writes the current force into the velocity. The tags that move an entity between passes change
 * through deferred commands, so a new knockback starts pushing only after their playback.
 */
#include "game/combat/KnockbackSystem.h"

#include <limits>

namespace Orvane
{

using namespace Engine;

Vector3 KnockbackSystem::Direction(const Vector3& position, const Vector3& source, AxisPair axis)
{
    // Borrowing the entity's own off-plane coordinate cancels that axis. In XZ, position (3, 5, 4)
    // and source (0, 1, 0) give (3, 0, 4), normalized to (0.6, 0, 0.8).
    const Vector3 inPlane{axis == AxisPair::YZ ? position.x : source.x,
                          axis == AxisPair::XZ ? position.y : source.y,
                          axis == AxisPair::XY ? position.z : source.z};
    const Vector3 away = position - inPlane;
    const float squared = Dot(away, away);
    // Also catches NaN, and keeps the division away from zero.
    if (!(squared > std::numeric_limits<float>::min()))
        return Vector3(0.0f);
    return away / std::sqrt(squared);
}

void KnockbackSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const Entity mailbox = m_MailboxQuery.SingletonEntity();
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    if (!(deltaTime > 0.0f) || (m_PrepareQuery.IsEmpty() && m_KnockbackQuery.IsEmpty()) ||
        mailbox == Entity{} || !param)
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const AxisPair axis = param->axis;
    m_PrepareQuery.ForEachParallel([&](Entity entity, int queryIndex, const KnockEventComponent& request,
                                       const KnockbackDefComponent& defence, const LocalToWorld& world,
                                       KnockbackComponent& knock) {
        if (defence.def >= 1.0f || !(request.duration > 0.0f))
        {
            commands.SetEnabled<KnockbackTag>(queryIndex, entity, false);
            return;
        }
        knock.time = 0.0f;
        knock.duration = request.duration;
        // A force of 10 against a defence of 0.25 leaves 7.5.
        knock.maxForce = request.force * (1.0f - defence.def);
        knock.direction = Direction(world.Position(), request.position, axis);
        // KnockbackTag stays on; KnockedTag alone keeps the entity out of this pass while the
        // knockback runs.
        commands.SetEnabled<KnockedTag>(queryIndex, entity, true);
        if (knock.audioID > 0)
            commands.Append(queryIndex, mailbox, AudioBufElement{AudioType::Sound, knock.audioID});
    });
    m_KnockbackQuery.ForEachParallel(
        [&](Entity entity, int queryIndex, KnockbackComponent& knock, VelocityComponent& velocity) {
            // Tested before time advances: with duration 0.25 and steps of 0.1, force is sampled
            // at 0, 0.1 and 0.2, and the fourth update clears it.
            if (knock.time >= knock.duration)
            {
                velocity.externalForce = Vector3(0.0f);
                commands.SetEnabled<KnockedTag>(queryIndex, entity, false);
                // Left on, this tag would make the first pass start the same request again.
                commands.SetEnabled<KnockbackTag>(queryIndex, entity, false);
                return;
            }
            const Vector3 force = knock.SmoothForce();
            knock.time += deltaTime;
            velocity.externalForce = force;
        });
}

} // namespace Orvane
