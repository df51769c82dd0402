#pragma once

#include "engine/scene/Scene.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Orvane
{

/// A signal that lets one wait pass. Signals do not pile up.
class AutoResetEvent
{
public:
    explicit AutoResetEvent(bool signalled) : m_Signalled(signalled) {}

    void Set();

    /// Returns when it has used up a signal, or after `timeout`.
    void Wait(std::chrono::milliseconds timeout);

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Signalled;
};

/// Runs repeating tasks on a pool of one thread for each processor. A task steps once a frame, and at least
/// every 100 ms, and keeps its thread until it ends; further tasks wait for a free one.
///
/// All tasks end when a scene is unloaded, when the controller is destroyed and when the application quits.
class ThreadController final : public Engine::Component
{
public:
    /// One task. It does not start again once it is stopped.
    class ThreadElement
    {
    public:
        explicit ThreadElement(Engine::Action<> func) : m_Func(std::move(func)) {}

        bool IsRunning() const { return m_Running; }

        /// A step that is under way is finished.
        void Stop();

        /// The task's loop. An exception from a step is logged and ends it.
        void DoRun();

        /// The frame signal. It is set at first, so that the first two steps run back to back.
        AutoResetEvent AutoEvt{true};

    private:
        std::atomic<bool> m_Running = true;
        Engine::Action<> m_Func;
    };

    /// Starts the pool's threads ahead of the first task.
    void Initialize();

    /// Both may come from any thread. Without a live controller they log an error and do nothing.
    static std::shared_ptr<ThreadElement> DoTask(Engine::Action<> taskFunc);
    static void EndTask(const std::shared_ptr<ThreadElement>& element);

    /// Ends every task.
    void Reset();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnQuit() override { Reset(); }
    void OnDestroy() override;
    void EventSceneUnloaded(Engine::Ref<Engine::Scene>) { Reset(); }

    std::vector<std::shared_ptr<ThreadElement>> m_Elements;

    ORVANE_TYPE(ThreadController, Engine::Component)
};

} // namespace Orvane
