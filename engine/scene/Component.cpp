/*
 * Drives the life of a component from its enabled flag and its owner's activity: creation,
 * enabling, start, per-frame hooks and retirement. `Refresh` compares the state the component
 * should be in with the one it is in and runs the hooks between them. A component that runs for
 * the first time waits in a shared list until `RunStartHooks` puts it on the three per-frame
 * lists, which `RunFrameHooks` walks. It remembers its slot in each, so leaving a list takes no
 * search. Routines and delayed calls hang on the component and end when it retires.
 */
#include "engine/scene/Component.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/base/SlabHeap.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scheduler.h"

namespace Orvane::Engine
{
namespace
{

/// A component that leaves makes a gap, and one that joins during a pass waits beside the list until the pass
/// is over, so that the list neither moves nor changes its length while it is walked.
struct HookList
{
    std::vector<Component*> components;
    std::vector<Component*> joining;
    bool hasGaps = false;
    bool walking = false;
};

struct HookLists
{
    std::vector<Ref<Component>> awaitingStart;
    std::array<HookList, 3> perFrame;
};

} // namespace

Transform& Component::GetTransform() const
{
    return m_Owner->GetTransform();
}

const std::string& Component::Name() const
{
    return m_Owner->Name();
}

void Component::SetName(std::string name)
{
    m_Owner->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled)
{
    // Without an owner only the flag changes, since `Refresh` reads the owner's activity.
    if (std::exchange(m_Enabled, enabled) != enabled && m_Owner)
        Refresh();
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!routine)
        return {};
    if (m_Retiring || !m_Owner->IsActiveInHierarchy())
    {
        Console::Error(fmt::format("A routine cannot start on {}, which is inactive.", ToString()));
        return {};
    }

    const auto state = std::make_shared<Detail::RoutineState>();
    std::vector<RoutineHandle>& routines = OwnTasks().routines;
    std::erase_if(routines, std::mem_fn(&RoutineHandle::IsDone));
    // Listed before it starts, because the first step runs inside `Start` and may itself call
    // `StopAllRoutines`.
    routines.emplace_back(state);
    Detail::RoutineState::Start(state, std::move(routine));
    return RoutineHandle(state);
}

void Component::StopAllRoutines()
{
    if (!m_Tasks)
        return;
    // The list is taken out first, so a routine started meanwhile cannot change the list being
    // walked.
    for (const RoutineHandle& routine : std::exchange(m_Tasks->routines, {}))
        routine.Stop();
}

void Component::CallAfter(float delay, Action<> action)
{
    ScheduleCall(delay, 0.0f, std::move(action));
}

void Component::CallRepeating(float delay, float interval, Action<> action)
{
    constexpr float shortestInterval = 1e-5f;
    // Written as a negation so that NaN is refused too. Zero must not pass, as `CallAfter` uses it
    // to mark a call that does not repeat.
    if (!(interval >= shortestInterval))
        throw std::invalid_argument(fmt::format("A call cannot repeat every {} seconds.", interval));
    ScheduleCall(delay, interval, std::move(action));
}

void Component::ScheduleCall(float delay, float interval, Action<> action)
{
    if (m_Retiring)
        return;
    // A negative or NaN delay counts as zero. At game time 10, a delay of 2.5 makes the call due
    // at 12.5.
    const double dueAt = FrameTime::NowPrecise() + (delay > 0.0f ? delay : 0.0f);
    auto& calls = OwnTasks().calls;
    std::erase_if(calls, [](const auto& call) { return call->over; });
    calls.emplace_back(new Detail::DelayedCall{std::move(action), dueAt, interval});
    Detail::DelayedCall::Schedule(calls.back());
}

bool Component::IsCallPending(const Action<>& action) const
{
    return m_Tasks && std::ranges::any_of(m_Tasks->calls, [&](const auto& call) {
               return !call->over && call->action == action;
           });
}

void Component::CancelCall(const Action<>& action)
{
    if (!m_Tasks)
        return;
    // Only marks the calls; the next `ScheduleCall` takes the marked ones off the list.
    for (const auto& call : m_Tasks->calls)
        call->over |= call->action == action;
}

void Component::CancelAllCalls()
{
    if (!m_Tasks)
        return;
    // Overwrites the shared record, which drops its action at once and leaves it marked as over
    // for anyone else who holds it.
    for (const auto& call : std::exchange(m_Tasks->calls, {}))
        *call = {.over = true};
}

void* Component::operator new(std::size_t size)
{
    return Immortal<SlabHeap>().Allocate(size);
}

void* Component::operator new(std::size_t size, std::align_val_t alignment)
{
    if (static_cast<std::size_t>(alignment) <= SlabHeap::mc_Granule)
        return Immortal<SlabHeap>().Allocate(size);
    return ::operator new(size, alignment);
}

void Component::operator delete(void* component, std::size_t size) noexcept
{
    Immortal<SlabHeap>().Release(component, size);
}

void Component::operator delete(void* component, std::size_t size, std::align_val_t alignment) noexcept
{
    // Must make the same choice as the aligned `operator new`, so that memory returns to the heap
    // it came from.
    if (static_cast<std::size_t>(alignment) <= SlabHeap::mc_Granule)
        Immortal<SlabHeap>().Release(component, size);
    else
        ::operator delete(component, size, alignment);
}

