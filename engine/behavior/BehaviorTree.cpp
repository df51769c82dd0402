#include "engine/behavior/BehaviorTree.h"

#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

Transform& Task::GetTransform() const
{
    return m_Owner->GetTransform();
}

TreeValue BehaviorTree::GetVariable(const std::string& name) const
{
    const auto found = m_Variables.find(name);
    return found == m_Variables.end() ? TreeValue() : found->second;
}

void BehaviorTree::OnCreate()
{
    for (const std::shared_ptr<Task>& task : tasks)
    {
        if (!task)
            continue;
        task->m_Owner = this;
        task->OnAwake();
    }
}

void BehaviorTree::OnEnable()
{
    m_Current = 0;
    m_Started = false;
}

void BehaviorTree::OnDisable()
{
    if (m_Current < 0)
        return;
    if (m_Started && std::size_t(m_Current) < tasks.size() && tasks[std::size_t(m_Current)])
        tasks[std::size_t(m_Current)]->OnEnd();
    Finish(TaskStatus::Inactive);
}

void BehaviorTree::OnUpdate()
{
    while (m_Current >= 0)
    {
        if (std::size_t(m_Current) >= tasks.size())
            return Finish(TaskStatus::Success);
        const std::shared_ptr<Task> task = tasks[std::size_t(m_Current)];
        if (!task)
        {
            ++m_Current;
            continue;
        }
        if (!std::exchange(m_Started, true))
            task->OnStart();
        const TaskStatus status = task->OnUpdate();
        if (status == TaskStatus::Running || status == TaskStatus::Inactive)
            return;
        task->OnEnd();
        m_Started = false;
        if (status == TaskStatus::Failure)
            return Finish(status);
        ++m_Current;
        if (std::size_t(m_Current) >= tasks.size())
            return Finish(TaskStatus::Success);
        // The next task begins in the next frame.
        return;
    }
}

void BehaviorTree::Finish(TaskStatus status)
{
    m_Current = -1;
    m_Started = false;
    m_LastStatus = status;
    for (const std::shared_ptr<Task>& task : tasks)
    {
        if (task)
            task->OnBehaviorComplete();
    }
    m_Completed.Raise(status);
}

} // namespace Orvane::Engine
