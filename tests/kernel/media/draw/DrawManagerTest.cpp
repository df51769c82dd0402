/*
 * Checks the path from a draw id to a draw call, with the caches that feed it. Elements are filed
 * by draw id into batches; a flush turns the batches into draws, which the tests read after
 * stepping a frame. The draw table maps the id to a mesh and one or more materials, and as these
 * load on their own, nothing is drawn until all of them are there. The managers hold static state,
 * so it is emptied after each test. The packing of animation state into 32 bits is tested apart
 * from this, without the fixture.
 */
#include "kernel/media/draw/DrawManager.h"

#include "engine/base/Files.h"
#include "engine/render/Graphics.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/data/tables/MaterialSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "kernel/media/draw/DrawDataWrapper.h"
#include "kernel/media/draw/DrawPropertyBlockManager.h"
#include "kernel/media/draw/MaterialCacheManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// The quaternion is given with w first, so this is no rotation, and the scale is 1: the matrix
// only moves.
Matrix4 Moved(const Vector3& position)
{
    return TRS(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f));
}

/// The cube, with three sub-meshes that share its triangles.
std::string ThreeCubes()
{
    // Works on the text of the file and relies on the primitive being written exactly like this.
    // If it is not found, `replace` throws `std::out_of_range` instead of giving a mesh with one
    // part.
    std::string text = Files::Read(CUBE_FILE);
    const std::string primitive = R"({"attributes": {"POSITION": 0}, "indices": 1})";
    const std::size_t at = text.find(primitive);
    text.replace(at, primitive.size(), primitive + ", " + primitive + ", " + primitive);
    return text;
}

class DrawManagerTest : public KernelTest
{
protected:
    void SetUp() override
    {
        // Material 8 names a file that is not added and 9 has an empty key, for the failing loads.
        // Draw 1 has a single material; draw 2 has one for each sub-mesh, with -1 leaving the
        // middle one out.
        TestTables()
            .Table<MaterialSOConfig>(
                R"([{"id": 5, "assetKey": "Five.mat"}, {"id": 7, "assetKey": "Seven.mat"},
                                         {"id": 8, "assetKey": "Missing.mat"}, {"id": 9, "assetKey": ""}])")
            .Table<MeshesSOConfig>(R"([{"id": 1, "resKey": "Three.gltf"}])")
            .Table<DrawSOConfig>(R"([{"id": 1, "meshID": 1, "matID": 5, "castShadows": "On"},
                                     {"id": 2, "meshID": 1, "multiMats": true, "matIDs": [5, -1, 7]}])")
            .Add("Five.mat", R"({"shader": "Orvane/Unlit", "colors": {"_Color": [1, 0, 0, 1]}})")
            .Add("Seven.mat", R"({"shader": "Orvane/Unlit", "colors": {"_Color": [0, 0, 1, 1]}})")
            .Add("Three.gltf", ThreeCubes())
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        // Drops what the start-up logged, so the tests count only their own messages.
        m_Console.Clear();
    }

    // The managers are static and would carry materials, batches and property blocks into the next
    // test.
    void TearDown() override
    {
        DrawManager::Exit();
        MaterialCacheManager::Clear();
        DrawPropertyBlockManager::Clear();
        KernelTest::TearDown();
    }

    // `Get` answers false while the material is not there but starts its load, so asking again and
    // again is enough to bring it in.
    static Ref<Material> Loaded(int materialID)
    {
        Ref<Material> material;
        PumpUntil([&] { return MaterialManager::Get(materialID, material); });
        return material;
    }

    static Ref<Mesh> LoadedMesh(int meshID)
    {
        Ref<Mesh> mesh;
        PumpUntil([&] { return MeshManager::Get(meshID, mesh); });
        return mesh;
    }

    /// What the flush of this frame drew: the sub-mesh and the number of instances of each draw.
    static std::vector<std::pair<int, std::size_t>> Drawn()
    {
        // The draws belong to the last frame, so a frame has to pass first. A second call with
        // nothing new to draw gives an empty list.
        StepFrames();
        std::vector<std::pair<int, std::size_t>> drawn;
        for (const DrawCall& draw : Graphics::LastDraws())
            drawn.emplace_back(draw.subMesh, draw.matrices.size());
        return drawn;
    }

    // Element number i has x = i in its data and in its matrix, which lets the tests check the
    // order and that data and instance stay together.
    static void File(int drawID, int count)
    {
        for (int index = 0; index < count; ++index)
            DrawManager::AddDrawElement({.drawID = drawID,
                                         .drawData = {static_cast<float>(index), 0.0f, 0.0f, 0.0f},
                                         .matrix = Moved({static_cast<float>(index), 0.0f, 0.0f})});
    }
};

