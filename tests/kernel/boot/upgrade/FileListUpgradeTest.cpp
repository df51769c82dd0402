/*
 * Runs whole upgrades against a loopback HTTP server and checks them from three sides: the
 * requests the server saw, the files in the cache folder and the console lines. The fixture
 * publishes one working release: a control text, a verify text, a version list and three content
 * files. A test changes an answer or plants cache files, then starts UpgradeInitializer. Upgrade()
 * waits until the initializer is gone; tests of a failing upgrade call Start() and wait for a
 * console line or a request count. The last two tests call LocalCacheManager and VersionComparer
 * directly.
 */
#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "kernel/boot/GameInitializer.h"
#include "kernel/boot/upgrade/LocalCacheManager.h"
#include "kernel/boot/upgrade/UpgradeManager.h"
#include "kernel/core/config/SystemSwitch.h"
#include "tests/kernel/boot/upgrade/UpgradeTest.h"

#include <set>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::HttpReply;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// Ten bytes, the size that VersionText() lists for assets/a.
constexpr char mc_Bundle[] = "0123456789";
// The value after "Hash:" has to equal the h that VersionText() lists for assets/a.
constexpr char mc_Manifest[] = "ManifestFileVersion: 0\nHash: h\n";
constexpr char mc_Plain[] = "{\"rows\": [1, 2, 3]}";

/// The file-list road: the control path and the update path are whole URLs of the loopback server.
class FileListUpgradeTest : public UpgradeTest
{
protected:
    // The base set-up comes first because the rest registers pages on the inherited m_Server. The
    // body "middle" counts as an upgrade mode; a control text that names none is retried as a
    // failed download. Serving a path again replaces its answer, which is how the tests override
    // these defaults.
    void SetUp() override
    {
        UpgradeTest::SetUp();
        BuildIn("UpgradeControlUrl", "-Android:" + m_Server.Url("/ctl"));
        BuildIn("UpgradeUrl", "-MiddleAndroid:" + m_Server.Url("/up"));
        m_Server.Serve("/ctl/Android_middle2.4", {.body = "middle"});
        m_Server.Serve("/up/Android_Verify.bytes", {.body = "12,20261228,x"});
        m_Served.Write("assets/a", mc_Bundle);
        m_Served.Write("assets/a.manifest", mc_Manifest);
        m_Served.Write("Json/x.json", mc_Plain);
        m_Server.ServeFolder("/res/Android_1/", m_Served.Path());
        ServeVersion(VersionText());
    }

    // Lists two entries that lead to three downloads, because an -assetbundle line also brings in
    // the bundle's .manifest file. A -file line carries the MD5 and the byte size of the content,
    // here 19 for mc_Plain, so both are computed and follow the constant. The text ends its last
    // line before extra is appended, so extra must consist of whole lines.
    std::string VersionText(std::string_view extra = {}) const
    {
        return "-upgradeswitch:true\n-clientversion:2.4.30\n-serverip:10.0.0.5\n-serverport:9000\n"
               "-resourcepath:Android_1\n-resourceurl:" +
               m_Server.Url("/res") + "\n-assetbundle:assets/a,h,10,2\n-file:Json/x.json," +
               Digest::Md5Hex(mc_Plain) + "," + std::to_string(std::string_view(mc_Plain).size()) + "\n" +
               std::string(extra);
    }

    void ServeVersion(const std::string& text) { m_Server.Serve("/up/Android_Version.txt", {.body = text}); }

    // The returned reference turns false once the component is destroyed, which is what Upgrade()
    // waits for. A test that stops an upgrade early destroys the component through it.
    Ref<UpgradeInitializer> Start() { return m_Driver->AddComponent<UpgradeInitializer>(); }

    /// Runs one upgrade to its end.
    void Upgrade()
    {
        const Ref<UpgradeInitializer> initializer = Start();
        ASSERT_TRUE(Run([&] { return !initializer; }));
    }

