/*
 * Packs sets of files held in memory, or read from a temporary folder, and checks the bundles,
 * catalog and output folder that result. Faulty sources must be refused with a message that names
 * the file or label at fault. The catalog is also damaged after packing, to show that parsing
 * checks it again and does not rely on the packer.
 */
#include "tools/Packer.h"

#include "engine/content/CatalogFormat.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{
namespace
{

using namespace Tools;
using Engine::CatalogDocument;
using testing::ElementsAre;

TEST(PackerTest, SameInputGivesTheSameBytesInAnyTimeZone)
{
    const FileSet source = {{"a/x.txt", "x"}, {"a/empty.txt", ""}, {"b/y.prefab", R"({"name": "@x.txt"})"}};
    const FileSet first = PackBundles(source);
    ::setenv("TZ", "XYZ-11", 1);
    ::tzset();
    // The time zone has changed since the first pack, so any local time written into the output
    // would make the two differ.
    EXPECT_EQ(PackBundles(source), first);
    // The last asset is the prefab, and its dependency is listed without the @ sign.
    EXPECT_THAT(CatalogDocument::Parse(first.at("catalog.json")).assets.back().dependencies,
                ElementsAre("x.txt"));
}

TEST(PackerTest, FaultsAreRefusedByName)
{
    // Names must be unique across bundles, and among resources even when they differ only in case.
    // In the second row @everyone passes as plain text, and only @y.png counts as a missing
    // reference.
    const struct
    {
        FileSet source;
        const char* message;
    } cases[] = {
        {{{"bundles/a/x.txt", ""}, {"bundles/b/x.txt", ""}}, "x.txt occurs twice"},
        {{{"bundles/a/x.prefab", R"(["@everyone", "@y.png"])"}}, "x.prefab refers to y.png"},
        {{{"bundles/a/x.mat", R"("@y.mat")"}, {"bundles/a/y.mat", R"("@x.mat")"}}, "x.mat -> y.mat -> x.mat"},
        {{{"bundles/a/x.scene", "{"}}, "x.scene"},
        {{{"bundles/a/x.asset", "{}"}}, "x.asset names no $type"},
        {{{"bundles/loose.txt", ""}}, "loose.txt"},
        {{{"bundles/pack.json", R"({"labels": {"Main": ["nope"]}})"}}, "Main names nope"},
        {{{"resources/A.txt", ""}, {"resources/a.txt", ""}}, "a.txt occurs twice"},
    };
    for (const auto& fault : cases)
    {
        EXPECT_THAT([&] { PackApplication(fault.source); },
                    testing::ThrowsMessage<std::exception>(testing::HasSubstr(fault.message)));
    }
}

TEST(PackerTest, PackingAgainDropsWhatTheSourceHasLost)
{
    const TemporaryFolder folder;
    folder.Write("source/resources/kept.txt", "k");
    folder.Write("source/resources/.hidden", "h");
    folder.Write("out/resources/stale.txt", "s");
    folder.Write("out/foreign.txt", "f");

    const std::filesystem::path source[] = {folder.Path("source")};
    const std::filesystem::path out[] = {folder.Path("out")};
    WriteApplication(PackApplication(ReadFolders(source)), out[0]);
    // The stale resource is gone, but the file at the top of the output that packing did not write
    // is kept.
    EXPECT_EQ(ReadFolders(out), (FileSet{{"foreign.txt", "f"}, {"resources/kept.txt", "k"}}));
    EXPECT_FALSE(folder.Has("out/resources/.hidden"));
}

TEST(PackerTest, CatalogThatIsCutOffOrLeadsOutOfTheCacheIsRefused)
{
    const std::string text = PackBundles({{"a/x.txt", "x"}}).at("catalog.json");
    // The cuts are 7 characters apart, and the loop bound leaves out the one that would remove
    // only the last character.
    for (std::size_t length = 0; length + 1 < text.size(); length += 7)
        EXPECT_ANY_THROW(CatalogDocument::Parse(text.substr(0, length))) << length;

    // Each entry spoils one field. The bundle index 1 points past the only bundle, whose index is
    // 0.
    const std::function<void(CatalogDocument&)> faults[] = {
        [](auto& catalog) { catalog.bundles[0].options.bundleName = ".."; },
        [](auto& catalog) { catalog.bundles[0].options.bundleName = "/etc"; },
        [](auto& catalog) { catalog.bundles[0].options.hash = "a/../../b"; },
        [](auto& catalog) { catalog.bundles[0].options.hash = ""; },
        [](auto& catalog) { catalog.bundles[0].options.size = -1; },
        [](auto& catalog) { catalog.assets[0].bundle = 1; },
    };
    for (const auto& spoil : faults)
    {
        // Parsed afresh for each fault, so that one fault cannot hide behind another.
        CatalogDocument catalog = CatalogDocument::Parse(text);
        spoil(catalog);
        EXPECT_ANY_THROW(CatalogDocument::Parse(catalog.ToText())) << &spoil - faults;
    }
}

} // namespace
} // namespace Orvane::Tests
