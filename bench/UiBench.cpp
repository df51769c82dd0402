/*
 * Times a frame of a form of 500 labelled buttons, once left alone and once with every graphic
 * notified of a change before the frame. Both runs share one function that builds the form, steps
 * the main loop once untimed, then times the frames and destroys the form. The changed run is
 * registered as the baseline of the idle one.
 */
#include "engine/scene/MainLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextLabel.h"

#include <benchmark/benchmark.h>

namespace Orvane::Engine
{
namespace
{

constexpr int mc_ButtonCount = 500;

/// 1,000 widgets: a grid of buttons, each with a label.
Ref<SceneObject> CreateForm()
{
    const Ref<SceneObject> form = SceneObject::Create("Form");
    form->AddComponent<Canvas>();
    form->AddComponent<GridLayout>()->SetCellSize({54.0f, 19.0f});
    for (int number = 0; number < mc_ButtonCount; ++number)
    {
        const Ref<SceneObject> button = SceneObject::Create("Button", form->GetTransform());
        button->AddComponent<Image>();
        button->AddComponent<Button>();

        const Ref<SceneObject> caption = SceneObject::Create("Caption", button->GetTransform());
        caption->AddComponent<FillRect>();
        const Ref<TextLabel> label = caption->AddComponent<TextLabel>();
        label->SetFontSize(12.0f);
        label->SetText(fmt::format("按钮 {}", number));
    }
    return form;
}

void RunFrames(benchmark::State& state, bool everythingDirty)
{
    const Ref<SceneObject> form = CreateForm();
    // Gathered once, ahead of the timed loop. The idle run gets an empty list, so its inner loop
    // does nothing.
    const auto dirtied =
        everythingDirty ? form->GetComponentsInChildren<Graphic>() : std::vector<Ref<Graphic>>();
    // The new form's first frame runs here, outside the timing.
    MainLoop::Step(0.0);

    for ([[maybe_unused]] auto _ : state)
    {
        for (const Ref<Graphic>& graphic : dirtied)
            graphic->OnAnimated();
        MainLoop::Step(1.0 / 60.0);
    }

    DestroyNow(form);
    MainLoop::Step(0.0);
}

BENCHMARK_CAPTURE(RunFrames, Idle, false)->Name("Ui/IdleFrame");
BENCHMARK_CAPTURE(RunFrames, Dirty, true)->Name("Ui/IdleFrame/Baseline");

} // namespace
} // namespace Orvane::Engine
