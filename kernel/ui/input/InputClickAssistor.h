#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// Reacts to "InputEvent.Clicked" when the click names its own object. Subclasses override `ClickedFunc`.
class InputClickAssistor : public Engine::Component
{
protected:
    virtual void ClickedFunc(Engine::Vector3 worldPos, Engine::Ref<Engine::SceneObject> go);

    void OnCreate() override;
    void OnDestroy() override;

    Engine::Ref<Engine::SceneObject> m_Go;

private:
    void OnClicked(Engine::Vector3 worldPos, Engine::Ref<Engine::SceneObject> go);

    ORVANE_TYPE(InputClickAssistor, Engine::Component)
};

} // namespace Orvane
