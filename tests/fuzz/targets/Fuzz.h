#pragma once

#include "engine/base/Console.h"
#include "engine/base/Device.h"
#include "kernel/core/log/LogManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>
#include <unistd.h>

namespace Orvane::Fuzz
{

/// The home folder of this fuzzer's process.
inline std::filesystem::path Home()
{
    return std::filesystem::temp_directory_path() / ("orvane-fuzz-" + std::to_string(getpid()));
}

/// Keeps the logs out of the way: a reader that refuses input says so, and that is not a finding.
inline void Quiet()
{
    const std::filesystem::path home = Home();
    std::filesystem::create_directories(home);
    Engine::Device::SetHomeFolder(home.string());
    Engine::Console::SetEnabled(false);
    LogManager::LevelHideError();
}

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size)
{
    return {data, size};
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// Puts the input where a reader of files looks for it.
inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

/// Runs a reader on one input. A refusal is an exception of the standard kind; anything else, a crash, a
/// leak or undefined behaviour, is left for the fuzzer to report.
template <class Reader>
int Feed(Reader&& read)
{
    try
    {
        read();
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Orvane::Fuzz

#define ORVANE_FUZZ_INITIALIZE                                                                               \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                       \
    {                                                                                                        \
        Orvane::Fuzz::Quiet();                                                                               \
        return 0;                                                                                            \
    }
