#include "engine/base/Device.h"
#include "engine/device/Preferences.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <cstdlib>

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    using Engine::Preferences;
    // The store reads its file when the home folder changes, so the inputs take two folders in turn.
    static int turn = 0;
    const std::filesystem::path home = Fuzz::Home() / std::to_string(turn++ % 2);
    const std::filesystem::path other = Fuzz::Home() / "other";
    Fuzz::WriteFile(home / "Preferences.txt", data, size);
    Engine::Device::SetHomeFolder(home.string());
    Fuzz::Feed([] {
        Preferences::Has("Volume");
        Preferences::GetString("Language");
        Preferences::GetInt("Volume", 3);
    });

    // Whatever the file held, a value saved beside it reads back as it was written.
    const std::string value(Fuzz::Text(data, size));
    if (!Preferences::SetString("fuzz", value))
        return 0;
    Engine::Device::SetHomeFolder(other.string());
    Preferences::Has("fuzz");
    Engine::Device::SetHomeFolder(home.string());
    if (Preferences::GetString("fuzz") != value)
        std::abort();
    return 0;
}
