/*
 * Draws small scenes and compares single pixels, draw lists, console messages and device counters
 * with values worked out by hand. Most tests queue draws through Graphics or scene components,
 * call StepFrames to have a frame made of them, and read the result with ScreenPixel; a few hand a
 * DrawCall straight to Pipeline to see what reaches the device. The fixture's helpers build
 * placements, materials and probe shaders for both ways. World units match pixels under the
 * fixture's camera, and a greater z lies farther away. What is drawn through Graphics lasts for
 * one frame and has to be issued again for the next.
 */
#include "engine/math/Matrix.h"
#include "engine/render/Gpu.h"
#include "engine/render/Pipeline.h"
#include "engine/render/Renderers.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/RenderTest.h"

#include <GLES3/gl32.h>
#include <bit>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

// Gives every test a pixel-sized camera and the helpers to draw rectangles in pixel coordinates.
class DrawingTest : public RenderTest
{
protected:
    // The quad is one unit wide and centred on its origin, so it is scaled by the rectangle's size
    // and moved to its centre: {20, 0, 80, 100} gives scale (80, 100) at (60, 50).
    static Matrix4 Place(const Rect& rect, float z = 0.0f)
    {
        return TRS({rect.Center(), z}, {}, {rect.Size(), 1.0f});
    }

    // Makes a new material on each call. The reference outlives the local Ref, so this relies on
    // the asset staying alive until it is destroyed.
    static Material& Paint(const Color& color, std::string_view shader = Shader::mc_Unlit)
    {
        const Ref<Material> material = Asset::Create<Material>(Shader::Find(shader));
        material->SetColor(Material::mc_MainColor, color);
        return *material;
    }

    // Only queues the quad; nothing shows before the next StepFrames.
    static void Draw(const Material& material, const Rect& rect, float z = 0.0f,
                     const DrawSettings& settings = {})
    {
        Graphics::DrawMesh(Mesh::Quad(), material, Place(rect, z), nullptr, settings);
    }

    /// A material whose vertex stage runs `code` to set `v_Color`.
    static Material& Program(std::string_view declarations, std::string_view code)
    {
        // The first pair of braces takes the declarations and the second the code; doubled braces
        // come out as single ones. The code runs after gl_Position is set, so it may also move the
        // vertex. With flat, the colour reaches the fragment stage without interpolation.
        constexpr std::string_view Frame = R"(
            flat VARYING vec4 v_Color;
            #ifdef VERTEX
            {}
            void main() {{ gl_Position = u_ViewProjection * a_Model * vec4(a_Position, 1.0); {} }}
            #else
            void main() {{ o_Color = v_Color; }}
            #endif)";
        return *Asset::Create<Material>(
            Asset::Create<Shader>("Probe", fmt::format(Frame, declarations, code)));
    }

    /// A draw of the quad with the material as it stands, to hand to the pipeline directly.
    static DrawCall QuadCall(Material& material)
    {
        // The matrices are left empty for the caller to add one per instance. Mesh, material and
        // shader are held by address, so they must outlive the call.
        DrawCall call;
        call.mesh = &Mesh::Quad();
        call.material = &material;
        call.shader = &material.GetShader();
        call.defines = material.Defines();
        call.state = material.State();
        call.properties = material;
        return call;
    }

    static constexpr Rect mc_Whole{0, 0, 100, 100};
    Ref<Camera> m_Camera = PixelCamera();
};

// The draws are issued out of order on purpose. At (80, 10) red is halved by the farther green to
// (0.5, 0.5, 0) and then by the nearer blue to (0.25, 0.25, 0.5); in the order of issue the result
// would differ. At (80, 80) the opaque white lies in front of both sprites and hides them.
TEST_F(DrawingTest, DepthHidesWhatIsBehindAndBlendingGoesFromFarToNear)
{
    Draw(Paint(Color::Blue.WithAlpha(0.5f), Shader::mc_Sprite), {20, 0, 80, 100}, 1);
    Draw(Paint(Color::Green.WithAlpha(0.5f), Shader::mc_Sprite), {40, 0, 60, 100}, 2);
    Draw(Paint(Color::White), {60, 50, 40, 50}, 0);
    Draw(Paint(Color::Red), mc_Whole, 3);
    StepFrames();
    EXPECT_THAT(ScreenPixel(10, 10), Shows(Color::Red));
    EXPECT_THAT(ScreenPixel(30, 10), Shows({0.5f, 0, 0.5f}));
    EXPECT_THAT(ScreenPixel(80, 10), Shows({0.25f, 0.25f, 0.5f}));
    EXPECT_THAT(ScreenPixel(80, 80), Shows(Color::White));

    // No draws were issued for this frame, so only the background is left.
    StepFrames();
    EXPECT_THAT(ScreenPixel(80, 80), Shows(Color::Black));
}

