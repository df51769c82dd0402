#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace Orvane::Engine
{

/// Memory for many small objects of a few sizes. Blocks of one size come from the same slabs, so objects that
/// are made one after the other lie one after the other, and a walk over them in that order reads memory in
/// order. A slab goes back to the system when its last block is released, except one spare for each size.
///
/// Blocks larger than `mc_LargestBlock` come from the global heap. Any thread may allocate and release. Under
/// the address sanitizer a released block and the unused tail of a block stay poisoned.
class SlabHeap
{
public:
    static constexpr std::size_t mc_Granule = 16;
    static constexpr std::size_t mc_LargestBlock = 1024;
    static constexpr std::size_t mc_SlabBytes = std::size_t{64} << 10;

    SlabHeap() = default;
    SlabHeap(const SlabHeap&) = delete;
    SlabHeap& operator=(const SlabHeap&) = delete;

    /// Releases every slab; the caller must have released all blocks first.
    ~SlabHeap();

    /// Aligned to `mc_Granule`. Throws `std::bad_alloc`.
    void* Allocate(std::size_t size);

    /// `size` is the one that the block was allocated with.
    void Release(void* block, std::size_t size) noexcept;

    /// The slabs that are held, spares included.
    std::size_t SlabCount() const;

private:
    struct Slab;

    struct SizeClass
    {
        Slab* withRoom = nullptr; ///< The slabs that have a free block, most recently freed into first.
        Slab* spare = nullptr;
    };

    static constexpr std::size_t mc_ClassCount = mc_LargestBlock / mc_Granule;

    static std::size_t BlockSize(std::size_t classIndex) { return (classIndex + 1) * mc_Granule; }
    Slab& NewSlab(std::size_t classIndex);
    void FreeSlab(Slab& slab);

    mutable std::mutex m_Mutex;
    std::array<SizeClass, mc_ClassCount> m_Classes;
    std::size_t m_SlabCount = 0;
};

} // namespace Orvane::Engine
