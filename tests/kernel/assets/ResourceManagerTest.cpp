/*
 * Checks the life of resources from lookup by name, through loading from a bundle, to reference
 * counting and release. The fixture writes zip bundles, a path map and a manifest to the cache
 * folder, then builds a factory and a loader in a scene. Requests go through the loader or
 * straight to the factory, which keeps a record for each resource; a record holds a reference on
 * its bundle, and a bundle holds references on its dependencies. Release therefore runs in stages:
 * a record without users is freed first, then its bundle, then the bundles that one needed.
 * Further tests cover damaged or absent files, path maps and JSON tables.
 */
#include "kernel/assets/ResourceManager.h"

#include "engine/base/Device.h"
#include "engine/content/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/scene/FrameTime.h"
#include "kernel/assets/AssetCacheManager.h"
#include "kernel/assets/AssetLoaders.h"
#include "kernel/assets/BundleFactory.h"
#include "kernel/assets/ResourceFactory.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/BinaryParser.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonParsers.h"
#include "kernel/core/time/TimerManager.h"
#include "tests/support/KernelTest.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/TestContent.h"
#include "tools/ZipWriter.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr char mc_Hero[] = R"({"name": "Hero", "position": [1, 0, 0]})";
constexpr char mc_HeroTable[] = R"([{"id": 5, "hp": 50}])";

/// Bundles in the cache folder, the manifest that names them, and a factory with a loader.
class ResourceManagerTest : public KernelTest
{
protected:
    // Files come first, then the components, then LoadManifest, which reads the files and also
    // initialises the loader. Clearing the console last keeps setup messages out of the tests'
    // counts.
    void SetUp() override
    {
        TestContent()
            .AddResource("Hero.prefab", mc_Hero)
            .AddResource("texts/Note.txt", "note")
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        // A second map in which the file name is the key and the value is a path without
        // extension. It serves the built-in resources, while the manifest below serves the
        // bundles.
        FileUtils::SaveText(SystemConfig::CacheFolder() + "ResourceInfo.xml",
                            "<root><k>hero.prefab</k><v>hero</v><k>note.txt</k><v>texts/note</v></root>");

        WriteBundle("hero", {{"ui/Hero.prefab", mc_Hero}, {"ui/Hero.txt", "hero"}});
        WriteBundle("shared", {{"shared/Shared.txt", "shared"}});
        WriteBundle("tables", {{"data/Tables/Hero.json", mc_HeroTable}, {"data/Broken.json", "[{"}});
        BundleManifest manifest;
        manifest.RegisterResource("hero.prefab", "ui/Hero.prefab", "hero");
        manifest.RegisterResource("hero.txt", "ui/Hero.txt", "hero");
        manifest.RegisterResource("shared.txt", "shared/Shared.txt", "shared");
        manifest.RegisterResource("hero.json", "data/Tables/Hero.json", "tables");
        manifest.RegisterResource("broken.json", "data/Broken.json", "tables");
        // The hero bundle depends on the shared one, which the release tests rely on. It also
        // lists ui/Ghost.txt, which is absent from its file, so that a missing asset can be
        // provoked.
        manifest.AddBundle("hero", "1", std::vector<std::string>{"shared"},
                           {"ui/Hero.prefab", "ui/Hero.txt", "ui/Ghost.txt"});
        manifest.AddBundle("shared", "2", std::vector<std::string>{}, {"shared/Shared.txt"});
        manifest.AddBundle("tables", "3", std::vector<std::string>{},
                           {"data/Tables/Hero.json", "data/Broken.json"});
        ASSERT_TRUE(BinaryParser::SaveManifest(&manifest, SystemConfig::CacheFolder() + "abManifest.bytes"));

        const Ref<SceneObject> host = SceneObject::Create("Resources");
        m_Factory = host->AddComponent<ResourceFactory>();
        host->AddComponent<AssetBundlesLoader>();
        ResourceManager::LoadManifest();
        m_Console.Clear();
    }

    // Bundles live in a process-wide factory and would otherwise leak into the next test.
    ~ResourceManagerTest() override { ProcessReset::Bundles(); }

    static void WriteBundle(const std::string& name, const Tools::FileSet& files)
    {
        const std::string bytes = Tools::Zip(files);
        ASSERT_TRUE(FileUtils::SaveBytes(SystemConfig::CacheFolder() + name, AsBytes(bytes)));
    }

    // Looks the bundle up without loading it or taking a reference, and gives null for a name the
    // factory does not hold.
    static BundlePtr CachedBundle(const std::string& name)
    {
        const BundlePtr* bundle = BundleFactory::Instance().Bundles().TryGet(name);
        return bundle ? *bundle : nullptr;
    }

    // Advances by one frame, however long, so that the unscaled clock lands on the given time.
    // Going from 10 to 70 is a single frame of 60 seconds.
    static void StepTo(double unscaledTime) { StepFrames(1, unscaledTime - FrameTime::UnscaledNowPrecise()); }

    Ref<ResourceFactory> m_Factory;
};

