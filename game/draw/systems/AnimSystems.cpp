/*
 * Changes entity animations through a request buffer instead of writing them directly.
 * `AnimStateAutoSwitchSystem` compares positions over time and queues the idle or move animation,
 * and `ChangeAnim` queues one on demand. `AnimBufferSystem` then applies the newest request to
 * `DrawAnimComponent` and empties the buffer, so the detection has to run before it. While delta
 * time is zero both systems stand still and queued requests wait.
 */
#include "game/draw/systems/AnimSystems.h"

#include "engine/ecs/World.h"
#include "game/core/access/EntityCommonSystem.h"
#include "kernel/core/render/ShaderUtils.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_StandingEpsilon = 1e-5f;

template <class Target>
void BornAnimIn(Target& target, Entity entity)
{
    target.Add(entity, Buffer<AnimBufElement>{});
}

template <class Target>
void BornIn(Target& target, Entity entity, const AnimManager::Parameter& parameter)
{
    target.Add(entity, IgnoreAnimSwitchTag{});
    // The tag is present from birth but switched off, so `SetEnabled` can toggle it later without
    // adding a component.
    target.template SetEnabled<IgnoreAnimSwitchTag>(entity, false);
    target.Add(entity, Buffer<AnimBufElement>{});
    // The birth position is the first reference point, so the first comparison already measures
    // real movement.
    target.Add(entity, AnimAutoSwitchComponent{.idleAnimID = parameter.idleAnimID,
                                               .moveAnimID = parameter.moveAnimID,
                                               .time = 0.0f,
                                               .interval = parameter.switchInterval,
                                               .lastPosition = parameter.position});
}

} // namespace

void AnimManager::BornAnim(EntityWriterRef writer, Entity entity)
{
    BornAnimIn(writer, entity);
}

void AnimManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    BornIn(writer, entity, parameter);
}

// Drops pending requests and switches the ignore tag off. The animation now showing and the
// auto-switch timer stay as they are.
void AnimManager::Reset(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<IgnoreAnimSwitchTag>(entity, false);
    EntityCommonSystem::ClearBufferElement<AnimBufElement>(entity);
}

void AnimManager::ChangeAnim(Entity entity, std::uint8_t animID)
{
    EntityCommonSystem::AddBufferElement(entity, AnimBufElement{.ignoreDie = false, .animID = animID});
}

AnimStateAutoSwitchSystem::AnimStateAutoSwitchSystem()
{
    UpdateBefore<AnimBufferSystem>();
}

void AnimStateAutoSwitchSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f))
        return;

    const DetectionJob job{.deltaTime = deltaTime, .epsilon = mc_StandingEpsilon};
    m_Query.ForEachParallel(
        [&job](const DrawAnimComponent& anim, const LocalToWorld& world, AnimAutoSwitchComponent& autoSwitch,
               Buffer<AnimBufElement>& requests) { job.Execute(anim, world, autoSwitch, requests); });
}

void AnimStateAutoSwitchSystem::DetectionJob::Execute(const DrawAnimComponent& anim,
                                                      const LocalToWorld& world,
                                                      AnimAutoSwitchComponent& autoSwitch,
                                                      Buffer<AnimBufElement>& requests) const
{
    const std::uint8_t current = anim.animIndex;
    // During any other animation the timer and the last position are frozen, so the next
    // comparison afterwards spans that whole time.
    if (current != autoSwitch.idleAnimID && current != autoSwitch.moveAnimID)
        return;

    autoSwitch.time += deltaTime;
    // With an interval of 0.2 s and 0.06 s frames, the third update reaches 0.18 and waits, and
    // the fourth reaches 0.24 and goes on. The timer restarts from zero, so the extra 0.04 is not
    // carried over.
    if (!(autoSwitch.time > autoSwitch.interval))
        return;

    autoSwitch.time = 0.0f;
    const Vector3 position = world.Position();
    // Measures the net shift since the last comparison, not since the last frame: an entity that
    // has left and come back counts as standing. Movement along z alone is ignored.
    const bool standing = std::abs(position.x - autoSwitch.lastPosition.x) <= epsilon &&
                          std::abs(position.y - autoSwitch.lastPosition.y) <= epsilon;
    if (standing && current == autoSwitch.moveAnimID)
        requests.push_back({.ignoreDie = false, .animID = autoSwitch.idleAnimID});
    else if (!standing && current == autoSwitch.idleAnimID)
        requests.push_back({.ignoreDie = false, .animID = autoSwitch.moveAnimID});
    // Updated even when no request was queued, so that each comparison covers one interval.
    autoSwitch.lastPosition = position;
}

void AnimBufferSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    // Read once before the parallel loop, so all animations changed in this update share one start
    // time.
    const RefreshAnimJob job{.originTime = ShaderUtils::CurrentTime()};
    m_Query.ForEachParallel([&job](const Die2DComponent& die, DrawAnimComponent& anim,
                                   Buffer<AnimBufElement>& requests) { job.Execute(die, anim, requests); });
}

void AnimBufferSystem::RefreshAnimJob::Execute(const Die2DComponent& die, DrawAnimComponent& anim,
                                               Buffer<AnimBufElement>& requests) const
{
    if (requests.empty())
        return;

    // The last request wins; earlier ones in the buffer are discarded unseen.
    const AnimBufElement request = requests.back();
    const bool differs = anim.animIndex != request.animID;
    // A request for the animation already showing is skipped, which keeps it from restarting.
    // While the death animation shows, only a request with `ignoreDie` gets through.
    const bool apply = request.ignoreDie ? differs : differs && anim.animIndex != die.deathAnim;
    if (apply)
    {
        anim.animIndex = request.animID;
        anim.originTime = originTime;
    }
    // Refused requests are cleared too, so they cannot take effect in a later update.
    requests.clear();
}

} // namespace Orvane
