/*
 * Adds one to the shared counter through an unmangled entry point, which a host can look up by its
 * plain name.
 */
#include "tests/kernel/core/runtime/SharedCounter.h"

extern "C" void CountInModule()
{
    ++Orvane::Tests::SharedCounter::Instance().count;
}
