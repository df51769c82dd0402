/*
 * Exercises the steps of a content update one at a time, and the reading and writing of bundle
 * manifests. The fixture publishes small bundles into a temporary folder that the test server can
 * hand out, starts a routine on a component of the driver, and runs frames until a callback has
 * left its mark. Callbacks append to m_Outcomes or to a local list, and those lists together with
 * counts of console lines are the evidence. Console lines add up within a test, so a later count
 * includes earlier runs unless the console was cleared in between.
 */
#include "engine/base/Clock.h"
#include "engine/base/Text.h"
#include "engine/content/BundleCache.h"
#include "engine/content/Catalogs.h"
#include "engine/content/Downloads.h"
#include "engine/device/Preferences.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/upgrade/AddressUpgrader.h"
#include "kernel/boot/upgrade/ManifestUtils.h"
#include "kernel/boot/upgrade/UpgradeAddressManager.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/ui/download/UIAssetPanel.h"
#include "tests/kernel/boot/upgrade/UpgradeTest.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

// Writes each UTF-16 unit low byte first, so U+4E2D becomes the bytes 2D 4E. No byte order mark is
// added; a caller that wants one starts its text with U+FEFF, which comes out as FF FE.
std::string LittleEndianUtf16(std::string_view text)
{
    std::string bytes;
    for (const char16_t unit : ToUtf16(text))
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

/// Routines of the content steps, started on a component of the driver's object.
class CatalogStepsTest : public UpgradeTest
{
protected:
    // The component is fetched after the base class has set itself up, as m_Driver comes from
    // there. It serves merely as the host that Begin starts routines on.
    void SetUp() override
    {
        UpgradeTest::SetUp();
        AddressManager::Initialize();
        m_Runner = m_Driver->GetComponent<HttpDownloader>();
    }

    // The parameter changes a.txt alone, so publishing again with another text alters the main
    // bundle and the catalog while b.txt keeps its content. The folder stays the same, so a server
    // already handing it out needs no second ServeFolder call.
    void Publish(const std::string& text)
    {
        TestContent()
            .Settings(R"({"catalog": "c.json", "url": ")" + m_Server.Url("/") +
                      R"(", "labels": {"Main": ["main"], "Preload": ["extra"]}})")
            .Add("a.txt", text, "main")
            .Add("b.txt", "extra", "extra")
            .Publish(m_Served.Path());
    }

    void Begin(Routine routine) { m_Runner->StartRoutine(std::move(routine)); }

    // The action keeps its own copy of the text but points at the fixture, so it must not run
    // after the test has ended.
    Action<> Note(const std::string& what)
    {
        return [this, what] { m_Outcomes.push_back(what); };
    }

    Ref<Component> m_Runner;
    TemporaryFolder m_Served;
    std::vector<std::string> m_Outcomes;
};

TEST_F(CatalogStepsTest, ChangedCatalogsAreUpdatedAndFailedChecksRetried)
{
    Publish("one");
    m_Server.ServeFolder("/", m_Served.Path());
    UpgradeAddressManager::FillCatalogs({m_Server.Url("/c.json")});
    // Both possible endings are noted, so the exact list checked below also proves that the retry
    // action was not called.
    Begin(UpgradeUtils::InitAddress(Note("retry"), Note("initialized")));
    ASSERT_TRUE(Run([&] { return !m_Outcomes.empty(); }));
    EXPECT_THAT(m_Outcomes, ElementsAre("initialized"));

    Publish("two");
    Begin(UpgradeUtils::CheckCatalog(false, Note("retry"), Note("checked")));
    // m_Outcomes is not cleared between the three phases, so its size tells which phase has ended:
    // one after the start, two after this check, three after the failing one.
    ASSERT_TRUE(Run([&] { return m_Outcomes.size() == 2; }));
    EXPECT_EQ(m_Outcomes.back(), "checked");
    EXPECT_EQ(m_Console.Count("Update catalogs count: 1"), 1);
    EXPECT_EQ(m_Console.Count("Addresses foreground download label( Main ) end: success"), 1);
    // A size of 0 means that nothing under the label is left to fetch: the check has downloaded
    // the changed bundle as well as the new catalog.
    EXPECT_EQ(Downloads::GetSize({"Main"}).WaitForCompletion(), 0);

    // Three failed checks, 3 s apart, and one more wait before the retry action.
    m_Server.Serve("/c.json", {.status = 500});
    const double start = Clock::Seconds();
    Begin(UpgradeUtils::CheckCatalog(false, Note("retry"), Note("checked")));
    ASSERT_TRUE(Run([&] { return m_Outcomes.size() == 3; }, 0.25));
    EXPECT_EQ(m_Outcomes.back(), "retry");
    EXPECT_EQ(m_Console.Count("Addresses check updates failed: "), 3);
    // Two gaps of 3 s between the three checks and the last wait of 3 s give 9 s. The test is for
    // at least that much, because the retry action is noticed on the frame after the wait.
    EXPECT_GE(Clock::Seconds() - start, 9.0);
    EXPECT_EQ(m_Console.Count("Addresses check catalog( False ) end: failure"), 1);
}

