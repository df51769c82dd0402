/*
 * Runs packed content through the loaders that read it from the local disk: resources, streaming
 * files, built-in scenes and bundle files. Each test packs a small set of files into the fixture's
 * temporary folder, then loads them by name and checks what comes back. Asynchronous requests move
 * on as frames are stepped, so the tests step frames before they look at a result or at the effect
 * of an unload.
 */
#include "engine/content/AssetBundle.h"
#include "engine/content/BuiltInScenes.h"
#include "engine/content/Resources.h"
#include "engine/content/StreamingAssets.h"
#include "tests/engine/content/ContentTest.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using LocalContentTest = ContentTest;

TEST_F(LocalContentTest, ResourcesAreFoundInAnyCaseAndByTypeUntilUnloaded)
{
    TestContent()
        .AddResource("Config/Door.txt", "\xEF\xBB\xBFopen")
        .AddResource("Config/Door.prefab", Sign::Showing("@Config/Door.txt"))
        .AddResource("Config/More/b.json", "{}")
        .AddStreaming("x/secret.txt", "s")
        .Install(m_Shipped.Path());

    // The name has another case and no extension, so Door.txt and Door.prefab both match it and
    // the requested type has to choose the text.
    const AssetRequest request = Resources::LoadAsync("config/DOOR", TypeOf<TextAsset>());
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(StepUntil([&] { return request.IsDone(); }));
    const Ref<TextAsset> text = Resources::Load<TextAsset>("Config/door.txt");
    EXPECT_EQ(text->Text(), "open");
    EXPECT_EQ(text->Name(), "Door");
    EXPECT_EQ(request.GetAsset(), text);
    EXPECT_EQ(Resources::Load<Sign>("Config/Door")->text, text);
    // The count is Door.txt, Door.prefab and More/b.json, so subfolders are included.
    EXPECT_EQ(Resources::LoadAll("config").size(), 3u);
    // The second name tries to climb out of the resources into the streaming files, and must find
    // nothing.
    EXPECT_FALSE(Resources::Load("Config/Nope") || Resources::Load("../streaming/x/secret"));
    EXPECT_THAT(StreamingAssets::ListFiles("x/"), testing::ElementsAre("x/secret.txt"));

    // The reference turns null once frames have been stepped, and a later load reads the text
    // anew.
    Resources::UnloadAsset(text);
    StepFrames();
    EXPECT_FALSE(text);
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Door")->Text(), "open");
}

TEST_F(LocalContentTest, DamagedResourceThrowsOrIsLogged)
{
    TestContent().AddResource("Bad.prefab", Sign::Showing("Nope.txt")).Install(m_Shipped.Path());
    EXPECT_THROW(Resources::Load("Bad"), std::runtime_error);
    // The asynchronous load logs its failure and gives null. The count of 1 below covers both
    // loads, so the one that throws must not log as well.
    EXPECT_FALSE(Resources::LoadAsync("Bad").GetAsset());
    EXPECT_EQ(m_Console.Count("Nope.txt"), 1);
}

TEST_F(LocalContentTest, BuiltInSceneWaitsForItsActivation)
{
    TestContent()
        .AddResource("Scenes/Logo.scene", R"({"objects": [{"name": "Bar"}]})")
        .Install(m_Shipped.Path());
    EXPECT_FALSE(BuiltInScenes::Load("Nope") || BuiltInScenes::LoadAsync("Nope"));

    const auto request = BuiltInScenes::LoadAsync("Logo");
    request->SetAllowActivation(false);
    // Progress stops at exactly 0.9 while activation is withheld, and the objects of the scene do
    // not exist yet.
    ASSERT_TRUE(StepUntil([&] { return request->Progress() == 0.9f; }));
    StepFrames(2);
    EXPECT_FALSE(SceneObject::Find("Bar"));
    request->SetAllowActivation(true);
    StepFrames();
    const Ref<SceneObject> bar = SceneObject::Find("Bar");
    EXPECT_TRUE(request->IsDone() && bar);

    EXPECT_TRUE(BuiltInScenes::Load("Logo"));
    // Loading the scene again replaces it, so the old reference is null while a new Bar is found.
    EXPECT_TRUE(!bar && SceneObject::Find("Bar"));
}

TEST_F(LocalContentTest, BundleFilesResolveAcrossOneAnotherAndUnloadWithOrWithoutTheirObjects)
{
    TestContent()
        .Add("ui/Hero.prefab", Sign::Showing("@name.txt"), "hero")
        .Add("Park.scene", R"({"objects": []})", "hero")
        .Add("name.txt", "Ann", "names")
        .Publish(m_Shipped.Path());
    const auto hero = AssetBundle::LoadFromFile(m_Shipped.Path("hero.bundle"));
    EXPECT_THAT(hero->ScenePaths(), testing::ElementsAre("Park.scene"));
    // The prefab refers to name.txt, whose bundle is not loaded yet. Once that bundle is loaded
    // the same prefab loads, so the failure must not be remembered.
    EXPECT_THROW(hero->LoadAsset("Hero"), std::runtime_error);

    const auto names = AssetBundle::LoadFromFileAsync(m_Shipped.Path("names.bundle")).Result();
    const Ref<SceneObject> object = hero->LoadAssetAsync("UI/hero.prefab").GetAsset().As<SceneObject>();
    const Ref<TextAsset> name = object->GetComponent<Sign>()->text;
    EXPECT_EQ(hero->LoadAsset("hero.prefab"), object);

    // This request is still open when its bundle is unloaded, and must end with null.
    const AssetRequest overtaken = hero->LoadAssetAsync("Park");
    // Passing true destroys the loaded objects too. Passing false closes the bundle only, so the
    // text already loaded from it stays readable.
    hero->Unload(true);
    names->Unload(false);
    StepFrames();
    EXPECT_FALSE(object || overtaken.GetAsset() || names->LoadAsset("name"));
    EXPECT_EQ(name->Text(), "Ann");
}

TEST_F(LocalContentTest, DamagedBundleFileNeverGivesWrongData)
{
    const std::string content(200, 'a');
    TestContent().Add("a.txt", content).Publish(m_Shipped.Path());
    const std::string sound = m_Shipped.Read("main.bundle");
    int refused = 0;
    // Every shorter prefix must be refused, and then one bit is flipped in each byte in turn.
    for (std::size_t i = 0; i < sound.size(); ++i)
    {
        EXPECT_ANY_THROW(AssetBundle::LoadFromFile(m_Shipped.Write("cut", sound.substr(0, i)))) << i;
        std::string altered = sound;
        altered[i] ^= 0x10;
        try
        {
            const auto text =
                AssetBundle::LoadFromFile(m_Shipped.Write("altered", altered))->LoadAsset<TextAsset>("a");
            // A flipped bit may go unnoticed only if the asset is then missing or its text is
            // unchanged.
            EXPECT_TRUE(!text || text->Text() == content) << i;
        }
        catch (const std::runtime_error&)
        {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace Orvane::Tests
