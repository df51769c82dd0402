/*
 * Writes small asset files into a temporary content folder and loads them through Resources, as a
 * program would load what it was shipped with. Ship puts a file in place and Load imports it; the
 * results are then checked as pixels, mesh data, kernels or video frames. Files have to be shipped
 * before they are loaded. Broken files must fail with an error that names them: most by throwing
 * from Load, a cut-off video later, through its player, while frames go on.
 */
#include "engine/base/Device.h"
#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "engine/content/Resources.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Renderers.h"
#include "engine/render/VideoPlayer.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Videos.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;

class ImportTest : public RenderTest
{
protected:
    // Resources looks below the content folder, so it must point to the temporary one before
    // anything is loaded.
    ImportTest() { Device::SetContentFolder(m_Content.Path()); }

    void Ship(const std::string& path, std::string_view bytes)
    {
        m_Content.Write("resources/" + path, bytes);
    }

    /// Red below, blue above.
    static Picture Flag()
    {
        Texture texture(TextureLayout{32, 32});
        // The index runs row by row: index / 32 is y, counted from the bottom, and rows 0 to 15
        // are red.
        for (int index = 0; index < 32 * 32; ++index)
            texture.SetPixel(index % 32, index / 32, index / 32 < 16 ? Color::Red : Color::Blue);
        return texture.ToPicture();
    }

    static std::string Triangle(int vertexCount = 3)
    {
        // Three corners of three floats are 36 bytes, the length the JSON states. vertexCount
        // changes just the accessor's count, so 4 claims 48 bytes, more than the buffer holds.
        const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        return fmt::format(R"({{"asset": {{"version": "2.0"}},
            "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0}}}}]}}],
            "accessors": [{{"bufferView": 0, "componentType": 5126, "count": {}, "type": "VEC3"}}],
            "bufferViews": [{{"buffer": 0, "byteLength": 36}}],
            "buffers": [{{"byteLength": 36, "uri": "data:application/octet-stream;base64,{}"}}]}})",
                           vertexCount,
                           ToBase64({reinterpret_cast<const char*>(positions), sizeof positions}));
    }

    static Ref<VideoPlayer> PlayerOf(std::string_view path)
    {
        const Ref<VideoPlayer> player = SceneObject::Create("Player")->AddComponent<VideoPlayer>();
        player->target = Asset::Create<RenderTarget>(TextureLayout{8, 8});
        player->SetClip(Resources::Load<VideoClip>(path));
        return player;
    }

    TemporaryFolder m_Content;
};