TEST_F(DrawManagerTest, TwoRequestsForALoadingMaterialShareOneLoad)
{
    std::vector<Ref<Material>> delivered;
    const MaterialManager::Loaded keep = [&](Ref<Material> material) { delivered.push_back(material); };
    MaterialManager::AsyncGet(5, keep);
    Ref<Material> notYet;
    // The first request is still loading. `Get` must say so, and it must not begin a second load.
    EXPECT_FALSE(MaterialManager::Get(5, notYet));
    MaterialManager::AsyncGet(5, keep);
    PumpUntil([&] { return delivered.size() == 2; });
    // Both callbacks receive the very same object, not two materials with equal content.
    EXPECT_TRUE(delivered[0] && delivered[0] == delivered[1]);
    EXPECT_EQ(m_Console.Count("repeated add element"), 0);
    EXPECT_EQ(Loaded(5), delivered[0]);

    // `Exit` forgets the loaded materials, so the next `Get` fails and the material has to be
    // loaded once more.
    DrawManager::Exit();
    Ref<Material> material;
    EXPECT_FALSE(MaterialManager::Get(5, material));
    EXPECT_TRUE(Loaded(5));
}

TEST_F(DrawManagerTest, ArrayRequestCompletesOnceWithLoadingAndRepeatedIds)
{
    std::vector<std::vector<Ref<Material>>> answers;
    const MaterialManager::LoadedAll keep = [&](const std::vector<Ref<Material>>& all) {
        answers.push_back(all);
    };
    // Puts 7 under way before the array asks for it, while 5 is new and appears twice. The array
    // has to wait for both kinds and answer in the order of its ids.
    MaterialManager::AsyncGet(7, [](Ref<Material>) {});
    const int ids[] = {5, 7, 5};
    MaterialManager::AsyncGet(ids, keep);
    PumpUntil([&] { return !answers.empty(); });
    // Gives a wrong second answer time to arrive before the answers are counted.
    StepFrames(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_THAT(answers[0], ElementsAre(Loaded(5), Loaded(7), Loaded(5)));

    // No material has the id 4. One id that cannot be loaded leaves the whole array unanswered,
    // even though 5 is already there.
    const int withMissing[] = {5, 4};
    bool called = false;
    MaterialManager::AsyncGet(withMissing, [&](const std::vector<Ref<Material>>&) { called = true; });
    StepFrames(3);
    EXPECT_FALSE(called);
}

TEST_F(DrawManagerTest, FailedOrLateLoadsCallNobody)
{
    bool called = false;
    MaterialManager::AsyncGet(8, [&](Ref<Material>) { called = true; });
    PumpUntil([&] { return m_Console.Count("MaterialManager load material is null: Missing.mat") == 1; });
    // Asks again after the failure has been logged. The count below stays at 1, so this request
    // neither reports the failure again nor calls back.
    MaterialManager::AsyncGet(8, [&](Ref<Material>) { called = true; });
    MaterialManager::AsyncGet(9, [&](Ref<Material>) { called = true; });
    MaterialManager::AsyncGet(-1, [&](Ref<Material>) { called = true; });
    StepFrames(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(m_Console.Count("MaterialManager load material is null"), 1);

    // A load that completes inside the call answers at once; one still under way at `Exit` never does.
    int answers = 0;
    MaterialManager::AsyncGet(7, [&](Ref<Material>) { ++answers; });
    MeshManager::AsyncGet(1, [&](Ref<Mesh>) { ++answers; });
    // Either load may have finished inside its call, so this can be 0, 1 or 2. What matters is
    // that the number does not grow after `Exit`.
    const int beforeExit = answers;
    DrawManager::Exit();
    StepFrames(10);
    EXPECT_EQ(answers, beforeExit);
}

TEST_F(DrawManagerTest, MeshCallbacksWaitForTheLoad)
{
    std::vector<Ref<Mesh>> delivered;
    MeshManager::AsyncGet(1, [&](Ref<Mesh> mesh) { delivered.push_back(mesh); });
    MeshManager::AsyncGet(1, [&](Ref<Mesh> mesh) { delivered.push_back(mesh); });
    const Ref<Mesh> mesh = LoadedMesh(1);
    PumpUntil([&] { return delivered.size() == 2; });
    EXPECT_THAT(delivered, ElementsAre(mesh, mesh));
    EXPECT_EQ(mesh->SubMeshCount(), 3);

    // The mesh is loaded by now, so the callback runs inside the call and the count is right
    // without pumping.
    MeshManager::AsyncGet(1, [&](Ref<Mesh> again) { delivered.push_back(again); });
    EXPECT_EQ(delivered.size(), 3u);
}

// A copy is kept for a unique id and made from the shared material. Requests for the same id and
// material share one copy.
TEST_F(DrawManagerTest, CopiesBelongToTheirUniqueId)
{
    Ref<Material> copy;
    EXPECT_FALSE(MaterialCacheManager::Get(0, 5, copy));

    std::vector<Ref<Material>> delivered;
    MaterialCacheManager::AsyncGet(12, 5, [&](Ref<Material> material) { delivered.push_back(material); });
    MaterialCacheManager::AsyncGet(12, 5, [&](Ref<Material> material) { delivered.push_back(material); });
    PumpUntil([&] { return delivered.size() == 2; });
    EXPECT_EQ(delivered[0], delivered[1]);
    EXPECT_NE(delivered[0], Loaded(5));

    ASSERT_TRUE(MaterialCacheManager::Get(12, 5, copy));
    EXPECT_EQ(copy, delivered[0]);
    MaterialCacheManager::Clear();
    EXPECT_FALSE(MaterialCacheManager::GetCache(12, copy));
    // The vector still holds its references, but they test false because `Clear` destroys the
    // copies. The shared material they were made from lives on.
    EXPECT_FALSE(delivered[0]);
    EXPECT_TRUE(Loaded(5));
}

TEST_F(DrawManagerTest, BatchesHoldAThousandAndDrawOnceTheirAssetsHaveLoaded)
{
    File(1, 2500);
    // Ids of 0 and below are ignored and make no batches, as the empty buffer of id 0 shows
    // further down.
    File(0, 3);
    File(-3, 3);
    DrawManager::DrawBuffers();
    // The flush draws nothing while the assets are missing, but it does empty the batches.
    // Otherwise these 2500 elements would turn up again in the first frame that draws.
    EXPECT_THAT(Drawn(), IsEmpty());

    Loaded(5);
    LoadedMesh(1);
    // The batches draw from the draw table, which loads on its own and may come after the mesh and material.
    PumpUntil([] { return DataSOManager::Cached<DrawSOConfig>() != nullptr; });
    // The second round shows that batches emptied by a flush are filled again: 2500 elements give
    // 1000 + 1000 + 500 both times.
    for (int frame = 0; frame < 2; ++frame)
    {
        File(1, 2500);
        DrawManager::DrawBuffers();
        using Draw = std::pair<int, std::size_t>;
        EXPECT_THAT(Drawn(), ElementsAre(Draw(0, 1000), Draw(0, 1000), Draw(0, 500)));
    }
    // The three batches stay after the flush and are empty, ready for the next frame.
    EXPECT_EQ(DrawManager::GetBuffer(1).size(), 3u);
    EXPECT_TRUE(DrawManager::GetBuffer(0).empty());
    EXPECT_EQ(DrawManager::GetBuffer(1)[2]->Count(), 0);

    // Batches that a caller empties without drawing are filled from the first again.
    File(1, 1500);
    for (const auto& batch : DrawManager::GetBuffer(1))
        batch->Clear();
    // The 1500 elements before had reached the second batch. Had filling gone on from there, the
    // first batch would now be empty instead of full.
    File(1, 2500);
    ASSERT_EQ(DrawManager::GetBuffer(1).size(), 3u);
    EXPECT_EQ(DrawManager::GetBuffer(1)[0]->Count(), 1000);
    EXPECT_EQ(DrawManager::GetBuffer(1)[2]->Count(), 500);
    for (const auto& batch : DrawManager::GetBuffer(1))
        batch->Clear();

    File(1, 2);
    const DrawManager::Buffer& first = *DrawManager::GetBuffer(1)[0];
    // The data of the elements reach the property block only when the batch is flushed, not when
    // they are added.
    EXPECT_EQ(first.Property().GetVectorArray(ShaderUtils::DrawDatas).size(), 0u);
    DrawManager::DrawBuffers();
    StepFrames();
    ASSERT_EQ(Graphics::LastDraws().size(), 1u);
    const DrawCall& last = Graphics::LastDraws()[0];
    EXPECT_EQ(last.castShadows, ShadowCasting::On);
    EXPECT_THAT(last.properties.GetVectorArray(ShaderUtils::DrawDatas),
                ElementsAre(Vector4(0, 0, 0, 0), Vector4(1, 0, 0, 0)));
    EXPECT_EQ(PositionOf(last.matrices[1]), Vector3(1, 0, 0));
}

TEST_F(DrawManagerTest, EachSubMeshTakesItsOwnMaterial)
{
    const Ref<Material> five = Loaded(5);
    const Ref<Material> seven = Loaded(7);
    LoadedMesh(1);
    ASSERT_TRUE(DataSOManager::Get<DrawSOConfig>());
    File(2, 4);
    DrawManager::DrawBuffers();
    using Draw = std::pair<int, std::size_t>;
    // The materials are 5, -1, 7, so sub-mesh 1 is left out, and 0 and 2 each draw all four
    // instances.
    ASSERT_THAT(Drawn(), ElementsAre(Draw(0, 4), Draw(2, 4)));
    EXPECT_EQ(Graphics::LastDraws()[0].material, five);
    EXPECT_EQ(Graphics::LastDraws()[1].material, seven);
    // Each sub-mesh draws every instance with its data, the last one as well as the first.
    for (const DrawCall& draw : Graphics::LastDraws())
    {
        EXPECT_EQ(PositionOf(draw.matrices[3]), Vector3(3, 0, 0));
        EXPECT_THAT(
            draw.properties.GetVectorArray(ShaderUtils::DrawDatas),
            ElementsAre(Vector4(0, 0, 0, 0), Vector4(1, 0, 0, 0), Vector4(2, 0, 0, 0), Vector4(3, 0, 0, 0)));
    }

    // Tiny elements are kept apart: `DrawBuffers` passes them over and only `DrawTinyBuffers`
    // draws them.
    DrawManager::AddDrawTinyElement({.drawID = 2});
    DrawManager::DrawBuffers();
    EXPECT_THAT(Drawn(), IsEmpty());
    DrawManager::DrawTinyBuffers();
    EXPECT_THAT(Drawn(), ElementsAre(Draw(0, 1), Draw(2, 1)));

    const Matrix4 matrices[] = {Moved({1, 2, 3})};
    DrawManager::Draw(1, 0, matrices);
    DrawManager::Draw(2, 3, matrices);
    DrawManager::Draw(1, 4, matrices);
    // Of the three direct draws only the one with 0 as its second argument shows up in this frame,
    // with the shared material.
    EXPECT_THAT(Drawn(), ElementsAre(Draw(0, 1)));
    EXPECT_EQ(Graphics::LastDraws()[0].material, five);
    PropertyBlock* block = nullptr;
    // The draw with 4 made a property block under that id although nothing was drawn. The id 5 was
    // never used and has none.
    EXPECT_TRUE(DrawPropertyBlockManager::GetProperty(4, block));
    EXPECT_FALSE(DrawPropertyBlockManager::GetProperty(5, block));
}

TEST_F(DrawManagerTest, ClearedBatchesDrawNothing)
{
    Loaded(5);
    LoadedMesh(1);
    ASSERT_TRUE(DataSOManager::Get<DrawSOConfig>());
    File(1, 3);
    DrawManager::Clear();
    DrawManager::DrawBuffers();
    EXPECT_THAT(Drawn(), IsEmpty());
    // `Clear` removes the batches themselves, whereas a flush keeps them and only empties them.
    EXPECT_TRUE(DrawManager::GetBuffer(1).empty());

    // Elements after a clear, of ids that take turns, each go to the batches of their own id.
    File(1, 2);
    File(2, 1);
    File(1, 1);
    ASSERT_EQ(DrawManager::GetBuffer(1).size(), 1u);
    ASSERT_EQ(DrawManager::GetBuffer(2).size(), 1u);
    // The 2 elements before and the 1 after the change of id share one batch; switching ids does
    // not open a new one.
    EXPECT_EQ(DrawManager::GetBuffer(1)[0]->Count(), 3);
    EXPECT_EQ(DrawManager::GetBuffer(2)[0]->Count(), 1);
}

TEST_F(DrawManagerTest, TheOwnCommandBufferIsMadeOnceAndReleased)
{
    EXPECT_EQ(DrawManager::CmdBuffer(), nullptr);
    DrawManager::InitCmdBuffer();
    DrawCommandBuffer* const made = DrawManager::CmdBuffer();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "DrawManager");
    // One recorded command marks the buffer. If the second `InitCmdBuffer` replaced or emptied it,
    // the size below would no longer be 1.
    made->DrawMesh(Mesh::Quad(), Material::BuiltIn(Shader::mc_Unlit), Matrix4(1.0f));
    DrawManager::InitCmdBuffer();
    EXPECT_EQ(DrawManager::CmdBuffer(), made);
    EXPECT_EQ(DrawManager::CmdBuffer()->Size(), 1);
    DrawManager::ReleaseCmdBuffer();
    EXPECT_EQ(DrawManager::CmdBuffer(), nullptr);
    // Releasing when there is no buffer is allowed.
    DrawManager::ReleaseCmdBuffer();
}

TEST(DrawDataWrapperTest, PacksTheAnimationStateBitForBit)
{
    const DrawDataWrapper::Data data{.hitOn = true, .animOn = true, .animIndex = 3, .animSpeed = 10};
    // One byte for each field, from the lowest up: 01 for `hitOn`, 01 for `animOn`, 03 for the
    // index and 0A for a speed of 10.
    EXPECT_EQ(DrawDataWrapper::Encode(data), 0x0A030101u);
    EXPECT_EQ(DrawDataWrapper::Decode(0x0A030101u), data);
    // The float carries the same 32 bits and is not a converted number, so the state comes back
    // unchanged.
    EXPECT_EQ(DrawDataWrapper::DecodeFloat(DrawDataWrapper::EncodeFloat(data)), data);
    // Bit 9 lies in the second byte, which then holds 2. A flag is on for a byte other than 0, not
    // just for 1.
    EXPECT_EQ(DrawDataWrapper::Decode(1u << 9), (DrawDataWrapper::Data{.animOn = true}));

    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Beyond the range only
    // the low eight bits remain: 256 becomes 0 and -1 becomes 255. NaN gives 0.
    const struct
    {
        float value;
        int byte;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {256.0f, 0}, {-1.0f, 255}, {NAN, 0}};
    for (const auto& [value, byte] : cases)
        EXPECT_EQ(DrawDataWrapper::FloatToByte(value), byte) << value;
    // 511 is 0x1FF, and its low byte is 255. A remainder by 255 would give 1 instead.
    EXPECT_EQ(DrawDataWrapper::UIntToByte(511), 255);
}

} // namespace
} // namespace Orvane::Tests
