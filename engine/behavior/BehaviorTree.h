#pragma once

#include "engine/base/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"

#include <map>
#include <memory>
#include <variant>

namespace Orvane::Engine
{

class BehaviorTree;

enum class TaskStatus
{
    Inactive,
    Failure,
    Success,
    Running,
};
ORVANE_ENUM(TaskStatus, Inactive, Failure, Success, Running)

/// The value of a tree variable.
using TreeValue = std::variant<std::monostate, bool, float, Vector3, Ref<SceneObject>>;

/// A value of a task that may stand for a variable of its tree: with a name, the tree's variable of that
/// name is read and written, and `value` is used only while the tree has no such variable.
template <class T>
struct SharedVariable
{
    T value{};
    std::string name;

    T Value(const BehaviorTree* tree) const;
    void SetValue(BehaviorTree* tree, T newValue);

    ORVANE_TYPE(SharedVariable, void, value, name)
};

using SharedBool = SharedVariable<bool>;
using SharedFloat = SharedVariable<float>;
using SharedVector3 = SharedVariable<Vector3>;
using SharedGameObject = SharedVariable<Ref<SceneObject>>;

/// One task of a behaviour tree. It wakes once, when the tree is made; each time the tree reaches it, it
/// begins, is updated once a frame until it gives success or failure, and ends; when the tree has run
/// through, every task hears it.
class Task
{
public:
    virtual ~Task() = default;

    /// The tree that runs the task; set before the task wakes.
    BehaviorTree& Owner() const { return *m_Owner; }
    Transform& GetTransform() const;
    template <class T>
    Ref<T> GetComponent() const;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}
    virtual void OnBehaviorComplete() {}
    /// Back to the values of a new task.
    virtual void OnReset() {}

    ORVANE_TYPE(Task, void)

private:
    friend class BehaviorTree;

    BehaviorTree* m_Owner = nullptr;
};

/// Runs its tasks in order, one after the other, while it is enabled: a task's success leads to the next, a
/// failure ends the run, and so does the last success. The tree starts again from its first task each time
/// it is enabled.
class BehaviorTree final : public Component
{
public:
    std::vector<std::shared_ptr<Task>> tasks;

    /// The variable of that name; empty when there is none.
    TreeValue GetVariable(const std::string& name) const;
    void SetVariable(const std::string& name, TreeValue value) { m_Variables[name] = std::move(value); }

    bool IsRunning() const { return m_Current >= 0; }
    /// The result of the last run that ended; inactive before.
    TaskStatus LastStatus() const { return m_LastStatus; }
    Event<TaskStatus>& Completed() { return m_Completed; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Finish(TaskStatus status);

    std::map<std::string, TreeValue> m_Variables;
    int m_Current = -1;
    bool m_Started = false;
    TaskStatus m_LastStatus = TaskStatus::Inactive;
    Event<TaskStatus> m_Completed;

    ORVANE_TYPE(BehaviorTree, Component, tasks)
};

template <class T>
T SharedVariable<T>::Value(const BehaviorTree* tree) const
{
    if (tree && !name.empty())
    {
        const TreeValue variable = tree->GetVariable(name);
        if (const T* held = std::get_if<T>(&variable))
            return *held;
    }
    return value;
}

template <class T>
void SharedVariable<T>::SetValue(BehaviorTree* tree, T newValue)
{
    if (tree && !name.empty())
        tree->SetVariable(name, newValue);
    value = std::move(newValue);
}

template <class T>
Ref<T> Task::GetComponent() const
{
    return m_Owner->Owner().template GetComponent<T>();
}

} // namespace Orvane::Engine
