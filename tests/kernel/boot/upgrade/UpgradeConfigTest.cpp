/*
 * Checks the upgrade settings from text to result: version comparison, URL joining, the choice of
 * control server, the reading of version files and the cached server list. Tests write built-in
 * texts with BuildIn or pass text straight to a parser, then compare the URLs, files and console
 * messages that come out. The device version, the upgrade mode, the channel and the control index
 * are static state that these calls share, so the order of steps within a test matters. The
 * fixture starts at version 2.4.17 in mode "middle", which is where the "2.4" and "middle" in the
 * expected names come from.
 */
#include "engine/base/Text.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/boot/upgrade/VersionAddressComparer.h"
#include "kernel/boot/upgrade/VersionComparer.h"
#include "kernel/core/config/ChannelConfig.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "tests/kernel/boot/upgrade/UpgradeTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

using UpgradeConfigTest = UpgradeTest;

TEST_F(UpgradeConfigTest, ApplicationVersionsCompareByMajorAndMinorOnly)
{
    // True means that the application is older than the server. Parts compare as numbers, so 1.9
    // is older than 1.10. A missing minor ranks below a minor of 0: "1" is older than "1.0", but
    // not the reverse. The third part has no say, as 2.4.17 against 2.4.20 shows, and an empty or
    // unreadable version on either side gives false.
    const struct
    {
        std::string_view application;
        std::string_view server;
        bool older;
    } cases[] = {{"1.9", "1.10", true},       {"2.0", "1.99", false},    {"1", "1.0", true},
                 {"1.0", "1", false},         {"1.2.9", "1.2.0", false}, {"2.4.17", "2.5.0", true},
                 {"2.4.17", "2.4.20", false}, {"2.4.17", "", false},     {"x.4", "2.5", false}};
    for (const auto& [application, server, older] : cases)
    {
        Device::SetApplicationVersion(application);
        EXPECT_EQ(UpgradeConfigUtils::CompareApplicationVersion(server), older)
            << application << " " << server;
    }
}

TEST_F(UpgradeConfigTest, UrlsAreJoinedFromTheBuiltInTextsForTheModeInForce)
{
    // The value has no slash at its end and the joined URL has one, so the join supplies it. The
    // file name after it is the platform, the mode and the first two parts of 2.4.17.
    BuildIn("UpgradeControlUrl", "-Android:up/ctl\n");
    // The key stands twice, first with no value. The empty one is passed over, and "files" is the
    // folder in the URLs below.
    BuildIn("UpgradeUrl", "-Android:\n-Android:files\n-ProgramAndroid:program/");
    // Blank lines and the spaces and carriage returns around an entry are dropped, which leaves
    // two control URLs at indexes 0 and 1.
    UpgradeUrlManager::FillControlUrl("http://a/\n\n http://b/ \r\n");
    EXPECT_EQ(UpgradeConfigUtils::GetControlUpgradeUrl(), "up/ctl/Android_middle2.4");
    EXPECT_EQ(UpgradeUrlManager::GetControlUrl(), "http://a/");

    SystemSwitch::SwitchOnline();
    EXPECT_EQ(UpgradeConfigUtils::GetVersionUpgradeUrl(), "files/Android_Version.txt");
    EXPECT_EQ(UpgradeConfigUtils::GetVerifyUpgradeUrl(), "files/Android_Verify.bytes");
    // The built-in text gives no folder for test mode. The result is then an empty URL and one
    // console message with the mode's name, not an exception.
    SystemSwitch::SwitchTest();
    EXPECT_EQ(UpgradeConfigUtils::GetVersionUpgradeUrl(), "");
    EXPECT_EQ(m_Console.Count("UpgradeConfigUtils parse url is null: Test"), 1);

    // The return value tells whether the list has been run through. With two URLs the first call
    // moves from 0 to 1 and gives false; the second wraps from 1 to 0 and gives true. A caller
    // that tries servers in turn can stop on true.
    EXPECT_FALSE(UpgradeUrlManager::ChangeControlIndex());
    EXPECT_EQ(UpgradeUrlManager::GetControlUrl(), "http://b/");
    EXPECT_TRUE(UpgradeUrlManager::ChangeControlIndex());
    EXPECT_EQ(UpgradeUrlManager::GetControlIndex(), 0);
    // A negative index is stored as 0, so a later lookup stays within the list.
    UpgradeUrlManager::SetControlIndex(-3);
    EXPECT_EQ(UpgradeUrlManager::GetControlIndex(), 0);

    // The channel adds its own tag between platform and mode: "Android_" + "huawei_" +
    // "middle2.4".
    ChannelConfig::SetCurrentChannel(ChannelConfig::HUAWEI);
    EXPECT_EQ(UpgradeConfigUtils::GetControlFilename(), "Android_huawei_middle2.4");
}

