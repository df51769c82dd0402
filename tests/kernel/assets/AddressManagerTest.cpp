/*
 * Checks loading, instantiation, scene handling and reference counting of addressed assets, along
 * with the helpers that tie a handle to a scene object or an entity. The fixture installs two
 * small bundles, and tests either read the shipped copies or fetch them from a loopback server.
 * Many checks rest on reference counts: a load through the fixture's helper adds one reference
 * that the test must give back. Instances, binders and entities hold references of their own,
 * which have to disappear together with their owners. Asynchronous results and deferred
 * destruction become visible when frames are stepped.
 */
#include "kernel/assets/AddressManager.h"

#include "engine/base/Digest.h"
#include "engine/content/AssetImporter.h"
#include "engine/content/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "kernel/assets/AddressBinders.h"
#include "kernel/assets/AddressEntityManager.h"
#include "kernel/assets/CatalogParser.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The decoder ignores the file's bytes and yields an empty sprite, so the sprite tests need no
// real image data.
AssetImporter::Finish DecodeBlankSprite(const std::string&)
{
    return [](ImportContext& context) { context.Add(Asset::Create<Sprite>()); };
}

class AddressManagerTest : public KernelTest
{
protected:
    void SetUp() override
    {
        // The importer is registered ahead of the content, so that ".blank" files can be turned
        // into sprites when they are loaded.
        AssetImporters::Register({".blank"}, {{&TypeOf<Sprite>}, &DecodeBlankSprite});
        TestContent()
            .Settings(R"({"url": "http://host/x/", "labels": {"All": ["a"]}})")
            .Add("a.txt", "A", "a")
            .Add("Door.prefab", R"({"position": [1, 0, 0]})", "a")
            .Add("Hidden.prefab", R"({"active": false})", "a")
            .Add("Park.scene", R"({"objects": [{"name": "Tree"}]})", "a")
            .Add("one.blank", "", "pictures")
            .Add("two.blank", "", "pictures")
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        // Messages logged during setup would otherwise be counted by the tests.
        m_Console.Clear();
    }

    // Loads synchronously and fails the test with the handle's error if that does not work. The
    // returned handle carries a reference, which the caller must release or hand to an owner.
    template <class T>
    static AssetHandle<T> Load(const char* key)
    {
        AssetHandle<T> handle;
        EXPECT_TRUE(AddressManager::LoadAssetSync(key, handle)) << handle.Error();
        return handle;
    }

    // Sets the address without touching the upgrade flag, so that tests can check both states of
    // the flag.
    void ServeBundles()
    {
        m_Server.ServeFolder("/files/", m_Content.Path("streaming/bundles"));
        AddressManager::SetLoadUrl(m_Server.Url("/files/"));
    }

    Sample::LoopbackHttpServer m_Server;
};

TEST_F(AddressManagerTest, ShippedCopyServesARemoteBundleWhileTheUpgradeFlagIsOff)
{
    ServeBundles();
    const auto text = Load<TextAsset>("a.txt");
    EXPECT_EQ(text.Result()->Text(), "A");
    // The load URL is set, yet the server has seen no request: the flag decides, not the URL.
    EXPECT_THAT(m_Server.Targets(), IsEmpty());
    text.Release();
}

TEST_F(AddressManagerTest, UpgradeFetchesFromTheLoadUrlIntoTheBundleCache)
{
    // The flag and the URL are set before the load, because they determine where the bundle comes
    // from.
    AddressManager::SetUpgrade(true);
    ServeBundles();
    const auto text = Load<TextAsset>("a.txt");
    EXPECT_EQ(text.Result()->Text(), "A");
    EXPECT_THAT(m_Server.Targets(), ElementsAre("/files/a.bundle"));
    text.Release();

    // The cache path is made of the bundle's name, the SHA-256 of its file and "__data", so
    // changed content would land in another folder.
    const std::string hash = Digest::Sha256Hex(m_Content.Read("streaming/bundles/a.bundle"));
    EXPECT_TRUE(std::filesystem::exists(SystemConfig::CacheBundlePath() + "a/" + hash + "/__data"));
    EXPECT_EQ(m_Console.Count("AddressManager set upgrade: True"), 1);
}

TEST_F(AddressManagerTest, OnlyLocalModeInitializesByItselfAndAFailureCountsAsDone)
{
    // Outside local mode, stepping frames does not start the initialization.
    StepFrames(2);
    EXPECT_FALSE(AddressManager::Initialized());

    // The catalog is cut down to a single brace so that initialization fails. Initialized still
    // turns true, which means callers have to read the status of the handle to tell success from
    // failure.
    m_Content.Write("streaming/bundles/catalog.json", "{");
    SystemSwitch::LocalOn();
    AddressManager::Initialize();
    ASSERT_TRUE(StepUntil(&AddressManager::Initialized));
    EXPECT_EQ(AddressManager::InitHandle().Status(), OperationStatus::Failed);
}

TEST_F(AddressManagerTest, InvalidCallIsLoggedAndStartsNothing)
{
    // The handle starts out valid so that the last check means something: a refused synchronous
    // call must reset the handle it was given.
    AssetHandle<TextAsset> text = Load<TextAsset>("a.txt");
    LocationsHandle locations;
    InstanceHandle instance;
    // Stands in for the callbacks of refused calls and fails the test if one of them is run.
    const auto never = [](auto) { ADD_FAILURE(); };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"sync load asset", [&] { AddressManager::LoadAssetSync(AssetReference(), text); }},
        {"async load asset", [&] { AddressManager::LoadAssetAsync<TextAsset>(LabelReference(), never); }},
        {"sync load asset location", [&] { AddressManager::LoadAssetLocationSync(nullptr, text); }},
        {"async load asset location", [&] { AddressManager::LoadAssetLocationAsync<TextAsset>({}, never); }},
        {"sync load assets", [&] { AddressManager::LoadAssetsSync("", locations); }},
        {"async load assets", [&] { AddressManager::LoadAssetsAsync("", never); }},
        {"sync instantiate", [&] { AddressManager::InstantiateSync("", instance); }},
        {"async instantiate",
         [] { AddressManager::InstantiateAsync("Door.prefab", Action<InstanceHandle>()); }},
        {"sync load scene", [] { AddressManager::LoadSceneSync(""); }},
        {"async load scene", [] { AddressManager::LoadSceneAsync(""); }},
    };
    // Each call must log its own message exactly once, and the kind in the table is part of that
    // message.
    for (const auto& [kind, call] : cases)
    {
        call();
        EXPECT_EQ(m_Console.Count(fmt::format("AddressManager {} parameter is invalid!", kind)), 1) << kind;
    }
    // Gives a wrongly started operation the chance to reach its callback before the test ends.
    StepFrames();
    EXPECT_FALSE(text.IsValid());
}

