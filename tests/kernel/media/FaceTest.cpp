/*
 * Checks how a downloaded ZIP archive reshapes and textures a head, how hair follows a changed
 * head, and how long expression clips are held. The fixture installs small template files and a
 * downloader, and a loopback server hands out archives that are built in memory. Downloads and
 * clip loads finish in later frames, so the tests step frames until a result shows and only then
 * assert. Heads start from the same four points as the installed template, so the expected
 * positions can be written out by hand.
 */
#include "engine/base/Device.h"
#include "engine/render/Material.h"
#include "engine/render/Picture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "kernel/data/tables/FaceExpressionSOConfig.h"
#include "kernel/media/avatar/CharacterHairAdaptor.h"
#include "kernel/media/avatar/CharacterModifier.h"
#include "kernel/media/avatar/PlayerExpression.h"
#include "kernel/net/download/HttpDownloader.h"
#include "sample/server/LoopbackHttpServer.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestTables.h"

#include <filesystem>
#include <zip.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::SkinnedMeshRenderer;
using Sample::HttpReply;
using Sample::LoopbackHttpServer;
namespace fs = std::filesystem;

/// A corner and the three unit points: a head of four vertices that do not lie in one plane.
const std::vector<Vector3> mc_Head = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
/// The same points as vertex lines, whose x the reader mirrors.
constexpr char mc_Lines[] = "# head\nv -0 0 0\nv -1 0 0\nv -0 1 0\nv -0 0 1\nvt 0 0\n";

