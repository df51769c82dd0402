/*
 * Drives a heap that carves small blocks out of aligned slabs, one block size to a slab, and hands
 * larger blocks to the global heap. The cases read the layout from block addresses and follow
 * `SlabCount` as slabs fill, empty and are given back, down to one spare for each size. A block is
 * released with the size it was asked for. Later cases add threads and, where built in, the
 * address sanitizer's view of the same blocks.
 */
#include "engine/base/SlabHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sanitizer/asan_interface.h>
#include <thread>
#include <vector>

using namespace Orvane::Engine;

namespace
{

std::uintptr_t Address(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block);
}

/// As many blocks of `size` as fill `slabs` slabs and a little more.
std::size_t BlocksFilling(std::size_t slabs, std::size_t size)
{
    // The division ignores what a slab keeps for itself in front of its blocks, so the result is
    // at least one block more than `slabs` slabs can hold.
    return slabs * (SlabHeap::mc_SlabBytes / size) + 1;
}

} // namespace

TEST(SlabHeapTest, BlocksMadeOneAfterTheOtherLieOneAfterTheOther)
{
    // The stride is the size rounded up to a multiple of 16, with 16 as the least: 17 becomes 32,
    // 250 becomes 256, and even an empty block takes 16 bytes.
    const struct
    {
        std::size_t size;
        std::size_t stride;
    } cases[] = {
        {0, 16}, {1, 16}, {16, 16}, {17, 32}, {92, 96}, {250, 256}, {SlabHeap::mc_LargestBlock, 1024}};
    for (const auto& [size, stride] : cases)
    {
        SlabHeap heap;
        std::vector<void*> blocks;
        blocks.reserve(40);
        for (int i = 0; i < 40; ++i)
            blocks.push_back(heap.Allocate(size));

        // At the widest stride the forty blocks take 40 * 1024 = 40960 bytes, which still have to
        // fit into one slab.
        EXPECT_EQ(heap.SlabCount(), 1u) << "size " << size;
        for (std::size_t i = 1; i < blocks.size(); ++i)
            EXPECT_EQ(Address(blocks[i]) - Address(blocks[i - 1]), stride) << "size " << size;
        EXPECT_EQ(Address(blocks[0]) % SlabHeap::mc_Granule, 0u) << "size " << size;
        for (void* block : blocks)
            heap.Release(block, size);
    }
}

TEST(SlabHeapTest, SizesKeepToSlabsOfTheirOwnAndLargeBlocksGoToTheGlobalHeap)
{
    SlabHeap heap;
    void* small = heap.Allocate(24);
    void* medium = heap.Allocate(200);
    void* large = heap.Allocate(SlabHeap::mc_LargestBlock + 1);
    // The large block adds no slab to the count.
    EXPECT_EQ(heap.SlabCount(), 2u);
    // Slabs start at multiples of their size, so the quotient tells which slab an address lies in.
    EXPECT_NE(Address(small) / SlabHeap::mc_SlabBytes, Address(medium) / SlabHeap::mc_SlabBytes);

    std::memset(large, 0x5a, SlabHeap::mc_LargestBlock + 1);
    heap.Release(large, SlabHeap::mc_LargestBlock + 1);
    heap.Release(medium, 200);
    heap.Release(small, 24);
    heap.Release(nullptr, 24);
    EXPECT_EQ(heap.SlabCount(), 2u) << "one spare for each size";
}

TEST(SlabHeapTest, ReleasedBlocksAreReusedAndEmptySlabsBeyondTheSpareAreGivenBack)
{
    constexpr std::size_t size = 96;
    SlabHeap heap;
    std::vector<void*> blocks(BlocksFilling(3, size));
    for (void*& block : blocks)
        block = heap.Allocate(size);
    EXPECT_EQ(heap.SlabCount(), 4u);

    // Every other block of the first, full slab; a new block takes one of those holes rather than new memory.
    std::vector<void*> holes;
    // Releases blocks 0, 2, 4, 6 and 8 and leaves null in their places, so that the loop below,
    // which releases the whole vector, frees none of them twice.
    for (std::size_t i = 0; i < 10; i += 2)
        heap.Release(holes.emplace_back(std::exchange(blocks[i], nullptr)), size);
    void* reused = heap.Allocate(size);
    EXPECT_NE(std::ranges::find(holes, reused), holes.end());
    EXPECT_EQ(heap.SlabCount(), 4u);

    heap.Release(reused, size);
    for (void* block : blocks)
        heap.Release(block, size);
    EXPECT_EQ(heap.SlabCount(), 1u);

    // The spare starts afresh, in the order of its addresses.
    void* first = heap.Allocate(size);
    void* second = heap.Allocate(size);
    EXPECT_EQ(Address(second) - Address(first), size);
    // Blocks begin 64 bytes into a slab.
    EXPECT_EQ(Address(first) % SlabHeap::mc_SlabBytes, 64u);
    EXPECT_EQ(heap.SlabCount(), 1u);
    heap.Release(first, size);
    heap.Release(second, size);
}

TEST(SlabHeapTest, ThreadsGetBlocksThatNeverOverlap)
{
    constexpr int threadCount = 4;
    constexpr int rounds = 20;
    constexpr std::size_t size = 48;
    const std::size_t perRound = BlocksFilling(1, size);
    SlabHeap heap;
    // A thread writes to its own element alone, so the vector needs no lock.
    std::vector<int> faults(threadCount);
    {
        // The threads join at the end of this scope, before `faults` and the slab count are read.
        std::vector<std::jthread> threads;
        threads.reserve(threadCount);
        for (int t = 0; t < threadCount; ++t)
        {
            threads.emplace_back([&, t] {
                // Marks run from 1 to 4, so a byte written by another thread, or one left at zero,
                // counts as a fault.
                const auto mark = static_cast<unsigned char>(t + 1);
                std::vector<unsigned char*> blocks(perRound);
                for (int round = 0; round < rounds; ++round)
                {
                    // The thread fills its whole round before it checks any block, which gives an
                    // overlapping block time to spoil an earlier mark.
                    for (unsigned char*& block : blocks)
                        std::memset(block = static_cast<unsigned char*>(heap.Allocate(size)), mark, size);
                    for (unsigned char* block : blocks)
                    {
                        faults[t] +=
                            std::count_if(block, block + size, [&](auto byte) { return byte != mark; });
                        heap.Release(block, size);
                    }
                }
            });
        }
    }
    EXPECT_EQ(faults, std::vector<int>(threadCount, 0));
    EXPECT_EQ(heap.SlabCount(), 1u);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(SlabHeapTest, UnderTheAddressSanitizerOnlyTheAskedBytesOfALiveBlockMayBeTouched)
{
    SlabHeap heap;
    // A block of 20 bytes has a stride of 32: bytes 20 to 31 are padding, and byte 32 starts a
    // block not yet handed out.
    auto* block = static_cast<char*>(heap.Allocate(20));
    EXPECT_FALSE(__asan_region_is_poisoned(block, 20));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 20));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 32));

    // Keeps the slab in use, so that the checks below concern a freed block in a live slab.
    void* neighbour = heap.Allocate(20);
    heap.Release(block, 20);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 8));
    heap.Release(neighbour, 20);
}
#endif