    // Counts repeated requests too, over the whole test and not per upgrade. Files fetched from
    // another root, such as /two/, are left out.
    int ContentRequests() const
    {
        const auto targets = m_Server.Targets();
        return static_cast<int>(std::ranges::count_if(
            targets, [](const std::string& target) { return target.starts_with("/res/"); }));
    }

    // The server's side of the content; the client's cache lies in m_Home.
    TemporaryFolder m_Served;
};

TEST_F(FileListUpgradeTest, StaleFilesGoAndListedFilesComeOnceInsideTheCacheFolder)
{
    // The extra entry points one level above the cache folder. The server has a body ready for it,
    // so only the client's own refusal keeps the count at three requests and the file x out of
    // m_Home.
    ServeVersion(VersionText("-file:../x,abc,3\n"));
    m_Home.Write(Cache("assets/old"), "stale");
    // The cached list still names Json/x.json with an old hash. assets/old is in neither list, so
    // it is the one file deleted.
    m_Home.Write(Cache("Android_Version.txt"), "-upgradeswitch:true\n-file:Json/x.json,old,3\n");
    m_Server.Serve("/res/Android_1/../x", {.body = "escape"});
    Upgrade();

    EXPECT_THAT(m_Server.Targets(),
                testing::IsSupersetOf({"/res/Android_1/assets/a", "/res/Android_1/assets/a.manifest",
                                       "/res/Android_1/Json/x.json"}));
    EXPECT_EQ(ContentRequests(), 3);
    EXPECT_FALSE(m_Home.Has(Cache("assets/old")));
    EXPECT_FALSE(m_Home.Has("x"));
    EXPECT_EQ(m_Home.Read(Cache("assets/a")), mc_Bundle);
    EXPECT_EQ(m_Home.Read(Cache("assets/a.manifest")), mc_Manifest);
    EXPECT_EQ(m_Home.Read(Cache("Json/x.json")), mc_Plain);
    EXPECT_EQ(m_Home.Read(Cache("Android_Verify.bytes")), "12,20261228,x");
    // The list is cached exactly as received, with the refused entry still in it.
    EXPECT_EQ(m_Home.Read(Cache("Android_Version.txt")), VersionText("-file:../x,abc,3\n"));
    EXPECT_EQ(m_Home.Read(Cache("Server.txt")), "IP1:10.0.0.5\nPort1:9000\n");
    EXPECT_EQ(m_Home.Read(Cache("ClientVersion.txt")), "2.4.30");
    EXPECT_EQ(m_Console.Count("UpgradeManager refuses to update the file: ../x"), 1);
    EXPECT_EQ(m_Console.Count("UpgradeManager delete local file count=1"), 1);
    EXPECT_EQ(m_Console.Count("UpgradeManager update finished."), 1);
    // Once the upgrade has ended, the total reads -1 and not the last count.
    EXPECT_EQ(UpgradeManager::GetTotalFileCount(), -1);
    // A finished upgrade leaves a GameInitializer on the driver. It is destroyed here so that the
    // second upgrade begins without it.
    const Ref<GameInitializer> game = m_Driver->GetComponent<GameInitializer>();
    ASSERT_TRUE(game);
    DestroyNow(game);

    // The same verify text: the cached list is compared with the cache, and nothing is fetched.
    const int versions = Requests("/up/Android_Version.txt");
    Upgrade();
    EXPECT_EQ(Requests("/up/Android_Version.txt"), versions);
    EXPECT_EQ(ContentRequests(), 3);
    EXPECT_EQ(Requests("/up/Android_Verify.bytes"), 2);
    EXPECT_EQ(m_Console.Count("UpgradeManager update finished."), 2);
}

