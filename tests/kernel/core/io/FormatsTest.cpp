/*
 * Pins down the bytes of bundle manifests, package records and zip archives, and how their loaders
 * treat damaged input. The fixture's tests write into the home folder behind m_Home, look at the
 * raw result and then read it back through the matching loader or an independent unpacker. A
 * layout change therefore fails here even when writer and reader still agree with each other. The
 * last test needs no home: it checks a byte scrambler that adds a repeating key.
 */
#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/BinaryEncryption.h"
#include "kernel/core/io/BinaryParser.h"
#include "kernel/core/io/PackageUtils.h"
#include "kernel/core/io/ZipUtils.h"
#include "tests/support/Damage.h"
#include "tests/support/KernelTest.h"

extern "C"
{
#include <lzf.h>
}

namespace Orvane::Tests
{

using namespace Engine;

using namespace std::string_view_literals;
using testing::ElementsAre;
using testing::StartsWith;

class FormatsTest : public KernelTest
{
protected:
    static constexpr auto mc_Animation = PackageUtils::FileType::Animation;

    static BundleManifest Manifest()
    {
        BundleManifest manifest;
        manifest.AddBundle("ui", "h1", std::vector<std::string>{"core"}, {"UI/Gem.png"});
        return manifest;
    }

    /// The files of an archive in the home, as CMake's own reader unpacks them.
    std::map<std::string, std::string> Unzip(std::string_view archive)
    {
        const TemporaryFolder folder;
        const std::string command =
            fmt::format("cd '{}' && '{}' -E tar xf '{}'", folder.Path(), CMAKE_PROGRAM, m_Home.Path(archive));
        // A failed unpack marks the test as failed but doesn't stop it; the map then holds
        // whatever reached the folder.
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        {
            const std::string name = entry.path().lexically_relative(folder.Path());
            // A folder has no bytes to read, so it gets the word "folder" as its content. Expected
            // maps can then name folder entries as well as files.
            files[name] = entry.is_directory() ? "folder" : folder.Read(name);
        }
        return files;
    }
};

TEST_F(FormatsTest, ManifestHasItsLayoutAndReadsBack)
{
    const BundleManifest manifest = Manifest();
    ASSERT_TRUE(BinaryParser::SaveManifest(&manifest, m_Home.Path("m")));
    const std::string bytes = m_Home.Read("m");
    EXPECT_EQ(bytes.size(), 43u);
    // Numbers are little-endian: a 32-bit bundle count, then 16-bit lengths before each text and
    // 16-bit counts before the lists. The resource's key is stored in lower case ahead of the name
    // as given, and its length \12 is octal for 10. The sum is 4 + 4 + 4 + 2 + 2 + 6 + 9 + 12 =
    // 43. The sv suffix keeps the embedded zero bytes, which would end a plain C string.
    EXPECT_EQ(bytes, "\1\0\0\0\2\0ui\2\0h1\1\0\1\0\4\0core\7\0gem.png\12\0UI/Gem.png"sv);

    const auto loaded = BinaryParser::LoadManifest(m_Home.Path("m"));
    // Keys and bundle names are found whatever their case, but a full resource name must match
    // exactly, so "ui/gem.png" finds nothing.
    EXPECT_EQ(loaded->GetKeyResourceName("GEM.png"), "UI/Gem.png");
    EXPECT_EQ(loaded->GetKeyBundleName("gem.png"), "ui");
    EXPECT_EQ(loaded->GetResourceBundleName("ui/gem.png"), std::nullopt);
    EXPECT_THAT(loaded->GetDependenciesNames("UI"), ElementsAre("core"));

    // One byte short, the last text runs past the end. That is reported as an exception, while a
    // readable count of zero has its own message.
    EXPECT_FALSE(BinaryParser::LoadManifest(m_Home.Write("cut", bytes.substr(0, 42))));
    EXPECT_FALSE(BinaryParser::LoadManifestByMemory(AsBytes("\0\0\0\0"sv)));
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre(StartsWith("BinaryParser load manifest by memory exception: "),
                            "BinaryParser load manifest by memory error, bundles count is 0!"));
}

