#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace Orvane::Engine
{

/// What a routine can wait for, besides an operation and another routine.
struct NextFrame
{
};

/// After drawing, in this frame if that is still to come.
struct EndOfFrame
{
};

/// Game time. Like `UnscaledSeconds`, it waits at least until the next frame.
struct Seconds
{
    double count = 0;
};

struct UnscaledSeconds
{
    double count = 0;
};

namespace Detail
{

struct RoutineState;

/// When a suspended routine goes on.
struct Wait
{
    enum class Kind
    {
        Frame,
        EndOfFrame,
        GameTime,
        UnscaledTime,
        Operation,
    };

    Kind kind = Kind::Frame;
    double seconds = 0;
    const void* operation = nullptr;
    bool (*isDone)(const void* operation) = nullptr;
};

void Suspend(RoutineState& state, const Wait& wait);
void Descend(RoutineState& state, std::coroutine_handle<> inner);

template <class T>
concept Operation = requires(const T& operation)
{
    operation.IsDone();
};

template <class T>
concept OperationPointer = !Operation<T> && requires(const T& pointer)
{
    pointer->IsDone();
};

} // namespace Detail

/// Work that goes on over several frames: a coroutine that `Component::StartRoutine` runs.
///
///     Routine Door::Open(float delay)
///     {
///         co_await Seconds{delay};
///         co_await Swing();      // another routine, which starts at once
///         co_await m_SoundLoad;  // anything with IsDone(), or a pointer to it; no wait if it is done
///     }
///
/// Take parameters by value, and never make a routine of a lambda with captures: neither references nor
/// captures are kept. An exception goes to the awaiting routine; leaving the outermost, it is logged.
class [[nodiscard]] Routine
{
public:
    class promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}

    Routine& operator=(Routine other) noexcept
    {
        std::swap(m_Handle, other.m_Handle);
        return *this;
    }

    ~Routine()
    {
        if (m_Handle)
            m_Handle.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(m_Handle); }

private:
    friend struct Detail::RoutineState;

    explicit Routine(Handle handle) : m_Handle(handle) {}

    Handle m_Handle;
};

class Routine::promise_type
{
    struct WaitAwaiter : std::suspend_always
    {
        bool await_ready() const { return wait.isDone && wait.isDone(wait.operation); }
        void await_suspend(Handle self) const { Detail::Suspend(*self.promise().m_State, wait); }

        Detail::Wait wait;
    };

    /// The inner routine is a temporary or a local of the awaiting one, and so outlives the wait.
    struct InnerAwaiter
    {
        bool await_ready() const { return !inner || inner.done(); }

        void await_suspend(Handle self) const
        {
            inner.promise().m_State = self.promise().m_State;
            Detail::Descend(*self.promise().m_State, inner);
        }

        void await_resume() const
        {
            if (inner && inner.promise().m_Failure)
                std::rethrow_exception(inner.promise().m_Failure);
        }

        Handle inner;
    };

    using Kind = Detail::Wait::Kind;

public:
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { m_Failure = std::current_exception(); }

    WaitAwaiter await_transform(NextFrame) { return {{}, {Kind::Frame}}; }
    WaitAwaiter await_transform(EndOfFrame) { return {{}, {Kind::EndOfFrame}}; }
    WaitAwaiter await_transform(Seconds seconds) { return {{}, {Kind::GameTime, seconds.count}}; }
    WaitAwaiter await_transform(UnscaledSeconds seconds) { return {{}, {Kind::UnscaledTime, seconds.count}}; }
    InnerAwaiter await_transform(const Routine& inner) { return {inner.m_Handle}; }

    template <class T>
    requires Detail::Operation<T> || Detail::OperationPointer<T> WaitAwaiter
    await_transform(const T& operation)
    {
        return {{}, {Kind::Operation, 0, &operation, &IsDone<T>}};
    }

private:
    friend struct Detail::RoutineState;

    template <class T>
    static bool IsDone(const void* operation)
    {
        const T& typed = *static_cast<const T*>(operation);
        if constexpr (Detail::Operation<T>)
            return typed.IsDone();
        else
            return !typed || typed->IsDone();
    }

    Detail::RoutineState* m_State = nullptr;
    std::exception_ptr m_Failure;
};

/// Names a routine that was started. It owns nothing, and another routine can wait for it.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<Detail::RoutineState> state) : m_State(std::move(state)) {}

    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }

    /// A routine that stops itself runs on to its next wait.
    void Stop() const;

private:
    std::weak_ptr<Detail::RoutineState> m_State;
};

} // namespace Orvane::Engine
