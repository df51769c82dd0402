/*
 * Exercises loading by address from start to finish: content is built into a temporary folder,
 * loaded through `Addresses`, and released while frames are stepped by hand. The first cases use
 * shipped content and settle when assets live and die. The remote ones add a local HTTP server, a
 * catalog loaded from it and a bundle cache, then spoil one link of that chain at a time. They
 * judge the outcome by the text that a load yields, by the requests the server saw and by the
 * files left in the cache. Frames must be stepped for releases and asynchronous loads to take
 * effect.
 */
#include "engine/content/Addresses.h"

#include "engine/base/MainThread.h"
#include "engine/base/Text.h"
#include "engine/content/AssetImporter.h"
#include "engine/content/BundleCache.h"
#include "engine/content/BundleOperations.h"
#include "engine/content/CatalogFormat.h"
#include "engine/content/Catalogs.h"
#include "engine/content/Downloads.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/engine/content/ContentTest.h"

#include <fmt/format.h>

namespace Orvane::Tests
{

// The default radius differs from the 4 in the asset, so a field that was not read would show.
struct Lantern
{
    int radius = 1;

    ORVANE_TYPE(Lantern, void, radius)
};

namespace
{

using namespace Engine;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

using AddressesTest = ContentTest;

// Loads a text, blocking, and returns either its content or the error, so that a case can check
// both with one call. The text is copied out before the handle is released, because the release
// may take the asset with it; a later call then starts a load of its own.
std::string TextAt(const std::string& address)
{
    const auto handle = Addresses::LoadAsset<TextAsset>(address);
    std::string text = handle.WaitForCompletion() ? handle.Result()->Text() : handle.Error();
    handle.Release();
    return text;
}

TEST_F(AddressesTest, LoadsShareOneOperationThatHoldsTheAssetAndItsReferences)
{
    // The third argument of `Add` names the bundle. The sign refers to the text with "@" in one
    // prefab and without it in the other, and both must lead to the same object.
    TestContent()
        .Add("Sign.prefab", Sign::Showing("@a.txt"))
        .Add("Unmarked.prefab", Sign::Showing("a.txt"))
        .Add("a.txt", "A", "texts")
        .Install(m_Shipped.Path());
    const auto first = Addresses::LoadAsset<SceneObject>("Sign.prefab");
    const auto second = Addresses::LoadAsset<SceneObject>("Sign.prefab");
    const auto unmarked = Addresses::LoadAsset<SceneObject>("Unmarked.prefab");
    // Two loads of one address give equal handles, yet each counts as a hold of its own and has to
    // be released.
    EXPECT_EQ(first, second);
    const Ref<SceneObject> sign = first.WaitForCompletion();
    const Ref<TextAsset> text = sign->GetComponent<Sign>()->text;
    EXPECT_EQ(unmarked.WaitForCompletion()->GetComponent<Sign>()->text, text);

    first.Release();
    StepFrames();
    // Gives back the second hold by way of the asset instead of a handle. The asset goes when
    // frames are stepped, not within this call, so `sign` is still there on the next line.
    Addresses::Release(sign);
    EXPECT_TRUE(sign);
    StepFrames();
    // The sign is gone, but the other prefab refers to the same text and keeps it.
    EXPECT_TRUE(!sign && text);
    unmarked.Release();
    StepFrames();
    EXPECT_FALSE(text);

    // Both holds were already returned above, so this is a third release for two loads; it is
    // logged as an error and does not throw.
    second.Release();
    EXPECT_THAT(m_Console.Errors(), ElementsAre(HasSubstr("once too often")));
}

TEST_F(AddressesTest, AsynchronousLoadDecodesOffTheMainThreadAndMayBeReleasedEarly)
{
    // Static, so that the lambdas can use them without capturing anything. The counter is atomic
    // because the decoder runs on another thread than the one that reads it.
    static std::atomic<int> decodedElsewhere = 0;
    static Ref<TextAsset> made;
    // Importing has two steps: this function does the decoding, which is expected off the main
    // thread, and the function it returns creates the asset and adds it to the context.
    const auto decode = [](const std::string&) -> AssetImporter::Finish {
        decodedElsewhere += !MainThread::IsCurrent();
        return [](ImportContext& context) { context.Add(made = Asset::Create<TextAsset>()); };
    };
    // The extension is registered as ".Own" and the file ends in ".own", so the match ignores
    // case.
    AssetImporters::Register({".Own"}, {{&TypeOf<TextAsset>}, decode});
    TestContent().Add("a.own", "A").Install(m_Shipped.Path());

    const auto handle = Addresses::LoadAsset<TextAsset>("a.own");
    // The release comes before the load is done. The load still runs to its end, and the released
    // handle can still be asked whether it is.
    handle.Release();
    ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
    EXPECT_EQ(decodedElsewhere, 1);
    // An ID other than 0 shows that the asset was really made; the reference being false shows
    // that it was destroyed afterwards, as nobody held it.
    EXPECT_TRUE(made.ID() != 0 && !made);
}

TEST_F(AddressesTest, KeysAreMatchedByTypeAndFaultsFailTheHandle)
{
    // Files added without a bundle name go to "main", so the label "All" covers three of them and
    // leaves out "Odd.asset", which is put into "other".
    TestContent()
        .Settings(R"({"labels": {"All": ["main"]}})")
        .Add("Lantern.asset", R"({"$type": "Lantern", "radius": 4})")
        .Add("Loop.prefab", Sign::Showing("Loop.prefab"))
        .Add("Odd.asset", R"({"$type": "Unheard"})", "other")
        .Add("z.txt", "Z")
        .Install(m_Shipped.Path());
    EXPECT_EQ(Addresses::LoadAsset<DataAsset>("Lantern.asset").WaitForCompletion()->Get<Lantern>()->radius,
              4);
    // The label stands for three assets, and the requested type picks the single text among them.
    EXPECT_EQ(TextAt("All"), "Z");
    EXPECT_EQ(Addresses::LoadLocations("All").Result().size(), 3u);
    EXPECT_EQ(TextAt("Lantern.asset"), "No TextAsset has the key 'Lantern.asset'");

    // The first prefab refers to itself, and the second asset names a type that is not registered.
    // Both must end as failed handles with a reason, not as an endless load or an exception.
    for (const auto& [key, error] : {std::pair("Loop.prefab", "refers back"), {"Odd.asset", "Unheard"}})
    {
        const auto handle = Addresses::LoadAsset<Object>(key);
        EXPECT_FALSE(handle.WaitForCompletion());
        EXPECT_THAT(handle.Error(), HasSubstr(error));
    }
}

TEST_F(AddressesTest, SceneKeepsItsAssetsUntilItIsReplaced)
{
    TestContent()
        .Add("Park.scene", Sign::SceneShowing("@a.txt"))
        .Add("a.txt", "A")
        .Add("Void.scene", R"({"objects": []})")
        .Install(m_Shipped.Path());
    const SceneHandle park = Addresses::LoadScene("Park.scene");
    ASSERT_TRUE(StepUntil([&] { return park.IsDone(); }));
    // Looks the component up in the loaded scene, without going through the handle.
    const Ref<TextAsset> text = SceneObject::FindComponent<Sign>()->text;

    const SceneHandle again = Addresses::LoadScene("Park.scene");
    // Starting the next load leaves the present scene in place; its handle turns invalid once the
    // new scene has replaced it.
    EXPECT_TRUE(park.Result().scene);
    EXPECT_EQ(again.WaitForCompletion().scene->Name(), "Park");
    EXPECT_FALSE(park.IsValid());
    // Releasing the handle does not unload the scene: while the scene is loaded, it holds its own
    // assets, so the text survives.
    again.Release();
    StepFrames();
    EXPECT_TRUE(text);

    // Another scene takes the place of the park, and the text goes with the last scene that used
    // it.
    Addresses::LoadScene("Void.scene").Wait();
    StepFrames();
    EXPECT_FALSE(text);
}

// Fixture with shipped content, an empty cache and a served catalog that offers the same address
// with another text, so "one" shows that the remote content was used. Cases alter the server's
// answers, the served files or the cache, and then load again.
class RemoteContentTest : public ContentTest
{
protected:
    void SetUp() override
    {
        // Lands in the bundle "main", whose shipped copy a later case uses as a measure of size.
        TestContent().Add("a.txt", "shipped").Install(m_Shipped.Path());
        ASSERT_TRUE(BundleCache::SetFolder(m_Cache.Path()));
        Publish("one");
        m_Server.ServeFolder("/", m_Served.Path());
        // Comes last, as it needs the cache folder, the published files and the running server.
        ASSERT_TRUE(Catalogs::Load(m_Server.Url("/c.json")).WaitForCompletion());
    }

