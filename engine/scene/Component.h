#pragma once

#include "engine/base/Action.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <array>

namespace Orvane::Engine
{

class SceneObject;
class Transform;

namespace Detail
{
struct DelayedCall;
}

/// A part of a scene object's behaviour. Include "engine/scene/SceneObject.h" to use one.
///
/// The engine calls the hooks; an exception that leaves one is logged and the frame goes on. A constructor
/// only sets defaults: it also runs for templates, and before the component has an owner.
class Component : public Object
{
public:
    SceneObject& Owner() const { return *m_Owner; }
    Transform& GetTransform() const;

    /// A component goes by its owner's name.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    /// True from the enabling hook to the disabling hook.
    bool IsActiveAndEnabled() const { return m_Running; }
    /// True once the start hook has run.
    bool IsStarted() const { return m_Started; }

    /// Runs the first step inside the call. A routine ends when its object is deactivated or the component
    /// destroyed, not when that is merely disabled. On an inactive object nothing starts, and an error is
    /// logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls that run on game time until the component is destroyed, whether it is active or not.
    void CallAfter(float delay, Action<> action);
    void CallRepeating(float delay, float interval, Action<> action);
    bool IsCallPending(const Action<>& action) const;
    void CancelCall(const Action<>& action);
    void CancelAllCalls();

    /// Components come from a heap of their own, by size, so that those made one after the other lie one
    /// after the other, as the frame's walk over their hooks meets them.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* component, std::size_t size) noexcept;
    static void operator delete(void* component, std::size_t size, std::align_val_t alignment) noexcept;

protected:
    Component() = default;

    /// Once, as soon as the object is active, even if the component is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}

    /// Once, in the first start phase after it is enabled, and before any of its per-frame hooks.
    virtual void OnStart() {}
    virtual void OnDisable() {}

    /// Once, and only if `OnCreate` has run. The object and its other components are still there.
    virtual void OnDestroy() {}

    /// Heard by the created components of active objects.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}

private:
    friend class MainLoop;
    friend class SceneObject;
    friend class Transform;

    enum FrameHook : std::uint8_t
    {
        FixedUpdate,
        Update,
        LateUpdate,
        FrameHookCount,
    };

    // To override, never to call: each default takes the component off that hook's list for good, which is
    // how a component without the hook comes to cost nothing.
    virtual void OnFixedUpdate() { Forgo(FixedUpdate); }
    virtual void OnUpdate() { Forgo(Update); }
    virtual void OnLateUpdate() { Forgo(LateUpdate); }

    static void RunStartHooks();
    static void RunFrameHooks(FrameHook hook);
    template <void (Component::*function)()>
    static void CallEach(FrameHook hook);

    /// Runs the hooks that are needed to catch up with the enabled flag and the owner's activity.
    void Refresh();
    void JoinFrameHooks();
    void Leave(FrameHook hook);
    void Forgo(FrameHook hook);
    void ScheduleCall(float delay, float interval, Action<> action);

    /// The first half of destruction: the last hooks.
    void Retire();
    void Dismantle() override;

    static constexpr std::int32_t mc_Unlisted = -1;
    static constexpr std::int32_t mc_Forgone = -2;

    /// What few components have, kept apart so that the others stay small.
    struct Tasks
    {
        std::vector<RoutineHandle> routines;
        std::vector<std::shared_ptr<Detail::DelayedCall>> calls;
    };

    Tasks& OwnTasks();

    SceneObject* m_Owner = nullptr;
    std::unique_ptr<Tasks> m_Tasks;
    std::array<std::int32_t, FrameHookCount> m_HookSlots{mc_Unlisted, mc_Unlisted, mc_Unlisted};
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Started = false;
    bool m_Running = false;
    bool m_Retiring = false;

    ORVANE_TYPE(Component, Object, m_Enabled)
};

extern template const Type& TypeOf<Component>();

} // namespace Orvane::Engine
