/*
 * Picks one enabled virtual camera per late update, works out its pose and lens, and writes them
 * to the real camera's transform and projection. Extensions enlist in their camera's list as they
 * are enabled, and `ComputeState` passes one state through them stage by stage, each seeing what
 * earlier ones changed. The brain compares the live camera with last update's: a change starts a
 * blend from the state last applied, and `Apply` records what it writes so that the next blend can
 * start there.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledSet.h"
#include "engine/scene/FrameTime.h"

namespace Orvane::Engine
{
namespace
{

std::uint64_t NextEnabledOrder()
{
    static std::uint64_t order = 0;
    return ++order;
}

LensSettings Blend(const LensSettings& from, const LensSettings& to, float t)
{
    // Starts from the new lens, so `orthographic`, which has no halfway value, switches on the
    // first frame of a blend.
    LensSettings lens = to;
    lens.fieldOfView = LerpUnclamped(from.fieldOfView, to.fieldOfView, t);
    lens.orthographicSize = LerpUnclamped(from.orthographicSize, to.orthographicSize, t);
    lens.nearClip = LerpUnclamped(from.nearClip, to.nearClip, t);
    lens.farClip = LerpUnclamped(from.farClip, to.farClip, t);
    return lens;
}

} // namespace

void VirtualCameraExtension::OnEnable()
{
    if (const Ref<VirtualCamera> camera = Owner().GetComponent<VirtualCamera>())
        camera->m_Extensions.emplace_back(this);
}

void VirtualCameraExtension::OnDisable()
{
    if (const Ref<VirtualCamera> camera = Owner().GetComponent<VirtualCamera>())
        std::erase(camera->m_Extensions, Ref<VirtualCameraExtension>(this));
}

Ref<VirtualCamera> VirtualCamera::Live()
{
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : EnabledSet<VirtualCamera>::All())
    {
        if (!live || camera->priority > live->priority ||
            (camera->priority == live->priority && camera->m_EnabledOrder > live->m_EnabledOrder))
            live = camera;
    }
    return live;
}

CameraState VirtualCamera::ComputeState(float deltaTime)
{
    CameraState state;
    state.lens = lens;
    const auto stage = [&](CameraStage step) {
        std::erase_if(m_Extensions, [](const Ref<VirtualCameraExtension>& extension) { return !extension; });
        // Walks a copy, since a callback may enable or disable extensions and so change the list.
        // One that joins during a stage first hears the next stage.
        for (const Ref<VirtualCameraExtension>& extension : std::vector(m_Extensions))
        {
            if (extension)
                extension->PostPipelineStageCallback(*this, step, state, deltaTime);
        }
    };
    state.rawPosition = GetTransform().Position();
    stage(CameraStage::Body);
    // Read only after Body, so a turn that an extension gives the transform in that stage still
    // counts.
    state.rawOrientation = GetTransform().Rotation();
    stage(CameraStage::Aim);
    stage(CameraStage::Noise);
    stage(CameraStage::Finalize);
    return state;
}

void VirtualCamera::OnEnable()
{
    // A fresh number on every enable puts a re-enabled camera ahead of others of equal priority.
    m_EnabledOrder = NextEnabledOrder();
    EnabledSet<VirtualCamera>::Add(*this);
}

void VirtualCamera::OnDisable()
{
    EnabledSet<VirtualCamera>::Remove(*this);
}

void CameraBrain::OnLateUpdate()
{
    const Ref<VirtualCamera> live = VirtualCamera::Live();
    if (!live)
    {
        // Forgetting the last camera makes the next live one cut in without a blend.
        m_Live = nullptr;
        return;
    }
    const float deltaTime = FrameTime::Delta();
    const CameraState target = live->ComputeState(deltaTime);
    if (live != m_Live)
    {
        const bool hadOne = static_cast<bool>(m_Live);
        m_Live = live;
        // A change in mid-blend continues from the mixed pose on screen, so the view doesn't jump.
        m_BlendFrom = m_Current;
        m_BlendTime = 0.0f;
        m_BlendDuration = hadOne && defaultBlend > 0.0f ? defaultBlend : 0.0f;
    }
    else if (IsBlending())
        m_BlendTime += deltaTime;

    if (!IsBlending())
        return Apply(target);

    const float t = Clamp01(m_BlendTime / m_BlendDuration);
    // Eases in and out: 0.5 s into a 2 s blend, t is 0.25 and eased about 0.156.
    const float eased = t * t * (3.0f - 2.0f * t);
    CameraState blended = target;
    blended.lens = Blend(m_BlendFrom.lens, target.lens, eased);
    blended.rawPosition = LerpUnclamped(m_BlendFrom.CorrectedPosition(), target.CorrectedPosition(), eased);
    blended.rawOrientation =
        SlerpClamped(m_BlendFrom.CorrectedOrientation(), target.CorrectedOrientation(), eased);
    // The blended pose already holds the corrections; left in place, the target's would be applied
    // twice.
    blended.positionCorrection = Vector3(0.0f);
    blended.orientationCorrection = Quaternion(1, 0, 0, 0);
    Apply(blended);
}

void CameraBrain::Apply(const CameraState& state)
{
    m_Current = state;
    GetTransform().SetPosition(state.CorrectedPosition());
    GetTransform().SetRotation(state.CorrectedOrientation());
    if (const Ref<Camera> camera = Owner().GetComponent<Camera>())
    {
        camera->orthographic = state.lens.orthographic;
        camera->fieldOfView = state.lens.fieldOfView;
        camera->orthographicSize = state.lens.orthographicSize;
        camera->nearClip = state.lens.nearClip;
        camera->farClip = state.lens.farClip;
    }
}

} // namespace Orvane::Engine
