/*
 * Returns skill state to its start, draws put distances for debugging, and carries out rushes. A
 * rush goes through two steps in RushSystem: preparation zeroes the clock, may request a speed
 * change and enables the running tag; the running step advances the clock, moves the entity and
 * finally disables both tags. Tag changes and requests are recorded for the end of the simulation,
 * so they do not take effect within the update that makes them.
 */
#include "game/movement/SkillSystems.h"

#include "kernel/core/render/DrawUtils.h"

namespace Orvane
{

using namespace Engine;

void SkillRefreshSystem::OnUpdate()
{
    const auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&commands](Entity entity, int queryIndex, Buffer<SkillBufElement>& slots,
                                        SkillBeginOptions& begin, SkillPutOptions& put, SkillEndOptions& end,
                                        SkillPresentComponent& present, AttackBehaviorComponent& behavior) {
        for (SkillBufElement& slot : slots)
        {
            // Only the progress is reset; the slot keeps its skill id and timings, so the entity
            // still owns the same skills.
            slot.process = SkillProcess::DetectionCD;
            slot.time = 0.0f;
        }
        begin.options = SkillOptions::None;
        put.options = SkillOptions::None;
        end.options = SkillOptions::None;
        // The default value means no presented skill, with id -1 and no target.
        present = SkillPresentComponent{};
        behavior.once = true;
        // Removing the tag makes this a single refresh; left on, it would hold the skills at their
        // first stage.
        commands.Remove<SkillRefreshTag>(queryIndex, entity);
    });
}

void SkillDebugSystem::OnUpdate()
{
    // Without the parameter singleton the plane is unknown, so nothing is drawn.
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    if (!param)
        return;
    const AxisPair axis = param->axis;
    const Color yellow(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
    constexpr int mc_Segments = 12;
    m_Query.ForEach([&](const Engine::LocalToWorld& world, const SkillDebugComponent& debug) {
        const Engine::Vector3 center = world.Position();
        switch (axis)
        {
        case AxisPair::XY:
            DrawUtils::CircleXY(center, debug.putDist, yellow, mc_Segments);
            break;
        case AxisPair::XZ:
            DrawUtils::CircleXZ(center, debug.putDist, yellow, mc_Segments);
            break;
        case AxisPair::YZ:
            DrawUtils::CircleYZ(center, debug.putDist, yellow, mc_Segments);
            break;
        case AxisPair::XYZ:
            DrawUtils::Sphere(center, debug.putDist, yellow, mc_Segments);
            break;
        }
    });
}

void RushSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const int preparing = m_PrepareQuery.Count();
    const int rushing = m_RushQuery.Count();
    // A paused frame neither prepares nor ends a rush.
    if (!(deltaTime > 0.0f) || (preparing == 0 && rushing == 0))
        return;

    const auto commands = EndOfSimulationCommands().Parallel();
    if (preparing > 0)
    {
        m_PrepareQuery.ForEachParallel([&](Entity entity, int queryIndex, const RushEventComponent& rush,
                                           SkillRushComponent& skill,
                                           const Buffer<SpeedAdjustBufElement>* requests) {
            // The clock still holds the end time of the previous rush; without this, a second rush
            // would finish before it moved.
            skill.time = 0.0f;
            // Without the request buffer the request could not be played back; the rush goes on without it.
            if (skill.accelRate != 0.0f && requests)
            {
                // The sign picks the mode, but the rate is passed on with its sign: -0.5 gives
                // DecelRate with -0.5. The request is valid for the rush's duration.
                const SpeedAdjustMode mode =
                    skill.accelRate > 0.0f ? SpeedAdjustMode::AccelRate : SpeedAdjustMode::DecelRate;
                commands.Append(
                    queryIndex, entity,
                    SpeedAdjustBufElement{mode, SpeedAdjustValid::Time, skill.accelRate, rush.duration});
            }
            commands.SetEnabled<RushingTag>(queryIndex, entity, true);
        });
    }
    if (rushing > 0)
    {
        m_RushQuery.ForEachParallel([&](Entity entity, int queryIndex, const RushEventComponent& rush,
                                        const RushDirectionComponent& direction, const SpeedComponent& speed,
                                        SkillRushComponent& skill, Engine::LocalTransform& transform) {
            // The end is tested before the clock advances. With a delay of 0.25, a duration of 1
            // and steps of 0.25, the first update only waits, the next three move, and the fifth
            // ends the rush without moving.
            if (!(skill.time < rush.duration))
            {
                // Both tags must go off: the request tag left on would leave the rush still asked
                // for.
                commands.SetEnabled<RushingTag>(queryIndex, entity, false);
                commands.SetEnabled<RushTag>(queryIndex, entity, false);
                return;
            }
            skill.time += deltaTime;
            // The delay counts within the duration, so a delay equal to or above it can leave no
            // time for moving.
            if (!(skill.time > rush.delay))
                return;
            // The direction is not normalised: length 2 doubles the distance covered at the same
            // speed.
            transform.position += direction.direction * speed.currentMove * deltaTime;
        });
    }
}

} // namespace Orvane
