#pragma once

#include "engine/ui/Canvas.h"
#include "kernel/core/config/SystemConfig.h"
#include "tests/support/KernelTest.h"
#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

/// A kernel test with the interface of `UiTest`: a canvas of one unit to the pixel that takes input.
class WidgetTest : public KernelTest
{
protected:
    /// Puts a copy of the template on the canvas, and runs a frame.
    Engine::Ref<Engine::SceneObject> Show(std::string_view json)
    {
        const Engine::Ref<Engine::SceneObject> original = Template(json);
        const Engine::Ref<Engine::SceneObject> copy = Instantiate(original, m_Canvas->GetTransform());
        copy->SetName(original->Name());
        StepFrames();
        return copy;
    }

    template <class T>
    static Engine::Ref<T> Find(std::string_view name)
    {
        const Engine::Ref<Engine::SceneObject> go = Engine::SceneObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }

    static bool IsShown(std::string_view name) { return bool(Engine::SceneObject::Find(name)); }

    Engine::Ref<Engine::SceneObject> m_Canvas = CreateTestCanvas();
};

} // namespace Orvane::Tests
