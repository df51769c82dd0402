/*
 * Holds the screen's settings and its render target in one state that the whole program shares.
 * The sleep and orientation setters store their value first and then pass it to SDL, since the
 * functions that do so read the shared state. Resolution, frame rate and vertical sync are just
 * stored here for others to read. The target is made when it is first asked for, and Capture reads
 * the picture back from it.
 */
#include "engine/render/Screen.h"

#include "engine/base/Immortal.h"
#include "engine/render/RenderTarget.h"

#include <SDL2/SDL.h>
#include <array>
#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

struct State
{
    int vSyncCount = 1;
    int width = Screen::mc_DefaultWidth;
    int height = Screen::mc_DefaultHeight;
    int targetFrameRate = 0;
    bool neverSleeps = false;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    // Indexed by the value of ScreenOrientation, so its four fixed orientations must come first
    // there. AutoRotation, with the value 4, has no entry.
    std::array<bool, 4> autorotation{true, true, true, true};
    Ref<RenderTarget> target;
};

void ApplySleep()
{
    const bool never = Immortal<State>().neverSleeps;
    // Windows that open later read the hint; a display that is open already is told at once.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, never ? "0" : "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (never)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void ApplyOrientations()
{
    // SDL takes the names as one string split by spaces.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, Screen::AllowedOrientationNames().c_str());
}

} // namespace

bool Screen::NeverSleeps()
{
    return Immortal<State>().neverSleeps;
}

void Screen::SetNeverSleeps(bool never)
{
    Immortal<State>().neverSleeps = never;
    ApplySleep();
}

ScreenOrientation Screen::Orientation()
{
    return Immortal<State>().orientation;
}

void Screen::SetOrientation(ScreenOrientation orientation)
{
    Immortal<State>().orientation = orientation;
    ApplyOrientations();
}

bool Screen::IsAutorotationAllowed(ScreenOrientation orientation)
{
    const auto index = static_cast<std::size_t>(orientation);
    // The range test comes first, so asking about AutoRotation gives false and reads nothing
    // outside the array.
    return index < Immortal<State>().autorotation.size() && Immortal<State>().autorotation[index];
}

void Screen::SetAutorotationAllowed(ScreenOrientation orientation, bool allowed)
{
    const auto index = static_cast<std::size_t>(orientation);
    if (index >= Immortal<State>().autorotation.size())
        throw std::invalid_argument("Automatic rotation turns only to a fixed orientation.");
    Immortal<State>().autorotation[index] = allowed;
    ApplyOrientations();
}

std::string Screen::AllowedOrientationNames()
{
    // In the order of ScreenOrientation, whose values index it, and spelt as SDL's orientation
    // hint expects.
    static constexpr std::array<std::string_view, 4> names = {"Portrait", "PortraitUpsideDown",
                                                              "LandscapeLeft", "LandscapeRight"};
    const State& state = Immortal<State>();
    // A fixed orientation hides the automatic rotation flags but does not change them; they count
    // again once AutoRotation is set.
    if (state.orientation != ScreenOrientation::AutoRotation)
        return std::string(names[static_cast<std::size_t>(state.orientation)]);
    std::string allowed;
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        // With just the two landscape flags set this gives "LandscapeLeft LandscapeRight", with no
        // space at either end.
        if (state.autorotation[index])
            allowed += (allowed.empty() ? "" : " ") + std::string(names[index]);
    }
    return allowed.empty() ? fmt::format("{} {} {} {}", names[0], names[1], names[2], names[3]) : allowed;
}

int Screen::Width()
{
    return Immortal<State>().width;
}

int Screen::Height()
{
    return Immortal<State>().height;
}

void Screen::SetResolution(int width, int height)
{
    // Zero and negative sides become 1, so the size is never empty. Just the numbers change here;
    // a target that exists already is not resized by this call.
    Immortal<State>().width = std::clamp(width, 1, Picture::mc_LargestSide);
    Immortal<State>().height = std::clamp(height, 1, Picture::mc_LargestSide);
}

int Screen::TargetFrameRate()
{
    return Immortal<State>().targetFrameRate;
}

int Screen::VSyncCount()
{
    return Immortal<State>().vSyncCount;
}

void Screen::SetVSyncCount(int count)
{
    Immortal<State>().vSyncCount = std::max(count, 0);
}

void Screen::SetTargetFrameRate(int rate)
{
    // Stored as given, even below 1, so whoever paces the frames has to interpret such values.
    Immortal<State>().targetFrameRate = rate;
}

RenderTarget& Screen::Target()
{
    Ref<RenderTarget>& target = Immortal<State>().target;
    // Takes the width and height of this moment and has a depth buffer. The shared state keeps it,
    // so later calls return the same target.
    if (!target)
        target = Asset::Create<RenderTarget>(TextureLayout{Width(), Height()}, true);
    return *target;
}

Picture Screen::Capture()
{
    Picture picture = Target().ReadPicture();
    // Blending can leave any alpha in the target, so the last channel of each pixel is set to its
    // maximum. `end` is one past a pixel, which is why the last pixel needs `<=`; an empty picture
    // skips the loop.
    for (std::size_t end = Picture::mc_Channels; end <= picture.pixels.size(); end += Picture::mc_Channels)
        picture.pixels[end - 1] = std::numeric_limits<std::uint8_t>::max();
    return picture;
}

} // namespace Orvane::Engine
