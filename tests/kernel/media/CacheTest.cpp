/*
 * Tests the image cache that downloads by URL and the cache of prefab templates that are found by
 * prefix and number. A loopback server answers with a generated PNG, an empty body, plain text or
 * a 404, and its request log shows how often the cache went to the network. Downloads finish over
 * later frames, so tests pump frames until a callback has run. Both caches are static, which is
 * why tear-down empties them and restores the prefix.
 */
#include "engine/render/Picture.h"
#include "kernel/media/caches/GameObjectCacheManager.h"
#include "kernel/media/caches/UrlImageCache.h"
#include "kernel/net/download/HttpDownloader.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/kernel/media/MediaTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

std::string Png(int width, int height)
{
    // Four bytes a pixel, all 200; the picture has to decode, and the tests look at its size, not
    // at its colors.
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width * height * 4), 200)};
    const std::vector<std::uint8_t> bytes = picture.EncodePng();
    return {bytes.begin(), bytes.end()};
}

class CacheTest : public MediaTest
{
protected:
    void SetUp() override
    {
        Install(TestContent()
                    .AddResource("Cache12.prefab", R"({"name": "Twelve", "position": [1, 0, 0]})")
                    .AddResource("Item7.prefab", R"({"name": "Seven"})"));
        // The delay keeps the answer back, so that the loads made together are still waiting when
        // the first one completes.
        m_Server.Serve("/avatar.png", {.body = Png(256, 128), .delay = std::chrono::milliseconds(50)});
        m_Server.Serve("/empty", {.body = ""});
        m_Server.Serve("/text", {.body = "no picture here"});
        m_Server.Serve("/missing", {.status = 404});
        SceneObject::Create("~Driver")->AddComponent<HttpDownloader>();
    }

    void TearDown() override
    {
        // The sprite cache and the texture cache are separate instantiations with their own state,
        // so one Exit does not cover the other.
        UrlImageCache<Sprite>::Exit();
        UrlImageCache<Texture>::Exit();
        // One test switches the prefix to Item, and the next would look for the wrong files
        // without this.
        GameObjectCacheManager::SetCacheParameters(GameObjectCacheManager::DEFAULT_PREFIX);
        MediaTest::TearDown();
    }

    Sample::LoopbackHttpServer m_Server;
};

TEST_F(CacheTest, OneDownloadServesEveryWaitingRequestAndLaterOnesAtOnce)
{
    const std::string url = m_Server.Url("/avatar.png");
    std::vector<Ref<Sprite>> got;
    const UrlImageCache<Sprite>::Finished keep = [&](Ref<Sprite> sprite) { got.push_back(sprite); };
    UrlImageCache<Sprite>::Load(url, keep);
    UrlImageCache<Sprite>::Load(url, keep);
    EXPECT_EQ(UrlImageCache<Sprite>::WaitingCount(url), 2u);
    // Both loads send a request of their own, but the first completion serves both waiters.
    ASSERT_TRUE(FrameUntil([&] { return got.size() == 2 && m_Server.Requests().size() == 2; }));
    // These frames let the second download complete; it must neither call the waiters again nor
    // make another sprite.
    Frame(20);
    ASSERT_EQ(got.size(), 2u) << "the second completion finds the image cached";
    EXPECT_EQ(got[0], got[1]);
    const Rect rect = got[0]->LocalRect();
    // A sprite has 100 pixels to the unit, so 256 by 128 pixels are 2.56 by 1.28 units. The left
    // edge at -1.28 puts the pivot in the middle.
    EXPECT_FLOAT_EQ(rect.width, 2.56f);
    EXPECT_FLOAT_EQ(rect.height, 1.28f);
    EXPECT_FLOAT_EQ(rect.x, -1.28f);

    // A cached image is handed over before Load returns, so callers must be ready for their
    // callback inside the call.
    UrlImageCache<Sprite>::Load(url, keep);
    EXPECT_EQ(got.size(), 3u) << "inside the call";
    EXPECT_EQ(m_Server.Requests().size(), 2u);

    // Release destroys the sprites and their textures, so references that callers kept turn empty.
    const Ref<Texture> texture = got[0]->GetTexture();
    UrlImageCache<Sprite>::Release();
    EXPECT_FALSE(got[0]);
    EXPECT_FALSE(texture);
}

