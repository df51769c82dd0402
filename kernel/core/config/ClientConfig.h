#pragma once

#include "engine/base/Action.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// The client's version and build time, and its servers' addresses and ports by number. Main thread only.
class ClientConfig
{
public:
    /// Takes "major.minor.patch" and raises `SystemEvent::RefreshVersion`, also when the text is refused.
    /// A part that is no number is logged and counts as 0.
    static void InitVersion(std::string_view version);

    /// What `InitVersion` calls after it has taken the text: the raising of `SystemEvent::RefreshVersion` on
    /// the event bus, one of the kernel's hand-ins (`KernelHandIns`).
    static void SetVersionListener(Engine::Action<> listener);

    /// 1.0.0, with an empty text, until `InitVersion`.
    static int Major();
    static int Minor();
    static int Patch();
    static std::string Version();

    /// The version after "loc_" in local mode, else after "v_".
    static std::string UIVersion();

    /// When the app was built; 0 when the built-in text is missing.
    static std::uint64_t Timestamp();
    static void FillTimestamp();

    /// A text that is no number is logged and changes nothing.
    static void ParseTimestamp(std::string_view text);
    static std::string GetConfigFilename();

    /// Numbers the entries from 1; an unusable entry leaves its number free. An empty list changes nothing.
    static void InitServerInfo(const std::vector<std::string>& ipList,
                               const std::vector<std::string>& portList);

    /// A number that is taken is logged and keeps its value.
    static void AddIP(int key, std::string_view ip);
    static void AddPort(int key, int port);

    /// An unknown number is logged and gives the empty text, or 0.
    static std::string GetIP(int key);
    static int GetPort(int key);

    /// prefix + address [+ ":" + port] + postfix, or the empty text without an address. A key of 0 means
    /// none.
    static std::string GetURL(int ipKey, int portKey, std::string_view prefix = {},
                              std::string_view postfix = {});
};

} // namespace Orvane
