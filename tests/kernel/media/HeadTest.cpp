/*
 * Checks that a character's face textures and face material can be changed, undone and saved. The
 * fixture describes four table rows, packs their assets and builds a character whose head has one
 * material slot. ChangeFace and Load only start a load, so each test pumps frames until the
 * renderer shows the result. Undoing depends on what was there before, so the steps inside a test
 * build on each other and cannot be reordered.
 */
#include "engine/render/Material.h"
#include "engine/render/Picture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "kernel/data/tables/FacesSOConfig.h"
#include "kernel/media/avatar/CharacterHead.h"
#include "kernel/media/avatar/CharacterModifier.h"
#include "tests/kernel/media/MediaTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::PropertyID;
using Engine::SkinnedMeshRenderer;
using Engine::Texture;

// The shade fills all 16 bytes, so that the two textures differ in content.
std::string Png(std::uint8_t shade)
{
    const Engine::Picture picture{.width = 2, .height = 2, .pixels = std::vector<std::uint8_t>(16, shade)};
    const auto bytes = picture.EncodePng();
    return {bytes.begin(), bytes.end()};
}

// Rows 5 and 6 write the same property of slot 0, so one layer covers the other. Row 8 asks for
// slot 4, while the renderer has only slot 0.
class HeadTest : public MediaTest
{
protected:
    HeadTest()
    {
        TestTables content;
        content.Table<FacesSOConfig>(R"([
            {"id": 5, "modifyType": "Chartlet", "matIndex": 0, "shaderProperty": "_FaceTex", "assetKey": "Faces/A.png"},
            {"id": 6, "modifyType": "Chartlet", "matIndex": 0, "shaderProperty": "_FaceTex", "assetKey": "Faces/B.png"},
            {"id": 8, "modifyType": "Chartlet", "matIndex": 4, "shaderProperty": "_FaceTex", "assetKey": "Faces/B.png"},
            {"id": 7, "modifyType": "Material", "assetKey": "Faces/Skin.mat"}])");
        content.Add("Faces/A.png", Png(60)).Add("Faces/B.png", Png(200));
        content.Add("Faces/Skin.mat",
                    R"({"shader": "Orvane/Unlit", "colors": {"_SkinColor": [1, 0, 0, 1]}})");
        Install(content);

        m_Root = SceneObject::Create("Character");
        const Ref<SceneObject> head = SceneObject::Create("Head", &m_Root->GetTransform());
        m_Renderer = head->AddComponent<SkinnedMeshRenderer>();
        m_Initial = Engine::Asset::Create<Engine::Material>(Engine::Shader::Find(Engine::Shader::mc_Unlit));
        // The test compares against this same material object later, to see that recovery puts
        // back the original and not a copy.
        m_Renderer->materials = {m_Initial};
        m_Head = m_Root->AddComponent<CharacterHead>();
        m_Head->Set(head);
    }

    Ref<Texture> FaceTexture() const { return m_Renderer->materials[0]->GetTexture(PropertyID("_FaceTex")); }

    Ref<SceneObject> m_Root;
    Ref<SkinnedMeshRenderer> m_Renderer;
    Ref<Engine::Material> m_Initial;
    Ref<CharacterHead> m_Head;
};

TEST_F(HeadTest, FaceLayersAreLaidAndUndoneAndTheirEarlierTexturesStayLoaded)
{
    m_Head->ChangeFace(5, FaceModifyType::Chartlet);
    PumpUntil([&] { return static_cast<bool>(FaceTexture()); }, [] { Frame(); });
    const Ref<Texture> first = FaceTexture();
    // Asking again for the layer that is already on is reported once and leaves it in place.
    m_Head->ChangeFace(5, FaceModifyType::Chartlet);
    EXPECT_EQ(m_Console.Count("Change face shader property: 5"), 1);

    m_Head->ChangeFace(6, FaceModifyType::Chartlet);
    PumpUntil([&] { return FaceTexture() && FaceTexture() != first; }, [] { Frame(); });
    // Properties is keyed by the number of the shader property and holds the id of the layer last
    // laid on it.
    const int property = PropertyID("_FaceTex").value;
    EXPECT_EQ(m_Head->Properties().at(property), 6);

    // The texture of layer 5 is what layer 6 undoes to, so it is still there.
    m_Head->RecoverChartlet(6);
    // The frames give a wrongly released texture time to be destroyed, which would turn the
    // reference false.
    Frame(3);
    ASSERT_TRUE(first);
    EXPECT_EQ(FaceTexture(), first);
    // After the undo the entry reads -1 and not 5, although the texture of layer 5 is showing
    // again.
    EXPECT_EQ(m_Head->Properties().at(property), -1);
    EXPECT_EQ(m_Head->FaceChartlet(), -1);

    // A row for a material slot the renderer lacks changes nothing.
    m_Head->ChangeFace(8, FaceModifyType::Chartlet);
    Frame(3);
    EXPECT_EQ(FaceTexture(), first);

    CharacterModifyProperties saved;
    saved.Save(m_Root);
    EXPECT_EQ(saved.Data().at(property), -1);
}

TEST_F(HeadTest, TheFaceMaterialSetsTheSkinColoursAndCanBePutBack)
{
    CharacterModifyMaterial material;
    material.SetData(7);
    material.Load(m_Root);
    PumpUntil([&] { return m_Renderer->materials[0] != m_Initial; }, [] { Frame(); });
    // The colour is read from the renderer's own properties, so it must be copied there from the
    // loaded material.
    EXPECT_EQ(m_Renderer->properties.GetColor(PropertyID("_SkinColor")), Engine::Color(1, 0, 0, 1));
    material.Save(m_Root);
    EXPECT_EQ(material.Data(), 7);

    m_Head->RecoverInitMaterial();
    EXPECT_EQ(m_Renderer->materials[0], m_Initial);
    EXPECT_EQ(m_Head->FaceMaterial(), -1);
    material.Save(m_Root);
    // The head reports -1 for no face material, but the saved value for that state is 0.
    EXPECT_EQ(material.Data(), 0);
    // The second call finds the initial material in place already; both calls together leave a
    // single message.
    m_Head->RecoverInitMaterial();
    EXPECT_EQ(m_Console.Count("Face recover initial material"), 1);
}

} // namespace
} // namespace Orvane::Tests