TEST_F(AddressManagerTest, OnlyAValueCallbackRunsInsideTheCallOfACompleteLoad)
{
    std::vector<std::string> calls;
    // Takes the asset itself next to the handle, unlike the handle callback used further down; a
    // failed load passes an empty reference.
    const auto byValue = [&](Ref<TextAsset> text, const AssetHandle<TextAsset>&) {
        calls.push_back(text ? text->Text() : "none");
    };
    AddressManager::LoadAssetAsync<TextAsset>("a.txt", byValue);
    // Nothing has loaded the asset yet, so even a value callback has to wait for a frame.
    EXPECT_THAT(calls, IsEmpty());
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));

    LocationsHandle handle;
    const auto locations = AddressManager::LoadAssetsSync<TextAsset>(LabelReference{"All"}, handle);
    ASSERT_EQ(locations.size(), 1u);
    // This handle callback is registered first but arrives last. The asset is already loaded, so
    // the two value callbacks that follow run inside their calls, while this one waits for the
    // next frames; hence "A", "none", "late" after the first "A".
    AddressManager::LoadAssetAsync<TextAsset>(
        "a.txt", [&](const AssetHandle<TextAsset>&) { calls.push_back("late"); });
    AddressManager::LoadAssetLocationAsync<TextAsset>(locations[0], byValue);
    AddressManager::LoadAssetAsync<TextAsset>("nope.txt", byValue);
    StepFrames();
    EXPECT_THAT(calls, ElementsAre("A", "A", "none", "late"));
    // An unknown key is reported through the callback and not as a console error.
    EXPECT_THAT(m_Console.Errors(), IsEmpty());
}