TEST_F(FormatsTest, ManifestThatDoesNotFitItsFieldsIsNotWritten)
{
    BundleManifest longText = Manifest();
    // 32768 is one more than a signed 16-bit field can hold. Here it is the length of a text,
    // below it is the number of resources.
    longText.AppendDependency("ui", std::string(32768, 'x'));
    BundleManifest manyResources;
    manyResources.AddBundle("ui", "h", BundleDependencies(), std::vector<std::string>(32768));
    EXPECT_FALSE(BinaryParser::SaveManifest(&longText, m_Home.Path("m")));
    EXPECT_FALSE(BinaryParser::SaveManifest(&manyResources, m_Home.Path("m")));
    EXPECT_EQ(m_Console.Count("BinaryParser save manifest exception: "), 2);
    // The refusal must come before anything is left on disk, or a later load would meet half a
    // manifest.
    EXPECT_FALSE(m_Home.Has("m"));
}

TEST_F(FormatsTest, PackageRecordHoldsLzfInBase64)
{
    const std::string text = Join(std::vector<std::string>(1000, "0123456789"), "");
    PackageUtils::Save(m_Home.Path("p"), mc_Animation, text);
    const std::string record = m_Home.Read("p");
    // The 10000 repeating characters must shrink to under 400 bytes, although Base64 spends four
    // characters on every three compressed bytes.
    EXPECT_LT(record.size(), 400u);
    EXPECT_EQ(record[0], 0);

    // Bytes 1 and 2 hold the header's length, low byte first. The casts stop a byte above 127 from
    // being sign-extended where char is signed.
    const std::size_t headerLength = std::uint8_t(record[1]) | std::uint8_t(record[2]) << 8;
    const std::string body = record.substr(3 + headerLength);
    // The unpacked header is the body's length as decimal text, counted in Base64 characters and
    // not in compressed bytes.
    EXPECT_EQ(PackageUtils::Decompress(record.substr(3, headerLength)), ToText(body.size()));
    const std::string compressed = FromBase64(body).value();
    std::string plain(text.size(), '\0');
    // The library is called directly, so the body has to be plain LZF. It returns the number of
    // bytes written, and 0 on failure.
    EXPECT_EQ(lzf_decompress(compressed.data(), compressed.size(), plain.data(), plain.size()), text.size());
    EXPECT_EQ(plain, text);

    // Besides the long text, the round trip covers multi-byte characters and inputs too short to
    // gain from compression, down to no bytes at all.
    for (const std::string& content : {text, std::string("动画数据"), std::string("x"), std::string()})
    {
        PackageUtils::FileData loaded;
        PackageUtils::Save(m_Home.Path(""), "q", mc_Animation, content);
        EXPECT_TRUE(PackageUtils::Load(m_Home.Path("q"), loaded));
        EXPECT_EQ(loaded.data, content);
    }
    PackageUtils::FileData loaded;
    // A missing file throws, whereas damaged content makes Load return false.
    EXPECT_ANY_THROW(PackageUtils::Load(m_Home.Path("missing"), loaded));
}

TEST_F(FormatsTest, DamagedRecordsAndManifestsAreRefusedWhole)
{
    LogManager::HideLog(LogHideMode::Error);
    const BundleManifest manifest = Manifest();
    BinaryParser::SaveManifest(&manifest, m_Home.Path("m"));
    // A form of the full 43 bytes may still load, since a changed letter inside a text leaves the
    // layout readable. Any other length must be refused.
    for (const std::string& bytes : DamagedForms(m_Home.Read("m")))
        EXPECT_TRUE(!BinaryParser::LoadManifestByMemory(AsBytes(bytes)) || bytes.size() == 43);

    const auto record = PackageUtils::Save(m_Home.Path("p"), mc_Animation, std::string(500, 'a') + "tail");
    for (const std::string& bytes : DamagedForms(AsText(record)))
    {
        // Starts with old content to show that a refused load clears it, so a caller can't mistake
        // the previous data for the new.
        PackageUtils::FileData loaded{.data = "stale"};
        if (PackageUtils::Load(AsBytes(bytes), loaded))
            EXPECT_EQ(bytes.size(), record.size());
        else
            EXPECT_EQ(loaded.data, "");
    }
}

