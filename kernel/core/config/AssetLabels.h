#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Orvane
{

/// The labels of the content that the start-up update downloads before the game starts: "Preload" until the
/// asset panel's toggles choose others. Main thread only.
class AssetLabels
{
public:
    static const std::vector<std::string>& Get();

    /// An empty list is refused with an error and changes nothing.
    static bool Set(std::span<const std::string> labels);
};

/// A download's average rate as the loading screens show it: "0 KB" in its first tenth of a second, else the
/// bytes a second through `StringConverter::FormatBytes`, without "/s".
std::string DownloadSpeedText(std::int64_t downloadedBytes, double elapsedSeconds);

} // namespace Orvane
