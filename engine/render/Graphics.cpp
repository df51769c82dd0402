#include "engine/render/Graphics.h"

#include "engine/base/AtLoad.h"
#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/math/Matrix.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Pipeline.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Skybox.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"

namespace Orvane::Engine
{
namespace
{

/// The draws of one frame. Records are reused with their memory, so a steady frame allocates nothing.
struct DrawList
{
    std::vector<DrawCall> records;
    std::size_t count = 0;
    std::vector<DebugLine> debugLines;

    DrawCall& Add()
    {
        if (count == records.size())
            records.emplace_back();
        return records[count++];
    }
};

/// A draw's place in the order of a pass.
struct Rank
{
    bool isBlended = false;
    int sortingOrder = 0;
    /// In camera space, where farther is lower.
    float z = 0.0f;
    std::size_t index = 0;

    auto operator<=>(const Rank&) const = default;
};

/// A pass of a camera as the frame draws it, with the draws that its renderers submitted.
struct Pass
{
    Camera* camera = nullptr;
    Matrix4 view;
    Matrix4 projection;
    PixelRect area;
    int layerMask = 0;
    ClearMode clearMode = ClearMode::Color;
    Color background;
    const RenderTarget* target = nullptr;
    std::size_t firstOwn = 0;
    std::size_t end = 0;

    bool operator==(const Pass&) const = default;
};

/// The passes of a camera's stack, itself first; none where its renderers failed.
struct Stack
{
    Camera* base = nullptr;
    std::vector<Pass> passes;

    bool operator==(const Stack&) const = default;
};

/// What a frame's picture is made of, besides the draws.
struct FrameInputs
{
    Vector2 screen;
    std::vector<Stack> stacks;
    PropertyBlock globals;