TEST_F(UpgradeConfigTest, ConfiguredBaseUrlsTakeThePlaceOfTheBuiltInList)
{
    BuildIn("ControlUrl", "http://built-in/\n");
    UpgradeUrlManager::Configure({"http://first/", "http://second/"});
    UpgradeUrlManager::Initialize();
    EXPECT_EQ(UpgradeUrlManager::GetControlUrl(), "http://first/");
    EXPECT_FALSE(UpgradeUrlManager::ChangeControlIndex());
    EXPECT_EQ(UpgradeUrlManager::GetControlUrl(), "http://second/");

    // An empty list takes the configured URLs away again. The index still stands at 1 from the
    // change above, so it is reset before Initialize loads the built-in text, whose list has a
    // single entry. With one entry the first change wraps at once and gives true.
    UpgradeUrlManager::Configure({});
    UpgradeUrlManager::ResetIndex();
    UpgradeUrlManager::Initialize();
    EXPECT_EQ(UpgradeUrlManager::GetControlUrl(), "http://built-in/");
    EXPECT_TRUE(UpgradeUrlManager::ChangeControlIndex());
}

TEST_F(UpgradeConfigTest, VersionDataJoinsCatalogAndBundleUrls)
{
    // Repeated keys build lists here: two roots and one catalog, as the empty -addresscat adds
    // none. Spaces around the parts of a -pack line are trimmed, so both com.x lines fall under
    // one key, while "x,y,z" has three parts instead of two and is dropped.
    const auto data = VersionAddressComparer::CreateVersionData(
        "-upgradeswitch:TRUE\n-url:http://r1\n-url:https://r2/"
        "\n-addressurl:a\n-addresspath:Android_105\n-addresscat:c.json\n"
        "-addresscat:\n-pack:com.x,pkg/a.apk\n-pack: com.x , pkg/b.apk\n-pack:x,y,z\n");
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->upgradeSwitch);
    EXPECT_EQ(data->clientVersion, "");
    EXPECT_EQ(data->platform, "Android");
    std::vector<std::string> catalogs;
    // The control index also picks the content root: 0 gives r1 and 1 gives r2. The slash that r1
    // lacks is added, and the one that r2 has is not doubled.
    const struct
    {
        int controlIndex;
        std::string catalog;
    } cases[] = {{0, "http://r1/a/Android_105/c.json"}, {1, "https://r2/a/Android_105/c.json"}};
    UpgradeUrlManager::FillControlUrl("u0\nu1\n");
    for (const auto& [controlIndex, catalog] : cases)
    {
        UpgradeUrlManager::SetControlIndex(controlIndex);
        // The same vector is passed in both rounds and holds one element after each, so the call
        // replaces its content and does not append.
        EXPECT_TRUE(data->ConcatCatalogs(catalogs));
        EXPECT_THAT(catalogs, ElementsAre(catalog));
    }
    std::string url;
    // The control index is still 1 from the loop above, hence r2. There is one address path, and
    // an index below or beyond the list falls back to it.
    for (const int index : {-1, 0, 7})
    {
        EXPECT_TRUE(data->ConcatDownloadUrl(index, url));
        EXPECT_EQ(url, "https://r2/a/Android_105/");
    }
    // With two URLs for a pack, the first in file order is handed out, though the map keeps both.
    EXPECT_TRUE(data->FindPackUrl("com.x", url));
    EXPECT_EQ(url, "pkg/a.apk");
    EXPECT_EQ(data->packMap.at("com.x").ToString(), "[pkg/a.apk][pkg/b.apk]");
    EXPECT_FALSE(data->packMap.contains("x"));

    // No data comes from an empty text, nor from one whose sole switch has the value "on". A
    // client version alone is enough for data, but the joins on it then return false, and the
    // catalog join says so on the console.
    EXPECT_FALSE(VersionAddressComparer::CreateVersionData(""));
    EXPECT_FALSE(VersionAddressComparer::CreateVersionData("-upgradeswitch:on\n"));
    const auto bare = VersionAddressComparer::CreateVersionData("-clientversion:2.5.0\n");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->ConcatCatalogs(catalogs));
    EXPECT_FALSE(bare->ConcatDownloadUrl(0, url));
    EXPECT_EQ(m_Console.Count("VersionData concat catalogs url failure, count is zero!"), 1);
}