    // Writes a catalog and two bundles, "signs" and "a". The label covers "signs" alone, so "a" is
    // reached just through the reference in the prefab. Calling it again with another text puts
    // out a new version under the same names.
    void Publish(const std::string& text)
    {
        TestContent()
            .Settings(R"({"catalog": "c.json", "labels": {"Main": ["signs"]}})")
            .Add("Sign.prefab", Sign::Showing("@a.txt"), "signs")
            .Add("a.txt", text, "a")
            .Publish(m_Served.Path());
    }

    // A case that bounds the bundles leaves the bound as it found it, for the cases after it in the process.
    void TearDown() override { BundleCache::SetLargestBundle(m_LargestBundle); }

    // The number of bytes still to be downloaded for a key, which is 0 once its bundles are
    // cached.
    static std::int64_t Missing(const std::string& key) { return Downloads::GetSize({key}).Result(); }
    // Looked up in the current catalog on every call, so the entry follows the version that the
    // catalog names.
    static CacheEntry Entry() { return BundleCache::EntryOf(*Catalogs::Locate("a.bundle").at(0)->options); }

    // Read while the fixture is constructed, before a case can change the bound.
    const std::int64_t m_LargestBundle = BundleCache::LargestBundle();

    // Members are destroyed in reverse order, so the server goes before the folders it serves
    // from.
    TemporaryFolder m_Cache;
    TemporaryFolder m_Served;
    Sample::LoopbackHttpServer m_Server;
};

TEST_F(RemoteContentTest, DownloadOfALabelReportsRealBytesAndFetchesEachBundleOnce)
{
    // Small pieces with a pause between them make the download last long enough to be seen
    // partway.
    m_Server.ServeFolder("/", m_Served.Path(), {.pieceSize = 40, .pieceDelay = 30ms});
    const auto size = std::ssize(m_Served.Read("a.bundle") + m_Served.Read("signs.bundle"));
    EXPECT_EQ(Missing("Main"), size);

    // "a.txt" is also reached through "Main", but the total counts its bundle once. The load
    // started next joins the running download, which is why the server sees one request for each
    // bundle.
    const AnyHandle download = Downloads::Start({"Main", "a.txt"});
    const auto load = Addresses::LoadAsset<TextAsset>("a.txt");
    EXPECT_EQ(download.GetDownloadStatus().totalBytes, size);
    ASSERT_TRUE(StepUntil([&] { return download.GetDownloadStatus().downloadedBytes > 0; }));
    ASSERT_TRUE(StepUntil([&] { return download.IsDone() && load.IsDone(); }));
    EXPECT_EQ(download.GetDownloadStatus().downloadedBytes, size);
    EXPECT_EQ(load.Result()->Text(), "one");
    EXPECT_EQ(Missing("Main"), 0);
    EXPECT_THAT(m_Server.Targets(), testing::UnorderedElementsAre("/c.json", "/a.bundle", "/signs.bundle"));
    EXPECT_EQ(Downloads::GetSize({"Nope"}).Status(), OperationStatus::Failed);
    download.Release();
    load.Release();
}

TEST_F(RemoteContentTest, BadDownloadNeverEntersTheCache)
{
    const std::string sound = m_Served.Read("a.bundle");
    // In turn: an error status, a connection cut after 30 bytes, a body too short, one too long,
    // and one of the right length with wrong content. The last can be told from the sound bundle
    // by its content alone.
    const Sample::HttpReply replies[] = {
        {.status = 500},          {.body = sound, .cutAfter = 30},          {.body = sound.substr(0, 30)},
        {.body = sound + "more"}, {.body = std::string(sound.size(), 'x')},
    };
    for (const Sample::HttpReply& reply : replies)
    {
        m_Server.Serve("/a.bundle", reply);
        EXPECT_THAT(TextAt("a.txt"), HasSubstr("a.bundle"));
        // The folder has to be quite empty, without even a partial file; the number printed is the
        // reply's position in the list.
        EXPECT_TRUE(std::filesystem::is_empty(m_Cache.Path())) << &reply - replies;
    }
    // The earlier failures are not remembered: the next load asks again and succeeds.
    m_Server.Serve("/a.bundle", {.body = sound});
    EXPECT_EQ(TextAt("a.txt"), "one");
}

/// Remote content whose refused downloads wait for the answers that a case gives.
class RefusedContentTest : public RemoteContentTest
{
protected:
    void SetUp() override
    {
        RemoteContentTest::SetUp();
        // The handler records the refusal and gives no answer, so the download stays waiting until
        // the case calls `retry` or `giveUp`.
        BundleDownload::SetRefusalHandler(Action<BundleRefusal>(
            [this](BundleRefusal refusal) { m_Refusals.push_back(std::move(refusal)); }));
    }

