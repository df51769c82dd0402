/*
 * Turns touches and the primary button into components that other systems read.
 * `InputCollectSystem` rewrites `InputStateComponent` from a single touch, while
 * `InputManageSystem` casts a ray at press and at release and compares the two hits to tell a
 * click. Between them the pressed hit waits in `lastHit` of `MouseStateComponent`. Tag changes
 * gather in a command buffer that is played back at the end of the update, so checks made during
 * an update see the tags as they stood before it.
 */
#include "game/input/InputSystems.h"

#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ScenePhysics.h"
#include "engine/render/Camera.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "kernel/core/render/LayerUtils.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/UILayerManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// These parts put the components on the static shared entity, where the systems find them as
// singletons.
const SharedEntityPart<InputStateComponent> inputState{SharedEntity::Static};
const SharedEntityPart<MouseStateComponent> mouseState{SharedEntity::Static};
const SharedEntityPart<MouseClickComponent> mouseClick{SharedEntity::Static};
const SharedEntityPart<MousePickComponent> mousePick{SharedEntity::Static};
const SharedEntityPart<MouseClickResultComponent> mouseClickResult{SharedEntity::Static};
const SharedEntityPart<MousePickResultComponent> mousePickResult{SharedEntity::Static};

// The reach is the camera's far clip distance rather than `mc_ClickRayLength`, so the floor and
// the clickable entities can be found at different ranges.
std::optional<Vector3> FloorPoint(const Camera& camera, const Ray& ray)
{
    const auto hit = ScenePhysics::Raycast(ray, camera.farClip, LayerUtils::FloorMask());
    return hit ? std::optional(hit->point) : std::nullopt;
}

} // namespace

void InputCollectSystem::OnUpdate()
{
    InputStateComponent* const state = Entities().Singleton<InputStateComponent>();
    if (!state)
        return;

    // Starting from a fresh value clears the previous buttons and position when there is no touch
    // or more than one, and keeps `mouseButtonDown` to the frame in which the touch began.
    InputStateComponent collected;
    if (const auto touches = Input::Touches(); touches.size() == 1)
    {
        const Touch& touch = touches.front();
        collected.mousePosition = touch.position;
        switch (touch.phase)
        {
        case TouchPhase::Began:
            collected.mouseButtonDown = 1;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            collected.mouseButton = 1;
            break;
        case TouchPhase::Ended:
            collected.mouseButtonUp = 1;
            break;
        case TouchPhase::Canceled:
            break;
        }
    }
    *state = collected;
}

RaycastHit InputManageSystem::ClickHit(const Ray& ray) const
{
    const PhysicsWorld* const physics = PhysicsWorld::Of(GetWorld());
    const Ref<Camera> camera = CameraManager::MainCamera();
    std::vector<RaycastHit> hits;
    if (!physics || !camera)
        return {};

    physics->All(RaycastInput{ray.origin, ray.origin + mc_ClickRayLength * ray.direction, {}}, hits);
    // The hits are filtered before one is chosen, so an entity without `ClickTag` cannot hide a
    // clickable one. The finite check stands before the viewport test, which therefore gets no
    // position with a NaN or infinite x.
    std::erase_if(hits, [&](const RaycastHit& hit) {
        return !Entities().Has<ClickTag>(hit.entity) || !std::isfinite(hit.position.x) ||
               !CameraManager::WithinViewport(hit.position);
    });
    return hits.empty() ? RaycastHit() : hits.back();
}

void InputManageSystem::OnUpdate()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!camera || !Entities().Singleton<MouseStateComponent>() || !PhysicsWorld::Of(GetWorld()) ||
        UILayerManager::CheckUIRaycast())
        return;

    CommandBuffer commands;
    const Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
    if (Input::WasPressed(PointerButton::Primary))
    {
        MouseStateComponent& state = *Entities().Singleton<MouseStateComponent>();
        // A release over the interface left the last press standing; it ends now, without a click.
        if (const Entity previous = state.lastHit.entity; Entities().Has<ClickedTag>(previous))
            commands.Remove<ClickedTag>(previous);

        state.lastHit = ClickHit(ray);
        if (const auto floor = FloorPoint(*camera, ray))
        {
            state.worldPosition = *floor;
            const Entity chosen = state.lastHit.entity;
            // The tag stores the offset from the floor point to the entity: an entity at (5, 0, 3)
            // pressed at floor point (4, 0, 3) gets (1, 0, 0). The removal for an earlier press is
            // queued first, so pressing the same entity again leaves it tagged.
            if (const LocalToWorld* const world = Entities().Find<LocalToWorld>(chosen))
                commands.Add(chosen, ClickedTag{world->Position() - *floor});
        }
    }
    if (Input::IsHeld(PointerButton::Primary))
    {
        if (const auto floor = FloorPoint(*camera, ray))
            Entities().Singleton<MouseStateComponent>()->worldPosition = *floor;
    }
    if (Input::WasReleased(PointerButton::Primary))
    {
        const Entity released = ClickHit(ray).entity;
        MouseStateComponent& state = *Entities().Singleton<MouseStateComponent>();
        const Entity pressed = state.lastHit.entity;
        // A press that gave no tag, for instance because the ray met no floor, ends without a
        // click.
        if (Entities().Has<ClickedTag>(pressed))
        {
            commands.Remove<ClickedTag>(pressed);
            if (pressed == released)
                commands.Add(pressed, ClickUpTag{});
        }
        state.lastHit = {};
    }
    commands.Playback(Entities());
}

} // namespace Orvane
