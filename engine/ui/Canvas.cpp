/*
 * Keeps interface canvases fitted to their screen or camera and has them drawn. The first canvas
 * to be enabled hooks DrawAll to the drawing event; from then on each drawing fits the canvases,
 * resolves rectangles, rebuilds layouts, builds geometry and submits it, in that order, because
 * each step uses the results of the one before. Only outermost canvases own what is drawn: nested
 * ones reach their root's settings and tree through Root.
 */
#include "engine/ui/Canvas.h"

#include "engine/base/Immortal.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Control.h"
#include "engine/ui/Layout.h"

namespace Orvane::Engine
{
namespace
{

/// Glyphs in the world have no size on the screen to go by.
constexpr float WorldPixelsPerUnit = 2.0f;
// Bounds the rebuilding when the glyphs of one pass keep changing the atlas.
constexpr int MaxAtlasPasses = 5;

struct State
{
    std::vector<Ref<Canvas>> enabled;
    // Set once and not cleared, so that DrawAll is hooked a single time however often canvases
    // come and go.
    bool isDrawing = false;
};

} // namespace

Canvas::Canvas() : m_Tree(std::make_unique<CanvasTree>()) {}

// Defined here because the unique_ptr needs the complete CanvasTree to delete it, and the header
// only declares that type.
Canvas::~Canvas() = default;

Canvas& Canvas::Root() const
{
    // The search starts at the parent, as starting at the owner could find this canvas again and
    // recurse without end.
    const Ref<SceneObject> parent = ParentOf(Owner());
    const Ref<Canvas> outer = parent ? parent->GetComponentInParent<Canvas>() : nullptr;
    return outer ? outer->Root() : const_cast<Canvas&>(*this);
}

std::vector<Ref<Canvas>> Canvas::Roots()
{
    std::vector<Ref<Canvas>> roots = Immortal<State>().enabled;
    std::erase_if(roots, [](const Ref<Canvas>& canvas) { return canvas != &canvas->Root(); });
    return roots;
}

void Canvas::UpdateAll()
{
    for (const Ref<Canvas>& canvas : Immortal<State>().enabled)
        canvas->FitToScreen();
    const std::vector<Ref<Canvas>> roots = Roots();
    for (const Ref<Canvas>& canvas : roots)
        canvas->m_Tree->Resolve(canvas->Owner());
    Layout::RebuildDirty();

    // Glyphs that fill the atlas void those that were placed before them.
    std::uint32_t atlasVersion = 0;
    for (int pass = 0; pass < MaxAtlasPasses && atlasVersion != Font::AtlasVersion(); ++pass)
    {
        // Noted before building. If the version goes from 3 to 4 during this pass, the loop runs
        // again; if it is still 4 after the next pass, the loop ends.
        atlasVersion = Font::AtlasVersion();
        for (const Ref<Canvas>& canvas : roots)
        {
            const bool onScreen = canvas->m_Mode != CanvasMode::World;
            canvas->m_Tree->Build(canvas->Owner(), onScreen ? canvas->ScaleFactor() : WorldPixelsPerUnit,
                                  onScreen);
        }
    }
}

void Canvas::DrawAll()
{
    if (Immortal<State>().enabled.empty())
        return;
    UpdateAll();
    for (const Ref<Canvas>& canvas : Roots())
        canvas->Draw();
}

void Canvas::Draw()
{
    const DrawSettings settings{.layer = Owner().Layer(),
                                .camera = m_Mode == CanvasMode::Camera ? m_Camera : nullptr,
                                .sortingOrder = m_SortingOrder,
                                .sortPoint = GetTransform().Position()};
    m_Tree->Submit(GetTransform().LocalToWorld(), settings, IsOverlay(), EventCamera());
}

bool Canvas::IsOverlay() const
{
    return Mode() == CanvasMode::Overlay || (Mode() == CanvasMode::Camera && !GetCamera());
}

Ref<Camera> Canvas::EventCamera() const
{
    if (IsOverlay())
        return nullptr;
    // A world canvas without its own camera falls back to the main one, so the result can be null
    // for a canvas that is not an overlay.
    return GetCamera() ? GetCamera() : Camera::Main();
}

Vector2 Canvas::ScreenSize() const
{
    // Must not be asked of a world canvas, which may have no camera; ScaleFactor and FitToScreen
    // test the mode first.
    return IsOverlay() ? Screen::Size() : Vector2(GetCamera()->PixelWidth(), GetCamera()->PixelHeight());
}

float Canvas::ScaleFactor() const
{
    const Ref<CanvasScaler> scaler = Root().Owner().GetComponent<CanvasScaler>();
    return scaler && scaler->IsEnabled() && Mode() != CanvasMode::World ? scaler->ScaleFor(ScreenSize())
                                                                        : 1.0f;
}

void Canvas::FitToScreen()
{
    UiRect& rect = GetRect();
    rect.m_FollowsScreen = &Root() == this && m_Mode != CanvasMode::World;
    if (!rect.m_FollowsScreen)
        return;

    // The size in canvas units: a screen of 1080 by 1920 at scale 2 gives 540 by 960, and the
    // overlay branch then places the centre at (540, 960) with scale 2.
    const Vector2 size = ScreenSize() / ScaleFactor();
    rect.m_AnchorMin = rect.m_AnchorMax = rect.m_Pivot = Vector2(0.5f);
    rect.SetSizeDelta(size);

    Transform& transform = GetTransform();
    if (IsOverlay())
    {
        transform.SetPosition({ScreenSize() * 0.5f, 0.0f});
        transform.SetRotation(Quaternion());
        transform.SetLocalScale(Vector3(ScaleFactor()));
    }
    else
    {
        // Neither world nor overlay, so m_Camera is set here. Centre to top edge is half the
        // visible height at the plane distance; twice that, divided by the height in units, is the
        // world size of one unit.
        const Vector3 center = m_Camera->ViewportToWorldPoint({0.5f, 0.5f, m_PlaneDistance});
        const Vector3 top = m_Camera->ViewportToWorldPoint({0.5f, 1.0f, m_PlaneDistance});
        transform.SetPosition(center);
        transform.SetRotation(m_Camera->GetTransform().Rotation());
        transform.SetLocalScale(Vector3(2.0f * Distance(center, top) / size.y));
    }
    rect.m_SeenPlacement = transform.PlacementCount();
}

void Canvas::Raycast(Vector2 point, const Transform& under, std::vector<UiHit>& hits)
{
    Canvas& root = Root();
    const Ref<Camera> camera = EventCamera();
    if (!root.IsActiveAndEnabled() || (!camera && !IsOverlay()))
        return;

    const auto& enabled = Immortal<State>().enabled;
    // Past the check above, a missing camera means an overlay, and infinity puts it beyond every
    // finite camera order.
    const UiHit::Order order{.cameraDepth = camera ? camera->order : std::numeric_limits<float>::infinity(),
                             .sortingOrder = root.m_SortingOrder,
                             .canvas = int(std::ranges::find(enabled, Ref<Canvas>(root)) - enabled.begin())};
    root.m_Tree->Raycast(root.Owner(), point, under, {.camera = camera, .order = order}, hits);
}

void Canvas::OnEnable()
{
    State& state = Immortal<State>();
    if (!std::exchange(state.isDrawing, true))
        Graphics::BeforeDrawing().Add(&Canvas::DrawAll);
    state.enabled.push_back(this);
    UiComponent::OnEnable();
}

void Canvas::OnDisable()
{
    std::erase(Immortal<State>().enabled, this);
    // Frees the meshes of the batches as well; they are built anew once the canvas is enabled
    // again.
    m_Tree->Clear();
    UiComponent::OnDisable();
}

void Canvas::OnChanged()
{
    // Refits at once, so that sizes read before the next drawing already match the new settings.
    if (IsActiveAndEnabled())
        Root().FitToScreen();
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const
{
    const Vector2 ratio = screenSize / referenceResolution;
    // Blends the two ratios by powers: with ratios 2 and 4, match 0 gives 2, match 1 gives 4 and
    // match 0.5 gives about 2.83. A screen of zero width yields zero or no number, and the next
    // line turns that into 1.
    const float scale = ratio.x * std::pow(ratio.y / ratio.x, Clamp01(match));
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

void CanvasGroup::OnChanged()
{
    // Controls are told here, while alpha and raycast blocking need no notice, since the tree
    // reads them afresh on each build and raycast.
    for (const Ref<Control>& control : Owner().GetComponentsInChildren<Control>())
        control->ShowState();
}

} // namespace Orvane::Engine