TEST_F(ResourceManagerTest, InstanceArrivesLaterAndItsBundlesAreFreedOneReleasePassAfterAnother)
{
    std::vector<std::string> prefabs;
    Ref<SceneObject> hero;
    // The request carries a folder, but the prefab name and the record passed back use the last
    // segment.
    AssetCacheManager::GetInstance("ui/Hero.prefab",
                                   InstanceLoaded<>([&](const std::string& prefab, std::int64_t guid,
                                                        Ref<Object> go, const ResourcePtr& res) {
                                       prefabs.push_back(prefab);
                                       hero = go.As<SceneObject>();
                                       EXPECT_EQ(guid, static_cast<std::int64_t>(hero.ID()));
                                       EXPECT_EQ(res->Name(), "Hero.prefab");
                                   }));
    EXPECT_THAT(prefabs, IsEmpty());
    // The bundle and its dependency are loaded inside the call; the instance itself needs further
    // frames.
    ASSERT_TRUE(CachedBundle("hero") && CachedBundle("shared"));
    EXPECT_TRUE(CachedBundle("hero")->IsLoaded() && CachedBundle("shared")->IsLoaded());

    ASSERT_TRUE(StepUntil([&] { return !prefabs.empty(); }));
    EXPECT_THAT(prefabs, ElementsAre("Hero.prefab"));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->GetTransform().LocalPosition().x, 1.0f);
    // The instance accounts for the one reference, which is given back when it is destroyed.
    const ResourcePtr record = m_Factory->Resources().at("Hero.prefab");
    EXPECT_EQ(record->ReferenceCount(), 1);

    StepTo(10.0);
    DestroyNow(hero);
    EXPECT_EQ(record->ReferenceCount(), 0);
    // Initialising the factory here, at second 10, gives the release times below a known starting
    // point.
    m_Factory->Initialize();

    // The unused record outlives seconds 70 and 129 and is freed at 130, together with the hero
    // bundle. The shared bundle loses its last user at that moment and goes 60 seconds later, at
    // 190.
    StepTo(70.0);
    EXPECT_TRUE(record->IsInitialized());
    StepTo(129.0);
    EXPECT_TRUE(record->IsInitialized());
    StepTo(130.0);
    EXPECT_FALSE(record->IsInitialized());
    EXPECT_FALSE(CachedBundle("hero")->IsLoaded());
    EXPECT_TRUE(CachedBundle("shared")->IsLoaded());
    StepTo(190.0);
    EXPECT_FALSE(CachedBundle("shared")->IsLoaded());
    // No bundle may be left in the update list once both are freed.
    EXPECT_EQ(BundleFactory::Instance().UpdateCount(), 0);
    EXPECT_THAT(m_Console.Errors(), IsEmpty());
}

TEST_F(ResourceManagerTest, BatchCallsBackOnceWithEverySlotFilledInNameOrder)
{
    // One of the three names is loaded beforehand, so the batch mixes a finished resource with
    // pending ones.
    ResourcePtr preloaded;
    ASSERT_TRUE(AssetCacheManager::GetResourceSync("Shared.txt", preloaded));

    int calls = 0;
    std::vector<std::string> texts;
    ResourcePtr last;
    const std::vector<std::string> names = {"ui/Hero.prefab", "Hero.txt", "Shared.txt"};
    AssetCacheManager::GetResources(names, [&](const ObjectList& objects, ResourcePtr res) {
        ++calls;
        // The record handed over belongs to the last name of the batch, not to the one that
        // finished last.
        last = std::move(res);
        for (const Ref<Object>& object : objects)
            texts.push_back(object ? object->Name() : "");
    });
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    // Extra frames would expose a second callback.
    StepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(texts, ElementsAre("Hero", HasSubstr("Hero"), HasSubstr("Shared")));
    EXPECT_EQ(last->Name(), "Shared.txt");

    int empty = 0;
    // An empty batch calls back inside the call, with no objects and no record.
    AssetCacheManager::GetResources({}, [&](const ObjectList& objects, const ResourcePtr& res) {
        empty += objects.empty() && !res ? 1 : 0;
    });
    EXPECT_EQ(empty, 1);
}

TEST_F(ResourceManagerTest, PrefabOfNoBundleIsLoggedOnceAndNeverDelivered)
{
    int delivered = 0;
    // The extension is added to the name. The caller is not told of the failure, so code that
    // waits for this callback must not depend on it.
    AssetCacheManager::LoadPrefabAsync("Nope", [&](Ref<SceneObject>) { ++delivered; });
    StepFrames(5);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(m_Console.Count("Loading prefab ( Nope.prefab ) fail!"), 1);

    Ref<SceneObject> found;
    AssetCacheManager::LoadPrefabAsync("Hero", [&](Ref<SceneObject> go) { found = go; });
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(found); }));
    // The prefab comes back switched off although its text does not ask for that, so whoever uses
    // it has to activate what they make from it.
    EXPECT_FALSE(found->IsActiveSelf());
}