    bool operator==(const FrameInputs&) const = default;
};

struct State
{
    DrawList current;
    DrawList last;
    std::vector<Rank> ranks;
    Event<> beforeDrawing;
    Ref<Mesh> debugMesh;
    bool drawing = true;
    /// The screen holds the picture of these inputs and of the draws in `last`, which no change has reached
    /// since.
    std::optional<FrameInputs> shown;
    bool lastFrameDrew = false;
};

State& TheState()
{
    return Immortal<State>();
}

/// A new draw of the frame, all but its matrices and the draw's own properties.
DrawCall& Record(const Mesh& mesh, const Material& material, const DrawSettings& settings, bool isOverlay)
{
    DrawCall& call = TheState().current.Add();
    static_cast<DrawSettings&>(call) = settings;
    call.mesh = const_cast<Mesh*>(&mesh);
    call.material = const_cast<Material*>(&material);
    call.shader = &material.GetShader();
    call.defines = material.Defines();
    call.state = material.State();
    call.properties = material;
    call.isOverlay = isOverlay;
    return call;
}

/// All but its matrices.
DrawCall& Record(const Mesh& mesh, const Material& material, const PropertyBlock* properties,
                 const DrawSettings& settings, bool isOverlay)
{
    DrawCall& call = Record(mesh, material, settings, isOverlay);
    if (properties)
        call.properties.Merge(*properties);
    return call;
}

/// Takes the matrices: the record's memory, from a draw of an earlier frame, goes back to the caller to be
/// filled again.
void Take(DrawCall& call, std::vector<Matrix4>& matrices)
{
    call.matrices.swap(matrices);
    matrices.clear();
}

void Record(const Mesh& mesh, const Material& material, std::span<const Matrix4> matrices,
            const PropertyBlock* properties, const DrawSettings& settings, bool isOverlay)
{
    if (matrices.empty())
        return;
    Record(mesh, material, properties, settings, isOverlay).matrices.assign(matrices.begin(), matrices.end());
}

bool Shows(const Camera& camera, const DrawCall& call)
{
    return !call.isOverlay && call.mesh && call.castShadows != ShadowCasting::ShadowsOnly &&
           camera.Sees(call.layer) && (!call.camera || &*call.camera == &camera);
}

Rank RankOf(const DrawCall& call, std::size_t index, const Matrix4& view)
{
    if (call.state.blend == BlendMode::Opaque && !call.sortPoint)
        return {false, call.sortingOrder, 0.0f, index};
    const Vector3 point = call.sortPoint
                              ? *call.sortPoint
                              : TransformPoint(call.matrices.front(), call.mesh->GetBounds().center);
    const float z = TransformPoint(view, point).z;
    return {true, call.sortingOrder, std::isnan(z) ? 0.0f : z, index};
}

void DrawRanked(const Matrix4& viewProjection)
{
    State& state = TheState();
    std::sort(state.ranks.begin(), state.ranks.end());
    for (const Rank& rank : state.ranks)
        Pipeline::Draw(state.current.records[rank.index], viewProjection);
}

/// The renderers' draws for `camera`, and what else its pass draws with.
Pass Submit(Camera& camera)
{
    State& state = TheState();
    Pass pass{.camera = &camera, .firstOwn = state.current.count};
    Renderer::SubmitAll(camera);
    pass.end = state.current.count;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.area = camera.GetPixelRect();
    pass.layerMask = camera.layerMask;
    pass.clearMode = camera.clearMode;
    pass.background = camera.backgroundColor;
    pass.target = camera.target ? &*camera.target : nullptr;
    return pass;
}

/// Draws the first `issued` draws of the frame, and those of the pass's renderers, as its camera sees them
/// in the place of `base`, onto the canvas.
void DrawPass(const Pass& pass, const Camera& base, std::size_t issued, const PostProcessing::Canvas& canvas)
{
    State& state = TheState();
    if (!Gpu::IsAvailable())
        return;

    Camera& camera = *pass.camera;
    const Matrix4 view = camera.ViewMatrix();
    state.ranks.clear();
    for (std::size_t index = 0; index < pass.end; ++index)
    {
        const DrawCall& call = state.current.records[index];
        if ((index < issued || index >= pass.firstOwn) && Shows(camera, call))
            state.ranks.push_back(RankOf(call, index, view));
    }

    const bool clears = &camera == &base && base.clearMode != ClearMode::Depth;
    Pipeline::Begin(*canvas.target, canvas.area, clears ? std::optional(base.backgroundColor) : std::nullopt);
    if (clears && base.clearMode == ClearMode::Skybox)
        Skybox::Draw(base);
    DrawRanked(camera.ProjectionMatrix() * view);
}

/// The cameras of `base`'s stack that draw, itself first.
std::vector<Camera*> StackOf(Camera& base)
{
    std::vector<Camera*> stack{&base};
    for (const Ref<Camera>& camera : base.stack)
    {
        if (camera && camera->IsActiveAndEnabled())
            stack.push_back(&*camera);
    }
    return stack;
}

/// Draws the passes of `base`'s stack, in order; they have been submitted.
void DrawStack(Camera& base, std::span<const Pass> passes, std::size_t issued)
{
    DirectionalLight::Publish(Shader::Globals());
    ReflectionProbe::Publish(Shader::Globals());
    const PostProcessing::Canvas result{base.target ? &*base.target : &Screen::Target(), base.GetPixelRect()};
    const PostProcessing::Canvas drawn = Gpu::IsAvailable() ? PostProcessing::Prepare(base, result) : result;
    DrawPass(passes.front(), base, issued, drawn);
    if (Gpu::IsAvailable())
        PostProcessing::Finish(base, drawn, result);
    for (const Pass& pass : passes.subspan(1))
        DrawPass(pass, base, issued, result);
}

/// Submits the passes of `base`'s stack and draws them.
void SubmitAndDrawStack(Camera& base, std::size_t issued)
{
    std::vector<Pass> passes;
    for (Camera* camera : StackOf(base))
        passes.push_back(Submit(*camera));
    DrawStack(base, passes, issued);
}

void DrawOverlays()
{
    State& state = TheState();
    state.ranks.clear();
    for (std::size_t index = 0; index < state.current.count; ++index)
    {
        if (state.current.records[index].isOverlay)
            state.ranks.push_back(
                {.sortingOrder = state.current.records[index].sortingOrder, .index = index});
    }
    if (state.ranks.empty() || !Gpu::IsAvailable())
        return;

    Matrix4 flattening = Orthographic(0.0f, Screen::Size().x, 0.0f, Screen::Size().y, -1.0f, 1.0f);
    flattening[2].z = 0.0f;
    Pipeline::Begin(Screen::Target(), {0, 0, Screen::Width(), Screen::Height()}, std::nullopt);
    DrawRanked(flattening);
}

void IssueDebugLines()
{
    State& state = TheState();
    if (state.current.debugLines.empty())
        return;
    if (!state.debugMesh)
        state.debugMesh = Asset::Create<Mesh>(MeshData{.subMeshes = {{.topology = Topology::Lines}}});

    MeshData& data = state.debugMesh->Edit();
    data.Clear();
    for (const auto& [from, to, color] : state.current.debugLines)
    {
        for (const Vector3& end : {from, to})
        {
            data.subMeshes.front().indices.push_back(static_cast<std::uint32_t>(data.positions.size()));
            data.positions.push_back(end);
            data.colors.push_back(color);
        }
    }
    Graphics::DrawMesh(*state.debugMesh, Material::BuiltIn(Shader::mc_Sprite), Matrix4());
}

bool ClearsWholeScreen(const Ref<Camera>& camera)
{
    return !camera->overlay && !camera->target && camera->clearMode != ClearMode::Depth &&
           camera->GetPixelRect() == PixelRect{0, 0, Screen::Width(), Screen::Height()};
}

void PrepareScreen(std::span<const Ref<Camera>> cameras)
{
    Screen::Target().Resize(Screen::Width(), Screen::Height());
    if (Gpu::IsAvailable() && std::ranges::none_of(cameras, &ClearsWholeScreen))
        Screen::Target().Clear(Color::Black);
}

/// The frame's draws carry no change that the comparison with the last one cannot see.
bool IsSteady(const DrawList& list)
{
    return std::ranges::all_of(std::span(list.records).first(list.count), [](const DrawCall& call) {
        return call.properties.IsSteady() && (!call.mesh || !call.mesh->HasChangesToUpload()) &&
               (!call.shader || !call.shader->ReadsTime());
    });
}

bool SameDraw(const DrawCall& mine, const DrawCall& theirs)
{
    return mine.subMesh == theirs.subMesh && mine.layer == theirs.layer && mine.camera == theirs.camera &&
           mine.sortingOrder == theirs.sortingOrder && mine.sortPoint == theirs.sortPoint &&
           mine.castShadows == theirs.castShadows && mine.receiveShadows == theirs.receiveShadows &&
           mine.scissor == theirs.scissor && mine.stencil == theirs.stencil && mine.mesh == theirs.mesh &&
           mine.material == theirs.material && mine.shader == theirs.shader &&
           mine.defines == theirs.defines && mine.state == theirs.state &&
           mine.properties == theirs.properties && mine.matrices == theirs.matrices &&
           mine.isOverlay == theirs.isOverlay;
}

/// The picture of these inputs and of the frame's draws is the one that the screen holds.
bool IsShown(const FrameInputs& inputs)
{
    const State& state = TheState();
    const bool cameraEffects = std::ranges::any_of(inputs.stacks, [](const Stack& stack) {
        return std::ranges::any_of(stack.passes, [](const Pass& pass) {
            return pass.camera->postProcessing || pass.clearMode == ClearMode::Skybox;
        });
    });
    return state.shown && !cameraEffects && *state.shown == inputs && inputs.globals.IsSteady() &&
           IsSteady(state.current) &&
           std::ranges::equal(std::span(state.current.records).first(state.current.count),
                              std::span(state.last.records).first(state.last.count), &SameDraw);
}

/// Submits every pass of the frame, in the order in which they are drawn.
FrameInputs SubmitFrame(std::span<const Ref<Camera>> cameras)
{
    FrameInputs inputs{.screen = Screen::Size()};
    for (const Ref<Camera>& camera : cameras)
    {
        if (!camera || camera->overlay)
            continue;
        Stack& stack = inputs.stacks.emplace_back(Stack{.base = &*camera});
        bool submitted = false;
        RunGuarded([&] {
            for (Camera* member : StackOf(*camera))
                stack.passes.push_back(Submit(*member));
            submitted = true;
        });
        if (!submitted)
            stack.passes.clear();
    }
    DirectionalLight::Publish(Shader::Globals());
    ReflectionProbe::Publish(Shader::Globals());
    static const PropertyID time("_Time");
    inputs.globals = Shader::Globals();
    // Only a shader that reads the time sees it change, and such a draw is never taken as the same.
    inputs.globals.SetVector(time, Vector4());
    return inputs;
}

void DrawSubmitted(std::span<const Ref<Camera>> cameras, std::span<const Stack> stacks, std::size_t issued)
{
    RunGuarded(&PrepareScreen, cameras);
    for (const Stack& stack : stacks)
    {
        if (!stack.passes.empty())
            RunGuarded([&] { DrawStack(*stack.base, stack.passes, issued); });
    }
    RunGuarded(&DrawOverlays);
}

void EndFrame()
{
    State& state = TheState();
    std::swap(state.current, state.last);
    state.current.count = 0;
    state.current.debugLines.clear();
}

void DrawFrame()
{
    State& state = TheState();
    RunGuarded([&] { state.beforeDrawing.Raise(); });
    state.lastFrameDrew = false;
    if (!state.drawing)
    {
        state.shown.reset();
        EndFrame();
        return;
    }
    IssueDebugLines();
    const std::vector<Ref<Camera>> cameras = Camera::All();
    const std::size_t issued = state.current.count;
    std::optional<FrameInputs> inputs;
    RunGuarded([&] { inputs = SubmitFrame(cameras); });
    // A picture that would come out as the one on the screen is not drawn again.
    if (inputs && IsShown(*inputs))
    {
        EndFrame();
        return;
    }
    state.shown.reset();
    state.lastFrameDrew = true;
    if (inputs)
    {
        DrawSubmitted(cameras, inputs->stacks, issued);
        Gpu::EndScene();
        if (Gpu::IsAvailable())
            state.shown = std::move(inputs);
    }
    EndFrame();
}

void AdvanceShaderClock()
{
    static const PropertyID time("_Time");
    Shader::Globals().SetVector(time, Vector4(1.0f / 20.0f, 1.0f, 2.0f, 3.0f) * FrameTime::Now());
}

const AtLoad scheduled{[] {
    MainLoop::On(Phase::Input).Add(&AdvanceShaderClock);
    MainLoop::On(Phase::Draw).Add(&DrawFrame);
}};

} // namespace

void Graphics::DrawMesh(const Mesh& mesh, const Material& material, const Matrix4& matrix,
                        const PropertyBlock* properties, const DrawSettings& settings)
{
    Record(mesh, material, {&matrix, 1}, properties, settings, false);
}

void Graphics::DrawInstanced(const Mesh& mesh, const Material& material, std::span<const Matrix4> matrices,
                             const PropertyBlock* properties, const DrawSettings& settings)
{
    Record(mesh, material, matrices, properties, settings, false);
}

void Graphics::DrawInstanced(const Mesh& mesh, const Material& material, std::vector<Matrix4>&& matrices,
                             const PropertyBlock* properties, const DrawSettings& settings)
{
    if (!matrices.empty())
        Take(Record(mesh, material, properties, settings, false), matrices);
}

void Graphics::DrawInstanced(const Mesh& mesh, const Material& material, std::vector<Matrix4>&& matrices,
                             PropertyBlock&& properties, const DrawSettings& settings)
{
    if (matrices.empty())
        return;
    DrawCall& call = Record(mesh, material, settings, false);
    call.properties.Merge(std::move(properties));
    Take(call, matrices);
}

void Graphics::DrawOverlay(const Mesh& mesh, const Material& material, const Matrix4& matrix,
                           const PropertyBlock* properties, const DrawSettings& settings)
{
    Record(mesh, material, {&matrix, 1}, properties, settings, true);
}

void Graphics::SetDrawing(bool on)
{
    TheState().drawing = on;
}

bool Graphics::IsDrawing()
{
    return TheState().drawing;
}

bool Graphics::LastFrameDrew()
{
    return TheState().lastFrameDrew;
}

void Graphics::DrawDebugLine(const Vector3& from, const Vector3& to, const Color& color)
{
    TheState().current.debugLines.push_back({from, to, color});
}

Event<>& Graphics::BeforeDrawing()
{
    return TheState().beforeDrawing;
}

std::span<const DrawCall> Graphics::LastDraws()
{
    return std::span(TheState().last.records).first(TheState().last.count);
}

std::span<const DebugLine> Graphics::LastDebugLines()
{
    return TheState().last.debugLines;
}

void Graphics::Render(Camera& camera)
{
    Gpu::Require();
    // What it draws into may be what the next frame shows.
    TheState().shown.reset();
    const std::size_t issued = TheState().current.count;
    SubmitAndDrawStack(camera, issued);
    TheState().current.count = issued;
}

void Graphics::Invalidate()
{
    TheState().shown.reset();
}

} // namespace Orvane::Engine