TEST_F(CatalogStepsTest, LabelsSpeedTextsAndCacheKeys)
{
    UpgradeUtils::SetAssetLabels(std::vector<std::string>{"a", "b"});
    EXPECT_EQ(m_Console.Count("Set asset upgrade labels: a,b"), 1);
    // An empty list is ignored rather than taken as a choice of no labels, so the earlier a and b
    // must still stand.
    UpgradeUtils::SetAssetLabels({});
    EXPECT_THAT(UpgradeUtils::AssetLabels(), ElementsAre("a", "b"));

    // 5000 bytes in 0.05 s would be about 100000 bytes a second, yet so short a span gives the
    // fixed text 0 KB. 2097152 bytes over 2 s are 1048576 a second, exactly 1.0 MB, and 1023 is
    // the last value still shown in bytes.
    const struct
    {
        std::int64_t bytes;
        double seconds;
        std::string speed;
    } cases[] = {{5000, 0.05, "0 KB"}, {2097152, 2.0, "1.0 MB"}, {1023, 1.0, "1023 B"}};
    for (const auto& [bytes, seconds, speed] : cases)
    {
        // The start is taken before the clock is moved on, so the measured span is the case's
        // seconds without any real waiting.
        const DateTime start = DateTime::UtcNow();
        Clock::Advance(seconds);
        EXPECT_EQ(UpgradeUtils::CalculateSpeed(bytes, start), speed) << bytes;
    }

    std::vector<std::string> statuses;
    UpgradeUtils::onDownloadStatus.Add(
        [&](std::int64_t current, std::int64_t total, const std::string& info) {
            statuses.push_back(fmt::format("{}/{} {}", current, total, info));
        });
    // Given a start time, the overload works out the speed itself; hardly any time has passed, so
    // the text is 0 KB. The zero total is passed on as it is and must not upset the calculation.
    // The next call hands over a finished text instead.
    UpgradeUtils::ProgressStatus(std::int64_t{10}, std::int64_t{0}, DateTime::UtcNow());
    UpgradeUtils::ProgressStatus(1, 4, UpgradeUtils::FIRST_INFO);
    EXPECT_THAT(statuses, ElementsAre("10/0 0 KB", "1/4 解压中..."));
    // The listener refers to the local list, while the event lives on after this test, so it has
    // to be removed before the list goes.
    UpgradeUtils::onDownloadStatus.Clear();

    // An empty bundle name gives an empty key. Otherwise the folders in front of the name do not
    // count, so x/y.bundle and y.bundle share a key, whereas a different third argument gives a
    // different one.
    EXPECT_EQ(UpgradeUtils::CalculateCacheKey("u/", "", 7), "");
    EXPECT_EQ(UpgradeUtils::CalculateCacheKey("u/", "x/y.bundle", 0),
              UpgradeUtils::CalculateCacheKey("u/", "y.bundle", 0));
    EXPECT_NE(UpgradeUtils::CalculateCacheKey("u/", "y.bundle", 0),
              UpgradeUtils::CalculateCacheKey("u/", "y.bundle", 7));
}

