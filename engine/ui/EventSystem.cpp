/*
 * At each input update the system that was enabled first turns touches, mouse, wheel and keys into
 * events on scene objects. Every tracked pointer keeps its `PointerEvent` between updates, so the
 * targets chosen at the press are still known when it moves or lifts. A pointer's position is
 * first resolved to the front-most hit, then hover changes go out, and only then the press, drag
 * or release. Keys go to the selected object instead, wherever the pointer is.
 */
#include "engine/ui/EventSystem.h"

#include "engine/base/Immortal.h"
#include "engine/ui/Canvas.h"

namespace Orvane::Engine
{
namespace
{

// Shared by all systems and raycasters, which enter in `OnEnable` and leave in `OnDisable`. The
// lists thus keep the order of enabling, on which `Current` relies.
struct State
{
    std::vector<Ref<EventSystem>> systems;
    std::vector<Ref<Raycaster>> raycasters;
    bool isListening = false;
};

UiHit FrontHit(const PointerEvent& event)
{
    std::vector<UiHit> hits;
    EventSystem::RaycastAll(event, hits);
    return hits.empty() ? UiHit{} : hits.front();
}

} // namespace

void Raycaster::Raycast(const PointerEvent& event, std::vector<UiHit>& hits) const
{
    if (const Ref<Canvas> canvas = Owner().GetComponentInParent<Canvas>())
        canvas->Raycast(event.position, GetTransform(), hits);
}

void Raycaster::OnEnable()
{
    UiComponent::OnEnable();
    Immortal<State>().raycasters.push_back(this);
}

void Raycaster::OnDisable()
{
    std::erase(Immortal<State>().raycasters, this);
    UiComponent::OnDisable();
}

Ref<EventSystem> EventSystem::Current()
{
    const auto& systems = Immortal<State>().systems;
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::RaycastAll(const PointerEvent& event, std::vector<UiHit>& hits)
{
    hits.clear();
    for (const Ref<Raycaster>& raycaster : Immortal<State>().raycasters)
        raycaster->Raycast(event, hits);
    // An object below two raycasters can be hit twice. The sort by falling order brings its hits
    // together, as `unique` compares neighbours only.
    std::ranges::sort(hits, std::greater(), &UiHit::order);
    hits.erase(std::ranges::unique(hits, std::equal_to(), &UiHit::object).begin(), hits.end());
}

void EventSystem::Select(Ref<SceneObject> object)
{
    if (object == m_Selected)
        return;
    UiEvent event{this};
    // The new selection is stored first, so the old object's handler already sees it. If that
    // handler selects something else, the check below keeps `OnSelect` from an object that has
    // lost the selection again.
    SendEvent(std::exchange(m_Selected, object), &SelectionHandler::OnDeselect, event);
    if (object == m_Selected)
        SendEvent(object, &SelectionHandler::OnSelect, event);
}

void EventSystem::OnEnable()
{
    State& state = Immortal<State>();
    // Subscribes once for all systems; `ProcessInput` looks up the current one at each update.
    if (!std::exchange(state.isListening, true))
        Input::Updated().Add(&EventSystem::ProcessInput);
    state.systems.push_back(this);
}

void EventSystem::OnDisable()
{
    std::erase(Immortal<State>().systems, this);
}

void EventSystem::ProcessInput()
{
    EventSystem* system = Current().Get();
    if (!system)
        return;

    system->CancelLostPointers();
    for (const Touch& touch : Input::Touches())
        system->ProcessTouch(touch);
    system->ProcessIdleMouse();
    system->ProcessWheel();
    system->ProcessKeys();
}

// A finger missing from the current touches gets a cancelled release, so neither a click nor a
// drop comes of it, and then its entry goes. The mouse's entry stays with its hover, since it
// lives on without a touch; releasing it again finds its targets already empty.
void EventSystem::CancelLostPointers()
{
    for (auto entry = m_Pointers.begin(); entry != m_Pointers.end();)
    {
        auto& [fingerID, pointer] = *entry;
        const bool isLost = std::ranges::count(Input::Touches(), fingerID, &Touch::fingerID) == 0;
        if (isLost)
            Release(pointer.event, true);
        if (isLost && fingerID != Input::mc_PointerFinger)
        {
            Hover(pointer, nullptr);
            entry = m_Pointers.erase(entry);
        }
        else
            ++entry;
    }
}

EventSystem::Pointer& EventSystem::Track(int fingerID, Vector2 position, Vector2 delta)
{
    Pointer& pointer = m_Pointers[fingerID];
    PointerEvent& event = pointer.event;
    event.system = this;
    event.fingerID = fingerID;
    event.position = position;
    event.delta = delta;
    // Needs the new position, which the raycast reads from the event. The press and drag fields
    // are left as they were.
    event.hit = FrontHit(event);
    Hover(pointer, event.hit.object);
    return pointer;
}

void EventSystem::ProcessTouch(const Touch& touch)
{
    m_MouseHovers = touch.fingerID == Input::mc_PointerFinger;
    Pointer& pointer = Track(touch.fingerID, touch.position, touch.delta);
    if (touch.phase == TouchPhase::Began)
        Press(pointer.event);
    else
        Drag(pointer.event);

    if (!touch.IsOver())
        return;
    Release(pointer.event, touch.phase == TouchPhase::Canceled);
    // A lifted finger is over nothing, while the mouse stays where it is.
    if (!m_MouseHovers)
        Hover(pointer, nullptr);
}

void EventSystem::ProcessIdleMouse()
{
    const Vector2 position = Input::PointerPosition();
    // Stored even while there are touches, so the next delta doesn't span the whole touch and pass
    // for a mouse movement.
    const Vector2 delta = position - std::exchange(m_LastPointerPosition, position);
    if (!Input::Touches().empty())
        return;
    m_MouseHovers |= delta != Vector2();
    if (m_MouseHovers)
        Track(Input::mc_PointerFinger, position, delta);
}

void EventSystem::ProcessWheel()
{
    if (Input::ScrollDelta() == Vector2())
        return;
    // An event of its own, so that scrolling leaves the press and drag of tracked pointers alone.
    PointerEvent event;
    event.system = this;
    event.position = Input::PointerPosition();
    event.scrollDelta = Input::ScrollDelta();
    event.hit = FrontHit(event);
    SendEvent(FindHandler<ScrollHandler>(event.hit.object), &ScrollHandler::OnScroll, event);
}

void EventSystem::ProcessKeys()
{
    constexpr std::pair<Key, Vector2> Arrows[] = {
        {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, 1}}, {Key::Down, {0, -1}}};

    UiEvent event{this};
    SendEvent(m_Selected, &SelectionHandler::OnUpdateSelected, event);
    for (const Keystroke& stroke : Input::Keystrokes())
    {
        for (const auto& [key, direction] : Arrows)
        {
            // Sent once per keystroke, so two in one update give two moves. The selection is read
            // each time: if the first move changes it, the second goes to the new object.
            if (AxisEvent move{event, direction}; stroke.key == key)
                SendEvent(m_Selected, &SelectionHandler::OnMove, move);
        }
    }
    if (Input::WasPressed(Key::Enter))
        SendEvent(m_Selected, &SelectionHandler::OnSubmit, event);
    if (Input::WasPressed(Key::Escape))
        SendEvent(m_Selected, &SelectionHandler::OnCancel, event);
}

// Compares the old and new chains from the hit object up to the root. Moving between two siblings
// sends an exit to one and an enter to the other, while their parent, being in both chains, hears
// nothing. A null target gives an empty chain, so all that was hovered is left.
void EventSystem::Hover(Pointer& pointer, Ref<SceneObject> target)
{
    std::vector<Ref<SceneObject>> chain;
    for (; target; target = ParentOf(*target))
        chain.push_back(target);
    const auto before = std::exchange(pointer.hovered, chain);

    for (const Ref<SceneObject>& object : before)
    {
        if (std::ranges::count(chain, object) == 0)
            SendEvent(object, &HoverHandler::OnPointerExit, pointer.event);
    }
    for (const Ref<SceneObject>& object : chain)
    {
        if (std::ranges::count(before, object) == 0)
            SendEvent(object, &HoverHandler::OnPointerEnter, pointer.event);
    }
}

void EventSystem::Press(PointerEvent& event)
{
    const Ref<SceneObject> target = event.hit.object;
    event.pressPosition = event.position;
    event.pressHit = event.hit;
    event.delta = {};
    event.useDragThreshold = true;
    event.pressed = FindHandler<PressHandler>(target);
    event.clickable = FindHandler<ClickHandler>(target);
    event.dragged = FindHandler<DragHandler>(target);

    // Must come before `OnPointerDown`, in which a control selects itself; afterwards it could
    // undo that selection.
    if (FindHandler<SelectionHandler>(target) != m_Selected)
        Select(nullptr);
    SendEvent(event.pressed, &PressHandler::OnPointerDown, event);
    SendEvent(event.dragged, &DragHandler::OnDragPossible, event);
}

void EventSystem::Drag(PointerEvent& event) const
{
    if (!event.dragged || event.delta == Vector2())
        return;

    if (!event.isDragging)
    {
        // Measured from the press and not summed up: at a threshold of 10, a move of 6 pixels is
        // still a press, and 5 more the same way make 11 and begin the drag.
        if (event.useDragThreshold && Distance(event.pressPosition, event.position) < dragThreshold)
            return;
        event.isDragging = true;
        SendEvent(event.dragged, &DragHandler::OnDragBegin, event);
        // A drag takes the gesture from other objects: the pressed one is let go now and can't be
        // clicked later. An object that handles both keeps its press and may still get a click.
        if (event.clickable != event.dragged)
            event.clickable = nullptr;
        if (event.pressed != event.dragged)
            SendEvent(std::exchange(event.pressed, nullptr), &PressHandler::OnPointerUp, event);
    }
    SendEvent(event.dragged, &DragHandler::OnDrag, event);
}

void EventSystem::Release(PointerEvent& event, bool canceled)
{
    const Ref<SceneObject> target = canceled ? nullptr : event.hit.object;
    // A click needs the release over the same handler as the press. This is settled before
    // `OnPointerUp`, whose handler may change the hierarchy.
    const bool isClick = FindHandler<ClickHandler>(target) == event.clickable;
    SendEvent(event.pressed, &PressHandler::OnPointerUp, event);
    if (isClick)
        SendEvent(event.clickable, &ClickHandler::OnPointerClick, event);
    if (event.isDragging)
    {
        // The drop is sent before the drag ends, while `dragged` is still set.
        SendEvent(FindHandler<DropHandler>(target), &DropHandler::OnDrop, event);
        SendEvent(event.dragged, &DragHandler::OnDragEnd, event);
    }
    event.pressed = event.clickable = event.dragged = nullptr;
    event.isDragging = false;
}

} // namespace Orvane::Engine
