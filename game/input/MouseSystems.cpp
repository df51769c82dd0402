/*
 * Answers touches with raycasts against the physics bodies and drags a grabbed body by changing
 * its velocity. `MouseClickSystem` and `MousePickSystem` share `Ready` and `ClickRay`, read the
 * touch from `InputStateComponent` and store their answers in result components. A pick fixes the
 * grabbed point in body space together with its depth in the camera's view. `MouseSpringSystem`
 * reads that pick at each update and pulls the point toward the pointer at the same depth, until
 * the pick is cleared.
 */
#include "game/input/MouseSystems.h"

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/ground/CameraComponents.h"
#include "game/input/InputSystems.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/UILayerManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The smallest normal float, below which a squared length counts as zero.
using Matrix3 = glm::mat3;

constexpr float mc_MinNormal = std::numeric_limits<float>::min();

RaycastInput ClickRay(const Camera& camera, Vector2 pointer)
{
    const Ray ray = camera.ScreenPointToRay(pointer);
    return {ray.origin, ray.origin + mc_ClickRayLength * ray.direction, {}};
}

/// What the click and pick systems need before they look at the touch.
template <class Result>
Result* Ready(const System& system)
{
    // Without a camera the earlier result stays as it is. Over the interface it is reset below, so
    // a body that is being dragged is let go.
    if (!CameraManager::MainCamera())
        return nullptr;
    Result* const result = system.Entities().Singleton<Result>();
    if (result && UILayerManager::CheckUIRaycast())
    {
        *result = {};
        return nullptr;
    }
    return result;
}

Matrix3 Skew(const Vector3& arm)
{
    // Column-major: S·x = arm × x.
    return {{0.0f, arm.z, -arm.y}, {-arm.z, 0.0f, arm.x}, {arm.y, -arm.x, 0.0f}};
}

} // namespace

MouseClickResult MouseClickSystem::ClickJob::Execute(const CollisionWorld& world) const
{
    MouseClickRayCollector collector(ignoreTrigger, world);
    world.Collect(rayInput, collector);
    // The collector starts at fraction 1 and takes over the fraction of a hit that it accepts, so
    // a value still at 1 means that nothing was kept. A miss reports the far end of the ray as its
    // position.
    if (collector.MaxFraction() < 1.0f)
        return {MouseClickResultType::Hit, collector.ClosestHit().entity, collector.ClosestHit().position};
    return {MouseClickResultType::Miss, Entity(), rayInput.end};
}

void MouseClickSystem::OnCreate()
{
    Require<MouseClickComponent>();
    Require<CameraComponent>();
    Require<InputStateComponent>();
}

void MouseClickSystem::OnUpdate()
{
    const PhysicsWorld* const physics = PhysicsWorld::Of(GetWorld());
    MouseClickResultComponent* const result = physics ? Ready<MouseClickResultComponent>(*this) : nullptr;
    const InputStateComponent* const input = Entities().Singleton<InputStateComponent>();
    const MouseClickComponent* const click = Entities().Singleton<MouseClickComponent>();
    if (!result || !input || !click)
        return;

    // A touch sets `mouseButtonDown` in its first frame and `mouseButton` in the frames after it,
    // so both are tested to cast throughout the touch. When no flag is set, the last result stays.
    if (input->mouseButtonDown == 1 || input->mouseButton == 1)
    {
        const ClickJob job{click->ignoreTrigger != 0,
                           ClickRay(*CameraManager::MainCamera(), input->mousePosition)};
        result->result = job.Execute(*physics);
    }
    else if (input->mouseButtonUp == 1)
        result->result = {};
}

MousePickResult MousePickSystem::PickJob::Execute(const CollisionWorld& world) const
{
    MousePickCollector collector(ignoreTrigger, world);
    world.Collect(rayInput, collector);
    if (!(collector.MaxFraction() < 1.0f))
        return {};

    const RaycastHit& hit = collector.ClosestHit();
    const PhysicsBody& body = world.Bodies()[hit.bodyIndex];
    const Vector3 ray = rayInput.end - rayInput.start;
    const float squared = glm::dot(ray, ray);
    // A ray without length gets a zero direction instead of a division by zero.
    const Vector3 direction = squared > mc_MinNormal ? ray / std::sqrt(squared) : Vector3(0.0f);
    // The depth runs along the camera's forward axis and not along the ray, because
    // `ScreenToWorldPoint` is given it as the depth later. With `near` 0.3, a hit fraction of 0.1
    // and a dot product of 0.8 it is 0.3 + 0.1 * 400 * 0.8 = 32.3. The point is stored in body
    // space, so that it moves and turns with the body.
    return {.dragging = 1,
            .mouseDepth = near + hit.fraction * mc_ClickRayLength * glm::dot(direction, forward),
            .entity = body.entity,
            .pointOnBody = glm::inverse(body.pose.rotation) * (hit.position - body.pose.position)};
}

void MousePickSystem::OnCreate()
{
    Require<MousePickComponent>();
    Require<CameraComponent>();
    Require<InputStateComponent>();
}