TEST_F(ResourceManagerTest, LoadThatCannotStartCallsBackEmptyEachTimeItIsAskedFor)
{
    std::vector<bool> arrived;
    const auto record = [&](Ref<Object> obj, const ResourcePtr&) {
        arrived.push_back(static_cast<bool>(obj));
    };
    // The name is in no bundle, so the load cannot start. The empty answer still comes a frame
    // later and not inside the call, as a successful one would.
    m_Factory->LoadSingleAsync("Later.txt", record, true);
    EXPECT_THAT(arrived, IsEmpty());
    StepFrames(1);
    EXPECT_THAT(arrived, ElementsAre(false));

    // A failed start is not remembered as finished: asking again tries again, logs again and
    // answers again.
    m_Factory->LoadSingleAsync("Later.txt", record, true);
    StepFrames(1);
    EXPECT_THAT(arrived, ElementsAre(false, false));
    // The blanks in the message are the bundle and path names, which are empty for an unknown
    // resource.
    EXPECT_EQ(m_Console.Count("BundleAssetSingle( Later.txt =>  ) async load single resource(  ) failure"),
              2);
}

TEST_F(ResourceManagerTest, RecordOfAllAssetsTakesThemFromTheBundleAndGivesTheBundleBack)
{
    // This record holds a list of objects in place of a single one. For "Hero.txt" the list
    // contains one entry.
    const ResourcePtr now = m_Factory->LoadAllSync("Hero.txt", true);
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->IsLoaded());
    ASSERT_EQ(now->ObjectAll().size(), 1u);
    EXPECT_EQ(now->ObjectAll()[0].As<TextAsset>()->Text(), "hero");
    const BundlePtr hero = CachedBundle("hero");
    ASSERT_TRUE(hero);
    // The record accounts for the bundle's one reference.
    EXPECT_EQ(hero->ReferenceCount(), 1);

    std::vector<std::size_t> arrived;
    const auto record = [&](const ObjectList& objects, const ResourcePtr&) {
        arrived.push_back(objects.size());
    };
    // The shared bundle is reached here through a record of its own, with the answer arriving
    // after frames have passed.
    const ResourcePtr later = m_Factory->LoadAllAsync("Shared.txt", record, true);
    ASSERT_TRUE(later);
    EXPECT_THAT(arrived, IsEmpty());
    ASSERT_TRUE(StepUntil([&] { return !arrived.empty(); }));
    EXPECT_THAT(arrived, ElementsAre(1u));
    EXPECT_EQ(later->ObjectAll()[0].As<TextAsset>()->Text(), "shared");
    EXPECT_THAT(m_Console.Errors(), IsEmpty());

    // What the bundle lacks is logged; a load that cannot start calls back empty each time it is asked for.
    EXPECT_THAT(m_Factory->LoadAllSync("Ghost.txt", true)->ObjectAll(), IsEmpty());
    // The bundle is found but the asset is not, so the message can name both the bundle and the
    // path.
    EXPECT_EQ(m_Console.Count("BundleAssetAll( Ghost.txt => hero ) nonexistent resource: ui/Ghost.txt"), 1);
    EXPECT_THAT(m_Factory->LoadAllSync("Nothing.txt", true)->ObjectAll(), IsEmpty());
    EXPECT_EQ(m_Console.Count("nonexistent resource"), 1) << "without a bundle there is nothing to look in";
    // The list still holds the size reported for "Shared.txt".
    arrived.clear();
    m_Factory->LoadAllAsync("Later.txt", record, true);
    StepFrames(1);
    m_Factory->LoadAllAsync("Later.txt", record, true);
    StepFrames(1);
    EXPECT_THAT(arrived, ElementsAre(0u, 0u));
    EXPECT_EQ(m_Console.Count("BundleAssetAll( Later.txt =>  ) async load all resource(  ) failure, bundle "
                              "request is null!"),
              2);

    // Released, the records give their bundle references back and forget what they held.
    EXPECT_EQ(hero->ReferenceCount(), 2);
    // Two records refer to the hero bundle at this point, "Hero.txt" and "Ghost.txt". The latter
    // found no asset but took its reference all the same, so it must be released as well to reach
    // zero.
    for (const char* name : {"Hero.txt", "Ghost.txt", "Shared.txt"})
        m_Factory->ImmediateRelease(name);
    EXPECT_EQ(hero->ReferenceCount(), 0);
    EXPECT_FALSE(now->IsLoaded());
    EXPECT_THAT(later->ObjectAll(), IsEmpty());
}

