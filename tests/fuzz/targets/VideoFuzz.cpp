#include "engine/render/VideoStream.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <thread>

ORVANE_FUZZ_INITIALIZE

/// The input is a video file in memory. Its frames are taken until the end mark or the failure; each holds
/// the pixels of its size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    using namespace Orvane::Engine;
    VideoStream stream("fuzz.mp4", std::make_shared<const std::string>(Fuzz::Text(data, size)));
    while (!stream.Failure())
    {
        const std::optional<VideoFrame> frame = stream.Take(1e9);
        if (!frame)
        {
            std::this_thread::yield();
            continue;
        }
        if (!frame->picture)
            break;
        const Picture& picture = *frame->picture;
        if (picture.width <= 0 || picture.height <= 0 ||
            picture.pixels.size() !=
                std::size_t(picture.width) * std::size_t(picture.height) * Picture::mc_Channels)
            std::abort();
    }
    return 0;
}
