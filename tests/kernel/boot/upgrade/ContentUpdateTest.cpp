/*
 * Runs the online update from end to end against a local server: control file, version file,
 * catalogs and preload bundles, or the download of a newer application pack. A test serves the
 * files it needs, adds an updater component to the driver and runs frames; the updater removes
 * itself when its road is complete, so its reference turning false is the sign of success. An
 * updater that is still there has stopped at a panel, at the installer or in a retry. Request
 * counts and console lines show which steps were taken and how often, and both add up over a test.
 */
#include "engine/base/Text.h"
#include "engine/content/Catalogs.h"
#include "engine/device/Java.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/GameInitializer.h"
#include "kernel/boot/tool/ToolDriver.h"
#include "kernel/boot/upgrade/AddressUpgrader.h"
#include "kernel/boot/upgrade/UpgradeAddressManager.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/local/ToolDatabase.h"
#include "kernel/ui/prompts/UIAssistant.h"
#include "tests/kernel/boot/upgrade/UpgradeTest.h"
#include "tests/support/TestContent.h"
#include "tests/support/UiTest.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::HttpReply;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

/// The online road: a control file, a version file and the remote content, behind a dead first base URL.
class ContentUpdateTest : public UpgradeTest
{
protected:
    // The built-in addresses are put in place before the managers are initialised, so that they
    // are there to be read.
    void SetUp() override
    {
        UpgradeTest::SetUp();
        // The base URLs stand one to a line. Number 0 never answers, so a normal run logs one
        // failed control download and then settles on number 1.
        BuildIn("ControlUrl", std::string(mc_DeadServer) + "\n" + m_Server.Url("/"));
        BuildIn("UpgradeControlUrl", "-Android:ctl");
        // Each line names a platform and its folder. With a control file that says online, the
        // version file is asked for under up and not under mid.
        BuildIn("UpgradeUrl", "-MiddleAndroid:mid\n-Android:up");
        BuildIn("SystemParameterUrl", "-Android:param/flags.txt");
        UpgradeUrlManager::Initialize();
        AddressManager::Initialize();
        m_Server.Serve("/ctl/Android_middle2.4", {.body = "online"});
    }

    void TearDown() override
    {
        UpgradeAddressManager::SetPackLimit(m_PackLimit);
        UpgradeTest::TearDown();
    }

    void ServeVersion(const std::string& text) { m_Server.Serve("/up/Android_Version.txt", {.body = text}); }

    // The address parts are joined to the server's url, giving /a/P/c.json, which is where
    // PublishContent puts the catalog. Version 2.4.20 leads to a content update, whereas the tests
    // with 2.5.0 and a pack line lead to a new application.
    std::string VersionText(std::string_view extra = {}) const
    {
        return "-upgradeswitch:true\n-clientversion:2.4.20\n-url:" + m_Server.Url("/") +
               "\n-addressurl:a\n-addresspath:P\n-addresscat:c.json\n-serverip:10.0.0.7\n-serverport:9100\n" +
               std::string(extra);
    }

    // Until this is called nothing answers under /a/P/, and several tests use that to make the
    // catalog fail first. The url in the settings has to match the served folder, as the bundles
    // are fetched through it.
    void PublishContent()
    {
        TestContent()
            .Settings(R"({"catalog": "c.json", "url": ")" + m_Server.Url("/a/P/") +
                      R"(", "labels": {"Main": ["main"], "Preload": ["extra"]}})")
            .Add("a.txt", "main text", "main")
            .Add("b.txt", "extra text", "extra")
            .Publish(m_Served.Path());
        m_Server.ServeFolder("/a/P/", m_Served.Path());
    }

    // Each call adds a new updater with a road of its own. The returned reference does not keep it
    // alive, so it turns false once the component is gone.
    Ref<AddressUpgrader> Start() { return m_Driver->AddComponent<AddressUpgrader>(); }

    // Counts requests since the test began, repeated ones included, so an unchanged number after a
    // second start means that no bundle was fetched again.
    int BundleRequests() const
    {
        const auto targets = m_Server.Targets();
        return static_cast<int>(std::ranges::count_if(
            targets, [](const std::string& target) { return target.ends_with(".bundle"); }));
    }

    TemporaryFolder m_Served;

    /// The pack limit as the program set it, which a case that sets its own gives back.
    const std::int64_t m_PackLimit = UpgradeAddressManager::PackLimit();
};