TEST_F(FormatsTest, ZippedLogsUnpackToTheSameBytes)
{
    LogManager::Log("a line");
    // Has to come before the log is read: it brings the pending line to disk and keeps further
    // lines out while the folder is compared.
    LogManager::UploadLogsBegin();
    const std::string name =
        std::filesystem::directory_iterator(SystemConfig::LogsFolder())->path().filename();
    const std::string log = m_Home.Read("Orvane/Logs/" + name);
    m_Home.Write("Orvane/Logs/old/earlier.txt", "earlier");
    m_Home.Write("Orvane/Logs/hollow/empty.txt", "");
    // A file already in the archive's place must be replaced, not appended to or taken as an
    // archive.
    m_Home.Write("out/Logs.zip", "no archive");

    EXPECT_TRUE(
        ZipUtils::CompressDirectory(SystemConfig::LogsFolder(), m_Home.Path("out"), "Logs.zip", true));
    // The empty file and the folder that held nothing else are left out of the archive.
    EXPECT_EQ(Unzip("out/Logs.zip"), (std::map<std::string, std::string>{
                                         {name, log}, {"old", "folder"}, {"old/earlier.txt", "earlier"}}));
    // With the last argument true the source folder is emptied, including the files the archive
    // left out, but the folder itself stays.
    EXPECT_TRUE(std::filesystem::is_empty(SystemConfig::LogsFolder()));

    // Zipping a folder without files succeeds and still gives an archive that unpacks.
    EXPECT_TRUE(ZipUtils::CompressDirectory(SystemConfig::LogsFolder(), m_Home.Path("out"), "Logs.zip"));
    EXPECT_THAT(Unzip("out/Logs.zip"), testing::IsEmpty());
}

TEST_F(FormatsTest, SingleFileIsZippedAndAFailureKeepsTheSource)
{
    const std::string file = m_Home.Write("in/a.txt", "text");
    // The backslash counts as a separator, and the missing target folders are created.
    EXPECT_TRUE(ZipUtils::CompressFile(file, m_Home.Path("new\\folder"), "a.zip"));
    EXPECT_THAT(Unzip("new/folder/a.zip"), ElementsAre(testing::Pair("a.txt", "text")));

    // The target folder is a plain file here, so the archive can't be made. The source must
    // survive even though its removal was asked for.
    EXPECT_FALSE(ZipUtils::CompressDirectory(m_Home.Path("in"), m_Home.Write("blocked", "x"), "a.zip", true));
    EXPECT_TRUE(m_Home.Has("in/a.txt"));
    EXPECT_THAT(m_Console.Lines(), testing::IsEmpty());
}

TEST(BinaryEncryptionTest, KeyRepeatsAndDecodingUndoesIt)
{
    BinaryEncryption scrambler({1, -3, 300});
    // Braces evaluate their elements from left to right, so the key is used in order and starts
    // again at the fourth call: 255 + 1 = 256 wraps to 0, 0 - 3 to 253, 300 to 44, and 7 + 1 gives
    // 8.
    const std::array encoded{scrambler.Encode(255), scrambler.Encode(0), scrambler.Encode(0),
                             scrambler.Encode(7)};
    EXPECT_THAT(encoded, ElementsAre(0, 253, 44, 8));
    // Goes back to the first key element, with which 0 - 1 wraps to 255.
    scrambler.Reset();
    EXPECT_EQ(scrambler.Decode(0), 255);
    EXPECT_EQ(BinaryEncryption({}).Encode(9), 9);
}

} // namespace Orvane::Tests
