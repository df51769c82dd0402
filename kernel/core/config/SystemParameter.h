#pragma once

#include "engine/base/Action.h"

#include <string>
#include <string_view>

namespace Orvane
{

/// The numbered switches that the update server can set without a new build, and the id of this installation.
/// Main thread only.
class SystemParameter
{
public:
    /// There is nothing to prepare.
    static void Initialize() {}

    /// Forgets the parameters, and the id until its next use reads it from its file again.
    static void Exit();
    static void Log();

    /// Sets one parameter for each character, from number 0 on, and raises `SystemEvent::RefreshSysParams`.
    /// An empty text does nothing.
    static void SetParameter(std::string_view text);
    static void SetParameter(int key, bool value);
    static bool GetParameter(int key, bool defaultValue = false);
    static bool ConvertBool(char16_t character) { return character != u'0'; }

    /// What `SetParameter` calls once it has set a text's parameters: the raising of
    /// `SystemEvent::RefreshSysParams` on the event bus, one of the kernel's hand-ins (`KernelHandIns`).
    static void SetRefreshListener(Engine::Action<> listener);

    /// The device's identifier and the minute of first use, kept in the cache folder. Empty, with an error,
    /// when that file cannot be read.
    static std::string Identification();

    /// Reads the id, or makes it when its file is missing.
    static void Load();

    /// Makes a new id and writes it to the file.
    static void Save(std::string_view filename);
    static std::string GetCacheFilename();

    static std::string GetDeviceID();

    /// The hardware address of the first Ethernet interface, or the empty text.
    static std::string GetNetworkPhysicalAddress();
};

} // namespace Orvane