    // The handler points to this fixture, so it is removed first. Downloads still waiting are then
    // failed, and refusals given up are forgotten, so that the next case in the process finds
    // neither.
    void TearDown() override
    {
        BundleDownload::SetRefusalHandler({});
        BundleDownload::FailRefused();
        BundleDownload::ForgetRefusals();
        RemoteContentTest::TearDown();
    }

    std::vector<BundleRefusal> m_Refusals;
};

TEST_F(RefusedContentTest, ARefusedBundleWaitsForItsHandlersAnswerWithOneRequestAndEveryLoadOnIt)
{
    const std::string sound = m_Served.Read("a.bundle");
    std::vector<BundleRefusal>& refusals = m_Refusals;
    m_Server.Serve("/a.bundle", {.status = 503});

    // Loads that start before and after the refusal all wait on the one download.
    const auto first = Addresses::LoadAsset<TextAsset>("a.txt");
    ASSERT_TRUE(StepUntil([&] { return !refusals.empty(); }));
    const auto second = Addresses::LoadAsset<TextAsset>("a.txt");
    const AnyHandle download = Downloads::Start({"a.txt"});
    // A few more frames would finish a load that was not really waiting, or bring a second
    // refusal.
    StepFrames(3);
    EXPECT_FALSE(first.IsDone() || second.IsDone() || download.IsDone());
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].bundleName, "a");
    EXPECT_EQ(refusals[0].url, m_Server.Url("/a.bundle"));
    EXPECT_EQ(refusals[0].error,
              fmt::format("Cannot download {}: (503) Service Unavailable", refusals[0].url));
    EXPECT_EQ(std::ranges::count(m_Server.Targets(), "/a.bundle"), 1);