TEST_F(AddressManagerTest, DestroyingOrReleasingAnInstanceGivesItsTemplateBack)
{
    // The second prefab is inactive, which covers an instance that is destroyed without having
    // been active.
    for (const char* key : {"Door.prefab", "Hidden.prefab"})
    {
        Ref<SceneObject> destroyed;
        AddressManager::InstantiateAsync(key, [&](Ref<SceneObject> instance) {
            EXPECT_TRUE(instance->GetComponent<AddressAutoRelease>());
            destroyed = instance;
        });
        ASSERT_TRUE(StepUntil([&] { return destroyed != nullptr; }));
        InstanceHandle handle;
        const Ref<SceneObject> released = AddressManager::InstantiateSync(key, handle);
        const auto original = Load<SceneObject>(key);
        // The three references belong to the instance made asynchronously, the instance made
        // synchronously and this load.
        EXPECT_EQ(original.ReferenceCount(), 3);

        Destroy(destroyed);
        AddressManager::ReleaseInstance(handle);
        StepFrames();
        EXPECT_FALSE(released);
        // Destroying one instance and releasing the other each give back one reference, leaving
        // the test's own.
        EXPECT_EQ(original.ReferenceCount(), 1) << key;
        original.Release();
    }
    EXPECT_THAT(m_Console.Errors(), IsEmpty());
}

TEST_F(AddressManagerTest, InstanceKeepsItsWorldPositionOnRequestAndNeedsItsParentAlive)
{
    const Ref<Transform> parent = SceneObject::Create("Parent")->GetTransform();
    parent->SetLocalPosition({10, 0, 0});
    InstanceHandle handle;
    // The prefab's position is taken as local to the parent: 10 + 1 = 11. With the extra flag in
    // the next call it keeps its world position of 1.
    EXPECT_EQ(AddressManager::InstantiateSync("Door.prefab", handle, parent)->GetTransform().Position().x,
              11);
    EXPECT_EQ(
        AddressManager::InstantiateSync("Door.prefab", handle, parent, true)->GetTransform().Position().x, 1);

    // The optional tells a callback that has not run from one that ran with an empty object.
    std::optional<Ref<SceneObject>> orphan;
    AddressManager::InstantiateAsync(
        "Hidden.prefab", [&](Ref<SceneObject> made) { orphan = made; }, parent);
    // The parent goes while the instantiation is still pending. The callback must still come,
    // empty, and the template must not keep a reference for the instance that was not made.
    DestroyNow(parent->Owner());
    ASSERT_TRUE(StepUntil([&] { return orphan.has_value(); }));
    EXPECT_FALSE(*orphan);
    const auto hidden = Load<SceneObject>("Hidden.prefab");
    EXPECT_EQ(hidden.ReferenceCount(), 1);
    hidden.Release();
}

TEST_F(AddressManagerTest, UnloadingASceneReleasesItsHandle)
{
    const SceneHandle scene = AddressManager::LoadSceneSync("Park.scene");
    AddressManager::UnloadSceneAsync(scene);
    // Unloading is asynchronous, so the scene's objects are still there right after the call.
    EXPECT_TRUE(SceneObject::Find("Tree"));
    StepFrames();
    EXPECT_FALSE(SceneObject::Find("Tree") || scene.IsValid());
}

TEST_F(AddressManagerTest, BoundSpritesAreReleasedOnceAtUnbindOrWithTheirObject)
{
    const auto one = Load<Sprite>("one.blank");
    const auto two = Load<Sprite>("two.blank");
    for (const bool active : {true, false})
    {
        const Ref<SceneObject> image = SceneObject::Create("Image");
        image->SetActive(active);
        // Counts in one round: this load raises the first sprite from 1 to 2; binding the second
        // gives that reference back and leaves the second sprite at 2.
        AddressSpriteBinder::Binding(image, Load<Sprite>("one.blank"), one.Result());
        AddressSpriteBinder::Binding(image, Load<Sprite>("two.blank"), two.Result());
        // Binding the sprite that is already bound changes no count and adds no second binder
        // component.
        AddressSpriteBinder::Binding(image, two, two.Result());
        EXPECT_EQ(image->GetComponents<AddressSpriteBinder>().size(), 1u);

        // The first sprite is no longer bound, so unbinding it, by value or by handle, must not
        // release it again.
        AddressSpriteBinder::Unbind(image, one.Result());
        AddressSpriteBinder::Unbind(image, one);
        EXPECT_EQ(one.ReferenceCount(), 1);
        EXPECT_EQ(two.ReferenceCount(), 2);

        // Destroying the object releases the bound sprite, also when the object is inactive.
        // Binding to the destroyed object afterwards leaves the passed handle's count unchanged.
        DestroyNow(image);
        AddressSpriteBinder::Binding(image, one, one.Result());
        EXPECT_EQ(one.ReferenceCount(), 1);
        EXPECT_EQ(two.ReferenceCount(), 1) << active;
    }
    one.Release();
    two.Release();
}

