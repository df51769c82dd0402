#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "sample/module/FieldArt.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/SampleField.h"

#include <string>

namespace Orvane::Bench
{

/// The match's main camera, set as the sample's client sets it: orthographic, pitched down onto the ground
/// from its distance, over the player at the middle of the field. It follows the player, and so moves a
/// little every frame.
class MatchCamera
{
public:
    static constexpr int mc_Width = 1280;
    static constexpr int mc_Height = 720;

    MatchCamera()
        : MatchCamera(Sample::FieldLayout::StartOf(Sample::FieldLayout::mc_PlayerID),
                      SampleField::mc_ViewHalfHeight)
    {
    }

    /// The same view over `middle`, which shows `halfHeight` above and below it.
    MatchCamera(const Engine::Vector3& middle, float halfHeight) : m_Middle(middle)
    {
        Engine::Screen::SetResolution(mc_Width, mc_Height);
        m_Object->SetTag(std::string(Engine::Camera::mc_MainTag));
        const Engine::Ref<Engine::Camera> camera = m_Object->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = halfHeight;
        m_Object->GetTransform().SetRotation(FieldArt::ViewRotation());
        Follow(0);
    }

    ~MatchCamera() { Engine::DestroyNow(m_Object); }

    MatchCamera(const MatchCamera&) = delete;
    MatchCamera& operator=(const MatchCamera&) = delete;

    void Follow(int frame) const
    {
        const Engine::Vector3 offset =
            SampleField::mc_CameraDistance * (FieldArt::ViewRotation() * Engine::Axis::Forward);
        const Engine::Vector3 player = m_Middle + Engine::Vector3(frame % 2 == 0 ? 0.0f : 0.05f, 0.0f, 0.0f);
        m_Object->GetTransform().SetPosition(player - offset);
    }

private:
    Engine::Vector3 m_Middle;
    Engine::Ref<Engine::SceneObject> m_Object = Engine::SceneObject::Create("Camera");
};

} // namespace Orvane::Bench
