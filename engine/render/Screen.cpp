#include "engine/render/Screen.h"

#include "engine/base/Immortal.h"
#include "engine/render/RenderTarget.h"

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
    Ref<RenderTarget> target;
};

} // namespace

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
    Immortal<State>().targetFrameRate = rate;
}

RenderTarget& Screen::Target()
{
    Ref<RenderTarget>& target = Immortal<State>().target;
    if (!target)
        target = Asset::Create<RenderTarget>(TextureLayout{Width(), Height()}, true);
    return *target;
}

Picture Screen::Capture()
{
    Picture picture = Target().ReadPicture();
    for (std::size_t end = Picture::mc_Channels; end <= picture.pixels.size(); end += Picture::mc_Channels)
        picture.pixels[end - 1] = std::numeric_limits<std::uint8_t>::max();
    return picture;
}

} // namespace Orvane::Engine