// The reply breaks off after 5 of 19 bytes, and nothing of it may appear under the final name. The
// first try plus seven repeats make eight requests; the seventh repeat failure exceeds the limit
// of 6 and stops the upgrade. The version list was cached before the content was complete, so the
// next start neither asks for the list again nor fetches assets/a a second time.
TEST_F(FileListUpgradeTest, AnUpgradeCutOffMidFileIsCompletedByTheNextStart)
{
    m_Server.Serve("/res/Android_1/Json/x.json", {.body = mc_Plain, .cutAfter = 5});
    const Ref<UpgradeInitializer> initializer = Start();
    ASSERT_TRUE(
        Run([&] { return m_Console.Count("UpgradeManager redownload failure file limit( 7 > 6 )") == 1; }));
    EXPECT_EQ(m_Home.Read(Cache("assets/a")), mc_Bundle);
    EXPECT_FALSE(m_Home.Has(Cache("Json/x.json")));
    EXPECT_EQ(Requests("/res/Android_1/Json/x.json"), 8);

    // Paused until the user asks again; the process then ends.
    RunFrames(20);
    EXPECT_EQ(Requests("/res/Android_1/Json/x.json"), 8);
    DestroyNow(initializer);

    m_Server.Serve("/res/Android_1/Json/x.json", {.body = mc_Plain});
    Upgrade();
    EXPECT_EQ(m_Home.Read(Cache("Json/x.json")), mc_Plain);
    EXPECT_EQ(Requests("/res/Android_1/assets/a"), 1);
    EXPECT_EQ(Requests("/up/Android_Version.txt"), 1);
    EXPECT_EQ(m_Console.Count("UpgradeManager update finished."), 1);
}

TEST_F(FileListUpgradeTest, ASlowDownloadReportsItsBytesWhileFramesGoOn)
{
    // Replaces the folder from SetUp with one that sends 2 bytes at a time. Json/x.json alone then
    // takes ten pieces, which leaves time for frames to see sizes in between.
    m_Server.ServeFolder("/res/Android_1/", m_Served.Path(),
                         {.pieceSize = 2, .pieceDelay = std::chrono::milliseconds(40)});
    const Ref<UpgradeInitializer> initializer = Start();
    std::int64_t largest = 0;
    // The sizes that the frames saw: a download that held the frames up would show none between nothing and
    // the whole. How many frames there were tells nothing, since a busy machine runs fewer.
    std::set<std::int64_t> seen;
    ASSERT_TRUE(Run([&] {
        largest = std::max(largest, UpgradeManager::GetCurrentUpgradeSize());
        seen.insert(UpgradeManager::GetCurrentUpgradeSize());
        // Checked inside the condition, so it holds during the download and not just at its end.
        EXPECT_LE(UpgradeManager::GetCurrentUpgradeSize(), UpgradeManager::GetTotalUpgradeSize());
        return !initializer;
    }));
    EXPECT_GT(largest, 0);
    EXPECT_GE(seen.size(), 3u) << testing::PrintToString(seen);
    EXPECT_EQ(m_Home.Read(Cache("Json/x.json")), mc_Plain);
}

// An empty body for a file listed with 19 bytes is a failure, even though the request itself
// succeeds. The message appears once for each of the seven counted repeats.
TEST_F(FileListUpgradeTest, EmptyBodiesCountAsFailedSecondAttempts)
{
    m_Server.Serve("/res/Android_1/Json/x.json", {.body = ""});
    Start();
    ASSERT_TRUE(
        Run([&] { return m_Console.Count("UpgradeManager redownload failure file limit( 7 > 6 )") == 1; }));
    EXPECT_EQ(m_Console.Count("UpgradeManager anew download update file is empty!"), 7);
    EXPECT_EQ(m_Console.Count("UpgradeManager update finished."), 0);
}

// The counterpart of the test above: a listed size of 0 makes the empty body the right content, so
// no "is empty!" line may appear.
TEST_F(FileListUpgradeTest, AFileListedAsEmptyIsSavedEmpty)
{
    m_Served.Write("Json/empty.json", "");
    ServeVersion(VersionText("-file:Json/empty.json," + Digest::Md5Hex("") + ",0\n"));
    Upgrade();
    ASSERT_TRUE(m_Home.Has(Cache("Json/empty.json")));
    EXPECT_EQ(m_Home.Read(Cache("Json/empty.json")), "");
    EXPECT_EQ(m_Home.Read(Cache("Json/x.json")), mc_Plain);
    EXPECT_EQ(m_Console.Count("is empty!"), 0);
    EXPECT_EQ(m_Console.Count("UpgradeManager update finished."), 1);
}

