/*
 * Tests the static managers that hand out materials by id: one fed by a scene component, one keyed
 * by entity and part, and one for common materials. A test fills a table, asks for shared
 * materials or private copies, then checks the answers and, in most tests, the captured console
 * lines. Because these managers are reached through static calls, their contents would outlast a
 * test, so the fixture exits two of them at teardown. Ownership runs through all of it: a test
 * destroys the copies it asked for, while tables destroy what was registered with them.
 */
#include "engine/render/Picture.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "game/core/lifecycle/SceneRefreshSystem.h"
#include "game/draw/systems/EntityMaterialManager.h"
#include "game/draw/systems/Material2DAssistor.h"
#include "game/root/scene/SceneRefreshManager.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Element = Material2DAssistor::Element;

class MaterialAssistorTest : public KernelTest
{
protected:
    void SetUp() override
    {
        // Two by two pixels at four bytes each make the 16 bytes, so the buffer has to grow with
        // the size.
        const Picture picture{.width = 2, .height = 2, .pixels = std::vector<std::uint8_t>(16, 200)};
        const std::vector<std::uint8_t> png = picture.EncodePng();
        // The texture is installed before the managers start, so the address used by the tests is
        // already there when they initialize.
        TestContent()
            .Add("Pictures/Grass.png", std::string(png.begin(), png.end()))
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
    }

    void TearDown() override
    {
        EntityMaterialManager::Exit();
        MaterialCommonManager::Exit();
    }

    static Ref<Material2DAssistor> Assistor(std::vector<Element> elements)
    {
        // The object stays inactive while the component is added and its table filled. Activation
        // at the end then meets the complete list; on an active object the component could
        // initialize with no elements at all.
        const Ref<SceneObject> object = SceneObject::Create("Materials");
        object->SetActive(false);
        const Ref<Material2DAssistor> assistor = object->AddComponent<Material2DAssistor>();
        assistor->m_Materials = std::move(elements);
        object->SetActive(true);
        return assistor;
    }

    /// Moves the clock on and runs the timers, `count` times.
    static void Ticks(int count, double seconds)
    {
        for (int tick = 0; tick < count; ++tick)
        {
            // The clock has to move before the timers run, or a timer falling due in this step
            // would fire one tick late.
            StepFrames(1, seconds);
            TimerManager::Tick();
        }
    }
};

TEST_F(MaterialAssistorTest, EachIdSharesOneInstancedMaterialOfItsShader)
{
    const ConsoleCapture console;
    // Four elements go in and the second use of id 1 is refused, hence count=3 expect=4 below. Ids
    // 2 and 3 count as data although neither yields a material.
    Assistor({{.id = 1, .shaderName = std::string(Shader::mc_Sprite)},
              {.id = 1, .shaderName = std::string(Shader::mc_Unlit)},
              {.id = 2, .shaderName = "Game/NoSuchShader"},
              {.id = 3}});
    EXPECT_EQ(console.Count("Duplicate material id: 1"), 1);
    EXPECT_EQ(console.Count("Material2DAssistor initialize material data is complete: count=3 expect=4"), 1);

    const Ref<Material> shared = Material2DAssistor::GetMaterial(1);
    ASSERT_TRUE(shared);
    EXPECT_EQ(Material2DAssistor::GetMaterial(1), shared);
    EXPECT_EQ(shared->Name(), "Material2D_1");
    EXPECT_TRUE(shared->Instancing());
    // The sprite shader shows that the first element with id 1 was kept, not the unlit one that
    // repeated it.
    EXPECT_EQ(shared->GetShader().Name(), Shader::mc_Sprite);
    EXPECT_FALSE(Material2DAssistor::GetMaterial(2)) << "no shader of that name";
    EXPECT_FALSE(Material2DAssistor::GetMaterial(3));
    // Counts everything logged as an error so far, so the lookups of ids 2 and 3 must not add
    // errors of their own.
    EXPECT_EQ(console.Errors().size(), 1u);

    EXPECT_FALSE(Material2DAssistor::GetMaterial(9));
    EXPECT_EQ(console.Count("Material2DAssistor get a nonexistent material data: 9"), 1);

    const Ref<Material> copy = Material2DAssistor::CreateMaterial(1);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, shared);

    Material2DAssistor::Instance()->Clear();
    // Id 1 was found before, so the single message about it below comes from this lookup after the
    // clear.
    EXPECT_FALSE(Material2DAssistor::GetMaterial(1));
    EXPECT_EQ(console.Count("Material2DAssistor get a nonexistent material data: 1"), 1);
    // The copy is not part of the table that was cleared, so the test destroys it itself.
    DestroyNow(copy);
}

