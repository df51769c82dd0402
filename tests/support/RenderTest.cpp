/*
 * Lets tests check rendered pixels: it reads the screen back, compares colours, saves pictures and
 * places a camera that maps world units to pixels.
 */
#include "tests/support/RenderTest.h"

#include "engine/base/Files.h"

namespace Orvane::Tests
{

using namespace Engine;

using namespace Engine;

Color ScreenPixel(int x, int y)
{
    Texture pixel;
    Screen::Target().ReadInto(pixel, x, y);
    return pixel.Pixel(0, 0);
}

testing::Matcher<const Color&> Shows(const Color& expected)
{
    // Two steps of an 8-bit channel, about 0.0078, so 0.5 accepts roughly 0.492 to 0.508; alpha is
    // not compared.
    constexpr float Tolerance = 2.0f / 255.0f;
    return testing::AllOf(testing::Field("red", &Color::r, testing::FloatNear(expected.r, Tolerance)),
                          testing::Field("green", &Color::g, testing::FloatNear(expected.g, Tolerance)),
                          testing::Field("blue", &Color::b, testing::FloatNear(expected.b, Tolerance)));
}

void KeepScreenshot(std::string_view name)
{
    // Without this variable, nothing is captured or written.
    if (const char* folder = std::getenv("ORVANE_SCREENSHOTS"))
        Files::WriteAtomically(fmt::format("{}/{}.png", folder, name), Screen::Capture().EncodePng());
}

Ref<Camera> RenderTest::PixelCamera()
{
    const Ref<SceneObject> object = SceneObject::Create("Camera");
    object->SetTag(std::string(Camera::mc_MainTag));
    object->GetTransform().SetPosition({Screen::Size() / 2.0f, -10.0f});
    const Ref<Camera> camera = object->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the height, measured from the centre: on a screen 600 pixels high, 300 units each way
    // make one unit one pixel.
    camera->orthographicSize = Screen::Size().y / 2.0f;
    return camera;
}

} // namespace Orvane::Tests

void Orvane::Engine::PrintTo(const Color& color, std::ostream* stream)
{
    *stream << fmt::format("{}", color);
}