TEST_F(FileListUpgradeTest, AServersErrorBodyIsToldByItsLengthAndAShortPrintableExcerpt)
{
    // Starts with terminal control sequences, then fills up to 2 MiB (2097152 bytes) with values
    // that step by 37. The first of these are 0, 37, 74 and 111, which is a zero byte followed by
    // "%Jo".
    std::string binary = "\x1B[2J\x1B]0;owned\x07\n";
    for (std::size_t index = 0; binary.size() < (std::size_t{2} << 20); ++index)
        binary += static_cast<char>(index * 37 % 256);
    m_Server.Serve("/ctl/Android_middle2.4", {.status = 500, .body = binary});
    const Ref<UpgradeInitializer> initializer = Start();
    ASSERT_TRUE(Run(
        [&] { return m_Console.Count("UpgradeManager failed to download control file limit( 3 )"); }, 0.25));
    // In the excerpt each escape, bell and zero byte becomes U+FFFD and the line break becomes a
    // space. The line appears four times: the first try and three retries.
    EXPECT_EQ(m_Console.Count(
                  "Status Code( 500-Internal Server Error ) Url( " + m_Server.Url("/ctl") +
                  "/Android_middle2.4 ) Message( 2097152 bytes ): \uFFFD[2J\uFFFD]0;owned\uFFFD \uFFFD%Jo"),
              4);
    std::size_t longest = 0;
    for (const std::string& line : m_Console.Lines())
    {
        longest = std::max(longest, line.size());
        // Decoding and encoding again gives the same text only if the line is valid UTF-8. Raw
        // bytes of the body would not survive it.
        EXPECT_TRUE(EncodeUtf8(DecodeUtf8(line)) == line) << line.substr(0, 200);
        // The test for byte >= 0 keeps the bytes of multi-byte characters out where char is
        // signed, since they are negative there.
        EXPECT_FALSE(std::ranges::any_of(line, [](char byte) { return byte >= 0 && byte < ' '; }))
            << line.substr(0, 200);
    }
    EXPECT_LT(longest, 1000u);
    DestroyNow(initializer);
}

TEST_F(FileListUpgradeTest, AFileThatCannotBeWrittenCountsAsFailed)
{
    // A plain file called Json prevents a folder of that name, so the download works but each save
    // fails. Eight failed saves are the first try and seven repeats; the bundle and its manifest
    // still count as 2 of 3 files.
    m_Home.Write(Cache("Json"), "a file where the folder should be");
    Start();
    ASSERT_TRUE(
        Run([&] { return m_Console.Count("UpgradeManager redownload failure file limit( 7 > 6 )") == 1; }));
    EXPECT_EQ(m_Console.Count("UpgradeManager cannot save the update file: Json/x.json"), 8);
    EXPECT_EQ(UpgradeManager::GetCurrentFileCount(), 2);
    EXPECT_EQ(UpgradeManager::GetTotalFileCount(), 3);
    EXPECT_EQ(m_Console.Count("UpgradeManager update finished."), 0);
}

TEST_F(FileListUpgradeTest, AListWithoutARootUrlIsUnusableAndFetchedAgain)
{
    ServeVersion("-upgradeswitch:true\n-resourcepath:Android_1\n-file:Json/x.json,abc,3\n");
    const Ref<UpgradeInitializer> initializer = Start();
    ASSERT_TRUE(Run([&] { return Requests("/up/Android_Version.txt") == 2; }));
    // At least one, not exactly two: the wait ends when the second request reaches the server, and
    // its answer may not have been read yet.
    EXPECT_GE(m_Console.Count("UpgradeManager download version file is unusable: it names no resource url"),
              1);
    EXPECT_TRUE(initializer);
    EXPECT_EQ(m_Console.Count("UpgradeManager update finished."), 0);
    EXPECT_EQ(ContentRequests(), 0);
    EXPECT_FALSE(m_Home.Has(Cache("Android_Version.txt")));
}

