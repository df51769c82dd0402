#pragma once

#include "kernel/Kernel.h"

#include <string>
#include <string_view>

namespace Orvane
{

/// Finds resources by name, as opposed to by address. Main thread only.
class ResourceManager
{
public:
    /// The built-in text "Config/" + name, which has no extension; empty when there is none.
    static std::string FindResourcesConfigFile(std::string_view configFilename);

    /// The text of that file in the cache folder, or else the built-in one of the name without its extension.
    static std::string FindCacheOrResourcesConfigFile(std::string_view filename);
};

} // namespace Orvane
