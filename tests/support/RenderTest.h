#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{

/// A pixel of the last frame, counted from the bottom left.
Engine::Color ScreenPixel(int x, int y);

/// Matches a colour whose red, green and blue are within two steps in 255 of `expected`; a matcher of
/// references, which `EXPECT_THAT` takes as it is, without a wrapper.
testing::Matcher<const Engine::Color&> Shows(const Engine::Color& expected);

/// Writes the last frame as "<name>.png" into the folder that ORVANE_SCREENSHOTS names, if it names one.
void KeepScreenshot(std::string_view name);

/// A scene test whose frames are really drawn. Any other fixture gets the same from a `Window` member.
class RenderTest : public SceneTest
{
protected:
    explicit RenderTest(int width = 100, int height = 100) : m_Window("Test", width, height) {}

    /// A main camera at z = -10 whose world units on any plane of constant z are the screen's pixels.
    static Engine::Ref<Engine::Camera> PixelCamera();

    Engine::Window m_Window;
};

} // namespace Orvane::Tests

namespace Orvane::Engine
{
void PrintTo(const Color& color, std::ostream* stream);
}