TEST_F(FileListUpgradeTest, EqualVerifyTextsWithoutACachedListFetchTheList)
{
    // Only the verify text is planted, with no Android_Version.txt beside it. The list must then
    // be fetched, and the planted text gives way to the served one.
    m_Home.Write(Cache("Android_Verify.bytes"), "12,20261228,y");
    Upgrade();
    EXPECT_EQ(Requests("/up/Android_Version.txt"), 1);
    EXPECT_EQ(ContentRequests(), 3);
    EXPECT_EQ(m_Home.Read(Cache("Android_Verify.bytes")), "12,20261228,x");
}

TEST_F(FileListUpgradeTest, UnusableVersionFilesAreRetriedAsFailedDownloads)
{
    // One defect per entry: a bundle line with three fields instead of four, a name listed twice,
    // a size that is no number, and unreadable values for the switch, the client version and the
    // resource version.
    const std::string lines[] = {
        "-assetbundle:assets/a,h,10\n",  "-file:Json/x.json,abc,3\n-file:Json/x.json,abc,3\n",
        "-file:Json/x.json,abc,three\n", "-upgradeswitch:yes\n",
        "-clientversion:v2.4\n",         "-resourceversion:seven\n"};
    for (const std::string& line : lines)
    {
        m_Console.Clear();
        // The server's counts run on through the loop while the console is cleared, so requests
        // are compared with their number before this round.
        const int before = Requests("/up/Android_Version.txt");
        ServeVersion("-upgradeswitch:true\n" + line);
        const Ref<UpgradeInitializer> initializer = Start();
        ASSERT_TRUE(
            Run([&] { return m_Console.Count("UpgradeManager failed to download version file limit( 3 )"); },
                0.25))
            << line;
        EXPECT_EQ(Requests("/up/Android_Version.txt") - before, 4) << line;
        EXPECT_EQ(m_Console.Count("VersionComparer version file is unusable"), 4) << line;
        EXPECT_EQ(ContentRequests(), 0);
        DestroyNow(initializer);
    }
}

// The message gives the length of the body, 33 bytes, and none of its text. The verify text is
// requested only after a usable control text, hence no request for it.
TEST_F(FileListUpgradeTest, AControlTextThatNamesNoModeIsRetriedAsAFailedDownload)
{
    m_Server.Serve("/ctl/Android_middle2.4", {.body = "<html><body>Sign in</body></html>"});
    const Ref<UpgradeInitializer> initializer = Start();
    ASSERT_TRUE(Run(
        [&] { return m_Console.Count("UpgradeManager failed to download control file limit( 3 )"); }, 0.25));
    EXPECT_EQ(Requests("/ctl/Android_middle2.4"), 4);
    EXPECT_EQ(
        m_Console.Count("UpgradeManager download control file is unusable: its 33 bytes name no upgrade "
                        "mode"),
        4);
    EXPECT_EQ(m_Console.Count("html"), 0);
    EXPECT_EQ(Requests("/up/Android_Verify.bytes"), 0);
    DestroyNow(initializer);
}

// Both roots hold all three files, so a wrong choice would still download and only the request
// counts reveal it. The bundle's manifest follows its bundle to the second root, while the next
// entry uses the first. The second root ends in a slash and the first does not; both must give
// paths with single slashes.
TEST_F(FileListUpgradeTest, TheFirstFileTakesTheSecondRootUrl)
{
    TemporaryFolder other;
    other.Write("Android_1/assets/a", mc_Bundle);
    other.Write("Android_1/assets/a.manifest", mc_Manifest);
    other.Write("Android_1/Json/x.json", mc_Plain);
    m_Server.ServeFolder("/two/", other.Path());
    ServeVersion(VersionText("-resourceurl:" + m_Server.Url("/two/")));
    Upgrade();
    EXPECT_EQ(Requests("/two/Android_1/assets/a"), 1);
    EXPECT_EQ(Requests("/two/Android_1/assets/a.manifest"), 1);
    EXPECT_EQ(Requests("/res/Android_1/Json/x.json"), 1);
}