TEST_F(ContentUpdateTest, OnlineUpdateSkipsADeadServerAndBringsTheRemoteContent)
{
    ServeVersion(VersionText());
    m_Server.Serve("/param/flags.txt", {.body = "01\n"});
    PublishContent();
    const Ref<AddressUpgrader> upgrader = Start();
    ASSERT_TRUE(Run([&] { return !upgrader; }));

    EXPECT_EQ(UpgradeUrlManager::GetControlIndex(), 1);
    EXPECT_THAT(m_Home.Read(Cache("SystemSwitch.txt")), HasSubstr("UpgradeMode:online"));
    EXPECT_EQ(SystemSwitch::GetUpgradeMode(), UpgradeMode::Online);
    const auto targets = m_Server.Targets();
    // An assertion and not a mere expectation, since the lines below index into the list.
    ASSERT_GE(targets.size(), 3u);
    EXPECT_EQ(targets[0], "/ctl/Android_middle2.4");
    EXPECT_EQ(targets[1], "/up/Android_Version.txt");
    EXPECT_THAT(targets, Contains("/a/P/c.json"));
    EXPECT_THAT(targets, Contains("/param/flags.txt"));
    // The parameter file is read by position: in the text 01 the character at 0 switches parameter
    // 0 off and the one at 1 switches parameter 1 on.
    EXPECT_FALSE(SystemParameter::GetParameter(0));
    EXPECT_TRUE(SystemParameter::GetParameter(1));
    // Only the preload label is fetched before the game starts; the main catalog has not changed.
    EXPECT_EQ(BundleRequests(), 1);
    EXPECT_EQ(Requests("/a/P/extra.bundle"), 1);
    EXPECT_EQ(UpgradeAddressManager::Catalogs(), std::vector<std::string>({m_Server.Url("/a/P/c.json")}));
    EXPECT_EQ(ClientConfig::Version(), "2.4.20");
    EXPECT_EQ(ClientConfig::GetIP(1), "10.0.0.7");
    EXPECT_EQ(ClientConfig::GetPort(1), 9100);
    EXPECT_EQ(m_Console.Count("Address upgrade switch: True"), 1);
    // The one failure is that of the dead first base URL.
    EXPECT_EQ(m_Console.Count("UpgradeAddressManager download control file failure: "), 1);

    // The next start finds every bundle in the cache.
    const int catalogRequests = Requests("/a/P/c.json");
    // Drops the catalogs held in memory but leaves the bundles on the disk. The second start
    // therefore has to ask for the catalog again, while the bundle count must stay at 1.
    Catalogs::Clear();
    const Ref<AddressUpgrader> second = Start();
    ASSERT_TRUE(Run([&] { return !second; }));
    EXPECT_GT(Requests("/a/P/c.json"), catalogRequests);
    EXPECT_EQ(BundleRequests(), 1);
}

TEST_F(ContentUpdateTest, AFailedStepIsRetriedFromThePanel)
{
    // The panel's template is copied from the sample content before the update starts, because the
    // failing step will ask for it.
    m_Content.Write(
        "resources/UI/UILocalMessagePanel.prefab",
        FileUtils::LoadFileText(std::string(SAMPLE_CONTENT) + "/resources/UI/UILocalMessagePanel.prefab"));
    UIAssistant::Initialize();
    // The simulated click at the end needs an event system to deliver it and a window for the
    // panel to lie in.
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    const Window window("Test", 540, 960);
    // The version file is served but the content is not yet, so the road gets as far as loading
    // the catalog and fails there.
    ServeVersion(VersionText());
    const Ref<AddressUpgrader> upgrader = Start();
    ASSERT_TRUE(Run([&] { return static_cast<bool>(SceneObject::Find("UILocalMessagePanel")); }));
    EXPECT_EQ(m_Console.Count("AddressUpgrader show retry: Init"), 1);
    EXPECT_EQ(m_Console.Count("Addresses load catalog failed: "), 1);

    PublishContent();
    StepFrames();
    // The content has been published by now, so the step that the button repeats can succeed and
    // the updater ends.
    User::Click(SceneObject::Find("Confirm"));
    ASSERT_TRUE(Run([&] { return !upgrader; }));
    EXPECT_EQ(Requests("/a/P/extra.bundle"), 1);
    EXPECT_FALSE(SceneObject::Find("UILocalMessagePanel"));
}

