#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

class Camera;

/// The projection that a virtual camera asks of the real one.
struct LensSettings
{
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    /// Half the height of an orthographic view, in world units.
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;

    ORVANE_TYPE(LensSettings, void, fieldOfView, orthographicSize, nearClip, farClip, orthographic)
};

/// The steps in which a virtual camera works out its state. Extensions hear the end of each.
enum class CameraStage
{
    Body,
    Aim,
    Noise,
    Finalize,
};
ORVANE_ENUM(CameraStage, Body, Aim, Noise, Finalize)

/// Where a virtual camera wants the real one, and how it wants it to see. The corrections are applied on top
/// of the raw pose by whoever reads the state.
struct CameraState
{
    LensSettings lens;
    Vector3 rawPosition{0.0f};
    Quaternion rawOrientation{1, 0, 0, 0};
    Vector3 positionCorrection{0.0f};
    Quaternion orientationCorrection{1, 0, 0, 0};

    Vector3 CorrectedPosition() const { return rawPosition + positionCorrection; }
    Quaternion CorrectedOrientation() const { return rawOrientation * orientationCorrection; }
};

class VirtualCamera;

/// Adds to the state of the virtual camera on its object after each stage. It joins while it is enabled.
class VirtualCameraExtension : public Component
{
public:
    virtual void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                           float deltaTime) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    ORVANE_TYPE(VirtualCameraExtension, Component)
};

/// A pose and a lens that a `CameraBrain` puts on its camera while this is the live virtual camera: the
/// enabled one of highest priority, and of those the one enabled last.
class VirtualCamera final : public Component
{
public:
    LensSettings lens;
    int priority = 10;

    /// Null while none is enabled.
    static Ref<VirtualCamera> Live();

    /// Runs the stages on the object's pose and the lens, with the extensions after each.
    CameraState ComputeState(float deltaTime);

private:
    friend class VirtualCameraExtension;

    void OnEnable() override;
    void OnDisable() override;

    std::vector<Ref<VirtualCameraExtension>> m_Extensions;
    std::uint64_t m_EnabledOrder = 0;

    ORVANE_TYPE(VirtualCamera, Component, lens, priority)
};

/// Sits beside a `Camera` and gives it the state of the live virtual camera in every late update, blending
/// over `defaultBlend` seconds of game time when the live one changes. Without a live one it leaves the
/// camera alone.
class CameraBrain final : public Component
{
public:
    float defaultBlend = 2.0f;

    /// The state last put on the camera.
    const CameraState& CurrentState() const { return m_Current; }
    bool IsBlending() const { return m_BlendTime < m_BlendDuration; }

private:
    void OnLateUpdate() override;
    void Apply(const CameraState& state);

    Ref<VirtualCamera> m_Live;
    CameraState m_Current;
    CameraState m_BlendFrom;
    float m_BlendTime = 0.0f;
    float m_BlendDuration = 0.0f;

    ORVANE_TYPE(CameraBrain, Component, defaultBlend)
};

} // namespace Orvane::Engine
