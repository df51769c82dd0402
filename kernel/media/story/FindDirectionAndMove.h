#pragma once

#include "engine/animation/Animator.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/navigation/NavMeshAgent.h"

#include <optional>

namespace Orvane
{

/// A behaviour-tree task that turns a character on the spot towards its target, playing the idle animation,
/// and then walks it there on the navigation mesh, playing the walk animation, until the path that is left
/// is no longer than `arriveDistance`. The target is `target`'s position, else `targetPos` unless that is
/// (0, 0, 0), else the tree's variable "ClickItemPosition". The task never fails.
class FindDirectionAndMove final : public Engine::Task
{
public:
    bool usePhysics2D = false;
    Engine::SharedBool zeroY{false};
    Engine::SharedBool stopOnTaskEnd{true};
    Engine::SharedBool updateRotation{true};
    Engine::SharedFloat speed{10.0f};
    Engine::SharedFloat angularSpeed{120.0f};
    Engine::SharedFloat rotationEpsilon{0.5f};
    Engine::SharedFloat maxDegreesDelta{1.0f};
    Engine::SharedFloat arriveDistance{0.2f};
    Engine::SharedVector3 targetPos{Engine::Vector3(0.0f)};
    Engine::SharedGameObject target;
    std::string idleAnimName = "Idle";
    std::string moveAnimName = "Walk";

    void OnAwake() override;
    void OnStart() override;
    Engine::TaskStatus OnUpdate() override;
    void OnEnd() override;
    void OnBehaviorComplete() override { Stop(); }
    void OnReset() override;

    /// None while neither the target, the position nor the tree's variable gives one.
    std::optional<Engine::Vector3> TargetPosition() const;
    Engine::Quaternion TargetRotation(const Engine::Vector3& pos) const;
    bool SetDestination(const Engine::Vector3& destination);
    bool HasArrived() const;
    void UpdateRotation(bool update);
    void Stop();

    int State() const { return m_State; }

private:
    Engine::TaskStatus Turn();
    Engine::TaskStatus Move();
    void PlayAnimation(const std::string& name);

    bool m_StartUpdateRotation = true;
    int m_State = 0;
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<Engine::NavMeshAgent> m_NavMeshAgent;

    ORVANE_TYPE(FindDirectionAndMove, Engine::Task, usePhysics2D, zeroY, stopOnTaskEnd, updateRotation, speed,
                angularSpeed, rotationEpsilon, maxDegreesDelta, arriveDistance, targetPos, target,
                idleAnimName, moveAnimName)
};

} // namespace Orvane
