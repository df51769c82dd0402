/*
 * Tunes glibc's `malloc` to keep up to 64 MiB free at the heap's top instead of returning it to
 * the system.
 */
#include "engine/base/Heap.h"

#include <malloc.h>

namespace Orvane::Engine
{

void KeepFrameHeap()
{
    constexpr int KeptTop = 64 << 20;
    constexpr int LargestFromTheHeap = 32 << 20;
    constexpr int GrowthPad = 16 << 20;
    mallopt(M_TRIM_THRESHOLD, KeptTop);
    // Fixing this also stops glibc from adjusting the threshold by itself.
    mallopt(M_MMAP_THRESHOLD, LargestFromTheHeap);
    mallopt(M_TOP_PAD, GrowthPad);
}

} // namespace Orvane::Engine