    // A retry that is refused again asks once more; the one that brings the bundle serves every load.
    std::exchange(refusals, {}).at(0).retry();
    // The list was emptied before the retry, so an entry here can only come from the new refusal.
    ASSERT_TRUE(StepUntil([&] { return !refusals.empty(); }));
    // The good answer must be in place before the retry, which sends its request to the same
    // address.
    m_Server.Serve("/a.bundle", {.body = sound});
    std::exchange(refusals, {}).at(0).retry();
    ASSERT_TRUE(StepUntil([&] { return first.IsDone() && second.IsDone() && download.IsDone(); }));
    EXPECT_EQ(first.Result()->Text(), "one");
    EXPECT_EQ(second.Result()->Text(), "one");
    EXPECT_TRUE(download.Succeeded());
    EXPECT_THAT(refusals, testing::IsEmpty());
    // The first request, the retry that was refused and the retry that brought the bundle.
    EXPECT_EQ(std::ranges::count(m_Server.Targets(), "/a.bundle"), 3);
    for (const AnyHandle& handle : {AnyHandle(first), AnyHandle(second), download})
        handle.Release();
}

TEST_F(RefusedContentTest, ARefusalGivenUpFailsItsLoadsAndLaterOnesWithoutAskingUntilItIsForgotten)
{
    std::vector<BundleRefusal>& refusals = m_Refusals;
    m_Server.Serve("/a.bundle", {.status = 404});
    const auto load = Addresses::LoadAsset<TextAsset>("a.txt");
    ASSERT_TRUE(StepUntil([&] { return !refusals.empty(); }));
    std::exchange(refusals, {}).at(0).giveUp();
    ASSERT_TRUE(StepUntil([&] { return load.IsDone(); }));
    EXPECT_THAT(load.Error(), HasSubstr("(404) Not Found"));
    load.Release();

    // The stored refusal answers this load with the same error; neither the server nor the handler
    // hears of it.
    EXPECT_THAT(TextAt("a.txt"), HasSubstr("(404) Not Found"));
    EXPECT_EQ(std::ranges::count(m_Server.Targets(), "/a.bundle"), 1) << "given up: not asked again";
    EXPECT_THAT(refusals, testing::IsEmpty());

    // A blocking wait, which nothing could answer, fails at once; so does a download that waits when its
    // handler goes.
    BundleDownload::ForgetRefusals();
    EXPECT_THAT(TextAt("a.txt"), HasSubstr("(404) Not Found"));
    EXPECT_THAT(refusals, testing::IsEmpty());
    // Forgetting made the bundle open to requests again, hence the second one.
    EXPECT_EQ(std::ranges::count(m_Server.Targets(), "/a.bundle"), 2);
    // The failure of the blocking load was not stored as given up, so this load reaches the
    // handler without another call to `ForgetRefusals`.
    const auto waiting = Addresses::LoadAsset<TextAsset>("a.txt");
    ASSERT_TRUE(StepUntil([&] { return !refusals.empty(); }));
    BundleDownload::SetRefusalHandler({});
    BundleDownload::FailRefused();
    ASSERT_TRUE(StepUntil([&] { return waiting.IsDone(); }));
    EXPECT_EQ(waiting.Status(), OperationStatus::Failed);
    waiting.Release();
}

