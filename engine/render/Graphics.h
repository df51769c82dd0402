#pragma once

#include "engine/base/Event.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <span>
#include <vector>

namespace Orvane::Engine
{

class Camera;

/// Where and how a mesh is drawn.
///
/// A camera draws by rising sorting order what is opaque, and then, again by sorting order, what is blended,
/// from far to near. What these rules leave equal is drawn in the order in which it was issued.
struct DrawSettings
{
    int subMesh = 0;
    int layer = 0;
    /// With none, every camera that sees the layer draws it.
    Ref<Camera> camera;
    int sortingOrder = 0;
    /// Sorts the draw as a blended one at this point. Draws that share a point thus keep their order.
    std::optional<Vector3> sortPoint;
    ShadowCasting castShadows = ShadowCasting::Off;
    bool receiveShadows = false;
    /// In the pixels of the target.
    std::optional<PixelRect> scissor;
    std::optional<StencilState> stencil;
};

/// A draw as it was issued. Only the mesh's geometry and the textures' pixels are read later.
struct DrawCall : DrawSettings
{
    Ref<Mesh> mesh;
    Ref<Material> material;
    Ref<Shader> shader;
    std::string defines;
    RenderState state;
    /// The material's, with the draw's own on top.
    PropertyBlock properties;
    /// One for each instance.
    std::vector<Matrix4> matrices;
    bool isOverlay = false;
};

struct DebugLine
{
    Vector3 from;
    Vector3 to;
    Color color;
};

/// Takes the draws of a frame, and carries them out in the frame's drawing phase. Main thread only.
class Graphics
{
public:
    static void DrawMesh(const Mesh& mesh, const Material& material, const Matrix4& matrix,
                         const PropertyBlock* properties = nullptr, const DrawSettings& settings = {});

    static void DrawInstanced(const Mesh& mesh, const Material& material, std::span<const Matrix4> matrices,
                              const PropertyBlock* properties = nullptr, const DrawSettings& settings = {});

    /// The same draw, but the matrices are taken rather than copied: `matrices` is left empty, with the
    /// memory of a draw of an earlier frame, so that a caller who fills it again every frame neither copies
    /// nor allocates.
    static void DrawInstanced(const Mesh& mesh, const Material& material, std::vector<Matrix4>&& matrices,
                              const PropertyBlock* properties = nullptr, const DrawSettings& settings = {});
    /// And takes the arrays of the properties too, leaving them empty.
    static void DrawInstanced(const Mesh& mesh, const Material& material, std::vector<Matrix4>&& matrices,
                              PropertyBlock&& properties, const DrawSettings& settings = {});

    /// Draws on the screen after all cameras, by sorting order and then in the order of issue. The matrix
    /// leads to screen pixels, and z plays no part.
    static void DrawOverlay(const Mesh& mesh, const Material& material, const Matrix4& matrix,
                            const PropertyBlock* properties = nullptr, const DrawSettings& settings = {});

    /// A thin line on layer 0, for this frame only, hidden by what is in front of it.
    static void DrawDebugLine(const Vector3& from, const Vector3& to, const Color& color);

    /// Raised at the start of the drawing phase: the last moment to issue draws for this frame.
    static Event<>& BeforeDrawing();

    /// The draws of the last finished frame in the order of issue, also when there is no device. A renderer
    /// issues its draws anew for each camera that has it in view.
    static std::span<const DrawCall> LastDraws();
    static std::span<const DebugLine> LastDebugLines();

    /// While off, as for a window that cannot be seen, frames record their draws and list them in
    /// `LastDraws`, but no camera draws and nothing reaches the screen. On at first. A frame whose picture
    /// would be the one that the screen holds, from the same draws, cameras and globals, with no change to
    /// upload and no draw that reads the time or a buffer, is not drawn again.
    static void SetDrawing(bool on);
    static bool IsDrawing();
    /// The last frame drew its picture, rather than keep the one that the screen held.
    static bool LastFrameDrew();

private:
    friend class Camera;
    friend class ComputeShader;

    static void Render(Camera& camera);
    /// The next frame is drawn anew, whatever it draws: the device has changed what a draw may read.
    static void Invalidate();
};

} // namespace Orvane::Engine