TEST_F(CatalogStepsTest, AnAssetToggleThatIsSwitchedOnChoosesItsLabels)
{
    const Ref<SceneObject> toggle =
        Instantiate(Template(R"({"name": "Full", "components": [{"$type": "Toggle"},
        {"$type": "UIAssetToggler", "labels": ["Preload", "Voices"]}]})"));
    StepFrames();
    // While the toggle is off its own list is not applied, so Voices is absent.
    EXPECT_THAT(UpgradeUtils::AssetLabels(), ElementsAre("Preload"));
    // The labels are checked without a frame in between, so switching the toggle on has to apply
    // them at once.
    toggle->GetComponent<Toggle>()->SetOn(true);
    EXPECT_THAT(UpgradeUtils::AssetLabels(), ElementsAre("Preload", "Voices"));
    EXPECT_EQ(m_Console.Count("Set asset upgrade labels: Preload,Voices"), 1);
}

TEST_F(CatalogStepsTest, LoadingScreenTextsFollowTheDownloadStatus)
{
    // The two components find their labels through the ids, such as #sc, whereas the helper below
    // looks the same objects up by name, such as SC. The first three labels belong to
    // UIUpgradeInfo and the last three to UIUpgradeStatus.
    const Ref<SceneObject> screen = Instantiate(Template(R"({"name": "Screen", "components": [
        {"$type": "UIUpgradeInfo", "current": "#c", "total": "#t", "info": "#i"},
        {"$type": "UIUpgradeStatus", "current": "#sc", "total": "#st", "speed": "#ss"}], "children": [
        {"name": "C", "id": "c", "components": [{"$type": "TextLabel"}]},
        {"name": "T", "id": "t", "components": [{"$type": "TextLabel"}]},
        {"name": "I", "id": "i", "components": [{"$type": "TextLabel"}]},
        {"name": "SC", "id": "sc", "components": [{"$type": "TextLabel"}]},
        {"name": "ST", "id": "st", "components": [{"$type": "TextLabel"}]},
        {"name": "SS", "id": "ss", "components": [{"$type": "TextLabel"}]}]})"));
    StepFrames();
    const auto text = [](std::string_view name) {
        return SceneObject::Find(name)->GetComponent<TextLabel>()->Text();
    };
    // The two components differ below 1024: for 3 bytes UIUpgradeInfo shows a bare 3 and
    // UIUpgradeStatus shows 3 B. From there on they agree, 2048 being 2.0 KB in both.
    const struct
    {
        int current;
        int total;
        std::vector<std::string> shown;
    } cases[] = {{3, 7, {"3", "7", "x", "3 B", "7 B", "x"}},
                 {2048, 4096, {"2.0 KB", "4.0 KB", "x", "2.0 KB", "4.0 KB", "x"}}};
    for (const auto& [current, total, shown] : cases)
    {
        UpgradeUtils::ProgressStatus(current, total, "x");
        EXPECT_EQ(
            std::vector<std::string>({text("C"), text("T"), text("I"), text("SC"), text("ST"), text("SS")}),
            shown);
    }
    EXPECT_TRUE(screen->IsActiveSelf());
    DestroyNow(screen);
    // Both components must take their listeners off the event when they are destroyed, or the next
    // progress report would reach labels that no longer exist.
    EXPECT_TRUE(UpgradeUtils::onDownloadStatus.IsEmpty());
}