TEST_F(DrawingTest, WithDrawingOffFramesListTheirDrawsButLeaveTheScreenAsItWas)
{
    Draw(Paint(Color::Red), mc_Whole);
    StepFrames();
    ASSERT_THAT(ScreenPixel(50, 50), Shows(Color::Red));

    // With drawing off, the frame must still list its one draw, while the screen keeps the red of
    // the frame before.
    Graphics::SetDrawing(false);
    Draw(Paint(Color::Green), mc_Whole);
    StepFrames();
    EXPECT_EQ(Graphics::LastDraws().size(), 1u);
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Red));

    // Green was listed but never shown, so this frame must not be taken for a repeat of the last
    // one.
    Graphics::SetDrawing(true);
    Draw(Paint(Color::Green), mc_Whole);
    StepFrames();
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Green));
}

TEST_F(DrawingTest, AFrameThatWouldLookAsTheLastOneIsNotDrawnAndAnyChangeIsDrawnAtOnce)
{
    Material& material = Paint(Color::Red);
    const Ref<Texture> texture = Asset::Create<Texture>(TextureLayout{1, 1});
    texture->SetPixel(0, 0, Color::White);
    material.SetTexture(Material::mc_MainTexture, texture);
    Rect place = mc_Whole;
    // Issues the same draw again and tells whether the frame reached the device. It captures place
    // by reference, so a change to it below affects the next call.
    const auto frame = [&] {
        Draw(material, place);
        StepFrames();
        return Graphics::LastFrameDrew();
    };
    ASSERT_TRUE(frame());
    EXPECT_FALSE(frame());
    EXPECT_FALSE(frame());
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Red)) << "the picture stays";

    // The changes build on each other. The colour turns the quad green, the black texture then
    // makes it black, and it stays black at (50, 20) when it shrinks to the lower 40 rows. The new
    // background therefore shows only above it, which the check at (50, 80) covers.
    const struct
    {
        const char* change;
        std::function<void()> make;
        Color shown;
    } changes[] = {
        {"colour", [&] { material.SetColor(Material::mc_MainColor, Color::Green); }, Color::Green},
        {"texture",
         [&] {
             texture->SetPixel(0, 0, Color::Black);
             texture->Apply();
         },
         Color::Black},
        {"place",
         [&] {
             place = {0, 0, 100, 40};
         },
         Color::Black},
        {"camera", [&] { m_Camera->backgroundColor = Color::Blue; }, Color::Black},
    };
    for (const auto& [change, make, shown] : changes)
    {
        make();
        EXPECT_TRUE(frame()) << change;
        EXPECT_THAT(ScreenPixel(50, 20), Shows(shown)) << change;
        // A change is drawn once; the same frame again has to be skipped.
        EXPECT_FALSE(frame()) << change;
    }
    EXPECT_THAT(ScreenPixel(50, 80), Shows(Color::Blue));

    // A shader that reads the time may look different in every frame.
    Draw(Program("", "v_Color = vec4(fract(_Time.y), 0.0, 0.0, 1.0);"), mc_Whole);
    StepFrames();
    Draw(Program("", "v_Color = vec4(fract(_Time.y), 0.0, 0.0, 1.0);"), mc_Whole);
    StepFrames();
    EXPECT_TRUE(Graphics::LastFrameDrew());
}

// Green is farthest but comes last through its sorting order. Red and blue share a sort point, so
// their distances of 1 and 2 no longer decide and blue wins as the later issue; by distance red
// would cover it.
TEST_F(DrawingTest, SortingOrderAndASharedSortPointOverruleDistance)
{
    Draw(Paint(Color::Green, Shader::mc_Sprite), {0, 0, 50, 100}, 5, {.sortingOrder = 1});
    Draw(Paint(Color::Red, Shader::mc_Sprite), mc_Whole, 1, {.sortPoint = Vector3()});
    Draw(Paint(Color::Blue, Shader::mc_Sprite), mc_Whole, 2, {.sortPoint = Vector3()});
    StepFrames();
    EXPECT_THAT(ScreenPixel(10, 10), Shows(Color::Green));
    EXPECT_THAT(ScreenPixel(90, 10), Shows(Color::Blue));
}

