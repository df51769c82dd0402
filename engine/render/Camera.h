#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Frustum.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

enum class ClearMode
{
    Color,
    /// Keeps the colours that earlier cameras drew.
    Depth,
    /// Draws the `Skybox` of the camera's object, or the built-in sky, behind everything.
    Skybox,
};
ORVANE_ENUM(ClearMode, Color, Depth, Skybox)

/// Draws what lies ahead of its object, every frame while it is enabled. Screen points are pixels and
/// viewport points fractions of the camera's rectangle, both from the bottom left; their z is the distance
/// in front of the camera.
class Camera final : public Component
{
public:
    static constexpr std::string_view mc_MainTag = "MainCamera";

    /// The first enabled camera whose object has the main tag.
    static Ref<Camera> Main();
    /// The enabled cameras, by rising order.
    static std::vector<Ref<Camera>> All();

    bool orthographic = false;
    /// Half the height of an orthographic view, in world units.
    float orthographicSize = 5.0f;
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Bit n shows layer n.
    int layerMask = ~0;
    ClearMode clearMode = ClearMode::Color;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// The part of the target that is drawn, in fractions.
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
    /// The screen when there is none.
    Ref<RenderTarget> target;
    /// Cameras with a higher order draw later.
    float order = 0.0f;
    /// An overlay draws only as part of another camera's stack.
    bool overlay = false;
    /// The cameras that draw over this one's picture, in order, each with fresh depth.
    std::vector<Ref<Camera>> stack;
    /// Runs the effects of the scene's `PostProcessing` over the picture, before the stack draws on top.
    bool postProcessing = false;

    PixelRect GetPixelRect() const;
    int PixelWidth() const { return GetPixelRect().width; }
    int PixelHeight() const { return GetPixelRect().height; }
    float Aspect() const;
    bool Sees(int layer) const { return (static_cast<unsigned>(layerMask) >> (layer & 31) & 1u) != 0; }

    /// World to camera space, in which the camera looks along -z. The transform's scale plays no part.
    Matrix4 ViewMatrix() const;
    Matrix4 InverseViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    /// The space that the camera sees, from its projection and view.
    Frustum GetFrustum() const { return Frustum::FromMatrix(ProjectionMatrix() * ViewMatrix()); }

    Vector3 WorldToViewportPoint(const Vector3& point) const;
    Vector3 WorldToScreenPoint(const Vector3& point) const;
    Vector3 ViewportToWorldPoint(const Vector3& point) const;
    Vector3 ScreenToWorldPoint(const Vector3& point) const;
    Vector3 ScreenToViewportPoint(const Vector3& point) const;
    Vector3 ViewportToScreenPoint(const Vector3& point) const;

    /// A ray starts on the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const;

    /// Draws the camera and its stack now, with the draws issued so far in this frame.
    void Render();

private:
    void OnEnable() override;
    void OnDisable() override;

    ORVANE_TYPE(Camera, Component, orthographic, orthographicSize, fieldOfView, nearClip, farClip, layerMask,
                clearMode, backgroundColor, viewport, target, order, overlay, stack, postProcessing)
};

} // namespace Orvane::Engine
