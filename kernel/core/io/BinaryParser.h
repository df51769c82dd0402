#pragma once

#include "kernel/core/io/BundleManifest.h"

#include <cstdint>

namespace Orvane
{

/// Reads and writes plain UTF-8 files and the bundle manifest. Every failure is logged and gives nothing.
///
/// The manifest is little-endian: a 32-bit count of bundles, then for each its name, its hash, the 16-bit
/// counts of its dependencies and its resources, the dependencies, and each resource's key and path. A text
/// is its 16-bit length and its bytes.
class BinaryParser
{
public:
    static std::optional<std::string> LoadFile(std::string_view filename);

    /// An empty content is refused.
    static bool SaveFile(std::string_view filename, std::string_view content);

    static std::optional<BundleManifest> LoadManifest(std::string_view filename);
    static std::optional<BundleManifest> LoadManifestByMemory(std::span<const std::uint8_t> bytes);

    /// Writes nothing when a text or a count does not fit its field.
    static bool SaveManifest(const BundleManifest* abManifest, std::string_view filename);
};

} // namespace Orvane
