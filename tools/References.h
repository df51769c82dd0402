#pragma once

#include "tools/Packer.h"

#include <vector>

namespace Orvane::Tools
{

/// What the packer learns from looking into an asset.
struct AssetFacts
{
    std::string dataType;
    std::vector<std::string> references;
};

/// The facts of each asset by its address. Throws for malformed JSON, a dangling reference or a circle of
/// them.
std::map<std::string, AssetFacts> Examine(const FileSet& assets);

} // namespace Orvane::Tools
