#pragma once

#include <cstdint>

namespace Orvane::Tests
{

/// The hash of all frames of `FieldScene`, the same on every build and any number of threads. A change that
/// alters the simulation on purpose writes the new value here in the same commit, and says why.

constexpr std::uint64_t mc_ExpectedFieldHash = 0xDA18CD030209CEF7;

} // namespace Orvane::Tests