TEST_F(ContentUpdateTest, TheToolBuildsUpdateRunsTheSameStepsAgainstItsArchiveAndHandsOverToItsPreparer)
{
    m_Content.Write(
        "resources/UI/UILocalMessagePanel.prefab",
        FileUtils::LoadFileText(std::string(SAMPLE_CONTENT) + "/resources/UI/UILocalMessagePanel.prefab"));
    UIAssistant::Initialize();
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    const Window window("Test", 540, 960);
    // In the tool build the archive in the database supplies the content address and the catalog,
    // which the other tests get from the version file.
    ToolDatabase& archive = CoreDatabase::Get<ToolDatabase>();
    archive.SetResURL(m_Server.Url("/a/P/"));
    archive.GetCatalogs() = {m_Server.Url("/a/P/c.json")};
    const Ref<ToolUpgrader> upgrader = m_Driver->AddComponent<ToolUpgrader>();
    ASSERT_TRUE(Run([&] { return static_cast<bool>(SceneObject::Find("UILocalMessagePanel")); }));
    EXPECT_EQ(m_Console.Count("ToolUpgrader show retry: Init"), 1);
    // The address system asks for the archive's catalog at the archive's address.
    EXPECT_EQ(Requests("/a/P/c.json"), 1);

    PublishContent();
    StepFrames();
    User::Click(SceneObject::Find("Confirm"));
    ASSERT_TRUE(Run([&] { return !upgrader; }));
    // The tool's road ends by handing over to ToolPreparer, and the game's own initialiser must
    // not be started beside it.
    EXPECT_TRUE(m_Driver->GetComponent<ToolPreparer>());
    EXPECT_FALSE(m_Driver->GetComponent<GameInitializer>());
    EXPECT_EQ(Requests("/a/P/extra.bundle"), 1);
    EXPECT_EQ(m_Console.Count("ToolUpgrader show retry: "), 1);
    // The tool build asks no update server for a control or version file.
    EXPECT_EQ(Requests("/ctl/Android_middle2.4"), 0);
}

TEST_F(ContentUpdateTest, OnTheFirstRunThePreloadWaitsForTheAssetPanel)
{
    m_Content.Write("resources/UI/UIAssetPanel.prefab",
                    R"({"name": "UIAssetPanel", "components": [{"$type": "UIAssetPanel", "time": 2}]})");
    // The asset panel belongs to the first run, so the test makes sure that this condition holds
    // before it relies on it.
    ASSERT_TRUE(SystemSwitch::FirstGame());
    ServeVersion(VersionText());
    PublishContent();
    const Ref<AddressUpgrader> upgrader = Start();
    ASSERT_TRUE(Run([&] { return static_cast<bool>(SceneObject::Find("UIAssetPanel")); }));
    // The panel is showing at this moment, so a bundle request here would mean that the preload
    // had not waited for it.
    EXPECT_EQ(BundleRequests(), 0);
    ASSERT_TRUE(Run([&] { return !upgrader; }));
    EXPECT_FALSE(SceneObject::Find("UIAssetPanel"));
    EXPECT_EQ(Requests("/a/P/extra.bundle"), 1);

    // Without its template the panel is skipped.
    std::filesystem::remove(m_Content.Path("resources/UI/UIAssetPanel.prefab"));
    EXPECT_FALSE(UpgradeUtils::CreatePanelUI());
    EXPECT_EQ(m_Console.Count("UpgradeUtils load resources ui( UI/UIAssetPanel ) failure!"), 1);
}

TEST_F(ContentUpdateTest, WithUpgradingOffAnOlderApplicationOnlyLoadsTheCatalogs)
{
    // The version is newer than the application's, but the switch is off and there is no pack
    // line, so neither a pack nor a content check may follow.
    ServeVersion("-upgradeswitch:false\n-clientversion:2.5.0\n-url:" + m_Server.Url("/") +
                 "\n-addressurl:a\n-addresspath:P\n-addresscat:c.json\n");
    PublishContent();
    const Ref<AddressUpgrader> upgrader = Start();
    ASSERT_TRUE(Run([&] { return !upgrader; }));
    // The one request comes from initialising the addresses. A check for changes would ask for
    // more than the catalog and would log the words looked for below.
    EXPECT_EQ(Requests("/a/P/c.json"), 1);
    EXPECT_EQ(BundleRequests(), 0);
    EXPECT_EQ(m_Console.Count("Address upgrade switch: False"), 1);
    EXPECT_EQ(m_Console.Count("Addresses initialize end."), 1);
    EXPECT_EQ(m_Console.Count("check catalog"), 0);
    EXPECT_EQ(ClientConfig::Version(), "2.5.0");
}

TEST_F(ContentUpdateTest, WhenEveryBaseUrlFailsTheIndexComesBackToTheFirst)
{
    // Both addresses are dead, so the index goes from 0 to 1 and then back to 0, where a later
    // attempt can begin from the first again.
    UpgradeUrlManager::FillControlUrl(std::string(mc_DeadServer) + "\nhttp://127.0.0.1:2/\n");
    Start();
    ASSERT_TRUE(
        Run([&] { return m_Console.Count("UpgradeAddressManager download control file failure: ") == 2; }));
    // Two failures are expected for two addresses; the further frames would expose a loop that
    // started over by itself.
    RunFrames(100, 0.1);
    EXPECT_EQ(m_Console.Count("UpgradeAddressManager download control file failure: "), 2);
    EXPECT_EQ(UpgradeUrlManager::GetControlIndex(), 0);
    EXPECT_EQ(m_Server.Targets().size(), 0u);
}