TEST_F(CatalogStepsTest, BackgroundUpdateRunsOnceAndListsLocators)
{
    Publish("one");
    m_Server.ServeFolder("/", m_Served.Path());
    // The catalog is loaded up front, so that the background run has one to compare with what the
    // server holds.
    ASSERT_TRUE(Catalogs::Load(m_Server.Url("/c.json")).WaitForCompletion());
    std::vector<bool> ended;
    UpgradeUtils::BackgroundOn(m_Runner, [&](bool success) { ended.push_back(success); });
    // This second request comes while the first is running and must be dropped. Its callback
    // records the opposite result, so if it ran for a successful update a false would appear in
    // the list.
    UpgradeUtils::BackgroundOn(m_Runner, [&](bool success) { ended.push_back(!success); });
    EXPECT_TRUE(UpgradeUtils::BackgroundRunning());
    ASSERT_TRUE(Run([&] { return !ended.empty(); }));
    EXPECT_THAT(ended, ElementsAre(true));
    EXPECT_EQ(m_Console.Count("Background catalog update start..."), 1);
    EXPECT_EQ(m_Console.Count("Background check catalog no updates."), 1);

    // Once the first run has ended a new one may start, and this time the catalog has changed, so
    // it goes on to download.
    Publish("two");
    UpgradeUtils::BackgroundOn(m_Runner, [&](bool success) { ended.push_back(success); });
    ASSERT_TRUE(Run([&] { return ended.size() == 2; }));
    EXPECT_THAT(ended, ElementsAre(true, true));
    EXPECT_EQ(m_Console.Count("Background download for catalog( c.json ) totalSize: "), 1);
    // Both labels are asked for, so 0 shows that the bundle of b.txt is in the cache too, although
    // its text was the same in both publications.
    EXPECT_EQ(Downloads::GetSize({"Main", "Preload"}).WaitForCompletion(), 0);

    // The counts that follow are compared with the number of locators, so lines from the updates
    // above must not be mixed in.
    m_Console.Clear();
    UpgradeUtils::LogLocators(true);
    EXPECT_EQ(m_Console.Count("Catalog locator( "), static_cast<int>(Catalogs::Locators().size()));
    EXPECT_EQ(m_Console.Count("Catalog locator count: "), 1);
    EXPECT_GE(m_Console.Count("--Key: a.txt"), 1);
}