TEST_F(FileListUpgradeTest, TheCacheScanHashesContentAndSortsLogs)
{
    m_Home.Write(Cache("assets/a.bundle"), "bundle");
    m_Home.Write(Cache("assets/a.bundle.manifest"), "Hashes:\n  Hash: 1a2b\n");
    m_Home.Write(Cache("assets/b.bundle"), "no manifest");
    m_Home.Write(Cache("Json/x.json"), "{}");
    m_Home.Write(Cache("Logs/log_1.txt"), "log");
    m_Home.Write(Cache("Pack/app.apk"), "pack");
    LocalCacheManager::Initialize();
    // The scan goes on over frames, so its results are read only once IsFilled() is true.
    ASSERT_TRUE(Run(&LocalCacheManager::IsFilled));

    // A bundle takes its hash from the manifest next to it, here 1a2b, while Json/x.json is hashed
    // by content. A manifest is found with an empty hash. A bundle without a manifest is not
    // found, though ResourceFiles() still lists it.
    const struct
    {
        std::string name;
        bool found;
        std::string hash;
        std::int64_t size;
    } cases[] = {{"assets/a.bundle", true, "1a2b", 6}, {"assets/a.bundle.manifest", true, "", 21},
                 {"assets/b.bundle", false, "", 0},    {"Json/x.json", true, Digest::Md5Hex("{}"), 2},
                 {"Logs/log_1.txt", false, "", 0},     {"Pack/app.apk", false, "", 0}};
    for (const auto& [name, found, hash, size] : cases)
    {
        // Start values that no case expects, so a failed lookup must be seen to reset both to an
        // empty hash and size 0.
        std::string foundHash = "?";
        std::int64_t foundSize = -1;
        EXPECT_EQ(LocalCacheManager::FindCacheFile(name, foundHash, foundSize), found) << name;
        EXPECT_EQ(foundHash, hash) << name;
        EXPECT_EQ(foundSize, size) << name;
    }
    EXPECT_THAT(LocalCacheManager::ResourceFiles(),
                UnorderedElementsAre("assets/a.bundle", "assets/a.bundle.manifest", "assets/b.bundle"));
    EXPECT_THAT(LocalCacheManager::LogFiles(), UnorderedElementsAre("Logs/log_1.txt"));

    // The list names only a.bundle. Its manifest is kept along with it although the map has no
    // entry for it, and b.bundle is left to delete.
    VersionComparer::VersionData data;
    data.fileMap.try_emplace("assets/a.bundle");
    LocalCacheManager::FindDeleteFiles(data);
    EXPECT_THAT(data.deleteList, UnorderedElementsAre("assets/b.bundle"));

    SystemSwitch::SwitchTest();
    LocalCacheManager::DeleteVersionRelationFiles();
    EXPECT_FALSE(m_Home.Has(Cache("assets/a.bundle")));
    EXPECT_TRUE(m_Home.Has(Cache("Logs/log_1.txt")));
    EXPECT_TRUE(m_Home.Has(Cache("Json/x.json")));

    // A scan that is cleared while it runs leaves nothing behind.
    LocalCacheManager::FillCacheFileInfo();
    LocalCacheManager::Clear();
    EXPECT_FALSE(LocalCacheManager::IsFilled());
    EXPECT_TRUE(LocalCacheManager::ResourceFiles().empty());
}

// A dot segment is refused wherever it stands, even in a/./b, which would stay inside the folder.
// Backslashes count as separators, and an empty name, a leading slash or a drive prefix is refused
// too.
TEST(VersionComparerTest, NamesThatLeaveTheCacheFolderAreUnsafe)
{
    const struct
    {
        std::string_view name;
        bool safe;
    } cases[] = {{"assets/a", true},   {"Json/x.json", true}, {"", false},        {"../x", false},
                 {"a/../../x", false}, {"/etc/x", false},     {"C:/x", false},    {"a\\..\\x", false},
                 {"./a", false},       {"a/./b", false},      {"a\\.\\b", false}, {"..", false}};
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(VersionComparer::IsSafeName(name), safe) << name;
}

} // namespace
} // namespace Orvane::Tests