TEST_F(UpgradeConfigTest, AVersionFileThatParsesButNamesTooLittleIsTold)
{
    // The catalog road's file in the order that a server writes it, cut after each of its lines: each cut
    // that leaves out what the start needs is told; one after the catalogs cannot be, as the game servers are
    // the file's to name or to leave to the built-in ones.
    const std::string whole = "-upgradeswitch:true\n-upgrademode:online\n-clientversion:2.4.17\n"
                              "-url:http://127.0.0.1:8000/\n-addressurl:content\n-addresspath:Android_1\n"
                              "-addresscat:catalog_online.json\n-serverip:127.0.0.1\n-serverport:9000\n";
    // Entry i is what Lack gives once line i + 2 has been added. After the client version the
    // content URL is missing, after -url the address URL, and so on. From the catalog line onwards
    // nothing is missing, which gives the three empty entries.
    const std::string lacks[] = {
        "no content url", "no address url", "no address path", "no catalog", "", "", ""};
    const std::vector<std::string> lines = Split(whole, '\n');
    // The switch and the mode go in ahead of the loop, so the first text that is checked ends with
    // the client version.
    std::string head = lines[0] + '\n' + lines[1] + '\n';
    for (std::size_t line = 2; line < lines.size() - 1; ++line)
    {
        head += lines[line] + '\n';
        const auto data = VersionAddressComparer::CreateVersionData(head);
        ASSERT_TRUE(data) << head;
        EXPECT_EQ(data->Lack(false), lacks[line - 2]) << head;
        // Other bytes after the head add no line with a key.
        std::string tail = whole.substr(head.size());
        // The change turns a line feed (0x0A) into 'P' (0x50) and a dash (0x2D) into 'w' (0x77).
        // No byte of the tail becomes a line feed or a dash, so the tail reads as one long line
        // without a key and Lack must give the same answer as for the head alone.
        for (char& byte : tail)
            byte = static_cast<char>(byte ^ 0x5A);
        const auto other = VersionAddressComparer::CreateVersionData(head + tail);
        ASSERT_TRUE(other) << head;
        EXPECT_EQ(other->Lack(false), lacks[line - 2]) << head;
    }

    // A start that installs the pack needs its URL alone.
    Device::SetApplicationIdentifier("com.x");
    const auto pack =
        VersionAddressComparer::CreateVersionData("-upgradeswitch:true\n-clientversion:2.5.0\n");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->Lack(true), "no pack url for com.x");
    // The same data judged for a content update lacks something else: the argument picks which
    // needs are checked, and the first one missing is named.
    EXPECT_EQ(pack->Lack(false), "no content url");
    const auto other = VersionAddressComparer::CreateVersionData(
        "-upgradeswitch:true\n-clientversion:2.5.0\n-pack:com.y,a.apk\n");
    EXPECT_EQ(other->Lack(true), "no pack url for com.x");
    const auto named = VersionAddressComparer::CreateVersionData(
        "-upgradeswitch:true\n-clientversion:2.5.0\n-pack:com.x,a.apk\n");
    EXPECT_EQ(named->Lack(true), "");

    // The file-list road's list: an update needs a root, a path and a file; with the switch off, none.
    const struct
    {
        std::string list;
        std::string lack;
    } lists[] = {{"-upgradeswitch:true\n-clientversion:2.4.30\n", "no resource url"},
                 {"-upgradeswitch:true\n-clientversion:2.4.30\n-resourceurl:http://r/\n", "no resource path"},
                 {"-upgradeswitch:true\n-clientversion:2.4.30\n-resourceurl:http://r/\n-resourcepath:A_1\n",
                  "no file"},
                 {"-upgradeswitch:true\n-clientversion:2.4.30\n-resourceurl:http://r/\n-resourcepath:A_1\n"
                  "-file:Json/x.json,abc,3\n",
                  ""},
                 {"-upgradeswitch:false\n-clientversion:2.4.30\n", ""}};
    for (const auto& [list, lack] : lists)
    {
        const auto data = VersionComparer::CreateVersionData(list);
        ASSERT_TRUE(data) << list;
        EXPECT_EQ(data->Lack(false), lack) << list;
    }
}

