#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/scene/Transform.h"
#include "kernel/ui/UIViewBase.h"

#include <cstdint>

namespace Orvane
{

/// A view in the world that follows an entity, bound to it by the entity's unique id, and turns toward the
/// main camera after each frame's updates. Subclasses show the entity in `UIUpdate`.
class UIEntity : public UIViewBase
{
public:
    /// What binds a view to its entity. Its id is the owner's.
    struct UIData final : IUIData
    {
        std::uint32_t ownerID = 0;
        std::uint32_t uniqueID = 0;

        UIData(std::uint32_t ownerID, std::uint32_t uniqueID) : ownerID(ownerID), uniqueID(uniqueID) {}
        int ID() const override { return static_cast<int>(ownerID); }
    };

    std::uint32_t UniqueID() const { return m_UniqueID; }

    /// Sets the id the view is bound to; 0 is refused. It does not register the view.
    void Binding(std::uint32_t uniqueID);

    void SetOffset(const Engine::Vector3& offset) { m_Offset = offset; }

    void RefreshUI() override {}

    /// A refresh of the entity is due; `position` is its world position when it became due. The entity may
    /// have been destroyed since, which `entities` tells.
    virtual void UIUpdate(Engine::EntityManager& entities, Engine::Entity entity,
                          const Engine::Vector3& position) = 0;

protected:
    void InitUI(const IUIData* uiData) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    /// Places the view at `position` plus its offset.
    void UIPos(const Engine::Vector3& position);

    std::uint32_t m_UniqueID = 0;
    float m_Speed = 10.0f;
    Engine::Vector3 m_Offset{0.0f};
    Engine::Quaternion m_TargetRot{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Ref<Engine::Transform> m_Transform;

    ORVANE_TYPE(UIEntity, UIViewBase, m_Speed, m_Offset)
};

} // namespace Orvane
