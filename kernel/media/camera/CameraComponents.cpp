/*
 * Binds scene cameras to CameraManager and to the camera and minimap events. The main and
 * interface cameras register in OnCreate, and the components that build on the main camera act in
 * OnStart. CameraMain answers zoom and shake events and reports the end through the caller's
 * action. The minimap's static methods work on the one registered instance and share a zoom step
 * and range that a data table replaces when it arrives.
 */
#include "kernel/media/camera/CameraComponents.h"

#include "engine/base/Immortal.h"
#include "engine/math/Random.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/effects/SimpleEffectManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct MinimapState
{
    Ref<CameraMinimap> instance;
    // These values hold until Initialize's table arrives, and for good if it has no common row.
    float zoomAmount = 10.0f;
    float zoomMin = 10.0f;
    float zoomMax = 100.0f;
};

MinimapState& Minimap()
{
    return Immortal<MinimapState>();
}

} // namespace

void CameraMain::OnCreate()
{
    m_Camera = Owner().GetComponent<Camera>();
    // Without a camera the main camera stays as it was, and the listeners added in OnStart still
    // answer by calling `ended` at once.
    if (!m_Camera)
        return;
    Owner().GetOrAddComponent<CameraBrain>()->defaultBlend = mc_DefaultBlend;
    m_Camera->clearMode = ClearMode::Skybox;
    m_Camera->postProcessing = true;
    // Must happen before CameraUIAddMainStack::OnStart, which asks for the main camera just once.
    CameraManager::SetMainCamera(m_Camera);
}

void CameraMain::OnStart()
{
    EventDispatcher::AddEventListener(Events::CameraEvent::Asymptotic, {this, &CameraMain::Asymptotic});
    EventDispatcher::AddEventListener(Events::CameraEvent::Shake, {this, &CameraMain::Shake});
}

void CameraMain::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::CameraEvent::Asymptotic, {this, &CameraMain::Asymptotic});
    EventDispatcher::RemoveEventListener(Events::CameraEvent::Shake, {this, &CameraMain::Shake});
}

void CameraMain::Asymptotic(float begin, float end, float time, bool movable, Action<> ended)
{
    if (!m_Camera)
    {
        if (ended)
            ended();
        return;
    }
    // Sent only after the camera check, so the early return never leaves the movers switched off.
    // When `movable` is false, nothing here switches them on again.
    EventDispatcher::TriggerEvent(Events::CameraEvent::MoveOff);
    SimpleEffectManager::ViewTween(m_Camera, begin, end, time, [movable, ended = std::move(ended)] {
        if (movable)
            EventDispatcher::TriggerEvent(Events::CameraEvent::MoveOn);
        if (ended)
            ended();
    });
}

void CameraMain::Shake(float time, Action<> ended)
{
    // Written as a negated comparison so that a NaN time also ends at once.
    if (!m_Camera || !(time > 0.0f))
    {
        if (ended)
            ended();
        return;
    }
    Transform& transform = GetTransform();
    // A running shake has the camera off its place. Without putting it back first, the displaced
    // position would be taken as the new origin, and repeated shakes would make the camera drift.
    if (m_Shaking.IsRunning())
    {
        m_Shaking.Stop();
        transform.SetLocalPosition(m_ShakeOrigin);
    }
    m_ShakeOrigin = transform.LocalPosition();
    const Ref<Transform> moved = &transform;
    const Vector3 origin = m_ShakeOrigin;
    // The low bit is set because a xorshift generator with a zero state yields only zeros. The
    // shared pointer lets copies of the tween's action advance one generator. The seed depends
    // only on the instance, so each shake of this component repeats the same sequence.
    auto random = std::make_shared<Xorshift>(static_cast<std::uint32_t>(InstanceID()) | 1u);
    m_Shaking = Tween::Run(moved, time,
                           [moved, origin, random](float t) {
                               // The strength falls evenly under the linear ease: 0.3 at the
                               // start, 0.15 halfway and 0 at the end.
                               const float strength = mc_ShakeStrength * (1.0f - t);
                               const Vector3 offset(random->NextFloat(-1.0f, 1.0f),
                                                    random->NextFloat(-1.0f, 1.0f), 0.0f);
                               // Each step is measured from the fixed origin, so offsets do not
                               // add up; a local position that other code sets during the shake is
                               // overwritten.
                               moved->SetLocalPosition(origin + offset * strength);
                           })
                    .SetEase(Ease::Linear)
                    .UseUnscaledTime()
                    .OnComplete([moved, origin, ended = std::move(ended)] {
                        // Restores the exact place before `ended` runs, so the caller finds the
                        // camera at rest.
                        moved->SetLocalPosition(origin);
                        if (ended)
                            ended();
                    });
}

void CameraMainAttacher::OnStart()
{
    CameraManager::Attach(this);
}

