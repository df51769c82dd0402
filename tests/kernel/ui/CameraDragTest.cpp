#include "kernel/ui/input/InputController.h"

#include "engine/render/Screen.h"
#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class CameraDragTest : public UiTest
{
protected:
    Ref<VirtualCamera> Rig(float size)
    {
        const Ref<SceneObject> rig = Instantiate(Template(fmt::format(
            R"({{"name": "Rig", "id": "rig", "components": [
                {{"$type": "VirtualCamera", "lens": {{"orthographic": true, "orthographicSize": {0}}}}},
                {{"$type": "CameraParameters"}},
                {{"$type": "InputController", "enable": true, "virtualCamera": "#rig", "parameters": "#rig"}}]}})",
            size)));
        return rig->GetComponent<VirtualCamera>();
    }
};

TEST_F(CameraDragTest, ZoomEasesBackIntoItsRangeAndFadesBeyondIt)
{
    const Ref<VirtualCamera> camera = Rig(12.0f);
    StepFrames();
    EXPECT_NEAR(camera->lens.orthographicSize, 11.8f, 1e-4f);
    StepFrames();
    EXPECT_NEAR(camera->lens.orthographicSize, 11.62f, 1e-4f);

    camera->lens.orthographicSize = 10.0f;
    Input::SendTouch(0, TouchPhase::Began, {200.0f, 480.0f});
    Input::SendTouch(1, TouchPhase::Began, {340.0f, 480.0f});
    StepFrames(2);
    EXPECT_EQ(camera->lens.orthographicSize, 10.0f);
    Input::SendTouch(1, TouchPhase::Moved, {330.0f, 480.0f});
    for (int frame = 0; frame < 3 && camera->lens.orthographicSize == 10.0f; ++frame)
        StepFrames();
    EXPECT_NEAR(camera->lens.orthographicSize, 10.09f, 1e-4f) << "pinching in zooms out, fading near the end";

    Input::SendTouch(1, TouchPhase::Moved, {331.0f, 480.0f});
    StepFrames(2);
    EXPECT_LT(camera->lens.orthographicSize, 10.09f) << "a move of 1 pixel is no step";
}

TEST_F(CameraDragTest, DragMovesAgainstThePointerAndGlidesOnAfterRelease)
{
    const Ref<VirtualCamera> camera = Rig(5.0f);
    const float step = -100.0f * 10.0f / static_cast<float>(Screen::Height());
    User::Press({100.0f, 480.0f});
    User::MoveTo({200.0f, 480.0f});
    EXPECT_NEAR(camera->GetTransform().Position().x, step, 1e-4f);
    EXPECT_NEAR(camera->GetTransform().Position().z, 0.0f, 1e-6f);

    User::Release();
    EXPECT_NEAR(camera->GetTransform().Position().x, step * 1.9f, 1e-4f);

    Input::SendTouch(3, TouchPhase::Began, {10.0f, 10.0f});
    Input::SendTouch(4, TouchPhase::Began, {90.0f, 10.0f});
    StepFrames(2);
    const float stopped = camera->GetTransform().Position().x;
    StepFrames(2);
    EXPECT_EQ(camera->GetTransform().Position().x, stopped) << "two fingers end the glide";
}

} // namespace
} // namespace Orvane::Tests