TEST_F(CatalogStepsTest, FirstStartCopiesShippedBundlesIntoTheCache)
{
    // The catalog's address is not that of the test server, so what ends up in the cache has to
    // come from the shipped files. The notes file lies among the bundles to show that it is passed
    // over.
    TestContent()
        .Settings(R"({"url": "http://127.0.0.1:1/", "labels": {"Main": ["main"]}})")
        .Add("a.txt", "shipped", "main")
        .Add("b.txt", "broken", "other")
        .AddStreaming("bundles/notes.txt", "not a bundle")
        .Install(m_Content.Path());
    // Written after Install, so that it replaces the shipped bundle while the catalog still
    // describes the old bytes.
    m_Content.Write("streaming/bundles/other.bundle", "bytes that the catalog does not vouch for");
    std::vector<bool> found;
    Begin(UpgradeUtils::FirstBundles([&](bool any) { found.push_back(any); }));
    // No frame is run before this check: the routine has to give its answer while it is being
    // started.
    ASSERT_THAT(found, ElementsAre(true));
    EXPECT_THAT(UpgradeUtils::BuiltInCatalogs(),
                ElementsAre(SystemConfig::StreamFolder() + "bundles/catalog.json"));

    bool ended = false;
    Begin(UpgradeUtils::WarmupCache([&] { ended = true; }));
    // One bundle a frame, so that the loading bar moves while they are copied.
    int copied = m_Console.Count("Bundle copied( ");
    // The condition doubles as a check on every evaluation: at most one more copy line may have
    // appeared since the previous one. The count was first read after Begin, so whatever the
    // routine did on being started is not held against it.
    ASSERT_TRUE(Run([&] {
        const int now = m_Console.Count("Bundle copied( ");
        EXPECT_LE(now - copied, 1);
        copied = now;
        return ended;
    }));
    // The bundle that failed is counted along with the good one, since the count follows the
    // progress through the files and not the successes. The notes file is not among the two.
    EXPECT_EQ(copied, 2);
    const Location main = Catalogs::Locate("main.bundle").at(0);
    const Location other = Catalogs::Locate("other.bundle").at(0);
    EXPECT_TRUE(BundleCache::EntryOf(*main->options).IsComplete());
    // The info file has four lines, with the client's timestamp in the second and the name of the
    // data file in the last.
    EXPECT_EQ(m_Home.Read(Cache("bundles/main/" + main->options->hash + "/__info")),
              "-1\n" + std::to_string(ClientConfig::Timestamp()) + "\n1\n__data\n");
    // A bundle that does not match its catalog must leave neither data nor info behind, or a later
    // lookup could take it for a cached one.
    EXPECT_FALSE(m_Home.Has(Cache("bundles/other/" + other->options->hash + "/__data")));
    EXPECT_FALSE(m_Home.Has(Cache("bundles/other/" + other->options->hash + "/__info")));
    EXPECT_EQ(m_Console.Count("Copy bundle file( other.bundle ) exception: "), 1);
    EXPECT_EQ(m_Console.Count("All bundle files have been copied: 2"), 1);
    EXPECT_EQ(Preferences::GetInt("OrvaneBundles"), 1);
    AddressManager::SetUpgrade(true);
    EXPECT_EQ(Downloads::GetSize({"Main"}).WaitForCompletion(), 0);

    found.clear();
    Begin(UpgradeUtils::FirstBundles([&](bool any) { found.push_back(any); }));
    // With the copying done, a second start reports that there are no first bundles to handle.
    EXPECT_THAT(found, ElementsAre(false));
}

TEST_F(CatalogStepsTest, ManifestsRoundTripThroughXmlAndTextManifestsGiveTheirHash)
{
    BundleManifest manifest;
    // An empty name is put into both lists because they treat it differently: the empty dependency
    // is dropped, while the empty asset survives saving and loading.
    manifest.AddBundle("ui", "h1", BundleDependencies(std::vector<std::string>{"base", "", "fonts"}),
                       {"UI/Main.prefab", ""});
    manifest.AddBundle("base", "h2", BundleDependencies(), {});
    const std::string file = m_Home.Path("manifest.xml");
    ManifestUtils::SaveManifest(&manifest, file);
    const std::optional<BundleManifest> loaded = ManifestUtils::LoadManifest(file);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetBundles().size(), 2u);
    EXPECT_EQ(loaded->GetBundles().at("ui").GetHash(), "h1");
    EXPECT_THAT(loaded->GetDependenciesNames("ui"), ElementsAre("base", "fonts"));
    // A load of what was saved gives back what was saved.
    EXPECT_THAT(loaded->GetBundles().at("ui").GetAssets(), ElementsAre("UI/Main.prefab", ""));
    // A saved asset can be found by the last part of its path, so UI/Main.prefab answers to
    // Main.prefab.
    EXPECT_EQ(loaded->GetKeyBundleName("Main.prefab"), "ui");
    ManifestUtils::SaveManifest(&*loaded, m_Home.Path("again.xml"));
    // Saving what was loaded must give the same bytes, which also catches a change in the order of
    // the bundles or in the layout.
    EXPECT_EQ(m_Home.Read("again.xml"), m_Home.Read("manifest.xml"));
    EXPECT_THAT(m_Home.Read("manifest.xml"),
                testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // The bundle sits one level deeper than usual and is still found, and its name A is reached as
    // a. Of its two deps elements the first alone counts, so c is missing. The asset has no key
    // attribute, and a lookup by its file name finds no bundle.
    const auto deep = ManifestUtils::LoadManifestByMemory(
        "<Root><Group><AssetBundle name='A' hash='x'><deps><dep>b</dep></deps><deps><dep>c</dep></deps>"
        "<assets><asset>Icon.png</asset></assets></AssetBundle></Group></Root>");
    ASSERT_TRUE(deep);
    EXPECT_THAT(deep->GetDependenciesNames("a"), ElementsAre("b"));
    EXPECT_FALSE(deep->GetKeyBundleName("icon.png"));
    EXPECT_FALSE(ManifestUtils::LoadManifestByMemory("<unclosed"));
    // Builds 50000 levels of nesting around a valid bundle element. The loader must refuse the
    // text with a message, as descending that far could exhaust the stack.
    std::string nested;
    for (int i = 0; i < 50000; ++i)
        nested += "<a>";
    nested += "<AssetBundle name='x'/>";
    for (int i = 0; i < 50000; ++i)
        nested += "</a>";
    EXPECT_FALSE(ManifestUtils::LoadManifestByMemory(nested));
    EXPECT_EQ(m_Console.Count("The elements are nested too deeply."), 1);
    EXPECT_FALSE(ManifestUtils::LoadManifest(m_Home.Path("missing.xml")));

    // An element's text is all of its text, and a file is read in the encoding that it declares.
    const struct
    {
        // Holds the raw bytes in the encoding that the case uses, while the two expected values
        // are UTF-8. The GB18030 case mixes lengths: two bytes give U+6587 and the four bytes
        // after them give U+0080. The last case has no declaration and is recognised by its byte
        // order mark.
        std::string xml;
        std::string dependency;
        std::string asset;
    } texts[] = {
        {"<AssetBundles><AssetBundle name='a'><deps><dep>ba<!-- old -->se</dep></deps><assets>"
         "<asset key='k'>Assets/x<!---->.prefab</asset></assets></AssetBundle></AssetBundles>",
         "base", "Assets/x.prefab"},
        {"<AssetBundles><AssetBundle name='a'><deps><dep><![CDATA[ba]]>se</dep></deps><assets>"
         "<asset key='k'><![CDATA[Assets/]]>x.prefab</asset></assets></AssetBundle></AssetBundles>",
         "base", "Assets/x.prefab"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><AssetBundles><AssetBundle name='a'><deps>"
         "<dep>caf\xE9</dep></deps><assets><asset key='k'>caf\xE9.png</asset></assets></AssetBundle>"
         "</AssetBundles>",
         "caf\u00e9", "caf\u00e9.png"},
        {"<?xml version='1.0' encoding='windows-1252'?><AssetBundles><AssetBundle name='a'><deps>"
         "<dep>\x80uro</dep></deps><assets><asset key='k'>\x93"
         "caf\xE9\x94.png</asset></assets></AssetBundle>"
         "</AssetBundles>",
         "\u20ACuro", "\u201Ccaf\u00e9\u201D.png"},
        {"<?xml version=\"1.0\" encoding=\"GB18030\"?><AssetBundles><AssetBundle name='a'><deps>"
         "<dep>\xD6\xD0</dep></deps><assets><asset key='k'>\xCE\xC4\x81\x30\x81\x30.png</asset></assets>"
         "</AssetBundle></AssetBundles>",
         "\u4E2D", "\u6587\u0080.png"},
        {LittleEndianUtf16("\uFEFF<AssetBundles><AssetBundle name='a'><deps><dep>\u00e9</dep></deps><assets>"
                           "<asset key='k'>\u4E2D.png</asset></assets></AssetBundle></AssetBundles>"),
         "\u00e9", "\u4E2D.png"},
    };
    for (const auto& [xml, dependency, asset] : texts)
    {
        m_Home.Write("texts.xml", xml);
        // Both loaders get the same bytes and run before the first pass of the loop, so the file
        // and the memory road are held to one result.
        for (const std::optional<BundleManifest>& read :
             {ManifestUtils::LoadManifestByMemory(xml),
              ManifestUtils::LoadManifest(m_Home.Path("texts.xml"))})
        {
            ASSERT_TRUE(read) << xml;
            EXPECT_THAT(read->GetDependenciesNames("a"), ElementsAre(dependency)) << xml;
            EXPECT_THAT(read->GetBundles().at("a").GetAssets(), ElementsAre(asset)) << xml;
        }
    }

    // A manifest in an encoding that cannot be read, or whose bytes its encoding does not allow, is refused
    // with the encoding named.
    const struct
    {
        std::string xml;
        // Byte positions in these messages count from zero. In the case without a declaration, 14
        // bytes of the root tag, 13 up to the attribute and 6 of the attribute's start come first,
        // so the bad byte is number 33. The //IGNORE suffix would tell some converters to skip bad
        // bytes silently, so it is refused as a name.
        std::string complaint;
    } unreadable[] = {
        {"<?xml version='1.0' encoding='x-unknown-7'?><AssetBundles><AssetBundle "
         "name='\xE9'/></AssetBundles>",
         "The document's encoding \"x-unknown-7\" cannot be read."},
        {"<?xml version='1.0' encoding='windows-1252'?><AssetBundles><AssetBundle "
         "name='\x81'/></AssetBundles>",
         "cannot be read as windows-1252: Byte 78 is not valid windows-1252."},
        {"<?xml version='1.0' encoding='UTF-8'?><AssetBundles><AssetBundle name='\xE9'/></AssetBundles>",
         "The document is not UTF-8: Byte 71 is not valid UTF-8."},
        {"<AssetBundles><AssetBundle name='\xC0\x80'/></AssetBundles>", "not UTF-8: Byte 33"},
        {"<?xml version='1.0' encoding='UTF-8//IGNORE'?><AssetBundles><AssetBundle "
         "name='\xE9'/></AssetBundles>",
         "\"UTF-8//IGNORE\" is no encoding name."},
    };
    for (const auto& [xml, complaint] : unreadable)
    {
        m_Console.Clear();
        m_Home.Write("unreadable.xml", xml);
        EXPECT_FALSE(ManifestUtils::LoadManifestByMemory(xml)) << xml;
        EXPECT_FALSE(ManifestUtils::LoadManifest(m_Home.Path("unreadable.xml"))) << xml;
        // One message comes from each of the two loaders, and the console was cleared for this
        // case, hence exactly 2.
        EXPECT_EQ(m_Console.Count(complaint), 2) << xml;
    }

    // A text without any element is named by its file, or quoted in short.
    const std::string noElement = "<!-- none -->\x1B[2J" + std::string(100000, 'x');
    m_Home.Write("none.xml", noElement);
    m_Console.Clear();
    EXPECT_FALSE(ManifestUtils::LoadManifest(m_Home.Path("none.xml")));
    EXPECT_EQ(m_Console.Count("ManifestUtils load manifest file not exist: " + m_Home.Path("none.xml")), 1);
    EXPECT_FALSE(ManifestUtils::LoadManifestByMemory(noElement));
    // The escape character is replaced by U+FFFD in the quotation, so text from a manifest cannot
    // steer a terminal that shows the log.
    EXPECT_EQ(
        m_Console.Count("ManifestUtils load manifest by memory element not exist: <!-- none -->\uFFFD[2Jxxx"),
        1);
    // The comment has 13 bytes, the escape sequence 4 and the filling 100000, which makes 100017.
    // The length is that of the whole text, although the quotation breaks off long before it.
    EXPECT_EQ(m_Console.Count("xxx\u2026 (100017 bytes)"), 1);
    EXPECT_EQ(m_Console.Count(std::string(100, 'x')), 0);

    // Starts with a value that no manifest gives, so that a call which left it untouched would
    // show.
    std::string hash = "?";
    m_Home.Write("a.bundle.manifest", "ManifestFileVersion: 0\nHashes:\n  Hash: 1a2b\n");
    EXPECT_TRUE(ManifestUtils::FindAssetBundleHash(m_Home.Path("a.bundle"), hash));
    EXPECT_EQ(hash, "1a2b");
    // The suffix .manifest is added to whatever path is given, so the manifest's own path leads to
    // no file. On failure the hash is emptied and does not keep the 1a2b of the call before.
    EXPECT_FALSE(ManifestUtils::FindAssetBundleHash(m_Home.Path("a.bundle.manifest"), hash));
    EXPECT_EQ(hash, "");
    EXPECT_FALSE(ManifestUtils::FindAssetBundleHash(m_Home.Path("b.bundle"), hash));
}

} // namespace
} // namespace Orvane::Tests
