#pragma once

#include "engine/base/Enum.h"
#include "engine/content/ContentJob.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Engine
{

class Object;
struct Type;

enum class OperationStatus
{
    None,
    Succeeded,
    Failed,
};
ORVANE_ENUM(OperationStatus, None, Succeeded, Failed)

/// Counts only the bundles that have to come from a server.
struct DownloadStatus
{
    std::int64_t downloadedBytes = 0;
    std::int64_t totalBytes = 0;
    bool isDone = false;

    /// From 0 to 1.
    float Percent() const;
};

/// One piece of content work and its outcome: a chain of steps on the main thread, with waits for other
/// operations and for jobs between them. It is counted, and gives up what it holds once it is done and its
/// last reference is released. Callers see it through a `Handle`.
class Operation : public std::enable_shared_from_this<Operation>
{
public:
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    virtual ~Operation();

    /// Makes an operation with one reference and runs its first step.
    template <class T, class... Args>
    static std::shared_ptr<T> Start(Args&&... args)
    {
        auto operation = std::make_shared<T>(std::forward<Args>(args)...);
        operation->Launch();
        return operation;
    }
    void Launch();

    const std::string& Name() const { return m_Name; }
    OperationStatus Status() const { return m_Status; }
    bool IsDone() const { return m_Status != OperationStatus::None; }
    const std::string& Error() const { return m_Error; }
    DownloadStatus Downloaded() const;

    /// The loaded object of that type, for an operation that yields objects.
    virtual Object* FindObject(const Type&) const { return nullptr; }

    /// Drives the operation to its end. Only from inside one of its own steps does this return earlier.
    void Wait();

    /// Whether one of the operation's steps is on the call stack.
    bool IsStepping() const { return m_Stepping; }

    /// Calls back at the end, or in the next frame when that has passed.
    void OnDone(Action<> callback);

    int References() const { return m_References; }
    void Acquire();
    void Release();

    /// How many operations some handle or dependant still holds, for checks against leaks.
    static std::size_t HeldCount();

protected:
    /// A step that throws fails the operation, and one that arranges no further step completes it.
    using Step = std::function<void()>;

    explicit Operation(std::string name);

    virtual void Begin() = 0;

    /// Gives up the result. Runs once, before the needed operations are released.
    virtual void Unload() {}

    /// The bytes that this operation itself downloads.
    virtual DownloadStatus OwnDownload() const { return {}; }

    /// For an operation whose caller gets no handle: has its failure written to the console.
    void LogFailure();

    /// Takes over one reference of another operation, and keeps it until this one is unloaded.
    template <class T>
    T& Need(std::shared_ptr<T> other)
    {
        return static_cast<T&>(*m_Needs.emplace_back(std::move(other)));
    }

    /// Goes on when all that is needed has succeeded; a failure there becomes this operation's.
    void AfterNeeds(Step next);

    /// Goes on when `work` has run on another thread; what it throws fails the operation.
    void AfterJob(JobLane lane, ContentJob::Work work, Step next);

    /// Waits for `Answer`, which goes on with `next` or fails the operation with `error`. A blocking wait,
    /// which holds the main thread that would answer, takes the failure at once.
    void AwaitAnswer(std::string error, Step next);
    /// Ends the wait of `AwaitAnswer`; does nothing when there is none. Main thread only.
    void Answer(bool goOn);

private:
    void Advance();
    void JobEnded(std::uint64_t job);
    bool IsBlocked();
    void RunStep();
    void Conclude();
    void UnloadIfUnused();
    void CollectWithNeeds(std::vector<const Operation*>& operations) const;

    std::string m_Name;
    std::string m_Error;
    OperationStatus m_Status = OperationStatus::None;
    int m_References = 1;
    bool m_Stepping = false;
    Step m_Next;
    std::shared_ptr<ContentJob> m_Job;
    // A job that has run counts once the main thread hears of it, so that a step never completes inside the
    // call that started it however fast the other thread is. A blocking wait hears of it at once.
    std::uint64_t m_JobNumber = 0;
    bool m_JobReported = false;
    std::vector<std::shared_ptr<Operation>> m_Needs;
    std::size_t m_NeedsMet = 0;
    /// The failure that a wait for an answer ends in unless the answer goes on.
    std::optional<std::string> m_Awaited;
    std::vector<Action<>> m_Callbacks;
};

template <class T>
class ValueOperation : public Operation
{
public:
    const T& Value() const { return m_Value; }

protected:
    using Operation::Operation;

    T m_Value{};
};

/// Has failed from the start.
class FailedOperation final : public Operation
{
public:
    FailedOperation(std::string name, std::string error)
        : Operation(std::move(name)), m_Reason(std::move(error))
    {
    }

private:
    void Begin() override;

    std::string m_Reason;
};

} // namespace Orvane::Engine
