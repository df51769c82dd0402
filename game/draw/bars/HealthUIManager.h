#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/ground/GhostTag.h"
#include "game/ground/HealthBarComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/PlayerTag.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/HealthComponent.h"
#include "kernel/ui/widgets/UIHealthWidgets.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Health shown by interface elements in world space above the entities: one pooled element per entity
/// that shows its health, and one element of their own for the players. Main thread only.
class HealthUIManager
{
public:
    HealthUIManager() = delete;

    static constexpr std::string_view mc_UIPrefab = "UIHealthBar.prefab";
    static constexpr std::string_view mc_UIPlayer = "UIPlayerHealthBar.prefab";

    /// One entity's values for one frame.
    struct Parameter
    {
        std::uint32_t uniqueID = 0;
        std::int32_t classifyID = 0;
        std::int32_t current = 0;
        std::int32_t limit = 0;
        /// In the world.
        Engine::Vector3 position{0.0f};
    };

    /// One element's scene object and its bar.
    class Element
    {
    public:
        explicit Element(Engine::Ref<Engine::SceneObject> go);

        /// Places it above the entity of `uniqueID`, higher for the local player, and shows it.
        void Load(std::uint32_t uniqueID);
        /// Back to a full bar, hidden.
        void UnLoad();
        void Release();
        void Synchronize(UIHealthBar::Parameter parameter);
        void SyncBar(int current, int limit);
        void SyncPosition(const Engine::Vector3& position);

        Engine::Ref<Engine::SceneObject> Object() const { return m_Go; }

    private:
        void InitOffset(std::uint32_t uniqueID);

        Engine::Vector3 m_Offset{0.0f};
        Engine::Ref<Engine::SceneObject> m_Go;
        Engine::Ref<UIHealthBar> m_UI;
    };

    /// Elements are placed under `node` from now on.
    static void Initialize(Engine::Ref<Engine::Transform> node);
    /// Destroys every element; calls are ignored until the next `Initialize`.
    static void Exit();
    static void Clear();
    static void ClearPlayer();

    static void SyncPlayer(const Parameter& parameter);
    /// Takes an element from the pool for an entity that has none; nothing for unique id 0.
    static void Synchronize(const Parameter& parameter);
    /// Gives the entity's element back to the pool.
    static void Remove(std::uint32_t uniqueID);

    static bool Enabled() { return ms_Enabled; }
    /// The element in use for the entity, or null.
    static const Element* Find(std::uint32_t uniqueID);
    static const Element* Player() { return ms_Player.get(); }
    static std::size_t IdleCount() { return ms_Idles.size(); }

private:
    static Element* GetPlayerElement(std::uint32_t uniqueID);
    static std::unique_ptr<Element> GetElement();
    static std::unique_ptr<Element> Make(std::string_view prefab, std::string_view failure);

    static bool ms_Enabled;
    static Engine::Ref<Engine::Transform> ms_Node;
    static std::unique_ptr<Element> ms_Player;
    static std::vector<std::unique_ptr<Element>> ms_Idles;
    static std::map<std::uint32_t, std::unique_ptr<Element>> ms_Elements;
};

/// Opens the health elements under its own object while it lives.
class HealthGroupNode final : public Engine::Component
{
private:
    void OnCreate() override;
    void OnDestroy() override;

    ORVANE_TYPE(HealthGroupNode, Component)
};

/// Feeds the health elements each frame from the entities that show their health by one: the players drive
/// the player element; any other entity below its limit, or shown at full health, has its own, and one at
/// full health gives its element back. Only the game-logic module makes it.
class HealthUISyncSystem final : public Engine::System
{
public:
    using UpdateInGroup = PostTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<const HealthUISyncTag, const PlayerTag, const Engine::LocalToWorld, const UniqueIDComponent,
                  const HealthComponent, const ClassifyComponent, Engine::Without<GhostTag, RemoveTag>>
        m_Players{*this};
    Engine::Query<const HealthUISyncTag, const Engine::LocalToWorld, const UniqueIDComponent,
                  const HealthComponent, const ClassifyComponent,
                  Engine::Without<PlayerTag, GhostTag, RemoveTag>>
        m_Others{*this};
};

} // namespace Orvane