TEST_F(AddressManagerTest, EntitiesOfOneHandleKeepItAndTheFirstMaterialUntilTheLastGoes)
{
    // The reference of this load passes to the entity manager, which is why the test does not
    // release it itself.
    const auto handle = Load<Sprite>("one.blank");
    const Ref<Material> material = Asset::Create<Material>();
    const Ref<Material> ignored = Asset::Create<Material>();
    const Entity first{1, 1};
    const Entity second{2, 1};
    // The first entry for a handle supplies the material that is kept and later destroyed with it.
    // The material passed with the second entity is left alone.
    AddressEntityManager::Add(first, {handle, material});
    AddressEntityManager::Add(second, {handle, ignored});
    // Adding the same entity again logs an error, the one expected at the end, and must not count
    // as a further user.
    AddressEntityManager::Add(second, {handle, ignored});

    AddressEntityManager::Release(first);
    // The repeated release has to be ignored; if it counted, the second entity would lose its
    // sprite.
    AddressEntityManager::Release(first);
    StepFrames();
    EXPECT_TRUE(handle.IsValid() && material);
    AddressEntityManager::Release(second);
    StepFrames();
    EXPECT_TRUE(!handle.IsValid() && !material && ignored);
    EXPECT_EQ(m_Console.Count("AddressEntityManager remove element: one.blank"), 1);

    const auto other = Load<Sprite>("two.blank");
    AddressEntityManager::Add(first, {other, ignored});
    AddressEntityManager::Add(second, {other, ignored});
    // Clear lets go of the handle at once, without a frame and regardless of how many entities
    // still use it.
    AddressEntityManager::Clear();
    EXPECT_FALSE(other.IsValid());
    EXPECT_THAT(m_Console.Errors(), ElementsAre(HasSubstr("repeat to add entity handle: ")));
}

TEST_F(AddressManagerTest, CatalogParserPairsBundleIdsWithOptionsByPosition)
{
    using Info = CatalogParser::BundleInfo;
    CatalogParser::InfoMap infos;
    CatalogParser::Parse("bundles/catalog.json", infos);
    const std::string hash = Digest::Sha256Hex(m_Content.Read("streaming/bundles/a.bundle"));
    EXPECT_EQ(infos.at("a.bundle"), (Info{"a.bundle", "a", hash}));

    // Builds a catalog whose ids stay fixed while the encoded option data varies. Both results go
    // into the same map, so entries from the earlier catalog remain.
    const auto parse = [&](const std::string& extraData) {
        m_Content.Write("streaming/c.json",
                        R"({"m_InternalIds": ["x/a.bundle", "b.png", "http://h/c", "d.bundle"],
                                                "m_ExtraDataString": ")" +
                            extraData + "\"}");
        CatalogParser::Parse("c.json", infos);
    };
    parse(ToBase64(R"([{"m_BundleName": "A", "m_Hash": "1", "m_Crc": 4000000000}, {"m_BundleName": "C"}])"));
    EXPECT_EQ(infos.at("c"), (Info{"c", "C", ""}));
    // The checksum 4000000000 is above the signed 32-bit limit of 2147483647, so it must be read
    // into a wider or unsigned type.
    EXPECT_EQ(m_Console.Count("Add bundle info( a.bundle = A / 1 ) crc( 4000000000 )"), 1);

    // Three bad inputs follow: no data, data that is not Base64 and an absent file. They leave the
    // map at three entries, and two of them log the parse message.
    parse("");
    parse("???");
    CatalogParser::Parse("missing.json", infos);
    EXPECT_EQ(infos.size(), 3u);
    EXPECT_EQ(m_Console.Count("Catalog file parse exception: "), 2);
}

} // namespace
} // namespace Orvane::Tests