TEST_F(MaterialAssistorTest, ASceneRefreshForgetsTheMaterials)
{
    const ConsoleCapture console;
    Assistor({{.id = 1, .shaderName = std::string(Shader::mc_Sprite)}});
    ASSERT_TRUE(Material2DAssistor::GetMaterial(1));
    // The assistor is not called directly: the general scene refresh has to reach its table.
    SceneRefreshManager::Clear();
    EXPECT_FALSE(Material2DAssistor::GetMaterial(1));
}

TEST_F(MaterialAssistorTest, CopiesGetTheirOwnTextureAndFrames)
{
    const ConsoleCapture console;
    Assistor({{.id = 1, .shaderName = std::string(Shader::mc_Sprite)}});

    Material2DAssistor::TextureHandle handle;
    // The 4 by 2 frame layout is written into the copy as the floats 4 and 2. The texture goes on
    // the copy too, and the shared material of id 1 must stay without one.
    const Ref<Material> framed = Material2DAssistor::CreateMaterial(
        Material2DAssistor::DynamicParameter{
            .materialID = 1, .horizontal = 4, .vertical = 2, .mainTex = "Pictures/Grass.png"},
        handle);
    ASSERT_TRUE(framed);
    EXPECT_TRUE(handle.IsValid());
    EXPECT_TRUE(framed->GetTexture(ShaderUtils::MainTex));
    EXPECT_EQ(framed->GetFloat(ShaderUtils::Horizontal), 4.0f);
    EXPECT_EQ(framed->GetFloat(ShaderUtils::Vertical), 2.0f);
    EXPECT_FALSE(Material2DAssistor::GetMaterial(1)->GetTexture(ShaderUtils::MainTex));
    // The loaded texture comes with a handle that the caller gives back; destroying the material
    // at the end is a separate duty.
    AddressManager::Release(handle);

    Material2DAssistor::TextureHandle refused;
    // Zero columns are refused even though the material and the texture exist. The handle stays
    // invalid, so there is nothing to release.
    EXPECT_FALSE(Material2DAssistor::CreateMaterial(
        Material2DAssistor::DynamicParameter{
            .materialID = 1, .horizontal = 0, .vertical = 2, .mainTex = "Pictures/Grass.png"},
        refused));
    EXPECT_FALSE(refused.IsValid());
    EXPECT_EQ(console.Count("Material2DAssistor create material failure: 1 tex=Pictures/Grass.png"), 1);

    // An empty callback leaves nobody to receive the material, so the request fails with the same
    // message, which raises its count to 2.
    Material2DAssistor::CreateMaterialAsync(
        Material2DAssistor::StaticParameter{.materialID = 1, .mainTex = "Pictures/Grass.png"}, {});
    EXPECT_EQ(console.Count("Material2DAssistor create material failure: 1 tex=Pictures/Grass.png"), 2);

    Ref<Material> arrived;
    Material2DAssistor::TextureHandle arrivedHandle;
    // The callback writes to locals by reference, so the pump below must see it arrive before the
    // test returns. It moves the handle out so that the texture can be released here.
    Material2DAssistor::CreateMaterialAsync(
        Material2DAssistor::StaticParameter{.materialID = 1, .mainTex = "Pictures/Grass.png"},
        Material2DAssistor::Created(
            [&](Ref<Material> material, Material2DAssistor::TextureHandle textureHandle) {
                arrived = material;
                arrivedHandle = std::move(textureHandle);
            }));
    PumpUntil([&] { return static_cast<bool>(arrived); });
    EXPECT_TRUE(arrived->GetTexture(ShaderUtils::MainTex));
    AddressManager::Release(arrivedHandle);
    DestroyNow(arrived);
    DestroyNow(framed);
}

TEST_F(MaterialAssistorTest, DestroyingAnOlderAssistorLeavesTheNewerOneCurrent)
{
    const Ref<Material2DAssistor> older = Assistor({{.id = 1, .shaderName = std::string(Shader::mc_Unlit)}});
    const Ref<Material2DAssistor> newer = Assistor({{.id = 2, .shaderName = std::string(Shader::mc_Unlit)}});
    EXPECT_EQ(Material2DAssistor::Instance(), newer);

    // The older assistor must not clear the current instance on its way out, as it is no longer
    // the current one.
    DestroyNow(&older->Owner());
    EXPECT_EQ(Material2DAssistor::Instance(), newer);
    EXPECT_TRUE(Material2DAssistor::GetMaterial(2));

    // With the current one destroyed there is no falling back, and the instance becomes empty.
    DestroyNow(&newer->Owner());
    EXPECT_FALSE(Material2DAssistor::Instance());
}

