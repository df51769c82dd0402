#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane
{

/// The system's code libraries, known by the names under which their types are registered.
class Libraries
{
public:
    /// Yields the name of the game-logic module, loading it if need be; nothing while it cannot be had.
    using HotAssemblySource = std::function<std::optional<std::string>()>;

    static constexpr std::string_view mc_Kernel = "Orvane.Kernel";
    static constexpr std::string_view mc_NonHot = "Orvane.NonHot";
    static constexpr std::string_view mc_HotUpdate = "Orvane.HotUpdate";

    Libraries() = delete;

    /// Called by the module loader at start-up, so that discovery need not know the loader.
    static void SetHotAssemblySource(HotAssemblySource source);

    /// What the source yields; nothing without one.
    static std::optional<std::string> HotAssembly();
};

} // namespace Orvane
