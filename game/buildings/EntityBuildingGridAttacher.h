#pragma once

#include "engine/ecs/Entity.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "kernel/world/GridOccupation.h"

namespace Orvane
{

/// The flat marker under a building that is being placed: it covers the building's footprint, stays with
/// the building's entity, and turns green while the placement is valid and red while it is not.
class EntityBuildingGridAttacher final : public Engine::Component
{
public:
    /// The marker follows `entity` from now on.
    void Attach(Engine::Entity entity) { m_Entity = entity; }
    void SetOccupation(GridOccupation occupation);
    void SetValid(bool valid);

    const Engine::Vector3& Offset() const { return m_Offset; }

    GridOccupation m_Occupation = GridOccupation::Single;
    /// The marker's height above the entity.
    float m_Y = 0.1f;
    /// When not set, the renderer of the marker's own scene object.
    Engine::Ref<Engine::MeshRenderer> m_Renderer;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void Adjust();
    void AddListeners();
    void RemoveListeners();

    Engine::Vector3 m_Offset{0.0f};
    Engine::Entity m_Entity;
    Engine::Ref<Engine::Transform> m_Transform;
    bool m_Listening = false;

    ORVANE_TYPE(EntityBuildingGridAttacher, Engine::Component, m_Occupation, m_Y, m_Renderer)
};

} // namespace Orvane