TEST_F(RemoteContentTest, BundleBeyondItsDeclaredSizeIsStoppedOrNeverAsked)
{
    const std::string sound = m_Served.Read("a.bundle");
    // The body never ends, so the download has to stop by itself once it passes the declared size;
    // waiting for the end would hang.
    m_Server.Serve("/a.bundle", {.endless = true, .body = sound});
    EXPECT_THAT(TextAt("a.txt"), HasSubstr("It is longer than the catalog says"));
    EXPECT_TRUE(std::filesystem::is_empty(m_Cache.Path()));

    const int asked = static_cast<int>(m_Server.Targets().size());
    // One byte less than the bundle needs. The declared size is enough to refuse it, so the number
    // of requests stays the same.
    BundleCache::SetLargestBundle(std::ssize(sound) - 1);
    EXPECT_THAT(TextAt("a.txt"), HasSubstr("bytes that a bundle may have"));
    EXPECT_EQ(std::ssize(m_Server.Targets()), asked);
    EXPECT_TRUE(std::filesystem::is_empty(m_Cache.Path()));

    // The bound is inclusive: a bundle of exactly this size is accepted.
    BundleCache::SetLargestBundle(std::ssize(sound));
    m_Server.Serve("/a.bundle", {.body = sound});
    EXPECT_EQ(TextAt("a.txt"), "one");
}

