/*
 * Replays inputs that once got past the readers of archives, pictures, sounds, catalogs, messages
 * and manifests, and checks that each is now refused with an error. Where a sound input is read as
 * well, it shows that the reader does not simply refuse everything. The replaced operator new
 * records the largest request in g_LargestRequest, which lets the archive test prove that a
 * claimed size was never allocated.
 */
#include "engine/audio/Mixer.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Text.h"
#include "engine/content/BundleArchive.h"
#include "engine/content/CatalogFormat.h"
#include "engine/render/Picture.h"
#include "kernel/boot/upgrade/ManifestUtils.h"
#include "kernel/net/NetObject.h"
#include "kernel/net/json/NetReceiveData.h"
#include "tests/support/KernelTest.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

/// The largest single request for memory through `new` since the last reset.
std::atomic<std::size_t> g_LargestRequest = 0;

} // namespace

// Replaces the global allocator for the whole test program. The size is recorded before malloc is
// tried, so a request that fails is counted too. A failed exchange reloads largest, and the loop
// ends once another thread has stored a value at least as big. A size of zero asks for one byte,
// because malloc(0) may return null and new may not.
void* operator new(std::size_t size)
{
    std::size_t largest = g_LargestRequest.load(std::memory_order_relaxed);
    while (size > largest &&
           !g_LargestRequest.compare_exchange_weak(largest, size, std::memory_order_relaxed))
        continue;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// Blocks from the operator new above come from malloc, so both forms of delete must hand them to
// free.
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace Orvane::Tests
{
namespace
{

using testing::HasSubstr;

/// What the fuzzers found in the readers of outside bytes; each case is a file of the fuzzers' corpus.
class FindingsTest : public KernelTest
{
protected:
    // Gives the path, for readers that open the file themselves; Fixture gives the content.
    static std::string Corpus(std::string_view name)
    {
        return std::string(FUZZ_CORPUS) + "/" + std::string(name);
    }
    static std::string Fixture(std::string_view name) { return Engine::Files::Read(Corpus(name)); }
};

TEST_F(FindingsTest, ZipEntryThatClaimsAGibibyteIsRefusedWithoutTakingIt)
{
    const Engine::BundleArchive sound(Corpus("bundle/seed-one-entry.zip"));
    EXPECT_EQ(sound.Read("a.txt"), "hello hello hello");

    const Engine::BundleArchive claiming(Corpus("bundle/finding-entry-claims-a-gibibyte.zip"));
    // Reset after the archive is opened, so that only what Read asks for is measured.
    g_LargestRequest = 0;
    try
    {
        claiming.Read("a.txt");
        // Reached only if Read returns. An exception of another kind is not caught here, and it
        // fails the test as well.
        ADD_FAILURE() << "the entry was read";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("Damaged data"));
    }
    // The bound is 1 MiB, far below the gibibyte that the entry claims.
    EXPECT_LT(g_LargestRequest, std::size_t{1} << 20);
}

TEST_F(FindingsTest, PictureOfMorePixelsThanAllowedIsRefusedBeforeItIsDecoded)
{
    const Engine::Picture small =
        Engine::Picture::Decode(Engine::AsBytes(Fixture("picture/seed-two-by-two.png")));
    EXPECT_EQ(small.width * small.height, 4);

    const std::string claiming = Fixture("picture/finding-declares-16384-square.png");
    // The file is tiny although it declares 16384 * 16384 = 268,435,456 pixels, so only its header
    // can give the size away.
    EXPECT_LT(claiming.size(), 1000u);
    try
    {
        Engine::Picture::Decode(Engine::AsBytes(claiming));
        ADD_FAILURE() << "the picture was decoded";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("too large"));
    }

    // Two pixels, and a chunk of compressed data that claims 1.2 GB, which the decoder would set aside.
    try
    {
        Engine::Picture::Decode(Engine::AsBytes(Fixture("picture/finding-chunk-claims-a-gibibyte.png")));
        ADD_FAILURE() << "the picture was decoded";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("longer than the file"));
    }

    // Lowered last, because the first check needs room for the same picture: its 4 pixels passed
    // then and exceed a limit of 3 now.
    Engine::Picture::SetLargestPixels(3);
    EXPECT_THROW(Engine::Picture::Decode(Engine::AsBytes(Fixture("picture/seed-two-by-two.png"))),
                 std::runtime_error);
}

TEST_F(FindingsTest, WavWhoseChunkClaimsMoreThanTheFileIsRefusedBeforeItIsDecoded)
{
    EXPECT_FALSE(Engine::Mixer::Decode(Fixture("sound/seed-beep.wav")).empty());

    // 504 bytes whose data chunk claims 4 GiB, which the decoder would set aside.
    const std::string claiming = Fixture("sound/finding-data-claims-four-gibibytes.wav");
    EXPECT_LT(claiming.size(), 1000u);
    try
    {
        Engine::Mixer::Decode(claiming);
        ADD_FAILURE() << "the sound was decoded";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_THAT(error.what(), HasSubstr("cut off"));
    }
}