TEST_F(ContentUpdateTest, NewerApplicationPackIsSavedAndHandedToTheInstaller)
{
    Device::SetPlatform(Platform::Android);
    const auto java = std::make_shared<JavaStandIn>();
    JavaSide::SetCurrent(java);
    ApplicationPackManager::Initialize(m_Driver);
    SystemSwitch::AutoPackOn();
    SystemSwitch::SaveSwitch();
    // Makes sure that the switch file exists at this point, or its absence after the download
    // would prove nothing.
    ASSERT_TRUE(m_Home.Has(Cache("SystemSwitch.txt")));
    // Two packs are listed, and the one to choose is the one that carries this application's
    // identifier. There is no url line, so pkg/a.apk is fetched from the base URL that answered.
    ServeVersion("-upgradeswitch:true\n-clientversion:2.5.0\n-pack:" + Device::ApplicationIdentifier() +
                 ",pkg/a.apk\n-pack:other.app,pkg/b.apk\n");
    m_Server.Serve("/pkg/a.apk", {.body = "package bytes"});
    const Ref<AddressUpgrader> upgrader = Start();
    ASSERT_TRUE(Run([&] {
        return std::ranges::any_of(
            java->Calls(), [](const JavaCall& call) { return call.method == "InstallApplicationPack"; });
    }));
    // Gives the road frames in which it could wrongly carry on. After the installer call it has to
    // stop where it is, with the updater still present and no catalog requested.
    RunFrames(10);

    const std::string pack = SystemConfig::CacheFolder() + "Pack/Android_Pack_2.5.0.apk";
    EXPECT_EQ(m_Home.Read(Cache("Pack/Android_Pack_2.5.0.apk")), "package bytes");
    EXPECT_FALSE(m_Home.Has(Cache("SystemSwitch.txt")));
    const auto install = std::ranges::find_if(
        java->Calls(), [](const JavaCall& call) { return call.method == "InstallApplicationPack"; });
    EXPECT_EQ(install->arguments, JavaArguments({pack}));
    EXPECT_TRUE(upgrader);
    EXPECT_FALSE(m_Driver->GetComponent<GameInitializer>());
    EXPECT_EQ(Requests("/a/P/c.json"), 0);
    EXPECT_EQ(m_Console.Count("Addresses initialize begin."), 0);
}

TEST_F(ContentUpdateTest, PackFileNamesThatLeaveThePackFolderAreRefused)
{
    SystemSwitch::AutoPackOn();
    // The version becomes part of the file name, so this one would lead through ../ out of the
    // pack folder. The name has to be refused before a file or folder is made.
    ServeVersion("-upgradeswitch:true\n-clientversion:2.5.0/../../../x\n-pack:" +
                 Device::ApplicationIdentifier() + ",pkg/a.apk\n");
    m_Server.Serve("/pkg/a.apk", {.body = "package bytes"});
    Start();
    // A refused name counts as a failed download, so the usual retry is announced. The run stops
    // at the first one, which is why one refusal is expected below.
    ASSERT_TRUE(
        Run([&] { return m_Console.Count("UpgradeAddressManager redownload file count( 1 )") == 1; }));
    EXPECT_EQ(m_Console.Count("UpgradeConfigUtils refuses the pack file name"), 1);
    EXPECT_FALSE(m_Home.Has(Cache("Pack")));
    EXPECT_FALSE(m_Home.Has("x"));
    EXPECT_FALSE(m_Home.Has("Android_Pack_2.5.0"));

    // Either part of the name can carry a separator, a backslash included. The last pair is the
    // plain one and the single case that may be written.
    const struct
    {
        std::string version;
        std::string extension;
    } cases[] = {{"3.0/..", ".apk"}, {"3.0", ".apk\\..\\x"}, {"3.0", "/x"}, {"3.0", ".apk"}};
    std::string saved;
    for (const auto& [version, extension] : cases)
    {
        const bool written =
            UpgradeConfigUtils::SavePackFile(Engine::AsBytes(std::string_view("bytes")), version, extension,
                                             [&](const std::string& path) { saved = path; });
        EXPECT_EQ(written, extension == ".apk" && version == "3.0") << version << extension;
    }
    EXPECT_EQ(saved, SystemConfig::CacheFolder() + "Pack/Android_Pack_3.0.apk");
    // Empty data is refused with a message of its own and without calling back. The callback would
    // clear the saved path, so the path still being there shows that it did not run.
    EXPECT_FALSE(
        UpgradeConfigUtils::SavePackFile({}, "3.1", ".apk", [&](const std::string&) { saved.clear(); }));
    EXPECT_EQ(m_Console.Count("UpgradeConfigUtils save pack file data is null!"), 1);
    EXPECT_FALSE(saved.empty());
}

