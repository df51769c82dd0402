/*
 * Turns the objects below a canvas into a few meshes and finds which of them lie under a point.
 * Follow flattens the hierarchy into m_Nodes, parents before children, and the other steps walk
 * that array. Build refreshes poses, looks and quads in that order and merges them into batches
 * only when something has changed; Submit draws the batches. Vertices stay in the root's local
 * space, so moving the canvas itself needs no new geometry.
 */
#include "engine/ui/CanvasTree.h"

#include "engine/base/Immortal.h"
#include "engine/math/Matrix.h"
#include "engine/render/Font.h"
#include "engine/ui/LayoutGroup.h"

namespace Orvane::Engine
{
namespace
{

template <class Project>
Rect Enclose(const Rect& rect, Project project)
{
    // Infinite bounds of the wrong sign let the first corner set both. A turned rectangle gets the
    // upright box around it: 10 by 10 at 45 degrees becomes about 14.1 by 14.1.
    Vector2 min(std::numeric_limits<float>::infinity());
    Vector2 max = -min;
    for (const Vector2& corner : CornersOf(rect))
    {
        const Vector2 point = project(Vector3(corner, 0.0f));
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::FromMinMax(min, max);
}

PixelRect ScissorOf(const Rect& clip, const Matrix4& toWorld, Ref<Camera> camera)
{
    // Cuts off negative coordinates and keeps distant ones small enough to be rounded to an int.
    constexpr float Far = 1e6f;
    const Rect screen = Enclose(clip, [&](const Vector3& point) {
                            return WorldToScreen(TransformPoint(toWorld, point), camera);
                        }).Intersection({0.0f, 0.0f, Far, Far});
    const Vector2Int min(RoundToInt(screen.x), RoundToInt(screen.y));
    // The edges are rounded, not the size, so that clips sharing an edge also share its pixel:
    // 10.4 to 20.6 gives 10 to 21, a width of 11, where rounding the width of 10.2 would end at
    // 20.
    return {min.x, min.y, RoundToInt(screen.XMax()) - min.x, RoundToInt(screen.YMax()) - min.y};
}

Ref<Material> MaskMaterial()
{
    struct State
    {
        Ref<Material> material;
    };
    Ref<Material>& material = Immortal<State>().material;
    if (!material)
    {
        // A copy, so that the keyword does not reach the built-in material. One instance serves
        // all masks, which also lets their batch keys compare equal.
        material = Material::BuiltIn(Shader::mc_Interface).Copy();
        material->SetKeyword("ALPHA_CLIP", true);
    }
    return material;
}

} // namespace

void CanvasTree::Clear()
{
    // The meshes were created by this tree and must be destroyed before the assignment forgets
    // them.
    for (const Batch& batch : m_Batches)
        Destroy(batch.mesh);
    *this = {};
}

void CanvasTree::Collect(SceneObject& object, int parent, std::vector<Node>& nodes)
{
    const Ref<Canvas> canvas = object.GetComponent<Canvas>();
    // Returning before a node is added leaves out the whole subtree, so hidden objects are neither
    // drawn nor hit.
    if (!object.IsActiveInHierarchy() || (canvas && !canvas->IsEnabled()))
        return;
    if (LayoutGroup* group = FindEnabled<LayoutGroup>(object))
        group->CheckChildren();

    Node node;
    Transform& transform = object.GetTransform();
    node.transform = &transform;
    node.parent = parent;
    node.group = FindEnabled<CanvasGroup>(object);
    node.rect = object.GetComponent<UiRect>().Get();
    if (node.rect)
    {
        node.graphic = FindEnabled<Graphic>(object);
        node.rectMask = FindEnabled<RectMask>(object);
        node.shapeMask = node.graphic ? FindEnabled<ShapeMask>(object) : nullptr;
    }

    // Kept as an index, because the recursive calls grow the vector and may move its nodes.
    const std::size_t index = nodes.size();
    nodes.push_back(node);
    for (int child = 0; child < transform.ChildCount(); ++child)
        Collect(transform.Child(child).Owner(), int(index), nodes);
    // One past the last descendant. A root with two children, the first of which has a child,
    // fills indices 0 to 3 with ends 4, 3, 3 and 4. Masks and raycasts use this to take a subtree
    // as a range.
    nodes[index].end = nodes.size();
}

void CanvasTree::Follow(SceneObject& root)
{
    if (std::exchange(m_StructureVersion, UiComponent::StructureVersion()) == UiComponent::StructureVersion())
        return;

    std::vector<Node> nodes;
    Collect(root, -1, nodes);
    // When the parts are the same, the old nodes stay, with their cached matrices and looks, and
    // the batches need no rebuild.
    if (!std::ranges::equal(nodes, m_Nodes, std::equal_to<Parts>()))
    {
        m_Nodes = std::move(nodes);
        m_Changed = true;
    }

    // A new object may lie at the address of an old one.
    for (Node& node : m_Nodes)
        node.poseVersion = 0;
}

void CanvasTree::Resolve(SceneObject& root)
{
    Follow(root);
    for (const Node& node : m_Nodes)
    {
        if (!node.rect || node.parent < 0)
            continue;
        const UiRect* parent = m_Nodes[std::size_t(node.parent)].rect;
        // Parents come earlier in the array, so their rectangle is already resolved. A parent
        // without a rectangle counts as an empty one.
        node.rect->Resolve(parent ? parent->m_Resolved : Rect{});
    }
}

Rect CanvasTree::Bounds(const Node& node)
{
    return Enclose(node.rect->m_Resolved,
                   [&](const Vector3& point) { return Vector2(TransformPoint(node.toCanvas, point)); });
}

void CanvasTree::Build(SceneObject& root, float pixelsPerUnit, bool onScreen)
{
    Follow(root);
    // Noted before any quads are built: if a graphic changes the atlas on the way, those built for
    // this version differ from the next pass's conditions and are built again.
    m_AtlasVersion = Font::AtlasVersion();
    m_PixelsPerUnit = pixelsPerUnit;
    m_OnScreen = onScreen;
    for (Node& node : m_Nodes)
    {
        UpdatePose(node);
        UpdateLook(node);
        if (node.graphic)
            UpdateQuads(node);
    }

    if (!std::exchange(m_Changed, false))
        return;
    // Only the count is reset; the batches keep their meshes for MeshFor to refill.
    m_BatchCount = 0;
    MergeRange(0, m_Nodes.size(), 0);
}

void CanvasTree::UpdatePose(Node& node)
{
    const Transform& transform = *node.transform;
    const std::uint32_t version = transform.PoseVersion();
    // The root keeps its initial matrix, since its own placement is applied in Submit.
    if (node.parent < 0 || std::exchange(node.poseVersion, version) == version)
        return;

    const Matrix4 toCanvas =
        m_Nodes[std::size_t(node.parent)].toCanvas *
        TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    // A transform that was touched but ends where it was does not cause a merge.
    m_Changed |= std::exchange(node.toCanvas, toCanvas) != toCanvas;
}

void CanvasTree::UpdateLook(Node& node)
{
    // Starts fresh and inherits only alpha and clip, so tint, texture and hiding do not pass down
    // to children. Groups multiply: alpha 0.5 inside 0.5 gives 0.25.
    Look look;
    if (node.parent >= 0)
    {
        const Look& above = m_Nodes[std::size_t(node.parent)].look;
        look.alpha = above.alpha;
        look.clip = above.clip;
    }
    if (node.group)
        look.alpha *= node.group->Alpha();
    // Bounds needs this node's matrix, so UpdatePose must have run before.
    if (node.rectMask)
        look.clip = look.clip ? look.clip->Intersection(Bounds(node)) : Bounds(node);
    if (node.graphic)
    {
        look.tint = node.graphic->m_Tint;
        look.texture = node.graphic->MainTexture().Get();
        look.material = node.graphic->m_Material.Get();
        look.hidden = node.shapeMask && !node.shapeMask->showGraphic;
    }

    if (look == node.look)
        return;
    node.look = look;
    m_Changed = true;
}

void CanvasTree::UpdateQuads(const Node& node)
{
    Graphic& graphic = *node.graphic;
    const Graphic::Conditions conditions{node.rect->m_Resolved, m_PixelsPerUnit, m_AtlasVersion};
    // Quads depend on the rectangle, the pixel density and the atlas version; a change in one of
    // them rebuilds a graphic that did not mark itself dirty.
    if (!graphic.m_GeometryDirty && graphic.m_BuiltFor == conditions)
        return;

    graphic.m_BuiltFor = conditions;
    graphic.m_Quads.clear();
    RunGuarded([&] { graphic.BuildQuads(conditions.rect, m_PixelsPerUnit, graphic.m_Quads); });
    graphic.m_GeometryDirty = false;
    m_Changed = true;
}

void CanvasTree::MergeRange(std::size_t begin, std::size_t end, std::uint8_t maskDepth)
{
    for (std::size_t index = begin; index < end; ++index)
    {
        const Node& node = m_Nodes[index];
        if (!node.graphic)
            continue;
        // Only the visible draw is skipped for a hidden or fully faded graphic; as a mask it still
        // shapes the stencil below.
        if (!node.look.hidden && node.look.alpha > 0.0f)
            Merge(node, {.reference = maskDepth});
        if (!node.shapeMask)
            continue;

        const auto inside = std::uint8_t(maskDepth + 1);
        // At depth 0 the mask raises its pixels from 0 to 1, its descendants are drawn with
        // reference 1, and the last pass lowers the pixels to 0 again for whatever follows.
        // Neither mask pass writes colour.
        Merge(node, {maskDepth, StencilWrite::Increment, false});
        MergeRange(index + 1, node.end, inside);
        Merge(node, {inside, StencilWrite::Decrement, false});
        // The descendants are done, and the loop's increment then moves on to the node after the
        // subtree.
        index = node.end - 1;
    }
}

void CanvasTree::Merge(const Node& node, const StencilState& stencil)
{
    const Graphic& graphic = *node.graphic;
    const Look& look = node.look;
    if (graphic.m_Quads.empty() || (look.clip && !look.clip->Overlaps(Bounds(node))))
        return;

    // Plain colour is taken from the glyph atlas, so that panels and texts share a draw.
    const bool isSolid = !look.texture && !look.material;
    const std::array<Vector2, 4> solidUVs = CornersOf(Rect::FromMinMax(Font::SolidUV(), Font::SolidUV()));
    // Mask passes use white, because with alpha clipping a faded tint would alter the shape that
    // is cut.
    const Color tint = stencil.writeColor ? look.tint.WithAlpha(look.tint.a * look.alpha) : Color::White;
    const bool snaps = m_OnScreen && graphic.SnapsToPixels();

    MeshData& mesh =
        MeshFor({stencil.writeColor ? graphic.GetMaterial() : MaskMaterial(),
                 isSolid ? Ref<Texture>(Font::Atlas()) : graphic.MainTexture(), look.clip, stencil});
    for (Quad quad : graphic.m_Quads)
    {
        quad.color = quad.color * tint;
        if (isSolid)
            quad.uvs = solidUVs;
        // Copied for each quad, as each has its own offset; adding it to the translation moves the
        // quad without resizing it.
        Matrix4 matrix = node.toCanvas;
        if (snaps)
            matrix[3] += Vector4(SnapOffset(TransformPoint(matrix, {quad.corners[0], 0.0f})), 0.0f, 0.0f);
        AppendQuad(mesh, quad, matrix);
    }
}

Vector2 CanvasTree::SnapOffset(Vector2 point) const
{
    // Glyphs of one line must round alike, also where their baseline lies half-way between two pixels.
    constexpr float Bias = 0.47f;
    // Pixels are counted from the canvas's minimum corner, so the root must have a rectangle.
    // Position 10.4 moves to 10 and 10.6 to 11, while 10.5 and values a hair beside it all go to
    // 10.
    const Vector2 pixel = (point - m_Nodes.front().rect->m_Resolved.Min()) * m_PixelsPerUnit;
    return (glm::floor(pixel + Bias) - pixel) / m_PixelsPerUnit;
}

MeshData& CanvasTree::MeshFor(const BatchKey& key)
{
    // Only the last batch may be extended: joining an earlier one would draw this graphic beneath
    // those in between. Keys in the order one, one, two, one therefore make three batches.
    if (m_BatchCount > 0 && m_Batches[m_BatchCount - 1].key == key)
        return m_Batches[m_BatchCount - 1].mesh->Edit();

    if (m_BatchCount == m_Batches.size())
        m_Batches.push_back({key, Asset::Create<Mesh>()});
    Batch& batch = m_Batches[m_BatchCount++];
    batch.key = key;
    batch.mesh->Edit().Clear();
    return batch.mesh->Edit();
}

void CanvasTree::Submit(const Matrix4& toWorld, DrawSettings settings, bool overlay, Ref<Camera> camera) const
{
    PropertyBlock properties;
    // Batches past the count are left over from a larger build and must not be drawn.
    for (const auto& [key, mesh] : std::span(m_Batches).first(m_BatchCount))
    {
        properties.Clear();
        if (key.texture)
            properties.SetTexture(Material::mc_MainTexture, key.texture);
        // Worked out at each submission, since it depends on where the canvas and the camera are
        // now.
        settings.scissor = key.clip ? std::optional(ScissorOf(*key.clip, toWorld, camera)) : std::nullopt;
        settings.stencil = key.stencil == StencilState{} ? std::nullopt : std::optional(key.stencil);
        (overlay ? Graphics::DrawOverlay : Graphics::DrawMesh)(*mesh, *key.material, toWorld, &properties,
                                                               settings);
    }
}

bool CanvasTree::IsReachable(const Node& node, Vector2 point, Ref<Camera> camera) const
{
    if (node.group && !node.group->BlocksRaycasts())
        return false;
    // Both kinds of mask are tested by their rectangle here, so a point on a transparent part of a
    // shape mask still counts as inside.
    if ((node.rectMask || node.shapeMask) && !node.rect->ContainsScreenPoint(point, camera))
        return false;
    return node.parent < 0 || IsReachable(m_Nodes[std::size_t(node.parent)], point, camera);
}

void CanvasTree::Raycast(SceneObject& root, Vector2 point, const Transform& under, UiHit pattern,
                         std::vector<UiHit>& hits)
{
    Follow(root);
    // An object that is not in the tree, such as an inactive one, yields no hits.
    const auto first = std::ranges::find(m_Nodes, &under, &Node::transform);
    if (first == m_Nodes.end())
        return;

    // Later nodes are drawn over earlier ones, so walking the subtree backwards lists the
    // front-most first. The index is signed because it drops to -1 when the subtree starts at the
    // root.
    for (auto index = std::ptrdiff_t(first->end) - 1; index >= first - m_Nodes.begin(); --index)
    {
        const Node& node = m_Nodes[std::size_t(index)];
        if (!node.graphic || !node.graphic->IsRaycastTarget() ||
            !node.rect->ContainsScreenPoint(point, pattern.camera) ||
            !IsReachable(node, point, pattern.camera))
            continue;
        pattern.object = node.transform->Owner();
        pattern.order.graphic = int(index);
        hits.push_back(pattern);
    }
}

} // namespace Orvane::Engine
