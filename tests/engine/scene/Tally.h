#pragma once

namespace Orvane::Tests
{

/// Counted up by the test module and read by the test, each through `Immortal<Tally>()`.
struct Tally
{
    int count = 0;
};

} // namespace Orvane::Tests