/// A ZIP archive in memory, entry by entry; a link entry is marked as one.
std::string MakeZip(const std::vector<std::tuple<std::string, std::string, bool>>& entries)
{
    // The archive is written into a growable libzip buffer source and then read back out of that
    // source, so no temporary file is needed.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Closing the archive drops its reference to the source. This extra one keeps the buffer alive
    // for reading, and the zip_source_free at the end gives it back.
    zip_source_keep(source);
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    for (const auto& [name, content, link] : entries)
    {
        // With the last argument 0, libzip neither copies nor frees the content. It reads it only
        // in zip_close, so the entries must live until then; the structured binding refers to the
        // caller's strings, not to copies made in the loop.
        zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        // For Unix entries the file mode sits in the upper 16 bits of the external attributes.
        // Octal 0120000 is the type bits of a symbolic link and 0777 its permissions; the entry's
        // content is then the link's target.
        if (link)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             0120777u << 16);
    }
    // The entries reach the buffer only here, so the size cannot be asked for any earlier.
    zip_close(archive);
    zip_source_open(source);
    // The size is the offset at the end. The source must be rewound afterwards, or the read would
    // start at the end and return nothing.
    zip_source_seek(source, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(source);
    zip_source_seek(source, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(source, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(source);
    zip_source_free(source);
    return bytes;
}

// Encodes a uniform picture of 2 by 2 pixels; its 16 bytes are four for each pixel.
std::string Png()
{
    const Engine::Picture picture{.width = 2, .height = 2, .pixels = std::vector<std::uint8_t>(16, 128)};
    const auto bytes = picture.EncodePng();
    return {bytes.begin(), bytes.end()};
}

// Owns the server that the face addresses point to, so it must be reached through Face, which
// turns a path into a full URL.
class FaceTest : public KernelTest
{
protected:
    FaceTest()
    {
        SceneObject::Create("~Driver")->AddComponent<HttpDownloader>()->Initialize();
        TestContent()
            .AddResource("template_male_tri_full.txt", mc_Lines)
            .AddResource("hair_anchor_male.txt", mc_Lines)
            .Install(m_Content.Path());
    }

    // Puts the renderer on a child called "Face" under an object with the given name. Reconstruct
    // takes the upper object, which the tests reach through the parent of the renderer's
    // transform. Mesh and material are created anew on each call, so a change to one head cannot
    // show up on another.
    static Ref<SkinnedMeshRenderer> Head(const std::string& name)
    {
        const Ref<SceneObject> head = SceneObject::Create(name);
        const Ref<SkinnedMeshRenderer> renderer =
            SceneObject::Create("Face", &head->GetTransform())->AddComponent<SkinnedMeshRenderer>();
        Engine::MeshData data;
        data.positions = mc_Head;
        renderer->sharedMesh = Engine::Asset::Create<Engine::Mesh>(data);
        renderer->materials = {
            Engine::Asset::Create<Engine::Material>(Engine::Shader::Find(Engine::Shader::mc_Unlit))};
        return renderer;
    }

    // Identifier and path are independent: the identifier names the local archive, as in
    // broken.zip, while the path only selects what the server answers.
    CharacterModifyFaceMesh Face(const std::string& identifier, const std::string& path)
    {
        CharacterModifyFaceMesh face;
        face.InitData(identifier, m_Server.Url(path));
        return face;
    }

    LoopbackHttpServer m_Server;
};

TEST_F(FaceTest, AReconstructedFaceIsDownloadedOnceAndMovesTheHeadOntoIt)
{
    // The template raised by 0.5 along z. The x values are written negated because the reader
    // mirrors them: "-1 0 0.5" is read as (1, 0, 0.5).
    const std::string obj = "v -0 0 0.5\nv -1 0 0.5\nv -0 1 0.5\nv -0 0 1.5\n";
    m_Server.Serve("/face.zip",
                   {.body = MakeZip({{"face_nicp.obj", obj, false}, {"head_color.png", Png(), false}})});
    const Ref<SkinnedMeshRenderer> head = Head("Head");
    const CharacterModifyFaceMesh face = Face("abc", "/face.zip");
    face.Reconstruct(&head->Owner().GetTransform().Parent()->Owner(), Gender::Male);
    // The first vertex starts with z at 0 and ends at 0.5, so any other value tells that the new
    // mesh has been applied.
    ASSERT_TRUE(StepUntil([&] { return head->sharedMesh->Data().positions[0].z != 0.0f; }));

    EXPECT_EQ(head->sharedMesh->Data().positions,
              (std::vector<Vector3>{{0, 0, 0.5f}, {1, 0, 0.5f}, {0, 1, 0.5f}, {0, 0, 1.5f}}));
    // The archive holds a colour picture but no normal map, so only the first of the two
    // properties gets a texture.
    EXPECT_TRUE(head->materials[0]->GetTexture(Engine::PropertyID("_DiffuseMap")));
    EXPECT_FALSE(head->materials[0]->GetTexture(Engine::PropertyID("_NormalMap")));
    EXPECT_TRUE(fs::exists(face.ZipPath()));
    EXPECT_EQ(fs::path(face.FoldPath()).parent_path().filename(), CharacterModifyFaceMesh::FacesFolder);

    // No frame is stepped between this call and the checks: with the face already on disk, the
    // second head changes at once and the request count stays at 1.
    const Ref<SkinnedMeshRenderer> second = Head("Second");
    face.Reconstruct(&second->Owner().GetTransform().Parent()->Owner(), Gender::Male);
    EXPECT_EQ(second->sharedMesh->Data().positions[3], Vector3(0, 0, 1.5f));
    EXPECT_EQ(m_Server.Requests().size(), 1u);
}

TEST_F(FaceTest, BadIdentifiersAndArchivesLeaveTheHeadAndEverythingOutsideAlone)
{
    m_Server.Serve("/", {.body = "not a zip"});
    const Ref<SkinnedMeshRenderer> head = Head("Head");
    const Ref<SceneObject> root = &head->Owner().GetTransform().Parent()->Owner();
    // Names with separators, a colon or only dots must be turned down before any request is made,
    // because the identifier becomes part of a local path.
    for (const char* identifier : {"", "  ", "a/b", "..", ".", "c:x", "..\\up"})
        Face(identifier, "/x").Reconstruct(root, Gender::Male);
    CharacterModifyFaceMesh zero;
    // The explicit length of 3 keeps the zero byte inside the string; built from the literal
    // alone, it would end after "a".
    zero.InitData(std::string("a\0b", 3), m_Server.Url("/x"));
    zero.Reconstruct(root, Gender::Male);
    // Requests may go out in later frames, so an empty list means something only after a few have
    // passed.
    StepFrames(5);
    EXPECT_TRUE(m_Server.Requests().empty());

    const CharacterModifyFaceMesh broken = Face("broken", "/broken");
    broken.Reconstruct(root, Gender::Male);
    ASSERT_TRUE(
        StepUntil([&] { return m_Console.Count("Face archive cannot be unpacked: broken.zip") == 1; }));
    // The bad download is not kept on disk, and the head still has its starting positions.
    EXPECT_FALSE(fs::exists(broken.ZipPath()));
    EXPECT_EQ(head->sharedMesh->Data().positions, mc_Head);

    // Entries that would land outside the folder, or are links, are not written; the face still applies.
    m_Server.Serve("/sly", {.body = MakeZip({{"../../escaped.txt", "x", false},
                                             {"face_nicp.obj", "v -0 0 2\n", false},
                                             {"link", "/etc/passwd", true}})});
    // This mesh gives a single vertex, so only position 0 is waited for and compared.
    const CharacterModifyFaceMesh sly = Face("sly", "/sly");
    sly.Reconstruct(root, Gender::Male);
    ASSERT_TRUE(StepUntil([&] { return head->sharedMesh->Data().positions[0].z == 2.0f; }));
    EXPECT_FALSE(fs::exists(fs::path(sly.FoldPath()) / "link"));
    // Two steps up from the face's folder could end in the persistent folder or next to it,
    // depending on how deep that folder lies, so both places are checked.
    EXPECT_FALSE(fs::exists(fs::path(Device::PersistentDataFolder()) / "escaped.txt"));
    EXPECT_FALSE(fs::exists(fs::path(Device::PersistentDataFolder()).parent_path() / "escaped.txt"));

    // A face without its mesh changes nothing, textures included.
    m_Server.Serve("/empty", {.body = MakeZip({{"head_color.png", Png(), false}})});
    // The first head has already been changed by the archive before, so a fresh one is needed to
    // show that nothing is applied.
    const Ref<SkinnedMeshRenderer> other = Head("Other");
    Face("empty", "/empty").Reconstruct(&other->Owner().GetTransform().Parent()->Owner(), Gender::Male);
    ASSERT_TRUE(StepUntil([&] { return m_Console.Count("No Found Obj!") == 1; }));
    EXPECT_FALSE(other->materials[0]->GetTexture(Engine::PropertyID("_DiffuseMap")));
}

TEST_F(FaceTest, HairFollowsTheHeadsShape)
{
    const Ref<SkinnedMeshRenderer> head = Head("Head");
    // At weight 100 the shape adds its full offset, which is the same for all four vertices: the
    // head rises by 0.1 without being deformed.
    head->rig.blendShapes.push_back(
        {.name = "Lift", .deltaPositions = std::vector<Vector3>(4, {0, 0.1f, 0})});
    const Ref<SceneObject> hair = SceneObject::Create("Hair");
    // The hair object is moved off the head on purpose; this offset must not leak into the vertex
    // positions, which are compared in the mesh's own space.
    hair->GetTransform().SetLocalPosition({0, 2, 0});
    const Ref<SkinnedMeshRenderer> strands =
        SceneObject::Create("Strands", &hair->GetTransform())->AddComponent<SkinnedMeshRenderer>();
    Engine::MeshData data;
    // All three points lie outside the head's tetrahedron, the first because its coordinates sum
    // to 1.5, more than 1. Hair has to follow the head beyond its volume too.
    data.positions = {{0.5f, 0.5f, 0.5f}, {2, -1, 3}, {-1, 0, 0}};
    const Ref<Engine::Mesh> shared = Engine::Asset::Create<Engine::Mesh>(data);
    strands->sharedMesh = shared;

    const Ref<CharacterHairAdaptor> adaptor = head->Owner().AddComponent<CharacterHairAdaptor>();
    adaptor->InitData(Gender::Male, head);
    adaptor->ChangeHair(hair);
    // The adaptor must work on a mesh of its own, since other hair may use the shared asset. The
    // last check of this test confirms that the asset kept its positions.
    ASSERT_NE(strands->sharedMesh, shared);
    for (std::size_t index = 0; index < data.positions.size(); ++index)
        EXPECT_NEAR(glm::distance(strands->sharedMesh->Data().positions[index], data.positions[index]), 0.0f,
                    1e-4f);

    // Changing the weight is followed by an explicit update of the hair; the point (2, -1, 3)
    // should then be at (2, -0.9, 3).
    head->SetBlendShapeWeight(0, 100.0f);
    adaptor->UpdateHairMesh();
    for (std::size_t index = 0; index < data.positions.size(); ++index)
    {
        SCOPED_TRACE(index);
        const Vector3 lifted = data.positions[index] + Vector3(0, 0.1f, 0);
        EXPECT_NEAR(glm::distance(strands->sharedMesh->Data().positions[index], lifted), 0.0f, 1e-4f);
    }
    EXPECT_EQ(shared->Data().positions, data.positions);
}

TEST_F(FaceTest, ExpressionClipsOfValidRowsAreHeldUntilExit)
{
    // Only rows 1 and 5 are expected to yield a clip. Row 2 is marked as not valid and row 4 names
    // an asset that is not in the content.
    TestTables()
        .Table<FaceExpressionSOConfig>(R"([{"id": 1, "valid": true, "assetKey": "Face/Smile.asset"},
            {"id": 2, "valid": false, "assetKey": "Face/Frown.asset"}, {"id": 3, "valid": true, "assetKey": ""},
            {"id": 4, "valid": true, "assetKey": "Face/Missing.asset"}, {"id": 5, "valid": true,
            "assetKey": "Face/Wink.asset"}])")
        .Add("Face/Smile.asset", R"({"$type": "AnimationClip", "length": 1})")
        .Add("Face/Frown.asset", R"({"$type": "AnimationClip", "length": 2})")
        .Add("Face/Wink.asset", R"({"$type": "AnimationClip", "length": 3})")
        .Install(m_Content.Path());
    SystemConfig::Initialize();
    AddressManager::Initialize();
    ASSERT_TRUE(DataSOManager::Get<FaceExpressionSOConfig>());

    // Leaving in the same frame catches the loads while they are under way; the frames after it
    // give them time to arrive late.
    PlayerExpression::Initialize();
    PlayerExpression::Exit();
    StepFrames(5);
    EXPECT_FALSE(PlayerExpression::GetClip(1)) << "a clip that arrives after the exit is not kept";

    PlayerExpression::Initialize();
    ASSERT_TRUE(StepUntil([] { return PlayerExpression::GetClip(1) && PlayerExpression::GetClip(5); }));
    // The extra frames let a wrongly started load of another row finish before its absence is
    // checked.
    StepFrames(5);
    EXPECT_EQ(PlayerExpression::GetClip(5)->Duration(), 3.0f);
    for (const int id : {2, 3, 4, 99})
        EXPECT_FALSE(PlayerExpression::GetClip(id)) << id;
    // A Ref does not keep the clip alive. It turns false once the clip is destroyed, which is how
    // the release is observed below, one frame after the exit.
    const Ref<Engine::AnimationClip> smile = PlayerExpression::GetClip(1);
    PlayerExpression::Exit();
    EXPECT_FALSE(PlayerExpression::GetClip(1));
    StepFrames(1);
    EXPECT_FALSE(smile) << "the clip was given back";
}

} // namespace
} // namespace Orvane::Tests