void MousePickSystem::OnUpdate()
{
    const PhysicsWorld* const physics = PhysicsWorld::Of(GetWorld());
    MousePickResultComponent* const result = physics ? Ready<MousePickResultComponent>(*this) : nullptr;
    const InputStateComponent* const input = Entities().Singleton<InputStateComponent>();
    const MousePickComponent* const pick = Entities().Singleton<MousePickComponent>();
    if (!result || !input || !pick)
        return;

    // Only the first frame of a touch casts. The result is left alone during the hold, so the body
    // stays grabbed even when the pointer slips off it.
    if (input->mouseButtonDown == 1)
    {
        const Camera& camera = *CameraManager::MainCamera();
        const PickJob job{pick->ignoreTrigger != 0, ClickRay(camera, input->mousePosition), camera.nearClip,
                          camera.GetTransform().Forward()};
        result->result = job.Execute(*physics);
    }
    else if (input->mouseButtonUp == 1)
        result->result = {};
}

void MouseSpringSystem::OnUpdate()
{
    const FixedStepSystemGroup* const fixedStep = GetWorld().FindSystem<FixedStepSystemGroup>();
    const float dt = fixedStep ? fixedStep->TimeStep() : 0.0f;
    const Ref<Camera> camera = CameraManager::MainCamera();
    const MousePickResultComponent* const pick = Entities().Singleton<MousePickResultComponent>();
    // The step length is a divisor in the spring term, so there is no pull without a positive one.
    if (!(dt > 0.0f) || !camera || !pick || pick->result.dragging == 0)
        return;

    const Entity entity = pick->result.entity;
    const LocalTransform* const transform = Entities().Find<LocalTransform>(entity);
    const BodyMass* const mass = Entities().Find<BodyMass>(entity);
    BodyVelocity* const velocity = Entities().Find<BodyVelocity>(entity);
    // A body that cannot be moved by an impulse would make the effective mass singular.
    if (!transform || !mass || !velocity || !(mass->inverseMass > 0.0f))
        return;

    const Quaternion rotation = transform->rotation * mass->inertiaOrientation;
    const Matrix3 worldRotation = glm::mat3_cast(rotation);
    const Vector3 motionOrigin = transform->position + transform->rotation * mass->centerOfMass;

    // The slowdown comes first, so that the point velocity below already belongs to the slowed
    // body.
    velocity->linear *= mc_VelocityGain;
    velocity->angular *= mc_VelocityGain;

    const Vector3& pointOnBody = pick->result.pointOnBody;
    const Vector3 bodyPoint = transform->position + transform->rotation * pointOnBody;
    const Vector2 pointer = Input::PointerPosition();
    const Vector3 springPoint = camera->ScreenToWorldPoint({pointer.x, pointer.y, pick->result.mouseDepth});
    const Vector3 localPoint = glm::inverse(mass->inertiaOrientation) * (pointOnBody - mass->centerOfMass);

    // The angular velocity is held in the frame of the mass, so the cross product is taken there
    // and then rotated into world space.
    const Vector3 pointVelocity =
        velocity->linear + worldRotation * glm::cross(velocity->angular, localPoint);
    // This is the velocity change wanted at the grabbed point. With a step of 0.02 the factor is
    // 0.1 / 0.02 = 5, so a gap of 2 units asks for 10 units per second, less half of the point's
    // present velocity.
    const Vector3 wanted = -(bodyPoint - springPoint) * (mc_Elasticity / dt) - mc_Damping * pointVelocity;

    const Matrix3 skew = Skew(bodyPoint - motionOrigin);
    const Matrix3 inverseInertia =
        worldRotation *
        Matrix3(Vector3(mass->inverseInertia.x, 0, 0), Vector3(0, mass->inverseInertia.y, 0),
                Vector3(0, 0, mass->inverseInertia.z)) *
        glm::transpose(worldRotation);
    // Maps an impulse at the grabbed point to the velocity change of that point, from shifting and
    // turning together; its inverse therefore yields the impulse for `wanted`. The minus sign
    // stands for a transpose, since a skew matrix transposed is its own negative.
    const Matrix3 effective = mass->inverseMass * Matrix3(1.0f) - skew * inverseInertia * skew;
    Vector3 impulse = glm::inverse(effective) * wanted;

    // The cap grows with the mass: for a mass of 2 and a step of 0.02 it is 2 * 0.02 * 250 = 10,
    // which changes the linear velocity by at most 5 units per second.
    const float maxImpulse = (1.0f / mass->inverseMass) * dt * mc_MaxAcceleration;
    float scale = std::sqrt(maxImpulse * maxImpulse / glm::dot(impulse, impulse));
    // A zero impulse makes the quotient infinite, and NaN is the one value that differs from
    // itself; both end as 1. Other values above 1 do too, so the cap only ever shortens the
    // impulse.
    if (scale != scale || scale > 1.0f)
        scale = 1.0f;
    impulse *= scale;

    velocity->linear += impulse * mass->inverseMass;
    // In the frame of the mass the inverse inertia is diagonal, so a product by components is
    // enough.
    const Vector3 localImpulse = glm::transpose(worldRotation) * impulse;
    velocity->angular += glm::cross(localPoint, localImpulse) * mass->inverseInertia;
}

} // namespace Orvane