TEST_F(ResourceManagerTest, CallbackAddedToAFinishedGroupRunsInTheNextTick)
{
    std::vector<std::string> calls;
    // Loading synchronously first means the group is already finished when the callback is added.
    m_Factory->LoadSingleSync("Hero.txt", true);
    m_Factory->LoadSingleAsync(
        "Hero.txt",
        [&](Ref<Object>, const ResourcePtr&) {
            calls.push_back("first");
            // A callback may ask for the same resource again. The new callback is kept for the
            // next tick and does not join the run in progress, so a callback that keeps re-adding
            // itself cannot trap a single frame.
            m_Factory->LoadSingleAsync(
                "Hero.txt", [&](Ref<Object>, const ResourcePtr&) { calls.push_back("second"); }, true);
        },
        true);
    StepFrames(1);
    EXPECT_THAT(calls, ElementsAre("first"));
    StepFrames(1);
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    m_Factory->LoadSingleAsync(
        "Hero.txt", [&](Ref<Object>, const ResourcePtr&) { calls.push_back("dropped"); }, true);
    // Releasing the record before the tick discards the callbacks that still wait on it.
    m_Factory->ImmediateRelease("Hero.txt");
    StepFrames(2);
    EXPECT_EQ(std::ranges::count(calls, "dropped"), 0);
}

TEST_F(ResourceManagerTest, ManualResourceSurvivesTheReleaseOfItsBundle)
{
    // The caller takes the asset out of the counting: the record is given up within the call, with
    // no references and no longer initialised, while the text stays usable.
    const Ref<TextAsset> text = AssetCacheManager::GetManualResourceSync<TextAsset>("Hero.txt");
    ASSERT_TRUE(text);
    const ResourcePtr record = m_Factory->Resources().at("Hero.txt");
    EXPECT_EQ(record->ReferenceCount(), 0);
    EXPECT_FALSE(record->IsInitialized());

    // Forced passes replace waiting for the release interval. They free the bundle, and the text
    // must still be readable afterwards.
    m_Factory->Initialize();
    m_Factory->ImmediateUpdate();
    m_Factory->ImmediateUpdate();
    StepFrames(1);
    EXPECT_FALSE(CachedBundle("hero")->IsLoaded());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hero");
}

TEST_F(ResourceManagerTest, LoadAfterTooManyUnloadsStartsFromZero)
{
    // Counts run from 1 to 0 to -1, and the step below zero is logged. The next load must bring
    // the record to 1; adding to -1 would give 0 and let the release pass free a resource in use.
    const ResourcePtr record = m_Factory->LoadSingleSync("Hero.txt", true);
    record->Unload();
    record->Unload();
    EXPECT_EQ(m_Console.Count("Resource( Hero.txt ) amounts of unload: refCount=-1"), 1);
    m_Factory->LoadSingleSync("Hero.txt", true);
    EXPECT_EQ(record->ReferenceCount(), 1);

    // A release pass with the count at 1 has to leave the record alone.
    m_Factory->Initialize();
    m_Factory->ImmediateUpdate();
    EXPECT_TRUE(record->IsInitialized());
}

TEST_F(ResourceManagerTest, BundleReferencesAreTakenOnceForEachLoadOfTheFile)
{
    BundleFactory& factory = BundleFactory::Instance();
    // The second request raises the count of the hero bundle to 2 but does not take the dependency
    // again, so the shared bundle stays at 1. Both bundles are in the update list.
    const BundlePtr hero = factory.LoadBundleAsync("hero", nullptr);
    factory.LoadImpl("hero", true);
    EXPECT_EQ(hero->ReferenceCount(), 2);
    EXPECT_EQ(CachedBundle("shared")->ReferenceCount(), 1);
    EXPECT_EQ(factory.UpdateCount(), 2);

    ASSERT_TRUE(StepUntil([&] { return hero->IsLoaded(); }));
    // Both references are returned before an update runs. The first update frees the hero bundle
    // and drops the shared one to 0; the second frees the shared bundle.
    factory.Unload("hero");
    factory.Unload("hero");
    factory.Update();
    EXPECT_EQ(CachedBundle("shared")->ReferenceCount(), 0);
    factory.Update();
    EXPECT_FALSE(CachedBundle("shared")->IsInitialized());
    EXPECT_EQ(factory.UpdateCount(), 0);
}

TEST_F(ResourceManagerTest, BundleCallbackAddedToAFinishedGroupRunsInTheNextTick)
{
    BundleFactory& factory = BundleFactory::Instance();
    std::vector<std::string> calls;
    // Bundle callbacks follow the same rule as resource callbacks: one added from inside another
    // waits for the next tick.
    factory.LoadBundleAsync("shared", [&](const std::shared_ptr<AssetBundle>& bundle, const BundlePtr&) {
        calls.push_back(bundle ? "first" : "none");
        BundleFactory::Instance().LoadBundleAsync(
            "shared",
            [&](const std::shared_ptr<AssetBundle>&, const BundlePtr&) { calls.push_back("second"); });
    });
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    EXPECT_THAT(calls, ElementsAre("first"));
    StepFrames(1);
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    // This callback is still waiting when the bundle is released, so it is dropped and the list
    // stays at two entries.
    factory.LoadBundleAsync(
        "shared", [&](const std::shared_ptr<AssetBundle>&, const BundlePtr&) { calls.push_back("x"); });
    factory.ImmediateRelease("shared");
    StepFrames(2);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(CachedBundle("shared")->IsInitialized());
}

