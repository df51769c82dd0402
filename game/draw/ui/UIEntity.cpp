/*
 * A world-space view that binds itself to an entity id, follows positions handed to it and turns
 * toward the main camera. InitUI takes the id from its data through Binding, OnCreate caches the
 * transform that UIPos and OnLateUpdate write to, and OnDestroy takes the view out of
 * UIEntityManager.
 */
#include "game/draw/ui/UIEntity.h"

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameTime.h"
#include "game/draw/ui/UIEntityManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/camera/CameraManager.h"

namespace Orvane
{

using namespace Engine;

void UIEntity::Binding(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return LogManager::Error("UIEntity binding parameter is invalid: " + std::to_string(uniqueID), true);
    m_UniqueID = uniqueID;
}

void UIEntity::InitUI(const IUIData* uiData)
{
    // Data of another type, or null, makes the cast yield null and leaves the current binding as
    // it was.
    const auto* const data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    if (data->uniqueID == 0)
        return LogManager::Error(
            "UIEntity init ui parameter is invalid: ownerID=" + std::to_string(data->ownerID) +
                " uniqueID=" + std::to_string(data->uniqueID),
            true);
    Binding(data->uniqueID);
}

void UIEntity::OnCreate()
{
    m_Transform = GetTransform();
}

void UIEntity::OnDestroy()
{
    // Passing itself keeps a different live view registered under the same id in place.
    UIEntityManager::RemoveUI(m_UniqueID, *this);
}

void UIEntity::OnLateUpdate()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!m_Transform || !camera)
        return;
    m_TargetRot = LookRotation(camera->GetTransform().Forward(), Axis::Up);
    // With a speed of 10 and a frame of 0.02 s the factor is 0.2, a fifth of the remaining turn;
    // from 0.1 s on it reaches 1.
    m_Transform->SetRotation(
        SlerpClamped(m_Transform->Rotation(), m_TargetRot, m_Speed * FrameTime::Delta()));
}

void UIEntity::UIPos(const Vector3& position)
{
    if (m_Transform)
        m_Transform->SetPosition(position + m_Offset);
}

} // namespace Orvane
