#pragma once

#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Orvane::Engine
{

/// The workings of a root canvas: its active objects as a flat list in drawing order, and their quads merged
/// into few meshes. A frame in which nothing has changed only walks the list and issues those meshes again.
class CanvasTree
{
public:
    /// Follows the changes of the hierarchy, and brings every rectangle up to date.
    void Resolve(SceneObject& root);

    /// Builds the quads that are out of date, and the meshes if anything looks different.
    void Build(SceneObject& root, float pixelsPerUnit, bool onScreen);

    void Submit(const Matrix4& toWorld, DrawSettings settings, bool overlay, Ref<Camera> camera) const;

    /// Each hit is a copy of `pattern` with its object and its place in the drawing order.
    void Raycast(SceneObject& root, Vector2 point, const Transform& under, UiHit pattern,
                 std::vector<UiHit>& hits);

    void Clear();

private:
    /// The pointers hold for one `UiComponent::StructureVersion`.
    struct Parts
    {
        Transform* transform = nullptr;
        UiRect* rect = nullptr;
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* rectMask = nullptr;
        ShapeMask* shapeMask = nullptr;
        int parent = -1;
        /// The index that follows its last descendant.
        std::size_t end = 0;

        bool operator==(const Parts&) const = default;
    };

    /// All but the quads that decides how a node is drawn.
    struct Look
    {
        float alpha = 1.0f;
        std::optional<Rect> clip;
        Color tint;
        const Texture* texture = nullptr;
        const Material* material = nullptr;
        bool hidden = false;

        bool operator==(const Look&) const = default;
    };

    struct Node : Parts
    {
        std::uint32_t poseVersion = 0;
        Matrix4 toCanvas;
        Look look;
    };

    struct BatchKey
    {
        Ref<Material> material;
        Ref<Texture> texture;
        std::optional<Rect> clip;
        StencilState stencil;

        bool operator==(const BatchKey&) const = default;
    };

    struct Batch
    {
        BatchKey key;
        Ref<Mesh> mesh;
    };

    void Follow(SceneObject& root);
    static void Collect(SceneObject& object, int parent, std::vector<Node>& nodes);
    static Rect Bounds(const Node& node);

    void UpdatePose(Node& node);
    void UpdateLook(Node& node);
    void UpdateQuads(const Node& node);
    bool IsReachable(const Node& node, Vector2 point, Ref<Camera> camera) const;

    void MergeRange(std::size_t begin, std::size_t end, std::uint8_t maskDepth);
    void Merge(const Node& node, const StencilState& stencil);
    MeshData& MeshFor(const BatchKey& key);
    Vector2 SnapOffset(Vector2 point) const;

    std::vector<Node> m_Nodes;
    std::uint64_t m_StructureVersion = 0;
    std::uint32_t m_AtlasVersion = 0;
    float m_PixelsPerUnit = 0.0f;
    bool m_OnScreen = false;
    bool m_Changed = false;

    /// Those beyond the count are kept for their meshes.
    std::vector<Batch> m_Batches;
    std::size_t m_BatchCount = 0;
};

} // namespace Orvane::Engine