TEST_F(ResourceManagerTest, DependencyCircleEndsAndNamesOutsideTheCacheAreRefused)
{
    WriteBundle("ring1", {{"r1.txt", "1"}});
    WriteBundle("ring2", {{"r2.txt", "2"}});
    BundleManifest manifest;
    // The two bundles name each other, and the second also lists an empty dependency name. Loading
    // must end: ring1 keeps ring2 as a dependency, while ring2 ends up with none, since the way
    // back and the empty name are both left out.
    manifest.AddBundle("ring1", "1", std::vector<std::string>{"ring2"}, {});
    manifest.AddBundle("ring2", "2", std::vector<std::string>{"ring1", ""}, {});
    ResourceManager::SetManifest(manifest);
    const BundlePtr ring = BundleFactory::Instance().LoadBundleSync("ring1");
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->IsLoaded());
    ASSERT_EQ(ring->Dependencies().size(), 1u);
    EXPECT_THAT(ring->Dependencies()[0]->Dependencies(), IsEmpty());

    // A bundle without a file still yields an object. Asset calls on it log that the bundle is
    // null and return nothing.
    const BundlePtr missing = BundleFactory::Instance().LoadBundleSync("missing");
    EXPECT_EQ(m_Console.Count("Bundle( missing ) path not exist!!!"), 1);
    EXPECT_FALSE(missing->LoadAssetSingleSync<TextAsset>("a.txt"));
    EXPECT_FALSE(missing->LoadAssetAllAsync("a.txt"));
    EXPECT_EQ(m_Console.Count("Sync Load AssetSingle missing->a.txt( TextAsset ) AssetBundle is null!!"), 1);
    EXPECT_EQ(m_Console.Count("Async Load AssetAll missing->a.txt AssetBundle is null!!"), 1);

    // Names that climb out of the cache folder are refused, also when the climb follows a harmless
    // segment, and so are absolute paths. The plain name resolves to a file inside the folder.
    for (const char* name : {"../hero", "/etc/passwd", "a/../../hero"})
        EXPECT_FALSE(ResourceManager::FindBundleFilename(name)) << name;
    EXPECT_EQ(ResourceManager::FindBundleFilename("hero"), SystemConfig::CacheFolder() + "hero");
}

TEST_F(ResourceManagerTest, PathMapPairsChildrenByPositionAndKeepsTheFirstOfAKey)
{
    // Element names do not matter: children are read in pairs, as x.png to "one", x.png to "two",
    // and a y.png with no partner. The first value of a repeated key wins, and the odd one out is
    // dropped.
    ResourceManager::FillPathFile("<root><a>x.png</a><b>one</b><a>x.png</a><b>two</b><a>y.png</a></root>");
    EXPECT_EQ(ResourceManager::GetRelativePath("X.PNG", false), "one");
    EXPECT_FALSE(ResourceManager::GetRelativePath("y.png", false));
    // Filling adds to the map, so the entries read during setup are still found.
    EXPECT_EQ(ResourceManager::GetRelativePath("NOTE.txt", false), "texts/note");
    // The manifest lookup is case sensitive, unlike the path map above.
    EXPECT_FALSE(ResourceManager::GetManifestResourceToBundle("UI/HERO.PREFAB"));
    EXPECT_EQ(ResourceManager::GetManifestResourceToBundle("ui/Hero.prefab"), "hero");

    const struct
    {
        const char* name;
        bool packed;
        bool exported;
    } cases[] = {
        {"a.PNG", true, false}, {"a", false, false}, {"t.Json", false, true}, {"s.scene", true, false}};
    // The decision rests on the extension, whatever its case; a name without one is neither packed
    // nor exported.
    for (const auto& [name, packed, exported] : cases)
    {
        EXPECT_EQ(ResourceManager::IsPacked(name), packed) << name;
        EXPECT_EQ(ResourceManager::IsExport(name), exported) << name;
    }
}

TEST_F(ResourceManagerTest, BuiltInLoadsAreCountedAndInstancesGiveTheirReferenceBack)
{
    ResourcePtr record;
    // The copy holds one reference and the plain load that follows adds another, giving 2.
    // Destroying the copy returns its own and leaves 1.
    const Ref<SceneObject> copy =
        AssetCacheManager::GetNoBundleInstanceSync<SceneObject>("Hero.prefab", record);
    ASSERT_TRUE(copy);
    EXPECT_EQ(record->RelativePath(), "hero");
    AssetCacheManager::GetNoBundleResourceSync("Hero.prefab", record);
    EXPECT_EQ(record->ReferenceCount(), 2);
    DestroyNow(copy);
    EXPECT_EQ(record->ReferenceCount(), 1);

    // The two loads differ in the requested type but count on the same entry, whose key has no
    // extension. It survives the first release and disappears with the second.
    EXPECT_TRUE(AssetCacheManager::GetLocalResource<TextAsset>("texts/Note.txt"));
    EXPECT_TRUE(AssetCacheManager::GetLocalResource("texts/Note.txt"));
    AssetCacheManager::ReleaseLocalResource("texts/Note.txt");
    ASSERT_TRUE(ResourceManager::LocalResource("texts/Note"));
    EXPECT_TRUE(ResourceManager::LocalResource("texts/Note")->IsLoaded());
    AssetCacheManager::ReleaseLocalResource("texts/Note.txt");
    EXPECT_FALSE(ResourceManager::LocalResource("texts/Note"));
    // Releasing a name that was not loaded does nothing and logs no error.
    AssetCacheManager::ReleaseLocalResource("never/Loaded.txt");
    EXPECT_THAT(m_Console.Errors(), IsEmpty());
}

