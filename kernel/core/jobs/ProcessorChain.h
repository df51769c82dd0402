#pragma once

#include "kernel/core/jobs/Processor.h"

#include <vector>

namespace Orvane
{

/// Locks and completes its children together with itself. A child takes its delta when the compound locks, so
/// it gets the compound's delta one schedule late.
class AbstractProcessorCompound : public AbstractProcessor, public virtual IProcessorCompound
{
public:
    ~AbstractProcessorCompound() override;

    /// These return the processor, and change nothing if it is a child already. Given a variable that holds
    /// no processor, they make one first.
    template <class Pointer>
    auto Add(Pointer&& processor)
    {
        return Insert(GetCount(), processor);
    }

    /// An index past the end appends; a negative one throws `std::out_of_range`.
    template <class Pointer>
    auto Insert(int index, Pointer&& processor)
    {
        using T = typename std::remove_cvref_t<Pointer>::element_type;
        if constexpr (std::is_default_constructible_v<T> &&
                      !std::is_const_v<std::remove_reference_t<Pointer>>)
        {
            if (!processor)
                processor = std::make_shared<T>();
        }
        InsertChild(index, processor);
        return processor;
    }

    /// Appends if `before` is not a child.
    template <class Pointer>
    auto InsertBefore(const std::shared_ptr<IProcessor>& before, Pointer&& processor)
    {
        return Insert(IndexOf(before), processor);
    }

    /// Null for a processor that is not a child.
    std::shared_ptr<IProcessor> Remove(const std::shared_ptr<IProcessor>& processor);
    std::shared_ptr<IProcessor> RemoveAt(int index);

    int GetCount() const final { return static_cast<int>(m_Children.size()); }
    bool IsCompoundEmpty() const final { return m_IsEmpty; }
    std::shared_ptr<IProcessor> GetProcessor(int index) const final;

    /// Disposes the whole tree. The children stay in the list.
    void DisposeAll() final;

    IProcessor* FindBefore(int end, Test test, bool deep) const final;
    IProcessor* FindInside(Test test) const final;

    void Lock() final;
    void Unlock() final;

protected:
    virtual void Apply() {}
    virtual void Prepare(float /*delta*/) {}

    void OnPrepare() override { Prepare(m_ScaledLockedDelta); }
    void OnCompleteBegin() final;

    Engine::JobHandle ScheduleEmpty(const IProcessor* depends) const
    {
        return ScheduleEmpty(HandleOf(depends));
    }
    Engine::JobHandle ScheduleEmpty(const Engine::JobHandle& depends) const
    {
        return ScheduleJob(EmptyCompound{}, depends);
    }

    /// Whether the child is enabled and no empty compound.
    static bool HasWork(const IProcessor& child);

    /// `visit` may change the list, and the child that it is given outlives the call.
    void ForEachChild(Engine::FunctionRef<void(IProcessor&)> visit) const;

private:
    void InsertChild(int index, const std::shared_ptr<IProcessor>& processor);
    int IndexOf(const std::shared_ptr<IProcessor>& processor) const;
    void RenumberFrom(int index) const;
    IProcessor* FindAmongChildren(int end, Test test, bool deep) const;

    bool m_IsEmpty = false;
    std::vector<std::shared_ptr<IProcessor>> m_Children;
};

/// Marks a compound that runs its children in sequence.
class IProcessorChain : public virtual IProcessorCompound
{
};

/// Schedules each child that has work after the one before it.
class ProcessorChain : public AbstractProcessorCompound, public IProcessorChain
{
protected:
    Engine::JobHandle OnScheduled(IProcessor* depends) override;
    Engine::JobHandle OnScheduled(const Engine::JobHandle& depends) override;
    void OnCompleteEnd() final {}

private:
    template <class Dependency>
    Engine::JobHandle ScheduleChildren(const Dependency& depends);
};

} // namespace Orvane
