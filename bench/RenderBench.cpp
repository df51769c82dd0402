/*
 * Times a frame of 10,000 instanced quads drawn through the engine against the same draws issued
 * directly in OpenGL ES. Both benchmarks build a Grid, whose window, camera, matrices and tints
 * they share, and both compile the same shader bodies. The baseline first lets the engine draw one
 * frame, captures it, then reuses the GL state left behind with its own program and buffers. After
 * its timed loop it compares pictures, so its time counts only if both paths draw the same pixels.
 */
#include "engine/math/Matrix.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/MainLoop.h"

#include <GLES3/gl31.h>
#include <benchmark/benchmark.h>

namespace
{

using namespace Orvane::Engine;

constexpr int Side = 100;
// Must divide Side * Side exactly: 10,000 quads make ten full batches, and the subspans taken with
// this fixed count would run past the end of a shorter last one.
constexpr int BatchSize = 1000;

constexpr const char* VertexMain = R"(
void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
    v_Color = _Tint;
}
)";
constexpr const char* FragmentMain = "void main() { o_Color = v_Color; }\n";

/// 10,000 tinted quads in a grid that fills the window.
struct Grid
{
    Grid()
    {
        camera->orthographic = true;
        const Vector2 view = Vector2(camera->Aspect(), 1.0f) * camera->orthographicSize * 2.0f;
        for (int index = 0; index < Side * Side; ++index)
        {
            // The centre of the quad's cell, as a fraction of the window: index 250 is column 50,
            // row 2, which gives (0.505, 0.025).
            const Vector2 place = (Vector2(index % Side, index / Side) + 0.5f) / static_cast<float>(Side);
            // Shifting by half puts the grid's middle at the origin; the factor 0.8 leaves a fifth
            // of each cell empty between neighbours.
            matrices.push_back(
                TRS({(place - 0.5f) * view, 1.0f}, {}, {view * 0.8f / static_cast<float>(Side), 1.0f}));
            tints.emplace_back(place, 1.0f, 1.0f);
        }
    }

    ~Grid() { DestroyNow(camera->Owner()); }

    void DrawWithEngine()
    {
        for (std::size_t first = 0; first < matrices.size(); first += BatchSize)
        {
            block.SetVectorArray(tint, std::span(tints).subspan(first, BatchSize));
            Graphics::DrawInstanced(Mesh::Quad(), *material, std::span(matrices).subspan(first, BatchSize),
                                    &block);
        }
        MainLoop::Step(1.0 / 60.0);
    }

    // Members are built in this order, so the window exists before the camera and the material,
    // and it outlives them on destruction.
    Window window{"Benchmark"};
    Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // Both bodies end in a newline, which keeps #else and #endif at the start of their own lines.
    Ref<Material> material = Asset::Create<Material>(Asset::Create<Shader>(
        "Tinted", fmt::format("flat VARYING vec4 v_Color;\n#ifdef VERTEX\nin vec4 _Tint;{}#else\n{}#endif",
                              VertexMain, FragmentMain)));
    PropertyID tint = "_Tint";
    PropertyBlock block;
    std::vector<Matrix4> matrices;
    std::vector<Vector4> tints;
};

void Instanced(benchmark::State& state)
{
    Grid grid;
    grid.DrawWithEngine();
    // A frame that would look as the last one is not drawn at all: one quad changes colour every frame, as
    // the baseline uploads its colours every frame.
    const Vector4 first = grid.tints.front();
    bool flipped = false;
    for ([[maybe_unused]] auto _ : state)
    {
        flipped = !flipped;
        // Computed from the saved copy, so the red of the first quad alternates between 0.995 and
        // 0.005 and never drifts.
        grid.tints.front() = flipped ? Vector4(1.0f - first.x, first.y, first.z, first.w) : first;
        grid.DrawWithEngine();
        // Waits for the GPU, so that the time covers the drawing and not just the queueing of
        // commands.
        glFinish();
    }
}