void CameraUI::OnCreate()
{
    if (const Ref<Camera> camera = Owner().GetComponent<Camera>())
        CameraManager::SetUICamera(camera);
}

void CameraUIAddMainStack::OnStart()
{
    const Ref<Camera> camera = Owner().GetComponent<Camera>();
    const Ref<Camera> main = camera ? CameraManager::MainCamera() : nullptr;
    // Appends to the camera that is main at this moment; a main camera set later does not receive
    // this one.
    if (main)
        main->stack.push_back(camera);
}

Ref<CameraMinimap> CameraMinimap::Instance()
{
    return Minimap().instance;
}

void CameraMinimap::Initialize()
{
    DataSOManager::AsyncGet<UIGlobalSOConfig>([](const UIGlobalSOConfig& table) {
        if (const UIGlobalSOData* common = table.Common())
        {
            MinimapState& state = Minimap();
            state.zoomAmount = common->minimapZoomAmount;
            state.zoomMin = common->minimapZoomMin;
            state.zoomMax = common->minimapZoomMax;
        }
    });
}

float CameraMinimap::ZoomAmount()
{
    return Minimap().zoomAmount;
}

float CameraMinimap::ZoomMin()
{
    return Minimap().zoomMin;
}

float CameraMinimap::ZoomMax()
{
    return Minimap().zoomMax;
}

// Applies the size as given and announces it; the range is enforced by ZoomIn and ZoomOut, not
// here. Without an instance or its camera, no event is sent.
void CameraMinimap::SetZoom(float orthographicSize)
{
    const Ref<CameraMinimap> instance = Instance();
    if (!instance || !instance->m_Camera)
        return;
    instance->m_Camera->orthographicSize = orthographicSize;
    EventDispatcher::TriggerEvent(Events::MinimapEvent::ZoomChanged, orthographicSize);
}

float CameraMinimap::GetZoom()
{
    const Ref<CameraMinimap> instance = Instance();
    return instance && instance->m_Camera ? instance->m_Camera->orthographicSize : 0.0f;
}

void CameraMinimap::ZoomIn()
{
    const Ref<CameraMinimap> instance = Instance();
    if (!instance)
        return;
    // Zooming in means a smaller orthographic size, so the lower limit applies: with the defaults,
    // 15 less 10 gives 5, which is raised to 10.
    instance->m_Zoom = std::max(instance->m_Zoom - ZoomAmount(), ZoomMin());
    SetZoom(instance->m_Zoom);
}

void CameraMinimap::ZoomOut()
{
    const Ref<CameraMinimap> instance = Instance();
    if (!instance)
        return;
    // The mirror case meets the upper limit: with the defaults, 95 plus 10 gives 105, which is cut
    // to 100.
    instance->m_Zoom = std::min(instance->m_Zoom + ZoomAmount(), ZoomMax());
    SetZoom(instance->m_Zoom);
}

void CameraMinimap::OnCreate()
{
    Minimap().instance = this;
    m_Camera = Owner().GetComponent<Camera>();
    // Stepping starts from the size set on the camera in the scene.
    m_Zoom = m_Camera ? m_Camera->orthographicSize : 0.0f;
}

void CameraMinimap::OnStart()
{
    if (m_Camera)
        m_Camera->SetEnabled(false);
    EventDispatcher::AddEventListener(Events::MinimapEvent::CameraOn, {this, &CameraMinimap::CameraOn});
    EventDispatcher::AddEventListener(Events::MinimapEvent::CameraOff, {this, &CameraMinimap::CameraOff});
}

void CameraMinimap::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::MinimapEvent::CameraOn, {this, &CameraMinimap::CameraOn});
    EventDispatcher::RemoveEventListener(Events::MinimapEvent::CameraOff, {this, &CameraMinimap::CameraOff});
    // Clears the instance only if it is still this one, so destroying an old minimap does not
    // unregister a newer one.
    if (Minimap().instance == this)
        Minimap().instance = nullptr;
}

void CameraMinimap::CameraOn()
{
    if (m_Camera)
        m_Camera->SetEnabled(true);
}

void CameraMinimap::CameraOff()
{
    if (m_Camera)
        m_Camera->SetEnabled(false);
}

void VirtualCameraCorrection::PostPipelineStageCallback(VirtualCamera& /*camera*/, CameraStage stage,
                                                        CameraState& state, float /*deltaTime*/)
{
    // Earlier stages pass untouched, so the corrections are folded in once, at the end.
    if (stage != CameraStage::Finalize)
        return;
    // Each raw value must be taken before its correction is cleared, or the correction would be
    // lost. Clearing it afterwards keeps a later reader of the corrected pose from applying it
    // twice; the last quaternion is the identity.
    state.rawPosition = state.CorrectedPosition();
    state.positionCorrection = Vector3(0.0f);
    state.rawOrientation = state.CorrectedOrientation();
    state.orientationCorrection = Quaternion(1, 0, 0, 0);
}

} // namespace Orvane
