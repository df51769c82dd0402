/*
 * Checks the sizes a shared pool of square float textures hands out, how it restocks and what it
 * accepts back. The pool is static, so the cached count carries over between calls within a test
 * and the fixture empties it at the end.
 */
#include "game/draw/render/DrawTexturePool.h"

#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class DrawTexturePoolTest : public SceneTest
{
protected:
    ~DrawTexturePoolTest() override { DrawTexturePool::Clear(); }

    static Ref<Texture> Square(int width, int height)
    {
        return Asset::Create<Texture>(TextureLayout{.width = width, .height = height});
    }
};

TEST_F(DrawTexturePoolTest, BorrowsThePowerOfTwoAboveTheRequiredWidth)
{
    // Widths round up to a power of two with a floor of 128: 129 gives 256, while 1 and even -5
    // give 128.
    const struct
    {
        int required;
        int width;
    } cases[] = {{1, 128}, {100, 128}, {128, 128}, {129, 256}, {300, 512}, {-5, 128}};
    for (const auto& [required, width] : cases)
    {
        const Ref<Texture> texture = DrawTexturePool::Borrow(required);
        EXPECT_EQ(texture->Width(), width) << required;
        EXPECT_EQ(texture->Height(), width) << required;
        EXPECT_EQ(texture->Format(), TextureFormat::RgbaFloat);
        EXPECT_EQ(texture->Filter(), FilterMode::Point);
        EXPECT_EQ(texture->Wrap(), WrapMode::Clamp);
    }
}

TEST_F(DrawTexturePoolTest, StockIsRefilledBeforeABorrowAndCappedOnRevert)
{
    const Ref<Texture> first = DrawTexturePool::Borrow(128);
    // The empty stock is filled to 16 and one texture is lent out, which leaves 15.
    EXPECT_EQ(DrawTexturePool::GetCachedCount(), 15);
    // The stock goes from 15 to 16 and back to 15, so it is topped up before each of these
    // borrows.
    DrawTexturePool::Borrow(128);
    EXPECT_EQ(DrawTexturePool::GetCachedCount(), 15);

    DrawTexturePool::Revert(first);
    EXPECT_EQ(DrawTexturePool::GetCachedCount(), 16);
    // Sixteen more returns bring the queue from 16 to its cap of 32.
    for (int count = 16; count < 32; ++count)
        DrawTexturePool::Revert(Square(128, 128));
    const Ref<Texture> surplus = Square(128, 128);
    DrawTexturePool::Revert(surplus);
    // The pool destroyed the texture, so even this reference to it tests as false.
    EXPECT_FALSE(surplus);
    EXPECT_EQ(DrawTexturePool::GetCachedCount(), 32);

    // One is not square and the other is no power of two, so both are destroyed on return.
    const Ref<Texture> oblong = Square(128, 64);
    const Ref<Texture> uneven = Square(100, 100);
    DrawTexturePool::Revert(oblong);
    DrawTexturePool::Revert(uneven);
    EXPECT_FALSE(oblong || uneven);
    DrawTexturePool::Revert(Square(64, 64));
    // The 64 wide texture is kept although the 128 queue is full, so the cap holds for each size
    // apart.
    EXPECT_EQ(DrawTexturePool::GetCachedCount(), 33);
    // Handing back an empty reference must do no harm.
    DrawTexturePool::Revert({});
}

TEST_F(DrawTexturePoolTest, TrimAndClearDestroyTheQueuedTextures)
{
    const Ref<Texture> kept = DrawTexturePool::Borrow(128);
    DrawTexturePool::Trim(128, 3);
    EXPECT_EQ(DrawTexturePool::GetCachedCount(), 3);
    // No texture of this size is queued, so there is nothing to trim; the negative limit below
    // empties the 128 queue.
    DrawTexturePool::Trim(512, 3);
    DrawTexturePool::Trim(128, -1);
    EXPECT_EQ(DrawTexturePool::GetCachedCount(), 0);
    // A borrowed texture is not in the queue and outlives the trimming.
    EXPECT_TRUE(kept);

    DrawTexturePool::Borrow(256);
    DrawTexturePool::Clear();
    EXPECT_EQ(DrawTexturePool::GetCachedCount(), 0);
    // Clearing leaves the pool usable: the next borrow stocks 16 again and lends one.
    DrawTexturePool::Borrow(256);
    EXPECT_EQ(DrawTexturePool::GetCachedCount(), 15);
}

} // namespace
} // namespace Orvane::Tests