TEST_F(MaterialAssistorTest, PrivateCopiesAreCountedAndDestroyedASecondAfterRelease)
{
    const ConsoleCapture console;
    const Ref<Material> shared = Asset::Create<Material>(Shader::Find(Shader::mc_Unlit));
    EntityMaterialManager::AddElement(7, 3, shared);
    // A second material for the pair 7-3 is reported and dropped, so the lookup still gives the
    // first.
    EntityMaterialManager::AddElement(7, 3, Asset::Create<Material>(Shader::Find(Shader::mc_Lit)));
    EXPECT_EQ(console.Count("EntityMaterialManager repeat to add element( 7-3 )"), 1);
    EXPECT_EQ(EntityMaterialManager::SharedMaterial(7, 3), shared);

    bool first = false;
    // Begin and end calls are counted per element. The first begin makes the copy and sets the
    // flag; the second raises the count to 2 and clears it. The first end leaves 1, so the private
    // copy stays in use; the second reaches 0 and asks for the shared material again.
    const Ref<Material> privatized = EntityMaterialManager::PrivatizationBegin(7, 3, first);
    ASSERT_TRUE(privatized);
    EXPECT_NE(privatized, shared);
    EXPECT_TRUE(first);
    EntityMaterialManager::PrivatizationBegin(7, 3, first);
    EXPECT_FALSE(first);
    bool needShared = true;
    EXPECT_EQ(EntityMaterialManager::PrivatizationEnd(7, 3, needShared), privatized);
    EXPECT_FALSE(needShared);
    EntityMaterialManager::PrivatizationEnd(7, 3, needShared);
    EXPECT_TRUE(needShared);

    EXPECT_FALSE(EntityMaterialManager::PrivatizationBegin(8, 3, first));
    EXPECT_EQ(console.Count("EntityMaterialManager begin privatization a nonexistent element( 8-3 )"), 1);
    // Removing an entity that was never added has to pass without harm.
    EntityMaterialManager::RemoveElements(99);

    TimerManager::Tick();
    EntityMaterialManager::RemoveElements(7);
    // The table forgets the copy at once, although the material object itself lives on until the
    // timer fires.
    EXPECT_FALSE(EntityMaterialManager::PrivatizedMaterial(7, 3));
    // Three steps of 0.3 make 0.9 seconds, just short of the delay; two more make 1.5 and pass it.
    Ticks(3, 0.3);
    EXPECT_TRUE(privatized) << "still there before the second is up";
    Ticks(2, 0.3);
    EXPECT_FALSE(privatized);
    EXPECT_TRUE(shared) << "the shared material is never destroyed here";
    DestroyNow(shared);
}

TEST_F(MaterialAssistorTest, RegisteredMaterialsBelongToTheirTables)
{
    const ConsoleCapture console;
    const Ref<Material> registered = Asset::Create<Material>(Shader::Find(Shader::mc_Unlit));
    EXPECT_TRUE(EntityMaterialManager::RegisterMaterial(4, registered));
    EXPECT_FALSE(EntityMaterialManager::RegisterMaterial(4, registered));
    // A null material is refused under an id that is still free. The message is shared with the
    // repeat case, but it names the id, so the count for 4 stays at 1.
    EXPECT_FALSE(EntityMaterialManager::RegisterMaterial(5, {}));
    EXPECT_EQ(console.Count("EntityMaterialManager repeat to register the material( 4 ) or null material!"),
              1);
    Ref<Material> found;
    EXPECT_TRUE(EntityMaterialManager::FindMaterial(4, found));
    EXPECT_EQ(found, registered);
    // A failed search also empties the output, which still held the material found for id 4.
    EXPECT_FALSE(EntityMaterialManager::FindMaterial(6, found));
    EXPECT_FALSE(found);

    const Ref<Material> common = Asset::Create<Material>(Shader::Find(Shader::mc_Unlit));
    MaterialCommonManager::AddMaterial(1, common);
    // Adding the very same material again still counts as a repeat.
    MaterialCommonManager::AddMaterial(1, common);
    MaterialCommonManager::AddMaterial(2, {});
    EXPECT_EQ(console.Count("MaterialCommonManager repeat add material: 1"), 1);
    EXPECT_EQ(console.Count("MaterialCommonManager add material is null: 2"), 1);
    EXPECT_EQ(MaterialCommonManager::GetMaterial(1), common);

    EntityMaterialManager::Clear();
    MaterialCommonManager::RemoveMaterial(1);
    // The local references still exist but test false, since the tables destroyed the materials
    // they held.
    EXPECT_FALSE(registered);
    EXPECT_FALSE(common);
    EXPECT_FALSE(MaterialCommonManager::GetMaterial(1));
}

} // namespace
} // namespace Orvane::Tests
