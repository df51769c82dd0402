#pragma once

#include <string>
#include <string_view>

namespace Orvane
{

/// The message ids whose traffic stays out of the log, read from the built-in text "ProtocolFilter": one
/// decimal id a line. Filled on the main thread; any thread may ask.
class NetProtocolManager
{
public:
    static constexpr std::string_view mc_ProtocolFilter = "ProtocolFilter";

    /// Adds the ids of the filter text to those already held. A missing text changes nothing.
    static void Initialize();
    static void Exit();

    static bool IgnoreProtocolLog(int netID);

    static std::string GetFilterFilename() { return std::string(mc_ProtocolFilter) + ".txt"; }

    /// Adds the ids of one filter text: blank lines, ids of 0 or less and repeated ids are skipped, and a
    /// line that is no decimal number is logged and skipped.
    static void AddFilter(std::string_view text);
};

} // namespace Orvane
