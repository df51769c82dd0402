#pragma once

#include "engine/ecs/Entity.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Orvane::Engine
{

/// The storage of the buffers of `T` that entities have given up, kept for the buffers that entities receive
/// later: a body made in every frame and gone a few frames on (a bullet, an effect) then records its first
/// events without a call to the heap. Each thread keeps its own. A buffer that grew large frees its storage,
/// and so does one given up once enough are kept.
template <class T>
class SpareBuffers
{
public:
    /// An empty buffer, with the storage of one given up before if there is one.
    static Buffer<T> Take()
    {
        if (ms_Gone || ms_Kept.buffers.empty())
            return {};
        Buffer<T> buffer = std::move(ms_Kept.buffers.back());
        ms_Kept.buffers.pop_back();
        return buffer;
    }

    /// Empties `buffer` and keeps its storage, or leaves it to be freed with the buffer.
    static void Keep(Buffer<T>& buffer) noexcept
    {
        if (buffer.capacity() == 0 || buffer.capacity() > mc_MostElements || ms_Gone ||
            ms_Kept.buffers.size() >= mc_MostKept)
            return;
        buffer.clear();
        try
        {
            ms_Kept.buffers.push_back(std::move(buffer));
        }
        catch (...)
        {
            // Without room for it the storage is freed, as it would have been.
        }
    }

private:
    // A bullet that crosses a crowd ends with a few dozen contacts in its buffer.
    static constexpr std::size_t mc_MostBytes = 4096;
    static constexpr std::size_t mc_MostElements = std::max<std::size_t>(1, mc_MostBytes / sizeof(T));
    static constexpr std::size_t mc_MostKept = 512;

    struct Kept
    {
        std::vector<Buffer<T>> buffers;

        // Buffers destroyed later in the thread's exit, by statics, free their storage.
        ~Kept() { ms_Gone = true; }
    };

    static inline thread_local Kept ms_Kept;
    static inline constinit thread_local bool ms_Gone = false;
};

} // namespace Orvane::Engine