TEST_F(DrawingTest, EachOf2500InstancesHasItsOwnPlaceAndColorAsTheyWereWhenIssued)
{
    // Dividing by 51 makes neighbouring columns differ by exactly 5 of 255 steps, so each tile's
    // colour survives eight bits per channel and tells its place.
    const auto colorAt = [](int column, int row) { return Color(column / 51.0f, row / 51.0f, 1.0f); };
    const Material& material = Program("in vec4 _DrawDatas;", "v_Color = _DrawDatas;");
    // Copied, or taken by the block and the draw, which leave what they take empty to be filled again.
    enum class Taken
    {
        Nothing,
        Matrices,
        MatricesAndProperties,
    };
    for (const Taken taken : {Taken::Nothing, Taken::Matrices, Taken::MatricesAndProperties})
    {
        std::vector<Matrix4> matrices;
        std::vector<Vector4> colors;
        PropertyBlock block;
        for (int index = 0; index < 2500; ++index)
        {
            const int column = index % 50;
            const int row = index / 50;
            matrices.push_back(Place({float(column) * 2.0f, float(row) * 2.0f, 2, 2}));
            colors.push_back(colorAt(column, row).ToVector());
            // Collects up to 1000 instances per draw, so 2500 become draws of 1000, 1000 and 500.
            // The last index flushes the rest.
            if (matrices.size() < 1000 && index < 2499)
                continue;
            if (taken == Taken::Nothing)
            {
                // Spans leave the vectors with the caller. Clearing them right after the call
                // shows that the draw does not depend on them later.
                block.SetVectorArray("_DrawDatas", std::span<const Vector4>(colors));
                Graphics::DrawInstanced(Mesh::Quad(), material, std::span<const Matrix4>(matrices), &block);
                matrices.clear();
                colors.clear();
                continue;
            }
            block.SetVectorArray("_DrawDatas", std::move(colors));
            if (taken == Taken::Matrices)
                Graphics::DrawInstanced(Mesh::Quad(), material, std::move(matrices), &block);
            else
                Graphics::DrawInstanced(Mesh::Quad(), material, std::move(matrices), std::move(block));
            // What is taken is left empty, by the calls' own terms.
            const bool left = matrices.empty() && colors.empty(); // NOLINT(bugprone-use-after-move)
            const bool blockLeft = block.IsEmpty();               // NOLINT(bugprone-use-after-move)
            ASSERT_TRUE(left);
            // The block is empty only when it was moved into the draw; passed by pointer, it keeps
            // its colours.
            ASSERT_EQ(blockLeft, taken == Taken::MatricesAndProperties);
        }
        // Emptied before the frame is made, so a draw that still looked into the block would lose
        // its colours.
        block.Clear();
        StepFrames();

        const int mode = static_cast<int>(taken);
        ASSERT_EQ(Graphics::LastDraws().size(), 3u) << "taken " << mode;
        EXPECT_EQ(Graphics::LastDraws()[2].matrices.size(), 500u) << "taken " << mode;
        const Texture frame(Screen::Capture());
        // Each tile is two pixels wide and high, and its first pixel is read: instance 1234 lies
        // in column 34 and row 24, at pixel (68, 48).
        for (int index = 0; index < 2500; ++index)
            ASSERT_THAT(frame.Pixel(index % 50 * 2, index / 50 * 2), Shows(colorAt(index % 50, index / 50)))
                << index << ", taken " << mode;
    }
}