TEST_F(FindingsTest, CatalogNumbersThatDoNotFitTheirFieldsAreErrors)
{
    EXPECT_EQ(
        Engine::CatalogDocument::Parse(Fixture("catalog/seed-one-bundle.json")).bundles.at(0).options.crc,
        7u);
    // 1e300 is whole but fits no integer field, and minus one and a half has a fraction; both must
    // end in the same error instead of a converted number.
    for (const char* name : {"catalog/finding-version-1e300.json", "catalog/finding-crc-1e300.json",
                             "catalog/finding-bundle-minus-one-and-a-half.json"})
    {
        try
        {
            Engine::CatalogDocument::Parse(Fixture(name));
            ADD_FAILURE() << name << " was read";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_THAT(error.what(), HasSubstr("is no whole number that fits")) << name;
        }
    }
}

TEST_F(FindingsTest, JsonMessageNumbersThatDoNotFitAreErrorsAndIdsDoNotWrap)
{
    const Engine::Json values = Engine::ParseJson(Fixture("json-message/seed-values.json")).at(0);
    const NetReceiveData sound(values);
    EXPECT_EQ(sound.NetID(), 20001);
    EXPECT_EQ(sound.Get<int>("a"), 5);

    // No value is asked for here: the constructor itself must refuse an id beyond int.
    EXPECT_THROW(NetReceiveData(Engine::ParseJson(Fixture("json-message/finding-id-beyond-int.json")).at(0)),
                 Engine::JsonError);
    // This message must construct without an error; only the typed reads below may throw.
    const NetReceiveData beyond(
        Engine::ParseJson(Fixture("json-message/finding-numbers-beyond-int.json")).at(0));
    for (const char* key : {"a", "b"})
    {
        EXPECT_THROW(beyond.Get<int>(key), Engine::JsonError) << key;
        EXPECT_THROW(beyond.Get<std::int64_t>(key), Engine::JsonError) << key;
        EXPECT_THROW(beyond.Get<std::uint32_t>(key), Engine::JsonError) << key;
    }
    // The type asked for decides: 1e300 is beyond the largest float, about 3.4e38, but is an
    // ordinary double.
    EXPECT_THROW(beyond.Get<float>("a"), Engine::JsonError);
    EXPECT_EQ(beyond.Get<double>("a"), 1e300);
}

TEST_F(FindingsTest, NetValuesAtTheEdgeOfTheirRangeConvertOrThrow)
{
    using Bytes = std::vector<std::uint8_t>;
    // Powers of two are exact as doubles. The largest signed 64-bit value, 2^63 - 1, is not and
    // rounds up to 2^63, so a range check against that rounded limit must refuse equality too.
    const double twoTo63 = 9223372036854775808.0;
    const double twoTo64 = 18446744073709551616.0;
    EXPECT_THROW(NetInt64::Instance().Encode(twoTo63), std::out_of_range);
    EXPECT_THROW(NetUInt64::Instance().Encode(twoTo64), std::out_of_range);
    EXPECT_THROW(NetInt32::Instance().Encode(2147483648.0), std::out_of_range);
    EXPECT_THROW(NetFloat::Instance().Encode(1e300), std::out_of_range);
    // The lowest value is still in range. Bytes go out lowest first, so 0x8000000000000000 becomes
    // seven zeros and 0x80; 2^63 as unsigned has the same bits and gives the same bytes below.
    EXPECT_EQ(NetInt64::Instance().Encode(-twoTo63), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80}));
    EXPECT_EQ(NetInt32::Instance().Encode(2147483647.0), (Bytes{0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_EQ(NetUInt64::Instance().Encode(twoTo63), (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80}));
}

TEST_F(FindingsTest, ManifestNestedBeyondTheLimitIsRefusedAndASavedOneReadsBackTheSame)
{
    // A manifest that is refused comes back empty, with one message on the console, and no
    // exception leaves the loader.
    EXPECT_FALSE(ManifestUtils::LoadManifestByMemory(Fixture("manifest/finding-nested-deeply.xml")));
    EXPECT_EQ(m_Console.Count("The elements are nested too deeply."), 1);

    const auto manifest = ManifestUtils::LoadManifestByMemory(Fixture("manifest/seed-one-bundle.xml"));
    ASSERT_TRUE(manifest);
    ManifestUtils::SaveManifest(&*manifest, m_Home.Path("saved.xml"));
    const auto again = ManifestUtils::LoadManifest(m_Home.Path("saved.xml"));
    ASSERT_TRUE(again);
    // Compares what was loaded before saving with what the saved file gives; the look-up by asset
    // name must work on the reloaded manifest too.
    EXPECT_EQ(again->GetBundles().at("ui").GetAssets(), manifest->GetBundles().at("ui").GetAssets());
    EXPECT_EQ(again->GetKeyBundleName("Main.prefab"), "ui");
}

} // namespace
} // namespace Orvane::Tests
