/*
 * Lends float textures from queues keyed by width and takes them back for reuse. `Borrow` takes
 * from the front and `Revert` appends at the back, so a returned texture is lent again after those
 * already waiting. The pool keeps no record of textures on loan: `Trim`, `Clear` and the count see
 * queued ones only.
 */
#include "game/draw/render/DrawTexturePool.h"

#include <bit>
#include <deque>
#include <map>
#include <mutex>

namespace Orvane
{

using namespace Engine;

namespace
{

struct PoolState
{
    std::mutex lock;
    std::map<int, std::deque<Ref<Texture>>> pool;
};

PoolState& State()
{
    static PoolState state;
    return state;
}

Ref<Texture> MakeTexture(int width)
{
    const Ref<Texture> texture = Asset::Create<Texture>(
        TextureLayout{.width = width, .height = width, .format = TextureFormat::RgbaFloat, .linear = true});
    texture->SetFilter(FilterMode::Point);
    texture->SetWrap(WrapMode::Clamp);
    return texture;
}

// The caller must hold the lock. The first borrow of a width creates the whole stock here, 16
// textures, and later ones replace what is missing.
std::deque<Ref<Texture>>& KeepCachedCount(PoolState& state, int width)
{
    std::deque<Ref<Texture>>& queue = state.pool[width];
    while (std::ssize(queue) < DrawTexturePool::mc_CachedCount)
        queue.push_back(MakeTexture(width));
    return queue;
}

// The queue must not be empty, as `front` and `pop_front` are undefined then. A null entry is
// dropped without a destroy call.
void DestroyFront(std::deque<Ref<Texture>>& queue)
{
    if (const Ref<Texture> texture = queue.front())
        DestroyNow(texture);
    queue.pop_front();
}

} // namespace

Ref<Texture> DrawTexturePool::Borrow(int requiredWidth)
{
    // Rounding up lets nearby sizes share a queue: 100 gives 128, 129 gives 256 and 300 gives 512.
    const int width =
        static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(requiredWidth, mc_DefaultWidth))));
    PoolState& state = State();
    const std::scoped_lock hold(state.lock);
    std::deque<Ref<Texture>>& queue = KeepCachedCount(state, width);
    const Ref<Texture> texture = queue.front();
    queue.pop_front();
    return texture;
}

void DrawTexturePool::Revert(Ref<Texture> texture)
{
    if (!texture)
        return;
    const int width = texture->Width();
    // `Borrow` looks up power-of-two widths and promises square textures, so other shapes must not
    // enter a queue.
    if (width != texture->Height() || width <= 0 || !std::has_single_bit(static_cast<unsigned>(width)))
    {
        DestroyNow(texture);
        return;
    }

    PoolState& state = State();
    const std::scoped_lock hold(state.lock);
    std::deque<Ref<Texture>>& queue = state.pool[width];
    if (std::ssize(queue) >= mc_MaxCache)
        DestroyNow(texture);
    else
        queue.push_back(texture);
}

void DrawTexturePool::Trim(int width, int keepCount)
{
    PoolState& state = State();
    const std::scoped_lock hold(state.lock);
    // `find` is used because indexing the map would create an empty queue for an unknown width.
    const auto found = state.pool.find(width);
    if (found == state.pool.end())
        return;
    // The empty test ends the loop for a negative `keepCount`, which the size comparison alone
    // would never do.
    while (!found->second.empty() && std::ssize(found->second) > keepCount)
        DestroyFront(found->second);
}

void DrawTexturePool::Clear()
{
    PoolState& state = State();
    const std::scoped_lock hold(state.lock);
    for (auto& [width, queue] : state.pool)
    {
        while (!queue.empty())
            DestroyFront(queue);
    }
    state.pool.clear();
}

int DrawTexturePool::GetCachedCount()
{
    PoolState& state = State();
    const std::scoped_lock hold(state.lock);
    int count = 0;
    for (const auto& [width, queue] : state.pool)
        count += static_cast<int>(queue.size());
    return count;
}

} // namespace Orvane
