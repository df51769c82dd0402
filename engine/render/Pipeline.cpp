/*
 * Turns recorded draws into OpenGL ES commands. `Begin` chooses the target and viewport and
 * clears, and must come before the draws, which set neither. `Draw` sets blending, culling, depth,
 * scissor and stencil anew each time, so one draw does not inherit them from the last.
 * `DrawOverArea` builds a call for a square that fills the viewport and sends it down the same
 * path.
 */
#include "engine/render/Pipeline.h"

#include "engine/math/Matrix.h"
#include "engine/render/Gpu.h"
#include "engine/render/ShaderProgram.h"

#include <GLES3/gl31.h>

namespace Orvane::Engine::Pipeline
{
namespace
{

constexpr GLuint AllStencilBits = 0xFF;

// Returns `on`, so that callers can set the details of a capability only where it is enabled.
bool Switch(GLenum capability, bool on)
{
    (on ? glEnable : glDisable)(capability);
    return on;
}

void WriteColor(bool on)
{
    glColorMask(on, on, on, on);
}

// A negative width or height is an error in OpenGL, so it becomes 0, an area in which nothing is
// drawn.
void ApplyScissor(const std::optional<PixelRect>& area)
{
    Switch(GL_SCISSOR_TEST, area.has_value());
    if (area)
        glScissor(area->x, area->y, std::max(area->width, 0), std::max(area->height, 0));
}

void ApplyStencil(const std::optional<StencilState>& stencil)
{
    WriteColor(!stencil || stencil->writeColor);
    Switch(GL_STENCIL_TEST, stencil.has_value());
    if (!stencil)
        return;
    // Indexed by the value of `StencilWrite`, so the order here must follow that enum; `at` throws
    // for a value beyond it.
    constexpr std::array<GLenum, 3> Writes = {GL_KEEP, GL_INCR, GL_DECR};
    glStencilFunc(GL_EQUAL, stencil->reference, AllStencilBits);
    // The stencil changes only where both the stencil and the depth test pass. Counting stops at 0
    // and 255 instead of wrapping.
    glStencilOp(GL_KEEP, GL_KEEP, Writes.at(static_cast<std::size_t>(stencil->write)));
}

void ApplyState(const RenderState& state, bool isMirrored)
{
    if (Switch(GL_BLEND, state.blend != BlendMode::Opaque))
    {
        const GLenum kept = state.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
        // Alpha has a source factor of one, so coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75. With the factor used for colour it would stay at 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, kept, GL_ONE, kept);
    }
    if (Switch(GL_CULL_FACE, state.cull != CullMode::None))
        glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    // Front faces run clockwise; mirroring reverses the order of the corners on screen, so the
    // other winding has to count as front.
    glFrontFace(isMirrored ? GL_CCW : GL_CW);

    // With the test switched off the device writes no depth either.
    Switch(GL_DEPTH_TEST, state.depthTest || state.depthWrite);
    // For a draw that only writes depth the test must stay on, so it is made to pass everywhere.
    glDepthFunc(state.depthTest ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(state.depthWrite);
}

/// Whether an instance of the draw that a later one repeats leaves nothing in the picture: the later one
/// writes over it wherever it wrote, as long as neither blends with what it finds nor changes the stencil.
bool RepeatsShowNothing(const DrawCall& call, const ShaderProgram& program)
{
    return call.state.blend == BlendMode::Opaque &&
           (!call.stencil || call.stencil->write == StencilWrite::Keep) && !program.TellsInstancesApart();
}

ShaderProgram* ProgramOf(const DrawCall& call)
{
    // Falls back to the error shader both without a shader and when it yields no program. The
    // result may still be null, which `Draw` checks.
    ShaderProgram* program = call.shader ? call.shader->Program(call.defines) : nullptr;
    return program ? program : Shader::Find(Shader::mc_Error)->Program({});
}

} // namespace

void Begin(RenderTarget& target, const PixelRect& area, const std::optional<Color>& background)
{
    target.Activate();
    glViewport(area.x, area.y, area.width, area.height);
    const bool isWhole = area == PixelRect{0, 0, target.Width(), target.Height()};
    // The viewport does not limit a clear, but the scissor does, so a partial area needs it to
    // spare the rest of the target.
    ApplyScissor(isWhole ? std::nullopt : std::optional(area));
    // Clearing obeys the write masks. After a draw that wrote no colour or depth, the clear would
    // leave those untouched.
    WriteColor(true);
    glDepthMask(GL_TRUE);
    if (background)
        glClearColor(background->r, background->g, background->b, background->a);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (background ? GL_COLOR_BUFFER_BIT : 0));
}

void Draw(const DrawCall& call, const Matrix4& viewProjection)
{
    if (!call.mesh || call.subMesh < 0 || call.subMesh >= call.mesh->SubMeshCount())
        return;
    ShaderProgram* program = ProgramOf(call);
    if (!program || !call.mesh->Bind())
        return;

    // The count drawn is the one returned here, not the number of matrices in the call.
    const std::size_t instances =
        program->GatherInstances(call.matrices, call.properties, RepeatsShowNothing(call, *program));
    Gpu::BeginDraw(call.mesh->IndexCount(call.subMesh) * instances);
    // A negative determinant means a mirrored object, such as one scaled by (-1, 1, 1). It is
    // looked at only when the call has a single matrix.
    ApplyState(call.state, call.matrices.size() == 1 && glm::determinant(call.matrices.front()) < 0.0f);
    // Replaces the scissor from `Begin`. Without one in the call the test goes off, and the
    // viewport alone bounds the mesh.
    ApplyScissor(call.scissor);
    ApplyStencil(call.stencil);
    program->Use(call.properties, viewProjection);
    program->BindInstances();
    call.mesh->DrawBound(call.subMesh, static_cast<int>(instances));
    program->UnbindInstances();
    Gpu::EndDraw();
}

void DrawOverArea(const Material& material, const PropertyBlock& extra)
{
    DrawCall call;
    call.mesh = &Mesh::Quad();
    call.material = const_cast<Material*>(&material);
    call.shader = &material.GetShader();
    call.defines = material.Defines();
    call.state = material.State();
    call.state.depthTest = false;
    call.state.depthWrite = false;
    // `extra` is merged after the material's own values so that it wins where both set the same
    // one.
    call.properties = material;
    call.properties.Merge(extra);
    call.matrices.emplace_back();
    // These limits match the edges of the unit square, so it fills the viewport exactly.
    Draw(call, Orthographic(-0.5f, 0.5f, -0.5f, 0.5f, -1.0f, 1.0f));
}

} // namespace Orvane::Engine::Pipeline
