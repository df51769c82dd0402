/*
 * Reads templates, assets and scenes from JSON and checks the objects that come out of them. Torch
 * and its effects cover the hard kinds of field: owned polymorphic values, references to objects
 * by "#id" and references to assets by path. Templates are read first and then cloned by
 * Instantiate, while scenes are loaded by SceneManager. The last test loads a library at run time
 * and uses a component type from it.
 */
#include "engine/base/Immortal.h"
#include "engine/scene/SceneReader.h"
#include "tests/engine/scene/Tally.h"
#include "tests/support/SceneTest.h"

#include <dlfcn.h>
#include <nlohmann/json.hpp>

namespace Orvane::Engine
{
namespace
{

using testing::HasSubstr;
using testing::ThrowsMessage;

struct Effect
{
    // Torch deletes effects through this base, and the dynamic_cast to Glow needs a virtual
    // method.
    virtual ~Effect() = default;

    ORVANE_TYPE(Effect, void)
};

struct Glow : Effect
{
    Ref<Transform> source;
    Vector3 offset;

    ORVANE_TYPE(Glow, Effect, source, offset)
};

struct Torch : Component
{
    // Notes whether references were already filled in and their target active when the hook ran.
    // The flag is not among the listed fields, so it cannot come from the JSON.
    void OnCreate() override { flameWasThere = flame && flame->IsActiveInHierarchy(); }

    std::vector<std::unique_ptr<Effect>> effects;
    Ref<SceneObject> flame;
    Ref<DataAsset> settings;
    bool flameWasThere = false;

    ORVANE_TYPE(Torch, Component, effects, flame, settings)
};

class TemplateTest : public Tests::SceneTest
{
};

TEST_F(TemplateTest, EachCloneRefersToItsOwnChildAndToTheSameAsset)
{
    const Ref<Asset> settings =
        ReadDataAsset(ParseJson(R"({"$type": "Glow", "offset": [0, 7, 0]})"), "SO/Soft.asset");
    // The Torch names "#flame" before the child with that id appears, so ids have to be resolved
    // after the whole tree is read.
    const Json document = ParseJson(R"({
        "components": [{"$type": "Torch", "flame": "#flame", "settings": "SO/Soft.asset",
                        "effects": [{}, {"$type": "Glow", "source": "#flame", "offset": [1, 2, 3]}]}],
        "children": [{"name": "Flame", "id": "flame", "layer": "UI", "position": [0, 1, 0]}]})");
    const Ref<SceneObject> original =
        ReadTemplate(document, "Torch.prefab", [&](auto&, auto&) { return settings; });
    // The template's own components stay hidden, even from a search that includes inactive ones.
    EXPECT_FALSE(SceneObject::FindComponent<Torch>(Inactive::Include));

    // Two clones at different places show that each Glow points at its own Flame: with the child's
    // offset of 1 in y, at (1, 1, 0) and (2, 1, 0).
    for (const float x : {1.0f, 2.0f})
    {
        const Ref<SceneObject> clone = Instantiate(original, {.position = Vector3(x, 0, 0)});
        const Ref<Torch> torch = clone->GetComponent<Torch>();
        const Glow& glow = dynamic_cast<Glow&>(*torch->effects.at(1));
        EXPECT_EQ(glow.source->Path(), "Torch(Clone)/Flame");
        EXPECT_EQ(glow.source->Position(), Vector3(x, 1, 0));
        EXPECT_EQ(glow.offset, Vector3(1, 2, 3));
        EXPECT_EQ(torch->flame, &glow.source->Owner());
        EXPECT_EQ(torch->flame->Layer(), 5);
        EXPECT_EQ(torch->settings->Get<Glow>()->offset.y, 7.0f);
        EXPECT_TRUE(torch->flameWasThere);
    }
}

TEST_F(TemplateTest, BadTemplateNamesFileAndFieldAndLeavesNothingBehind)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"children": [)", "Test.prefab: parse error"},
        {R"({"children": [{}, {"components": [{"$type": "Lamp"}]}]})",
         "Test.prefab: children[1].components[0].$type"},
        {R"({"components": [{"$type": "Torch", "effects": 3}]})", "components[0].effects: expected an array"},
        {R"({"components": [{"$type": "Torch", "flame": "#none"}]})",
         R"(flame: "#none" names no SceneObject)"},
        {R"({"components": [{"$type": "Transform"}]})", "must name a component that can be added"},
        {R"({"id": "a", "children": [{"id": "a"}]})", R"(children[0].id: the id "a" is used twice)"},
        {R"({"layer": 32})", "layer: 32 is no layer"},
    };
    for (const auto& [text, message] : cases)
    {
        EXPECT_THAT([&] { Template(text); }, ThrowsMessage<JsonError>(HasSubstr(message)));
        // Some cases fail late, such as the second child after a valid first one, so what was
        // already built has to be destroyed as well.
        EXPECT_EQ(Objects::LiveCount(), 0u) << text;
    }
}

TEST_F(TemplateTest, LoadingASceneReplacesAllButTheKeptObjects)
{
    const Ref<SceneAsset> asset = ReadScene(ParseJson(R"({"objects": [
        {"name": "Torch", "components": [{"$type": "Torch", "flame": "#flame"}]}, {"id": "flame"}]})"),
                                            "Scenes/Cave.scene");
    const Ref<SceneObject> passing = SceneObject::Create("Passing");
    const Ref<SceneObject> kept = SceneObject::Create("Kept");
    SceneManager::KeepAcrossScenes(*kept);

    // A plain load removes Passing but not Kept. The additive load then puts a second Torch beside
    // the first, and it goes away with its scene.
    SceneManager::Load(*asset);
    const Ref<Scene> extra = SceneManager::Load(*asset, SceneLoadMode::Additive);

    EXPECT_FALSE(passing);
    EXPECT_EQ(SceneObject::Find("Kept"), kept);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Cave");
    // The flame comes after the Torch in the list, so creation hooks must wait until the scene's
    // references are set.
    EXPECT_TRUE(SceneObject::FindComponent<Torch>()->flameWasThere);
    EXPECT_EQ(SceneObject::FindComponents<Torch>().size(), 2u);
    DestroyNow(extra);
    EXPECT_EQ(SceneObject::FindComponents<Torch>().size(), 1u);
}

TEST_F(TemplateTest, LoadedModuleAddsTypesAndSharesSingletons)
{
    // Starts from the program's own path, so the working directory does not matter.
    const auto programs = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ASSERT_FALSE(TypeRegistry::Find("Visitor"));
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so a shared Tally cannot
    // come from symbol lookup there. The handle is dropped and the library stays loaded.
    ASSERT_TRUE(dlopen((programs / "../lib" / TEST_MODULE).c_str(), RTLD_NOW | RTLD_LOCAL)) << dlerror();

    TypeRegistry::FindIn("Orvane.TestModule", "Orvane.Visitor")->FindMethod("Enter")->InvokeStatic();
    Instantiate(Template(R"({"components": [{"$type": "Visitor", "weight": 5}]})"));
    // Enter adds 100 and creation adds the weight of 5. A separate Tally in the module would leave
    // this one at 0.
    EXPECT_EQ(Immortal<Tests::Tally>().count, 105);
}

} // namespace
} // namespace Orvane::Engine
