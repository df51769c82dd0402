#pragma once

#include "engine/scene/SceneObject.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Reacts to "InputEvent.Clicked" when the click names its own object. Subclasses override `ClickedFunc`.
class InputClickAssistor : public Component
{
protected:
    virtual void ClickedFunc(Vector3 worldPos, Ref<SceneObject> go);

    void OnCreate() override;
    void OnDestroy() override;

    Ref<SceneObject> m_Go;

private:
    void OnClicked(Vector3 worldPos, Ref<SceneObject> go);

    ORVANE_TYPE(InputClickAssistor, Component)
};

} // namespace Orvane
