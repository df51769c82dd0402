#pragma once

#include "engine/content/Handle.h"

namespace Orvane::Engine
{

/// Fetches ahead of time the bundles that a set of keys needs, with those of all that their assets refer to.
/// A key that no catalog holds fails the operation. Main thread only.
class Downloads
{
public:
    /// The bytes that are neither in the cache nor read from a local file.
    static Handle<std::int64_t> GetSize(const std::vector<std::string>& keys);

    /// Brings those bytes into the cache. The handle's download status follows the progress.
    static AnyHandle Start(const std::vector<std::string>& keys);
};

} // namespace Orvane::Engine
