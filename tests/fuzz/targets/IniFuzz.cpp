/*
 * Uses the input as an INI file, which is read, changed twice and read again.
 */
#include "kernel/core/io/IniUtils.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    const std::string file = (Fuzz::Home() / "settings.ini").string();
    // Written anew for each input, so changes made for the previous one do not carry over.
    Fuzz::WriteFile(file, data, size);
    std::string value;
    Fuzz::Feed([&] { IniUtils::GetPrivateProfileString("main", "key", "none", value, 256, file); });
    // An existing key and a new one in a new section, then both read back.
    Fuzz::Feed([&] { IniUtils::WritePrivateProfileString("main", "key", "changed", file); });
    // These writes must parse and rewrite whatever the fuzzer put in the file, so the reads after
    // them see the rewritten form.
    Fuzz::Feed([&] { IniUtils::WritePrivateProfileString("added", "other", "value", file); });
    Fuzz::Feed([&] { IniUtils::GetPrivateProfileString("main", "key", "", value, 256, file); });
    return Fuzz::Feed([&] { IniUtils::GetPrivateProfileString("added", "other", "", value, 256, file); });
}
