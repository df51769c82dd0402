#include "game/movement/MoveSystems.h"

namespace Orvane
{

namespace
{

constexpr Engine::Vector3 mc_Forward{0.0f, 0.0f, 1.0f};

} // namespace

void MoveDirectionSystem::MoveJob::Execute(Engine::LocalTransform& transform,
                                           const MoveDirectionComponent& directionData,
                                           const MoveCommonComponent* commonData,
                                           const SpeedComponent& speedData) const
{
    const float speed = speedData.currentMove;
    if (!(speed > 0.0f))
        return;
    const Engine::Vector3 direction = commonData ? commonData->direction : directionData.direction;
    if (direction == Engine::Vector3(0.0f))
        return;
    transform.position += direction * speed * deltaTime;
}

void MoveDirectionSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel([&job](const MoveDirectionComponent& direction, const SpeedComponent& speed,
                                   Engine::LocalTransform& transform, const MoveCommonComponent* common) {
        job.Execute(transform, direction, common, speed);
    });
}

void MoveForwardSystem::MoveJob::Execute(Engine::LocalTransform& transform,
                                         const SpeedComponent& speedData) const
{
    const float speed = speedData.currentMove;
    if (speed > 0.0f)
        transform.position += deltaTime * (speed * (transform.rotation * mc_Forward));
}

void MoveForwardSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel([&job](const SpeedComponent& speed, Engine::LocalTransform& transform) {
        job.Execute(transform, speed);
    });
}

void MoveLinearSystem::MoveJob::Execute(Engine::LocalTransform& transform, SpeedComponent& speedData,
                                        const MoveLinearComponent& moveData) const
{
    transform.position += deltaTime * (speedData.currentMove * (transform.rotation * mc_Forward));
    const float baseMove = speedData.baseMove + moveData.accelerate;
    if (baseMove > 0.0f)
        speedData.baseMove = baseMove;
}

void MoveLinearSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel(
        [&job](const MoveLinearComponent& move, SpeedComponent& speed, Engine::LocalTransform& transform) {
            job.Execute(transform, speed, move);
        });
}

} // namespace Orvane