TEST_F(CacheTest, EmptyBodiesAndOtherBytesFailWithoutCaching)
{
    // Three ways to get no image: a good status with no bytes, bytes that do not decode, and an
    // error status.
    const struct
    {
        const char* path;
        const char* message;
    } cases[] = {{"/empty", ") is empty!"}, {"/text", ") is no picture"}, {"/missing", "404"}};
    for (const auto& [path, message] : cases)
    {
        const std::string url = m_Server.Url(path);
        int finished = 0;
        std::vector<std::string> failures;
        UrlImageCache<Texture>::Load(
            url, [&](Ref<Texture>) { ++finished; },
            [&](const std::string& failure) { failures.push_back(failure); });
        ASSERT_TRUE(FrameUntil([&] { return !failures.empty(); })) << path;
        EXPECT_THAT(failures.front(), testing::HasSubstr(message)) << path;
        EXPECT_EQ(finished, 0) << path;
        EXPECT_FALSE(UrlImageCache<Texture>::Find(url)) << path;
        // A failure tells the failure callback but does not remove the success callback from the
        // waiting list.
        EXPECT_EQ(UrlImageCache<Texture>::WaitingCount(url), 1u) << "waits for a later success";
    }
    // Neither an empty URL nor a missing callback sends a request, so the count stays at the three
    // from the loop.
    UrlImageCache<Texture>::Load("", [](Ref<Texture>) {});
    UrlImageCache<Texture>::Load(m_Server.Url("/avatar.png"), {});
    Frame(5);
    EXPECT_EQ(m_Server.Requests().size(), 3u);
}

TEST_F(CacheTest, UncachedLoadsHandTheImageToTheirWaitersOnly)
{
    const std::string url = m_Server.Url("/avatar.png");
    Ref<Texture> image;
    UrlImageCache<Texture>::NoCacheLoad(url, [&](Ref<Texture> texture) { image = texture; });
    ASSERT_TRUE(FrameUntil([&] { return static_cast<bool>(image); }));
    EXPECT_EQ(image->Width(), 256);
    EXPECT_FALSE(UrlImageCache<Texture>::Find(url));
    // The image never entered the cache, so the caller has to destroy it.
    DestroyNow(image);
}

TEST_F(CacheTest, TemplatesAreLoadedOnceByPrefixAndId)
{
    // GetOriginCache returns the one shared template, while GetCache makes a new copy of it on
    // each call. Changes to the template would therefore show in later copies.
    const Ref<SceneObject> origin = GameObjectCacheManager::GetOriginCache(12);
    ASSERT_TRUE(origin);
    EXPECT_EQ(GameObjectCacheManager::GetOriginCache(12), origin);
    const Ref<SceneObject> first = GameObjectCacheManager::GetCache(12);
    const Ref<SceneObject> second = GameObjectCacheManager::GetCache(12);
    EXPECT_NE(first, second);
    EXPECT_NE(first, origin);
    EXPECT_EQ(GameObjectCacheManager::ConvertName(12), "Cache12.prefab");
    // The same id gives another file name under another prefix: 7 means Cache7.prefab here, which
    // is not there, and Item7.prefab after the switch.
    EXPECT_FALSE(GameObjectCacheManager::ExistCache(7));

    GameObjectCacheManager::SetCacheParameters("Item");
    EXPECT_TRUE(GameObjectCacheManager::ExistCache(7));
    EXPECT_EQ(GameObjectCacheManager::GetOriginCache(7)->Name(), "Seven");
    // The folder is ignored, and what stands between prefix and extension must be a number, so no
    // digits or a stray letter gives no id.
    EXPECT_EQ(GameObjectCacheManager::ConvertID("Objects/Item7.prefab"), 7);
    EXPECT_EQ(GameObjectCacheManager::ConvertID("Item.prefab"), std::nullopt);
    EXPECT_EQ(GameObjectCacheManager::ConvertID("Itemx7.prefab"), std::nullopt);
    EXPECT_FALSE(GameObjectCacheManager::LoadFile("Itemabc.prefab"));
}

} // namespace
} // namespace Orvane::Tests
