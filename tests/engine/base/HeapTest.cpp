#include "engine/base/Heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>

using namespace Orvane::Engine;

namespace
{

/// Takes a block of `size` bytes from the heap, touches it, and gives it back: what the driver does each
/// frame.
void TakeAndFree(std::size_t size)
{
    void* const block = std::malloc(size);
    if (block == nullptr)
    {
        ADD_FAILURE() << "no block of " << size << " bytes";
        return;
    }
    std::memset(block, 1, size);
    std::free(block);
}

TEST(HeapTest, AFramesBlockStaysInTheHeapOnceFreed)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers bring heaps of their own.";
#endif
    KeepFrameHeap();
    // Below the largest block that the heap serves itself, and above the default 128 KiB at which it gives
    // its top back: freed, the block stays at the heap's top rather than going back to the system.
    constexpr std::size_t size = 8 << 20;
    const std::size_t before = mallinfo2().arena;
    TakeAndFree(size);
    EXPECT_GE(mallinfo2().keepcost, size);
    EXPECT_GE(mallinfo2().arena, before + size);
    const std::size_t kept = mallinfo2().arena;
    TakeAndFree(size);
    EXPECT_EQ(mallinfo2().arena, kept) << "the second frame's block comes from the same pages";
}

} // namespace