TEST_F(RemoteContentTest, AClaimManyTimesTheSizeOfWhatWasShippedOrCachedIsRefusedBeforeTheDownload)
{
    // Brings the bundle "a" into the cache, which gives the later claim a size to be measured
    // against; "main" has its shipped copy for that.
    EXPECT_EQ(TextAt("a.txt"), "one");
    TestContent()
        .Settings(R"({"catalog": "c.json"})")
        .Add("a.txt", "two", "a")
        .Add("b.txt", "remote", "main")
        .Publish(m_Served.Path());
    // A hostile catalog gives both bundles a new version and far more than their size, below the setting.
    CatalogDocument catalog = CatalogDocument::Parse(m_Served.Read("c.json"));
    for (auto& [internalId, options] : catalog.bundles)
    {
        // With another hash the copies at hand no longer match, so both bundles would have to be
        // downloaded. The claimed size is 50 * 1048576 = 52428800 bytes.
        options.hash = std::string(64, 'f');
        options.size = std::int64_t{50} << 20;
    }
    m_Served.Write("c.json", catalog.ToText());
    ASSERT_TRUE(Catalogs::Load(m_Server.Url("/c.json")).WaitForCompletion());

    // The order matters: the last case empties the cache that the one before it relies on.
    const struct
    {
        const char* address;
        const char* target;
        bool asked;
    } cases[] = {
        {"b.txt", "/main.bundle", false}, // shipped
        {"a.txt", "/a.bundle", false},    // cached
        {"a.txt", "/a.bundle", true},     // neither, once the cache is emptied
    };
    for (const auto& [address, target, asked] : cases)
    {
        if (asked)
            std::filesystem::remove_all(std::filesystem::path(m_Cache.Path()) / "a");
        // Marks where this case's requests begin, so that earlier ones for the same bundle do not
        // count.
        const auto before = static_cast<std::ptrdiff_t>(m_Server.Targets().size());
        const std::string error = TextAt(address);
        // Taken once, so that both iterators below belong to the same list.
        const auto targets = m_Server.Targets();
        // Without an earlier copy there is nothing to compare with, so the bundle is requested;
        // the load still fails, but with a different message.
        EXPECT_EQ(error.find("shipped or cached may grow to") == std::string::npos, asked) << error;
        EXPECT_EQ(std::find(targets.begin() + before, targets.end(), target) != targets.end(), asked)
            << address;
    }
}

TEST_F(RemoteContentTest, CatalogsOnTheDiskComeOnlyFromTheShippedContentOrTheCache)
{
    const TemporaryFolder elsewhere;
    m_Served.Write("copy/c.json", m_Served.Read("c.json"));
    m_Cache.Write("c.json", m_Served.Read("c.json"));
    // The last path begins with the cache folder but leaves it through "..", so it has to be
    // resolved before it is compared; its opening text alone would let it through.
    const struct
    {
        std::string source;
        bool loads;
    } cases[] = {
        {"/etc/./hostname", false},
        {m_Served.Path("copy/c.json"), false},
        {m_Cache.Path("c.json"), true},
        {m_Cache.Path("../" + std::filesystem::path(m_Served.Path()).filename().string() + "/copy/c.json"),
         false},
    };
    for (const auto& [source, loads] : cases)
    {
        const Handle<Locator> load = Catalogs::Load(source);
        load.Wait();
        EXPECT_EQ(load.Succeeded(), loads) << source;
        if (!loads)
        {
            EXPECT_THAT(load.Error(), HasSubstr("A catalog is read from an http or https address")) << source;
        }
        load.Release();
    }
}