TEST_F(ContentUpdateTest, APackThatCannotBeSavedIsTriedFourTimesThenGivesThePanel)
{
    SystemSwitch::AutoPackOn();
    ServeVersion("-upgradeswitch:true\n-clientversion:2.5.0/..\n-pack:" + Device::ApplicationIdentifier() +
                 ",pkg/a.apk\n");
    m_Server.Serve("/pkg/a.apk", {.body = "package bytes"});
    Start();
    // The condition returns the count itself, which ends the run as soon as it is no longer zero.
    ASSERT_TRUE(Run(
        [&] { return m_Console.Count("UpgradeAddressManager failed to download file limit( 3 )"); }, 0.25));
    RunFrames(20, 0.25);
    // A name that cannot be saved is refused before anything is fetched.
    EXPECT_EQ(Requests("/pkg/a.apk"), 0);
    // One first attempt and three repeats make four refusals.
    EXPECT_EQ(m_Console.Count("UpgradeConfigUtils refuses the pack file name"), 4);
    EXPECT_EQ(m_Console.Count("-----Game Not Reachable Network!-----"), 1);
    // The counter goes back to 0 after giving up, so a later start has its full number of tries
    // again.
    EXPECT_EQ(UpgradeAddressManager::RedownloadCount(), 0);
}

TEST_F(ContentUpdateTest, AnEndlessFileEndsAtItsLimitAndTakesTheRetries)
{
    // The server repeats the 64 KiB block without end, so the download can finish only by reaching
    // the limit on what is held in memory. Each of the four tries runs into that limit.
    m_Server.Serve("/up/Android_Version.txt",
                   {.endless = true, .body = std::string(std::size_t{64} * 1024, 'v')});
    Start();
    ASSERT_TRUE(Run(
        [&] { return m_Console.Count("UpgradeAddressManager failed to download file limit( 3 )"); }, 0.25));
    EXPECT_EQ(Requests("/up/Android_Version.txt"), 4);
    EXPECT_EQ(m_Console.Count("UpgradeAddressManager download version file failure: "), 4);
    EXPECT_EQ(m_Console.Count("is longer than the " + std::to_string(Engine::Http::BodyLimit()) +
                              " bytes that may be held in memory"),
              4);
}

TEST_F(ContentUpdateTest, APackLongerThanItsLimitEndsTheTriesAtOnceAndLeavesNoFile)
{
    // The pack has a limit of its own, and is written to the disk as it comes.
    UpgradeAddressManager::SetPackLimit(1000);
    SystemSwitch::AutoPackOn();
    ServeVersion("-upgradeswitch:true\n-clientversion:2.5.0\n-pack:" + Device::ApplicationIdentifier() +
                 ",pkg/a.apk\n");
    // The first reply is one byte over the limit of 1000, and the second never ends, so a check
    // that relied on a complete reply would not get past it.
    const HttpReply replies[] = {{.body = std::string(1001, 'p')},
                                 {.endless = true, .body = std::string(std::size_t{64} * 1024, 'p')}};
    for (const HttpReply& reply : replies)
    {
        m_Console.Clear();
        m_Server.Serve("/pkg/a.apk", reply);
        // The server's requests add up over both replies, so the number from before is subtracted.
        const int before = Requests("/pkg/a.apk");
        Start();
        ASSERT_TRUE(
            Run([&] { return m_Console.Count("UpgradeAddressManager failed to download file limit( 3 )"); },
                0.25));
        RunFrames(20, 0.25);
        // An overlong pack is asked for once, not four times like a version file, because fetching
        // it again would give the same length. The message about the limit of tries and the panel
        // still follow.
        EXPECT_EQ(Requests("/pkg/a.apk") - before, 1) << reply.endless;
        EXPECT_EQ(m_Console.Count("UpgradeAddressManager download pack file failure: "), 1);
        EXPECT_EQ(m_Console.Count("is longer than the 1000 bytes"), 1);
        EXPECT_EQ(m_Console.Count("-----Game Not Reachable Network!-----"), 1);
        // The part that had already been written to the disk must be removed as well; the folder
        // itself may stay.
        EXPECT_TRUE(std::filesystem::is_empty(m_Home.Path(Cache("Pack")))) << reply.endless;
    }
}

