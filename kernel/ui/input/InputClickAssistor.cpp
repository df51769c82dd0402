/*
 * Narrows the broadcast click event to clicks on the owner, from creation until destruction.
 */
#include "kernel/ui/input/InputClickAssistor.h"

#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

void InputClickAssistor::ClickedFunc(Vector3, Ref<SceneObject>) {}

void InputClickAssistor::OnCreate()
{
    m_Go = Owner();
    EventDispatcher::AddEventListener(Events::InputEvent::Clicked, {this, &InputClickAssistor::OnClicked});
}

void InputClickAssistor::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::InputEvent::Clicked, {this, &InputClickAssistor::OnClicked});
    m_Go = nullptr;
}

void InputClickAssistor::OnClicked(Vector3 worldPos, Ref<SceneObject> go)
{
    // A click that names no object is dropped first, since a null `go` would equal a cleared
    // `m_Go`.
    if (go && go == m_Go)
        ClickedFunc(worldPos, go);
}

} // namespace Orvane