TEST_F(DrawingTest, TheDeviceIsNeverMoreThanOneSceneBehind)
{
    // Enough overdraw that a device left to itself is still drawing the first of these frames when the third
    // has been issued. Each frame is a scene below the bound, handed to the device as its drawing ends. Each
    // layer lies nearer than the one before, so that it is drawn, not hidden or repeated.
    std::vector<Matrix4> layers;
    layers.reserve(4'000);
    for (int layer = 0; layer < 4'000; ++layer)
        layers.push_back(Place(mc_Whole, static_cast<float>(4'000 - layer) / 4'000.0f));
    const Material& material = Paint(Color::White);
    Graphics::DrawInstanced(Mesh::Quad(), material, layers);
    StepFrames();
    // The fence is signalled once the device has finished everything issued so far, which is the
    // first frame. The flush hands it over, so that it does not wait in the driver's queue.
    const GLsync afterFirst = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    for (int frame = 0; frame < 2; ++frame)
    {
        // A frame of its own, which one that looks as the last would not be.
        Graphics::DrawInstanced(Mesh::Quad(), Paint(Color::White), layers);
        StepFrames();
    }

    // Only asks for the state and does not wait, so the fence must already have been passed while
    // the later frames were issued. Starting from unsignalled makes a failed query fail the test.
    GLint status = GL_UNSIGNALED;
    glGetSynciv(afterFirst, GL_SYNC_STATUS, 1, nullptr, &status);
    glDeleteSync(afterFirst);
    EXPECT_EQ(status, GL_SIGNALED);
}

TEST_F(DrawingTest, ADrawPastTheBoundIsASceneOfItsOwnAndTheDeviceIsNeverMoreThanOneBehind)
{
    StepFrames();
    Material& material = Paint(Color::White);
    // The loop below adds one instance more than the bound holds. With a bound of 100 vertices and
    // 6 per quad it would make 16 + 1 = 17 instances, 102 vertices, so that a single draw goes
    // past it.
    DrawCall call = QuadCall(material);
    // Enough overdraw that a device left to itself is still drawing the first of these when the third has
    // been issued, each layer nearer than the one before, so that it is drawn, not hidden or repeated.
    for (std::size_t layer = 0; layer <= Gpu::mc_SceneVertices / Mesh::Quad().IndexCount(0); ++layer)
        call.matrices.push_back(
            TRS({0.0f, 0.0f, -static_cast<float>(layer) * 1e-5f}, {}, {1.0f, 1.0f, 1.0f}));
    RenderTarget& target = Screen::Target();
    Pipeline::Begin(target, {0, 0, target.Width(), target.Height()}, Color::Black);
    // With an identity matrix for the view, the instances' matrices place the quad directly in
    // clip space. No frame ends between the three draws, so any holding back has to happen within
    // Pipeline::Draw.
    Pipeline::Draw(call, Matrix4(1.0f));
    const GLsync afterFirst = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    Pipeline::Draw(call, Matrix4(1.0f));
    Pipeline::Draw(call, Matrix4(1.0f));

    GLint status = GL_UNSIGNALED;
    glGetSynciv(afterFirst, GL_SYNC_STATUS, 1, nullptr, &status);
    glDeleteSync(afterFirst);
    EXPECT_EQ(status, GL_SIGNALED);
    // Waits for the remaining layers, so that their work does not run on into the next test.
    glFinish();
}

/// An instance that a later one of its draw repeats, in place and inputs, is left out only where it would
/// leave nothing in the picture.
TEST_F(DrawingTest, OnlyTheLastOfRepeatedInstancesReachesTheDeviceWhereTheEarlierLeaveNoTrace)
{
    StepFrames();
    GLuint query = 0;
    glGenQueries(1, &query);
    // An empty query comes first, so that a device without this counter is reported as such and
    // not as a wrong count in every case.
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the device counts no primitives";
    glEndQuery(GL_PRIMITIVES_GENERATED);

    const Vector4 red = Color::Red.ToVector();
    const Vector4 green = Color::Green.ToVector();
    // In clip space this covers the whole target, while left covers x from -1 to 0 only.
    const Matrix4 whole = TRS({}, {}, {2.0f, 2.0f, 1.0f});
    const Matrix4 left = TRS({-0.5f, 0.0f, 0.0f}, {}, {1.0f, 2.0f, 1.0f});
    // Each instance is two triangles. In the first case only left, green and the last red remain,
    // which makes 6. The others have two instances that must both be kept, which makes 4; when
    // blended, red over black gives 0.5 and then 0.75. The shader of the last case pushes instance
    // 0 out of view, so dropping it would renumber the other and leave nothing to see.
    const struct
    {
        const char* name;
        std::string_view shader;
        std::vector<Matrix4> matrices;
        std::vector<Vector4> colors;
        Color shown;
        GLuint primitives;
        BlendMode blend;
        std::optional<StencilState> stencil;
    } cases[] = {
        // Were the first red kept and not the last, the green between them would show.
        {"repeated with another between",
         "v_Color = _DrawDatas;",
         {whole, left, whole, whole, whole},
         {red, red, green, red, red},
         Color::Red,
         6,
         BlendMode::Opaque,
         std::nullopt},
        {"the same place in other colours",
         "v_Color = _DrawDatas;",
         {whole, whole},
         {red, green},
         Color::Green,
         4,
         BlendMode::Opaque,
         std::nullopt},
        {"blended, each layer shows",
         "v_Color = vec4(_DrawDatas.rgb, 0.5);",
         {whole, whole},
         {red, red},
         {0.75f, 0.0f, 0.0f},
         4,
         BlendMode::Alpha,
         std::nullopt},
        {"each changes the stencil",
         "v_Color = _DrawDatas;",
         {whole, whole},
         {red, red},
         Color::Red,
         4,
         BlendMode::Opaque,
         StencilState{.reference = 0, .write = StencilWrite::Increment}},
        {"the shader tells them apart",
         "v_Color = _DrawDatas; gl_Position.x += gl_InstanceID == 0 ? -2.0 : 0.0;",
         {whole, whole},
         {red, red},
         Color::Red,
         4,
         BlendMode::Opaque,
         std::nullopt},
    };
    for (const auto& [name, code, matrices, colors, shown, primitives, blend, stencil] : cases)
    {
        Material& material = Program("in vec4 _DrawDatas;", code);
        DrawCall call = QuadCall(material);
        call.state.blend = blend;
        call.stencil = stencil;
        call.properties.SetVectorArray("_DrawDatas", colors);
        call.matrices = matrices;
        RenderTarget& target = Screen::Target();
        Pipeline::Begin(target, {0, 0, target.Width(), target.Height()}, Color::Black);
        // The query encloses only this draw, so the count belongs to the case. Asking for the
        // result below waits until the device has it.
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        Pipeline::Draw(call, Matrix4(1.0f));
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint generated = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &generated);
        EXPECT_EQ(generated, primitives) << name;

        std::array<std::uint8_t, 4> pixel{};
        // Read from the right half, which the left instance does not reach, so the colour comes
        // from the instances that cover the whole target.
        glReadPixels(75, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        EXPECT_THAT(Color(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f), Shows(shown)) << name;
    }
    glDeleteQueries(1, &query);
}

TEST_F(DrawingTest, PackedWordsReachTheShaderUnchanged)
{
    // Read as floats, the first word is a denormal and the other two are NaNs. Arithmetic or a
    // conversion on the way could flush or alter them, so they show whether the bits are merely
    // copied.
    const std::array<std::uint32_t, 3> words = {0x00000101, 0xFFC00001, 0x7F800001};
    std::vector<Vector4> vectors;
    std::vector<Matrix4> matrices;
    for (const std::uint32_t word : words)
    {
        // The size is read before the word is added, so the words land in pixel columns 0, 1 and
        // 2.
        matrices.push_back(Place({static_cast<float>(vectors.size()), 0, 1, 1}));
        vectors.emplace_back(std::bit_cast<float>(word));
    }
    PropertyBlock block;
    block.SetVectorArray("_Words", vectors);

    // The same bits go in once as an integer input and once as a float input that the shader turns
    // back into bits.
    for (const Material* material :
         {&Program("in uvec4 _Words;", "v_Color = unpackUnorm4x8(_Words.x);"),
          &Program("in vec4 _Words;", "v_Color = unpackUnorm4x8(floatBitsToUint(_Words.w));")})
    {
        Graphics::DrawInstanced(Mesh::Quad(), *material, matrices, &block);
        StepFrames();
        std::array<std::uint32_t, 3> seen;
        // unpackUnorm4x8 puts the lowest byte into red, which the picture stores first. On a
        // little-endian machine the first three pixels, four bytes each, therefore read back as
        // the three words.
        std::memcpy(seen.data(), Screen::Target().ReadPicture().pixels.data(), sizeof seen);
        EXPECT_EQ(seen, words);
    }
}

// Each channel tests one step of the order: red takes 1 from the draw over the material's 0.2, and
// green takes the material's 0.4 over the global 1.
TEST_F(DrawingTest, UniformsComeFromTheDrawThenTheMaterialThenTheGlobals)
{
    Material& material = Program("uniform float _R; uniform float _G; uniform vec4 _B[3];", R"(
        #ifdef ON
        v_Color = vec4(_R, _G, _B[1].z * _Time.y + _B[2].z, 1.0);
        #endif
    )");
    material.SetKeyword("ON", true);
    material.SetFloat("_R", 0.2f);
    material.SetFloat("_G", 0.4f);
    Shader::Globals().SetFloat("_G", 1.0f);
    // Two elements are given for an array of three. Blue is _B[1].z * 0.3 + _B[2].z = 2 * 0.3 + 0
    // = 0.6, so the element without a value has to read as zero.
    Shader::Globals().SetVectorArray("_B", std::array{Vector4(0), Vector4(2)});
    PropertyBlock block;
    block.SetInt("_R", 1);
    Graphics::DrawMesh(Mesh::Quad(), material, Place(mc_Whole), &block);
    // The material is gone before the frame is made, so the draw must have kept all it needs when
    // it was issued.
    DestroyNow(material);
    StepFrames(1, 0.3);
    EXPECT_THAT(ScreenPixel(50, 50), Shows({1.0f, 0.4f, 0.6f}));
}

// _A shrinks from three vectors to one after _B has been added, so a mistake in moving or resizing
// the stored arrays would show in the values of _B.
TEST(PropertyBlockTest, ReplacingAnArrayLeavesTheOthersIntact)
{
    PropertyBlock block;
    block.SetVectorArray("_A", std::vector(3, Vector4(1)));
    block.SetVectorArray("_B", std::vector(2, Vector4(2)));
    block.SetVectorArray("_A", std::vector(1, Vector4(3)));
    EXPECT_TRUE(std::ranges::equal(block.GetVectorArray("_A"), std::vector(1, Vector4(3))));
    EXPECT_TRUE(std::ranges::equal(block.GetVectorArray("_B"), std::vector(2, Vector4(2))));
}

// The stored values lie far outside 0 to 1 and would be lost if they were clamped. Divided in the
// shader, -2000 / -5000 gives 0.4 in red and 8 / 10 gives 0.8 in green.
TEST_F(DrawingTest, FloatTexturesAndArrayLayersAreSampled)
{
    const Ref<Texture> floats = Asset::Create<Texture>(TextureLayout{2, 1, TextureFormat::RgbaFloat});
    floats->SetPixel(1, 0, {-2000.0f, 0, 0});
    const Ref<TextureArray> layers =
        Asset::Create<TextureArray>(TextureLayout{2, 2, TextureFormat::RgbaHalf, true}, 2);
    layers->SetPixels(std::vector(4, Color(0, 8, 0)), 1);
    // After this call the pixels can no longer be read on the processor's side, hence the
    // exception expected next; the device must still be able to sample them.
    layers->Apply(false, true);
    EXPECT_THROW(layers->Pixel(0, 0), std::logic_error);

    Material& material =
        Program("uniform sampler2D _F; uniform sampler2DArray _L;",
                "v_Color = texture(_F, vec2(0.7)) / -5000.0 + texture(_L, vec3(0.5, 0.5, 1.0)) / 10.0;");
    material.SetTexture("_F", floats);
    material.SetTexture("_L", layers);
    Draw(material, mc_Whole);
    StepFrames();
    EXPECT_THAT(ScreenPixel(50, 50), Shows({0.4f, 0.8f, 0}));
}

TEST_F(DrawingTest, SubMeshesTakeTheirOwnMaterialsTopologyAndWideIndices)
{
    MeshData data;
    // The unused vertices push the quad's indices to 70000 and beyond, past the 65535 that sixteen
    // bits can hold.
    data.positions.resize(70000);
    data.uvs.resize(70000);
    data.colors.resize(70000);
    data.AddQuad({0, 0, 50, 50}, {}, Color::White);
    data.positions.insert(data.positions.end(), {{0, 80.5f, 0}, {100, 80.5f, 0}});
    // The two vertices of the line have positions only. The other arrays are emptied, as they
    // would no longer match the number of positions.
    data.uvs.clear();
    data.colors.clear();
    // This becomes the second submesh, after the one that AddQuad filled, and so takes the second
    // material. Its y of 80.5 runs through the centres of pixel row 80.
    data.subMeshes.push_back({{70004, 70005}, Topology::Lines});
    const Ref<MeshRenderer> renderer = SceneObject::Create("Mesh")->AddComponent<MeshRenderer>();
    renderer->mesh = Asset::Create<Mesh>(std::move(data));
    renderer->materials = {Paint(Color::Red), Paint(Color::Green)};
    // Lies behind the quad at z = 1, so it is hidden at (20, 20) and shows at (20, 60), above the
    // quad.
    Graphics::DrawDebugLine({20.5f, 0, 1}, {20.5f, 100, 1}, Color::Blue);
    StepFrames();
    EXPECT_THAT(ScreenPixel(20, 20), Shows(Color::Red));
    EXPECT_THAT(ScreenPixel(20, 60), Shows(Color::Blue));
    EXPECT_THAT(ScreenPixel(70, 80), Shows(Color::Green));

    renderer->mesh->SetName("Torn");
    // The mesh has 70006 vertices, so this index points past them. Two frames may report the mesh
    // only once. The debug line was not issued again, which leaves (20, 60) black.
    renderer->mesh->Edit().subMeshes[0].indices[0] = 99999;
    StepFrames(2);
    EXPECT_EQ(m_Console.Count("\"Torn\""), 1);
    EXPECT_THAT(ScreenPixel(20, 60), Shows(Color::Black));
}

// All four vertices hang on the one bone with full weight, and the bind pose is the identity.
// Moving the bone by 50 therefore moves the quad from x = 0..20 to 50..70, though the renderer's
// own object stays in place.
TEST_F(DrawingTest, ASkinnedMeshIsDrawnWhereItsBoneTakesIt)
{
    MeshData data;
    data.AddQuad({0, 0, 20, 20}, {}, Color::White);
    const Ref<Transform> bone = &SceneObject::Create("Bone")->GetTransform();
    const Ref<SkinnedMeshRenderer> renderer =
        SceneObject::Create("Skin")->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = Asset::Create<Mesh>(std::move(data));
    renderer->materials = {Paint(Color::Red)};
    renderer->bones = {bone};
    renderer->rig.bindPoses = {Matrix4(1.0f)};
    renderer->rig.boneWeights.assign(4, {.bones = {0, 0, 0, 0}, .weights = {1.0f, 0.0f, 0.0f, 0.0f}});
    StepFrames();
    EXPECT_THAT(ScreenPixel(10, 10), Shows(Color::Red));
    EXPECT_THAT(ScreenPixel(60, 10), Shows(Color::Black));

    bone->SetLocalPosition({50, 0, 0});
    StepFrames();
    EXPECT_THAT(ScreenPixel(10, 10), Shows(Color::Black));
    EXPECT_THAT(ScreenPixel(60, 10), Shows(Color::Red));
}

// The first scale flips one axis, which reverses the winding but still shows the front. The second
// flips two, which amounts to half a turn about the y axis and shows the back, so the quad must
// vanish.
TEST_F(DrawingTest, BackFacesAreCulledButMirroredFrontsAreNot)
{
    Graphics::DrawMesh(Mesh::Quad(), Paint(Color::Red), TRS({25, 50, 0}, {}, {-50, 100, 1}));
    Graphics::DrawMesh(Mesh::Quad(), Paint(Color::Red), TRS({75, 50, 0}, {}, {-50, 100, -1}));
    StepFrames();
    EXPECT_THAT(ScreenPixel(25, 50), Shows(Color::Red));
    EXPECT_THAT(ScreenPixel(75, 50), Shows(Color::Black));
}

TEST_F(DrawingTest, SpritesShowTheirPartAroundThePivotAndLinesTheirWidth)
{
    const Ref<Texture> texture = Asset::Create<Texture>(TextureLayout{2, 2});
    // The rows run from the bottom up: red and green below, red and white above.
    texture->SetPixels(std::array{Color::Red, Color::Green, Color::Red, Color::White});
    texture->SetFilter(FilterMode::Point);
    const Ref<SpriteRenderer> sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    // Takes the right column only, one texel wide and two high. At 0.05 texels per unit each is 20
    // units in size, so the sprite covers 20 by 40 from its pivot at the origin. Cyan leaves green
    // as it is and turns white into cyan.
    sprite->sprite = Asset::Create<Sprite>(texture, Rect{1, 0, 1, 2}, Vector2(0.0f), 0.05f);
    sprite->color = Color::Cyan;
    const Ref<LineRenderer> line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    line->points = {{30, 70, 0}, {60, 70, 0}, {90, 70, 0}};
    // Half of the width lies on either side of y = 70, so the line reaches from 65 to 75.
    line->startWidth = line->endWidth = 10.0f;
    line->SetSharedMaterial(Paint(Color::Yellow));
    StepFrames();

    const struct
    {
        int x, y;
        Color color;
    } cases[] = {{19, 5, Color::Green},
                 {1, 39, Color::Cyan},
                 {21, 5, Color::Black},
                 {80, 74, Color::Yellow},
                 {80, 76, Color::Black}};
    for (const auto& [x, y, color] : cases)
        EXPECT_THAT(ScreenPixel(x, y), Shows(color)) << x << ", " << y;
}

// Green is the farthest draw but belongs to the stacked camera, which draws after the base and so
// covers red. Blue is the nearest, but its layer 6 is in neither mask.
TEST_F(DrawingTest, StackedCameraDrawsItsLayersOverTheBaseAndIntoItsTarget)
{
    const Ref<Camera> upper = PixelCamera();
    upper->overlay = true;
    upper->layerMask = 1 << 5;
    m_Camera->layerMask = 1;
    m_Camera->stack = {upper};
    m_Camera->target = Asset::Create<RenderTarget>(TextureLayout{100, 100}, true);
    Draw(Paint(Color::Green), {0, 0, 50, 100}, 9, {.layer = 5});
    Draw(Paint(Color::Red), mc_Whole, 1);
    Draw(Paint(Color::Blue), mc_Whole, 0, {.layer = 6});
    StepFrames();

    const Texture drawn(m_Camera->target->ReadPicture());
    EXPECT_THAT(drawn.Pixel(25, 50), Shows(Color::Green));
    EXPECT_THAT(drawn.Pixel(75, 50), Shows(Color::Red));
    // The base camera has a target of its own, so the stack leaves nothing on the screen.
    EXPECT_THAT(ScreenPixel(75, 50), Shows(Color::Black));
}

TEST_F(DrawingTest, OverlayIsCutByScissorAndStencilAndFollowsTheResolution)
{
    Screen::SetResolution(200, 100);
    const auto overlay = [](const Color& color, const Rect& rect, const DrawSettings& settings) {
        Graphics::DrawOverlay(Mesh::Quad(), Paint(color, Shader::mc_Interface), Place(rect, 500), nullptr,
                              settings);
    };
    // Raises the stencil from 0 to 1 over the right half and writes no colour, as the black at
    // (150, 75) shows.
    overlay(Color::Red, {100, 0, 100, 100}, {.stencil = StencilState{0, StencilWrite::Increment, false}});
    // Passes only where the stencil is 1 and the scissor's lower 50 rows let it through, which
    // leaves the lower right quarter.
    overlay(Color::Green, {0, 0, 200, 100},
            {.scissor = PixelRect{0, 0, 200, 50}, .stencil = StencilState{1}});
    StepFrames();
    EXPECT_THAT(ScreenPixel(150, 25), Shows(Color::Green));
    EXPECT_THAT(ScreenPixel(150, 75), Shows(Color::Black));
    EXPECT_THAT(ScreenPixel(50, 25), Shows(Color::Black));
}

// The same broken material is drawn in two frames, but its error may appear only once. Magenta
// takes the place of its colour, and the draw beside it must come out as usual.
TEST_F(DrawingTest, BrokenShaderIsNamedOnceAndDrawsMagenta)
{
    const Material& broken = Program("", "v_Color = nonsense;");
    for (int frame = 0; frame < 2; ++frame)
    {
        Draw(broken, {0, 0, 50, 100});
        Draw(Paint(Color::Green), {50, 0, 50, 100});
        StepFrames();
    }
    EXPECT_THAT(m_Console.Errors(), testing::ElementsAre(testing::HasSubstr("\"Probe\" does not compile")));
    EXPECT_THAT(ScreenPixel(25, 50), Shows(Color::Magenta));
    EXPECT_THAT(ScreenPixel(75, 50), Shows(Color::Green));
}

} // namespace
} // namespace Orvane::Tests