TEST_F(RemoteContentTest, OnlyACompleteAndSoundEntryIsUsed)
{
    const std::string sound = m_Served.Read("a.bundle");
    const std::string folder = Entry().DataFile().parent_path().lexically_relative(m_Cache.Path());
    // Leaves the first 30 bytes as an unfinished download, and next to it a sound data file
    // without its "__info". Neither makes a complete entry, so there are still bytes to fetch.
    m_Cache.Write(Entry().PartialFile().filename().string(), sound.substr(0, 30));
    m_Cache.Write(folder + "/__data", sound);
    EXPECT_GT(Missing("a.txt"), 0);

    // With "__info" in place the entry is complete, and the text comes from the cache: the server
    // has seen nothing but the request for the catalog.
    m_Cache.Write(folder + "/__info", "-1\n0\n1\n__data\n");
    EXPECT_EQ(TextAt("a.txt"), "one");
    EXPECT_THAT(m_Server.Targets(), ElementsAre("/c.json"));

    // Same length, other bytes: the content must be checked too. The bundle is then downloaded
    // again and the entry overwritten with the sound data.
    m_Cache.Write(folder + "/__data", std::string(sound.size(), 'x'));
    EXPECT_EQ(TextAt("a.txt"), "one");
    EXPECT_EQ(m_Cache.Read(folder + "/__data"), sound);
}

TEST_F(RemoteContentTest, ALinkAtThePartialFilesNameIsReplacedAndItsTargetLeftAlone)
{
    const TemporaryFolder elsewhere;
    const std::string outside = elsewhere.Write("precious", "the user's own");
    // Opening this name for writing would follow the link and overwrite the file outside the
    // cache.
    std::filesystem::create_symlink(outside, Entry().PartialFile());

    testing::internal::CaptureStderr();
    EXPECT_EQ(TextAt("a.txt"), "one");
    const std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_EQ(elsewhere.Read("precious"), "the user's own");
    // If the link itself had been moved into place as the finished file, the bundle would lie
    // outside the cache.
    EXPECT_FALSE(std::filesystem::is_symlink(Entry().DataFile()));
    // The replacement is reported on exactly one line, which names where the link led.
    EXPECT_EQ(std::ranges::count_if(SplitLines(warned),
                                    [&](const std::string& line) {
                                        return line.find("was a symbolic link to " + outside) !=
                                               std::string::npos;
                                    }),
              1)
        << warned;
}

TEST_F(RemoteContentTest, CatalogIsUpdatedOnlyByASoundOne)
{
    // Held through the whole case, to see what an update does to an asset that is already loaded.
    const auto old = Addresses::LoadAsset<TextAsset>("a.txt");
    old.Wait();
    EXPECT_THAT(Catalogs::CheckForUpdates().WaitForCompletion(), testing::IsEmpty());

    // Cuts the served catalog short, so that it no longer parses. The update fails, and the
    // catalog loaded before stays in use.
    m_Served.Write("c.json", m_Served.Read("c.json").substr(0, 50));
    const auto failed = Catalogs::Update({"c.json"});
    failed.Wait();
    EXPECT_THAT(failed.Error(), HasSubstr("c.json"));
    EXPECT_EQ(TextAt("a.txt"), "one");

    Publish("two");
    const auto changed = Catalogs::CheckForUpdates().WaitForCompletion();
    EXPECT_THAT(changed, ElementsAre("c.json"));
    EXPECT_EQ(Catalogs::Update(changed).WaitForCompletion().size(), 1u);
    // New loads follow the new catalog, while the asset loaded earlier keeps its text.
    EXPECT_EQ(TextAt("a.txt"), "two");
    EXPECT_EQ(old.Result()->Text(), "one");
    // The update replaces the old entry; added beside it, the address would have two locations.
    EXPECT_EQ(Catalogs::Locate("a.txt").size(), 1u);
    old.Release();
}

} // namespace
} // namespace Orvane::Tests
