#pragma once

#include "kernel/core/io/BundleManifest.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvane
{

/// Reads and writes the bundle manifest as XML, and reads a bundle's hash from the text manifest that the
/// bundle build writes beside it. It keeps no state, so any thread may use it.
class ManifestUtils
{
public:
    /// Nothing, with an error line, for a missing, empty or malformed file.
    static std::optional<BundleManifest> LoadManifest(std::string_view filename);
    static std::optional<BundleManifest> LoadManifestByMemory(std::string_view content);

    /// Writes UTF-8 without a byte-order mark. A failure is logged.
    static void SaveManifest(const BundleManifest* abManifest, std::string_view filename);

    /// The "Hash:" line of `bundleFile` + ".manifest"; false, with an empty hash, when there is none.
    static bool FindAssetBundleHash(std::string_view bundleFile, std::string& hash);
};

} // namespace Orvane
