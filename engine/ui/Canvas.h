#pragma once

#include "engine/render/Camera.h"
#include "engine/ui/UiEvents.h"

namespace Orvane::Engine
{

class CanvasTree;

enum class CanvasMode
{
    /// Over everything, with screen pixels for world coordinates.
    Overlay,
    /// Fills the view of a camera, at a distance in front of it. Without a camera it is an overlay.
    Camera,
    /// Lies in the scene like any other object.
    World,
};
ORVANE_ENUM(CanvasMode, Overlay, Camera, World)

/// Draws the graphics below it. A canvas inside another is drawn as part of the outermost and answers with
/// its settings; disabling it hides what is below it.
class Canvas final : public UiComponent
{
public:
    Canvas();
    ~Canvas() override;

    /// Brings the size, layout and geometry of all canvases up to date, as happens before each drawing.
    static void UpdateAll();

    Canvas& Root() const;

    CanvasMode Mode() const { return Root().m_Mode; }
    void SetMode(CanvasMode mode) { Change(Root().m_Mode, mode); }

    Ref<Camera> GetCamera() const { return Root().m_Camera; }
    void SetCamera(Ref<Camera> camera) { Change(Root().m_Camera, camera); }

    /// The camera for converting screen points: none for an overlay, and for a world canvas by default the
    /// main.
    Ref<Camera> EventCamera() const;

    /// A canvas with a higher order is in front.
    int SortingOrder() const { return Root().m_SortingOrder; }
    void SetSortingOrder(int order) { Root().m_SortingOrder = order; }

    /// Screen pixels to one unit; 1 without a scaler.
    float ScaleFactor() const;

    /// Appends the raycast targets at and below `under` that lie at a screen point, front-most first.
    void Raycast(Vector2 point, const Transform& under, std::vector<UiHit>& hits);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnChanged() override;

    static std::vector<Ref<Canvas>> Roots();
    static void DrawAll();

    bool IsOverlay() const;
    Vector2 ScreenSize() const;
    void FitToScreen();
    void Draw();

    CanvasMode m_Mode = CanvasMode::Overlay;
    Ref<Camera> m_Camera;
    float m_PlaneDistance = 100.0f;
    int m_SortingOrder = 0;
    std::unique_ptr<CanvasTree> m_Tree;

    ORVANE_TYPE(Canvas, UiComponent, m_Mode, m_Camera, m_PlaneDistance, m_SortingOrder)
};

/// Scales its canvas with the screen.
class CanvasScaler final : public Component
{
public:
    /// The screen for which the interface is designed.
    Vector2 referenceResolution{540.0f, 960.0f};
    /// 0 keeps the reference width, and 1 the reference height.
    float match = 0.0f;

    float ScaleFor(Vector2 screenSize) const;

    ORVANE_TYPE(CanvasScaler, Component, referenceResolution, match)
};

/// Fades its object and all below it, and shields them from input.
class CanvasGroup final : public UiComponent
{
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = Clamp01(alpha); }

    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { Change(m_Interactable, interactable); }

    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }

private:
    void OnChanged() override;

    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;

    ORVANE_TYPE(CanvasGroup, UiComponent, m_Alpha, m_Interactable, m_BlocksRaycasts)
};

/// What lies below a mask is neither seen nor hit outside it.
class Mask : public UiComponent
{
    ORVANE_TYPE(Mask, UiComponent)
};

/// Cuts to its rectangle, or to the upright one around it when it is turned.
class RectMask final : public Mask
{
    ORVANE_TYPE(RectMask, Mask)
};

/// Cuts to the opaque parts of its object's graphic.
class ShapeMask final : public Mask
{
public:
    bool showGraphic = true;

    ORVANE_TYPE(ShapeMask, Mask, showGraphic)
};

} // namespace Orvane::Engine
