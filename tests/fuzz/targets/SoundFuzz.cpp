#include "engine/audio/Mixer.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Orvane::Fuzz::Quiet();
    return 0;
}

/// The input is a sound file of a bundle, Ogg or WAV.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] { Engine::Mixer::Decode(Fuzz::Text(data, size)); });
}
