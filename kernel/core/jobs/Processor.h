#pragma once

#include "engine/base/Lifetime.h"
#include "engine/ecs/Jobs.h"

namespace Orvane
{

class IProcessorCompound;

class ILockable
{
public:
    virtual ~ILockable() = default;

    virtual bool IsLocked() const = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

/// Work that is prepared on the driving thread, runs as a job, and is applied on the driving thread again.
/// Its lock is no mutex: it freezes the delta, the job and the enabled flag for the length of one schedule.
class IProcessor : public ILockable, public Engine::Mortal
{
public:
    /// Only a compound reads this flag. Setting it while locked throws `std::logic_error`.
    virtual bool IsEnabled() const = 0;
    virtual void SetEnable(bool enable) = 0;

    /// A new value counts from the next lock.
    virtual float GetDeltaMultiplier() const = 0;
    virtual void SetDeltaMultiplier(float multiplier) = 0;

    virtual IProcessorCompound* GetCompound() const = 0;
    virtual void SetCompound(IProcessorCompound* compound) = 0;
    virtual int GetCompoundIndex() const = 0;
    virtual void SetCompoundIndex(int index) = 0;

    virtual bool IsScheduled() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual IProcessor* GetCurrentDependency() const = 0;
    virtual Engine::JobHandle GetCurrentHandle() const = 0;

    /// While it is scheduled already, this only saves `delta` for the next time.
    virtual Engine::JobHandle Schedule(float delta, IProcessor* depends = nullptr) = 0;
    virtual Engine::JobHandle Schedule(float delta, const Engine::JobHandle& depends) = 0;

    /// Completes what it depends on, waits for the job, applies it and unlocks.
    virtual void Complete() = 0;

    /// Completes only if that needs no waiting.
    virtual bool TryComplete() = 0;
    virtual void Run(float delta) = 0;

    /// Waits for the job without applying it.
    virtual void Dispose() = 0;
};

/// Processors in order. Its searches give null when nothing matches.
class IProcessorCompound : public virtual IProcessor
{
public:
    using Test = bool (*)(IProcessor&);

    template <class T>
    static bool Is(IProcessor& processor)
    {
        return dynamic_cast<T*>(&processor) != nullptr;
    }

    virtual int GetCount() const = 0;

    /// Whether it had nothing to run when it was last locked.
    virtual bool IsCompoundEmpty() const = 0;
    virtual std::shared_ptr<IProcessor> GetProcessor(int index) const = 0;
    virtual void DisposeAll() = 0;

    /// The nearest `T` from the child at `startIndex` (negative: the last) backwards, and then before this
    /// compound in those around it. With `deep`, it looks inside the compounds that it passes.
    template <class T>
    T* TryGetFirst(int startIndex = -1, bool deep = false) const
    {
        const int end = startIndex < 0 || startIndex >= GetCount() ? GetCount() : startIndex + 1;
        return dynamic_cast<T*>(FindBefore(end, &Is<T>, deep));
    }

    /// The last `T` at any depth.
    template <class T>
    T* Find() const
    {
        return dynamic_cast<T*>(FindInside(&Is<T>));
    }

    virtual IProcessor* FindBefore(int end, Test test, bool deep) const = 0;
    virtual IProcessor* FindInside(Test test) const = 0;
};

class IParallelProcessor : public virtual IProcessor
{
public:
    /// The iterations in one batch, from the next schedule on.
    virtual int GetChunkSize() const = 0;
    virtual void SetChunkSize(int size) = 0;
};

class AbstractProcessor : public virtual IProcessor
{
public:
    bool IsEnabled() const final { return m_Enabled; }
    void SetEnable(bool enable) final;
    float GetDeltaMultiplier() const final { return m_DeltaMultiplier; }
    void SetDeltaMultiplier(float multiplier) final { m_DeltaMultiplier = multiplier; }
    IProcessorCompound* GetCompound() const final { return m_Compound; }
    void SetCompound(IProcessorCompound* compound) final { m_Compound = compound; }
    int GetCompoundIndex() const final { return m_CompoundIndex; }
    void SetCompoundIndex(int index) final { m_CompoundIndex = index; }
    bool IsScheduled() const final { return m_Scheduled; }
    bool IsCompleted() const final { return m_Scheduled && m_CurrentHandle.IsCompleted(); }
    IProcessor* GetCurrentDependency() const final;
    Engine::JobHandle GetCurrentHandle() const final { return m_CurrentHandle; }

