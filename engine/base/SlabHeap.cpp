/*
 * Cuts small blocks from 64 KiB slabs that each serve one block size, with the lists and counts
 * shared under one mutex. Allocation takes the first slab with room and prefers a released block
 * to untouched memory. A slab that fills up leaves the list until a release finds it by address
 * and links it again. When its last block comes back, a slab becomes the spare of its size, or is
 * freed if there is one. The size passed to both calls must match, since it decides between slabs
 * and the global heap.
 */
#include "engine/base/SlabHeap.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <sanitizer/asan_interface.h>
#include <utility>

namespace Orvane::Engine
{

/// Lies at the start of its own memory, which is aligned to its size, so that a block finds its slab by
/// rounding its address down.
struct SlabHeap::Slab
{
    explicit Slab(std::size_t classIndex) : classIndex(classIndex), blockSize(BlockSize(classIndex)) {}

    std::byte* Blocks() { return reinterpret_cast<std::byte*>(this) + mc_HeaderBytes; }
    std::byte* End() { return reinterpret_cast<std::byte*>(this) + mc_SlabBytes; }
    bool IsFull() { return !freeBlocks && untouched + blockSize > End(); }

    // For a slab at 0x7A0000, a block at 0x7A0050 has the offset 0x50. This holds only for blocks
    // that were cut from a slab.
    static Slab& Of(void* block)
    {
        // Stepping back by the offset within the slab keeps the pointer derived from the block.
        const std::size_t offset = reinterpret_cast<std::uintptr_t>(block) & (mc_SlabBytes - 1);
        return *reinterpret_cast<Slab*>(static_cast<std::byte*>(block) - offset);
    }

    void LinkInto(Slab*& head)
    {
        next = head;
        if (head)
            head->previous = this;
        head = this;
        listed = true;
    }

    // Call this only on a listed slab: with a null `previous` it overwrites `head`, which would
    // drop the whole list.
    void UnlinkFrom(Slab*& head)
    {
        (previous ? previous->next : head) = next;
        if (next)
            next->previous = previous;
        previous = nullptr;
        next = nullptr;
        listed = false;
    }

    static constexpr std::size_t mc_HeaderBytes = 64;

    const std::size_t classIndex;
    const std::size_t blockSize;
    Slab* previous = nullptr;
    Slab* next = nullptr;
    // Tells an unlisted slab from one that is alone in its list, as both have null links.
    bool listed = false;
    void* freeBlocks = nullptr; ///< Each free block holds the address of the next.
    std::byte* untouched = Blocks();
    std::size_t liveCount = 0;
};

namespace
{

void Poison(void* block, std::size_t size)
{
    ASAN_POISON_MEMORY_REGION(block, size);
}

void Unpoison(void* block, std::size_t size)
{
    ASAN_UNPOISON_MEMORY_REGION(block, size);
}

} // namespace

SlabHeap::~SlabHeap()
{
    for (SizeClass& sizeClass : m_Classes)
    {
        if (sizeClass.spare)
            FreeSlab(*sizeClass.spare);
        for (Slab* slab = std::exchange(sizeClass.withRoom, nullptr); slab;)
            FreeSlab(*std::exchange(slab, slab->next));
    }
}

void* SlabHeap::Allocate(std::size_t size)
{
    if (size > mc_LargestBlock)
        return ::operator new(size);

    // Sizes 1 to 16 give class 0, and 17 gives (17 - 1) / 16 = 1, blocks of 32 bytes. Zero is set
    // apart because 0 - 1 would wrap.
    const std::size_t classIndex = size == 0 ? 0 : (size - 1) / mc_Granule;
    SizeClass& sizeClass = m_Classes[classIndex];
    const std::scoped_lock lock(m_Mutex);
    Slab& slab = sizeClass.withRoom ? *sizeClass.withRoom : NewSlab(classIndex);

    void* block = slab.freeBlocks;
    if (block)
    {
        // The link lies in poisoned memory, so it is opened for this read and closed again.
        // Further down, only the `size` bytes asked for are opened.
        Unpoison(block, sizeof(void*));
        slab.freeBlocks = *static_cast<void**>(block);
        Poison(block, sizeof(void*));
    }
    else
        block = std::exchange(slab.untouched, slab.untouched + slab.blockSize);

    ++slab.liveCount;
    if (slab.IsFull())
        slab.UnlinkFrom(sizeClass.withRoom);
    Unpoison(block, size);
    return block;
}

void SlabHeap::Release(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size > mc_LargestBlock)
    {
        ::operator delete(block, size);
        return;
    }

    const std::scoped_lock lock(m_Mutex);
    Slab& slab = Slab::Of(block);
    SizeClass& sizeClass = m_Classes[slab.classIndex];
    Poison(block, slab.blockSize);
    Unpoison(block, sizeof(void*));
    *static_cast<void**>(block) = std::exchange(slab.freeBlocks, block);
    Poison(block, sizeof(void*));

    // A slab that was full is in no list. It is linked before the count is tested, since the
    // unlinking below relies on it.
    if (!slab.listed)
        slab.LinkInto(sizeClass.withRoom);
    if (--slab.liveCount > 0)
        return;

    slab.UnlinkFrom(sizeClass.withRoom);
    if (sizeClass.spare)
        FreeSlab(slab);
    else
    {
        // A fresh start, so that the next blocks are handed out in the order of their addresses.
        slab.freeBlocks = nullptr;
        slab.untouched = slab.Blocks();
        sizeClass.spare = &slab;
    }
}

std::size_t SlabHeap::SlabCount() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_SlabCount;
}

SlabHeap::Slab& SlabHeap::NewSlab(std::size_t classIndex)
{
    // Keeps the first block, and with it the later ones, aligned to the granule.
    static_assert(sizeof(Slab) <= Slab::mc_HeaderBytes && Slab::mc_HeaderBytes % mc_Granule == 0);
    SizeClass& sizeClass = m_Classes[classIndex];
    Slab* slab = std::exchange(sizeClass.spare, nullptr);
    if (!slab)
    {
        void* memory = std::aligned_alloc(mc_SlabBytes, mc_SlabBytes);
        if (!memory)
            throw std::bad_alloc();
        slab = new (memory) Slab(classIndex);
        Poison(slab->Blocks(), mc_SlabBytes - Slab::mc_HeaderBytes);
        ++m_SlabCount;
    }
    slab->LinkInto(sizeClass.withRoom);
    return *slab;
}

void SlabHeap::FreeSlab(Slab& slab)
{
    // The system allocator may reuse this memory, so no poison may remain on it.
    Unpoison(slab.Blocks(), mc_SlabBytes - Slab::mc_HeaderBytes);
    slab.~Slab();
    std::free(&slab);
    --m_SlabCount;
}

} // namespace Orvane::Engine