TEST_F(ResourceManagerTest, EmptyNamesGiveTheEmptyResultWithTheLoadersMessage)
{
    int calls = 0;
    // An empty name still calls back, with neither object nor record, so a waiting caller is not
    // left hanging.
    AssetCacheManager::GetResource("",
                                   [&](Ref<Object> obj, const ResourcePtr& res) { calls += !obj && !res; });
    AssetCacheManager::GetInstance("", InstanceLoaded<>([&](const std::string& prefab, std::int64_t guid,
                                                            Ref<Object> go, const ResourcePtr& res) {
                                       // A guid of -1 stands for no instance.
                                       calls += prefab.empty() && guid == -1 && !go && !res;
                                   }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m_Console.Count("Async load bundle asset name is null."), 1);
    EXPECT_EQ(m_Console.Count("Async load bundle instance name is null."), 1);

    SceneObject::Create("Other")->AddComponent<ResourcesLoader>();
    ResourcePtr record;
    EXPECT_THAT(AssetCacheManager::GetResourceAllSync("", record), IsEmpty());
    EXPECT_EQ(m_Console.Count("Aync load assetAll name is null."), 1);
}

TEST_F(ResourceManagerTest, MissingManifestIsLoggedAndTheLoaderIsStillInitialised)
{
    FileUtils::DeleteFile(SystemConfig::CacheFolder() + "abManifest.bytes");
    // The manifest in memory is dropped as well as the file, so that nothing read during setup can
    // hide the failure.
    ResourceManager::SetManifest(std::nullopt);
    int reported = 0;
    // Progress is reported as 1 of 1 inside the call even though the file is gone, so it marks the
    // end of the attempt and not its success.
    ResourceManager::LoadManifest({}, [&](int done, int total) { reported += done == 1 && total == 1; });
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(m_Console.Count("ResourceManager LoadManifest Failure: Assets/TempBundle/abManifest.bytes"), 1);
    EXPECT_FALSE(ResourceManager::Manifest());
}

TEST_F(ResourceManagerTest, DamagedFilesGiveNothingAndKeepWhatWasReadBefore)
{
    FileUtils::SaveText(SystemConfig::CacheFolder() + "abManifest.bytes", "\x05\x00\x00\x00cut");
    ResourceManager::LoadManifest();
    // The manifest read during setup still answers after the failed read.
    EXPECT_EQ(ResourceManager::GetBundlePath("Hero.txt"), "hero");

    const std::string bundle = Tools::Zip({{"ui/Hero.txt", "hero"}});
    // Half an archive is written over the hero bundle. Opening it raises an exception that is
    // caught and logged with the path, and the bundle stays unloaded.
    FileUtils::SaveText(SystemConfig::CacheFolder() + "hero", bundle.substr(0, bundle.size() / 2));
    ResourcePtr record;
    EXPECT_FALSE(AssetCacheManager::GetResourceSync("Hero.txt", record));
    EXPECT_FALSE(CachedBundle("hero")->IsLoaded());
    EXPECT_EQ(
        m_Console.Count("Bundle( hero ) LoadFromFile( " + SystemConfig::CacheFolder() + "hero ) Exception: "),
        1);
}

TEST_F(ResourceManagerTest, ObjectsAreGivenBackByTheirKind)
{
    const Ref<SceneObject> kept = SceneObject::Create("Kept");
    Ref<Object> reference = kept;
    // For a scene object this clears the reference passed in and leaves the object alive.
    ResourceManager::ReleaseAsset(reference);
    EXPECT_FALSE(reference);
    const Ref<Material> material = Asset::Create<Material>();
    // Other assets, such as this material, are destroyed; the effect is checked after a frame.
    ResourceManager::ReleaseAsset(Ref<Object>(material));

    const Ref<SceneObject> owner = SceneObject::Create("Owner");
    // Releasing through the component destroys the object that carries it. A null component is
    // accepted.
    AssetCacheManager::ReleaseInstance(owner->AddComponent<AutoUnloadByGameObject>());
    AssetCacheManager::ReleaseInstance(nullptr);
    StepFrames(1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(material);
    EXPECT_FALSE(owner);
}

TEST_F(ResourceManagerTest, BundleLoaderReportsProgressOnlyWhileTheAssetLoads)
{
    std::vector<int> reports;
    bool arrived = false;
    const LoadProgress progress = [&](int percent) { reports.push_back(percent); };
    AssetCacheManager::GetResource(
        "Hero.txt", [&](Ref<Object>, const ResourcePtr&) { arrived = true; }, progress);
    // The first report, 0 percent, is made inside the call.
    EXPECT_THAT(reports, ElementsAre(0));
    ASSERT_TRUE(StepUntil([&] { return arrived; }, 0.05));
    const std::size_t whileLoading = reports.size();
    // Once the asset has arrived the reports must stop, so five more frames may not add one.
    StepFrames(5, 0.05);
    EXPECT_EQ(reports.size(), whileLoading);

    // The resource is loaded by now, so there is no progress to report. The missing callback is
    // accepted too.
    AssetCacheManager::GetResource("Hero.txt", nullptr, progress);
    StepFrames(3, 0.05);
    EXPECT_EQ(reports.size(), whileLoading);

    SceneObject::Create("Other")->AddComponent<ResourcesLoader>();
    AssetCacheManager::GetResource("Shared.txt", nullptr, progress);
    StepFrames(3, 0.05);
    EXPECT_EQ(reports.size(), whileLoading);
}

TEST_F(ResourceManagerTest, PathMapIsBuiltFromBothResourceFoldersAndReadsBack)
{
    const std::string data = Device::DataFolder() + "/";
    // The path map should keep the prefab and the note. The .meta file, the map file itself and
    // the hidden folder are left out, and the second hero.prefab collides with the first.
    for (const char* file : {"Bundle/Resources/UI/Hero.prefab", "Bundle/Resources/UI/Hero.prefab.meta",
                             "Bundle/Resources/Config/ResourceInfo.xml", "NoBundle/Resources/Texts/Note.TXT",
                             "NoBundle/Resources/Other/hero.prefab", "NoBundle/Resources/.hidden/x.png"})
        FileUtils::SaveText(data + file, "x");
    ResourceManager::BuildPathFile();
    // Keys are lower-case file names, so both prefabs map to "hero.prefab". The one from the
    // Bundle folder is kept and the other is reported.
    EXPECT_EQ(m_Console.Count("File info repeat to add: key=hero.prefab value=other/hero.prefab"), 1);

    const std::string written =
        FileUtils::LoadFileText(SystemConfig::InfoFolder() + "Config/ResourceInfo.xml");
    EXPECT_EQ(written,
              "<root>\n<k>hero.prefab</k>\n<v>ui/hero</v>\n<k>note.txt</k>\n<v>texts/note</v>\n</root>\n");
    // Feeding the written text back checks that writer and reader agree on the pairing of keys and
    // values.
    ResourceManager::FillPathFile(written);
    EXPECT_EQ(ResourceManager::GetRelativePath("Hero.prefab", false), "ui/hero");
}

TEST_F(ResourceManagerTest, DelayedInstanceIsDestroyedAfterItsDurationOfRealTime)
{
    Ref<SceneObject> hero;
    int calls = 0;
    TimerManager::Tick();
    // The duration is in milliseconds, whereas the frame steps below are in seconds.
    AssetCacheManager::GetDelayReleaseInstance(
        "Hero.prefab", 2000,
        InstanceLoaded<>([&](const std::string&, std::int64_t, Ref<Object> go, const ResourcePtr&) {
            ++calls;
            hero = go.As<SceneObject>();
        }));
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    ASSERT_TRUE(hero);
    const ResourcePtr record = m_Factory->Resources().at("Hero.prefab");

    // After 1.5 seconds the 2000 ms are not over. Another second brings the total to at least 2.5,
    // so the timer fires. The frame after each tick lets a pending destruction take effect.
    StepFrames(1, 1.5);
    TimerManager::Tick();
    StepFrames(1);
    EXPECT_TRUE(hero);
    StepFrames(1, 1.0);
    TimerManager::Tick();
    StepFrames(1);
    EXPECT_FALSE(hero);
    // The timer's destruction must return the reference, as destroying the instance by hand does.
    EXPECT_EQ(record->ReferenceCount(), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ResourceManagerTest, WatcherWritesTheListOfTheIdItLeaves)
{
    ResourceWatcher& watcher = ResourceWatcher::Instance();
    // The watcher is still disabled here, so this name must not appear in the list.
    watcher.Watch("ignored");
    watcher.SetEnable(true);
    // Names are trimmed before they are compared, so this one and the third are the same entry.
    watcher.Watch(" a/b.png ");
    watcher.Watch("c.txt");
    watcher.Watch("a/b.png");
    // Changing the id writes the collected names to a file named after the old id, which is -1
    // before one has been set.
    watcher.SetID(5);
    EXPECT_EQ(FileUtils::LoadFileText(Device::DataFolder() + "/Watcher/-1.txt"), "a/b.png\nc.txt\n");
    EXPECT_EQ(watcher.ID(), 5);
    // No name was watched under id 5, yet its file is still written.
    watcher.SetID(6);
    EXPECT_TRUE(FileUtils::FileExists(Device::DataFolder() + "/Watcher/5.txt"));
}

using NoLoaderTest = KernelTest;

// Runs on the plain kernel fixture, which sets up neither loader nor factory. Callers still get
// their callback, with the requested prefab name passed back and -1 as guid.
TEST_F(NoLoaderTest, LoadsWithoutLoaderOrFactoryGiveTheEmptyResult)
{
    int empty = 0;
    AssetCacheManager::GetResource("a.txt",
                                   [&](Ref<Object> obj, const ResourcePtr& res) { empty += !obj && !res; });
    AssetCacheManager::GetInstance("a.prefab",
                                   InstanceLoaded<>([&](const std::string& prefab, std::int64_t guid,
                                                        Ref<Object> go, const ResourcePtr& res) {
                                       empty += prefab == "a.prefab" && guid == -1 && !go && !res;
                                   }));
    ResourcePtr record;
    EXPECT_FALSE(AssetCacheManager::GetResourceSync("a.txt", record));
    EXPECT_EQ(empty, 2);

    // A loader without a resource factory gives the empty result as well, before and after the
    // manifest is loaded.
    SceneObject::Create("Loader")->AddComponent<ResourcesLoader>();
    EXPECT_FALSE(ResourceManager::GetResourceSync("a.txt", false));
    ResourceManager::LoadManifest();
    EXPECT_FALSE(AssetCacheManager::GetResourceSync("a.txt", record));
}

TEST_F(ResourceManagerTest, BundleTextIsReadByItsLastSegmentAndGivenBack)
{
    // The folders in the name are ignored; the last segment is what the manifest is asked for.
    EXPECT_EQ(FileUtils::LoadBundleText("any/folder/Hero.txt"), "hero");
    EXPECT_FALSE(FileUtils::LoadBundleBytes("Nope.txt"));

    SystemSwitch::ReleaseOn();
    // With release mode on, the same text is read from the bundle. The mode is switched off again
    // so that it does not affect what follows.
    EXPECT_EQ(FileUtils::LoadModeText("x/Hero.txt"), "hero");
    SystemSwitch::ReleaseOff();

    const ResourcePtr record = ResourceManager::GetResourceSync<TextAsset>("Hero.txt", true);
    ASSERT_TRUE(record);
    // A count of 1 for this single load shows that the text reads above returned their references.
    EXPECT_EQ(record->ReferenceCount(), 1);
    record->Unload();
}

TEST_F(ResourceManagerTest, JsonTableIsLoadedOnceByItsWholeNameAndGivesItsResourceBack)
{
    SharedJsonTable table;
    // The table is cached under the whole name given, while the resource behind it is recorded by
    // its last segment, "Hero.json".
    ASSERT_TRUE(JsonParser::TryGet("Tables/Hero", table));
    EXPECT_EQ(table->Name(), "Hero");
    EXPECT_EQ(table->GetValue<int>(5, "hp"), 50);
    EXPECT_EQ(m_Console.Count("JsonParser load resource json file( Tables/Hero.json ) finish."), 1);
    EXPECT_EQ(JsonParser::Get("Tables/Hero"), table);
    EXPECT_EQ(m_Console.Count("JsonParser load resource json file("), 1) << "cached after the first load";
    ASSERT_TRUE(m_Factory->Resources().contains("Hero.json"));
    // The parsed table does not need the text any longer, so the resource has no users left.
    EXPECT_EQ(m_Factory->Resources().at("Hero.json")->ReferenceCount(), 0);

    JsonParser::Remove("Tables/Hero");
    EXPECT_NE(JsonParser::Get("Tables/Hero"), table) << "loaded anew once removed";
    // Takes the reloaded table out of the parser's cache again, so that it is not left behind.
    JsonParser::Remove("Tables/Hero");
}

TEST_F(ResourceManagerTest, JsonTableThatCannotBeLoadedIsNotCachedAndIsTriedAgain)
{
    const struct
    {
        const char* name;
        // For "Missing" there is no text to parse and so no parse error. The broken text is parsed
        // once by TryGet and once by Get, which makes two and shows that the failure was not
        // cached.
        int parseErrors;
    } cases[] = {{"Missing", 0}, {"Broken", 2}};
    for (const auto& [name, parseErrors] : cases)
    {
        // Starting with an old table checks that a failed lookup empties the output and does not
        // leave the previous value in place.
        SharedJsonTable table = std::make_shared<JsonTable>("Stale", "[]");
        EXPECT_FALSE(JsonParser::TryGet(name, table)) << name;
        EXPECT_FALSE(table) << name;
        EXPECT_FALSE(JsonParser::Get(name)) << name;
        EXPECT_EQ(m_Console.Count(std::string(name) + ": parse error"), parseErrors) << name;
        const std::string resource = std::string(name) + ".json";
        // A record need not exist for a name that is in no bundle; where there is one, its
        // reference must have been returned despite the failure.
        if (m_Factory->Resources().contains(resource))
        {
            EXPECT_EQ(m_Factory->Resources().at(resource)->ReferenceCount(), 0) << name;
        }
    }
    EXPECT_EQ(m_Console.Count("JsonParser load resource json file("), 0);
}

} // namespace
} // namespace Orvane::Tests