TEST_F(ContentUpdateTest, ServerAddressesThatAreNotHttpAreRefused)
{
    // The folder holds what a hostile version file would have the client take from the disk.
    TestContent()
        .Settings(R"({"catalog": "c.json", "url": "", "labels": {"Main": ["main"]}})")
        .Add("a.txt", "local text", "main")
        .Publish(m_Served.Path("a/P"));
    const std::string folder = m_Served.Path() + "/";
    // Gives the folder's content three ways in: a bare slash, a plain path and a file address. The
    // folder holds a complete catalog, so accepting either of the last two would make a.txt
    // available.
    ServeVersion("-upgradeswitch:true\n-clientversion:2.4.20\n-url:/\n-url:" + folder + "\n-url:file://" +
                 folder + "\n-addressurl:a\n-addresspath:P\n-addresscat:c.json\n");
    Start();
    // With every root refused the file names no content url, and is fetched again as an unusable one.
    ASSERT_TRUE(Run([&] {
        return m_Console.Count(
            "UpgradeAddressManager download version file is unusable: it names no content url");
    }));

    // One refusal for each of the three url lines, counted while the file has been judged unusable
    // for the first time.
    EXPECT_EQ(m_Console.Count("VersionAddressComparer refuses the url that is not http or https: "), 3);
    EXPECT_EQ(
        m_Console.Count("VersionAddressComparer refuses the url that is not http or https: file://" + folder),
        1);
    EXPECT_THAT(UpgradeAddressManager::Catalogs(), testing::Each(testing::Not(testing::HasSubstr(folder))));
    EXPECT_EQ(m_Console.Count("load catalog: "), 0);
    // The final proof that nothing was read from the folder: the asset in its catalog cannot be
    // located.
    EXPECT_TRUE(Engine::Catalogs::Locate("a.txt").empty());
}

TEST_F(ContentUpdateTest, EmptyOrUnusableVersionFilesAreRetriedThreeTimesThenGiveUp)
{
    // The three bodies fail at different points: nothing at all, a switch that is neither true nor
    // false, and a version that is not a number.
    const struct
    {
        std::string body;
        std::string failure;
    } cases[] = {{"", "UpgradeAddressManager download version file is empty!"},
                 {"-upgradeswitch:maybe\n", "UpgradeAddressManager download version file is unusable!"},
                 {"-upgradeswitch:true\n-clientversion:two.4\n",
                  "UpgradeAddressManager download version file is unusable!"}};
    for (const auto& [body, failure] : cases)
    {
        m_Console.Clear();
        const int before = Requests("/up/Android_Version.txt");
        ServeVersion(body);
        const Ref<AddressUpgrader> upgrader = Start();
        ASSERT_TRUE(
            Run([&] { return m_Console.Count("UpgradeAddressManager failed to download file limit( 3 )"); },
                0.25));
        // One request and three repeats. The repeats are numbered 1 to 3 in the log, and the
        // comparison of versions must not be reached in any of them.
        EXPECT_EQ(Requests("/up/Android_Version.txt") - before, 4) << body;
        EXPECT_EQ(m_Console.Count(failure), 4) << body;
        for (const char* count : {"count( 1 )", "count( 2 )", "count( 3 )"})
            EXPECT_EQ(m_Console.Count(std::string("UpgradeAddressManager redownload file ") + count), 1);
        EXPECT_EQ(m_Console.Count("UpgradeAddressManager compare server version..."), 0);
        // The updater has given up but is still on the driver, so it is removed before the next
        // case adds its own.
        DestroyNow(upgrader);
    }
}

/// What the server does wrong with one download of the road.
enum class Fault
{
    Closed, ///< Closes the connection before the first byte, as a server that has gone does.
    Error,  ///< Answers 500.
    CutOff, ///< Announces the whole file and stops in the middle of it.
    Held,   ///< Answers only once the test lets it, however long that takes.
};

/// What the road does while the fault lasts.
enum class Outcome
{
    Completes,  ///< Goes on without the file.
    QuitPanel,  ///< Offers only to quit, as no base URL is left.
    Redownload, ///< Asks again after a while, so the road completes once the server is back.
    RetryPanel, ///< Shows the retry panel, whose button completes the road once the server is back.
};

/// Holds a reply until the test opens the gate; a gate that opens by its own time out shows that the test
/// could not run a frame while the request was open.
struct Gate
{
    // The flag is set under the lock before the waiters are woken, so a thread that is just about
    // to wait cannot miss it. The gate never closes again, and a later Wait returns at once.
    void Open()
    {
        const std::scoped_lock hold(lock);
        opened = true;
        changed.notify_all();
    }