TEST_F(ImportTest, MaterialBringsItsShaderAndPicturesTheRightWayUp)
{
    Ship("Flag.png", AsText(Flag().EncodePng()));
    Ship("Photo.jpg", AsText(Flag().EncodeJpeg(100)));
    Ship("Mix.glsl", R"(/*{"name": "Test/Mix", "defaults": {"floats": {"_Share": 0.6, "_Green": 1}}}*/
        VARYING vec2 v_UV;
        #ifdef VERTEX
        void main() { gl_Position = vec4(a_Position * 2.0, 1.0); v_UV = a_UV; }
        #else
        uniform sampler2D _Flag;
        uniform float _Share, _Green;
        void main() { o_Color = texture(_Flag, v_UV) * _Share + vec4(0.0, _Green, 0.0, 0.0); }
        #endif)");
    Ship("Mix.mat",
         R"({"shader": "@Mix.glsl", "textures": {"_Flag": "@Flag.png"}, "floats": {"_Green": 0.2}})");

    PixelCamera();
    Graphics::DrawMesh(Mesh::Quad(), *Resources::Load<Material>("Mix"), {});
    StepFrames();
    // _Share keeps the shader's default 0.6, while the material overrides _Green with 0.2: red
    // below becomes (0.6, 0.2, 0), blue above (0, 0.2, 0.6).
    EXPECT_THAT(ScreenPixel(50, 10), Shows({0.6f, 0.2f, 0}));
    EXPECT_THAT(ScreenPixel(50, 90), Shows({0, 0.2f, 0.6f}));
    // The name comes from the shader's header, not its file, and is known once the material has
    // loaded it.
    EXPECT_TRUE(Shader::Find("Test/Mix"));
    EXPECT_THAT(Resources::Load<Sprite>("Photo")->GetTexture()->Pixel(5, 30), Shows(Color::Blue));
}

TEST_F(ImportTest, MeshIsMirroredIntoOurSpaceAndKeepsItsFront)
{
    Ship("Triangle.gltf", Triangle());
    const MeshData& data = Resources::Load<Mesh>("Triangle")->Data();
    // Mirroring negates x, so the file's (1, 0, 0) becomes Left while the order of the vertices
    // stays.
    EXPECT_THAT(data.positions, ElementsAre(Vector3(), Axis::Left, Axis::Up));
    // The file holds no normals, so the importer has to supply them. Mirroring x leaves z alone,
    // and they must still point forward.
    EXPECT_THAT(data.normals, testing::Each(Axis::Forward));
}

TEST_F(ImportTest, DamagedFileGivesAnErrorThatNamesIt)
{
    const auto cutOff = [](std::string_view file) { return std::string(file.substr(0, file.size() - 30)); };
    // Each entry breaks in its own way: data cut short, a count beyond the buffer, an unknown
    // shader, a header value of the wrong type, or a call to an undeclared function. The .glb
    // bytes need an explicit length because they contain zeros.
    const std::pair<std::string, std::string> files[] = {{"A.png", cutOff(AsText(Flag().EncodePng()))},
                                                         {"B.jpg", cutOff(AsText(Flag().EncodeJpeg()))},
                                                         {"C.gltf", cutOff(Triangle())},
                                                         {"D.gltf", Triangle(4)},
                                                         {"E.glb", std::string("glTF\2\0\0\0\xFF\0\0\0", 12)},
                                                         {"F.mat", R"({"shader": "Nowhere"})"},
                                                         {"G.glsl", "/*{\"state\": 3}*/"},
                                                         {"H.compute", "void main() { nothing(); }"}};
    for (const auto& [name, bytes] : files)
        Ship(name, bytes);
    for (const auto& [name, bytes] : files)
        EXPECT_THAT([name] { Resources::Load(name); },
                    testing::ThrowsMessage<std::exception>(HasSubstr(name)));
}

TEST_F(ImportTest, ComputeShaderIsCompiledWithItsKernels)
{
    if (!Gpu::CanCompute())
        GTEST_SKIP() << "the graphics device does not run compute shaders";
    Ship("Fill.compute", R"(/*{"kernels": ["Clear", "Fill"]}*/
        layout(local_size_x = 1) in;
        void Clear() {}
        void Fill() {})");
    const Ref<ComputeShader> shader = Resources::Load<ComputeShader>("Fill");
    ASSERT_TRUE(shader);
    // Kernels are numbered in the order of the header, so Clear is 0 and Fill is 1.
    EXPECT_EQ(shader->FindKernel("Fill"), 1);
    EXPECT_TRUE(shader->Program(1));
}

TEST_F(ImportTest, VideoPlaysUprightPausesAndEndsOnItsLastFrame)
{
    Ship("Clip.mp4", MakeVideo(16, 8, "tbbbbw"));
    const Ref<VideoPlayer> player = PlayerOf("Clip");
    const auto shown = [&](int y) { return Texture(player->target->ReadPicture()).Pixel(4, y); };
    ASSERT_TRUE(StepUntil([&] { return player->IsPrepared(); }));
    EXPECT_EQ(player->Width(), 16);

    player->Pause();
    // A whole second passes while paused, yet the first frame must stay: white in the top row and
    // black in the bottom one, which an upside-down picture would swap.
    StepFrames(10, 0.1);
    EXPECT_THAT(shown(7), Shows(Color::White));
    EXPECT_THAT(shown(0), Shows(Color::Black));

    player->Play();
    ASSERT_TRUE(StepUntil([&] { return !player->IsPlaying(); }));
    EXPECT_THAT(shown(0), Shows(Color::White));

    player->looping = true;
    player->Play();
    // The player starts from the white last frame. Going dark shows the restart, white the end
    // reached again, and dark once more that it looped by itself.
    for (const bool white : {false, true, false})
        ASSERT_TRUE(StepUntil([&] { return (shown(0).r > 0.5f) == white; }));
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(ImportTest, CutOffVideoIsNamedAndTheFramesGoOn)
{
    Ship("Stump.mp4", MakeVideo(16, 8, "w").substr(0, 100));
    const Ref<VideoPlayer> player = PlayerOf("Stump");
    ASSERT_TRUE(StepUntil([&] { return player->HasFailed(); }));
    StepFrames(2);
    // Exactly one error is expected, even after further frames, so the failure must not be
    // reported anew each frame.
    EXPECT_THAT(m_Console.Errors(), ElementsAre(HasSubstr("\"Stump\"")));
    EXPECT_FALSE(player->IsPlaying());
}

} // namespace
} // namespace Orvane::Tests
