#pragma once

#include <cstdint>

namespace Orvane::Engine
{

/// The version of the libraries' binary interface. It goes up whenever a change of the engine, the kernel or
/// the game library would break a game-logic module that was built against the earlier headers.
inline constexpr std::uint32_t mc_ModuleInterfaceVersion = 1;

/// The name of the section in which a module records the interface version it was built against.
inline constexpr char mc_ModuleInterfaceSection[] = ".orvane.interface";

} // namespace Orvane::Engine

/// In one source file of a game-logic module, at namespace scope: records the interface version of the
/// headers it is compiled with, which the module loader reads before it opens the module.
#define ORVANE_MODULE_INTERFACE                                                                              \
    extern "C" __attribute__((used, section(".orvane.interface")))                                           \
    const std::uint32_t orvaneModuleInterfaceVersion = ::Orvane::Engine::mc_ModuleInterfaceVersion;