    Engine::JobHandle Schedule(float delta, IProcessor* depends = nullptr) final;
    Engine::JobHandle Schedule(float delta, const Engine::JobHandle& depends) final;
    void Complete() final;
    bool TryComplete() final;
    void Run(float delta) final;
    void Dispose() final;

    bool IsLocked() const final { return m_Locked; }
    void Lock() override;

    /// Completes a processor that is still scheduled.
    void Unlock() override;

protected:
    virtual void InternalLock() {}
    virtual void InternalUnlock() {}
    virtual void InternalDispose() {}
    virtual void OnPrepare() = 0;
    virtual Engine::JobHandle OnScheduled(IProcessor* depends) = 0;
    virtual Engine::JobHandle OnScheduled(const Engine::JobHandle& depends) = 0;
    virtual void OnCompleteBegin() = 0;
    virtual void OnCompleteEnd() = 0;

    /// The nearest `T` that comes before this processor in its tree, or null.
    template <class T>
    T* TryGetFirstInCompound(bool deep = false) const
    {
        return dynamic_cast<T*>(FindEarlier(&IProcessorCompound::Is<T>, deep));
    }
    IProcessor* FindEarlier(IProcessorCompound::Test test, bool deep) const;

    static Engine::JobHandle HandleOf(const IProcessor* processor);

    float m_LockedDelta = 0.0f;
    float m_ScaledLockedDelta = 0.0f;
    bool m_Scheduled = false;

private:
    /// False when it is scheduled already.
    bool BeginSchedule(float delta, IProcessor* processor, const Engine::JobHandle& job);

    bool m_Locked = false;
    bool m_Enabled = true;
    int m_CompoundIndex = -1;
    float m_DeltaMultiplier = 1.0f;
    float m_DeltaSum = 0.0f;
    IProcessorCompound* m_Compound = nullptr;
    IProcessor* m_ProcDependency = nullptr;
    Engine::LifeToken m_ProcDependencyLife;
    Engine::JobHandle m_JobDependency;
    Engine::JobHandle m_CurrentHandle;
};

/// What the two processors of one job have in common. A copy of the job runs, so its results come back
/// through something that copies share, such as a `SharedArray`.
template <class T>
class JobProcessor : public AbstractProcessor
{
public:
    void Lock() final
    {
        if (!IsLocked())
            m_CurrentJob = T{};
        AbstractProcessor::Lock();
    }
    void Unlock() final { AbstractProcessor::Unlock(); }

protected:
    using AbstractProcessor::OnScheduled;

    virtual void Apply(T& /*job*/) {}

    Engine::JobHandle OnScheduled(IProcessor* depends) override { return OnScheduled(HandleOf(depends)); }
    void OnCompleteBegin() final { GetCurrentHandle().Complete(); }
    void OnCompleteEnd() final { Apply(m_CurrentJob); }

    T m_CurrentJob{};
};

/// Runs a job with `Execute()`.
template <class T>
class Processor : public JobProcessor<T>
{
protected:
    using JobProcessor<T>::OnScheduled;

    virtual void Prepare(T& job, float delta) = 0;

    void OnPrepare() override { Prepare(this->m_CurrentJob, this->m_ScaledLockedDelta); }
    Engine::JobHandle OnScheduled(const Engine::JobHandle& depends) override
    {
        return ScheduleJob(this->m_CurrentJob, depends);
    }
};

/// Runs a job with `Execute(int index)`.
template <class T>
class ParallelProcessor : public JobProcessor<T>, public IParallelProcessor
{
public:
    int GetChunkSize() const final { return m_ChunkSize; }
    void SetChunkSize(int size) final { m_ChunkSize = size; }

protected:
    using JobProcessor<T>::OnScheduled;

    /// Returns the number of iterations.
    virtual int Prepare(T& job, float delta) = 0;

    void OnPrepare() override { m_JobLength = Prepare(this->m_CurrentJob, this->m_ScaledLockedDelta); }
    Engine::JobHandle OnScheduled(const Engine::JobHandle& depends) override
    {
        return ScheduleParallelJob(this->m_CurrentJob, m_JobLength, m_ChunkSize, depends);
    }

private:
    int m_ChunkSize = Engine::Parallel::DefaultBatchSize;
    int m_JobLength = 0;
};

/// Jobs that do nothing.
struct EmptyCompound
{
    void Execute() const {}
};

struct DisabledProcessor : EmptyCompound
{
};

struct Unemployed : EmptyCompound
{
};

struct UnemployedParallel
{
    void Execute(int /*index*/) const {}
};

} // namespace Orvane
