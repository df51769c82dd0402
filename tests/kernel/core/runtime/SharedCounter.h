#pragma once

#include "kernel/core/runtime/Singleton.h"

namespace Orvane::Tests
{

/// A singleton that the test program and the module which it loads both compile for themselves.
struct SharedCounter : Singleton<SharedCounter>
{
    int count = 0;
};

} // namespace Orvane::Tests