void UseDirectProgram(const Matrix4& viewProjection)
{
    const std::string vertex = std::string(R"(
        uniform mat4 u_ViewProjection;
        layout(location = 0) in vec3 a_Position;
        layout(location = 1) in vec4 _Tint;
        layout(location = 2) in mat4 a_Model;
        flat out vec4 v_Color;)") +
                               VertexMain;
    const std::string fragment = std::string("flat in vec4 v_Color; out vec4 o_Color;") + FragmentMain;

    const GLuint program = glCreateProgram();
    for (const auto& [stage, source] :
         {std::pair(GL_VERTEX_SHADER, vertex), std::pair(GL_FRAGMENT_SHADER, fragment)})
    {
        // The version directive has to come before all other source, so it goes in as the first of
        // the two strings that GL joins.
        const char* texts[] = {"#version 310 es\nprecision highp float;\n", source.c_str()};
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 2, texts, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
    // Sets a uniform of the program in use, hence after glUseProgram.
    glUniformMatrix4fv(glGetUniformLocation(program, "u_ViewProjection"), 1, GL_FALSE, &viewProjection[0].x);
}

template <class T>
void Upload(GLenum target, GLuint buffer, std::span<T> values)
{
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(values.size_bytes()), values.data(), GL_STREAM_DRAW);
}

// The attribute keeps the buffer bound to GL_ARRAY_BUFFER at this call, so each call must follow
// the Upload of its own data. Divisor 0 steps per vertex, 1 per instance.
void PointInput(GLuint location, int components, GLsizei stride, std::size_t offset, GLuint divisor)
{
    // The attribute's offset into the bound buffer travels as a pointer.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset)); // NOLINT(performance-no-int-to-ptr)
    glVertexAttribDivisor(location, divisor);
    glEnableVertexAttribArray(location);
}

/// The same draws of a thousand by hand, into the target and with the state that the engine's frame has left
/// behind: the field hands its instances to the renderer in batches of at most a thousand, and each batch
/// arrives as a draw of its own with its own matrices and tints.
void InstancedBaseline(benchmark::State& state)
{
    Grid grid;
    grid.DrawWithEngine();
    const Picture expected = Screen::Capture();

    UseDirectProgram(grid.camera->ProjectionMatrix() * grid.camera->ViewMatrix());
    GLuint buffers[4];
    glGenBuffers(4, buffers);
    // The index buffer binding belongs to the bound vertex array, so this comes before the uploads
    // and keeps the engine's own vertex array unchanged.
    glBindVertexArray(0);
    Upload(GL_ELEMENT_ARRAY_BUFFER, buffers[0], std::span(Mesh::Quad().Data().subMeshes[0].indices));
    Upload(GL_ARRAY_BUFFER, buffers[1], std::span(Mesh::Quad().Data().positions));
    PointInput(0, 3, 0, 0, 0);
    for ([[maybe_unused]] auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (std::size_t first = 0; first < grid.matrices.size(); first += BatchSize)
        {
            Upload(GL_ARRAY_BUFFER, buffers[2], std::span(grid.tints).subspan(first, BatchSize));
            PointInput(1, 4, 0, 0, 1);
            Upload(GL_ARRAY_BUFFER, buffers[3], std::span(grid.matrices).subspan(first, BatchSize));
            // A mat4 input takes four locations, one per column: 2 to 5, at byte offsets 0, 16, 32
            // and 48.
            for (GLuint column = 0; column < 4; ++column)
                PointInput(2 + column, 4, sizeof(Matrix4), column * sizeof(Vector4), 1);
            glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, BatchSize);
        }
        glFinish();
    }
    // The tints never change here, so the last frame must equal the engine's, pixel for pixel.
    if (Screen::Capture().pixels != expected.pixels)
        state.SkipWithError("the baseline draws another picture");
}

BENCHMARK(Instanced)->Name("Render/Instanced")->Unit(benchmark::kMillisecond);
BENCHMARK(InstancedBaseline)->Name("Render/Instanced/Baseline")->Unit(benchmark::kMillisecond);

} // namespace