void Component::RunStartHooks()
{
    auto& awaitingStart = Immortal<HookLists>().awaitingStart;
    // Walks by index, because a start hook may enable further components, which are appended and
    // started in this same pass.
    for (std::size_t i = 0; i < awaitingStart.size(); ++i)
    {
        Component* component = awaitingStart[i].Get();
        // A component disabled before its start is passed over unstarted, and `Refresh` queues it
        // again when it is next enabled. One that was queued twice starts only once.
        if (!component || !component->m_Running || std::exchange(component->m_Started, true))
            continue;
        // Joins before the hook runs, so that a start hook that disables its own component finds
        // it listed and takes it off again.
        component->JoinFrameHooks();
        RunGuarded(&Component::OnStart, component);
    }
    awaitingStart.clear();
}

void Component::RunFrameHooks(FrameHook hook)
{
    switch (hook)
    {
    case FixedUpdate:
        return CallEach<&Component::OnFixedUpdate>(hook);
    case Update:
        return CallEach<&Component::OnUpdate>(hook);
    case LateUpdate:
        return CallEach<&Component::OnLateUpdate>(hook);
    case FrameHookCount:
        break;
    }
}

// The function is a constant and the list stays where it is, so that each step reads the next entry and
// makes a plain virtual call, and the component's own memory is all else that it touches.
template <void (Component::*function)()>
void Component::CallEach(FrameHook hook)
{
    HookList& list = Immortal<HookLists>().perFrame[hook];
    list.walking = true;
    Component* const* const components = list.components.data();
    for (std::size_t i = 0, count = list.components.size(); i < count; ++i)
    {
        if (Component* component = components[i])
            RunGuarded([component] { (component->*function)(); });
    }
    list.walking = false;

    // Appending in the order of joining keeps the slots that `JoinFrameHooks` gave out valid: with
    // 5 entries walked and 2 waiting, those two hold slots 5 and 6.
    list.components.insert(list.components.end(), list.joining.begin(), list.joining.end());
    list.joining.clear();
    if (!std::exchange(list.hasGaps, false))
        return;
    std::erase(list.components, nullptr);
    // Closing the gaps has moved the entries, so each component's slot is written anew.
    for (std::int32_t slot = 0; Component * component : list.components)
        component->m_HookSlots[hook] = slot++;
}

Component::Tasks& Component::OwnTasks()
{
    if (!m_Tasks)
        m_Tasks = std::make_unique<Tasks>();
    return *m_Tasks;
}

void Component::Refresh()
{
    if (!m_Created && !m_Retiring && m_Owner->IsActiveInHierarchy())
    {
        m_Created = true;
        RunGuarded(&Component::OnCreate, this);
    }

    // Worked out after `OnCreate`, which may have disabled the component or deactivated its owner;
    // then `OnEnable` does not run.
    const bool shouldRun = m_Created && m_Enabled && !m_Retiring && m_Owner->IsActiveInHierarchy();
    // The new state is stored before any hook is called, so a nested `Refresh` from inside a hook
    // compares against it and does not repeat the change.
    if (std::exchange(m_Running, shouldRun) == shouldRun)
        return;

    if (!shouldRun)
    {
        for (const FrameHook hook : {FixedUpdate, Update, LateUpdate})
            Leave(hook);
    }
    else if (m_Started)
        JoinFrameHooks();
    else
        Immortal<HookLists>().awaitingStart.emplace_back(this);
    RunGuarded(shouldRun ? &Component::OnEnable : &Component::OnDisable, this);
}

void Component::JoinFrameHooks()
{
    for (const FrameHook hook : {FixedUpdate, Update, LateUpdate})
    {
        // Passes over lists the component is already on, and those it has forgone, whose slot is
        // -2 and stays so.
        if (m_HookSlots[hook] != mc_Unlisted)
            continue;
        HookList& list = Immortal<HookLists>().perFrame[hook];
        m_HookSlots[hook] = static_cast<std::int32_t>(list.components.size() + list.joining.size());
        (list.walking ? list.joining : list.components).push_back(this);
    }
}

void Component::Leave(FrameHook hook)
{
    if (m_HookSlots[hook] < 0)
        return;
    HookList& list = Immortal<HookLists>().perFrame[hook];
    const auto slot = static_cast<std::size_t>(std::exchange(m_HookSlots[hook], mc_Unlisted));
    // Slots past the walked entries lie in the waiting list: with 5 walked, slot 6 is
    // `joining[1]`. The entry is nulled, not erased, so the other slots stay right.
    const std::size_t walked = list.components.size();
    (slot < walked ? list.components[slot] : list.joining[slot - walked]) = nullptr;
    list.hasGaps = true;
}

void Component::Forgo(FrameHook hook)
{
    Leave(hook);
    // Comes after `Leave`, which needs the old slot and resets it to unlisted, a state from which
    // the component could join again.
    m_HookSlots[hook] = mc_Forgone;
}

void Component::Retire()
{
    // Set first: it makes `Refresh` disable the component, and keeps the last hooks from starting
    // routines or scheduling calls.
    m_Retiring = true;
    Refresh();
    // Clearing the flag before the hook keeps a second entry from running `OnDestroy` again.
    if (std::exchange(m_Created, false))
        RunGuarded(&Component::OnDestroy, this);
    StopAllRoutines();
    CancelAllCalls();
}

void Component::Dismantle()
{
    Retire();
    // Only after the last hooks, so that they still find the component among its owner's.
    std::erase(m_Owner->m_Components, this);
}

template const Type& TypeOf<Component>();

} // namespace Orvane::Engine
