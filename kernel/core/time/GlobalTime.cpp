/*
 * Keeps one stopwatch for the whole process, started by the first call.
 */
#include "kernel/core/time/GlobalTime.h"

namespace Orvane
{

using namespace Engine;

const Stopwatch& GlobalTime::Watch()
{
    static const Stopwatch watch = Stopwatch::StartNew();
    return watch;
}

} // namespace Orvane