    /// Waits on a server thread; false when the gate was not opened in time.
    bool Wait()
    {
        // Waiting on the flag and not on the bare signal covers an early Open and a wake-up
        // without cause. The limit of 10 s keeps a server thread from being held for good if the
        // test fails.
        std::unique_lock hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(10), [&] { return opened; });
    }

    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
    // Atomic because a server thread sets it and the test reads it without taking the lock.
    std::atomic<bool> timedOut = false;
};

TEST_F(ContentUpdateTest, ServerFaultsOnEachDownloadGiveTheRetriesAndPanelsAndNeverAHang)
{
    m_Content.Write(
        "resources/UI/UILocalMessagePanel.prefab",
        FileUtils::LoadFileText(std::string(SAMPLE_CONTENT) + "/resources/UI/UILocalMessagePanel.prefab"));
    UIAssistant::Initialize();
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    const Window window("Test", 540, 960);
    PublishContent();
    const std::string control = "online";
    const std::string version = VersionText();
    const std::string parameters = "01\n";

    const struct
    {
        std::string path;
        std::string body;
        // Applies to the first three faults. A held reply is correct in the end, so it must
        // complete the road for any of the downloads.
        Outcome outcome;
    } downloads[] = {{"/ctl/Android_middle2.4", control, Outcome::QuitPanel},
                     {"/up/Android_Version.txt", version, Outcome::Redownload},
                     {"/param/flags.txt", parameters, Outcome::Completes},
                     {"/a/P/c.json", m_Served.Read("c.json"), Outcome::RetryPanel},
                     {"/a/P/extra.bundle", m_Served.Read("extra.bundle"), Outcome::RetryPanel}};
    ServeVersion(version);
    m_Server.Serve("/param/flags.txt", {.body = parameters});
    // The lines that begin and end a download of the parameter file, whatever its outcome.
    const std::string parameterStart = "UpgradeParameterManager start the download parameter file: ";
    const std::string parameterDone = "UpgradeParameterManager download parameter file ";
    for (const auto& [path, body, outcome] : downloads)
    {
        for (const Fault fault : {Fault::Closed, Fault::Error, Fault::CutOff, Fault::Held})
        {
            // The number is the enumerator's place, so fault 2 in a failure message is CutOff.
            const std::string which = path + " fault " + std::to_string(static_cast<int>(fault));
            m_Console.Clear();
            Catalogs::Clear();
            // With the cache gone, the catalog and the preload bundle have to be fetched again, or
            // a case could complete from what the previous one had downloaded.
            std::filesystem::remove_all(m_Home.Path("Cache"));
            SystemConfig::Initialize();
            UpgradeUrlManager::FillControlUrl(std::string(mc_DeadServer) + "\n" + m_Server.Url("/"));
            // Puts the right reply back for this download. Path and body are copied into the
            // action. Content under /a/P/ is restored by serving its whole folder, the other files
            // one by one.
            const auto repair = [&, path = path, body = body] {
                if (path.starts_with("/a/P/"))
                    m_Server.ServeFolder("/a/P/", m_Served.Path());
                else
                    m_Server.Serve(path, {.body = body});
            };
            repair();
            // Shared with the server's handler, which may still be waiting on it when this pass of
            // the loop has ended.
            const auto gate = std::make_shared<Gate>();
            const int before = Requests(path);
            switch (fault)
            {
            case Fault::Closed:
                m_Server.Serve(path, {.body = body, .cutAfter = 0});
                break;
            case Fault::Error:
                m_Server.Serve(path, {.status = 500, .body = "broken"});
                break;
            case Fault::CutOff:
                // Stops in the middle: of the 6 bytes of online 3 are sent, and of the 3 bytes of
                // the parameter file 1.
                m_Server.Serve(path, {.body = body, .cutAfter = body.size() / 2});
                break;
            case Fault::Held:
                // The handler runs on a server thread and holds copies of the gate and the body,
                // so it does not depend on the variables of the loop.
                m_Server.Route(path, [gate, body = body](const Sample::ServedRequest&) {
                    if (!gate->Wait())
                        gate->timedOut = true;
                    return HttpReply{.body = body};
                });
                break;
            }

            const Ref<AddressUpgrader> upgrader = Start();
            if (fault == Fault::Held)
            {
                // The frames below prove something only while the request is open, so the test
                // first waits until it has reached the server.
                ASSERT_TRUE(Run([&] { return Requests(path) > before; })) << which;
                RunFrames(20);
                // Reached only if frames could run while the reply was held. An update that
                // blocked on the request would leave the gate to time out after 10 s, which the
                // check of timedOut reports.
                gate->Open();
                ASSERT_TRUE(Run([&] { return !upgrader; }, 0.25)) << which;
                EXPECT_FALSE(gate->timedOut) << which;
            }
            else
            {
                switch (outcome)
                {
                case Outcome::Completes:
                    ASSERT_TRUE(Run([&] { return !upgrader; })) << which;
                    // The parameter file never holds the road up, so its failure may come after the road's
                    // end; it comes once.
                    ASSERT_TRUE(Run([&] { return m_Console.Count(parameterDone) > 0; })) << which;
                    RunFrames(5);
                    EXPECT_EQ(m_Console.Count(parameterDone), 1) << which;
                    break;
                case Outcome::QuitPanel:
                    ASSERT_TRUE(Run([&] { return m_Console.Count("-----Game Not Reachable Network!-----"); }))
                        << which;
                    // Further frames show that the road stays at the panel and does not report the
                    // lost network a second time.
                    RunFrames(20);
                    EXPECT_TRUE(SceneObject::Find("UILocalMessagePanel")) << which;
                    EXPECT_TRUE(upgrader) << which;
                    EXPECT_EQ(m_Console.Count("-----Game Not Reachable Network!-----"), 1) << which;
                    break;
                case Outcome::Redownload:
                    ASSERT_TRUE(Run([&] {
                        return m_Console.Count("UpgradeAddressManager redownload file count( 1 )");
                    })) << which;
                    // The server is put right after the first repeat has been announced and before
                    // the tries are used up, so a later try succeeds without any click.
                    repair();
                    ASSERT_TRUE(Run([&] { return !upgrader; }, 0.25)) << which;
                    break;
                case Outcome::RetryPanel:
                    ASSERT_TRUE(Run([&] {
                        return static_cast<bool>(SceneObject::Find("UILocalMessagePanel"));
                    })) << which;
                    // The updater has to stay and wait for the button, however many frames pass.
                    RunFrames(20);
                    EXPECT_TRUE(upgrader) << which;
                    // The repair comes before the click, or the repeated step would meet the same
                    // fault and show the panel again.
                    repair();
                    User::Click(SceneObject::Find("Confirm"));
                    ASSERT_TRUE(Run([&] { return !upgrader; })) << which;
                    break;
                }
            }
            if (outcome != Outcome::QuitPanel)
            {
                // A retry begins with the version file again, and so initialises the addresses once more
                // where the first initialisation had ended.
                const bool retriedAfterTheStart = path == "/a/P/extra.bundle" && fault != Fault::Held;
                EXPECT_EQ(m_Console.Count("Addresses initialize end."), retriedAfterTheStart ? 2 : 1)
                    << which;
                EXPECT_GE(Requests("/a/P/extra.bundle"), 1) << which;
                EXPECT_EQ(m_Console.Count("-----Game Not Reachable Network!-----"), 0) << which;
            }
            // A parameter download that is still under way would answer into the next case.
            EXPECT_TRUE(Run([&] {
                return m_Console.Count(parameterDone) >= m_Console.Count(parameterStart);
            })) << which;
            // The quit panel leaves both the updater and the panel behind, while a completed road
            // leaves the game's initialiser on the driver. All of them are removed so that the
            // next case starts from a bare driver.
            if (upgrader)
                DestroyNow(upgrader);
            if (const Ref<SceneObject> panel = SceneObject::Find("UILocalMessagePanel"))
                DestroyNow(panel);
            if (const Ref<GameInitializer> game = m_Driver->GetComponent<GameInitializer>())
                DestroyNow(game);
            // The fault would otherwise outlast its own download: a control file still broken
            // would stop the cases of the version file before they began.
            repair();
        }
    }
}

TEST_F(ContentUpdateTest, CallbacksOfAGoneUpdaterDoNothing)
{
    // The delay leaves time to destroy the updater between the arrival of its request and the
    // reply.
    m_Server.Serve("/up/Android_Version.txt",
                   {.body = VersionText(), .delay = std::chrono::milliseconds(300)});
    const Ref<AddressUpgrader> upgrader = Start();
    ASSERT_TRUE(Run([&] { return Requests("/up/Android_Version.txt") == 1; }));
    DestroyNow(upgrader);
    // Gives the late reply frames in which to arrive. Its callback must notice that the updater
    // has gone and must not go on to compare versions.
    RunFrames(40);
    EXPECT_EQ(m_Console.Count("UpgradeAddressManager compare server version..."), 0);
    EXPECT_EQ(m_Console.Errors().size(), 1u);
}

} // namespace
} // namespace Orvane::Tests