TEST_F(UpgradeConfigTest, LocalModeWritesTheServerListFromTheLoginServerText)
{
    // The line that starts with "//" is skipped even though it holds a key, and keys match in any
    // case, so the address is 10.0.0.5.
    BuildIn("LoginServer", "// -androidip:10.9.9.9\n-AndroidIP:10.0.0.5\n-androidport:9000\n");
    SystemSwitch::LocalOn();
    UpgradeConfigUtils::CacheServerInfoFile();
    EXPECT_EQ(m_Home.Read(Cache("Server.txt")), "IP1:10.0.0.5\nPort1:9000\n");
    UpgradeConfigUtils::LoadServerInfoFile();
    EXPECT_EQ(ClientConfig::GetIP(1), "10.0.0.5");
    EXPECT_EQ(ClientConfig::GetPort(1), 9000);

    // An existing list is kept.
    BuildIn("LoginServer", "-androidip:10.0.0.6\n");
    UpgradeConfigUtils::CacheServerInfoFile();
    EXPECT_EQ(m_Home.Read(Cache("Server.txt")), "IP1:10.0.0.5\nPort1:9000\n");

    // A list damaged past reading is written anew from the built-in text; a partly damaged one keeps its
    // servers.
    const struct
    {
        std::string list;
        std::string ip;
        std::string kept;
        int named;
    } damaged[] = {{std::string("\xFF\0\x7F garbage\nIP1 10.0.0.5\n", 24), "10.0.0.6", "IP1:10.0.0.6\n", 1},
                   {"IP1:10.0.0.7\nnoise\n", "10.0.0.7", "IP1:10.0.0.7\nnoise\n", 1},
                   {"IP1:10.0.0.8\n", "10.0.0.8", "IP1:10.0.0.8\n", 0}};
    for (const auto& [list, ip, kept, named] : damaged)
    {
        // The console is cleared in each round, so that the count below belongs to this list
        // alone.
        m_Console.Clear();
        m_Home.Write(Cache("Server.txt"), list);
        UpgradeConfigUtils::LoadServerInfoFile();
        EXPECT_EQ(ClientConfig::GetIP(1), ip) << list;
        EXPECT_EQ(m_Home.Read(Cache("Server.txt")), kept) << list;
        const std::string path = m_Home.Path(Cache("Server.txt"));
        // A list is reported in one of two wordings, depending on whether a server could be read
        // from it. The sum checks that there is one report whichever applies, and none for an
        // intact list.
        EXPECT_EQ(m_Console.Count(path + " ) names no server") + m_Console.Count(path + " ) is damaged"),
                  named)
            << list;
    }

    UpgradeConfigUtils::SaveClientVersionFile("2.4.30");
    UpgradeConfigUtils::LoadClientVersionFile();
    EXPECT_EQ(ClientConfig::Version(), "2.4.30");
    // The number needs a line end after it: "12" at the very end of the text gives 0, as does a
    // value that is not a number. Spaces before the number and a carriage return after it do no
    // harm.
    EXPECT_EQ(UpgradeConfigUtils::ParseResourceVersion("-resourceversion: 12\r\n"), 12);
    EXPECT_EQ(UpgradeConfigUtils::ParseResourceVersion("-resourceversion:12"), 0);
    EXPECT_EQ(UpgradeConfigUtils::ParseResourceVersion("-resourceversion:x\n"), 0);
}

} // namespace
} // namespace Orvane::Tests
